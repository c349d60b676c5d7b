/*
 * Runs the dialog that edits a DALI controller's configuration in place and can put it back. On
 * the first showing FormShow creates the controller model and a shadow copy; edits then go
 * straight into the model, set ChangeObjDaliAC and redraw the controls through RefreshAcConfig.
 * Closing passes through done to FormClose, which restores the shadow copy while that flag is
 * still set; OK clears the flag first, so the edits stay. Writing to the device and opening the
 * lamp configuration both renew the shadow copy, which moves the point Cancel returns to.
 */
#include "gui/devices/dali/dali_ac_config_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/dali_ac.h"
#include "core/devices/dali_ac_config_fields.h"
#include "core/devices/dali_ac_power_on.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/devices/dali/dali_ac_cfg_groups.h"
#include "gui/devices/dali/dali_ac_controls.h"
#include "gui/devices/dali/dali_cfg_form.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Values of MemConfigState as this dialog uses them: in state 16 the Write button is offered
// online, and pressing it sets state 32.
constexpr int32_t kCfgChanged = 16;
constexpr int32_t kCfgToWrite = 32;
// The configuration holds the power-on word, the last byte the dialog edits.
constexpr size_t kFullConfig = 10;

QLabel* NewLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

// Only builds the widgets. The controller model does not exist until FormShow, so texts, values
// and the visibility of the buttons are settled there.
TDALIACConfigForm::TDALIACConfigForm(QWidget* owner, TTOLKElement& element, bool online)
    : QDialog(owner), Prvek(&element), Online(online) {
    setObjectName("DALIACConfigForm");
    // DALICfgBtnClick opens the lamp configuration through this member, so what it opens can be
    // changed without touching the handler.
    OpenDaliCfg = [](TTOLKElement& device, QWidget* parent, bool on) { return ShowDaliCfgDialog(device, parent, on); };
    auto* layout = new QVBoxLayout(this);
    // The dialog keeps the size its layout asks for: the user cannot resize it, and it follows
    // when groups are shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    DALICfgGroup = BuildDaliPowerOnGroup(this);
    ConnectDaliPowerOn(DALICfgGroup, [this](QObject* sender) { DALICfgSChange(sender); });
    layout->addWidget(DALICfgGroup);
    AcCfg_ = std::make_unique<TDaliAcCfgGroups>(this, [this](QObject* sender) { DALIACClick(sender); });
    // Must follow the creation of AcCfg_ and come before the group boxes are added below, since it
    // sets the pointers used there.
    TakeAcCfgControls();
    layout->addWidget(DaliACcfgGroup);
    layout->addWidget(DaliACcfgDDGroup);
    BuildStateGroup();
    layout->addWidget(DaliACStateGroup);
    DbgDaliACCfg = NewLabel(this, "DbgDaliACCfg");
    DbgDaliACCfg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DbgDaliACCfg->setWordWrap(true);
    layout->addWidget(DbgDaliACCfg);
    NoteLabel = NewLabel(this, "NoteLabel");
    NoteLabel->setWordWrap(true);
    NoteLabel->hide();
    layout->addWidget(NoteLabel);
    layout->addWidget(BuildButtons());
    // The advanced part starts hidden; AdvanceBitBtnClick shows these same four widgets together.
    for (QWidget* w : {static_cast<QWidget*>(DaliACcfgGroup), static_cast<QWidget*>(DaliACcfgDDGroup),
                       static_cast<QWidget*>(DaliACStateGroup), static_cast<QWidget*>(DbgDaliACCfg)})
        w->hide();
}

TDALIACConfigForm::~TDALIACConfigForm() = default;

