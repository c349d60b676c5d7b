/*
 * Runs the settings dialog of an ectLuvo element: four tabbed pages, a box with the label, manual
 * and search settings, and an extra column for debugging. The constructor builds the controls,
 * attaches the pages and calls Open, which loads the model and fills the form; edits then go to
 * the model, and Apply calls its Write. Pages join in through Hooks, which the form runs to
 * refresh them and on each timer tick. Changing the page and pressing OK both pass through
 * TypedRefused, so a value not taken as typed holds the user back. filling_ mutes the edit
 * handlers while code sets controls, and leaving_ mutes the page handler while code switches tabs.
 */
#include "gui/devices/lightreg/luvo_setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/label_slot_edit.h"
#include "gui/devices/lightreg/luvo_light_page.h"
#include "gui/devices/lightreg/luvo_pir_page.h"
#include "gui/devices/lightreg/luvo_regli_page.h"
#include "gui/devices/lightreg/luvo_state_page.h"
#include "gui/devices/lightreg/regli_template_combo.h"
#include "gui/setup/pamet_edit_form.h"
#include "gui/setup/search_mode_combo.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// This caption is not taken from the language document, so FillTexts leaves it alone. It is plain
// ASCII, which fromLatin1 converts unchanged.
constexpr char kCfgMemButton[] = "Nacist a zobrazit CFGMEM (slave nastaveni)";
// Lowest height of the tab widget in pixels. BuildPages raises it if the finished pages ask for
// more: a hint of 300 leaves 360, a hint of 420 gives 420.
constexpr int kPagesHeight = 360;

}  // namespace

// The form keeps a pointer to element, which must outlive it. Prvek is set before the pages are
// attached and before Open, which dereferences it.
TLuvoSetupForm::TLuvoSetupForm(QWidget* parent, TTOLKElement& element, bool online) : QDialog(parent) {
    AskText = RegliInputBox(this);
    ShowMemory = [this](std::vector<uint8_t>& bytes) { MemoryEditorDialog(this, bytes, 0, false); };
    model.Prvek = &element;
    model.Online = online;
    BuildControls();
    BuildPages();
    Open();
}

