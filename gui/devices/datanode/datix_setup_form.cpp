/*
 * Runs the data node's setup dialog as a set of tabs over one shared State, which is loaded from
 * the element on opening and applied to it when OK succeeds. Every tab is kept in pages_ with a
 * role, a refresh callback and an optional test; the callbacks repaint from State and UpdateTabs
 * decides which tabs show. Handlers write input into State and raise its change flags, except
 * while filling_ marks the program's own changes. Online, a timer drives the test page and waits
 * for a requested memory image. OK settles typed values and labels first, and a refusal keeps the
 * dialog open.
 */
#include "gui/devices/datanode/datix_setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_setup_templates.h"
#include "core/devices/datanode/datix_wizard_data.h"
#include "core/devices/device_template_list.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/name_slot.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/retranslator_value.h"
#include "core/model/settings_choice.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/label_slot_edit.h"
#include "gui/devices/datanode/datix_cfg_rec_page.h"
#include "gui/devices/datanode/datix_channel_page.h"
#include "gui/devices/datanode/datix_msg_page.h"
#include "gui/devices/datanode/datix_test_form.h"
#include "gui/devices/datanode/datix_test_page.h"
#include "gui/devices/datanode/datix_tx_setup_page.h"
#include "gui/devices/datanode/datix_var_page.h"
#include "gui/devices/datanode/datix_wizard_form.h"
#include "gui/setup/pamet_edit_form.h"
#include "gui/setup/retr_choice_model.h"
#include "gui/setup/search_mode_combo.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

void Say(const std::string& text) { Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, "", MB_OK)); }

constexpr char kTemplateTitle[] = "Creating new template";
constexpr char kTemplatePrompt[] = "Put description of teplate";
constexpr char kTemplateDefault[] = "My setting";
constexpr char kTemplateCreated[] = "New template created.";
constexpr char kTemplateUsed[] = "Template used.";
constexpr int kDebugRows = 8;
// Index of the CfgMemUsed row, the last of the eight rows 0 to 7 that FillDebugGrid writes.
// ShowCfgMemUsed overwrites the value there, so the index and the order of that table must change
// together.
constexpr int kCfgMemUsedRow = 7;

}  // namespace

TDatixSetupForm::TDatixSetupForm(QWidget* parent, TTOLKElement& element, bool online, int32_t startObjIndex)
    : QDialog(parent), Prvek(&element), Online(online), StartObjIndex(startObjIndex) {
    // Cancel gives no value at all, so a caller can tell it from an accepted empty line. As a
    // replaceable function it can also be answered without a modal dialog.
    AskText = [this](const QString& title, const QString& prompt, const QString& value) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, value, &ok);
        if (!ok) return std::nullopt;
        return text;
    };
    ShowMemory = [this](std::vector<uint8_t>& bytes) { MemoryEditorDialog(this, bytes, 0, false); };
    BuildControls();
    // Adding a page runs its refresh at once, when State has not been loaded yet, so each refresh
    // has to cope with a State that is still empty. Load repaints the pages with the element's
    // values.
    AttachPages();
    Load();
}

// Defined in this file because the tester's header is included here, and deleting the owned
// TFormDataTest needs its complete type.
TDatixSetupForm::~TDatixSetupForm() = default;

const LanguageDocument* TDatixSetupForm::Lng() const { return Prvek->lngSoubor; }

