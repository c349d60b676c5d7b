/*
 * Builds the page that edits one light regulator and moves values both ways between its controls
 * and that regulator's configuration bytes, the shadow. SetCaps fills the lists for the device's
 * abilities, SetSource points the page at a shadow, and UpdateRegliPage then fills the controls
 * from it, so they are needed in that order. An edit goes through RegliBoxClick,
 * RegliTemplateChange or RegliEditCurveBtnClick, which change the model's data, mark it changed
 * and ask for a refresh. The updating_ flag keeps values set by the code from coming back as
 * edits. AttachLuvo2RegliPage joins all this to the dialog's model and refresh hook.
 */
#include "gui/devices/lightreg/luvo2_regli_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

#include "core/devices/lightreg/luvo2_profiles.h"
#include "core/devices/lightreg/regli_combo_lists.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "gui/common/combo_data.h"
#include "gui/common/glyph_buttons.h"
#include "gui/devices/lightreg/edit_regli_curve.h"
#include "gui/devices/lightreg/luvo2_settings_page.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString L(const char* key) { return Q(LngText(nullptr, key)); }

// Qt makes the first item added to an empty combo the current one, so after this call the combo
// shows an item nobody chose. A Select with the stored value has to follow.
void PutItems(QComboBox* combo, const std::vector<ComboListItem>& items) {
    combo->clear();
    for (const ComboListItem& item : items) combo->addItem(Q(item.text), item.data);
}

// Selects the item with the data, or nothing when the list lacks it.
void Select(QComboBox* combo, int data) {
    // While the drop-down list is open a missing value does not blank the combo, so a refresh
    // leaves the entry alone under the user's hand.
    if (ComboSelectData(combo, data) < 0 && !ComboDroppedDown(combo)) combo->setCurrentIndex(-1);
}

// Looks without touching the selection, unlike Select. With duplicate data the first match wins.
int IndexOfData(const QComboBox* combo, int data) {
    for (int i = 0; i < combo->count(); ++i)
        if (ComboItemData(combo, i) == data) return i;
    return -1;
}

// The range goes first because QSlider limits a value to the range in force. Either call may emit
// valueChanged, so this belongs inside an updating_ section. A value out of range only moves the
// handle to the nearest end: 230 on a bar of 0..200 shows 200, while the shadow keeps 230.
void SetBar(QSlider* bar, int minimum, int maximum, int value) {
    bar->setRange(minimum, maximum);
    bar->setValue(std::clamp(value, minimum, maximum));
}

// Checking one radio makes Qt clear its siblings, while clearing one needs the detour below.
// Neither path emits clicked, the signal Wire listens to, so showing a state never writes it back.
void Check(QRadioButton* radio, bool on) {
    if (radio->isChecked() == on) return;
    if (!on) {
        // An exclusive radio cannot be unchecked alone: none of the group may be meant.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    } else {
        radio->setChecked(true);
    }
}

QSlider* NewBar(QWidget* parent) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setMinimumWidth(60);
    return bar;
}

QComboBox* NewCombo(QWidget* parent, int minimumWidth = 0) {
    auto* combo = new QComboBox(parent);
    combo->setMaxVisibleItems(20);
    if (minimumWidth > 0) combo->setMinimumWidth(minimumWidth);
    return combo;
}

}  // namespace

TLuvo2RegliPage::TLuvo2RegliPage(QWidget* parent) : QWidget(parent) {
    BuildControls();
    SetTexts();
}

