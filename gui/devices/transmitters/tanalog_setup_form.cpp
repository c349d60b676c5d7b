/*
 * Builds and runs the modal dialog that edits the settings of a two-channel analog device and
 * shows its channel states. Before the first show the settings are loaded from the element into
 * Setup, the edits and lists change Setup, and OK writes it back; Cancel drops it. One set of
 * controls serves both channels: ShowChannel refills it from Setup for the selected tab and
 * records that channel in channel_, which the handlers use as their target. Typed numbers go
 * through the bindings in fields_ and a short delay before Setup takes them. A second timer
 * repaints the states from the element.
 */
#include "gui/devices/transmitters/tanalog_setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/devices/transmitters/tanalog_codes.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/value_texts.h"
#include "core/platform/clock.h"
#include "gui/common/combo_data.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/devices/transmitters/tanalog_calib_form.h"
#include "gui/devices/transmitters/tanalog_table_form.h"

namespace {

// The starting limit for a number edit; ShowNumber raises it for a stored value whose text is
// longer.
constexpr int kNumberEditLength = 10;
constexpr int kRetryMs = 50;
// Unit codes fill the five bits below the prefix: units run from 0 to 31 and the eight prefixes
// from 0 to 7 << 5 = 224, so the two ranges never overlap.
constexpr int kUnitItemsMax = 32;
constexpr int kPrefixItems = 8;
// Serves both as the tab data of the state page and as the value of channel_ when no channel can
// be edited. It must stay negative, because the handlers test for channel_ < 0 and channels count
// from 0.
constexpr int32_t kStatePage = -1;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Starts from the widget's own palette so that its other colour roles survive.
void SetTextColour(QWidget* w, const QColor& colour) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    w->setPalette(palette);
}

// Setting the text of a line edit moves its cursor to the end and clears its undo history.
// Skipping an equal text lets ShowChannel run while the user is typing without disturbing the
// edit.
void SetIfDifferent(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

}  // namespace

// Creates the widgets and connections, with most texts and all values left for FormShow. The
// element is kept by pointer, so it has to outlive the dialog.
TTAnalogSetupForm::TTAnalogSetupForm(QWidget* owner, TTOLKElement& element, bool online)
    : QDialog(owner), Prvek(&element), Online(online) {
    setObjectName("TAnalogSetupForm");
    auto* layout = new QVBoxLayout(this);
    // Lets the dialog follow its contents: rows and pages are hidden and shown all the time, and
    // the window shrinks or grows to fit them.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* columns = new QHBoxLayout;
    DevicePage = new TActorDevicePageBox(Setup.Page, this);
    auto* left = new QVBoxLayout;
    left->addWidget(DevicePage);
    left->addStretch(1);
    columns->addLayout(left);

    auto* right = new QVBoxLayout;
    Tabs = new QTabBar(this);
    Tabs->setObjectName("ChannelTabs");
    Tabs->setExpanding(false);
    connect(Tabs, &QTabBar::currentChanged, this, &TTAnalogSetupForm::TabChange);
    right->addWidget(Tabs);
    right->addWidget(BuildChannelGroup());
    right->addWidget(BuildStatePage());
    right->addStretch(1);
    columns->addLayout(right, 1);
    layout->addLayout(columns);

    auto* buttons = new QHBoxLayout;
    AdvanceButton = new QPushButton(this);
    AdvanceButton->setObjectName("AdvanceButton");
    connect(AdvanceButton, &QPushButton::clicked, this, &TTAnalogSetupForm::AdvanceButtonClick);
    buttons->addWidget(AdvanceButton);
    AutoReadBox = new QCheckBox(this);
    AutoReadBox->setObjectName("AutoReadBox");
    AutoReadBox->hide();
    buttons->addWidget(AutoReadBox);
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    // OK goes through a handler that can refuse to close, while Cancel below is wired straight to
    // reject and leaves the element's settings as they were.
    connect(OKButton, &QPushButton::clicked, this, &TTAnalogSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);

    StateTimer = new QTimer(this);
    StateTimer->setInterval(kStateTimerMs);
    connect(StateTimer, &QTimer::timeout, this, &TTAnalogSetupForm::StateTimerTimer);
    // Single shot, and restarted at each keystroke in a number edit, so the delay counts from the
    // last key and not from the first.
    ApplyTimer = new QTimer(this);
    ApplyTimer->setSingleShot(true);
    // A coarse timer may fire a few percent early, and ApplyTimerTimer would then find the
    // program's clock short of the delay and have to try again.
    ApplyTimer->setTimerType(Qt::PreciseTimer);
    connect(ApplyTimer, &QTimer::timeout, this, &TTAnalogSetupForm::ApplyTimerTimer);
    StateTimer->start();

    // Kept as a callable member, so the way the text is shown can be replaced. Here an input
    // dialog offers the text in a line where it can be selected and copied; what the user enters
    // is dropped.
    ShowMacro = [this](const std::string& caption, const std::string& prompt, const std::string& text) {
        bool ok = false;
        QInputDialog::getText(this, Q(caption), Q(prompt), QLineEdit::Normal, Q(text), &ok);
    };
}

// The timers are child objects, deleted by the base class after the members of this class are
// gone, so they are stopped while Setup and the bindings still exist.
TTAnalogSetupForm::~TTAnalogSetupForm() {
    StateTimer->stop();
    ApplyTimer->stop();
}

// Creates the edit for one number and ties it to Setup. The binding gets two callbacks, one that
// stores a typed text and one that refills the page. The edit is also filed in NumberEdits under
// its enum value, which ShowNumber and NumberEditChange rely on to get from number to edit and
// back.
QLineEdit* TTAnalogSetupForm::NumberEdit(TTAnalogNumber n, QLabel* label, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(kNumberEditLength);
    edit->setAutoFillBackground(true);
    // The label names the field wherever a typed value is refused.
    label->setBuddy(edit);
    fields_.Bind(
        *edit,
        [this, n](const std::string& text) {
            // channel_ is read when the text is taken, not when the edit is built, so the same
            // edit serves whichever channel is shown then. With no channel shown nothing is stored
            // and an empty outcome is returned.
            return channel_ < 0 ? TTypedOutcome{} : Setup.TakeNumber(channel_, n, text);
        },
        [this] { ShowChannel(); });
    // textEdited comes from the user's typing and not from setText, so filling the page does not
    // mark its numbers as changed.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { NumberEditChange(edit); });
    // ShowChannel dereferences each entry of this array, so a number added to the enum also needs
    // an edit built for it.
    NumberEdits[static_cast<size_t>(n)] = edit;
    return edit;
}