// Copies pointers, not widgets: the form's members and AcCfg_ name the same controls, whose parent
// chain leads to this dialog. They would go stale if AcCfg_ built its groups again.
void TDALIACConfigForm::TakeAcCfgControls() {
    const TDaliAcCfgGroups& g = *AcCfg_;
    DaliACcfgGroup = g.DaliACcfgGroup;
    DaliACcfgDevGroupBox = g.DaliACcfgDevGroupBox;
    DaliACcfgDevOpModeCombo = g.DaliACcfgDevOpModeCombo;
    DaliACcfgDevShortAddrCombo = g.DaliACcfgDevShortAddrCombo;
    DaliACcfgACPresentBox = g.DaliACcfgACPresentBox;
    DaliACcfgACActiveBox = g.DaliACcfgACActiveBox;
    DaliACcfgPwrCclNtfBox = g.DaliACcfgPwrCclNtfBox;
    DaliACcfgNoInstLabel = g.DaliACcfgNoInstLabel;
    DaliACcfgDDGroup = g.DaliACcfgDDGroup;
    DaliACcfgDDActiveBox = g.DaliACcfgDDActiveBox;
    DaliACcfgDDnoDimmLabel = g.DaliACcfgDDnoDimmLabel;
    DaliACcfgDDRepArcCombo = g.DaliACcfgDDRepArcCombo;
    DaliACcfgDDMapCombo = g.DaliACcfgDDMapCombo;
}

void TDALIACConfigForm::BuildStateGroup() {
    DaliACStateGroup = new QGroupBox(this);
    DaliACStateGroup->setObjectName("DaliACStateGroup");
    auto* column = new QVBoxLayout(DaliACStateGroup);
    DaliACStatePanel = BuildDaliStatePanel(DaliACStateGroup);
    // Ten cells side by side.
    DaliACStatePanel->setMinimumWidth(10 * 58 + 17);
    // Lets eventFilter lay out the cells again when the panel's size changes.
    DaliACStatePanel->installEventFilter(this);
    column->addWidget(DaliACStatePanel);
}

