/*
 * Runs the regulator's setup dialog around one model: the constructor builds the shared controls,
 * lets each page attach itself, then loads the model and fills everything. Pages and form meet
 * through Hooks, which are run after each change, and a hook may be empty. One regulator sheet
 * serves the regulator tabs and is moved to the tab in front. filling_, rearranging_ and turning_
 * separate the form's own changes from the user's. OK checks the typed fields and writes the model
 * before accepting; each way of finishing stops the timer and closes the model.
 */
#include "gui/devices/lightreg/luvo2_setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo2_regli_count.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/name_slot.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/app/debug_log_list.h"
#include "gui/common/label_slot_edit.h"
#include "gui/devices/lightreg/luvo2_dali_ac_page.h"
#include "gui/devices/lightreg/luvo2_dali_group.h"
#include "gui/devices/lightreg/luvo2_regli_page.h"
#include "gui/devices/lightreg/luvo2_light_page.h"
#include "gui/devices/lightreg/luvo2_pir_page.h"
#include "gui/devices/lightreg/luvo2_service_panel.h"
#include "gui/devices/lightreg/luvo2_state_page.h"
#include "gui/devices/lightreg/luvo2_settings_page.h"
#include "gui/devices/lightreg/regli_template_combo.h"
#include "gui/setup/retr_choice_model.h"
#include "gui/setup/search_mode_combo.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kSearchModes = 3;
constexpr int kPagesWidth = 720;
constexpr int kPagesHeight = 420;
// The size the opening log takes once it is clicked; until then its height is limited in
// BuildControls.
constexpr int kLogWidth = 290;
constexpr int kLogHeight = 328;

}  // namespace

// The order is fixed: the pages attach to widgets from BuildControls and set the hooks that Open
// runs. The model keeps a pointer to the element, which must outlive the dialog.
TLuvo2SetupForm::TLuvo2SetupForm(QWidget* parent, TTOLKElement& element, bool online, int32_t startObjIndex)
    : QDialog(parent) {
    AskText = RegliInputBox(this);
    model.Prvek = &element;
    model.Online = online;
    model.StartObjIndex = startObjIndex;
    BuildControls();
    BuildPages();
    Open();
}

