/*
 * Builds the dialog frame, lets the separate parts fill it and runs them through hooks that they
 * chain themselves onto. The constructor goes through three stages that depend on each other: the
 * controls with their empty host layouts, the parts that settle in them, and the loading and first
 * display. User input goes into the model, and Apply writes the model out on OK. A timer polls the
 * device states and refreshes the state displays. The flag filling_ covers the form's own handlers
 * only; it does not reach into the parts.
 */
#include "gui/devices/lightreg/quvex_setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "core/devices/lightreg/element_quvex.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/uni_sens_grafika.h"
#include "gui/common/bitmap_file.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/devices/lightreg/quvex_dali_page.h"
#include "gui/devices/lightreg/quvex_debug_panel.h"
#include "gui/devices/lightreg/quvex_light_group.h"
#include "gui/devices/lightreg/quvex_pir_group.h"
#include "gui/devices/lightreg/quvex_state_group.h"
#include "gui/devices/lightreg/quvex_template_list.h"
#include "gui/setup/element_setup_controls.h"
#include "gui/setup/retr_choice_model.h"
#include "gui/setup/search_mode_combo.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kPictureSize = 120;
constexpr int kLeftWidth = 300;

// A group box with a vertical layout that a later part fills.
QGroupBox* HostGroup(QWidget* parent, QVBoxLayout*& layout) {
    auto* group = new QGroupBox(parent);
    layout = new QVBoxLayout(group);
    return group;
}

}  // namespace

// Adds a step to a hook behind those already there. After chaining A, B and C, the hook holds a
// pair of the pair A, B and C, and a call runs A, then B, then C.
void TQuvexSetupForm::Chain(std::function<void()>& hook, std::function<void()> more) {
    if (!hook) {
        hook = std::move(more);
        return;
    }
    // The old function is moved into the closure before the closure is assigned to the hook.
    // Holding the hook by reference instead would make it call itself without end.
    hook = [first = std::move(hook), then = std::move(more)] {
        first();
        then();
    };
}

TQuvexSetupForm::TQuvexSetupForm(QWidget* parent, TTOLKElement& element, bool online, int32_t startObjIndex)
    : QDialog(parent) {
    // The model keeps a pointer to the element, so the element must outlive the dialog.
    model.Prvek = &element;
    model.Online = online;
    model.StartObjIndex = startObjIndex;
    BuildControls();
    BuildPages();
    FormShow();
}

TQuvexSetupForm::~TQuvexSetupForm() {
    // The groups work on the model: they go before it.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TQuvexSetupForm::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout();
    root->addLayout(body, 1);
    body->addWidget(BuildLeftColumn());
    body->addWidget(BuildMiddlePanel(), 1);
    DebugPravyPanel = new QWidget(this);
    DebugLayout = new QVBoxLayout(DebugPravyPanel);
    DebugLayout->setContentsMargins(0, 0, 0, 0);
    RedirectLuvo2Button = new QPushButton(DebugPravyPanel);
    RedirectLuvo2Button->setObjectName("RedirectLuvo2Button");
    // Shown together with the panel by SetAdvanced.
    RedirectLuvo2Button->setVisible(false);
    DebugLayout->addWidget(RedirectLuvo2Button);
    DebugLayout->addStretch(1);
    DebugPravyPanel->setVisible(false);
    body->addWidget(DebugPravyPanel);
    root->addWidget(BuildStateBar());

    auto* buttons = new QHBoxLayout();
    TemplateCombo = new QComboBox(this);
    TemplateCombo->setMinimumContentsLength(24);
    AdvanceBitBtn = new QPushButton(this);
    AdvanceBitBtn->setCheckable(true);
    buttons->addWidget(TemplateCombo);
    buttons->addWidget(AdvanceBitBtn);
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    root->addLayout(buttons);

    StateGrafikaTimer = new QTimer(this);
    StateGrafikaTimer->setInterval(static_cast<int>(TQuvexSetupModel::kStateTimerMs));

    // textEdited reports typing only, so the setText in ShowElementBox does not count as a change
    // of the name.
    connect(LabelEdit0, &QLineEdit::textEdited, this, [this] { LabelEdit0Change(); });
    // This signal and toggled below also fire when the program sets the control, so the handlers
    // need their filling_ test.
    connect(SearchCombo, &QComboBox::currentIndexChanged, this, [this] { CfgBoxClick(); });
    connect(ManProgBox, &QCheckBox::toggled, this, [this] { CfgBoxClick(); });
    // Box and list share one handler; the sender argument tells the model which of the two was
    // used.
    connect(RetrActiveBox, &QCheckBox::toggled, this, [this] { RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox); });
    connect(RetrCombo, &QComboBox::currentIndexChanged, this, [this] { RetrActiveBoxClick(TRetrChoice::Sender::List); });
    connect(ReadStateButton, &QPushButton::clicked, this, [this] { ReadStateButtonClick(); });
    connect(AdvanceBitBtn, &QPushButton::clicked, this, [this](bool on) { SetAdvanced(on); });
    // Closes the dialog with its own result code and without Apply, so the model is not written on
    // this way out.
    connect(RedirectLuvo2Button, &QPushButton::clicked, this, [this] { done(TTOLKElementQuvex::kOpenLuvo2Setup); });
    connect(StateGrafikaTimer, &QTimer::timeout, this, &TQuvexSetupForm::StateGrafikaTimerTimer);
    // The dialog stays open when Apply refuses.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        if (Apply()) accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // QDialog emits finished for accept, reject and done alike, so the polling ends whichever way
    // the dialog closes.
    connect(this, &QDialog::finished, this, [this] { StateGrafikaTimer->stop(); });
}