// Builds the page shared by the channels. Which of its rows are visible depends on the channel's
// settings and is decided in ShowChannel.
QWidget* TTAnalogSetupForm::BuildChannelGroup() {
    ChannelGroup = new QGroupBox(this);
    ChannelGroup->setObjectName("ChannelGroup");
    auto* grid = new QGridLayout(ChannelGroup);
    NameLabel = new QLabel(ChannelGroup);
    NameEdit = new QLineEdit(ChannelGroup);
    NameEdit->setObjectName("NameEdit");
    NameLabel->setBuddy(NameEdit);
    // The name goes to Setup at each keystroke, without the delay the numbers have, since any text
    // can be taken as it stands.
    connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (channel_ < 0 || filling_) return;
        Setup.NameEdited(channel_, text.toStdString());
    });
    grid->addWidget(NameLabel, 0, 0);
    grid->addWidget(NameEdit, 0, 1, 1, 2);
    InputTypeLabel = new QLabel(ChannelGroup);
    InputTypeCombo = new QComboBox(ChannelGroup);
    InputTypeCombo->setObjectName("InputTypeCombo");
    InputTypeLabel->setBuddy(InputTypeCombo);
    // The activated signal is raised by a user's choice, also when the same item is picked again,
    // but not by setCurrentIndex. Selecting items while the page is filled therefore does not come
    // back as an edit.
    connect(InputTypeCombo, &QComboBox::activated, this, &TTAnalogSetupForm::InputTypeChange);
    PresetButton = new QPushButton(ChannelGroup);
    PresetButton->setObjectName("PresetButton");
    // Stays hidden until AdvanceButtonClick. The preset can still be offered before that, because
    // InputTypeChange calls PresetClick itself.
    PresetButton->hide();
    connect(PresetButton, &QPushButton::clicked, this, &TTAnalogSetupForm::PresetClick);
    grid->addWidget(InputTypeLabel, 1, 0);
    grid->addWidget(InputTypeCombo, 1, 1);
    grid->addWidget(PresetButton, 1, 2);

    auto* groups = new QGridLayout;
    groups->addWidget(BuildOutputGroup(), 0, 0);
    groups->addWidget(BuildTxGroup(), 0, 1);
    groups->addWidget(BuildCmpGroup(), 1, 0);
    groups->addWidget(BuildPercGroup(), 1, 1);
    grid->addLayout(groups, 2, 0, 1, 3);

    DevLabel = new QLabel(ChannelGroup);
    DevLabel->setObjectName("DevLabel");
    DevLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DevLabel->setFont(QFont("Monospace", 8));
    // The filter receives double clicks before the label does, which would otherwise use them to
    // select a word.
    DevLabel->installEventFilter(this);
    DevLabel->hide();
    grid->addWidget(DevLabel, 3, 0, 1, 3);
    return ChannelGroup;
}

// Holds alternative ways to turn the input into the output: the A and B rows belong to the
// function transform and the table button to the two table transforms. ShowChannel shows the set
// that fits.
QGroupBox* TTAnalogSetupForm::BuildOutputGroup() {
    OutputGroup = new QGroupBox(ChannelGroup);
    OutputGroup->setObjectName("OutputGroup");
    auto* grid = new QGridLayout(OutputGroup);
    TransformLabel = new QLabel(OutputGroup);
    TransformCombo = new QComboBox(OutputGroup);
    TransformCombo->setObjectName("TransformCombo");
    TransformLabel->setBuddy(TransformCombo);
    connect(TransformCombo, &QComboBox::activated, this, &TTAnalogSetupForm::TransformChange);
    grid->addWidget(TransformLabel, 0, 0);
    grid->addWidget(TransformCombo, 0, 1);
    ALabel = new QLabel(OutputGroup);
    AEdit = NumberEdit(anMultiplierA, ALabel, OutputGroup);
    AEdit->setObjectName("AEdit");
    BLabel = new QLabel(OutputGroup);
    BEdit = NumberEdit(anAddendB, BLabel, OutputGroup);
    BEdit->setObjectName("BEdit");
    grid->addWidget(ALabel, 1, 0);
    grid->addWidget(AEdit, 1, 1);
    grid->addWidget(BLabel, 2, 0);
    grid->addWidget(BEdit, 2, 1);
    TableButton = new QPushButton(OutputGroup);
    TableButton->setObjectName("TableButton");
    connect(TableButton, &QPushButton::clicked, this, &TTAnalogSetupForm::TableButtonClick);
    grid->addWidget(TableButton, 3, 1);
    CorrectionLabel = new QLabel(OutputGroup);
    CorrectionEdit = NumberEdit(anCorrection, CorrectionLabel, OutputGroup);
    CorrectionEdit->setObjectName("CorrectionEdit");
    grid->addWidget(CorrectionLabel, 4, 0);
    grid->addWidget(CorrectionEdit, 4, 1);
    CalibrateButton = new QPushButton(OutputGroup);
    CalibrateButton->setObjectName("CalibrateButton");
    CalibrateButton->hide();
    connect(CalibrateButton, &QPushButton::clicked, this, &TTAnalogSetupForm::CalibrateButtonClick);
    grid->addWidget(CalibrateButton, 5, 1);
    grid->setRowStretch(6, 1);
    return OutputGroup;
}