// Creates all the controls first and connects them at the end. The lists stay empty until SetCaps,
// since their contents depend on the device.
void TLuvo2RegliPage::BuildControls() {
    auto* page = new QVBoxLayout(this);
    TemplateCombo = NewCombo(this, 300);
    auto* top = new QHBoxLayout;
    top->addWidget(TemplateCombo);
    top->addStretch(1);
    page->addLayout(top);

    LevelsGroup = new QGroupBox(this);
    auto* levels = new QGridLayout(LevelsGroup);
    ModeHead = new QLabel(LevelsGroup);
    TypeLabel = new QLabel(LevelsGroup);
    LevelHead = new QLabel(LevelsGroup);
    TimeLabel = new QLabel(LevelsGroup);
    levels->addWidget(ModeHead, 0, 0);
    levels->addWidget(TypeLabel, 0, 1);
    levels->addWidget(LevelHead, 0, 2);
    levels->addWidget(TimeLabel, 0, 5);
    // Addresses of the member pointers let one loop create the three rows. The order is dimm,
    // normal, low, as in RowLabel and in the level index FillSetPoint takes; grid row 0 holds the
    // headings, hence row + 1.
    QComboBox** types[3] = {&DimmTypeCombo, &NormalTypeCombo, &LowTypeCombo};
    QComboBox** setPoints[3] = {&DimmLevelCombo, &NormalLevelCombo, &LowLevelCombo};
    QSlider** bars[3] = {&DimmLevelBar, &NormalLevelBar, &LowLevelBar};
    QComboBox** times[3] = {&DimmTimeCombo, &NormalTimeCombo, &LowTimeCombo};
    for (int row = 0; row < 3; ++row) {
        RowLabel[static_cast<size_t>(row)] = new QLabel(LevelsGroup);
        levels->addWidget(RowLabel[static_cast<size_t>(row)], row + 1, 0);
        *types[row] = NewCombo(LevelsGroup, 110);
        *setPoints[row] = NewCombo(LevelsGroup, 130);
        *bars[row] = NewBar(LevelsGroup);
        *times[row] = NewCombo(LevelsGroup, 100);
        levels->addWidget(*types[row], row + 1, 1);
        levels->addWidget(*setPoints[row], row + 1, 2);
        levels->addWidget(*bars[row], row + 1, 3);
        levels->addWidget(*times[row], row + 1, 5);
    }
    NormalCurveBtn = new QPushButton(LevelsGroup);
    LowCurveBtn = new QPushButton(LevelsGroup);
    NormalCurveBtn->setMinimumWidth(140);
    LowCurveBtn->setMinimumWidth(140);
    // Column 4 lies beside the bars of column 3, and FillSetPoint shows one or the other in a row.
    // The dimm row has no curve button, as its type is fixed.
    levels->addWidget(NormalCurveBtn, 2, 4);
    levels->addWidget(LowCurveBtn, 3, 4);
    levels->setColumnStretch(3, 1);
    page->addWidget(LevelsGroup);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    page->addLayout(columns);

    // The label is handed back through the reference into the member, and its parent is taken from
    // the control. The control must therefore exist already, with the right group box as its
    // parent.
    auto labelled = [](QGridLayout* grid, int row, QLabel*& label, QWidget* control, QWidget* extra = nullptr) {
        label = new QLabel(control->parentWidget());
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        if (extra) grid->addWidget(extra, row, 2);
    };

    AutoGroup = new QGroupBox(this);
    auto* autoGrid = new QGridLayout(AutoGroup);
    AutoModeCombo = NewCombo(AutoGroup, 200);
    autoGrid->addWidget(AutoModeCombo, 0, 0, 1, 2);
    PreloadCombo = NewCombo(AutoGroup, 100);
    labelled(autoGrid, 1, PreloadLabel, PreloadCombo);
    left->addWidget(AutoGroup);

    ParamGroup = new QGroupBox(this);
    auto* paramGrid = new QGridLayout(ParamGroup);
    HysteresisCombo = NewCombo(ParamGroup);
    StepCombo = NewCombo(ParamGroup);
    LightSourceCombo = NewCombo(ParamGroup, 160);
    RiseCombo = NewCombo(ParamGroup);
    DecayCombo = NewCombo(ParamGroup);
    labelled(paramGrid, 0, HystLabel, HysteresisCombo);
    labelled(paramGrid, 1, StepLabel, StepCombo);
    labelled(paramGrid, 2, LightSourceLabel, LightSourceCombo);
    labelled(paramGrid, 3, RiseLabel, RiseCombo);
    labelled(paramGrid, 4, DecayLabel, DecayCombo);
    left->addWidget(ParamGroup);

    DimmGroup = new QGroupBox(this);
    auto* dimmGrid = new QGridLayout(DimmGroup);
    OffTimeCombo = NewCombo(DimmGroup, 100);
    OffLightCombo = NewCombo(DimmGroup, 100);
    labelled(dimmGrid, 0, OffTimeLabel, OffTimeCombo);
    labelled(dimmGrid, 1, OffLightLabel, OffLightCombo);
    left->addWidget(DimmGroup);
    left->addStretch(1);

    OutputsGroup = new QGroupBox(this);
    auto* outGrid = new QGridLayout(OutputsGroup);
    MinLevelCombo = NewCombo(OutputsGroup, 90);
    MinLevelBar = NewBar(OutputsGroup);
    MaxLevelCombo = NewCombo(OutputsGroup, 90);
    MaxLevelBar = NewBar(OutputsGroup);
    DMinCombo = NewCombo(OutputsGroup, 90);
    OffsetCombo = NewCombo(OutputsGroup, 90);
    OffsetBar = NewBar(OutputsGroup);
    // This range is set once and has 202 positions. FillOptions only moves the handle, through
    // RegliOffsetBarPos, because the offset byte is not itself a bar position.
    OffsetBar->setRange(0, 201);
    OffsetBar->hide();
    InitLevelCombo = NewCombo(OutputsGroup, 90);
    InitLevelBar = NewBar(OutputsGroup);
    InitAdaptBox = new QCheckBox(OutputsGroup);
    labelled(outGrid, 0, MinLabel, MinLevelCombo, MinLevelBar);
    labelled(outGrid, 1, DMinLabel, DMinCombo);
    labelled(outGrid, 2, MaxLabel, MaxLevelCombo, MaxLevelBar);
    labelled(outGrid, 3, OffsetLabel, OffsetCombo);
    labelled(outGrid, 4, InitLevelLabel, InitLevelCombo, InitLevelBar);
    outGrid->addWidget(InitAdaptBox, 5, 0, 1, 3);
    outGrid->setColumnStretch(2, 1);
    right->addWidget(OutputsGroup);

    PwrOnGroup = new QGroupBox(this);
    auto* pwrGrid = new QGridLayout(PwrOnGroup);
    // Qt makes radio buttons exclusive among those with the same parent. These six share
    // PwrOnGroup and the two transmission radios share TxGroup, so a choice in one group leaves
    // the other alone; moving a radio to another parent would change that.
    PwrOffRadio = new QRadioButton(PwrOnGroup);
    PwrLowRadio = new QRadioButton(PwrOnGroup);
    PwrNormalRadio = new QRadioButton(PwrOnGroup);
    PwrDimmRadio = new QRadioButton(PwrOnGroup);
    PwrAutoRadio = new QRadioButton(PwrOnGroup);
    PwrRestoreRadio = new QRadioButton(PwrOnGroup);
    PwrDimmTimeBox = new QCheckBox(PwrOnGroup);
    PwrNormalTimeBox = new QCheckBox(PwrOnGroup);
    PwrLowTimeBox = new QCheckBox(PwrOnGroup);
    pwrGrid->addWidget(PwrOffRadio, 0, 0);
    pwrGrid->addWidget(PwrLowRadio, 1, 0);
    pwrGrid->addWidget(PwrNormalRadio, 2, 0);
    pwrGrid->addWidget(PwrDimmRadio, 3, 0);
    pwrGrid->addWidget(PwrAutoRadio, 0, 1);
    pwrGrid->addWidget(PwrDimmTimeBox, 1, 1);
    pwrGrid->addWidget(PwrNormalTimeBox, 2, 1);
    pwrGrid->addWidget(PwrLowTimeBox, 3, 1);
    pwrGrid->addWidget(PwrRestoreRadio, 4, 0, 1, 2);
    right->addWidget(PwrOnGroup);

    TxGroup = new QGroupBox(this);
    auto* txGrid = new QGridLayout(TxGroup);
    TxBox = new QCheckBox(TxGroup);
    TxOnlyDaliRadio = new QRadioButton(TxGroup);
    TxDaliRfRadio = new QRadioButton(TxGroup);
    RepeatBox = new QCheckBox(TxGroup);
    AckBox = new QCheckBox(TxGroup);
    PeriodCombo = NewCombo(TxGroup);
    txGrid->addWidget(TxBox, 0, 0);
    txGrid->addWidget(TxOnlyDaliRadio, 1, 0);
    txGrid->addWidget(TxDaliRfRadio, 2, 0);
    txGrid->addWidget(RepeatBox, 0, 1);
    txGrid->addWidget(AckBox, 1, 1);
    labelled(txGrid, 3, PeriodLabel, PeriodCombo);
    right->addWidget(TxGroup);
    right->addStretch(1);

    ServiceLabel = new QLabel(this);
    ServiceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    page->addWidget(ServiceLabel);

    // The dimm type is for show: SetCaps sets it to rtFixed and the combo is not wired to any
    // control code.
    DimmTypeCombo->setEnabled(false);
    Wire(NormalTypeCombo, TRegliCtl::NormalType);
    Wire(LowTypeCombo, TRegliCtl::LowType);
    Wire(DimmLevelCombo, TRegliCtl::DimmLevel);
    Wire(NormalLevelCombo, TRegliCtl::NormalLevel);
    Wire(LowLevelCombo, TRegliCtl::LowLevel);
    // The dimm bar and combo both carry the plain level, so they share one control code. The
    // normal and low bars have codes of their own, which lets RegliBoxWrite tell a bar move from a
    // list choice there.
    Wire(DimmLevelBar, TRegliCtl::DimmLevel);
    Wire(NormalLevelBar, TRegliCtl::NormalLevelBar);
    Wire(LowLevelBar, TRegliCtl::LowLevelBar);
    Wire(DimmTimeCombo, TRegliCtl::DimmTime);
    Wire(NormalTimeCombo, TRegliCtl::NormalTime);
    Wire(LowTimeCombo, TRegliCtl::LowTime);
    Wire(PreloadCombo, TRegliCtl::Preload);
    Wire(AutoModeCombo, TRegliCtl::AutoMode);
    Wire(HysteresisCombo, TRegliCtl::Hysteresis);
    Wire(StepCombo, TRegliCtl::Step);
    Wire(PeriodCombo, TRegliCtl::Period);
    Wire(LightSourceCombo, TRegliCtl::LightSource);
    Wire(RiseCombo, TRegliCtl::Rise);
    Wire(DecayCombo, TRegliCtl::Decay);
    Wire(MinLevelCombo, TRegliCtl::MinLevel);
    Wire(MinLevelBar, TRegliCtl::MinLevel);
    Wire(DMinCombo, TRegliCtl::DMinLevel);
    Wire(InitAdaptBox, TRegliCtl::InitAdapt, 1);
    Wire(OffTimeCombo, TRegliCtl::OffTime);
    Wire(OffLightCombo, TRegliCtl::OffLight);
    Wire(MaxLevelCombo, TRegliCtl::MaxLevel);
    // The bar runs over levels 0..200 as the minimum's does; the combo and the byte hold the code.
    connect(MaxLevelBar, &QSlider::valueChanged, this,
            [this](int pos) { RegliBoxClick(TRegliCtl::MaxLevel, RegliMaxCodeOfLevel(pos), MaxLevelBar); });
    Wire(OffsetCombo, TRegliCtl::Offset);
    Wire(OffsetBar, TRegliCtl::OffsetBar);
    Wire(InitLevelCombo, TRegliCtl::InitLevel);
    Wire(InitLevelBar, TRegliCtl::InitLevel);
    // The tag is what a click sends as the value, here the power-on code itself. The time boxes
    // further down send their own tags when ticked and -1 when cleared.
    Wire(PwrOffRadio, TRegliCtl::PwrOn, rpOff);
    Wire(PwrLowRadio, TRegliCtl::PwrOn, rpLow);
    Wire(PwrNormalRadio, TRegliCtl::PwrOn, rpNormal);
    Wire(PwrDimmRadio, TRegliCtl::PwrOn, rpDimm);
    Wire(PwrAutoRadio, TRegliCtl::PwrOn, rpAuto);
    Wire(PwrRestoreRadio, TRegliCtl::PwrOn, rpRestore);
    Wire(PwrDimmTimeBox, TRegliCtl::PwrOnDimmTime, rpDimmTimeTag);
    Wire(PwrNormalTimeBox, TRegliCtl::PwrOnNormalTime, rpNormalTimeTag);
    Wire(PwrLowTimeBox, TRegliCtl::PwrOnLowTime, rpLowTimeTag);
    Wire(TxBox, TRegliCtl::Tx, 1);
    Wire(RepeatBox, TRegliCtl::Repeat, 1);
    Wire(AckBox, TRegliCtl::Ack, 1);
    Wire(TxOnlyDaliRadio, TRegliCtl::TxOnlyDALI, 1);
    Wire(TxDaliRfRadio, TRegliCtl::TxDALIRF, 1);
    connect(TemplateCombo, &QComboBox::activated, this, [this](int index) { RegliTemplateChange(index); });
    connect(NormalCurveBtn, &QPushButton::clicked, this, [this] { RegliEditCurveBtnClick(true); });
    connect(LowCurveBtn, &QPushButton::clicked, this, [this] { RegliEditCurveBtnClick(false); });
}