// C++ destroys the members, model among them, before the QDialog base deletes its children.
// Deleting the direct child widgets here, which take their own children along, makes the pages go
// while the model still exists.
TLuvoSetupForm::~TLuvoSetupForm() {
    // The pages work on the model: they go before it.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TLuvoSetupForm::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout();
    root->addLayout(body, 1);
    auto* left = new QVBoxLayout();
    body->addLayout(left, 1);

    PageControl = new QTabWidget(this);
    PageControl->setMinimumHeight(kPagesHeight);
    StatePage = new QWidget(PageControl);
    PirPage = new QWidget(PageControl);
    LightPage = new QWidget(PageControl);
    RegliPage = new QWidget(PageControl);
    for (QWidget* page : {StatePage, PirPage, LightPage, RegliPage}) PageControl->addTab(page, QString());
    // Connected only after the tabs are added, because adding the first one already emits
    // currentChanged, and PageControlChange needs PirSheet, which BuildPages sets later.
    connect(PageControl, &QTabWidget::currentChanged, this, &TLuvoSetupForm::PageControlChange);
    left->addWidget(PageControl, 1);

    ElementBox = new QGroupBox(this);
    auto* element = new QGridLayout(ElementBox);
    ElementLabel = new QLabel(ElementBox);
    LabelEdit = new QLineEdit(ElementBox);
    ElementLabel->setBuddy(LabelEdit);
    element->addWidget(ElementLabel, 0, 0);
    element->addWidget(LabelEdit, 0, 1, 1, 2);
    ManualBox = new QGroupBox(ElementBox);
    auto* manual = new QVBoxLayout(ManualBox);
    ManProgBox = new QCheckBox(ManualBox);
    ManControlBox = new QCheckBox(ManualBox);
    manual->addWidget(ManProgBox);
    manual->addWidget(ManControlBox);
    SearchBox = new QGroupBox(ElementBox);
    auto* search = new QVBoxLayout(SearchBox);
    SearchModeLabel = new QLabel(SearchBox);
    SearchCombo = new QComboBox(SearchBox);
    SearchCombo->setObjectName(QStringLiteral("SearchCombo"));
    SearchModeLabel->setBuddy(SearchCombo);
    search->addWidget(SearchModeLabel);
    search->addWidget(SearchCombo);
    element->addWidget(ManualBox, 1, 0, 1, 2);
    element->addWidget(SearchBox, 1, 2);
    element->setColumnStretch(1, 1);
    element->setColumnStretch(2, 1);
    left->addWidget(ElementBox);

    DebugArea = new QWidget(this);
    // The width is the difference between the two form widths, so the form grows by just this area
    // when SetAdvanced shows it.
    DebugArea->setFixedWidth(kWideWidth - kNarrowWidth);
    DebugLayout = new QVBoxLayout(DebugArea);
    DebugLayout->setContentsMargins(0, 0, 0, 0);
    CfgMemButton = new QPushButton(QString::fromLatin1(kCfgMemButton), DebugArea);
    DebugLayout->addStretch(1);
    DebugLayout->addWidget(CfgMemButton);
    DebugArea->setVisible(false);
    body->addWidget(DebugArea);

    auto* buttons = new QHBoxLayout();
    TemplateCombo = new QComboBox(this);
    TemplateCombo->setMinimumContentsLength(20);
    TemplateCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    AdvanceBitBtn = new QPushButton(this);
    AdvanceBitBtn->setCheckable(true);
    OKButton = new QPushButton(this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    buttons->addWidget(TemplateCombo, 1);
    buttons->addWidget(AdvanceBitBtn);
    buttons->addStretch(0);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    root->addLayout(buttons);

    StateTimer = new QTimer(this);
    StateTimer->setInterval(static_cast<int>(TLuvoSetupModel::kStateTimerMs));

    connect(LabelEdit, &QLineEdit::textEdited, this, [this] { LabelEditChange(); });
    // currentIndexChanged and toggled also fire when code sets the controls, so CfgBoxClick
    // depends on filling_. textEdited above and activated below come from the user alone.
    connect(SearchCombo, &QComboBox::currentIndexChanged, this, [this] { CfgBoxClick(); });
    connect(ManProgBox, &QCheckBox::toggled, this, [this] { CfgBoxClick(); });
    connect(ManControlBox, &QCheckBox::toggled, this, [this] { CfgBoxClick(); });
    connect(TemplateCombo, &QComboBox::activated, this, [this](int index) { TemplateComboChange(index); });
    connect(AdvanceBitBtn, &QPushButton::clicked, this, [this](bool on) { SetAdvanced(on); });
    connect(CfgMemButton, &QPushButton::clicked, this, [this] { CfgMemButtonClick(); });
    connect(StateTimer, &QTimer::timeout, this, &TLuvoSetupForm::StateTimerTick);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // finished comes on acceptance and on rejection alike, so the timer does not go on running the
    // page hooks after the dialog has closed.
    connect(this, &QDialog::finished, StateTimer, &QTimer::stop);
}

void TLuvoSetupForm::BuildPages() {
    // The PIR, light, regulator and state pages build their controls on their page widgets (and
    // the state page its raw views in DebugLayout) here and set their Hooks.
    PirSheet = AttachLuvoPirPage(*this);
    LightSheet = AttachLuvoLightPage(*this);
    // The regulator page is given the PIR sheet, so the PIR page has to be attached first.
    RegliSheet = AttachLuvoRegliPage(*this, *PirSheet);
    StateSheet = AttachLuvoStatePage(*this);
    // The pages need their room: a fixed floor below it would squeeze their groups.
    PageControl->setMinimumHeight(std::max(kPagesHeight, PageControl->minimumSizeHint().height()));
}

void TLuvoSetupForm::FillTexts() {
    const LanguageDocument* lng = model.Prvek->lngSoubor;
    setWindowTitle(Q(model.Caption));
    OKButton->setText(Q(LngText(lng, "Buttons/OK")));
    CancelButton->setText(Q(LngText(lng, "Buttons/Cancel")));
    AdvanceBitBtn->setText(Q(LngText(lng, "Buttons/Advance")));
    ElementBox->setTitle(Q(LngText(lng, "Config/Element")));
    ElementLabel->setText(Q(LngText(lng, "Config/Label")));
    ManualBox->setTitle(Q(LngText(lng, "Config/ManualBox")));
    ManProgBox->setText(Q(LngText(lng, "Config/ManualProg")));
    ManControlBox->setText(Q(LngText(lng, "Config/ManualControl")));
    SearchBox->setTitle(Q(LngText(lng, "Config/SearchBox")));
    SearchModeLabel->setText(Q(LngText(lng, "Config/SearchMode")));
    FillSearchModeCombo(*SearchCombo, TLuvoSetupModel::kSearchModes, lng);
    // Tabs are looked up by their page, so the captions stay right if the order in which
    // BuildControls adds them changes.
    PageControl->setTabText(PageControl->indexOf(StatePage), Q(LngText(lng, "Config/StateControl")));
    PageControl->setTabText(PageControl->indexOf(PirPage), Q(LngText(lng, "Config/PresensSensor")));
    PageControl->setTabText(PageControl->indexOf(LightPage), Q(LngText(lng, "Light/Config/Title")));
    PageControl->setTabText(PageControl->indexOf(RegliPage), Q(LngText(lng, "Regli/Config/Title")));
}

void TLuvoSetupForm::Open() {
    // Override cursors form a stack, so this needs the matching restore at the end; a return in
    // between would leave the wait cursor on the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PageControl->setCurrentIndex(0);
    // Load comes first, because the texts, the element box and the page hooks below show what the
    // model holds.
    model.Load(*model.Prvek, model.Online);
    FillTexts();
    ShowElementBox();
    // Set anew because ShowElementBox has just cleared it, and the page hooks are to run with it
    // on.
    filling_ = true;
    RefreshPages();
    Run(Hooks.UpdateStatePage);
    filling_ = false;
    ShowPageTabs();

    const bool debugMode = GetDbgMode() != 0;
    AdvanceBitBtn->setVisible(debugMode);
    TemplateCombo->setVisible(debugMode);
    FillTemplateCombo();
    // Called outside debug mode too, since it also gives the form its fixed narrow width.
    SetAdvanced(false);
    StateTimer->start();
    QApplication::restoreOverrideCursor();
}

void TLuvoSetupForm::ShowElementBox() {
    // Without this, a setChecked that changes a box would run CfgBoxClick, which reads all three
    // controls and would overwrite the model's remaining values with what the controls still
    // showed.
    filling_ = true;
    LimitLabelEdit(*LabelEdit, *model.Prvek, -1);
    LabelEdit->setText(Q(model.DeviceName));
    ManProgBox->setChecked(model.ManProg);
    ManControlBox->setChecked(model.ManControl);
    ShowSearchIndex(*SearchCombo, model.SearchMode);
    // Without byte 27 in the base image there is nothing to set.
    const bool modeKnown = model.Prvek->MemBase.ByteCount() > TLuvoSetupModel::kModeByte;
    // The count must be greater than the index: an image of 27 bytes ends at index 26 and disables
    // both boxes, one of 28 bytes holds byte 27 and enables them.
    ManualBox->setEnabled(modeKnown);
    SearchBox->setEnabled(modeKnown);
    filling_ = false;
}

void TLuvoSetupForm::ShowPageTabs() {
    // A page nobody has put controls on yet is not offered as an empty tab.
    bool any = false;
    // The search for child widgets is recursive and counts hidden ones as well, so it tells
    // whether a page was built, not whether it shows something now. With no page filled, the whole
    // tab widget is hidden.
    for (int i = 0; i < PageControl->count(); ++i) {
        const bool filled = !PageControl->widget(i)->findChildren<QWidget*>().isEmpty();
        PageControl->setTabVisible(i, filled);
        any = any || filled;
    }
    PageControl->setVisible(any);
}

void TLuvoSetupForm::FillTemplateCombo() {
    FillRegliTemplateCombo(*TemplateCombo, model.TemplateTexts());
}

void TLuvoSetupForm::Run(const std::function<void()>& hook) {
    // Calling an empty std::function throws, so a hook that no page has set is passed over.
    if (hook) hook();
}

// Callers set filling_ around this. The state page is left out; Open runs its hook separately.
void TLuvoSetupForm::RefreshPages() {
    Run(Hooks.UpdatePirPage);
    Run(Hooks.UpdateLightPage);
    Run(Hooks.UpdateRegliPage);
}

void TLuvoSetupForm::LabelEditChange() {
    if (filling_) return;
    model.LabelEditChange(LabelEdit->text().toStdString());
}

void TLuvoSetupForm::CfgBoxClick() {
    if (filling_) return;
    // All three settings are taken whichever control changed, so the model gets one consistent set
    // before its own CfgBoxClick runs.
    model.ManProg = ManProgBox->isChecked();
    model.ManControl = ManControlBox->isChecked();
    model.SearchMode = ShownSearchIndex(*SearchCombo, model.SearchMode);
    model.CfgBoxClick();
}

void TLuvoSetupForm::TemplateComboChange(int index) {
    // A cancelled description saves nothing.
    if (const auto choice = RegliTemplateChoice(*TemplateCombo, index, AskText)) {
        // Creating a template changes only the list, which is filled again; applying one changes
        // the model, so the pages are shown anew.
        if (choice->Create) {
            model.CreateTemplate(choice->Text);
            FillTemplateCombo();
        } else {
            model.ApplyTemplate(choice->Text);
            filling_ = true;
            RefreshPages();
            filling_ = false;
        }
    }
    // The list serves as a menu: after each choice, a cancelled one too, it goes back to showing
    // no entry. activated does not fire for this, so the handler is not entered again.
    TemplateCombo->setCurrentIndex(-1);
}

void TLuvoSetupForm::SetAdvanced(bool on) {
    // setChecked does not emit clicked, so calling this from Open does not lead back here through
    // the button.
    AdvanceBitBtn->setChecked(on);
    DebugArea->setVisible(on);
    setFixedWidth(on ? kWideWidth : kNarrowWidth);
}

// This only asks for the view; StateTimerTick shows the bytes on a later tick, once
// CfgMemViewReady says so.
void TLuvoSetupForm::CfgMemButtonClick() { model.RequestCfgMemView(); }

void TLuvoSetupForm::StateTimerTick() {
    Run(Hooks.StateTimerTick);
    if (!model.CfgMemViewReady()) return;
    // The memory dialog gets a copy, so changes made to the bytes there do not reach the element's
    // MemConfig.
    std::vector<uint8_t> bytes = model.Prvek->MemConfig.Mem;
    if (ShowMemory) ShowMemory(bytes);
}

bool TLuvoSetupForm::Apply() {
    // Refusing a value may bring another page to the front; leaving_ keeps PageControlChange from
    // treating that as the user's move, and shownPage_ then records where it ended. On refusal
    // nothing is written.
    leaving_ = true;
    const bool refused = TypedRefused();
    shownPage_ = PageControl->currentIndex();
    leaving_ = false;
    if (refused) return false;
    model.Write();
    return true;
}

void TLuvoSetupForm::PageControlChange(int index) {
    if (leaving_) return;
    leaving_ = true;
    // The tab has already switched when the signal arrives, so the old page is put back before its
    // values are checked. Going from page 1 to 2: back to 1, check, then on to 2 if nothing is
    // refused. shownPage_ is read back from the control because a refusal may end on a different
    // page.
    PageControl->setCurrentIndex(shownPage_);
    if (!TypedRefused()) PageControl->setCurrentIndex(index);
    shownPage_ = PageControl->currentIndex();
    leaving_ = false;
}

// Returns true when a value was refused; the page change and OK then both stop.
bool TLuvoSetupForm::TypedRefused() {
    // The insensitivity box is taken as the fields are, then the first value not taken as typed
    // is said with its page in front.
    PirSheet->TakeSens();
    return Fields.Refuse();
}

void TLuvoSetupForm::OKButtonClick() {
    // After a refusal the dialog stays open for the value to be corrected.
    if (Apply()) accept();
}

int32_t OpenLuvoSetup(TTOLKElement& element, bool online) {
    TLuvoSetupForm form(QApplication::activeWindow(), element, online);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterLuvoSetupForm(TSettingsDialogRegistry& registry) {
    // The object index is ignored: the dialog covers the whole element and opens on its first page
    // whichever object was asked for.
    registry.Register(ectLuvo, [](TTOLKElement& element, bool online, int32_t /*ObjIndex*/) {
        return OpenLuvoSetup(element, online);
    });
}