QGroupBox* TTAnalogSetupForm::BuildTxGroup() {
    TxGroup = new QGroupBox(ChannelGroup);
    TxGroup->setObjectName("TxGroup");
    auto* grid = new QGridLayout(TxGroup);
    UnitLabel = new QLabel(TxGroup);
    PrefixCombo = new QComboBox(TxGroup);
    PrefixCombo->setObjectName("PrefixCombo");
    UnitCombo = new QComboBox(TxGroup);
    UnitCombo->setObjectName("UnitCombo");
    UnitLabel->setBuddy(PrefixCombo);
    auto* unit = new QHBoxLayout;
    unit->addWidget(PrefixCombo);
    unit->addWidget(UnitCombo);
    grid->addWidget(UnitLabel, 0, 0);
    grid->addLayout(unit, 0, 1);
    TxModeLabel = new QLabel(TxGroup);
    TxModeCombo = new QComboBox(TxGroup);
    TxModeCombo->setObjectName("TxModeCombo");
    TxModeLabel->setBuddy(TxModeCombo);
    TxModeHelpButton = new QPushButton(" ? ", TxGroup);
    TxModeHelpButton->setObjectName("TxModeHelpButton");
    connect(TxModeHelpButton, &QPushButton::clicked, this, &TTAnalogSetupForm::TxModeHelpClick);
    auto* mode = new QHBoxLayout;
    mode->addWidget(TxModeCombo, 1);
    mode->addWidget(TxModeHelpButton);
    grid->addWidget(TxModeLabel, 1, 0);
    grid->addLayout(mode, 1, 1);
    PeriodCombo = new QComboBox(TxGroup);
    PeriodCombo->setObjectName("PeriodCombo");
    grid->addWidget(PeriodCombo, 2, 1);
    HystLabel = new QLabel(TxGroup);
    HystEdit = NumberEdit(anHysteresis, HystLabel, TxGroup);
    HystEdit->setObjectName("HystEdit");
    grid->addWidget(HystLabel, 3, 0);
    grid->addWidget(HystEdit, 3, 1);
    grid->setRowStretch(4, 1);
    // The four lists share one handler, which tells them apart by the pointer captured here; a new
    // list also needs its own branch in ListChange.
    for (QComboBox* combo : {PrefixCombo, UnitCombo, TxModeCombo, PeriodCombo})
        connect(combo, &QComboBox::activated, this, [this, combo] { ListChange(combo); });
    return TxGroup;
}

QGroupBox* TTAnalogSetupForm::BuildCmpGroup() {
    CmpGroup = new QGroupBox(ChannelGroup);
    CmpGroup->setObjectName("CmpGroup");
    auto* grid = new QGridLayout(CmpGroup);
    CmpLowLabel = new QLabel(CmpGroup);
    CmpLowEdit = NumberEdit(anCmpLow, CmpLowLabel, CmpGroup);
    CmpLowEdit->setObjectName("CmpLowEdit");
    CmpHighLabel = new QLabel(CmpGroup);
    CmpHighEdit = NumberEdit(anCmpHigh, CmpHighLabel, CmpGroup);
    CmpHighEdit->setObjectName("CmpHighEdit");
    CmpTimeLabel = new QLabel(CmpGroup);
    CmpTimeEdit = new QLineEdit(CmpGroup);
    CmpTimeLabel->hide();
    CmpTimeEdit->hide();
    InvertBox = new QCheckBox(CmpGroup);
    InvertBox->setObjectName("InvertBox");
    // clicked is raised by the user and not by setChecked, so ShowChannel can set the box without
    // storing anything.
    connect(InvertBox, &QCheckBox::clicked, this, &TTAnalogSetupForm::InvertClick);
    grid->addWidget(CmpLowLabel, 0, 0);
    grid->addWidget(CmpLowEdit, 0, 1);
    grid->addWidget(CmpHighLabel, 1, 0);
    grid->addWidget(CmpHighEdit, 1, 1);
    grid->addWidget(CmpTimeLabel, 2, 0);
    grid->addWidget(CmpTimeEdit, 2, 1);
    grid->addWidget(InvertBox, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    return CmpGroup;
}

// The percent value has a sending mode and period of its own, stored apart from those in the group
// built by BuildTxGroup though chosen from the same kinds of list.
QGroupBox* TTAnalogSetupForm::BuildPercGroup() {
    PercGroup = new QGroupBox(ChannelGroup);
    PercGroup->setObjectName("PercGroup");
    auto* grid = new QGridLayout(PercGroup);
    PercLowLabel = new QLabel(PercGroup);
    PercLowEdit = NumberEdit(anPercLow, PercLowLabel, PercGroup);
    PercLowEdit->setObjectName("PercLowEdit");
    PercTopLabel = new QLabel(PercGroup);
    PercTopEdit = NumberEdit(anPercTop, PercTopLabel, PercGroup);
    PercTopEdit->setObjectName("PercTopEdit");
    PercModeLabel = new QLabel(PercGroup);
    PercModeCombo = new QComboBox(PercGroup);
    PercModeCombo->setObjectName("PercModeCombo");
    PercModeLabel->setBuddy(PercModeCombo);
    PercPeriodCombo = new QComboBox(PercGroup);
    PercPeriodCombo->setObjectName("PercPeriodCombo");
    grid->addWidget(PercLowLabel, 0, 0);
    grid->addWidget(PercLowEdit, 0, 1);
    grid->addWidget(PercTopLabel, 1, 0);
    grid->addWidget(PercTopEdit, 1, 1);
    grid->addWidget(PercModeLabel, 2, 0);
    grid->addWidget(PercModeCombo, 2, 1);
    grid->addWidget(PercPeriodCombo, 3, 1);
    grid->setRowStretch(4, 1);
    for (QComboBox* combo : {PercModeCombo, PercPeriodCombo})
        connect(combo, &QComboBox::activated, this, [this, combo] { ListChange(combo); });
    return PercGroup;
}

// Shares the right-hand column with the channel group. It starts hidden, and ShowChannel shows at
// most one of the two.
QWidget* TTAnalogSetupForm::BuildStatePage() {
    StatePage = new QWidget(this);
    StatePage->setObjectName("StatePage");
    auto* layout = new QVBoxLayout(StatePage);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int32_t i = 0; i < 2; ++i) {
        StateGroups[static_cast<size_t>(i)] = BuildStateGroup(i);
        layout->addWidget(StateGroups[static_cast<size_t>(i)].Group);
    }
    ReadButton = new QPushButton(StatePage);
    ReadButton->setObjectName("ReadButton");
    connect(ReadButton, &QPushButton::clicked, this, &TTAnalogSetupForm::ReadButtonClick);
    layout->addWidget(ReadButton, 0, Qt::AlignLeft);
    layout->addStretch(1);
    StatePage->hide();
    return StatePage;
}