// Runs from the constructor and again from each SetCaps, so it holds just the texts that do not
// depend on the device. The rise, decay, DMinLabel and InitAdaptBox texts are set in SetCaps, and
// that of TxOnlyDaliRadio in FillOptions because it carries the regulator number.
void TLuvo2RegliPage::SetTexts() {
    ModeHead->setText(L("Regli/State/Mode"));
    LevelHead->setText(L("Regli/Config/WantedLevel"));
    RowLabel[0]->setText(L("Regli/State/ModeDimm"));
    RowLabel[1]->setText(L("Regli/State/ModeNormal"));
    RowLabel[2]->setText(L("Regli/State/ModeLow"));
    HystLabel->setText(L("Regli/Config/Hysteresis"));
    StepLabel->setText(L("Regli/Config/StepPeriod"));
    MinLabel->setText(L("Regli/Config/MinLevel"));
    MinLabel->setToolTip(L("Regli/Config/MinLevelHint"));
    OffsetLabel->setText(L("Regli/Config/OffsetLevel"));
    LevelsGroup->setTitle(L("Regli/Config/WantedLevel"));
    TypeLabel->setText(L("Regli/Config/RegType"));
    TimeLabel->setText(L("Regli/Config/AutoTimes"));
    AutoGroup->setTitle(L("Regli/Config/AutoSetup"));
    PreloadLabel->setText(L("Regli/Config/LowTimePreload"));
    ParamGroup->setTitle(L("Regli/Config/Parametrs"));
    LightSourceLabel->setText(L("Regli/Config/LightMeas"));
    DimmGroup->setTitle(L("Regli/Config/DimmSetup"));
    OffTimeLabel->setText(L("Regli/Config/OffTime"));
    OffLightLabel->setText(L("Regli/Config/Off"));
    OutputsGroup->setTitle(L("Regli/Config/Outputs"));
    MaxLabel->setText(L("Regli/Config/MaxLevel"));
    InitLevelLabel->setText(L("Regli/Control/InitLevel"));
    PwrOnGroup->setTitle(L("Regli/Config/PwrState"));
    PwrOffRadio->setText(L("Regli/State/ModeOff"));
    PwrLowRadio->setText(L("Regli/State/ModeLow"));
    PwrNormalRadio->setText(L("Regli/State/ModeNormal"));
    PwrDimmRadio->setText(L("Regli/State/ModeDimm"));
    PwrAutoRadio->setText(L("Regli/State/ModeAuto"));
    PwrRestoreRadio->setText(L("Regli/Config/PwrStateRestore"));
    PwrDimmTimeBox->setText("+ " + L("Regli/State/DimmTime"));
    PwrNormalTimeBox->setText("+ " + L("Regli/State/HighTime"));
    PwrLowTimeBox->setText("+ " + L("Regli/State/LowTime"));
    TxGroup->setTitle(L("Regli/Config/TxSetup"));
    TxBox->setText(L("Config/Tx"));
    RepeatBox->setText(L("Config/Repeat"));
    AckBox->setText(L("Config/Ack"));
    TxDaliRfRadio->setText(L("Regli/Config/TxDALIRF"));
    TxDaliRfRadio->setToolTip(L("Regli/Config/TxDALIRFHint"));
    PeriodLabel->setText(L("Regli/Config/SendPeriod"));
    DMinCombo->setToolTip(L("Regli/Config/DMinLevelHint") + " " + L("Regli/State/ModeDimm") + ", " +
                          L("Regli/Config/RegType2") + ", " + L("Regli/Config/RegType1"));
}

