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

#include "core/devices/dali/dali_ac.h"
#include "core/devices/dali/dali_ac_config_fields.h"
#include "core/devices/dali/dali_ac_power_on.h"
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
#include "gui/devices/dali/dali_ac_controls.h"
#include "gui/devices/dali/dali_cfg_form.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kBits = 8;
constexpr int32_t kCfgChanged = 16;
constexpr int32_t kCfgToWrite = 32;
// The configuration holds the power-on word, the last byte the dialog edits.
constexpr size_t kFullConfig = 10;

// Which configuration bits a control edits: a check box its bit, a combo box its field (by item
// data, or by index for the repeat mode and the channel map).
struct Binding {
    QWidget* control;
    TDaliAcCfgField field;
    bool byIndex;
};

std::vector<Binding> Bindings(const TDALIACConfigForm& f) {
    std::vector<Binding> b;
    for (int i = 0; i < kBits; ++i) {
        const auto bit = static_cast<uint8_t>(1u << i);
        b.push_back({f.DaliACcfgDevGroupBox[static_cast<size_t>(i)], {kDaliAcCfgDevGroups, bit}, false});
        b.push_back({f.DaliACcfgDDActiveBox[static_cast<size_t>(i)], {kDaliAcCfgDDActive, bit}, false});
    }
    b.push_back({f.DaliACcfgACPresentBox, {kDaliAcCfgFlags, 0x80}, false});
    b.push_back({f.DaliACcfgACActiveBox, {kDaliAcCfgFlags, 0x40}, false});
    b.push_back({f.DaliACcfgPwrCclNtfBox, {kDaliAcCfgFlags, 0x20}, false});
    b.push_back({f.DaliACcfgDevOpModeCombo, {kDaliAcCfgDevOpMode, 0xFF}, false});
    b.push_back({f.DaliACcfgDevShortAddrCombo, {kDaliAcCfgDevShortAddr, 0xFF}, false});
    b.push_back({f.DaliACcfgDDRepArcCombo, kDaliAcRepArc, true});
    b.push_back({f.DaliACcfgDDMapCombo, kDaliAcDDMap, true});
    return b;
}

void FillCombo(QComboBox* combo, const std::vector<ComboListItem>& items) {
    if (combo->count() >= 2) return;
    for (const ComboListItem& item : items) combo->addItem(Q(item.text), item.data);
}

void FillCombo(QComboBox* combo, const std::vector<std::string>& texts) {
    if (combo->count() >= 2) return;
    for (size_t i = 0; i < texts.size(); ++i) combo->addItem(Q(texts[i]), static_cast<int>(i));
}

