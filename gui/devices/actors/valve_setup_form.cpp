/*
 * Builds the valve setup dialog and keeps its controls in step with a setup model. Data goes one
 * way round: a user's action calls a model handler, the model works out its View, and ShowTab
 * copies that View back into the controls. Copying fires some of the same signals, so the handlers
 * that can be reached that way give up while filling_ is set. The constructor only creates and
 * wires widgets; texts and values come with FormShow, which the first setVisible(true) runs. The
 * element is written in OKButtonClick, so leaving by Cancel discards what the model holds.
 */
#include "gui/devices/actors/valve_setup_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <string>

#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/combo_data.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/common/range_slider.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/devices/actors/valve_state_panel.h"

namespace {

using M = TValveSetupModel;

constexpr int kBarWidth = 200;
constexpr int kBarTicks = 20;
// Pixels added to the width of the widest level text, so that the label does not clip it.
constexpr int kLabelMargin = 8;
// Radio ids: the output mode's item and the watchdog's value.
constexpr int kModeFull = 0;
// The two mode ids also serve as indexes into OutputModeRadio, so they have to stay 0 and 1.
constexpr int kModeLow = 1;
// Unlike the mode ids these are not indexes: OWDTRadio[i] stands for kWdtValues[i], so value 2 is
// the radio at index 1. None of them is -1, which a button group returns when nothing is checked.
constexpr std::array<int, 3> kWdtValues = {1, 2, 3};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A level bar with its level text after it, in a grid row.
TRangeSlider* LevelRow(QGridLayout* grid, int row, QWidget* parent, QLabel*& label, const QString& name) {
    // Both widgets belong to parent. The bar is returned and the label handed out through the
    // reference, because ShowBar later needs the two together.
    auto* bar = new TRangeSlider(parent);
    bar->setObjectName(name + "Bar");
    bar->setRange(0, M::kMaxLevel);
    bar->setTickInterval(kBarTicks);
    bar->setMinimumWidth(kBarWidth);
    label = new QLabel(parent);
    label->setObjectName(name + "Label");
    // The width is reserved for the longest text, so the bar beside it does not change its length
    // while the level goes from one digit to three.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("100,0 %")) + kLabelMargin);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(bar, row, 0);
    grid->addWidget(label, row, 1);
    return bar;
}

// The box is created without a text; FillTexts supplies it once the element's language is known.
QCheckBox* Box(QWidget* parent, const QString& name) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

// A limit's group: its bar with the level text, and the two boxes of what a level beyond it does.
QGroupBox* LimitGroup(QWidget* parent, const QString& name, TRangeSlider*& bar, QLabel*& label, QCheckBox*& first,
                      const QString& firstName, QCheckBox*& second, const QString& secondName) {
    // The caller's four pointers are set here, so the connections to them have to be made after
    // this call. The group belongs to parent, and each box spans both the bar's and the label's
    // column.
    auto* group = new QGroupBox(parent);
    group->setObjectName(name + "Group");
    auto* grid = new QGridLayout(group);
    bar = LevelRow(grid, 0, group, label, name);
    first = Box(group, firstName);
    second = Box(group, secondName);
    grid->addWidget(first, 1, 0, 1, 2);
    grid->addWidget(second, 2, 0, 1, 2);
    return group;
}

void ShowBar(TRangeSlider* bar, QLabel* label, int value, const std::string& text, bool enabled) {
    // setValue emits valueChanged when the value differs, so this may only run while filling_ is
    // set; otherwise showing the model would count as a user's move.
    bar->setValue(value);
    bar->setEnabled(enabled);
    label->setText(Q(text));
    label->setEnabled(enabled);
}

// The boxes are connected by clicked, which setChecked does not emit, so showing a state here
// never calls their handlers.
void ShowBox(QCheckBox* box, bool visible, bool checked, bool enabled) {
    box->setVisible(visible);
    box->setChecked(checked);
    box->setEnabled(enabled);
}

}  // namespace

