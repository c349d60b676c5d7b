/*
 * Turns the regulator settings in the model's shadow into widgets and the user's edits back into
 * calls of the LuvoRegli rules. The constructor builds the controls and the fixed texts; lists and
 * captions that depend on the sensor firmware wait for UpdateRegliPage, which reads one view of
 * the model and shows it. Arrows, bars, lists and check boxes go through Step, which takes waiting
 * typed text first, applies the change and then shows the page again. Typed text reaches the model
 * through the callbacks bound in TypedEdit. The filling_ flag, shared by all these paths, keeps a
 * refresh from being mistaken for an edit.
 */
#include "gui/devices/lightreg/luvo_regli_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/model/language.h"
#include "gui/common/combo_data.h"
#include "gui/common/typed_fields.h"
#include "gui/devices/lightreg/luvo_pir_page.h"
#include "gui/devices/lightreg/luvo_setup_form.h"
#include "gui/devices/lightreg/luvo_spin_edit.h"
#include "gui/devices/lightreg/luvo_tx_group.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString L(const std::string& key) { return Q(LngText(nullptr, key)); }

// Range of the three wanted-level bars; LuvoRegliLevelBar gets the bar's position as it stands, so
// the range and that rule have to agree.
constexpr int kLevelMin = 16;
constexpr int kLevelMax = 248;
// Bar positions are halves of a percent, so 200 positions span 100 %.
constexpr int kHalfPercentMax = 200;
// From this slave version on, the period list is captioned as a repeat period, below it as a send
// period: 67 gives the send caption, 68 the repeat one.
constexpr int kVersionRepeatPeriod = 68;
constexpr char kLevelWidest[] = "00000";
constexpr char kTimeWidest[] = "0:00:00";

// Refills a list and keeps the chosen position. The index is saved first because clear() drops it
// and the first item added to an empty combo box selects itself. A position that no longer exists
// becomes no selection: index 2 survives a refill with three items but turns into -1 with two.
// With keys set the texts are language keys to look up, otherwise they are shown as they are.
void PutItems(QComboBox* combo, const std::vector<std::string>& texts, bool keys) {
    const int index = combo->currentIndex();
    combo->clear();
    for (const std::string& text : texts) combo->addItem(keys ? L(text) : Q(text));
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

// Leaves a list alone while it is dropped down, so a refresh doesn't move the choice under the
// user's hand. An index outside the list shows as blank rather than as some wrong item.
void Select(QComboBox* combo, int index) {
    if (ComboDroppedDown(combo)) return;
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

QSlider* Bar(int min, int max, QWidget* parent) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setRange(min, max);
    bar->setMinimumWidth(60);
    return bar;
}

}  // namespace

// The order matters: SetTexts writes to widgets that BuildControls creates. No values are shown
// yet; that takes a first call of UpdateRegliPage.
TLuvoRegliPage::TLuvoRegliPage(TLuvoSetupModel& model, TLuvoPirPage& pirPage, TTypedFields& fields, QWidget* parent)
    : QWidget(parent), model_(model), fields_(fields) {
    BuildControls(pirPage);
    SetTexts();
}

// Makes a typed field and binds it to its regulator byte. `widest` is a sample text for the edit's
// width, and `field` picks both the rule that takes the text and the kind of step.
TLuvoSpinEdit* TLuvoRegliPage::TypedEdit(TLuvoRegliByte field, const QString& unit, const char* widest, QWidget* parent) {
    auto* edit = new TLuvoSpinEdit(unit, QString::fromLatin1(widest), parent);
    // The device holds each of them in steps: lights as device floats, times as codes of the time
    // table, the start level in halves of a percent.
    const bool time = field == lrbPreload || field == lrbOffTime || field == lrbNormalTime || field == lrbLowTime;
    // The first callback hands the text to the rules and returns their verdict; the second shows
    // the whole page again, since one value may change what others display. Both reach the model
    // through `this`, so the page has to outlive the binding's use.
    fields_.Bind(*edit->Edit, [this, field](const std::string& text) { return LuvoRegliTake(model_, field, text); },
                 [this] { UpdateRegliPage(); }, time ? TypedStepSeconds : TypedStepNumber);
    return edit;
}