QWidget* TQuvexSetupForm::BuildLeftColumn() {
    auto* column = new QWidget(this);
    column->setMinimumWidth(kLeftWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    PictureArea = new QWidget(column);
    // Keeps 120 by 60 pixels for the indicators even when the device image is hidden.
    PictureArea->setMinimumSize(kPictureSize, kPictureSize / 2);
    PictureLayout = new QGridLayout(PictureArea);
    PictureLayout->setContentsMargins(0, 0, 0, 0);
    DeviceImage = new QLabel(PictureArea);
    DeviceImage->setFixedSize(kPictureSize, kPictureSize);
    DeviceImage->setAlignment(Qt::AlignCenter);
    PictureLayout->addWidget(DeviceImage, 0, 0, Qt::AlignCenter);
    layout->addWidget(PictureArea, 0, Qt::AlignHCenter);
    auto* nameRow = new QHBoxLayout();
    ElementLabel = new QLabel(column);
    LabelEdit0 = new QLineEdit(column);
    nameRow->addWidget(ElementLabel);
    nameRow->addWidget(LabelEdit0, 1);
    layout->addLayout(nameRow);
    layout->addWidget(BuildElementBox());
    layout->addStretch(1);
    IdentGroup = HostGroup(column, IdentLayout);
    layout->addWidget(IdentGroup);
    return column;
}

QWidget* TQuvexSetupForm::BuildElementBox() {
    ElementBox = new QGroupBox(this);
    auto* box = new QVBoxLayout(ElementBox);

    ManualPanel = new QWidget(ElementBox);
    auto* manual = new QHBoxLayout(ManualPanel);
    manual->setContentsMargins(0, 0, 0, 0);
    ManProgBox = new QCheckBox(ManualPanel);
    manual->addWidget(ManProgBox);
    box->addWidget(ManualPanel);

    SearchPanel = new QWidget(ElementBox);
    auto* search = new QHBoxLayout(SearchPanel);
    search->setContentsMargins(0, 0, 0, 0);
    SearchLabel = new QLabel(SearchPanel);
    SearchCombo = new QComboBox(SearchPanel);
    SearchCombo->setObjectName(QStringLiteral("SearchCombo"));
    search->addWidget(SearchLabel);
    search->addWidget(SearchCombo, 1);
    box->addWidget(SearchPanel);

    RetrPanel = new QWidget(ElementBox);
    auto* retr = new QGridLayout(RetrPanel);
    retr->setContentsMargins(0, 0, 0, 0);
    RetrLabel = new QLabel(RetrPanel);
    RetrActiveBox = new QCheckBox(RetrPanel);
    RetrCombo = new QComboBox(RetrPanel);
    // The list entries come from this model on top of model.Retr, so changes of the list go
    // through it and not through addItem.
    retrModel_ = new TRetrChoiceModel(model.Retr, this);
    RetrCombo->setModel(retrModel_);
    RetrCombo->setMaxVisibleItems(20);
    // The width follows the 16 characters set below and not the longest entry, which spares
    // measuring a very long list.
    RetrCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    RetrCombo->setMinimumContentsLength(16);
    retr->addWidget(RetrLabel, 0, 0);
    retr->addWidget(RetrActiveBox, 0, 1);
    retr->addWidget(RetrCombo, 1, 0, 1, 2);
    box->addWidget(RetrPanel);
    return ElementBox;
}

QWidget* TQuvexSetupForm::BuildMiddlePanel() {
    MiddlePanel = new QWidget(this);
    auto* layout = new QVBoxLayout(MiddlePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    PirGroup = HostGroup(MiddlePanel, PirLayout);
    LightGroup = HostGroup(MiddlePanel, LightLayout);
    DeviceStateGroup = HostGroup(MiddlePanel, StateLayout);
    layout->addWidget(PirGroup);
    layout->addWidget(LightGroup);
    layout->addWidget(DeviceStateGroup);
    layout->addStretch(1);
    return MiddlePanel;
}

QWidget* TQuvexSetupForm::BuildStateBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName("StateBar");
    auto* layout = new QHBoxLayout(bar);
    StateLabel = new QLabel(bar);
    StateLabel->setWordWrap(true);
    ReadStateButton = new QPushButton(bar);
    // Stays disabled until a timer tick finds that the states can be read.
    ReadStateButton->setEnabled(false);
    layout->addWidget(StateLabel, 1);
    layout->addWidget(ReadStateButton);
    return bar;
}

void TQuvexSetupForm::BuildPages() {
    // The PIR, light, state, identification, DALI, template and debug parts build their controls
    // on PirLayout, LightLayout, StateLayout, IdentLayout and DebugLayout here and set their Hooks.
    PirPart = AttachQuvexPirGroup(*this);
    LightPart = AttachQuvexLightGroup(*this);
    StatePart = AttachQuvexStateGroup(*this);
    // Must come before the DALI page, which is handed this panel. The order of these calls is also
    // the order in which parts on the same hook run.
    DebugPart = AttachQuvexDebugPanel(*this);
    DaliPart = AttachQuvexDaliPage(*this, *DebugPart);
    TemplatePart = AttachQuvexTemplateList(*this);
}

void TQuvexSetupForm::FillTexts() {
    // Texts about the element come from its own language document; those looked up with a null
    // document are the common ones.
    const LanguageDocument* lng = model.Prvek->lngSoubor;
    setWindowTitle(Q(model.Caption));
    SetBitBtnGlyph(OKButton, "BTN_OK", 2, "Buttons/OK");
    SetBitBtnGlyph(CancelButton, "BTN_CANCEL", 2, "Buttons/Cancel");
    AdvanceBitBtn->setText(Q(LngText(nullptr, "Buttons/Advance")));
    ElementBox->setTitle(Q(LngText(lng, "Config/Element")));
    ElementLabel->setText(Q(LngText(lng, "Config/Label")));
    ManProgBox->setText(Q(LngText(lng, "Config/ManualProg")));
    SearchLabel->setText(Q(LngText(lng, "Config/SearchBox")));
    {
        // Filling the list changes its current index, and CfgBoxClick would take that for a choice
        // by the user.
        filling_ = true;
        FillSearchModeCombo(*SearchCombo, TQuvexSetupModel::kSearchModes, lng);
        filling_ = false;
    }
    RetrLabel->setText(Q(LngText(lng, "RetrSens/RetrDeviceSetup")));
    RetrActiveBox->setText(Q(LngText(lng, "RetrSens/Active")));
    RetrCombo->setToolTip(Q(LngText(lng, "RetrSens/Group")));
    ReadStateButton->setText(Q(LngText(nullptr, "Buttons/Read")));
    ReadStateButton->setToolTip(Q(LngText(nullptr, "Base/State/ReadBtnHint")));
    RedirectLuvo2Button->setText(Q(LngText(nullptr, "QuvexSetup/FullDialog")));
    RedirectLuvo2Button->setToolTip(Q(LngText(nullptr, "QuvexSetup/FullDialogHint")));
}

void TQuvexSetupForm::FormShow() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Comes first, since the captions, the visibility tests and the hooks below all read the
    // loaded model.
    model.Load(*model.Prvek, model.Online, model.StartObjIndex);
    FillTexts();
    LoadPicture();

    RetrPanel->setVisible(model.RetrPanelVisible());
    // Called with no sender to bring up the first view. It has to run while filling_ is false,
    // because the handler returns at once otherwise.
    RetrActiveBoxClick(TRetrChoice::Sender::None);
    Run(Hooks.FillCaptions);
    ShowElementBox();
    // Cleared after the first fill of the controls, so that what the opening itself did does not
    // count as a change.
    model.ChangeLabels = model.ChangeConfig = model.ChangeBM39 = false;
    model.ChangeObjPIR = model.ChangeObjRegLi = model.ChangeObjLight = model.ChangeObjDaliAC = false;

    filling_ = true;
    Run(Hooks.UpdatePirPage);
    Run(Hooks.UpdateLightPage);
    Run(Hooks.UpdateRegliDebug);
    Run(Hooks.UpdateDaliAc);
    filling_ = false;
    // Needs the hooks to have run, because a part may hide its group in them, as the light part
    // does when it has no rows.
    HideEmptyGroups();
    UpdateStatePage();

    const bool debugMode = GetDbgMode() != 0;
    AdvanceBitBtn->setVisible(debugMode);
    TemplateCombo->setVisible(debugMode);
    Run(Hooks.FillTemplates);
    // The template list is offered only once its part fills it.
    TemplateCombo->setEnabled(TemplateCombo->count() > 0);
    // Waits until the visibility of all groups is settled, so that the size fits what is really
    // shown.
    adjustSize();

    StateGrafikaTimer->start();
    if (model.ReadStatesAtOnce()) ReadStateButtonClick();
    QApplication::restoreOverrideCursor();
}