TValveSetupForm::TValveSetupForm(QWidget* owner, TTOLKElement& element, bool online, int32_t startObjIndex)
    : QDialog(owner), Prvek(&element), Online(online), StartObjIndex(startObjIndex) {
    setObjectName("ValveSetupForm");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top, 1);

    auto* device = new QVBoxLayout;
    DevicePage = new TActorDevicePageBox(model_.Page, this);
    device->addWidget(DevicePage);
    device->addStretch(1);
    top->addLayout(device);

    auto* pages = new QVBoxLayout;
    KanalTabControl = new QTabBar(this);
    KanalTabControl->setObjectName("KanalTabControl");
    KanalTabControl->setExpanding(false);
    // The bar also emits currentChanged when tabs are added, removed or selected by code;
    // KanalTabControlChange sorts those out by filling_.
    connect(KanalTabControl, &QTabBar::currentChanged, this, &TValveSetupForm::KanalTabControlChange);
    pages->addWidget(KanalTabControl);
    auto* channelRow = new QHBoxLayout;
    ChannelGroup = new QGroupBox(this);
    ChannelGroup->setObjectName("ChannelGroup");
    auto* channel = new QGridLayout(ChannelGroup);
    ChannelLabel = new QLabel(ChannelGroup);
    ChannelLabel->setObjectName("ChannelLabel");
    ChannelLabelEdit = new QLineEdit(ChannelGroup);
    ChannelLabelEdit->setObjectName("ChannelLabelEdit");
    LimitLabelEdit(*ChannelLabelEdit, kLabelRoom);
    ChannelLabel->setBuddy(ChannelLabelEdit);
    // textEdited comes from typing only, not from the setText in ShowTab. The name goes straight
    // to the model without ShowTab, since no other control has to follow it.
    connect(ChannelLabelEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!filling_) model_.ChannelLabelEditChange(text.toStdString());
    });
    auto* name = new QHBoxLayout;
    name->addWidget(ChannelLabel);
    name->addWidget(ChannelLabelEdit, 1);
    channel->addLayout(name, 0, 0, 1, 2);

    // Left: the limits and the power-on behaviour.
    auto* limits = new QVBoxLayout;
    MinLevelGroup = LimitGroup(ChannelGroup, "MinLevel", MinLevelBar, MinLevelLabel, MinLevelUsedZeroCheckBox,
                               "MinLevelUsedZeroCheckBox", MinLevelZeroEnabledCheckBox, "MinLevelZeroEnabledCheckBox");
    limits->addWidget(MinLevelGroup);
    MaxLevelGroup = LimitGroup(ChannelGroup, "MaxLevel", MaxLevelBar, MaxLevelLabel, MaxLevelUsedFullCheckBox,
                               "MaxLevelUsedFullCheckBox", MaxLevel100EnabledCheckBox, "MaxLevel100EnabledCheckBox");
    limits->addWidget(MaxLevelGroup);
    PwrOnBox = Box(ChannelGroup, "PwrOnBox");
    limits->addWidget(PwrOnBox);
    limits->addStretch(1);
    channel->addLayout(limits, 1, 0);

    // Right: what a valve output has besides.
    auto* valve = new QVBoxLayout;
    OutputModeGroup = new QGroupBox(ChannelGroup);
    OutputModeGroup->setObjectName("OutputModeGroup");
    auto* modes = new QHBoxLayout(OutputModeGroup);
    OutputModeRadios = new QButtonGroup(this);
    // Each radio is registered under its id, which checkedId later gives to the model, and stored
    // at the same number for ShowValveOutput.
    for (const int id : {kModeFull, kModeLow}) {
        auto* r = new QRadioButton(OutputModeGroup);
        r->setObjectName(id == kModeFull ? "OutputModeFullRadio" : "OutputModeLowRadio");
        OutputModeRadios->addButton(r, id);
        modes->addWidget(r);
        OutputModeRadio[static_cast<size_t>(id)] = r;
    }
    modes->addStretch(1);
    valve->addWidget(OutputModeGroup);
    PWMGroup = new QGroupBox(ChannelGroup);
    PWMGroup->setObjectName("PWMGroup");
    auto* pwm = new QHBoxLayout(PWMGroup);
    PWMPeriodCombo = new QComboBox(PWMGroup);
    PWMPeriodCombo->setObjectName("PWMPeriodCombo");
    pwm->addWidget(PWMPeriodCombo);
    pwm->addStretch(1);
    valve->addWidget(PWMGroup);
    OWDTBox = Box(ChannelGroup, "OWDTBox");
    valve->addWidget(OWDTBox);
    auto* wdt = new QHBoxLayout;
    wdt->setContentsMargins(20, 0, 0, 0);
    // These radios sit directly in ChannelGroup, not in a box of their own. The button group is
    // what makes them exclude one another and lets ShowValveOutput lift that for a moment.
    OWDTRadios = new QButtonGroup(this);
    for (size_t i = 0; i < kWdtValues.size(); ++i) {
        auto* r = new QRadioButton(ChannelGroup);
        r->setObjectName(QString("OWDTRadio%1").arg(kWdtValues[i]));
        OWDTRadios->addButton(r, kWdtValues[i]);
        wdt->addWidget(r);
        OWDTRadio[i] = r;
    }
    wdt->addStretch(1);
    valve->addLayout(wdt);
    ActiveLevelGroup = new QGroupBox(ChannelGroup);
    ActiveLevelGroup->setObjectName("ActiveLevelGroup");
    auto* level = new QGridLayout(ActiveLevelGroup);
    ActiveLevelBar = LevelRow(level, 0, ActiveLevelGroup, ActiveLevelLabel, "ActiveLevel");
    valve->addWidget(ActiveLevelGroup);
    valve->addStretch(1);
    channel->addLayout(valve, 1, 1);
    channelRow->addWidget(ChannelGroup, 1);

    pages->addLayout(channelRow);
    // Below the channel's settings, so that the dialog stays narrow.
    StatePanel = new TValveStatePanel(model_, element, fields_, this);
    // Stays hidden until the panel's own ShowTab finds that the selected tab has something to show
    // there.
    StatePanel->hide();
    pages->addWidget(StatePanel);
    pages->addStretch(1);
    top->addLayout(pages, 1);

    auto* buttons = new QHBoxLayout;
    AdvanceBitBtn = new QPushButton(this);
    AdvanceBitBtn->setObjectName("AdvanceBitBtn");
    connect(AdvanceBitBtn, &QPushButton::clicked, this, &TValveSetupForm::AdvanceBitBtnClick);
    buttons->addWidget(AdvanceBitBtn);
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TValveSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // valueChanged comes for a drag, a key and a setValue in code alike. After a user's move
    // ShowTab sets the bar from the model again, so a position the model did not keep as given is
    // corrected on the bar too.
    connect(MinLevelBar, &QSlider::valueChanged, this,
            [this](int position) { Change([this, position] { model_.MinLevelBarChange(position); }); });
    connect(MaxLevelBar, &QSlider::valueChanged, this,
            [this](int position) { Change([this, position] { model_.MaxLevelBarChange(position); }); });
    // Both boxes share one handler that passes both states, so the model judges the pair and not
    // just the box that was clicked.
    for (QCheckBox* box : {MinLevelUsedZeroCheckBox, MinLevelZeroEnabledCheckBox})
        connect(box, &QCheckBox::clicked, this, [this] {
            Change([this] {
                model_.MinLevelUsedZeroCheckBoxClick(MinLevelUsedZeroCheckBox->isChecked(),
                                                     MinLevelZeroEnabledCheckBox->isChecked());
            });
        });
    for (QCheckBox* box : {MaxLevelUsedFullCheckBox, MaxLevel100EnabledCheckBox})
        connect(box, &QCheckBox::clicked, this, [this] {
            Change([this] {
                model_.MaxLevelUsedFullCheckBoxClick(MaxLevelUsedFullCheckBox->isChecked(),
                                                     MaxLevel100EnabledCheckBox->isChecked());
            });
        });
    // activated is emitted only for a user's choice, so filling the list or selecting an item by
    // its code does not reach the model.
    connect(PWMPeriodCombo, &QComboBox::activated, this, [this] {
        Change([this] { model_.PWMPeriodComboChange(ComboSelectedData(PWMPeriodCombo)); });
    });
    // Does not go through Change: only the level text is renewed while the bar moves, and the rest
    // of the tab is left as it is.
    connect(ActiveLevelBar, &QSlider::valueChanged, this, [this](int position) {
        if (filling_) return;
        model_.ActiveLevelBarChange(position);
        ActiveLevelLabel->setText(Q(model_.View.LevelText));
    });
    // The four signals carry different arguments, or none the slot wants. RateOrModeChange takes
    // no parameter and reads the controls themselves, so one slot serves them all.
    connect(OutputModeRadios, &QButtonGroup::idClicked, this, &TValveSetupForm::RateOrModeChange);
    connect(PwrOnBox, &QCheckBox::clicked, this, &TValveSetupForm::RateOrModeChange);
    connect(OWDTBox, &QCheckBox::clicked, this, &TValveSetupForm::RateOrModeChange);
    connect(OWDTRadios, &QButtonGroup::idClicked, this, &TValveSetupForm::RateOrModeChange);
}

void TValveSetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        // Hiding the dialog and showing it again does not run FormShow a second time, which would
        // load the element anew over changes the user has not yet confirmed.
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

// The order matters: the model is loaded first because the PWM list, the Advance button, the tabs
// and the view are all taken from it.
void TValveSetupForm::FormShow() {
    filling_ = true;
    model_.FormShow(*Prvek, Online);
    FillTexts();
    DevicePage->ShowPage();
    PWMPeriodCombo->clear();
    // The code rides as item data, so the selection is made and read by code and does not depend
    // on the item's position in the list.
    for (const auto& [code, text] : model_.PwmItems) PWMPeriodCombo->addItem(Q(text), code);
    AdvanceBitBtn->setVisible(model_.AdvanceVisible);
    BuildTabs();
    // From here on the handlers work; until now they were held off from construction. ShowTab sets
    // the flag itself and restores what it found, so it has to find false here.
    filling_ = false;
    StatePanel->Load();
    ShowTab();
}

// Sets the texts that do not depend on the tab. The titles of ChannelGroup and ActiveLevelGroup
// are missing here because they change with the view; ShowTab and ShowValveOutput set them.
void TValveSetupForm::FillTexts() {
    const LanguageDocument* lng = Lng();
    setWindowTitle(Q(Prvek->Nazev(63, false, false, false) + " - " + Prvek->Nazev(255, false, false, false)));
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    OKButton->setText(Q(LngText(nullptr, "Buttons/OK")));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    CancelButton->setText(Q(LngText(nullptr, "Buttons/Cancel")));
    AdvanceBitBtn->setText(Q(LngText(nullptr, "Buttons/Advance")));
    DevicePage->FillTexts(lng);
    ChannelLabel->setText(Q(LngText(lng, "Config/Label")));
    MinLevelGroup->setTitle(Q(LngText(lng, "Valve/Config/MinLevel")));
    MinLevelUsedZeroCheckBox->setText(Q(LngText(lng, "Valve/Config/MinLevelUsedZero")));
    MinLevelUsedZeroCheckBox->setToolTip(Q(LngText(lng, "Valve/Config/MinLevelUsedZeroHint")));
    MinLevelZeroEnabledCheckBox->setText(Q(LngText(lng, "Valve/Config/MinLevelZeroEnabled")));
    MinLevelZeroEnabledCheckBox->setToolTip(Q(LngText(lng, "Valve/Config/MinLevelZeroEnabledHint")));
    MaxLevelGroup->setTitle(Q(LngText(lng, "Valve/Config/MaxLevel")));
    MaxLevelUsedFullCheckBox->setText(Q(LngText(lng, "Valve/Config/MaxLevelUsedFull")));
    MaxLevelUsedFullCheckBox->setToolTip(Q(LngText(lng, "Valve/Config/MaxLevelUsedFullHint")));
    MaxLevel100EnabledCheckBox->setText(Q(LngText(lng, "Valve/Config/MaxLevel100Enabled")));
    MaxLevel100EnabledCheckBox->setToolTip(Q(LngText(lng, "Valve/Config/MaxLevel100EnabledHint")));
    PwrOnBox->setText(Q(LngText(lng, "Valve/Config/PwrOnBox")));
    OutputModeGroup->setTitle(Q(LngText(lng, "Valve/Config/OutputMode")));
    OutputModeRadio[kModeFull]->setText(Q(LngText(lng, "Valve/Config/OutputModeFull")));
    OutputModeRadio[kModeLow]->setText(Q(LngText(lng, "Valve/Config/OutputModeLow")));
    PWMGroup->setTitle(Q(LngText(lng, "Valve/Config/PWMPer")));
    OWDTBox->setText(Q(LngText(lng, "Valve/Config/OWDT")));
    OWDTBox->setToolTip(Q(LngText(lng, "Valve/Config/OWDTHint")));
    // The index follows kWdtValues: 0 is the user level (value 1), 1 the closed valve (value 2), 2
    // fully open (value 3). Reordering one means reordering the other.
    OWDTRadio[0]->setText(Q(LngText(lng, "Valve/Config/OWDTUserLevel")));
    // The closed valve's level with the program's decimal separator, as the state panel shows it.
    OWDTRadio[1]->setText(Q(LevelToPercentText(0)));
    OWDTRadio[2]->setText(QStringLiteral("100%"));
}