// Builds one bar, edit and arrows row for a level. LevelGroup must already carry its QGridLayout,
// because the cast is unchecked. The handlers keep only `field`, not the row.
void TLuvoRegliPage::LevelRowOf(LevelRow& row, TLuvoRegliByte field, int line) {
    auto* grid = static_cast<QGridLayout*>(LevelGroup->layout());
    row.Label = new QLabel(LevelGroup);
    row.Bar = Bar(kLevelMin, kLevelMax, LevelGroup);
    row.Edit = TypedEdit(field, QStringLiteral("lx"), kLevelWidest, LevelGroup);
    row.Label->setBuddy(row.Edit->Edit);
    grid->addWidget(row.Label, line, 0);
    grid->addWidget(row.Bar, line, 1);
    grid->addWidget(row.Edit, line, 2);
    // valueChanged also fires when UpdateRegliPage moves the bar, hence the filling_ check. The
    // position is captured before Step runs, because taking a waiting typed value refreshes the
    // page and may set the bar back.
    connect(row.Bar, &QSlider::valueChanged, this, [this, field](int position) {
        if (filling_) return;
        Step(field, [this, field, position] { LuvoRegliLevelBar(model_, field, position); });
    });
    connect(row.Edit->Up, &QToolButton::clicked, this,
            [this, field] { Step(field, [this, field] { LuvoRegliLevelSpin(model_, field, true); }); });
    connect(row.Edit->Down, &QToolButton::clicked, this,
            [this, field] { Step(field, [this, field] { LuvoRegliLevelSpin(model_, field, false); }); });
}

// The group and its grid come first, since LevelRowOf fetches both from LevelGroup.
QWidget* TLuvoRegliPage::BuildLevels() {
    LevelGroup = new QGroupBox(this);
    auto* grid = new QGridLayout(LevelGroup);
    LevelRowOf(Normal, lrbNormalLevel, 0);
    LevelRowOf(Low, lrbLowLevel, 1);
    LevelRowOf(Off, lrbOffLevel, 2);
    OffTimeLabel = new QLabel(LevelGroup);
    OffTimeEdit = TypedEdit(lrbOffTime, QStringLiteral("s"), kTimeWidest, LevelGroup);
    OffTimeLabel->setBuddy(OffTimeEdit->Edit);
    // Switch-off time has no bar, so its label spans the label and bar columns and the edit lines
    // up with those above.
    grid->addWidget(OffTimeLabel, 3, 0, 1, 2);
    grid->addWidget(OffTimeEdit, 3, 2);
    grid->setColumnStretch(1, 1);
    return LevelGroup;
}

QWidget* TLuvoRegliPage::BuildParameters() {
    ParamGroup = new QGroupBox(this);
    auto* grid = new QGridLayout(ParamGroup);
    HysteresisLabel = new QLabel(ParamGroup);
    HysteresisCombo = new QComboBox(ParamGroup);
    HysteresisUnit = new QLabel(ParamGroup);
    StepLabel = new QLabel(ParamGroup);
    StepCombo = new QComboBox(ParamGroup);
    PeriodLabel = new QLabel(ParamGroup);
    PeriodCombo = new QComboBox(ParamGroup);
    // Kept as a member, unlike the plain "s" label of the step row, because it is hidden together
    // with the rest of the period row.
    PeriodUnit = new QLabel(QStringLiteral("min"), ParamGroup);
    grid->addWidget(HysteresisLabel, 0, 0);
    grid->addWidget(HysteresisCombo, 0, 1);
    grid->addWidget(HysteresisUnit, 0, 2);
    grid->addWidget(StepLabel, 1, 0);
    grid->addWidget(StepCombo, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("s"), ParamGroup), 1, 2);
    grid->addWidget(PeriodLabel, 2, 0);
    grid->addWidget(PeriodCombo, 2, 1);
    grid->addWidget(PeriodUnit, 2, 2);
    grid->setColumnStretch(1, 1);
    return ParamGroup;
}