// Returns the pointers that ShowChannelStates refills; the widgets themselves belong to the state
// page. The row captions are looked up here, during construction, which works because Prvek is
// already set by the initializer list.
TTAnalogSetupForm::TStateGroup TTAnalogSetupForm::BuildStateGroup(int32_t index) {
    TStateGroup g;
    g.Group = new QGroupBox(StatePage);
    g.Group->setObjectName("StateGroup" + QString::number(index));
    // Lets a double click on the group start a read, see eventFilter.
    g.Group->installEventFilter(this);
    auto* grid = new QGridLayout(g.Group);
    const auto row = [&](int r, const char* key, QWidget* value) {
        auto* caption = new QLabel(L(key), g.Group);
        grid->addWidget(caption, r, 0);
        grid->addWidget(value, r, 1);
    };
    g.NameLabel = new QLabel(g.Group);
    g.ValueLabel = new QLabel(g.Group);
    g.ValueLabel->setObjectName("ValueLabel" + QString::number(index));
    g.CompareLabel = new QLabel(g.Group);
    g.CompareLabel->setObjectName("CompareLabel" + QString::number(index));
    g.Bar = new QProgressBar(g.Group);
    // The same range is used for the clamp in ShowChannelStates, so the two have to be changed
    // together.
    g.Bar->setRange(0, 200);
    g.Bar->setTextVisible(false);
    g.PercentLabel = new QLabel(g.Group);
    g.PercentLabel->setObjectName("PercentLabel" + QString::number(index));
    g.StatusLabel = new QLabel(g.Group);
    g.StatusLabel->setObjectName("StatusLabel" + QString::number(index));
    row(0, "Config/Label", g.NameLabel);
    row(1, "Analog/State/OutputVal", g.ValueLabel);
    row(2, "Analog/State/CompareResult", g.CompareLabel);
    auto* percent = new QHBoxLayout;
    percent->addWidget(g.Bar, 1);
    percent->addWidget(g.PercentLabel);
    auto* percentCaption = new QLabel(L("Analog/State/PercValue"), g.Group);
    grid->addWidget(percentCaption, 3, 0);
    grid->addLayout(percent, 3, 1);
    row(4, "Analog/State/Status", g.StatusLabel);
    grid->setColumnStretch(1, 1);
    g.Group->setMinimumWidth(360);
    return g;
}

// exec() shows the dialog through this override, so the first show fills it with no extra call by
// the opener. shown_ keeps a later show from loading Setup again over the user's edits.
void TTAnalogSetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    if (!visible) StateTimer->stop();
    QDialog::setVisible(visible);
}

// Loads everything in a fixed order: device parameters, texts and lists, Setup, then the tabs,
// which need to know from Setup which channels are offered. The change flags are cleared last,
// after the controls have been set, and only then is the first page shown.
void TTAnalogSetupForm::FormShow() {
    Prvek->GetFWParams(true);
    // A counter rather than a flag, because ShowChannel raises and lowers it too; nested filling
    // must not switch the handlers back on too early. Adding the first tab raises currentChanged,
    // which TabChange ignores while this is above zero.
    ++filling_;
    FillTexts();
    FillLists();
    Setup.Load(*Prvek);
    DevicePage->FillTexts(Lng());
    DevicePage->ShowPage();
    LimitLabelEdit(*NameEdit, *Prvek, 0);
    while (Tabs->count() > 0) Tabs->removeTab(0);
    // The channel is kept as tab data since it can differ from the tab's position. If only the
    // second channel is offered, tab 0 carries channel 1 and its caption ends in 2.
    for (const int32_t ch : Setup.OfferedChannels())
        Tabs->setTabData(Tabs->addTab(L("Config/Input") + " " + QString::number(ch + 1)), ch);
    // The state page is added when there are at least two channel tabs, so the count has to be
    // read after the loop above.
    if (Tabs->count() >= 2) Tabs->setTabData(Tabs->addTab(L("Dimm/Config/AllState")), kStatePage);
    const bool developer = DbgFcnTest(2) || GetDbgMode() != 0;
    AdvanceButton->setVisible(Setup.Value(0).ObjectType() == kTAnalogValueObjType && developer);
    // Setting the controls raised the flags: nothing has been edited yet.
    Setup.ChangeLabels = false;
    Setup.ChangeObjConfig = {};
    Setup.Shadow.ChangeCfgMem = false;
    Setup.Page.ChangeConfig = false;
    Setup.Page.ChangeLabels = false;
    if (Tabs->count() > 0) Tabs->setCurrentIndex(0);
    // Remembers the page whose values are in the edits, so that TabChange can go back to it when
    // it refuses to leave.
    shownTab_ = Tabs->currentIndex();
    --filling_;
    ShowChannel();
    ShowChannelStates();
    // Asks for the states at once, so the user need not press Read first.
    if (Online) ReadButtonClick();
}

const LanguageDocument* TTAnalogSetupForm::Lng() const { return Prvek->lngSoubor; }

QString TTAnalogSetupForm::L(const char* key) const { return Q(LngText(Lng(), key)); }