void TValveSetupForm::BuildTabs() {
    // The old state is restored at the end, not simply cleared: FormShow calls this while still
    // filling, AdvanceBitBtnClick when the handlers are live.
    const bool wasFilling = filling_;
    // Removing the selected tab and adding the first one both move the current index. Without the
    // flag the model would be told of tab changes nobody made.
    filling_ = true;
    while (KanalTabControl->count() > 0) KanalTabControl->removeTab(0);
    const std::string channel = LngText(Lng(), "Config/Channel");
    for (const int32_t tab : model_.Tabs) {
        // Channels count from 0 in the model and from 1 in the caption, so tab 0 is shown with the
        // number 1. The tab with all states has its own text and no number.
        const std::string caption = tab == M::kAllStatesTab ? LngText(Lng(), "Dimm/Config/AllState")
                                                            : channel + " " + std::to_string(tab + 1);
        const int index = KanalTabControl->addTab(Q(caption));
        // The channel rides with the tab: a caption is only for the eye.
        KanalTabControl->setTabData(index, tab);
    }
    // Selected only after the last tab is in place, since the model's index may point at any of
    // them.
    KanalTabControl->setCurrentIndex(model_.TabIndex);
    KanalTabControl->setVisible(!model_.Tabs.empty());
    filling_ = wasFilling;
}