// The activated signal comes from a user's choice and not from setCurrentIndex, so filling the
// lists does not reach RegliBoxClick this way. The value sent is the item's data, not its position
// in the list.
void TLuvo2RegliPage::Wire(QComboBox* combo, TRegliCtl ctl) {
    connect(combo, &QComboBox::activated, this, [this, combo, ctl](int index) {
        RegliBoxClick(ctl, index < 0 ? -1 : ComboItemData(combo, index), combo);
    });
}

// A slider emits valueChanged for changes made by code too. Here updating_ alone keeps SetBar and
// setRange from writing to the shadow, so code that moves a bar must have the flag set.
void TLuvo2RegliPage::Wire(QSlider* bar, TRegliCtl ctl) {
    connect(bar, &QSlider::valueChanged, this, [this, bar, ctl](int pos) { RegliBoxClick(ctl, pos, bar); });
}

// The clicked signal is not emitted by setChecked, so showing a state causes no edit. A box that
// was cleared sends -1 instead of its tag, whatever the tag is: TxBox sends 1 when ticked and -1
// when cleared.
void TLuvo2RegliPage::Wire(QAbstractButton* box, TRegliCtl ctl, int32_t tag) {
    connect(box, &QAbstractButton::clicked, this,
            [this, box, ctl, tag](bool checked) { RegliBoxClick(ctl, checked ? tag : -1, box); });
}