TLuvo2SetupForm::~TLuvo2SetupForm() {
    // A dialog freed without closing drops its controller edits as Cancel does.
    model.Close();
    // The pages work on the model (the light calibration among them): they go before it.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TLuvo2SetupForm::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout();
    root->addLayout(body, 1);

    PageControl = new QTabWidget(this);
    PageControl->setMinimumSize(kPagesWidth, kPagesHeight);
    body->addWidget(PageControl, 1);
    StatePage = new QWidget(PageControl);
    SettingsPage = new QWidget(PageControl);
    PirPage = new QWidget(PageControl);
    LightPage = new QWidget(PageControl);
    // The tabs get their titles in FillTexts, when the element's language is at hand.
    PageControl->addTab(StatePage, QString());
    PageControl->addTab(SettingsPage, QString());
    PageControl->addTab(PirPage, QString());
    PageControl->addTab(LightPage, QString());
    for (int r = 0; r < kRegulatorTabs; ++r) {
        RegTabs[static_cast<size_t>(r)] = new QWidget(PageControl);
        auto* holder = new QVBoxLayout(RegTabs[static_cast<size_t>(r)]);
        holder->setContentsMargins(0, 0, 0, 0);
        PageControl->addTab(RegTabs[static_cast<size_t>(r)], QString("[%1]").arg(r + 1));
    }
    // This single sheet is shared by the regulator tabs. It starts on the first one, and
    // PlaceRegSheet moves it, so its controls show one regulator at a time.
    RegSheet = new QWidget(RegTabs[0]);
    RegTabs[0]->layout()->addWidget(RegSheet);
    RegSheet->setObjectName("RegSheet");

    SettingsLayout = new QVBoxLayout(SettingsPage);
    ManualBox = new QGroupBox(SettingsPage);
    auto* manual = new QVBoxLayout(ManualBox);
    ManProgBox = new QCheckBox(ManualBox);
    ManControlBox = new QCheckBox(ManualBox);
    ManControlBox->setVisible(false);  // kept as read, never offered
    manual->addWidget(ManProgBox);
    manual->addWidget(ManControlBox);
    SearchBox = new QGroupBox(SettingsPage);
    auto* search = new QVBoxLayout(SearchBox);
    SearchCombo = new QComboBox(SearchBox);
    SearchCombo->setObjectName(QStringLiteral("SearchCombo"));
    search->addWidget(SearchCombo);
    auto* deviceRow = new QHBoxLayout();
    deviceRow->addWidget(ManualBox, 1);
    deviceRow->addWidget(SearchBox, 1);
    SettingsLayout->addLayout(deviceRow);

    RetrGroup = new QGroupBox(SettingsPage);
    auto* retr = new QHBoxLayout(RetrGroup);
    RetrActiveBox = new QCheckBox(RetrGroup);
    RetrCombo = new QComboBox(RetrGroup);
    // The combo shows a list model over model.Retr in place of items of its own, which matters as
    // the list can be very long.
    retrModel_ = new TRetrChoiceModel(model.Retr, this);
    RetrCombo->setModel(retrModel_);
    RetrCombo->setMaxVisibleItems(20);
    RetrCombo->setMinimumContentsLength(24);
    retr->addWidget(RetrActiveBox);
    retr->addWidget(RetrCombo, 1);
    SettingsLayout->addWidget(RetrGroup);
    LogList = new QListWidget(SettingsPage);
    LogList->setMaximumHeight(120);
    SettingsLayout->addWidget(LogList);
    // Has to stay the last item of this layout, because AttachLuvo2SettingsPage finds it by its
    // position and takes its stretch away.
    SettingsLayout->addStretch(1);

    ServicePanel = new QWidget(this);
    ServiceLayout = new QVBoxLayout(ServicePanel);
    ServiceLayout->setContentsMargins(0, 0, 0, 0);
    // Hidden until SetAdvanced shows it; Advanced() reads this very state, so there is no separate
    // flag to keep in step.
    ServicePanel->setVisible(false);
    body->addWidget(ServicePanel);

    ElementBox = new QGroupBox(this);
    auto* elementBox = new QGridLayout(ElementBox);
    ElementLabel = new QLabel(ElementBox);
    LabelEdit0 = new QLineEdit(ElementBox);
    RegChNameLabel = new QLabel(ElementBox);
    RegChNameEdit = new QLineEdit(ElementBox);
    LimitLabelEdit(*LabelEdit0, kLabelRoom);
    LimitLabelEdit(*RegChNameEdit, kLabelRoom);
    elementBox->addWidget(ElementLabel, 0, 0);
    elementBox->addWidget(LabelEdit0, 0, 1);
    elementBox->addWidget(RegChNameLabel, 0, 2);
    elementBox->addWidget(RegChNameEdit, 0, 3);
    elementBox->setColumnStretch(1, 1);
    elementBox->setColumnStretch(3, 1);
    root->addWidget(ElementBox);

    auto* buttons = new QHBoxLayout();
    TemplateCombo = new QComboBox(this);
    TemplateCombo->setMinimumContentsLength(24);
    AdvanceBitBtn = new QPushButton(this);
    AdvanceBitBtn->setCheckable(true);
    OKButton = new QPushButton(this);
    // As the default button it also answers Enter, so Enter goes through the same checks as a
    // click.
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    buttons->addWidget(TemplateCombo);
    buttons->addWidget(AdvanceBitBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    root->addLayout(buttons);

    StateTimer = new QTimer(this);
    StateTimer->setInterval(static_cast<int>(TLuvo2SetupModel::kStateTimerMs));

    // textEdited reports typing only, so names set by the form do not come back as edits.
    connect(LabelEdit0, &QLineEdit::textEdited, this, [this] { LabelEdit0Change(); });
    connect(RegChNameEdit, &QLineEdit::textEdited, this, [this] { RegChNameEditChange(); });
    // Unlike textEdited, this signal and toggled below also follow changes made by code. That is
    // why their handlers return while filling_ is set.
    connect(SearchCombo, &QComboBox::currentIndexChanged, this, [this] { CfgBoxClick(); });
    connect(ManProgBox, &QCheckBox::toggled, this, [this] { CfgBoxClick(); });
    connect(ManControlBox, &QCheckBox::toggled, this, [this] { CfgBoxClick(); });
    connect(RetrActiveBox, &QCheckBox::toggled, this, [this] { RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox); });
    connect(RetrCombo, &QComboBox::currentIndexChanged, this, [this] { RetrActiveBoxClick(TRetrChoice::Sender::List); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) { PageControlChange(index); });
    connect(TemplateCombo, &QComboBox::activated, this, [this](int index) { TemplateComboChange(index); });
    // A checkable button passes its new state with clicked, so on is what the user has just
    // switched to.
    connect(AdvanceBitBtn, &QPushButton::clicked, this, [this](bool on) { SetAdvanced(on); });
    // The fixed size replaces the maximum height of 120 set above and stays for the rest of the
    // dialog's life.
    connect(LogList, &QListWidget::itemClicked, this, [this] { LogList->setFixedSize(kLogWidth, kLogHeight); });
    connect(StateTimer, &QTimer::timeout, this, &TLuvo2SetupForm::StateTimerTick);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // finished follows OK, Cancel and the window's close button alike. The timer is stopped first
    // so that no tick reaches a closed model.
    connect(this, &QDialog::finished, this, [this] {
        StateTimer->stop();
        model.Close();
    });
}