void TValveSetupForm::KanalTabControlChange(int index) {
    if (filling_) return;
    // Index -1 means the bar has no current tab; it is treated as the tab of all states.
    const int32_t channel = index >= 0 ? KanalTabControl->tabData(index).toInt() : M::kAllStatesTab;
    // The model wants a position in Tabs, not a channel. With Tabs {0, 2} the second tab carries
    // 2, which is found at i = 1, and 1 is passed on. If nothing matches, the model keeps its tab
    // and ShowTab selects that one again.
    for (size_t i = 0; i < model_.Tabs.size(); ++i)
        if (model_.Tabs[i] == channel) model_.KanalTabControlChange(static_cast<int32_t>(i));
    ShowTab();
}

// The template is defined here and not in the header, so it can be used only within this source
// file.
template <class ChangeFn>
void TValveSetupForm::Change(ChangeFn&& change) {
    if (filling_) return;
    // The change has to come before ShowTab, which shows whatever the model's View holds at that
    // moment.
    change();
    ShowTab();
}

void TValveSetupForm::RateOrModeChange() {
    // All four settings go to the model together, whichever was clicked. checkedId is -1 while no
    // radio is checked, as for the watchdog after ShowValveOutput has cleared its radios, so the
    // model has to accept -1.
    Change([this] {
        model_.RateOrModeChange(OutputModeRadios->checkedId(), PwrOnBox->isChecked(), OWDTBox->isChecked(),
                                OWDTRadios->checkedId());
    });
}