// Shows the field's value in its control; a control whose byte the configuration lacks is
// disabled and shows nothing.
void ShowField(const Binding& b, std::optional<uint32_t> value) {
    b.control->setEnabled(value.has_value());
    if (auto* box = qobject_cast<QCheckBox*>(b.control)) {
        box->setChecked(value.value_or(0) != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(b.control)) {
        const int index = !value ? -1 : b.byIndex ? static_cast<int>(*value) : combo->findData(static_cast<int>(*value));
        combo->setCurrentIndex(index < combo->count() ? index : -1);
    }
}

QCheckBox* NewBox(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QComboBox* NewCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

QLabel* NewLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

TDALIACConfigForm::TDALIACConfigForm(QWidget* owner, TTOLKElement& element, bool online)
    : QDialog(owner), Prvek(&element), Online(online) {
    setObjectName("DALIACConfigForm");
    OpenDaliCfg = [](TTOLKElement& device, QWidget* parent, bool on) { return ShowDaliCfgDialog(device, parent, on); };
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    DALICfgGroup = BuildDaliPowerOnGroup(this);
    ConnectDaliPowerOn(DALICfgGroup, [this](QObject* sender) { DALICfgSChange(sender); });
    layout->addWidget(DALICfgGroup);
    BuildDevGroup();
    layout->addWidget(DaliACcfgGroup);
    BuildDDGroup();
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
    for (QWidget* w : {static_cast<QWidget*>(DaliACcfgGroup), static_cast<QWidget*>(DaliACcfgDDGroup),
                       static_cast<QWidget*>(DaliACStateGroup), static_cast<QWidget*>(DbgDaliACCfg)})
        w->hide();
    for (const Binding& b : Bindings(*this)) {
        if (auto* box = qobject_cast<QCheckBox*>(b.control))
            connect(box, &QCheckBox::toggled, this, [this, box] { DALIACClick(box); });
        else if (auto* combo = qobject_cast<QComboBox*>(b.control))
            connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { DALIACClick(combo); });
    }
}

TDALIACConfigForm::~TDALIACConfigForm() = default;

void TDALIACConfigForm::BuildDevGroup() {
    DaliACcfgGroup = new QGroupBox(this);
    DaliACcfgGroup->setObjectName("DaliACcfgGroup");
    auto* grid = new QGridLayout(DaliACcfgGroup);
    grid->addWidget(NewLabel(DaliACcfgGroup, "DaliACcfgDevGroupsLabel"), 0, 0);
    auto* groups = new QHBoxLayout;
    for (int i = 0; i < kBits; ++i) {
        const std::string name = "DaliACcfgDevGroupBox" + std::to_string(i + 1);
        DaliACcfgDevGroupBox[static_cast<size_t>(i)] = NewBox(DaliACcfgGroup, name.c_str(), QString::number(i + 1));
        groups->addWidget(DaliACcfgDevGroupBox[static_cast<size_t>(i)]);
    }
    groups->addStretch(1);
    grid->addLayout(groups, 0, 1);
    grid->addWidget(NewLabel(DaliACcfgGroup, "DaliACcfgDevOpModeLabel"), 1, 0);
    DaliACcfgDevOpModeCombo = NewCombo(DaliACcfgGroup, "DaliACcfgDevOpModeCombo");
    grid->addWidget(DaliACcfgDevOpModeCombo, 1, 1, Qt::AlignLeft);
    grid->addWidget(NewLabel(DaliACcfgGroup, "DaliACcfgDevShortAddrLabel"), 2, 0);
    DaliACcfgDevShortAddrCombo = NewCombo(DaliACcfgGroup, "DaliACcfgDevShortAddrCombo");
    grid->addWidget(DaliACcfgDevShortAddrCombo, 2, 1, Qt::AlignLeft);
    auto* flags = new QHBoxLayout;
    DaliACcfgACPresentBox = NewBox(DaliACcfgGroup, "DaliACcfgACPresentBox", QString());
    DaliACcfgACActiveBox = NewBox(DaliACcfgGroup, "DaliACcfgACActiveBox", QString());
    DaliACcfgPwrCclNtfBox = NewBox(DaliACcfgGroup, "DaliACcfgPwrCclNtfBox", QString());
    for (QCheckBox* box : {DaliACcfgACPresentBox, DaliACcfgACActiveBox, DaliACcfgPwrCclNtfBox}) flags->addWidget(box);
    flags->addStretch(1);
    grid->addLayout(flags, 3, 0, 1, 2);
    DaliACcfgNoInstLabel = NewLabel(DaliACcfgGroup, "DaliACcfgNoInstLabel");
    grid->addWidget(DaliACcfgNoInstLabel, 4, 0, 1, 2);
}

void TDALIACConfigForm::BuildDDGroup() {
    DaliACcfgDDGroup = new QGroupBox(this);
    DaliACcfgDDGroup->setObjectName("DaliACcfgDDGroup");
    auto* grid = new QGridLayout(DaliACcfgDDGroup);
    grid->addWidget(NewLabel(DaliACcfgDDGroup, "DaliACcfgDDActiveLabel"), 0, 0);
    auto* active = new QHBoxLayout;
    for (int i = 0; i < kBits; ++i) {
        const std::string name = "DaliACcfgDDActiveBox" + std::to_string(i + 1);
        DaliACcfgDDActiveBox[static_cast<size_t>(i)] = NewBox(DaliACcfgDDGroup, name.c_str(), "AC" + QString::number(i));
        active->addWidget(DaliACcfgDDActiveBox[static_cast<size_t>(i)]);
    }
    active->addStretch(1);
    grid->addLayout(active, 0, 1);
    DaliACcfgDDnoDimmLabel = NewLabel(DaliACcfgDDGroup, "DaliACcfgDDnoDimmLabel");
    grid->addWidget(DaliACcfgDDnoDimmLabel, 1, 0, 1, 2);
    grid->addWidget(NewLabel(DaliACcfgDDGroup, "DaliACcfgDDRepArcLabel"), 2, 0);
    DaliACcfgDDRepArcCombo = NewCombo(DaliACcfgDDGroup, "DaliACcfgDDRepArcCombo");
    grid->addWidget(DaliACcfgDDRepArcCombo, 2, 1, Qt::AlignLeft);
    grid->addWidget(NewLabel(DaliACcfgDDGroup, "DaliACcfgDDMapLabel"), 3, 0);
    DaliACcfgDDMapCombo = NewCombo(DaliACcfgDDGroup, "DaliACcfgDDMapCombo");
    grid->addWidget(DaliACcfgDDMapCombo, 3, 1, Qt::AlignLeft);
}

void TDALIACConfigForm::BuildStateGroup() {
    DaliACStateGroup = new QGroupBox(this);
    DaliACStateGroup->setObjectName("DaliACStateGroup");
    auto* column = new QVBoxLayout(DaliACStateGroup);
    DaliACStatePanel = BuildDaliStatePanel(DaliACStateGroup);
    // Ten cells side by side.
    DaliACStatePanel->setMinimumWidth(10 * 58 + 17);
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
    DaliAC_->ShadowDaliAcCfgCreate();
    const LanguageDocument* lng = Prvek->lngSoubor;
    setWindowTitle(Q(Prvek->GetFormCaption(lng, "DALIAC/DACConfigTitle", true, false, true, " - ")));
    SetBitBtnGlyph(OKButton, "BTN_OK", 1, "Buttons/OK");
    SetBitBtnGlyph(CancelButton, "BTN_CANCEL", 1, "Buttons/Cancel");
    AdvanceBitBtn->setText(Q(LngText(lng, "Buttons/Advance")));
    DALICfgBtn->setText(Q(LngText(lng, "Dimm/Config/D2SearchBtn")));
    DALICfgBtn->setToolTip(Q(LngText(lng, "Dimm/Config/D2SearchBtnHint")));
    WriteButton->setText(Q(LngText(lng, "PopupMenu/Write")));
    DaliACcfgGroup->setTitle(Q(LngText(lng, "DALIAC/DACDevGroup")));
    DaliACcfgDDGroup->setTitle(Q(LngText(lng, "DALIAC/DACDDGroup")));
    DaliACStateGroup->setTitle(Q(LngText(lng, "DALIAC/DACStateGroup")));
    for (auto [name, key] : {std::pair{"DaliACcfgDevGroupsLabel", "DALIAC/DACDevGroups"},
                             std::pair{"DaliACcfgDevOpModeLabel", "DALIAC/DACDevOpMode"},
                             std::pair{"DaliACcfgDevShortAddrLabel", "DALIAC/DACDevShortAddr"},
                             std::pair{"DaliACcfgDDActiveLabel", "DALIAC/DACDDActive"},
                             std::pair{"DaliACcfgDDRepArcLabel", "DALIAC/DACDDRepArc"},
                             std::pair{"DaliACcfgDDMapLabel", "DALIAC/DACDDMap"}})
        if (auto* label = findChild<QLabel*>(name)) label->setText(Q(LngText(lng, key)));
    DaliACcfgACPresentBox->setText(Q(LngText(lng, "DALIAC/DACPresent")));
    DaliACcfgACActiveBox->setText(Q(LngText(lng, "DALIAC/DACActive")));
    DaliACcfgPwrCclNtfBox->setText(Q(LngText(lng, "DALIAC/DACPwrCclNtf")));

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
    ChangeObjDaliAC = false;
    RefreshAcConfig();
    // The service view has nothing to show without a controller.
    AdvanceBitBtn->setVisible(GetDbgMode() != 0 && hasAC);
    FitHeight();
    unsetCursor();
}

bool TDALIACConfigForm::AdvancedShown() const { return !DaliACcfgDDGroup->isHidden(); }

void TDALIACConfigForm::RefreshAcConfig() {
    GrDaliAcCfgUpdate(DaliAC_.get(), DALICfgGroup);
    if (!refreshing_ && TDALIAC::HasDaliACObj(DaliAC_.get()) && AdvancedShown()) RefreshAdvanced();
    if (TDALIAC::HasDaliACObj(DaliAC_.get()) && Online)
        WriteButton->setVisible(DaliAC_->DaliACObject->MemConfigState == kCfgChanged);
}

void TDALIACConfigForm::RefreshAdvanced() {
    refreshing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{refreshing_};
    TDALIAC* ac = DaliAC_.get();
    DbgDaliACCfg->setText(Q(DaliAcCfgDebugText(ac)));
    FillCombo(DaliACcfgDevOpModeCombo, DaliAcOpModeItems());
    FillCombo(DaliACcfgDevShortAddrCombo, DaliAcShortAddrItems());
    FillCombo(DaliACcfgDDRepArcCombo, DaliAcRepArcTexts());
    FillCombo(DaliACcfgDDMapCombo, DaliAcDDMapTexts());
    for (const Binding& b : Bindings(*this)) ShowField(b, DaliAcCfgRead(ac, b.field));
    const LanguageDocument* lng = Prvek->lngSoubor;
    const auto count = [](std::optional<uint32_t> v) { return v ? std::to_string(*v) : std::string("-"); };
    DaliACcfgNoInstLabel->setText(Q(LngText(lng, "DALIAC/DACNoInst") + ": " + count(DaliAcCfgRead(ac, kDaliAcNoOfInst))));
    DaliACcfgDDnoDimmLabel->setText(Q(LngText(lng, "DALIAC/DACDDNoDimm") + ": " + count(DaliAcCfgRead(ac, kDaliAcNoOfDD))));
}

void TDALIACConfigForm::DALIACClick(QObject* sender) {
    if (refreshing_ || !TDALIAC::HasDaliACObj(DaliAC_.get())) return;
    for (const Binding& b : Bindings(*this)) {
        if (b.control != sender) continue;
        std::optional<uint32_t> value;
        if (auto* box = qobject_cast<QCheckBox*>(sender)) {
            value = box->isChecked() ? 1u : 0u;
        } else if (auto* combo = qobject_cast<QComboBox*>(sender); combo && combo->currentIndex() >= 0) {
            value = static_cast<uint32_t>(b.byIndex ? combo->currentIndex() : ComboSelectedData(combo));
        }
        if (value && DaliAcCfgWrite(DaliAC_.get(), b.field, *value)) ChangeObjDaliAC = true;
        break;
    }
    RefreshAcConfig();
}

void TDALIACConfigForm::DALICfgSChange(QObject* sender) {
    // The group's own filling selects items: no edit, and no second fill inside the first.
    if (ControlTag(DALICfgGroup) > kDaliPOnFilled) return;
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
    DaliAC_->DaliACObject->MemConfigState = kCfgToWrite;
    // What is being written is what Cancel keeps from now on: putting back the older bytes
    // would leave the program believing the device holds what it no longer does.
    DaliAC_->ShadowDaliAcCfgCreate();
    ChangeObjDaliAC = false;
    RefreshAcConfig();
}

void TDALIACConfigForm::OKButtonClick() {
    OKButton->setFocus();
    if (TDALIAC::HasDaliACObj(DaliAC_.get())) ChangeObjDaliAC = false;
    Prvek->ZmenaZobrazeni = true;
    accept();
}

void TDALIACConfigForm::done(int result) {
    if (!closing_) {
        closing_ = true;
        FormClose();
    }
    QDialog::done(result);
}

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

bool TDALIACConfigForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DaliACStatePanel && event->type() == QEvent::Resize && AdvancedShown())
        GrDaliAcStateUpdate(DaliAC_.get(), DaliACStatePanel, 0, false);
    return QDialog::eventFilter(watched, event);
}

int32_t ShowDaliAcConfigDialog(TTOLKElement& Prvek, QWidget* AOwner, bool Online) {
    TDALIACConfigForm form(AOwner, Prvek, Online);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