void TTAnalogSetupForm::FillTexts() {
    std::string caption = Prvek->Nazev(255, false, false, false);
    // A device type without an info text still gets a caption.
    if (caption.empty()) caption = Prvek->Nazev(63, false, false, false);
    setWindowTitle(Q(caption));
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    OKButton->setText(L("Buttons/OK"));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    CancelButton->setText(L("Buttons/Cancel"));
    // This caption comes from the program's language document, unlike the others here, which come
    // from the element's own.
    AdvanceButton->setText(Q(LngText(Ctx().lngDocument.get(), "Buttons/Advance")));
    NameLabel->setText(L("Config/Label"));
    InputTypeLabel->setText(L("TANALOG/Analog/Config/InputType"));
    PresetButton->setText(L("TANALOG/Analog/Config/PresetBtn"));
    OutputGroup->setTitle(L("TANALOG/Analog/Config/OutputSettings"));
    TransformLabel->setText(L("TANALOG/Analog/Config/Transform"));
    ALabel->setText(L("TANALOG/Analog/Config/MultiplierA"));
    BLabel->setText(L("TANALOG/Analog/Config/AddendB"));
    TableButton->setText(L("TANALOG/Analog/Config/EditTable"));
    CorrectionLabel->setText(L("TANALOG/Analog/Config/OutputCorrection"));
    CalibrateButton->setText(L("TANALOG/Analog/Config/CalibrateBtn"));
    TxGroup->setTitle(L("Config/TxSetup"));
    UnitLabel->setText(L("TANALOG/Analog/Config/OutputUnit"));
    HystLabel->setText(L("Config/TxHysteresis"));
    HystLabel->setToolTip(L("TANALOG/Analog/Config/TxHystHint"));
    HystEdit->setToolTip(L("TANALOG/Analog/Config/TxHystHint"));
    TxModeLabel->setText(L("Config/TxMode"));
    PeriodCombo->setToolTip(L("TANALOG/Analog/Config/TxPeriodHint"));
    PercPeriodCombo->setToolTip(L("TANALOG/Analog/Config/TxPeriodHint"));
    CmpGroup->setTitle(L("Config/CmpTitle"));
    CmpLowLabel->setText(L("Config/CmpLowLevel"));
    CmpHighLabel->setText(L("Config/CmpHighLevel"));
    CmpTimeLabel->setText(L("Config/CmpTimer"));
    InvertBox->setText(L("Config/CmpInvert"));
    PercGroup->setTitle(L("Config/PercTitle"));
    PercLowLabel->setText(L("Config/PercLowLevel"));
    PercTopLabel->setText(L("Config/PercTopLevel"));
    PercModeLabel->setText(L("Config/TxMode"));
    SetBitBtnGlyph(ReadButton, QStringLiteral("BTN_RELOAD"), 1, {});
    ReadButton->setText(L("Buttons/Read"));
    ReadButton->setToolTip(L("Buttons/Read"));
    AutoReadBox->setText(Q(AutoRead.Caption(false)));
}

// Each item carries its code as data, and the handlers work with that data. Positions in the lists
// mean nothing, since items can be left out or added later.
void TTAnalogSetupForm::FillLists() {
    InputTypeCombo->clear();
    for (const TTAnalogCodeName& type : TAnalogInputTypes()) {
        // The test type is listed in debug mode only. ShowChannel adds an item of its own when a
        // stored type is not found in the list.
        if (type.Code == kTAnalogTestInputType && GetDbgMode() == 0) continue;
        InputTypeCombo->addItem(Q(TAnalogCodeText(TAnalogInputTypes(), type.Code, Lng())), type.Code);
    }
    TransformCombo->clear();
    for (const TTAnalogCodeName& t : TAnalogTransforms()) TransformCombo->addItem(Q(TAnalogCodeText(TAnalogTransforms(), t.Code, Lng())), t.Code);
    PrefixCombo->clear();
    // The prefix sits above the five unit bits, so the item at position 3 carries 3 << 5 = 96.
    for (int i = 0; i < kPrefixItems; ++i) PrefixCombo->addItem(Q(UnitCodeToStr(i << 5, kUnitTextPrefix)), i << 5);
    UnitCombo->clear();
    for (int i = 0; i < kUnitItemsMax; ++i) {
        const std::string text = UnitCodeToStr(i, kUnitTextUnit);
        // The first empty text ends the units. Code 0 is exempt, so the list keeps its first item
        // even when that one has no text.
        if (i > 0 && text.empty()) break;
        UnitCombo->addItem(Q(text), i);
    }
    for (QComboBox* combo : {TxModeCombo, PercModeCombo}) {
        combo->clear();
        for (const TTAnalogCodeName& m : TAnalogTxModes()) combo->addItem(Q(TAnalogCodeText(TAnalogTxModes(), m.Code, Lng())), m.Code);
    }
    for (QComboBox* combo : {PeriodCombo, PercPeriodCombo}) {
        combo->clear();
        // The data is the period code times 16: code 3 is stored as 48. ShowChannel multiplies by
        // 16 to find the item and ListChange divides by 16 to get the code back, so all three must
        // agree.
        for (int32_t code = 0; code < kTAnalogPeriodCount; ++code) combo->addItem(Q(TAnalogPeriodText(code)), code * 16);
    }
}

// Adjusts the list to what this channel offers instead of rebuilding it: drops what no longer
// fits, appends what is absent, then selects the stored transform.
void TTAnalogSetupForm::FillTransforms(int32_t ch) {
    // Runs from the end so that removing an item does not shift those still to be looked at.
    for (int i = TransformCombo->count() - 1; i >= 0; --i) {
        const int code = ComboItemData(TransformCombo, i);
        // Codes outside this range come from the extra item added below for an earlier value,
        // which is dropped here before the current value is looked up.
        const bool known = code >= atrNone && code <= atrTable2;
        if (!known || !Setup.TransformOffered(ch, code)) TransformCombo->removeItem(i);
    }
    for (const TTAnalogCodeName& t : TAnalogTransforms())
        if (Setup.TransformOffered(ch, t.Code) && TransformCombo->findData(t.Code) < 0)
            TransformCombo->addItem(Q(TAnalogCodeText(TAnalogTransforms(), t.Code, Lng())), t.Code);
    const int32_t transform = Setup.Value(ch).Transform();
    if (ComboSelectData(TransformCombo, transform) < 0) {
        // A stored transform that is not offered still gets an item, with its number in brackets,
        // for example (9). Otherwise the combo would show a different transform from the one in
        // Setup.
        TransformCombo->addItem(L("TANALOG/Analog/Config/TransformOther") + "(" + QString::number(transform) + ")",
                                transform);
        TransformCombo->setCurrentIndex(TransformCombo->count() - 1);
    }
    TransformCombo->setEnabled(!Setup.TransformFixed(ch));
}