QWidget* TLuvoRegliPage::BuildOutputs() {
    OutputsGroup = new QGroupBox(this);
    auto* grid = new QGridLayout(OutputsGroup);
    MinLabel = new QLabel(OutputsGroup);
    MinBar = Bar(0, kHalfPercentMax, OutputsGroup);
    MinValue = new QLabel(OutputsGroup);
    OffsetLabel = new QLabel(OutputsGroup);
    OffsetBar = Bar(0, kHalfPercentMax, OutputsGroup);
    OffsetValue = new QLabel(OutputsGroup);
    // Reserves room for a signed value, so the bars keep their length while the numbers beside
    // them change.
    for (QLabel* value : {MinValue, OffsetValue}) value->setMinimumWidth(value->fontMetrics().horizontalAdvance("-00.0 %"));
    grid->addWidget(MinLabel, 0, 0);
    grid->addWidget(MinBar, 0, 1);
    grid->addWidget(MinValue, 0, 2);
    grid->addWidget(OffsetLabel, 1, 0);
    grid->addWidget(OffsetBar, 1, 1);
    grid->addWidget(OffsetValue, 1, 2);
    grid->setColumnStretch(1, 1);
    return OutputsGroup;
}

// Puts three rows into the PIR page's group, which must already exist with its grid. The widgets
// are children of that group, so Qt destroys them with the PIR page, although this page keeps
// pointers to them and handles their signals.
void TLuvoRegliPage::BuildRegControl(TLuvoPirPage& pirPage) {
    QWidget* group = pirPage.RegControlGroup;
    QGridLayout* grid = pirPage.RegliRows;
    InitLevelLabel = new QLabel(group);
    InitLevelEdit = TypedEdit(lrbInitLevel, QString(), kLevelWidest, group);  // the caption carries the unit
    NormalTimeLabel = new QLabel(group);
    NormalTimeEdit = TypedEdit(lrbNormalTime, QStringLiteral("s"), kTimeWidest, group);
    LowTimeLabel = new QLabel(group);
    LowTimeEdit = TypedEdit(lrbLowTime, QStringLiteral("s"), kTimeWidest, group);
    const std::array<std::pair<QLabel*, TLuvoSpinEdit*>, 3> rows = {
        {{InitLevelLabel, InitLevelEdit}, {NormalTimeLabel, NormalTimeEdit}, {LowTimeLabel, LowTimeEdit}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].first->setBuddy(rows[i].second->Edit);
        grid->addWidget(rows[i].first, static_cast<int>(i), 0);
        grid->addWidget(rows[i].second, static_cast<int>(i), 1);
    }
    grid->setColumnStretch(1, 1);
    // The start level has its own spin rule and is connected here; the two times share the loop at
    // the end of BuildControls.
    connect(InitLevelEdit->Up, &QToolButton::clicked, this, [this] { Step(lrbInitLevel, [this] { LuvoRegliInitLevelSpin(model_, true); }); });
    connect(InitLevelEdit->Down, &QToolButton::clicked, this, [this] { Step(lrbInitLevel, [this] { LuvoRegliInitLevelSpin(model_, false); }); });
}