// Safe to call again at any time: it reads the model and changes controls only. The flag is saved
// and restored so that a call from within a fill does not end that fill early.
void TValveSetupForm::ShowTab() {
    const bool wasFilling = filling_;
    filling_ = true;
    // Also brings the tab bar back to the model's tab if the two have come apart.
    KanalTabControl->setCurrentIndex(model_.TabIndex);
    const TValveChannelView& v = model_.View;
    // A negative channel marks a tab without channel settings. The group is hidden and its
    // controls keep their former contents, which nobody sees.
    ChannelGroup->setVisible(v.Channel >= 0);
    if (v.Channel >= 0) {
        const LanguageDocument* lng = Lng();
        ChannelGroup->setTitle(Q(LngText(lng, v.Changed ? "Config/SettingChange" : "Config/Setting")));
        LimitLabelEdit(*ChannelLabelEdit, *Prvek, v.Channel);
        // setText puts the cursor at the end and drops the undo history, so a name that is already
        // shown is left alone.
        if (ChannelLabelEdit->text() != Q(v.Name)) ChannelLabelEdit->setText(Q(v.Name));
        ShowLevels(v);
        PwrOnBox->setChecked(v.PwrOn);
        PwrOnBox->setEnabled(v.PwrOnEnabled);
        ShowValveOutput(v);
    }
    // Called for a tab without a channel as well, because the panel decides for itself what
    // belongs to the tab.
    ShowStateSide();
    filling_ = wasFilling;
    // A tab with more groups than the last one widens the dialog instead of squeezing them.
    layout()->activate();
    resize(size().expandedTo(sizeHint()));
}

void TValveSetupForm::ShowLevels(const TValveChannelView& v) {
    ShowBar(MinLevelBar, MinLevelLabel, v.MinLevel, v.MinText, v.MinEnabled);
    // The marked stretch grows from the closed end for the minimum and reaches up to kMaxLevel for
    // the maximum. Its inner end is a value of its own in the view, not the bar's position.
    MinLevelBar->SetSelection(0, v.MinRangeEnd);
    ShowBox(MinLevelUsedZeroCheckBox, v.MinBoxesVisible, v.UsedZeroChecked, v.UsedZeroEnabled);
    ShowBox(MinLevelZeroEnabledCheckBox, v.MinBoxesVisible, v.ZeroEnabledChecked, v.ZeroEnabledEnabled);
    ShowBar(MaxLevelBar, MaxLevelLabel, v.MaxLevel, v.MaxText, v.MaxEnabled);
    MaxLevelBar->SetSelection(v.MaxRangeStart, M::kMaxLevel);
    ShowBox(MaxLevelUsedFullCheckBox, v.MaxBoxesVisible, v.UsedFullChecked, v.UsedFullEnabled);
    ShowBox(MaxLevel100EnabledCheckBox, v.MaxBoxesVisible, v.HundredChecked, v.HundredEnabled);
}