void TLuvo2SetupForm::BuildPages() {
    // The pages build their controls on StatePage, SettingsLayout, PirPage, LightPage, RegSheet
    // and ServiceLayout here and set their Hooks.
    RegliPage = AttachLuvo2RegliPage(*this);
    LightSheet = new TLuvo2LightPage(*this, LightPage);
    (new QVBoxLayout(LightPage))->addWidget(LightSheet);
    // The light page does not hook itself up, so its refresh is set here.
    Hooks.UpdateLightPage = [this] { LightSheet->UpdateLightPage(); };
    PirControls = AttachLuvo2PirPage(*this);
    StateControls = AttachLuvo2StatePage(*this);
    ProfileSheet = AttachLuvo2SettingsPage(*this);  // wraps the PIR and regulator refreshes: last
    DaliGroup = new TLuvo2DaliGroup(model, SettingsPage);
    const int at = SettingsLayout->indexOf(LogList);
    // The DALI group goes directly above the log and thus below the profiles, which were inserted
    // at the same spot just before.
    SettingsLayout->insertWidget(at < 0 ? SettingsLayout->count() : at, DaliGroup);
    // Must exist before the service panel is attached, since the panel moves this page onto one of
    // its tabs.
    DaliAcPage = new TLuvo2DaliAcPage(model, ServicePanel);
    ServiceViews = AttachLuvo2ServicePanel(*this);  // takes the DALI controller's page onto its tab
    Hooks.UpdateDaliAcPage = [this] {
        DaliGroup->UpdateDaliAcPage();
        DaliAcPage->UpdateDaliAcPage();
    };
    // The group and the page both work on the same model, so a change in one refreshes both.
    DaliGroup->Changed = [this] { Run(Hooks.UpdateDaliAcPage); };
    DaliAcPage->Changed = [this] { Run(Hooks.UpdateDaliAcPage); };
}