// Lays the page out in two columns with widths of 3 to 2 and then connects the controls, once they
// all exist.
void TLuvoRegliPage::BuildControls(TLuvoPirPage& pirPage) {
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    left->addWidget(BuildLevels());
    left->addWidget(BuildOutputs());

    RampGroup = new QGroupBox(this);
    auto* ramps = new QGridLayout(RampGroup);
    for (size_t i = 0; i < RampCombos.size(); ++i) {
        RampLabels[i] = new QLabel(RampGroup);
        RampCombos[i] = new QComboBox(RampGroup);
        ramps->addWidget(RampLabels[i], static_cast<int>(i), 0);
        ramps->addWidget(RampCombos[i], static_cast<int>(i), 1);
        ramps->addWidget(new QLabel(QStringLiteral("s"), RampGroup), static_cast<int>(i), 2);
    }
    ramps->setColumnStretch(1, 1);
    left->addWidget(RampGroup);
    left->addStretch(1);

    right->addWidget(BuildParameters());
    PwrGroup = new QGroupBox(this);
    auto* pwr = new QVBoxLayout(PwrGroup);
    PwrCombo = new QComboBox(PwrGroup);
    pwr->addWidget(PwrCombo);
    right->addWidget(PwrGroup);

    AutoGroup = new QGroupBox(this);
    auto* autoGrid = new QGridLayout(AutoGroup);
    AutoCombo = new QComboBox(AutoGroup);
    PreloadLabel = new QLabel(AutoGroup);
    PreloadEdit = TypedEdit(lrbPreload, QStringLiteral("s"), kTimeWidest, AutoGroup);
    PreloadLabel->setBuddy(PreloadEdit->Edit);
    autoGrid->addWidget(AutoCombo, 0, 0, 1, 2);
    autoGrid->addWidget(PreloadLabel, 1, 0);
    autoGrid->addWidget(PreloadEdit, 1, 1);
    right->addWidget(AutoGroup);

    TxGroup = new TLuvoTxGroup(this);
    right->addWidget(TxGroup);
    right->addStretch(1);

    // Has to run before the `times` table below is made, as it creates NormalTimeEdit and
    // LowTimeEdit; earlier their pointers are still null.
    BuildRegControl(pirPage);

    const std::array<std::pair<TLuvoSpinEdit*, TLuvoRegliByte>, 4> times = {
        {{PreloadEdit, lrbPreload}, {NormalTimeEdit, lrbNormalTime}, {LowTimeEdit, lrbLowTime}, {OffTimeEdit, lrbOffTime}}};
    for (const auto& [edit, field] : times) {
        // A plain copy for the lambdas, since C++17 doesn't let a lambda capture a structured
        // binding.
        const TLuvoRegliByte f = field;
        connect(edit->Up, &QToolButton::clicked, this, [this, f] { Step(f, [this, f] { LuvoRegliTimeSpin(model_, f, true); }); });
        connect(edit->Down, &QToolButton::clicked, this, [this, f] { Step(f, [this, f] { LuvoRegliTimeSpin(model_, f, false); }); });
    }
    // `activated` comes from the user's choice alone, so refilling or selecting in code doesn't
    // get here. The same holds for `clicked` of the check boxes below.
    for (QComboBox* combo : {HysteresisCombo, StepCombo, PeriodCombo, PwrCombo, RampCombos[0], RampCombos[1], AutoCombo})
        connect(combo, &QComboBox::activated, this, [this] { RegliBoxClick(); });
    // Sliders report changes made in code as well; RegliBoxClick drops those by its filling_
    // check.
    for (QSlider* bar : {MinBar, OffsetBar}) connect(bar, &QSlider::valueChanged, this, [this] { RegliBoxClick(); });
    for (QCheckBox* box : {TxGroup->TxBox, TxGroup->RepeatBox, TxGroup->AckBox}) connect(box, &QCheckBox::clicked, this, [this] { RegliBoxClick(); });
}

// Sets what stays the same for every firmware. The step, period, power-on and ramp lists must have
// their items before UpdateRegliPage can select in them.
void TLuvoRegliPage::SetTexts() {
    LevelGroup->setTitle(L("Regli/Config/WantedLevel"));
    Normal.Label->setText(L("Regli/Config/Normal"));
    Low.Label->setText(L("Regli/Config/Low"));
    Off.Label->setText(L("Regli/Config/Off"));
    OffTimeLabel->setText(L("Regli/Config/OffTime"));
    ParamGroup->setTitle(L("Regli/Config/Parametrs"));
    HysteresisLabel->setText(L("Regli/Config/Hysteresis"));
    StepLabel->setText(L("Regli/Config/StepPeriod"));
    PwrGroup->setTitle(L("Regli/Config/PwrState"));
    PutItems(PwrCombo, LuvoPwrItemKeys(), true);
    OutputsGroup->setTitle(L("Regli/Config/Outputs"));
    MinLabel->setText(L("Regli/Config/MinLevel"));
    OffsetLabel->setText(L("Regli/Config/OffsetLevel"));
    RampGroup->setTitle(L("Regli/Config/DimmSetup"));
    for (QComboBox* combo : RampCombos) PutItems(combo, LuvoRampItems(), false);
    PutItems(StepCombo, LuvoStepItems(), false);
    PutItems(PeriodCombo, LuvoPeriodItems(), false);
    AutoGroup->setTitle(L("Regli/Config/AutoSetup"));
    PreloadLabel->setText(L("Regli/Config/LowTimePreload"));
    TxGroup->SetTexts(L("Regli/Config/TxSetup"), L("Config/Tx"), L("Config/Repeat"), L("Config/Ack"));
    InitLevelLabel->setText(L("Control/InitLevel"));
    NormalTimeLabel->setText(L("Control/SetHighTime"));
    LowTimeLabel->setText(L("Control/SetLowTime"));
}