// Rebuilds what depends on the device. The lists end up on arbitrary items, so UpdateRegliPage has
// to follow. The old value of updating_ is kept and put back, so a call from within a running
// update does not end that update's protection early.
void TLuvo2RegliPage::SetCaps(const TLuvo2RegliCaps& caps) {
    const bool wasUpdating = updating_;
    updating_ = true;
    caps_ = caps;
    hasCaps_ = true;
    SetTexts();  // the language may have been loaded after the page was built
    const std::vector<ComboListItem> typeItems = RegliTypeItems();
    PutItems(DimmTypeCombo, typeItems);
    PutItems(NormalTypeCombo, typeItems);
    PutItems(LowTypeCombo, typeItems);
    // The list is the same as for the other two rows, but this row stays on the fixed type.
    // FillLevels does not select anything here, so the choice made now must hold until the next
    // SetCaps.
    DimmTypeCombo->setCurrentIndex(IndexOfData(DimmTypeCombo, rtFixed));
    std::vector<ComboListItem> levels;
    FillRegliLevelCombo(levels, 7, caps.DeviceFeatures);
    PutItems(DimmLevelCombo, levels);
    FillRegliLevelCombo(levels, 15, caps.DeviceFeatures);
    PutItems(InitLevelCombo, levels);
    const std::vector<ComboListItem> times = RegliDimmTimeItems(caps);
    PutItems(DimmTimeCombo, times);
    PutItems(NormalTimeCombo, CopyRegliTimeCombo(times, 0x70));
    PutItems(LowTimeCombo, CopyRegliTimeCombo(times, 0x70));
    PutItems(PreloadCombo, RegliPreloadItems(caps));
    PutItems(OffTimeCombo, RegliOffTimeItems(caps));
    PutItems(OffLightCombo, RegliOffLightItems());
    PutItems(MinLevelCombo, RegliMinLevelItems());
    PutItems(MaxLevelCombo, RegliMaxLevelItems());
    PutItems(OffsetCombo, RegliOffsetItems(caps));
    PutItems(DMinCombo, RegliDMinItems());
    PutItems(HysteresisCombo, RegliHysteresisItems(caps));
    PutItems(StepCombo, RegliStepItems());
    PutItems(PeriodCombo, RegliPeriodItems());
    PutItems(AutoModeCombo, RegliAutoModeItems(caps));
    PutItems(LightSourceCombo, RegliLightSourceItems(caps));
    PutItems(RiseCombo, RegliRampItems(caps));
    PutItems(DecayCombo, RegliRampItems(caps));
    // The normal and low bars are left out, because their range depends on the regulation type and
    // FillSetPoint sets it. Their combos are filled there for the same reason.
    MinLevelBar->setRange(0, 200);
    MaxLevelBar->setRange(0, 200);
    DimmLevelBar->setRange(0, 200);
    InitLevelBar->setRange(0, 200);
    // No type equals -1, so the next FillSetPoint rebuilds the set-point lists for the new
    // abilities even when the regulation type stayed the same. The remembered bracketed items are
    // dropped with the lists that held them.
    listType_ = {-1, -1, -1};
    extraItem_ = {-1, -1, -1};
    // Decides what the two ramp combos are called. Without Regli2Used, a VerzeSlave of 1 to 65
    // gives separate rise and decay labels, while 66, or 0, names the first combo for both ramps
    // and the second for manual control.
    const bool rampManual = caps.Regli2Used || caps.VerzeSlave == 0 || caps.VerzeSlave > 65;
    RiseLabel->setText(rampManual ? L("Config/Rise") + "/" + L("Config/Decay") : L("Config/Rise"));
    DecayLabel->setText(rampManual ? L("Config/Manual") : L("Config/Decay"));
    if (caps.Regli29Used) {
        DMinLabel->setText(L("Regli/Config/DMinLevel"));
        InitAdaptBox->setText(L("Regli/Config/VornaInitLevel"));
        InitAdaptBox->setToolTip(L("Regli/Config/VornaInitLevelHint"));
    } else {
        DMinLabel->setText(" !DMINR!");
        InitAdaptBox->setText("?CFG05.6?");
        InitAdaptBox->setToolTip(QString());
    }
    updating_ = wasUpdating;
}

// Does not redraw; the caller follows with UpdateRegliPage. The source holds pointers to the
// owner's data, which must stay alive as long as the page may use them.
void TLuvo2RegliPage::SetSource(const Source& source) { source_ = source; }

// Copies the shadow into the controls. Without a shadow it does nothing and the controls keep what
// they showed. A call made while the page is already filling returns at once, so a signal raised
// by a control cannot start a second fill inside the first.
void TLuvo2RegliPage::UpdateRegliPage() {
    if (updating_ || !source_.Shadow) return;
    updating_ = true;
    TRegliShadow& s = *source_.Shadow;
    // The helper data may be absent for showing the page, but RegliBoxClick refuses edits without
    // it.
    if (source_.Pomocne) RegliPomocneStore(*source_.Pomocne, s, caps_);
    const TRegliPageRules rules = RegliPageRules(s, caps_);
    // The template list is made from the shadow and the regulator's number, so it is built anew at
    // each refresh and not in SetCaps.
    PutProfileItems(TemplateCombo, RegliProfileItems(s, source_.VybranaRegli, caps_, true), 0);
    // All seven groups follow one rule. TemplateCombo lies outside them and stays visible, so a
    // template can still be chosen while the groups are hidden.
    for (QGroupBox* group : {LevelsGroup, AutoGroup, DimmGroup, ParamGroup, OutputsGroup, PwrOnGroup, TxGroup})
        group->setVisible(rules.Groups);
    FillLevels(s);
    FillOptions(s, rules);
    ServiceLabel->setVisible(ServiceShown);
    ServiceLabel->setText(Q(RegliServiceText(source_.VybranaRegli, s)));
    updating_ = false;
}