void TLuvo2SetupForm::FillTexts() {
    const LanguageDocument* lng = model.Prvek->lngSoubor;
    // The caption comes from the model, so this method may run only after the model has loaded.
    setWindowTitle(Q(model.Caption));
    OKButton->setText(Q(LngText(lng, "Buttons/OK")));
    CancelButton->setText(Q(LngText(lng, "Buttons/Cancel")));
    AdvanceBitBtn->setText(Q(LngText(lng, "Buttons/Advance")));
    ElementBox->setTitle(Q(LngText(lng, "Config/Element")));
    ElementLabel->setText(Q(LngText(lng, "Config/Label")));
    RegChNameLabel->setText(Q(LngText(lng, "Config/Channel")));
    ManualBox->setTitle(Q(LngText(lng, "Config/ManualBox")));
    ManProgBox->setText(Q(LngText(lng, "Config/ManualProg")));
    ManControlBox->setText(Q(LngText(lng, "Config/ManualControl")));
    SearchBox->setTitle(Q(LngText(lng, "Config/SearchBox")));
    SearchCombo->setToolTip(Q(LngText(lng, "Config/SearchMode")));
    FillSearchModeCombo(*SearchCombo, kSearchModes, lng);
    RetrGroup->setTitle(Q(LngText(lng, "RetrSens/RetrDeviceSetup")));
    RetrActiveBox->setText(Q(LngText(lng, "RetrSens/Active")));
    RetrCombo->setToolTip(Q(LngText(lng, "RetrSens/Group")));
    PageControl->setTabText(PageControl->indexOf(StatePage), Q(LngText(lng, "Config/StateControl")));
    PageControl->setTabText(PageControl->indexOf(SettingsPage), Q(LngText(lng, "Base/Config/Setting")));
    PageControl->setTabText(PageControl->indexOf(PirPage), Q(LngText(lng, "Config/PresensSensor")));
    PageControl->setTabText(PageControl->indexOf(LightPage), Q(LngText(lng, "Light/Config/Title")));
}

void TLuvo2SetupForm::Open() {
    // Override cursors are stacked, so this call needs the matching restore at the end; a return
    // in between would leave the waiting cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PageControl->setCurrentIndex(0);
    model.Load(*model.Prvek, model.Online, model.StartObjIndex);
    FillTexts();
    model.LogStep("Texts");

    RetrGroup->setVisible(model.RetrShown);
    // Sent with no sender, as no user has touched either control: it puts the loaded choice on
    // display.
    RetrActiveBoxClick(TRetrChoice::Sender::None);
    model.LogStep("Repeater");

    ShowDeviceBox();
    // Both DALI views load before the hooks run, because UpdateDaliAcPage only refreshes them.
    DaliGroup->Load();
    DaliAcPage->Load();
    // The page's own hidden state decides about its tab. isHidden is used because nothing is
    // visible yet while the dialog is still being built.
    ServiceViews->Tabs->setTabVisible(ServiceViews->Tabs->indexOf(ServiceViews->DaliTab), !DaliAcPage->isHidden());
    StateControls->LoadLampErrors();
    model.LogStep("DALI");
    // Keeps page changes and control signals raised by the refreshes below from being handled as
    // the user's.
    filling_ = true;
    // Goes first, as it builds the profile lists in which the refreshes after it select.
    Run(Hooks.DeviceProfileInit);
    Run(Hooks.UpdatePirPage);
    Run(Hooks.UpdateLightPage);
    UpdateRegliTabs();
    Run(Hooks.UpdateRegliPage);
    Run(Hooks.UpdateDaliAcPage);
    model.LogStep("Pages");
    Run(Hooks.UpdateStatePage);
    filling_ = false;

    const bool debugMode = GetDbgMode() != 0;
    AdvanceBitBtn->setVisible(debugMode);
    // The service views come with their own controls; an empty panel is not offered.
    const QList<QWidget*> views = ServicePanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    AdvanceBitBtn->setEnabled(std::any_of(views.begin(), views.end(), [](const QWidget* w) { return !w->isHidden(); }));
    TemplateCombo->setVisible(debugMode);
    FillTemplateCombo();

    // Started only when the pages are filled, so a tick cannot meet a half-built dialog.
    StateTimer->start();
    model.FinishLog();
    LogTimeToLB(model.OpenLog, *LogList, DbgFcnOn());
    // Comes after filling_ has been cleared, otherwise PageControlChange would return early and
    // leave the page's controls unset.
    ShowStartPage();
    QApplication::restoreOverrideCursor();
}