// Fills one number edit from Setup unless the user's text has to stay, and colours it by whether
// it shows the stored value.
void TTAnalogSetupForm::ShowNumber(int32_t ch, TTAnalogNumber n) {
    QLineEdit* edit = NumberEdits[static_cast<size_t>(n)];
    // What the user typed stays: a number that waits to be taken, and (through the binding) a
    // text that cannot be read for the user to mend.
    if (fields_.Waiting(*edit)) return;
    // Shown whole, so that it reads back as what is stored; a number no ten characters can hold
    // widens the edit's limit rather than be cut.
    const QString text = Q(SingleToEditText(Setup.Number(ch, n), 8));
    // The limit is set before the text, since a line edit cuts text beyond it. A text of 13
    // characters raises the limit to 13, and a short one later brings it back to 10.
    edit->setMaxLength(std::max<int>(kNumberEditLength, static_cast<int>(text.size())));
    fields_.Show(*edit, text);
    // The binding may have kept the user's text, so the edit is compared with what was meant to be
    // shown. A kept 2.50 against a stored 2.5 is marked Different. An unreadable text keeps the
    // colour it has.
    if (!fields_.Notes().Unreadable(edit))
        ColourNumber(edit, edit->text() == text ? TTAnalogNumberRead::Same : TTAnalogNumberRead::Different);
}

void TTAnalogSetupForm::ColourNumber(QLineEdit* edit, TTAnalogNumberRead read) {
    QPalette palette = edit->palette();
    // The normal colours are taken from the application, because the edit's own palette may still
    // hold the red or the marking of an earlier call.
    const QPalette normal = QApplication::palette(edit);
    switch (read) {
    case TTAnalogNumberRead::Unreadable: palette.setColor(QPalette::Base, Qt::red); break;
    case TTAnalogNumberRead::Same: palette.setColor(QPalette::Base, normal.color(QPalette::Base)); break;
    // Borrows the tooltip background as the mark, so it follows the user's colour scheme.
    case TTAnalogNumberRead::Different: palette.setColor(QPalette::Base, normal.color(QPalette::ToolTipBase)); break;
    }
    edit->setPalette(palette);
}

// Asks whether the label itself was hidden, not whether it can be seen. On the state page its
// parent group is hidden, and isVisible would wrongly report the developer view as off there.
bool TTAnalogSetupForm::DevView() const { return !DevLabel->isHidden(); }

// Refills the right-hand side from Setup for the selected tab. The handlers call it after a
// choice, since one setting can change which others are visible or offered.
void TTAnalogSetupForm::ShowChannel() {
    ++filling_;
    const int index = Tabs->currentIndex();
    // With no tab at all the index is -1, which is treated like the state page.
    const int32_t ch = index < 0 ? kStatePage : Tabs->tabData(index).toInt();
    // No channel is a target while the page is being filled. The real number is set at the very
    // end, so the early returns below leave the handlers switched off.
    channel_ = kStatePage;
    if (ch == kStatePage) {
        ChannelGroup->hide();
        StatePage->show();
        for (int32_t i = 0; i < 2; ++i) StateGroups[static_cast<size_t>(i)].Group->setVisible(Setup.Value(i).ChannelOffered());
        ReadButton->setVisible(Online);
        DevLabel->clear();
        --filling_;
        return;
    }
    StatePage->hide();
    ChannelGroup->setTitle(L("Config/Setting"));
    SetIfDifferent(NameEdit, Q(Setup.JmenoKanalu[static_cast<size_t>(ch)]));
    if (!Setup.HasValueObject(ch)) {
        ChannelGroup->hide();
        --filling_;
        return;
    }
    const TTAnalogValueConfig value = Setup.Value(ch);
    const TTAnalogPercentConfig percent = Setup.Percent(ch);
    const int32_t code = value.InputType();
    // The whole code is looked up first and then its low byte alone: 0x0105 selects the item for
    // 0x05 if it has none of its own.
    if (ComboSelectData(InputTypeCombo, code) < 0 && ComboSelectData(InputTypeCombo, code & 0xFF) < 0) {
        // The text shows the low byte as two hex digits, so 0x010A reads (0x0A), while the item's
        // data keeps the whole code.
        InputTypeCombo->addItem(L("TANALOG/Analog/Config/InputTypeOther") + "(0x" +
                                    QString::number(code & 0xFF, 16).toUpper().rightJustified(2, '0') + ")",
                                code);
        InputTypeCombo->setCurrentIndex(InputTypeCombo->count() - 1);
    }
    FillTransforms(ch);
    const int32_t transform = value.Transform();
    for (QWidget* w : {static_cast<QWidget*>(ALabel), static_cast<QWidget*>(AEdit), static_cast<QWidget*>(BLabel),
                       static_cast<QWidget*>(BEdit)})
        w->setVisible(transform == atrFunction);
    TableButton->setVisible(transform == atrTable1 || transform == atrTable2);
    ComboSelectData(PrefixCombo, value.UnitPrefix());
    ComboSelectData(UnitCombo, value.Unit());
    ComboSelectData(TxModeCombo, value.TxMode());
    PeriodCombo->setVisible(value.TxMode() != 0);
    ComboSelectData(PeriodCombo, value.PeriodCode() * 16);
    HystLabel->setVisible(value.TxMode() == atmAsync || value.TxMode() == atmSync);
    // The group around it may still be hidden at this point, so isVisible would give false.
    // isVisibleTo asks whether the label would show once the group does.
    HystEdit->setVisible(HystLabel->isVisibleTo(TxGroup));
    InvertBox->setChecked(value.Inverted());
    ComboSelectData(PercModeCombo, percent.TxMode());
    PercPeriodCombo->setVisible(percent.TxMode() != 0);
    ComboSelectData(PercPeriodCombo, percent.PeriodCode() * 16);
    // A field the channel's settings hide holds nothing OK would take from its text.
    for (QLineEdit* edit : NumberEdits)
        if (!edit->isVisibleTo(ChannelGroup)) fields_.Reset(*edit, edit->text());
    // Comes after the visibility has been set and the hidden edits reset, because a number still
    // waiting in a hidden edit would make ShowNumber skip it.
    for (int n = 0; n < anNumberCount; ++n) ShowNumber(ch, static_cast<TTAnalogNumber>(n));
    if (DevView()) {
        DevLabel->setText(Q(Setup.DeveloperText(ch)));
        DevLabel->setToolTip(Q(Setup.DeveloperHint(ch, devTag_)));
    }
    // From here on the handlers store into this channel.
    channel_ = ch;
    ChannelGroup->show();
    --filling_;
}