// Fills the three rows of type, set-point and time. The byte positions come from RegliCfgBytes,
// because devices with Regli2Used keep these values elsewhere in the shadow; a fixed index would
// be right for just one of the two layouts.
void TLuvo2RegliPage::FillLevels(const TRegliShadow& s) {
    const bool second = caps_.Regli2Used;
    const TRegliCfgBytes at = RegliCfgBytes(second);
    const TRegliPageRules rules = RegliPageRules(s, caps_);
    for (QWidget* w : {static_cast<QWidget*>(TypeLabel), static_cast<QWidget*>(DimmTypeCombo),
                       static_cast<QWidget*>(NormalTypeCombo), static_cast<QWidget*>(LowTypeCombo)})
        w->setVisible(rules.TypeVisible);
    NormalTypeCombo->setEnabled(rules.TypeEnabled);
    LowTypeCombo->setEnabled(rules.TypeEnabled);
    const int32_t normalType = RegliNormalType(s, caps_);
    const int32_t lowType = RegliLowType(s, caps_);
    Select(NormalTypeCombo, normalType);
    Select(LowTypeCombo, lowType);

    const int32_t dimm = RegliCfgByte(s, at.DimmLevel);
    Select(DimmLevelCombo, dimm);
    SetBar(DimmLevelBar, 0, 200, dimm);
    FillSetPoint(1, NormalLevelCombo, NormalLevelBar, NormalCurveBtn, normalType, RegliCfgByte(s, at.NormalLevel));
    FillSetPoint(2, LowLevelCombo, LowLevelBar, LowCurveBtn, lowType, RegliCfgByte(s, at.LowLevel));

    DimmTimeCombo->setVisible(rules.DimmTimeVisible);
    // Without Regli2Used the top bit of the normal and low time bytes is not part of the time. A
    // byte of 0x85 then selects the item with data 0x05, while with Regli2Used the whole 0x85 is
    // looked up. The dimm time in byte 13 is read whole in both layouts.
    const int32_t timeMask = second ? 0xFF : 0x7F;
    Select(DimmTimeCombo, RegliCfgByte(s, 13));
    Select(NormalTimeCombo, RegliCfgByte(s, at.NormalTime) & timeMask);
    Select(LowTimeCombo, RegliCfgByte(s, at.LowTime) & timeMask);
}

// Shows one set-point according to its regulation type: a light value with a bar, a curve number
// with a button, or a level with a bar. The level argument is the row, 1 for normal and 2 for low,
// and picks the entries of listType_ and extraItem_.
void TLuvo2RegliPage::FillSetPoint(int32_t level, QComboBox* combo, QSlider* bar, QPushButton* curveBtn,
                                   int32_t type, int32_t value) {
    const size_t i = static_cast<size_t>(level);
    // The list is rebuilt only when the type differs from the one it was made for. The bracketed
    // item goes with the old list, so its note is cleared too; otherwise the code below would look
    // for an item that is no longer there.
    if (listType_[i] != type) {
        PutItems(combo, RegliSetPointItems(type, caps_));
        listType_[i] = type;
        extraItem_[i] = -1;
    }
    curveBtn->setVisible(type == rtCurve);
    bar->setVisible(type != rtCurve);
    if (type == rtRegulation) {
        // A set-point the list lacks is shown in brackets until another item is chosen.
        if (extraItem_[i] >= 0 && extraItem_[i] != value) {
            // Suppose 100 is missing from the list: it is added and noted in extraItem_. If the
            // value then becomes 120, the item for 100 is removed here, and 120 gets one only if
            // the list lacks it. If the value stays 100, the item is found again and not added
            // twice.
            const int old = IndexOfData(combo, extraItem_[i]);
            if (old >= 0) combo->removeItem(old);
            extraItem_[i] = -1;
        }
        if (IndexOfData(combo, value) < 0) {
            const QString text = Q(RegliMissingLightText(value));
            if (RegliMissingLightFirst(value)) combo->insertItem(0, text, value);
            else combo->addItem(text, value);
            extraItem_[i] = value;
        }
        Select(combo, value);
        SetBar(bar, 15, 248, value);
    } else if (type == rtCurve) {
        // The low four bits hold the curve's number, so a value of 0x23 selects item 3. The check
        // for an existing record gets the whole value.
        Select(combo, value & 15);
        // Without a configuration record the button offers to create a curve, the same as when the
        // record has none for this value.
        const bool exists = source_.CfgRec && RegliCurveRecordExists(*source_.CfgRec, value);
        SetBitBtnGlyph(curveBtn, exists ? "BTN_SET" : "BTN_ADD", 1,
                       exists ? "Regli/Config/EditCurve" : "Regli/Config/CreateCurve");
    } else {
        Select(combo, value);
        SetBar(bar, 0, 200, value);
    }
}