QWidget* TDALIACConfigForm::BuildButtons() {
    auto* panel = new QWidget(this);
    panel->setObjectName("BtnsPanel");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    AdvanceBitBtn = new QPushButton(panel);
    AdvanceBitBtn->setObjectName("AdvanceBitBtn");
    connect(AdvanceBitBtn, &QPushButton::clicked, this, &TDALIACConfigForm::AdvanceBitBtnClick);
    row->addWidget(AdvanceBitBtn);
    DALICfgBtn = new QPushButton(panel);
    DALICfgBtn->setObjectName("DALICfgBtn");
    connect(DALICfgBtn, &QPushButton::clicked, this, &TDALIACConfigForm::DALICfgBtnClick);
    row->addWidget(DALICfgBtn);
    WriteButton = new QPushButton(panel);
    WriteButton->setObjectName("WriteButton");
    connect(WriteButton, &QPushButton::clicked, this, &TDALIACConfigForm::WriteButtonClick);
    row->addWidget(WriteButton);
    // In a QDialog, push buttons are auto-default unless told otherwise, so Enter could press one
    // of these. They stay hidden until FormShow or RefreshAcConfig decides which of them apply.
    for (QPushButton* b : {AdvanceBitBtn, DALICfgBtn, WriteButton}) {
        b->setAutoDefault(false);
        b->hide();
    }
    row->addStretch(1);
    const TOkCancelButtons ok = AddOkCancelButtons(*this, *row);
    OKButton = ok.OK;
    CancelButton = ok.Cancel;
    connect(OKButton, &QPushButton::clicked, this, &TDALIACConfigForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

// Prepares the dialog before the base class shows it, so it appears with its texts and size
// already set. The preparation runs once, and hiding and showing again keeps the model and the
// shadow copy.
void TDALIACConfigForm::setVisible(bool visible) {
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

void TDALIACConfigForm::FormShow() {
    setCursor(Qt::WaitCursor);
    Prvek->GetFWParams(true);
    DaliAC_ = std::make_unique<TDALIAC>(Prvek);
    // The copy is taken before the user can edit anything; it is what FormClose puts back on
    // Cancel.
    DaliAC_->ShadowDaliAcCfgCreate();
    const LanguageDocument* lng = Prvek->lngSoubor;
    setWindowTitle(Q(Prvek->GetFormCaption(lng, "DALIAC/DACConfigTitle", true, false, true, " - ")));
    SetBitBtnGlyph(OKButton, "BTN_OK", 1, "Buttons/OK");
    SetBitBtnGlyph(CancelButton, "BTN_CANCEL", 1, "Buttons/Cancel");
    AdvanceBitBtn->setText(Q(LngText(lng, "Buttons/Advance")));
    DALICfgBtn->setText(Q(LngText(lng, "Dimm/Config/D2SearchBtn")));
    DALICfgBtn->setToolTip(Q(LngText(lng, "Dimm/Config/D2SearchBtnHint")));
    WriteButton->setText(Q(LngText(lng, "PopupMenu/Write")));
    AcCfg_->FillTexts(lng);
    DaliACStateGroup->setTitle(Q(LngText(lng, "DALIAC/DACStateGroup")));

    // Without a controller object the dialog still opens, but with the note in place of the
    // settings. The size check below reads DaliACObject, so it has to stay behind this test.
    const bool hasAC = TDALIAC::HasDaliACObj(DaliAC_.get());
    DALICfgBtn->setVisible(hasAC);
    DALICfgBtn->setEnabled(hasAC);
    DALICfgGroup->setVisible(hasAC);
    if (hasAC) GrDaliAcCfgUpdate(DaliAC_.get(), DALICfgGroup);
    // Say why the dialog is empty, or why some settings cannot be changed.
    if (!hasAC) {
        NoteLabel->setText(Q(LngText(lng, "DALIAC/DACNoConfig")));
        NoteLabel->show();
    } else if (DaliAC_->DaliACObject->MemConfig.size() < kFullConfig) {
        NoteLabel->setText(Q(LngText(lng, "DALIAC/DACShortConfig")));
        NoteLabel->show();
    }
    // Cleared after the first fill, so a signal sent by the filling cannot count as an edit and
    // cause a restore on Cancel.
    ChangeObjDaliAC = false;
    RefreshAcConfig();
    // The service view has nothing to show without a controller.
    AdvanceBitBtn->setVisible(GetDbgMode() != 0 && hasAC);
    FitHeight();
    unsetCursor();
}

// Asks isHidden, not isVisible: the answer then depends on the group's own state and is right even
// before the dialog is on screen. One group is enough to test, as the four advanced widgets change
// together.
bool TDALIACConfigForm::AdvancedShown() const { return !DaliACcfgDDGroup->isHidden(); }

// Redraws from the controller after each edit. The advanced part is filled only while it is shown
// and not already being filled. The Write button is touched only online, so offline it stays
// hidden as BuildButtons left it.
void TDALIACConfigForm::RefreshAcConfig() {
    GrDaliAcCfgUpdate(DaliAC_.get(), DALICfgGroup);
    if (!refreshing_ && TDALIAC::HasDaliACObj(DaliAC_.get()) && AdvancedShown()) RefreshAdvanced();
    if (TDALIAC::HasDaliACObj(DaliAC_.get()) && Online)
        WriteButton->setVisible(DaliAC_->DaliACObject->MemConfigState == kCfgChanged);
}

void TDALIACConfigForm::RefreshAdvanced() {
    // Filling the controls sends their change signals back to DALIACClick, which returns at once
    // while this flag is set. Without it one fill would start further redraws from inside itself.
    // The guard below clears the flag on leaving, also by an exception.
    refreshing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{refreshing_};
    TDALIAC* ac = DaliAC_.get();
    DbgDaliACCfg->setText(Q(DaliAcCfgDebugText(ac)));
    AcCfg_->Show(ac, Prvek->lngSoubor);
}

void TDALIACConfigForm::DALIACClick(QObject* sender) {
    if (refreshing_ || !TDALIAC::HasDaliACObj(DaliAC_.get())) return;
    // The flag is set only when a byte was written, but the redraw follows either way, so the
    // controls show what the controller holds.
    if (AcCfg_->Click(DaliAC_.get(), sender)) ChangeObjDaliAC = true;
    RefreshAcConfig();
}

void TDALIACConfigForm::DALICfgSChange(QObject* sender) {
    // The group's own filling selects items: no edit, and no second fill inside the first.
    if (ControlTag(DALICfgGroup) > kDaliPOnFilled) return;
    // A successful change sets the same flag as the advanced groups do, so one shadow copy covers
    // the edits of both.
    if (GrDaliAcCfgChange(DaliAC_.get(), sender, DALICfgGroup)) ChangeObjDaliAC = true;
    RefreshAcConfig();
}

void TDALIACConfigForm::DALICfgBtnClick() {
    if (!TDALIAC::HasDaliACObj(DaliAC_.get())) return;
    // The lamp configuration works on the controller as it was: this dialog's edits go first.
    DaliAC_->ShadowDaliAcCfgRestore();
    ChangeObjDaliAC = false;
    RefreshAcConfig();
    OpenDaliCfg(*Prvek, this, Online);
    // The other dialog may have changed the configuration, so the model is analysed again and a
    // new copy taken. Cancel here then takes back just the edits made afterwards; with the old
    // copy it would also undo the lamp configuration's work.
    DaliAC_->AnalyseMem6();
    DaliAC_->ShadowDaliAcCfgCreate();
    RefreshAcConfig();
    if (AdvancedShown()) GrDaliAcStateUpdate(DaliAC_.get(), DaliACStatePanel, 100, false);
}

void TDALIACConfigForm::AdvanceBitBtnClick() {
    const bool show = !AdvancedShown();
    for (QWidget* w : {static_cast<QWidget*>(DaliACcfgGroup), static_cast<QWidget*>(DaliACcfgDDGroup),
                       static_cast<QWidget*>(DaliACStateGroup), static_cast<QWidget*>(DbgDaliACCfg)})
        w->setVisible(show);
    // Nothing shows this button again, so the advanced part is opened once per dialog. The widgets
    // were made visible first because RefreshAcConfig fills them only when AdvancedShown is true.
    AdvanceBitBtn->hide();
    RefreshAcConfig();
    FitHeight();
    if (!show) return;
    // The cells are laid out over the panel's width, which the layout has just given it; the
    // dialog then grows to their height.
    GrDaliAcStateUpdate(DaliAC_.get(), DaliACStatePanel, 100, false);
    FitHeight();
}

void TDALIACConfigForm::WriteButtonClick() {
    if (!TDALIAC::HasDaliACObj(DaliAC_.get())) return;
    // Only marks the configuration for writing; nothing is sent from here. As the state is now 32
    // and no longer 16, the refresh below hides the Write button until a later change brings state
    // 16 back.
    DaliAC_->DaliACObject->MemConfigState = kCfgToWrite;
    // What is being written is what Cancel keeps from now on: putting back the older bytes
    // would leave the program believing the device holds what it no longer does.
    DaliAC_->ShadowDaliAcCfgCreate();
    ChangeObjDaliAC = false;
    RefreshAcConfig();
}

// The edits are already in the controller, so accepting means just clearing the flag that would
// make FormClose restore the old bytes. This has to happen before accept, which runs done and with
// it FormClose. Focus moves first, so a control that hands over its value on losing focus does so
// before the flag is cleared.
void TDALIACConfigForm::OKButtonClick() {
    OKButton->setFocus();
    if (TDALIAC::HasDaliACObj(DaliAC_.get())) ChangeObjDaliAC = false;
    Prvek->ZmenaZobrazeni = true;
    accept();
}

// OK, Cancel, Escape and the window's close button all end here through accept or reject. closing_
// lets FormClose run once, before exec returns to the caller.
void TDALIACConfigForm::done(int result) {
    if (!closing_) {
        closing_ = true;
        FormClose();
    }
    QDialog::done(result);
}

// Restores only when edits are still unconfirmed; after OK or Write with no later edit the flag is
// false and the controller keeps its bytes.
void TDALIACConfigForm::FormClose() {
    if (TDALIAC::HasDaliACObj(DaliAC_.get()) && ChangeObjDaliAC) DaliAC_->ShadowDaliAcCfgRestore();
    ChangeObjDaliAC = false;
}

void TDALIACConfigForm::FitHeight() {
    // Inner layouts first: a group that has grown makes the dialog grow.
    for (QGroupBox* group : {DaliACcfgGroup, DaliACcfgDDGroup, DaliACStateGroup})
        if (group->layout()) group->layout()->activate();
    if (layout()) layout()->activate();
    adjustSize();
}

// Lays the cells out again for the new width while the advanced part is shown. The event is passed
// on, so the panel still handles its own resize.
bool TDALIACConfigForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DaliACStatePanel && event->type() == QEvent::Resize && AdvancedShown())
        GrDaliAcStateUpdate(DaliAC_.get(), DaliACStatePanel, 0, false);
    return QDialog::eventFilter(watched, event);
}

// Blocks until the dialog closes. Results other than Accepted become mrCancel, and by then
// FormClose has already put unconfirmed edits back.
int32_t ShowDaliAcConfigDialog(TTOLKElement& Prvek, QWidget* AOwner, bool Online) {
    TDALIACConfigForm form(AOwner, Prvek, Online);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