void TLuvo2SetupForm::ShowDeviceBox() {
    // Setting the boxes raises their signals; without the flag, CfgBoxClick would copy half-filled
    // controls into the model and mark the settings as changed.
    filling_ = true;
    if (model.Prvek) LimitLabelEdit(*LabelEdit0, *model.Prvek, -1);
    LabelEdit0->setText(Q(model.DeviceName));
    ManProgBox->setChecked(model.ManProg);
    ManProgBox->setEnabled(model.ManProgEnabled);
    ManControlBox->setChecked(model.ManControl);
    ShowSearchIndex(*SearchCombo, model.SearchMode);
    // The flag is cleared, not restored, so a call from inside another filling section would end
    // that section's protection early.
    filling_ = false;
}

void TLuvo2SetupForm::FillTemplateCombo() {
    FillRegliTemplateCombo(*TemplateCombo, model.TemplateTexts());
}

void TLuvo2SetupForm::ShowStartPage() {
    const TLuvo2SetupModel::TStartChoice start = model.StartPage();
    const int before = PageControl->currentIndex();
    switch (start.Page) {
    case TLuvo2SetupModel::TStartPage::Pir: PageControl->setCurrentWidget(PirPage); break;
    case TLuvo2SetupModel::TStartPage::Light: PageControl->setCurrentWidget(LightPage); break;
    case TLuvo2SetupModel::TStartPage::Regulator: ShowRegulator(start.Regulator); break;
    case TLuvo2SetupModel::TStartPage::State: PageControl->setCurrentWidget(StatePage); break;
    case TLuvo2SetupModel::TStartPage::Settings: PageControl->setCurrentWidget(SettingsPage); break;
    }
    // Qt sends no currentChanged when the page stays the same. With the state page already in
    // front and chosen again, the handler has to be run by hand to set shownPage_ and the channel
    // name.
    if (PageControl->currentIndex() == before) PageControlChange(before);
    if (model.ReadStatesAtOnce()) ReadStates();
}

void TLuvo2SetupForm::Run(const std::function<void()>& hook) {
    // Calling an empty std::function throws, and a page may leave its hook unset.
    if (hook) hook();
}

void TLuvo2SetupForm::RefreshPages() {
    Run(Hooks.UpdatePirPage);
    Run(Hooks.UpdateLightPage);
    Run(Hooks.UpdateRegliPage);
}

int TLuvo2SetupForm::RegulatorOfTab(int index) const {
    // Searched by widget, not calculated from the position. With four fixed pages in front, tab 4
    // gives regulator 0, and tab 1 gives -1.
    for (int r = 0; r < kRegulatorTabs; ++r)
        if (PageControl->indexOf(RegTabs[static_cast<size_t>(r)]) == index) return r;
    return -1;
}

void TLuvo2SetupForm::UpdateRegliTabs() {
    const int32_t count = ActiveRegliCount(model);
    const int current = RegulatorOfTab(PageControl->currentIndex());
    // Stays on the current regulator or moves to the last one left: on the fourth tab (3) with a
    // count of 2, the result is 1.
    const int wanted = std::min(current, count - 1);  // -1: no regulator tab active, or none in use
    const bool outer = rearranging_;  // a page shown meanwhile may refresh the tabs again
    rearranging_ = true;
    if (wanted >= 0) {
        // The sheet and the chosen regulator are set before the page turns, and the page turns
        // before the tabs are hidden below. Hiding the current tab first would let Qt pick the
        // next page itself.
        PlaceRegSheet(wanted);
        model.VybranaRegli = wanted;
        PageControl->setCurrentWidget(RegTabs[static_cast<size_t>(wanted)]);
    } else if (current >= 0) {
        PageControl->setCurrentWidget(SettingsPage);  // no regulator left to show
    }
    for (int r = 0; r < kRegulatorTabs; ++r) {
        const int index = PageControl->indexOf(RegTabs[static_cast<size_t>(r)]);
        PageControl->setTabText(index, Q(RegliTabCaption(r, count)));
        PageControl->setTabVisible(index, r < count);
    }
    // Puts back the value found on entry, so a nested call does not lift the guard of the outer
    // one.
    rearranging_ = outer;
    // PageControlChange returned early during the rearrangement, so the channel name is brought up
    // to date here.
    ShowRegChName(RegulatorOfTab(PageControl->currentIndex()));
}