void TValveSetupForm::ShowValveOutput(const TValveChannelView& v) {
    OutputModeGroup->setVisible(v.OutputModeVisible);
    OutputModeGroup->setEnabled(v.OutputModeEnabled);
    // OutputMode is used as an index even when the group is hidden, so the model has to keep it at
    // 0 or 1 for every channel. Checking one radio unchecks the other.
    OutputModeRadio[static_cast<size_t>(v.OutputMode)]->setChecked(true);
    PWMGroup->setVisible(v.ValveOutput);
    PWMPeriodCombo->setEnabled(v.PwmEnabled);
    ComboSelectData(PWMPeriodCombo, v.PwmCode);
    ShowBox(OWDTBox, v.WdtVisible, v.WdtChecked, v.WdtEnabled);
    // With the watchdog off no radio is checked, so that ticking the box chooses 0 %.
    OWDTRadios->setExclusive(false);
    for (size_t i = 0; i < OWDTRadio.size(); ++i) {
        OWDTRadio[i]->setVisible(v.ValveOutput && v.WdtRadiosVisible);
        OWDTRadio[i]->setEnabled(v.WdtEnabled);
        // With value 2 only the radio at index 1 is checked; a value outside 1 to 3 leaves all of
        // them unchecked.
        OWDTRadio[i]->setChecked(kWdtValues[i] == v.WdtValue);
    }
    OWDTRadios->setExclusive(true);
    ActiveLevelGroup->setVisible(v.LevelVisible);
    // One bar serves two levels, the watchdog's and the active one. The view says which it is now,
    // and the title has to follow on each showing.
    ActiveLevelGroup->setTitle(
        Q(LngText(Lng(), v.LevelIsWdtLevel ? "Valve/Config/OWDTLevel" : "Valve/Config/ActiveLevel")));
    ShowBar(ActiveLevelBar, ActiveLevelLabel, v.Level, v.LevelText, v.LevelEnabled);
}

void TValveSetupForm::ShowStateSide() { StatePanel->ShowTab(); }

void TValveSetupForm::AdvanceBitBtnClick() {
    model_.AdvanceBitBtnClick();
    AdvanceBitBtn->setVisible(model_.AdvanceVisible);
    // The model may have changed its tabs, so they are rebuilt before ShowTab selects one by its
    // index.
    BuildTabs();
    ShowTab();
}

void TValveSetupForm::OKButtonClick() {
    // A level typed by hand that is no number, or was kept as the nearest the bar holds, is said
    // before the dialog closes over it; OK by a key leaves the focus in the field.
    StatePanel->TakeTypedLevel();
    // A refusal leaves the dialog open and the element untouched. The typed level has only been
    // moved to the bar by now; sending it is left to the panel's send button.
    if (fields_.Refuse()) return;
    // Write comes before accept, because the caller goes on with the element as soon as exec
    // returns.
    model_.Write(*Prvek);
    Prvek->ZmenaZobrazeni = true;
    accept();
}

const LanguageDocument* TValveSetupForm::Lng() const { return Prvek->lngSoubor; }

int32_t OpenValveSetup(TTOLKElement& element, bool online, int32_t startObjIndex) {
    // The form lives on the stack for one modal run, so its model and unsaved changes end with
    // this function. Without an active window the parent is null and the dialog stands alone.
    TValveSetupForm form(QApplication::activeWindow(), element, online, startObjIndex);
    // Closing the window or pressing Escape rejects the dialog too, so everything but OK gives
    // mrCancel.
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterValveSetupForm(TSettingsDialogRegistry& registry) {
    // The lambda captures nothing: the element comes with each call, so one registration serves
    // all valves.
    registry.Register(ectValve, [](TTOLKElement& element, bool online, int32_t objIndex) {
        return OpenValveSetup(element, online, objIndex);
    });
}