void TLuvoRegliPage::FillCombos() {
    // Captions and lists that depend on the sensor firmware, known once the dialog has opened.
    const TLuvoRegliView v = LuvoRegliView(model_);
    // The items and the unit follow the same flag, so the list in percent is never labelled lx or
    // the other way round.
    PutItems(HysteresisCombo, LuvoHysteresisItems(v.HysteresisPercent), false);
    HysteresisUnit->setText(v.HysteresisPercent ? QStringLiteral("%") : QStringLiteral("lx"));
    PutItems(AutoCombo, LuvoAutoItemKeys(model_.VerzeSlave), true);
    const bool repeat = model_.VerzeSlave >= kVersionRepeatPeriod;
    PeriodLabel->setText(L(repeat ? "Regli/Config/RepeatPeriod" : "Regli/Config/SendPeriod"));
    // In this case the first ramp list stands for both rise and decay, which frees the second for
    // the manual ramp; otherwise each list has one direction.
    if (v.RampManualCaption) {
        RampLabels[0]->setText(L("Config/Rise") + "/" + L("Config/Decay"));
        RampLabels[1]->setText(L("Config/Manual"));
    } else {
        RampLabels[0]->setText(L("Config/Rise"));
        RampLabels[1]->setText(L("Config/Decay"));
    }
}

// filling_ does two jobs here: it stops a nested refresh, and it silences the bars, whose setValue
// would otherwise send half-filled controls to the model through RegliBoxClick.
void TLuvoRegliPage::UpdateRegliPage() {
    if (filling_) return;
    filling_ = true;
    FillCombos();
    const TLuvoRegliView v = LuvoRegliView(model_);
    TxGroup->Show(v.Tx);
    for (QWidget* w : {static_cast<QWidget*>(PeriodLabel), static_cast<QWidget*>(PeriodCombo), static_cast<QWidget*>(PeriodUnit)})
        w->setVisible(v.PeriodVisible);

    Select(HysteresisCombo, v.Hysteresis);
    Select(StepCombo, v.Step);
    Select(PeriodCombo, v.Period);
    PwrGroup->setEnabled(v.PwrEnabled);
    Select(PwrCombo, v.PwrItem);

    MinBar->setValue(v.MinLevel);
    MinValue->setText(Q(v.MinText));
    ShowTyped(InitLevelEdit, v.InitLevel);
    OffsetBar->setValue(v.OffsetPos);
    OffsetValue->setText(Q(v.OffsetText));
    Select(RampCombos[0], v.Ramp1);
    Select(RampCombos[1], v.Ramp2);

    Select(AutoCombo, v.Auto);
    PreloadLabel->setEnabled(v.PreloadEnabled);
    PreloadEdit->setEnabled(v.PreloadEnabled);
    ShowTyped(PreloadEdit, v.Preload);

    // Holds pointers to the texts inside `v`, so the view has to live until the loop is done.
    const std::array<std::pair<LevelRow*, std::pair<int, const std::string*>>, 3> levels = {
        {{&Normal, {v.Normal, &v.NormalText}}, {&Low, {v.Low, &v.LowText}}, {&Off, {v.OffLevel, &v.OffLevelText}}}};
    for (const auto& [row, value] : levels) {
        row->Bar->setValue(value.first);
        ShowTyped(row->Edit, *value.second);
    }
    ShowTyped(OffTimeEdit, v.OffTime);
    ShowTyped(LowTimeEdit, v.LowTime);
    ShowTyped(NormalTimeEdit, v.NormalTime);
    // The switch-off rows come and go as one, and are disabled too when hidden.
    for (QWidget* w : {static_cast<QWidget*>(Off.Label), static_cast<QWidget*>(Off.Bar), static_cast<QWidget*>(Off.Edit),
                       static_cast<QWidget*>(OffTimeLabel), static_cast<QWidget*>(OffTimeEdit)}) {
        w->setVisible(v.OffVisible);
        w->setEnabled(v.OffVisible);
    }
    filling_ = false;
}