void TLuvo2SetupForm::PlaceRegSheet(int32_t r) {
    // Skips the move when the sheet is already there; sheetRegulator_ must therefore change
    // nowhere without the sheet itself moving.
    if (sheetRegulator_ == r) return;
    QWidget* tab = RegTabs[static_cast<size_t>(r)];
    RegSheet->setParent(tab);
    tab->layout()->addWidget(RegSheet);
    // Qt hides a widget when its parent changes, so without this call the tab would come up empty.
    RegSheet->show();
    sheetRegulator_ = r;
}

void TLuvo2SetupForm::ShowRegulator(int32_t r) {
    if (r < 0 || r >= kRegulatorTabs) return;
    QWidget* tab = RegTabs[static_cast<size_t>(r)];
    // Done before the page turns: PageControlChange then finds the sheet in place and does not
    // call back into this method.
    PlaceRegSheet(r);
    model.VybranaRegli = r;
    if (PageControl->currentWidget() != tab) PageControl->setCurrentWidget(tab);  // runs the page change
}

void TLuvo2SetupForm::ShowRegChName(int r) {
    RegChNameLabel->setVisible(r >= 0);
    RegChNameEdit->setVisible(r >= 0);
    if (r < 0) return;
    // Object index of a regulator's channel: the first regulator has 2, the fourth 5.
    const int32_t objIndex = r + 2;
    // Remembered on the field, so that RegChNameEditChange stores a typed name under the regulator
    // shown, without asking for the current tab again.
    RegChNameEdit->setProperty("objIndex", objIndex);
    const QSignalBlocker block(RegChNameEdit);
    if (model.Prvek) LimitLabelEdit(*RegChNameEdit, *model.Prvek, objIndex);
    RegChNameEdit->setText(Q(model.JmenoKanalu[static_cast<size_t>(objIndex)]));
}

void TLuvo2SetupForm::PageControlChange(int index) {
    QWidget* left = shownPage_;
    // Updated before the guards below, so that even a change made by the form itself leaves the
    // right page recorded as the one to be left next.
    shownPage_ = PageControl->currentWidget();
    if (filling_ || rearranging_ || turning_) return;
    // Another page over a presence value that cannot be read, or one kept and not said yet, is
    // refused as OK refuses it: the message is read beside its field.
    if (left == PirPage && shownPage_ != PirPage) {
        // The tab has already turned when the signal comes. The form goes back to the presence
        // page, checks only the fields lying on it, and moves on to the wanted tab if none is
        // refused. turning_ keeps these two turns from being handled as new page changes.
        turning_ = true;
        PageControl->setCurrentWidget(PirPage);
        const bool taken = !Fields.Refuse([this](const QLineEdit* edit) { return PirPage->isAncestorOf(edit); });
        if (taken) PageControl->setCurrentIndex(index);
        shownPage_ = PageControl->currentWidget();
        turning_ = false;
        if (!taken) return;
    }
    const int r = RegulatorOfTab(index);
    ShowRegChName(r);
    if (r < 0) return;
    // When the user clicks another regulator's tab, the sheet still sits on the old one. The tab
    // is already current, so ShowRegulator only moves the sheet and the choice.
    if (sheetRegulator_ != r) ShowRegulator(r);
    Run(Hooks.UpdateRegliPage);
}

void TLuvo2SetupForm::LabelEdit0Change() {
    if (filling_) return;
    model.LabelEdit0Change(LabelEdit0->text().toStdString());
}

void TLuvo2SetupForm::RegChNameEditChange() {
    if (filling_) return;
    model.RegChNameChange(RegChNameEdit->property("objIndex").toInt(), RegChNameEdit->text().toStdString());
}

void TLuvo2SetupForm::CfgBoxClick() {
    if (filling_) return;
    // Whichever control was touched, the boxes and the search mode are read together, so the model
    // matches the screen as a whole.
    model.ManProg = ManProgBox->isChecked();
    model.ManControl = ManControlBox->isChecked();
    model.SearchMode = ShownSearchIndex(*SearchCombo, model.SearchMode);
    model.CfgBoxClick();
}