void TQuvexSetupForm::LoadPicture() {
    // Without a picture its place is not kept empty.
    DeviceImage->hide();
    const QString file = Q(TUniSensGrafika::GetDefImgFile(model.Prvek->ID, false, 0));
    // On this and the next return the image label stays hidden, and the dialog works without a
    // picture.
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    const QImage image = ReadPictureFile(file);
    if (image.isNull()) return;
    DeviceImage->show();
    DeviceImage->setPixmap(
        QPixmap::fromImage(image).scaled(DeviceImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TQuvexSetupForm::ShowElementBox() {
    // Setting the check box and the search list below emits the signals that lead to CfgBoxClick;
    // the flag keeps these values from going back into the model as edits.
    filling_ = true;
    LimitLabelEdit(*LabelEdit0, *model.Prvek, -1);
    LabelEdit0->setText(Q(model.DeviceName));
    ManProgBox->setChecked(model.Box.ManProg);
    ManProgBox->setEnabled(model.ManProgEnabled);
    ManualPanel->setVisible(model.ManualPanelVisible());
    ShowSearchIndex(*SearchCombo, model.Box.SearchMode);
    SearchPanel->setVisible(model.SearchPanelVisible());
    filling_ = false;
    ElementBox->setVisible(model.ElementBoxVisible());
}

void TQuvexSetupForm::HideEmptyGroups() {
    // A group whose part has not put controls into it is not shown as an empty frame; a part
    // may have hidden its group itself.
    for (QGroupBox* group : {PirGroup, LightGroup, DeviceStateGroup, IdentGroup})
        if (group->layout()->count() == 0) group->hide();
    // The dialog is not on the screen yet, so isVisible would be false for all groups; isVisibleTo
    // tells whether they would show with it. The test includes the panel's own hide state, so it
    // must be made while the panel is not hidden.
    MiddlePanel->setVisible(PirGroup->isVisibleTo(this) || LightGroup->isVisibleTo(this) ||
                            DeviceStateGroup->isVisibleTo(this));
}

void TQuvexSetupForm::Run(const std::function<void()>& hook) {
    if (hook) hook();
}

void TQuvexSetupForm::UpdateStatePage() {
    Run(Hooks.UpdateStatePage);
    Run(Hooks.UpdateStateDebug);
    ShowStateBar();
}

void TQuvexSetupForm::ShowStateBar() {
    ShowSetupStateLook(model.StateBarLook(), StateLabel->parentWidget(), StateLabel);
}

// Shows the states received so far, then polls. The bar is drawn a second time because the poll
// may have changed what it has to say.
void TQuvexSetupForm::StateGrafikaTimerTimer() {
    UpdateStatePage();
    ReadStateButton->setEnabled(model.PollStates());
    ShowStateBar();
    Run(Hooks.CheckShowCfgMem);
}

void TQuvexSetupForm::ReadStateButtonClick() {
    // Offline there is no device to ask, so the call has no effect.
    if (!model.Online) return;
    model.ReadStateButtonClick();
    // Blocks a second request; the next timer tick enables the button again if PollStates allows
    // it.
    ReadStateButton->setEnabled(false);
    ShowStateBar();
}

void TQuvexSetupForm::SetAdvanced(bool on) {
    // Brings the button in line when the call does not come from a click; setChecked emits no
    // clicked, so this does not come back here.
    AdvanceBitBtn->setChecked(on);
    DebugPravyPanel->setVisible(on);
    RedirectLuvo2Button->setVisible(on);
    // Runs after the visibility is switched, so a part that asks whether the panel is visible gets
    // the new answer.
    Run(Hooks.AdvanceChanged);
    // The layout learns of the hidden panel only on its next pass: without it the form would keep
    // the panel's width when it narrows.
    layout()->activate();
    if (on) {
        adjustSize();
    } else {
        // On closing, the width is first taken down to the minimum with the height kept, then
        // adjustSize settles the final size.
        resize(minimumSizeHint().width(), height());
        adjustSize();
    }
}

void TQuvexSetupForm::LabelEdit0Change() {
    if (filling_) return;
    model.LabelEdit0Change(LabelEdit0->text().toStdString());
}

void TQuvexSetupForm::CfgBoxClick() {
    if (filling_) return;
    // Both values go to the model together, so it does not matter which control sent the signal.
    model.CfgBoxClick(ManProgBox->isChecked(), ShownSearchIndex(*SearchCombo, model.Box.SearchMode));
}

void TQuvexSetupForm::RetrActiveBoxClick(TRetrChoice::Sender sender) {
    if (filling_) return;
    // The list grows to thousands of entries on the first activation: the cursor says to wait.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TRetrChoice::View view =
        model.RetrActiveBoxClick(sender, RetrActiveBox->isChecked(), RetrCombo->currentIndex());
    // Showing the view sets the box and the list, whose signals lead back into this method; the
    // flag stops them at the first line.
    filling_ = true;
    ShowRetrChoiceView(*retrModel_, model.Retr, view, *RetrActiveBox, *RetrCombo);
    filling_ = false;
    QApplication::restoreOverrideCursor();
}

bool TQuvexSetupForm::Apply() {
    // Comes before the write, so a typed insensitivity is either in the model by then or keeps the
    // dialog open.
    if (!PirPart->TakeTyped()) return false;
    // Moving the focus makes the field being edited lose it, so whatever it does on being left is
    // done before the write.
    OKButton->setFocus();
    model.Write();
    return true;
}

int32_t OpenQuvexSetup(TTOLKElement& element, bool online, int32_t startObjIndex) {
    TQuvexSetupForm form(QApplication::activeWindow(), element, online, startObjIndex);
    const int result = form.exec();
    // Passed through before the mapping below, which would turn this code into a cancel. The
    // caller thus sees three outcomes: OK, cancel, or the wish to open the other dialog.
    if (result == TTOLKElementQuvex::kOpenLuvo2Setup) return result;
    return result == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterQuvexSetupForm(TSettingsDialogRegistry& registry) {
    // The function captures nothing, so the registry may keep it as long as it likes.
    registry.Register(ectQuvex, [](TTOLKElement& element, bool online, int32_t objIndex) {
        return OpenQuvexSetup(element, online, objIndex);
    });
}