// A text that could not be read stays for the user to mend, and a field being typed into keeps
// its text, whatever shows the page anew.
void TLuvoRegliPage::ShowTyped(TLuvoSpinEdit* edit, const std::string& value) {
    // A stepped field still gets its new value, because Step resets it before the refresh comes
    // through here.
    if (!fields_.Waiting(*edit->Edit)) fields_.Show(*edit->Edit, Q(value));
}

TLuvoSpinEdit* TLuvoRegliPage::EditOf(TLuvoRegliByte field) const {
    switch (field) {
    case lrbInitLevel: return InitLevelEdit;
    case lrbNormalLevel: return Normal.Edit;
    case lrbLowLevel: return Low.Edit;
    case lrbOffLevel: return Off.Edit;
    case lrbPreload: return PreloadEdit;
    case lrbOffTime: return OffTimeEdit;
    case lrbNormalTime: return NormalTimeEdit;
    case lrbLowTime: return LowTimeEdit;
    // lrbNone ends here; Step then has no field to reset.
    default: return nullptr;
    }
}

// Waiting text is taken first so that a step counts from what the user sees: with 300 typed and Up
// pressed, the step starts at 300, not at the older value. The reset ends the field's waiting
// state while keeping its text for the moment; without it ShowTyped would skip the field and the
// new value would stay unseen.
void TLuvoRegliPage::Step(TLuvoRegliByte field, const std::function<void()>& step) {
    if (filling_) return;
    fields_.TakeAll();
    step();
    if (TLuvoSpinEdit* edit = EditOf(field)) fields_.Reset(*edit->Edit, edit->Edit->text());
    UpdateRegliPage();
}

// Sends the state of all lists, bars and boxes together, whichever was touched. Were it read
// inside the step, a bar just moved from 20 to 30 could be back at 20 after a waiting typed value
// was applied. A list without a selection goes in as -1.
void TLuvoRegliPage::RegliBoxClick() {
    if (filling_) return;
    // Taken before a waiting typed value is applied: applying shows the page again.
    TLuvoRegliBoxes b;
    b.Period = PeriodCombo->currentIndex();
    b.PwrItem = PwrCombo->currentIndex();
    b.Step = StepCombo->currentIndex();
    b.Hysteresis = HysteresisCombo->currentIndex();
    b.MinPos = MinBar->value();
    b.OffsetPos = OffsetBar->value();
    b.Ramp1 = RampCombos[0]->currentIndex();
    b.Ramp2 = RampCombos[1]->currentIndex();
    b.Auto = AutoCombo->currentIndex();
    b.Tx = TxGroup->Boxes();
    Step(lrbNone, [this, b] { LuvoRegliBoxClick(model_, b); });
}

// The PIR page must be built already, since the new page puts rows into it. The sheet owns the
// page, and the hook holds a bare pointer, so the hook must not be called once the sheet is gone.
TLuvoRegliPage* AttachLuvoRegliPage(TLuvoSetupForm& form, TLuvoPirPage& pirPage) {
    auto* holder = new QVBoxLayout(form.RegliPage);
    holder->setContentsMargins(0, 0, 0, 0);
    auto* page = new TLuvoRegliPage(form.model, pirPage, form.Fields, form.RegliPage);
    holder->addWidget(page);
    form.Hooks.UpdateRegliPage = [page] { page->UpdateRegliPage(); };
    return page;
}