// By the time this runs the tab bar already stands on the new tab, but channel_ and the edits
// still belong to the old page. Pending numbers are therefore taken first, into the channel they
// were typed for.
void TTAnalogSetupForm::TabChange(int index) {
    if (filling_) return;
    ApplyTimer->stop();
    Setup.TakePending();
    // A number the user typed that cannot be read, or was kept as the nearest its field holds,
    // keeps its page until it is said: the next page shows other values in the same edits. The
    // tab of that page is the one selected while it is said.
    if (fields_.RefuseTabChange(*Tabs, shownTab_)) return;
    // Clears what the bindings hold for the old page; ShowNumber would otherwise leave a waiting
    // edit alone and show its text under the next channel.
    fields_.ResetAll();
    shownTab_ = index;
    ShowChannel();
}

void TTAnalogSetupForm::InputTypeChange() {
    if (channel_ < 0 || filling_) return;
    Setup.ChooseInputType(channel_, ComboSelectedData(InputTypeCombo));
    // Offers the preset that goes with the new type. If the user declines, the type stays chosen
    // and the other settings keep their values, and the call below refreshes the page for that
    // case.
    if (Setup.ChannelPreset(channel_)) PresetClick();
    ShowChannel();
}

// Returns true only if the preset was applied; it gives false when there is no channel, no preset
// for it, or any answer but yes.
bool TTAnalogSetupForm::PresetClick() {
    if (channel_ < 0 || !Setup.ChannelPreset(channel_)) return false;
    MessageRequest request;
    request.text = LngText(Lng(), "Analog/Config/InputQuery");
    request.caption = windowTitle().toStdString();
    request.icon = MessageIcon::Question;
    request.buttons = mbtYes | mbtNo;
    // Applying a preset overwrites settings, so the default answer is the one that changes
    // nothing.
    request.defaultResult = mrNo;
    if (Ctx().messagePort().ShowMessage(request) != mrYes) return false;
    Setup.ApplyPreset(channel_);
    // The preset's numbers are a new choice: they replace whatever was typed.
    Setup.TakePending();
    // Must precede ShowChannel, which does not overwrite an edit that is still waiting to be
    // taken.
    fields_.ResetAll();
    ShowChannel();
    return true;
}

void TTAnalogSetupForm::TransformChange() {
    if (channel_ < 0 || filling_) return;
    Setup.ChooseTransform(channel_, ComboSelectedData(TransformCombo));
    // The transform decides which rows are needed: changing from the function to a table hides A
    // and B and brings up the table button.
    ShowChannel();
}

void TTAnalogSetupForm::ListChange(QComboBox* sender) {
    if (channel_ < 0 || filling_) return;
    // The data is a code and not a position. For the two period lists it is still multiplied, so
    // 48 becomes period 3 below.
    const int data = ComboSelectedData(sender);
    if (sender == PrefixCombo) Setup.ChooseUnitPrefix(channel_, data);
    else if (sender == UnitCombo) Setup.ChooseUnit(channel_, data);
    else if (sender == TxModeCombo) Setup.ChooseTxMode(channel_, data);
    else if (sender == PeriodCombo) Setup.ChoosePeriod(channel_, data / 16);
    else if (sender == PercModeCombo) Setup.ChoosePercentTxMode(channel_, data);
    else if (sender == PercPeriodCombo) Setup.ChoosePercentPeriod(channel_, data / 16);
    // A new sending mode can show or hide the period list, and the main one also the hysteresis.
    ShowChannel();
}

// Needs no ShowChannel, as no other control on the page depends on this box.
void TTAnalogSetupForm::InvertClick() {
    if (channel_ < 0 || filling_) return;
    Setup.ChooseInverted(channel_, InvertBox->isChecked());
}

void TTAnalogSetupForm::NumberEditChange(QLineEdit* sender) {
    if (channel_ < 0 || filling_) return;
    const auto it = std::find(NumberEdits.begin(), NumberEdits.end(), sender);
    if (it == NumberEdits.end()) return;
    // NumberEdit filed each edit under its enum value, so the position in the array is the number
    // being edited.
    const auto n = static_cast<TTAnalogNumber>(it - NumberEdits.begin());
    // Marked as not yet stored until the binding takes it.
    ColourNumber(sender, TTAnalogNumberRead::Different);
    // The time of the keystroke is noted on the program's clock, and ApplyStep later judges the
    // delay against that same clock. The Qt timer just decides when to ask.
    Setup.NumberEdited(channel_, n, Ctx().clock().TickMs());
    ApplyTimer->start(static_cast<int>(TTAnalogSetup::kApplyDelayMs));
}

// Takes typed numbers now instead of waiting out the delay. The timer is stopped first so that it
// does not fire later for an edit already dealt with.
void TTAnalogSetupForm::ApplyPendingEdit() {
    ApplyTimer->stop();
    Setup.TakePending();
    fields_.TakeAll();
}

// Has three outcomes: the delay has passed and the numbers are taken, it has not quite passed and
// the timer is set again for a short while, or nothing is pending and the timer stays off.
void TTAnalogSetupForm::ApplyTimerTimer() {
    if (Setup.ApplyStep(Ctx().clock().TickMs())) {
        // The field being typed into keeps its text until it is left; the value is taken now.
        fields_.TakeAll();
    } else if (Setup.Pending()) {
        ApplyTimer->start(kRetryMs);  // the program's clock is not quite there yet
    }
}