// Fills everything below the set-point rows. Some positions come from RegliCfgBytes as in
// FillLevels, while bytes 1, 2, 4 and 12 are read at the same place in both layouts. Controls
// hidden by the rules still get their values, so they are right when a rule shows them again.
void TLuvo2RegliPage::FillOptions(const TRegliShadow& s, const TRegliPageRules& rules) {
    const bool second = caps_.Regli2Used;
    const TRegliCfgBytes at = RegliCfgBytes(second);
    const int32_t b1 = RegliCfgByte(s, 1);
    const int32_t b2 = RegliCfgByte(s, 2);
    const int32_t b4 = RegliCfgByte(s, 4);

    Select(AutoModeCombo, RegliAutoMode(s, caps_));
    PreloadLabel->setVisible(rules.PreloadVisible);
    PreloadCombo->setVisible(rules.PreloadVisible);
    Select(PreloadCombo, RegliCfgByte(s, at.Preload) & (second ? 0xFF : 0x7F));

    // Byte 2 packs three choices of two bits each: hysteresis in bits 7-6, step in 5-4 and period
    // in 3-2. For 0x9C they are 2, 1 and 3.
    Select(HysteresisCombo, (b2 >> 6) & 3);
    Select(StepCombo, (b2 >> 4) & 3);
    Select(PeriodCombo, (b2 >> 2) & 3);
    PeriodLabel->setVisible(rules.PeriodVisible);
    PeriodCombo->setVisible(rules.PeriodVisible);
    LightSourceLabel->setVisible(rules.LightSourceVisible);
    LightSourceCombo->setVisible(rules.LightSourceVisible);
    LightSourceCombo->setEnabled(rules.LightSourceEnabled);
    Select(LightSourceCombo, b4 & 3);
    const int32_t ramps = RegliCfgByte(s, at.RiseDecay);
    // One byte holds both ramps, rise in the low half and decay in the high half: 0x5A gives rise
    // 10 and decay 5.
    Select(RiseCombo, ramps & 15);
    Select(DecayCombo, ramps >> 4);

    const int32_t minimum = RegliMinLevel(s);
    Select(MinLevelCombo, minimum);
    SetBar(MinLevelBar, 0, 200, minimum);
    for (QWidget* w : {static_cast<QWidget*>(OffTimeLabel), static_cast<QWidget*>(OffTimeCombo),
                       static_cast<QWidget*>(OffLightLabel), static_cast<QWidget*>(OffLightCombo)}) {
        w->setVisible(rules.OffTimeVisible);
        w->setEnabled(rules.OffTimeVisible);
    }
    // Here the top bit is masked off in both layouts, unlike the preload and the normal and low
    // times, which are taken whole with Regli2Used.
    Select(OffTimeCombo, RegliCfgByte(s, at.OffTime) & 0x7F);
    Select(OffLightCombo, RegliCfgByte(s, at.OffLight));
    DMinLabel->setVisible(rules.DMinVisible);
    DMinCombo->setVisible(rules.DMinVisible);
    // The two bits are not shifted down, so the list's data are 0x00 to 0x30 in steps of 0x10.
    // Byte 4 also holds the light source in bits 1-0 and the InitAdaptBox flag in bit 6: 0x62
    // means source 2, item 0x20 and a ticked box.
    Select(DMinCombo, b4 & 0x30);

    for (QWidget* w : {static_cast<QWidget*>(MaxLabel), static_cast<QWidget*>(MaxLevelCombo),
                       static_cast<QWidget*>(MaxLevelBar)}) {
        w->setVisible(rules.MaxVisible);
        w->setEnabled(rules.MaxVisible);
    }
    const int32_t maxCode = RegliMaxCode(s, caps_);
    Select(MaxLevelCombo, maxCode);
    // The combo selects by the stored code but the bar runs over levels, so the code is converted
    // here. The bar's handler in BuildControls converts the other way, and the two must stay a
    // pair.
    SetBar(MaxLevelBar, 0, 200, RegliMaxLevelOfCode(maxCode));
    const int32_t offset = RegliCfgByte(s, at.Offset);
    Select(OffsetCombo, offset);
    OffsetBar->setValue(RegliOffsetBarPos(offset));
    for (QWidget* w : {static_cast<QWidget*>(InitLevelLabel), static_cast<QWidget*>(InitLevelCombo),
                       static_cast<QWidget*>(InitLevelBar)})
        w->setVisible(rules.InitLevelVisible);
    Select(InitLevelCombo, RegliCfgByte(s, 12));
    SetBar(InitLevelBar, 0, 200, RegliCfgByte(s, 12));
    InitAdaptBox->setVisible(rules.InitAdaptVisible);
    InitAdaptBox->setChecked((b4 & 0x40) != 0);

    // Power-on.
    const int32_t code = RegliPwrOnCode(s, caps_);
    // When power-on is not available the group is disabled and just the off radio remains visible
    // in it, since the dimm radio needs both of its conditions.
    PwrOnGroup->setEnabled(rules.PwrOnEnabled);
    for (QWidget* w : {PwrLowRadio, PwrNormalRadio, PwrAutoRadio, PwrRestoreRadio}) w->setVisible(rules.PwrOnEnabled);
    PwrDimmRadio->setVisible(rules.PwrOnDimmVisible && rules.PwrOnEnabled);
    Check(PwrOffRadio, code == rpOff);
    Check(PwrLowRadio, code == rpLow);
    Check(PwrNormalRadio, code == rpNormal);
    Check(PwrDimmRadio, code == rpDimm);
    // Automatic mode is a range of codes, from rpAuto up to but not including rpRestore, because
    // the times are part of the code. A code that fits none of the six tests leaves the whole
    // group without a mark.
    Check(PwrAutoRadio, code >= rpAuto && code < rpRestore);
    Check(PwrRestoreRadio, code >= rpRestore);
    // In automatic mode the low three bits say which times are added: 4 dimm, 2 normal, 1 low. A
    // remainder of 5 ticks the dimm and low boxes. In the other modes all three are shown cleared.
    const int32_t times = code >= rpAuto && code < rpRestore ? code & 7 : 0;
    for (QCheckBox* box : {PwrDimmTimeBox, PwrNormalTimeBox, PwrLowTimeBox}) box->setVisible(rules.PwrOnTimesVisible);
    PwrDimmTimeBox->setChecked((times & 4) != 0);
    PwrNormalTimeBox->setChecked((times & 2) != 0);
    PwrLowTimeBox->setChecked((times & 1) != 0);

    // Transmission; with DALI the choice of DALI alone or DALI and radio replaces the box.
    TxBox->setVisible(!rules.TxDaliRadios);
    TxBox->setEnabled(rules.TxEnabled);
    // The box and the two radios show the same bit 0x10 of byte 1. With the radios, a clear bit
    // means DALI alone and a set bit DALI with radio.
    TxBox->setChecked((b1 & 0x10) != 0);
    TxOnlyDaliRadio->setVisible(rules.TxDaliRadios);
    TxDaliRfRadio->setVisible(rules.TxDaliRadios);
    TxOnlyDaliRadio->setEnabled(rules.TxEnabled);
    TxDaliRfRadio->setEnabled(rules.TxEnabled);
    // The regulator number in the caption counts from 0 and changes with the selected regulator,
    // so the text is set at each refresh.
    TxOnlyDaliRadio->setText(L("Regli/Config/TxOnlyDALI") + " (G" + QString::number(source_.VybranaRegli) + ")");
    Check(TxOnlyDaliRadio, (b1 & 0x10) == 0);
    Check(TxDaliRfRadio, (b1 & 0x10) != 0);
    RepeatBox->setVisible(rules.RepeatAckVisible);
    AckBox->setVisible(rules.RepeatAckVisible);
    RepeatBox->setEnabled(rules.RepeatAckEnabled);
    AckBox->setEnabled(rules.RepeatAckEnabled);
    // Byte 1 carries repeat in 0x04 and acknowledge in 0x08 beside the transmission bit: 0x14
    // means transmit with repeat but without acknowledge.
    RepeatBox->setChecked((b1 & 0x04) != 0);
    AckBox->setChecked((b1 & 0x08) != 0);
}