void TLuvo2SetupForm::RetrActiveBoxClick(TRetrChoice::Sender sender) {
    if (filling_) return;
    // The list may grow to thousands of entries: the cursor tells the user to wait.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The model decides first what the list and the box should show; the sender tells it which of
    // the two was used.
    const TRetrChoice::View view =
        model.RetrActiveBoxClick(sender, RetrActiveBox->isChecked(), RetrCombo->currentIndex());
    // Showing the result changes the very controls that call this method. The flag stops those
    // signals from starting another round.
    filling_ = true;
    ShowRetrChoiceView(*retrModel_, model.Retr, view, *RetrActiveBox, *RetrCombo);
    filling_ = false;
    QApplication::restoreOverrideCursor();
}

void TLuvo2SetupForm::TemplateComboChange(int index) {
    // A cancelled description saves nothing.
    if (const auto choice = RegliTemplateChoice(*TemplateCombo, index, AskText)) {
        if (choice->Create) {
            model.CreateTemplate(choice->Text);
            // The list is read again so that the new template can be chosen at once.
            FillTemplateCombo();
        } else {
            model.ApplyTemplate(choice->Text, [this] { RefreshPages(); });
        }
    }
    // The combo works like a menu and keeps no selection, also after a cancelled choice.
    // setCurrentIndex does not raise activated, so this does not call the method again.
    TemplateCombo->setCurrentIndex(-1);
}

void TLuvo2SetupForm::SetAdvanced(bool on) {
    // Keeps the button in step when the method is called by something other than the click.
    AdvanceBitBtn->setChecked(on);
    ServicePanel->setVisible(on);
    // Widens the form by the panel, or narrows it back to the pages.
    layout()->activate();  // the panel's space is taken or given back before sizing
    if (on) {
        adjustSize();
    } else {
        // Only the width shrinks to the hint; a height the user has set is kept.
        resize(sizeHint().width(), height());
    }
    Run(Hooks.UpdateLightPage);
    Run(Hooks.UpdateRegliPage);
    Run(Hooks.UpdateStatePage);
    // Runs after the panel has been shown or hidden, because the light grid is filled only while
    // the panel is shown.
    ServiceViews->UpdateServicePanel();
}

// isHidden tells whether the panel was switched off. isVisible would also say no while the dialog
// itself is not yet on screen.
bool TLuvo2SetupForm::Advanced() const { return ServicePanel && !ServicePanel->isHidden(); }

void TLuvo2SetupForm::ReadStates() {
    // A page that sets this hook takes over the reading entirely; the model's own reading is used
    // only without it.
    if (Hooks.ReadStates) Hooks.ReadStates();
    else model.ReadStateButtonClick();
}

void TLuvo2SetupForm::StateTimerTick() { Run(Hooks.StateTimerTick); }

bool TLuvo2SetupForm::Apply() {
    // A typed value that cannot be read keeps the dialog open on it: nothing is written. A value
    // kept as the nearest its field holds is said once, with its own page shown.
    if (Fields.Refuse()) return false;
    // Takes the focus from the field being edited, so a field that commits its value on losing
    // focus does so before Write.
    OKButton->setFocus();
    // When writing fails, the user is told so and the result keeps the dialog open, with the
    // entries still in place.
    if (!model.Write()) {
        model.ShowWarning("", "Luvo2Setup/CfgMemFull");
        return false;
    }
    return true;
}

void TLuvo2SetupForm::OKButtonClick() {
    // accept closes the dialog, so it is reached only when the fields were taken and the write
    // succeeded.
    if (Apply()) accept();
}

int32_t OpenLuvo2Setup(TTOLKElement& element, bool online, int32_t startObjIndex) {
    // The form lives on the stack and exec returns only when it is finished, so the element is
    // needed no longer than this call.
    TLuvo2SetupForm form(QApplication::activeWindow(), element, online, startObjIndex);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterLuvo2SetupForm(TSettingsDialogRegistry& registry) {
    // Connects the element class with this dialog, so callers can open it through the registry
    // without knowing the form.
    registry.Register(ectLuvo2, [](TTOLKElement& element, bool online, int32_t objIndex) {
        return OpenLuvo2Setup(element, online, objIndex);
    });
}