// Repaints both state groups from the memory state held by the element's objects. It sends nothing
// to the device, so it also works offline.
void TTAnalogSetupForm::ShowChannelStates() {
    const QColor text = palette().color(QPalette::WindowText);
    const QColor frame = palette().color(QPalette::Dark);
    for (int32_t i = 0; i < 2; ++i) {
        const TStateGroup& g = StateGroups[static_cast<size_t>(i)];
        // A channel without an object keeps whatever its labels show.
        TTOLKObject* o = Prvek->ObjectOfIndex(i);
        if (!o) continue;
        g.NameLabel->setText(Q(Prvek->Nazev(i, true, false, false)));
        g.Group->setTitle(Q(TAnalogStateCaption(i, o->MemState, DevView(), Lng())));
        const TTAnalogStateView view = TAnalogStateView(o->MemState, Lng());
        g.ValueLabel->setText(Q(view.Value));
        g.CompareLabel->setText(Q(view.Comparator));
        g.PercentLabel->setText(Q(view.Percent));
        g.StatusLabel->setText(Q(view.Status));
        // Values outside the bar's range are held at its ends, for example 250 at 200 and -5 at 0,
        // since a progress bar ignores a value out of range.
        g.Bar->setValue(std::clamp(view.Bar, 0, 200));
        // Values that are not valid are greyed rather than removed, and the status line turns red.
        for (QLabel* label : {g.ValueLabel, g.CompareLabel, g.PercentLabel}) SetTextColour(label, view.Valid ? text : frame);
        SetTextColour(g.StatusLabel, view.Valid ? text : QColor(Qt::red));
    }
}

void TTAnalogSetupForm::StateTimerTimer() {
    ShowChannelStates();
    if (!Online) return;
    const bool checked = AutoReadBox->isChecked();
    // Step stands first in the condition so that it runs on each online tick, even when no read
    // may follow. The button counts as visible only while the state page is showing, so automatic
    // reads pause on the channel pages.
    if (AutoRead.Step(checked) && ReadButton->isEnabled() && ReadButton->isVisible()) ReadButtonClick();
    AutoReadBox->setText(Q(AutoRead.Caption(checked)));
}

// Does not touch the labels itself; the next tick of the state timer repaints them.
void TTAnalogSetupForm::ReadButtonClick() {
    if (Online) RequestTAnalogStates(*Prvek);
}

void TTAnalogSetupForm::TableButtonClick() {
    if (channel_ < 0) return;
    // The table form works on Setup's shadow memory and not on the element, so the page is
    // refreshed from Setup afterwards.
    OpenTAnalogTable(this, &Setup.Shadow, channel_, overRangeText_);
    ShowChannel();
}

void TTAnalogSetupForm::CalibrateButtonClick() {
    if (channel_ < 0) return;
    // Unlike the table, the calibration is given the element itself. The name comes from the edit,
    // so a label just typed and not yet written is the one passed on.
    OpenAnalogCalibration(Prvek, this, channel_, NameEdit->text().toStdString(), &overRangeText_);
}

// Switches to the developer view for as long as this dialog lives; nothing here switches it back.
// The label is shown before ShowChannel runs, because DevView looks at it to decide whether to
// fill the developer text.
void TTAnalogSetupForm::AdvanceButtonClick() {
    AdvanceButton->hide();
    DevLabel->show();
    PresetButton->show();
    if (Online) {
        AutoReadBox->show();
        CalibrateButton->show();
    }
    ShowChannel();
}

void TTAnalogSetupForm::TxModeHelpClick() {
    const auto key = [this](const std::string& name) { return LngText(Lng(), "TANALOG/Analog/Config/" + name); };
    // Starts a new indented line under the mode it explains. The message uses a carriage return as
    // its line break.
    const auto hint = [&key](const std::string& name) { return "\r   - " + key(name); };
    MessageRequest request;
    request.caption = windowTitle().toStdString();
    request.icon = MessageIcon::Information;
    request.text = LngText(Lng(), "Config/TxMode") + ":\r" + key("TxModeNone") + hint("TxModeNoneHint") + "\r" +
                   key("TxModeAsync") + hint("TxModeAsyncHint1") + hint("TxModeAsyncHint2") + "\r" + key("TxModeSync") +
                   hint("TxModeSyncHint1") + hint("TxModeSyncHint2") + "\r" + key("TxModeStatic") +
                   hint("TxModeStaticHint");
    Ctx().messagePort().ShowMessage(request);
}

// Shows the hint now on the label first and then moves on to the next one, so what opens is what
// the tooltip said. devTag_ goes 0, 1, 2 and back to 0.
void TTAnalogSetupForm::DevLabelDblClick() {
    ShowMacro("Makro pro debug", "Pouze debug", DevLabel->toolTip().toStdString());
    devTag_ = devTag_ >= 2 ? 0 : devTag_ + 1;
    ShowChannel();
}

// A double click on the developer label is consumed here. On a state group it asks for a read,
// under the same conditions as the Read button, and is then passed on as usual.
bool TTAnalogSetupForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == DevLabel) {
            DevLabelDblClick();
            return true;
        }
        for (const TStateGroup& g : StateGroups)
            if (watched == g.Group && ReadButton->isEnabled() && ReadButton->isVisible()) ReadButtonClick();
    }
    return QDialog::eventFilter(watched, event);
}

// Pending numbers are settled before anything is written, and a refusal returns with the dialog
// open and the element's settings untouched.
void TTAnalogSetupForm::OKButtonClick() {
    ApplyTimer->stop();
    Setup.TakePending();
    // OK never closes over a typed number the program cannot read, nor over one it kept as the
    // nearest its field holds before that is said: either would be lost unsaid.
    if (fields_.Refuse()) return;
    StateTimer->stop();
    // The one place where Setup goes back to the element, which is why it comes after the check
    // above.
    Setup.Write(*Prvek);
    accept();
}

// Runs the dialog to its end and reports mrOk or mrCancel; closing it by Escape counts as cancel.
// The form lives on the stack, so Setup and any unwritten edits go with it on return.
int32_t OpenTAnalogSetup(TTOLKElement& element, bool online) {
    TTAnalogSetupForm form(QApplication::activeWindow(), element, online);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