void TDatixSetupForm::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout();
    root->addLayout(body);

    PageControl = new QTabWidget(this);
    body->addWidget(PageControl, 1);
    SettingsPage = new QWidget(PageControl);
    settingsRow_ = new QHBoxLayout(SettingsPage);
    auto* settings = new QVBoxLayout();
    settingsRow_->addLayout(settings);

    ElementBox = new QGroupBox(SettingsPage);
    auto* element = new QGridLayout(ElementBox);
    ElementLabel = new QLabel(ElementBox);
    LabelEdit0 = new QLineEdit(ElementBox);
    LimitLabelEdit(*LabelEdit0, kLabelRoom);
    element->addWidget(ElementLabel, 0, 0);
    element->addWidget(LabelEdit0, 0, 1);
    SearchBox = new QGroupBox(ElementBox);
    auto* search = new QVBoxLayout(SearchBox);
    SearchCombo = new QComboBox(SearchBox);
    SearchCombo->setObjectName(QStringLiteral("SearchCombo"));
    search->addWidget(SearchCombo);
    ManualBox = new QGroupBox(ElementBox);
    auto* manual = new QVBoxLayout(ManualBox);
    ManProgBox = new QCheckBox(ManualBox);
    ManControlBox = new QCheckBox(ManualBox);
    manual->addWidget(ManProgBox);
    manual->addWidget(ManControlBox);
    element->addWidget(SearchBox, 1, 0, 1, 2);
    element->addWidget(ManualBox, 2, 0, 1, 2);
    settings->addWidget(ElementBox);

    RetrGroup = new QGroupBox(SettingsPage);
    auto* retr = new QVBoxLayout(RetrGroup);
    RetrActiveBox = new QCheckBox(RetrGroup);
    RetrCombo = new QComboBox(RetrGroup);
    // The list has no rows of its own: it reads them from retrChoice_ through this model, which is
    // why RetrActiveBoxClick reloads the model when the choice reports a changed list.
    retrModel_ = new TRetrChoiceModel(retrChoice_, this);
    RetrCombo->setModel(retrModel_);
    RetrCombo->setMaxVisibleItems(20);
    retr->addWidget(RetrActiveBox);
    retr->addWidget(RetrCombo);
    settings->addWidget(RetrGroup);
    settings->addStretch(1);
    PageControl->addTab(SettingsPage, QString());
    // Has to stay the first page: AddSettingsPanel hangs its refresh on pages_.front() and
    // FillTexts titles tab 0. It starts without a refresh, and its own controls are filled by
    // ShowDeviceBox.
    pages_.push_back({SettingsPage, PageRole::Normal, {}, {}});

    DebugPanel = new QWidget(this);
    auto* debug = new QVBoxLayout(DebugPanel);
    DebugGrid = new QTableWidget(kDebugRows, 2, DebugPanel);
    DebugGrid->horizontalHeader()->setVisible(false);
    DebugGrid->verticalHeader()->setVisible(false);
    DebugGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DebugGrid->horizontalHeader()->setStretchLastSection(true);
    ShowCfgMemButton = new QPushButton(DebugPanel);
    debug->addWidget(DebugGrid, 1);
    debug->addWidget(ShowCfgMemButton);
    DebugPanel->setFixedWidth(220);
    DebugPanel->setVisible(false);
    body->addWidget(DebugPanel);

    auto* buttons = new QHBoxLayout();
    TemplateCombo = new QComboBox(this);
    TemplateCombo->setMinimumContentsLength(24);
    WizardBtn = new QPushButton(this);
    TesterShowBtn = new QPushButton(this);
    AdvanceBitBtn = new QPushButton(this);
    AdvanceBitBtn->setCheckable(true);
    OKButton = new QPushButton(this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    buttons->addWidget(TemplateCombo);
    buttons->addWidget(WizardBtn);
    buttons->addWidget(TesterShowBtn);
    buttons->addWidget(AdvanceBitBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    root->addLayout(buttons);

    StateTimer = new QTimer(this);
    StateTimer->setInterval(kStateTimerMs);

    // The connections come after the building because adding the first tab already changes the
    // current index, which would run PageControlChange on a half-built dialog.
    connect(LabelEdit0, &QLineEdit::textEdited, this, [this] { LabelEdit0Change(); });
    connect(SearchCombo, &QComboBox::currentIndexChanged, this, [this] { CfgBoxClick(); });
    connect(ManProgBox, &QCheckBox::toggled, this, [this] { CfgBoxClick(); });
    connect(ManControlBox, &QCheckBox::toggled, this, [this] { CfgBoxClick(); });
    connect(RetrActiveBox, &QCheckBox::toggled, this,
            [this] { RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox); });
    connect(RetrCombo, &QComboBox::currentIndexChanged, this, [this] { RetrActiveBoxClick(TRetrChoice::Sender::List); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) { PageControlChange(index); });
    // Reacts to a pick by the user only, so the places that set the current row from code start no
    // template action.
    connect(TemplateCombo, &QComboBox::activated, this, [this](int index) { TemplateComboChange(index); });
    connect(WizardBtn, &QPushButton::clicked, this, [this] { WizardBtnClick(); });
    connect(TesterShowBtn, &QPushButton::clicked, this, [this] { TesterShowBtnClick(); });
    // The tester lives no longer than the dialog it was opened from.
    connect(this, &QDialog::finished, this, [this] { FormDataTest.reset(); });
    connect(AdvanceBitBtn, &QPushButton::clicked, this, [this] { SetAdvanced(!advanced_); });
    connect(ShowCfgMemButton, &QPushButton::clicked, this, [this] { ShowCfgMemButtonClick(); });
    connect(StateTimer, &QTimer::timeout, this, [this] { StateTimerTick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TDatixSetupForm::AttachPages() {
    ChannelPage = new TDatixChannelPage(*this);
    AddSettingsPanel(ChannelPage, [this] { ChannelPage->ShowDataConfig(); });
    TxSetupPage = new TDatixTxSetupPage(*this);
    AddPage(TxSetupPage, Q(LngText(Lng(), "Base/Config/TxSetup")), PageRole::Transmit,
            [this] { TxSetupPage->ShowTxConfig(); });
    // The list pages caption their tabs themselves: the captions carry the counts.
    CfgRecPage = new TDatixCfgRecPage(*this);
    // The list pages are all created before the first of them is added. AddPage refreshes a page
    // at once, and what one page shows can involve another, as ShowRecordCounts does with three of
    // them.
    VarPage = new TDatixVarPage(*this);
    TxMsgPage = new TDatixMsgPage(*this, kDatixRecTxMsg);
    RxMsgPage = new TDatixMsgPage(*this, kDatixRecRxMsg);
    // The last callback hides the tab when the device has no room for such records: either MaxVar
    // or MaxVarLen being 0 is enough to hide the variables.
    AddPage(VarPage, QString(), PageRole::Normal, [this] { VarPage->ShowVarList(); },
            [this] { return State.Caps.MaxVar > 0 && State.Caps.MaxVarLen > 0; });
    AddPage(TxMsgPage, QString(), PageRole::Normal, [this] { TxMsgPage->ShowMsgList(); },
            [this] { return State.Caps.MaxTxMsg > 0; });
    AddPage(RxMsgPage, QString(), PageRole::Normal, [this] { RxMsgPage->ShowMsgList(); },
            [this] { return State.Caps.MaxRxMsg > 0; });
    AddPage(CfgRecPage, QStringLiteral("DbgConfigRec"), PageRole::Advanced,
            [this] { CfgRecPage->ShowCfgRecList(nullptr); });
    TestPage = new TDatixTestPage(*this);
    AddPage(TestPage, Q(LngText(Lng(), "Base/Config/StateControl")), PageRole::Test, [this] { TestPage->UpdateTestPage(); });
    // The dialog's timer and its start page reach the test page only through these two hooks, and
    // both callers check that a hook is set before using it.
    StateTick = [this] { TestPage->StateGrafikaTimerTimer(); };
    TestPageOpened = [this] { TestPage->ReadRelays(); };
}

void TDatixSetupForm::SetPageTitle(QWidget* page, const QString& title) {
    // A page that is not a tab gives -1, and its title is then dropped without a message.
    const int tab = PageControl->indexOf(page);
    if (tab >= 0) PageControl->setTabText(tab, title);
}

void TDatixSetupForm::ShowRecordCounts() {
    // The pages are created one after another, so a call made while AttachPages is still running
    // can find some of these pointers null.
    if (VarPage) VarPage->ShowCaption();
    if (TxMsgPage) TxMsgPage->ShowCaption();
    if (RxMsgPage) RxMsgPage->ShowCaption();
}

void TDatixSetupForm::ShowCfgMemUsed(int32_t usedBytes) {
    // There is no item in the grid until FillDebugGrid has run; a figure that arrives earlier is
    // dropped.
    if (QTableWidgetItem* item = DebugGrid->item(kCfgMemUsedRow, 1)) item->setText(QString::number(usedBytes) + " B");
}

void TDatixSetupForm::FillTexts() {
    const LanguageDocument* lng = Lng();
    setWindowTitle(Q(Prvek->Nazev(255, true, false, false)));
    OKButton->setText(Q(LngText(lng, "Buttons/OK")));
    CancelButton->setText(Q(LngText(lng, "Buttons/Cancel")));
    AdvanceBitBtn->setText(Q(LngText(lng, "Buttons/Advance")));
    WizardBtn->setText(Q(LngText(lng, "DATIX/ObjData/Presets/PresetsButton")));
    TesterShowBtn->setText(Q(LngText(lng, "DatixTester/ShowButton")));
    TesterShowBtn->setToolTip(Q(LngText(lng, "DatixTester/ShowButtonHint")));
    ElementBox->setTitle(Q(LngText(lng, "Config/Element")));
    ElementLabel->setText(Q(LngText(lng, "Config/Label")));
    ManualBox->setTitle(Q(LngText(lng, "Config/ManualBox")));
    ManProgBox->setText(Q(LngText(lng, "Config/ManualProg")));
    ManControlBox->setText(Q(LngText(lng, "Config/ManualControl")));
    SearchBox->setTitle(Q(LngText(lng, "Config/SearchBox")));
    SearchCombo->setToolTip(Q(LngText(lng, "Config/SearchMode")));
    FillSearchModeCombo(*SearchCombo, TDatixSetupState::kSearchModes, lng);
    RetrGroup->setTitle(Q(LngText(lng, "RetrSens/RetrDeviceSetup")));
    RetrActiveBox->setText(Q(LngText(lng, "RetrSens/Active")));
    RetrCombo->setToolTip(Q(LngText(lng, "RetrSens/Group")));
    PageControl->setTabText(0, Q(LngText(lng, "Base/Config/Setting")));
    ShowCfgMemButton->setText(Q(LngText(lng, "DATIX/Setup/ShowCfgMem")));
    TemplateCombo->setPlaceholderText(Q(LngText(lng, "DATIX/Setup/SettingTemplates")));
    // Depends on the loaded State, so FillTexts has to run after State.Load.
    ManControlBox->setVisible(State.ManualControlShown());
}

void TDatixSetupForm::Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowCfgMem = false;
    // Loading can return several messages; they are shown one after another, and the dialog opens
    // all the same.
    for (const std::string& message : State.Load(*Prvek)) Say(message);
    FillDebugGrid();
    FillTexts();

    const int32_t factory = Prvek->GetRetrID(true, -1);
    retrChoice_.Init(RetrConfigToText(factory, true) + " " + LngText(Lng(), "RetrSens/Factory"));
    retrChoice_.FillAll();
    // With the sender None this only paints the loaded repeater setting into the box and the list;
    // ChangeConfig is raised for the other senders alone.
    RetrActiveBoxClick(TRetrChoice::Sender::None);

    // The settings templates of this family.
    {
        // Row 0 creates a template and the rows from 1 on hold the stored ones, an order that
        // TemplateComboChange and CreateTemplate rely on. With no current row the box shows its
        // placeholder text.
        const QSignalBlocker block(TemplateCombo);
        TemplateCombo->clear();
        TemplateCombo->addItem(Q(LngText(Lng(), "DATIX/Setup/TemplateNew")));
        for (const std::string& entry : Ctx().deviceTemplates.FamilyEntries(DatixTemplateFamily(Prvek->ID)))
            TemplateCombo->addItem(Q(TDeviceTemplateList::DisplayText(entry)));
        TemplateCombo->setCurrentIndex(-1);
    }
    if (VarPage) VarPage->ForgetDefaultType();
    RefreshPages();
    // Cleared only after the pages are filled, so that a flag raised by the filling itself does
    // not make an untouched dialog count as changed.
    State.ChangeLabels = State.ChangeConfig = State.ChangeObjDATA = State.ChangeObjRELAY = State.ChangeCfgMem = false;
    AdvanceBitBtn->setVisible(GetDbgMode() != 0);
    // Has to precede ShowStartPage, which opens only tabs that are visible at that moment.
    UpdateTabs();
    ShowStartPage();
    QApplication::restoreOverrideCursor();
}

void TDatixSetupForm::ShowDeviceBox() {
    // The check boxes and the search list also signal changes made from code. Without the flag,
    // setting ManProgBox would run CfgBoxClick, which would read the old state of ManControlBox
    // and store it over State.ManControl before that box is filled.
    filling_ = true;
    LimitLabelEdit(*LabelEdit0, *Prvek, -1);
    LabelEdit0->setText(Q(State.DeviceLabel));
    ManProgBox->setChecked(State.ManProg);
    ManControlBox->setChecked(State.ManControl);
    ShowSearchIndex(*SearchCombo, State.SearchMode);
    filling_ = false;
}

void TDatixSetupForm::FillDebugGrid() {
    const TDatixCapacities& c = State.Caps;
    const std::pair<const char*, int32_t> rows[kDebugRows] = {
        {"MaxTxMsg", c.MaxTxMsg},       {"MaxRxMsg", c.MaxRxMsg}, {"MaxVar", c.MaxVar},
        {"MaxFrameLen", c.MaxFrameLen}, {"MaxParam", c.MaxParam}, {"MaxVarLen", c.MaxVarLen},
        {"CfgMemSize", State.CfgMemSize}, {"CfgMemUsed", 0},
    };
    for (int r = 0; r < kDebugRows; ++r) {
        DebugGrid->setItem(r, 0, new QTableWidgetItem(QString::fromLatin1(rows[r].first)));
        DebugGrid->setItem(r, 1, new QTableWidgetItem(QString::number(rows[r].second)));
    }
}

int TDatixSetupForm::AddPage(QWidget* page, const QString& title, PageRole role, std::function<void()> refresh,
                             std::function<bool()> shown) {
    // The tab is added before the refresh because the list pages set their own caption while
    // refreshing, and SetPageTitle needs an existing tab for that.
    const int index = PageControl->addTab(page, title);
    pages_.push_back({page, role, std::move(refresh), std::move(shown)});
    if (pages_.back().refresh) pages_.back().refresh();
    UpdateTabs();
    return index;
}

// The role decides first and the page's own test can only hide more. Offline and without the
// advanced mode, a device with MaxTxMsg 0 shows neither the test page nor the transmit templates;
// switching to the advanced mode brings back the test page but not the templates.
void TDatixSetupForm::UpdateTabs() {
    for (const Page& p : pages_) {
        const int tab = PageControl->indexOf(p.widget);
        if (tab < 0) continue;
        bool visible = true;
        if (p.role == PageRole::Test) visible = Online || advanced_;
        if (p.role == PageRole::Advanced) visible = advanced_;
        if (p.shown) visible = visible && p.shown();
        PageControl->setTabVisible(tab, visible);
    }
    TesterShowBtn->setVisible(Online || advanced_);
}

// A hidden tab counts like a missing one and gives -1, so ShowStartPage falls through to its next
// choice instead of opening a page that the user cannot see.
int TDatixSetupForm::TabOfRole(PageRole role) const {
    for (const Page& p : pages_) {
        const int tab = PageControl->indexOf(p.widget);
        if (p.role == role && tab >= 0 && PageControl->isTabVisible(tab)) return tab;
    }
    return -1;
}

void TDatixSetupForm::ShowStartPage() {
    const int test = TabOfRole(PageRole::Test);
    if (Online && StartObjIndex >= kTestStartIndex && test >= 0) {
        PageControl->setCurrentIndex(test);
        // Called explicitly because PageControlChange starts the timer only if the tab really
        // changes. When both happen, the second call finds the timer active and leaves it alone.
        StartStateTimer();
        if (TestPageOpened) TestPageOpened();
        return;
    }
    // Looks along the object chain for the index the dialog was opened with. Without a match start
    // stays null and the settings page comes to the front; a match leads to the transmit tab only
    // if the object is of the data transmit type and that tab is visible.
    const TTOLKObject* start = nullptr;
    for (const TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next())
        if (o->Index == StartObjIndex) start = o;
    const int transmit = TabOfRole(PageRole::Transmit);
    if (start && Prvek->DejTyp(start, true) == kDatixObjDataTx && transmit >= 0) {
        PageControl->setCurrentIndex(transmit);
        return;
    }
    PageControl->setCurrentWidget(SettingsPage);
}

void TDatixSetupForm::AddSettingsPanel(QWidget* panel, std::function<void()> refresh) {
    settingsRow_->addWidget(panel, 1);
    std::function<void()>& settings = pages_.front().refresh;
    // Chains the callbacks: the old refresh is moved into the new one and runs first, so several
    // panels can share the settings page. The captures are made before the assignment, so the old
    // function is already moved out when it is replaced.
    settings = [before = std::move(settings), refresh = std::move(refresh)] {
        if (before) before();
        if (refresh) refresh();
    };
    settings();
}

// Repaints hidden pages as well, so a tab that becomes visible later is already up to date.
// ShowDeviceBox is called separately because the label, manual and search controls are not part of
// any page's refresh.
void TDatixSetupForm::RefreshPages() {
    for (const Page& p : pages_)
        if (p.refresh) p.refresh();
    ShowDeviceBox();
}

// Reaches each page with the role, not just the first: Normal repaints the settings panel, the
// variables and both template pages.
void TDatixSetupForm::RefreshPage(PageRole role) {
    for (const Page& p : pages_)
        if (p.role == role && p.refresh) p.refresh();
}

void TDatixSetupForm::LabelEdit0Change() {
    if (filling_) return;
    State.DeviceLabel = LabelEdit0->text().toStdString();
    State.ChangeLabels = true;
}

void TDatixSetupForm::CfgBoxClick() {
    if (filling_) return;
    State.ManProg = ManProgBox->isChecked();
    State.ManControl = ManControlBox->isChecked();
    State.SearchMode = ShownSearchIndex(*SearchCombo, State.SearchMode);
    State.ChangeConfig = true;
}

void TDatixSetupForm::RetrActiveBoxClick(TRetrChoice::Sender sender) {
    if (filling_) return;
    // Click works directly on RetrCfgData, so the old value is kept for comparison. A click that
    // ends with the same data leaves ChangeConfig as it was.
    const int32_t before = State.RetrCfgData;
    const TRetrChoice::View view =
        retrChoice_.Click(State.RetrCfgData, sender, RetrActiveBox->isChecked(), RetrCombo->currentIndex());
    if (sender != TRetrChoice::Sender::None && State.RetrCfgData != before) State.ChangeConfig = true;
    // Reloading the model and setting the index both change the combo's current row, which would
    // call this method again; the flag makes those inner calls return at once.
    filling_ = true;
    if (retrChoice_.TakeListChanged()) retrModel_->Reload();
    // Bytes 29-31 that hold no repeater setting are not shown as one: the list stays empty and
    // says that the device gives none; the box still switches a repeater on where it can be.
    const bool given = State.RetrGiven();
    const QString notGiven = given ? QString() : Q(LngText(Lng(), "DATIX/Setup/RetrNotGiven"));
    const QString notGivenHint = given ? QString() : Q(LngText(Lng(), "DATIX/Setup/RetrNotGivenHint"));
    RetrActiveBox->setChecked(given && view.active);
    RetrActiveBox->setEnabled(State.RetrAble);
    RetrCombo->setPlaceholderText(notGiven);
    RetrCombo->setCurrentIndex(given ? view.selected : -1);
    RetrCombo->setEnabled(given && view.listEnabled);
    RetrCombo->setToolTip(given ? Q(LngText(Lng(), "RetrSens/Group")) : notGivenHint);
    RetrActiveBox->setToolTip(notGivenHint);
    filling_ = false;
}

void TDatixSetupForm::PageControlChange(int index) {
    // Refuse can bring the former page back and so change the tab from inside this handler; that
    // inner call ends here.
    if (leaving_) return;
    // Leaving the page took the focus from its edit, and with it a pending value: one that cannot
    // be read, or was kept as the nearest its field holds, brings its page back with a message.
    leaving_ = true;
    const bool refused = Fields.Refuse();
    leaving_ = false;
    if (refused) return;
    for (const Page& p : pages_) {
        if (PageControl->indexOf(p.widget) != index) continue;
        // Repainted each time it comes to the front, because work on another page may have changed
        // the State it shows.
        if (p.refresh) p.refresh();
        if (p.role == PageRole::Test) StartStateTimer();
    }
}

void TDatixSetupForm::StartStateTimer() {
    // The timer talks to the device; it runs only online, from the first showing of the test page.
    if (Online && !StateTimer->isActive()) StateTimer->start();
}

void TDatixSetupForm::TemplateComboChange(int index) {
    if (index == 0) {
        CreateTemplate();
    } else if (index > 0) {
        // The text of the row is itself the template. It changes State only; the element gets the
        // result when OK applies State.
        DatixApplyTemplate(State, TemplateCombo->itemText(index).toStdString());
        RefreshPages();
        Say(kTemplateUsed);
    }
    // Returns to the placeholder, so the box never seems to name an active template.
    TemplateCombo->setCurrentIndex(-1);
}

void TDatixSetupForm::CreateTemplate() {
    const QString fallback = QString::fromLatin1(kTemplateDefault);
    const std::optional<QString> answer =
        AskText(QString::fromLatin1(kTemplateTitle), QString::fromLatin1(kTemplatePrompt), fallback);
    const QString description = answer ? *answer : fallback;
    const std::string text = DatixTemplateText(State, description.toStdString());
    {
        const QSignalBlocker block(TemplateCombo);
        // The new template goes right below the row that creates one, ahead of the older ones.
        TemplateCombo->insertItem(1, Q(text));
    }
    std::vector<std::string> bodies;
    // Starts at 1 to leave out the creating row. With two stored templates and the new one,
    // count() is 4 and rows 1 to 3 are collected; together they replace the family's whole stored
    // list, so none may be left out.
    for (int i = 1; i < TemplateCombo->count(); ++i) bodies.push_back(TemplateCombo->itemText(i).toStdString());
    Ctx().deviceTemplates.ReplaceFamily(DatixTemplateFamily(Prvek->ID), bodies);
    SettingsChosen();
    Say(kTemplateCreated);
}

void TDatixSetupForm::WizardBtnClick() {
    TDatixWizardForm wizard(this, DatixWizardDataOf(State, *Prvek));
    if (wizard.exec() != QDialog::Accepted) return;
    // State takes the wizard's data only after it was accepted, and the pages must then be
    // repainted, as any of them may show changed records.
    DatixTakeWizardData(State, wizard.Data);
    RefreshPages();
}

void TDatixSetupForm::SetAdvanced(bool on) {
    advanced_ = on;
    // The button has already toggled itself when clicked; setting it again keeps it equal to
    // advanced_ whoever calls this, and sends no new click.
    AdvanceBitBtn->setChecked(on);
    DebugPanel->setVisible(on);
    UpdateTabs();
    RefreshPages();  // the pages show their advanced items
    adjustSize();
}

void TDatixSetupForm::TesterShowBtnClick() {
    // While the tester is visible the button works as an off switch and destroys it together with
    // its results; the next click builds a new one.
    if (FormDataTest && FormDataTest->isVisible()) {
        FormDataTest.reset();
        return;
    }
    // A tester the user closed by its own window button is shown again with its results.
    if (!FormDataTest) FormDataTest = std::make_unique<TFormDataTest>(this, State.DataObject(*Prvek), Online, Lng());
    FormDataTest->show();
    FormDataTest->raise();
    FormDataTest->activateWindow();
}

void TDatixSetupForm::ShowCfgMemButtonClick() {
    if (!Online) {
        // No timer runs offline: the image at hand is all there is to show.
        std::vector<uint8_t> bytes = Prvek->MemConfig.Mem;
        ShowMemory(bytes);
        return;
    }
    // A change not yet written is never read over: the view opens once it is written and read.
    if ((Prvek->MemConfig.State & msChangePending) == 0) Prvek->MemConfig.State = msPresent;  // read requested
    // Only notes the wish. The view opens in a later StateTimerTick, when the image's state has
    // become msRead, so the click itself does not wait for the device.
    ShowCfgMem = true;
    StartStateTimer();
}

void TDatixSetupForm::StateTimerTick() {
    if (ShowCfgMem && Prvek->MemConfig.State == msRead) {
        // Cleared before the view opens: a modal dialog runs its own event loop, in which the
        // timer keeps ticking, and a flag still set would open a second view over the first.
        ShowCfgMem = false;
        // ShowMemory takes a vector it may change, so it gets a copy and edits in the view do not
        // reach the element's image.
        std::vector<uint8_t> bytes = Prvek->MemConfig.Mem;
        ShowMemory(bytes);
    }
    if (StateTick) StateTick();
}

bool TDatixSetupForm::Apply() {
    // Taking the focus ends every pending edit; one that cannot be read, or was kept as the nearest
    // its field holds, keeps the dialog open on it until it is said, and nothing is written.
    OKButton->setFocus();
    // Typed values are settled before the labels are checked, and both before State.Apply; the
    // first refusal ends the attempt with the element untouched.
    if (Fields.Refuse() || RefuseLabels()) return false;
    if (State.Apply(*Prvek) == TDatixSetupState::ApplyResult::CfgMemFull) {
        Say(LngText(Lng(), "DATIX/Setup/CfgMemFull"));
        return false;
    }
    return true;
}

bool TDatixSetupForm::RefuseLabels() {
    if (!State.ChangeLabels) return false;
    // A changed label the device cannot keep whole stays in its edit, said, until it is typed anew.
    const auto refuse = [this](QLineEdit* edit, int32_t index, const std::string& label) {
        // A label equal to the stored one is not held against the user, even if the check would
        // refuse it. The qualified call uses the base class's Nazev and bypasses an override. A
        // missing edit is passed over, as there is nowhere to show the refusal.
        if (edit == nullptr || label == Prvek->TTOLKElement::Nazev(index, false, false, false)) return false;
        const std::string refusal = LabelRefusal(*Prvek, index, label);
        if (refusal.empty()) return false;
        Notes.Took(edit, {TTypedTake::Unreadable, refusal});
        return Notes.Refuse();
    };
    // Index -1 stands for the device's own label; the loop below uses the block numbers from 0 for
    // the channel labels. The first refusal ends the search, so one message is given at a time.
    if (refuse(LabelEdit0, -1, State.DeviceLabel)) return true;
    for (int32_t i = 0; i < TDatixSetupState::kBlocks; ++i) {
        // A block of length 0 is not in use, so its label is not checked and cannot keep the
        // dialog open.
        if (State.NastaveniDATA[static_cast<size_t>(i)].Length == 0) continue;
        auto* edit = qobject_cast<QLineEdit*>(TxSetupPage->TxGroupControl(i, TDatixTxSetupPage::kTagLabelEdit));
        if (refuse(edit, i, State.ChannelLabels[static_cast<size_t>(i)])) return true;
    }
    return false;
}

void TDatixSetupForm::OKButtonClick() {
    if (Apply()) accept();
}

// Blocks until the dialog is closed; every ending other than acceptance, the window's close button
// included, gives mrCancel.
int32_t OpenDatixSetup(TTOLKElement& element, bool online, int32_t startObjIndex) {
    TDatixSetupForm form(QApplication::activeWindow(), element, online, startObjIndex);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterDatixSetupForm(TSettingsDialogRegistry& registry) {
    registry.Register(ectDatix, [](TTOLKElement& element, bool online, int32_t objIndex) {
        return OpenDatixSetup(element, online, objIndex);
    });
}