// The common end of all Wire connections. RegliBoxWrite puts the value into the shadow and returns
// false when there is nothing to take over; the page is then redrawn without marking a change.
// After a successful write the owner's refresh runs, or the page's own when no owner has set one.
void TLuvo2RegliPage::RegliBoxClick(TRegliCtl ctl, int32_t value, QWidget* control) {
    if (updating_ || !source_.Shadow || !source_.Pomocne) return;
    if (!RegliBoxWrite(*source_.Shadow, *source_.Pomocne, caps_, ctl, value)) {
        UpdateRegliPage();  // a control left in a state the shadow does not hold shows it again
        return;
    }
    if (MarkChanged) MarkChanged();
    if (RefreshRequest) RefreshRequest();
    else UpdateRegliPage();
    // The refresh may have hidden or disabled the control that was used, so focus goes back to it
    // only if it can still take it.
    if (control && isVisible() && control->isVisible() && control->isEnabled()) control->setFocus();
}

// Applies a template to the whole shadow. Qt emits activated even when the current item is chosen
// again, so that applies the template again and marks the regulator changed.
void TLuvo2RegliPage::RegliTemplateChange(int index) {
    if (updating_ || !source_.Shadow || index < 0) return;
    ApplyRegliProfile(*source_.Shadow, source_.VybranaRegli, static_cast<uint32_t>(ComboItemData(TemplateCombo, index)),
                      caps_);
    if (MarkChanged) MarkChanged();
    if (RefreshRequest) RefreshRequest();
    else UpdateRegliPage();
}

// Curves live in the configuration record and not in the shadow, so a finished edit marks the
// record changed. A negative parameter keeps the editor from opening, and a result of 0 marks
// nothing. The refresh runs in each case, and lets the button change from create to edit once a
// record exists.
void TLuvo2RegliPage::RegliEditCurveBtnClick(bool normal) {
    if (updating_ || !source_.Shadow || !source_.CfgRec) return;
    const int32_t param = RegliCurveParam(*source_.Shadow, caps_, normal);
    if (param >= 0 && EditRegliCurve(this, source_.Prvek, *source_.CfgRec, param, CurveModal) != 0 &&
        MarkCfgRecChanged)
        MarkCfgRecChanged();
    if (RefreshRequest) RefreshRequest();
    else UpdateRegliPage();
}

// Call it once per form: it gives RegSheet its layout, and a Qt widget takes only one. The sheet
// owns the scroll area and through it the page, so the caller must not delete the returned
// pointer.
TLuvo2RegliPage* AttachLuvo2RegliPage(TLuvo2SetupForm& form) {
    QWidget* sheet = form.RegSheet;
    auto* holder = new QVBoxLayout(sheet);
    holder->setContentsMargins(0, 0, 0, 0);
    // The page is taller than the dialog's pages: it scrolls rather than squeezing its groups.
    auto* scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new TLuvo2RegliPage(scroll);
    scroll->setWidget(page);
    holder->addWidget(scroll);
    TLuvo2SetupModel& m = form.model;
    // Read anew at each call, so the marks and the refresh follow the regulator selected at that
    // moment. The clamp keeps the array index valid; a selection of -1 gives regulator 0.
    auto selected = [&m] { return static_cast<size_t>(std::clamp(m.VybranaRegli, 0, TLuvo2SetupModel::kRegulators - 1)); };
    page->MarkChanged = [&m, selected] { m.ChangeObjRegLiX[selected()] = true; };
    page->MarkCfgRecChanged = [&m] { m.ChangeCfgRec = true; };
    form.Hooks.UpdateRegliPage = [&form, &m, page, selected] {
        // The model's flag is set while the page is filled and stops a refresh that is triggered
        // from inside a refresh. The page's updating_ guards only the page itself.
        if (m.RegliCfgUpdateNow) return;
        const TLuvo2RegliCaps caps = RegliCapsOf(m);
        // Rebuilding the lists is left out while the device's abilities are unchanged. HasCaps
        // comes first because a new page has no lists yet, even if its default abilities happen to
        // equal the device's.
        if (!page->HasCaps() || !(caps == page->Caps())) page->SetCaps(caps);
        const size_t r = selected();
        page->SetSource({&m.NastaveniRegLi[r], &m.RegLiPomocneH[r], static_cast<int32_t>(r), m.Prvek, &m.CfgRec});
        page->ServiceShown = form.Advanced();
        m.RegliCfgUpdateNow = true;
        page->UpdateRegliPage();
        // The service view shows every regulator's shadow.
        QStringList service;
        // Both limits are needed: PocetRegli is the device's count, while the shadow array has
        // only kRegulators entries.
        for (int32_t i = 0; i < m.PocetRegli && i < TLuvo2SetupModel::kRegulators; ++i)
            service << Q(RegliServiceText(i, m.NastaveniRegLi[static_cast<size_t>(i)]));
        // Must come after UpdateRegliPage, which writes the text of the selected regulator alone
        // into the same label.
        page->ServiceLabel->setText(service.join("\n"));
        if (m.Regli2Used)
            form.RegChNameLabel->setText(L("Luvo/Info/ObjTypeRegli") + " [" + QString::number(r + 1) + "]");
        m.RegliCfgUpdateNow = false;
    };
    // The hook is looked up in the form at each call and not copied, so one that is replaced or
    // wrapped later is used from then on.
    page->RefreshRequest = [&form] { form.Hooks.UpdateRegliPage(); };
    return page;
}
