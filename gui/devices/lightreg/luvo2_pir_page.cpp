/*
 * Shows and edits the PIR settings held in the setup model, together with the regulators'
 * reactions to the PIR. Data goes round in a loop: a control reports to PirBoxClick, PirBoxWrite
 * changes the model, and UpdatePirPage refills the page from the view that PirPageView computes.
 * Typed fields go through their bound take functions instead and are shown again by the same
 * refresh. The flag filling_ mutes the handlers while the page is being filled, and tab_ holds the
 * reaction tab that writes go to. AttachLuvo2PirPage creates the page and connects it to the setup
 * form through callbacks.
 */
#include "gui/devices/lightreg/luvo2_pir_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "gui/common/combo_data.h"
#include "gui/common/range_slider.h"
#include "gui/common/typed_fields.h"
#include "gui/devices/lightreg/luvo2_regli_page.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString L(const std::string& key) { return Q(LngText(nullptr, key)); }

void PutItems(QComboBox* combo, const std::vector<ComboListItem>& items) {
    // Clearing and adding move the current index, but the page's combos listen to activated, which
    // only the user raises, so a fill writes nothing to the model.
    combo->clear();
    for (const ComboListItem& item : items) combo->addItem(Q(item.text), item.data);
}

// Selects the item with the data, or nothing when the list lacks it or the value is -1.
void Select(QComboBox* combo, int data) {
    // An open list is left alone, since a refresh would otherwise move the selection while the
    // user is choosing.
    if (ComboDroppedDown(combo)) return;
    if (data < 0 || ComboSelectData(combo, data) < 0) combo->setCurrentIndex(-1);
}

QComboBox* NewCombo(QWidget* parent, int minimumWidth) {
    auto* combo = new QComboBox(parent);
    combo->setMaxVisibleItems(20);
    combo->setMinimumWidth(minimumWidth);
    return combo;
}

// Indexed by TPirReactField, like kRowOf, kFieldKeys and the combo and label arrays, so all of
// them must keep the same order.
constexpr std::array<TPirCtl, kPirReactFields> kActCtl = {TPirCtl::ActLevel, TPirCtl::ActLowTime,
                                                           TPirCtl::ActNormalTime, TPirCtl::ActDimmTime};
constexpr std::array<TPirCtl, kPirReactFields> kDeactCtl = {TPirCtl::DeactLevel, TPirCtl::DeactLowTime,
                                                             TPirCtl::DeactNormalTime, TPirCtl::DeactDimmTime};
// Rows of a reaction group, top down, by TPirReactField.
constexpr std::array<int, kPirReactFields> kRowOf = {0, 2, 1, 3};
// In field order, not row order: index 1, the low time, lands in row 2 and index 2, the high time,
// in row 1 through kRowOf.
constexpr std::array<const char*, kPirReactFields> kFieldKeys = {"Control/RegliMode", "Control/SetLowTime",
                                                                   "Control/SetHighTime", "Control/SetDimmTime"};

}  // namespace

// The order counts: SetTexts and BindFields dereference widgets that BuildControls creates. Model
// and fields are held by reference and must outlive the page.
TLuvo2PirPage::TLuvo2PirPage(TLuvo2SetupModel& model, TTypedFields& fields, QWidget* parent)
    : QWidget(parent), model_(model), fields_(fields) {
    BuildControls();
    SetTexts();
    BindFields();
}

void TLuvo2PirPage::BindFields() {
    // The typing pause, leaving a field, a page change and OK take what was typed.
    fields_.SetPause(kChangeDelayMs);
    PirChangeTimer = fields_.PauseTimer();
    const auto show = [this] { UpdatePirPage(); };
    // The device holds the time as a code of the time table and the light as a device float.
    fields_.Bind(*TimeEdit, [this](const std::string& text) { return PirTakeTime(model_, text); }, show, TypedStepSeconds);
    fields_.Bind(*LightEdit, [this](const std::string& text) { return PirTakeLight(model_, text); }, show, TypedStepNumber);
    fields_.Bind(*SensEdit, [this](const std::string& text) { return PirTakeSens(model_, text); }, show);
}

// Builds the four rows of one reaction group and fills the given arrays with their widgets.
// Activation and deactivation share the code and differ in the TPirCtl each combo reports.
// RegControlGroup must exist already, as it becomes the parent.
QGroupBox* TLuvo2PirPage::ReactionGroup(std::array<QComboBox*, 4>& combos, std::array<QLabel*, 4>& labels,
                                        bool activation) {
    auto* group = new QGroupBox(RegControlGroup);
    auto* grid = new QGridLayout(group);
    const std::array<TPirCtl, kPirReactFields>& ctls = activation ? kActCtl : kDeactCtl;
    for (size_t f = 0; f < combos.size(); ++f) {
        labels[f] = new QLabel(group);
        combos[f] = NewCombo(group, 100);
        grid->addWidget(labels[f], kRowOf[f], 0);
        grid->addWidget(combos[f], kRowOf[f], 1);
        // Field 0 is the level and gets the level list; the other three are times and share the
        // time action list.
        PutItems(combos[f], f == 0 ? PirLevelItems() : PirTimeActionItems());
        QComboBox* combo = combos[f];
        const TPirCtl ctl = ctls[f];
        connect(combo, &QComboBox::activated, this, [this, combo, ctl](int index) {
            PirBoxClick(ctl, index < 0 ? -1 : ComboItemData(combo, index), combo);
        });
    }
    grid->setColumnStretch(1, 1);
    return group;
}

// RegControlGroup is created before the ReactionGroup calls and ServiceBox before its label, since
// each is needed as a parent by then.
void TLuvo2PirPage::BuildControls() {
    auto* page = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    page->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    ParamGroup = new QGroupBox(this);
    auto* grid = new QGridLayout(ParamGroup);
    TimeLabel = new QLabel(ParamGroup);
    TimeCombo = NewCombo(ParamGroup, 90);
    TimeEdit = new QLineEdit(ParamGroup);
    TimeEdit->hide();
    LightLabel = new QLabel(ParamGroup);
    LightCombo = NewCombo(ParamGroup, 90);
    LightEdit = new QLineEdit(ParamGroup);
    LightEdit->hide();
    grid->addWidget(TimeLabel, 0, 0);
    grid->addWidget(TimeCombo, 0, 1, 1, 2);
    grid->addWidget(TimeEdit, 0, 3);
    grid->addWidget(LightLabel, 1, 0);
    grid->addWidget(LightCombo, 1, 1, 1, 2);
    grid->addWidget(LightEdit, 1, 3);
    SensLabel = new QLabel(ParamGroup);
    SensTrack = new TRangeSlider(ParamGroup);
    SensTrack->setMinimumWidth(120);
    SensValueLabel = new QLabel(ParamGroup);
    SensValueLabel->setMinimumWidth(30);
    // QLabel has no double-click signal, so eventFilter catches the event that toggles the
    // insensitivity field.
    SensValueLabel->installEventFilter(this);
    grid->addWidget(SensLabel, 2, 0);
    grid->addWidget(SensTrack, 2, 1, 1, 2);
    grid->addWidget(SensValueLabel, 2, 3);
    SensEditLabel = new QLabel(ParamGroup);
    SensEdit = new QLineEdit(ParamGroup);
    SensEdit->setMaximumWidth(60);
    SensEditLabel->setBuddy(SensEdit);
    SensEditLabel->hide();
    SensEdit->hide();
    grid->addWidget(SensEditLabel, 3, 0);
    grid->addWidget(SensEdit, 3, 1);
    auto* presets = new QGridLayout;
    for (size_t i = 0; i < PresetButtons.size(); ++i) {
        PresetButtons[i] = new QPushButton(ParamGroup);
        // Two per row: button 3 goes to row 1, column 1.
        presets->addWidget(PresetButtons[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
        QPushButton* button = PresetButtons[i];
        // The Tag is read at the click, not captured, because SetPresets rewrites it once the
        // device layout is known.
        connect(button, &QPushButton::clicked, this,
                [this, button] { PirBoxClick(TPirCtl::Preset, button->property("Tag").toInt(), button); });
    }
    grid->addLayout(presets, 4, 0, 1, 4);
    ModeLabel = new QLabel(ParamGroup);
    ModeCombo = NewCombo(ParamGroup, 90);
    grid->addWidget(ModeLabel, 5, 0);
    grid->addWidget(ModeCombo, 5, 1, 1, 2);
    PowerUpBox = new QCheckBox(ParamGroup);
    TrimBox = new QCheckBox(ParamGroup);
    SensOnDeviceBox = new QCheckBox(ParamGroup);
    grid->addWidget(PowerUpBox, 6, 0, 1, 4);
    grid->addWidget(TrimBox, 7, 0, 1, 4);
    grid->addWidget(SensOnDeviceBox, 8, 0, 1, 4);
    ServiceBox = new QWidget(this);
    ServiceBox->hide();  // until the service panel places it
    auto* service = new QVBoxLayout(ServiceBox);
    service->setContentsMargins(0, 0, 0, 0);
    auto* sensors = new QHBoxLayout;
    for (size_t i = 0; i < SensorBoxes.size(); ++i) {
        SensorBoxes[i] = new QCheckBox(QString("PIR_EN%1").arg(i), ServiceBox);
        sensors->addWidget(SensorBoxes[i]);
    }
    sensors->addStretch(1);
    service->addLayout(sensors);
    grid->setColumnStretch(2, 1);
    left->addWidget(ParamGroup);

    TxGroup = new QGroupBox(this);
    auto* tx = new QVBoxLayout(TxGroup);
    TxBox = new QCheckBox(TxGroup);
    RepeatBox = new QCheckBox(TxGroup);
    AckBox = new QCheckBox(TxGroup);
    tx->addWidget(TxBox);
    tx->addWidget(RepeatBox);
    tx->addWidget(AckBox);
    left->addWidget(TxGroup);
    left->addStretch(1);

    RegControlGroup = new QGroupBox(this);
    auto* reg = new QVBoxLayout(RegControlGroup);
    TModeBox = new QCheckBox(RegControlGroup);
    reg->addWidget(TModeBox);
    RegControlTabSet = new QTabBar(RegControlGroup);
    RegControlTabSet->setExpanding(false);
    reg->addWidget(RegControlTabSet);
    ActGroup = ReactionGroup(ActCombos, ActLabels, true);
    DeactGroup = ReactionGroup(DeactCombos, DeactLabels, false);
    reg->addWidget(ActGroup);
    reg->addWidget(DeactGroup);
    right->addWidget(RegControlGroup);
    right->addStretch(1);

    ServiceLabel = new QLabel(ServiceBox);
    ServiceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    service->addWidget(ServiceLabel);
    page->addStretch(1);

    auto wireCombo = [this](QComboBox* combo, TPirCtl ctl) {
        connect(combo, &QComboBox::activated, this, [this, combo, ctl](int index) {
            PirBoxClick(ctl, index < 0 ? -1 : ComboItemData(combo, index), combo);
        });
    };
    wireCombo(TimeCombo, TPirCtl::Time);
    wireCombo(LightCombo, TPirCtl::Light);
    // The mode items carry no data, so the index itself is the value: 0 for the first mode, 1 for
    // the second.
    connect(ModeCombo, &QComboBox::activated, this, [this](int index) { PirBoxClick(TPirCtl::Mode, index, ModeCombo); });
    // Unlike activated and clicked, valueChanged also fires when the program sets the value or
    // range, so this handler depends on the filling_ check in PirBoxClick.
    connect(SensTrack, &QSlider::valueChanged, this, [this](int pos) { PirBoxClick(TPirCtl::SensTrack, pos, SensTrack); });
    auto wireBox = [this](QCheckBox* box, TPirCtl ctl) {
        connect(box, &QCheckBox::clicked, this, [this, box, ctl](bool checked) { PirBoxClick(ctl, checked ? 1 : 0, box); });
    };
    wireBox(TxBox, TPirCtl::Tx);
    wireBox(RepeatBox, TPirCtl::Repeat);
    wireBox(AckBox, TPirCtl::Ack);
    wireBox(SensorBoxes[0], TPirCtl::Sensor0);
    wireBox(SensorBoxes[1], TPirCtl::Sensor1);
    wireBox(SensorBoxes[2], TPirCtl::Sensor2);
    wireBox(TrimBox, TPirCtl::Trim);
    wireBox(SensOnDeviceBox, TPirCtl::SensOnDevice);
    wireBox(PowerUpBox, TPirCtl::PowerUp);
    wireBox(TModeBox, TPirCtl::TMode);
    connect(RegControlTabSet, &QTabBar::currentChanged, this, [this](int index) {
        // FillTabs raises currentChanged too when it adds, removes or selects tabs; without this
        // check tab_ would be overwritten in the middle of a fill.
        if (filling_) return;
        // An empty tab bar reports -1, which counts as the first tab.
        tab_ = std::max(index, 0);
        UpdatePirPage();
    });
}

// Sets the texts and lists that do not depend on the device. TimeLabel gets just a first caption
// here; UpdatePirPage replaces it according to the mode.
void TLuvo2PirPage::SetTexts() {
    ParamGroup->setTitle(L("Config/Parameters"));
    LightLabel->setText(L("Config/PIRLight"));
    TimeLabel->setText(L("Config/PIRTimer"));
    SensEditLabel->setText(L("RxPir/Config/PIRInsensitivity"));
    // The hidden time and light fields are named as the lists that stand for them.
    TimeEdit->setAccessibleName(L("Config/PIRTimer"));
    LightEdit->setAccessibleName(L("Config/PIRLight"));
    SensLabel->setText(L("RxPir/Config/PIRSensitivity"));
    ModeLabel->setText(L("Config/PIRMode"));
    ModeCombo->clear();
    ModeCombo->addItem(L("Config/PIRModeA"));
    ModeCombo->addItem(L("Config/PIRModeB"));
    PowerUpBox->setText(L("RxPir/Config/PIRPOn"));
    TrimBox->setText(L("RxPir/Config/TrimSetup") + " (TIME,LIGHT)");
    SensOnDeviceBox->setText(L("RxPir/Config/TrimSetup") + " (SENS)");
    RegControlGroup->setTitle(L("Config/RegControl"));
    TModeBox->setText(L("Config/PIRTM"));
    ActGroup->setTitle(L("Config/PIROn"));
    DeactGroup->setTitle(L("Config/PIROff"));
    for (size_t f = 0; f < kFieldKeys.size(); ++f) {
        ActLabels[f]->setText(L(kFieldKeys[f]));
        DeactLabels[f]->setText(L(kFieldKeys[f]));
    }
    // The time rows sit under the automatic-times caption.
    ActLabels[1]->setToolTip(L("Regli/Config/AutoTimes"));
    TxGroup->setTitle(L("Base/Config/TxSetup"));
    TxBox->setText(L("Base/Config/Tx"));
    RepeatBox->setText(L("Base/Config/Repeat"));
    AckBox->setText(L("Base/Config/Ack"));

    // The debug mode is read when the list is built. UpdatePirPage adds codes the list lacks as
    // they occur.
    PutItems(TimeCombo, PirTimeItems(GetDbgMode() != 0));
    PutItems(LightCombo, PirLightItems());
}

// Runs at each refresh. Tag is the value PirBoxClick receives for a preset, while Shown is the
// number in the caption; the two are separate.
void TLuvo2PirPage::SetPresets() {
    // By the device's layout, known only once the dialog has opened the device.
    const bool newRange = model_.IsNewLayout(false) || model_.HasFeature(lf2RL);
    const std::array<TPirPreset, 4> presets = PirPresets(newRange);
    for (size_t i = 0; i < presets.size(); ++i) {
        PresetButtons[i]->setProperty("Tag", presets[i].Tag);
        PresetButtons[i]->setText(QString::number(presets[i].Shown) + ": " + L(presets[i].Key));
        PresetButtons[i]->setToolTip(L(std::string(presets[i].Key) + "Hint"));
    }
}

void TLuvo2PirPage::SetPirSensRange() {
    // isHidden() gives the field's own flag; isVisible() would also be false whenever the page's
    // tab is in the background.
    const TPirBand band = PirSensBand(model_.IsNewLayout(false), model_.isRegliServiceMode || !SensEdit->isHidden());
    // The old value is restored rather than cleared because UpdatePirPage calls this in the middle
    // of its own fill. setRange may clamp the slider's value and raise valueChanged, which would
    // otherwise be written to the model as if the user had moved it.
    const bool was = filling_;
    filling_ = true;
    SensTrack->setRange(band.Min, band.Max);
    SensTrack->SetSelection(band.SelStart, band.SelEnd);
    filling_ = was;
}

bool TLuvo2PirPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SensValueLabel && event->type() == QEvent::MouseButtonDblClick) {
        PirSensValueLabelDblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Toggles the insensitivity field. Its visibility must change before SetPirSensRange, which reads
// it to choose the band; the refresh then shows the value within the new range.
void TLuvo2PirPage::PirSensValueLabelDblClick() {
    const bool show = SensEdit->isHidden();
    if (!show) {
        // What was typed is taken before the field goes; a hidden field holds nothing OK would say.
        fields_.Take(*SensEdit);
        fields_.Reset(*SensEdit, SensEdit->text());
    }
    SensEdit->setVisible(show);
    SensEditLabel->setVisible(show);
    SetPirSensRange();
    UpdatePirPage();
}

// Fills the page from one PirPageView result, so visibility, enabling and values agree with each
// other. Setting them raises some of the page's own signals, and filling_ keeps those from being
// written back. There must be no return between setting and clearing the flag, or the page would
// stop reacting to its controls.
void TLuvo2PirPage::UpdatePirPage() {
    if (filling_) return;
    filling_ = true;
    TLuvo2SetupModel& m = model_;
    TPirViewInput in;
    // Without the callback the view works with the default state of TPirViewInput.
    if (PirStateImage) in.State = PirStateOf(PirStateImage());
    in.Tab = tab_;
    in.DbgFcn = DbgFcnOn();
    in.SensEditShown = !SensEdit->isHidden();
    const TPirPageView v = PirPageView(m, in);

    ServiceLabel->setText("PirCfg:" + Q(BytesToHexAnsiAll(std::span<const uint8_t>(m.NastaveniPIR), "")));

    SetPresets();
    TrimBox->setVisible(v.TrimVisible);
    TrimBox->setChecked(v.Trim);
    for (QComboBox* combo : {TimeCombo, LightCombo}) {
        combo->setEnabled(v.TimeLightEnabled);
        combo->setPlaceholderText("?");
    }
    // ComboSelectData already selects a known code as part of the test. A code the list lacks gets
    // an item of its own, so the stored value stays visible; a negative code clears the selection
    // and leaves the "?" placeholder.
    if (v.Time >= 0 && ComboSelectData(TimeCombo, v.Time) < 0)
        ComboSelectOrInsertData(TimeCombo, v.Time, Q(PirTimeMissingText(v.Time)));
    else if (v.Time < 0) Select(TimeCombo, -1);
    if (v.Light >= 0 && ComboSelectData(LightCombo, v.Light) < 0)
        ComboSelectOrInsertData(LightCombo, v.Light, Q(PirLightMissingText(v.Light)));
    else if (v.Light < 0) Select(LightCombo, -1);
    TimeLabel->setText(L(v.OnOffMode ? "Config/PIRTimer" : "Config/PIRTimerOn"));

    SensOnDeviceBox->setVisible(v.SensOnDeviceVisible);
    SensOnDeviceBox->setChecked(v.SensOnDevice);
    // The range must be set before the value, since a slider clamps setValue to the range it has
    // at that moment.
    SetPirSensRange();
    SensTrack->setEnabled(v.SensEnabled);
    SensTrack->setValue(v.Track);
    SensEdit->setEnabled(v.SensEnabled);
    for (QPushButton* button : PresetButtons) button->setEnabled(v.SensEnabled);
    ShowSens(v);
    // The number comes from the view, not from the slider, so it stays right even where the slider
    // clamps the value.
    SensValueLabel->setText(QString::number(v.Track));
    SensValueLabel->setStyleSheet(v.TrackOutOfBand ? "color: red" : QString());

    ModeCombo->setCurrentIndex(v.ModeIndex);
    ModeCombo->setEnabled(v.ModeEnabled);
    PowerUpBox->setVisible(v.PowerUpVisible);
    PowerUpBox->setChecked(v.PowerUp);
    for (size_t i = 0; i < SensorBoxes.size(); ++i) {
        SensorBoxes[i]->setChecked(v.Sensors[i]);
    }

    TxGroup->setVisible(v.TxVisible);
    TxBox->setChecked(v.Tx);
    TxBox->setEnabled(v.TxEnabled);
    RepeatBox->setChecked(v.Repeat);
    AckBox->setChecked(v.Ack);
    RepeatBox->setEnabled(v.RepeatAckEnabled);
    AckBox->setEnabled(v.RepeatAckEnabled);
    RepeatBox->setVisible(v.RepeatVisible);

    RegControlGroup->setVisible(v.RegControlVisible);
    TModeBox->setVisible(v.TModeVisible);
    TModeBox->setChecked(v.TMode);
    TModeBox->setToolTip(Q(v.TModeHint));
    FillTabs(v);
    FillReactions(v);
    filling_ = false;
}

void TLuvo2PirPage::ShowSens(const TPirPageView& v) {
    const QString text = QString::number(v.Sens);
    // With the sensitivity set on the device the field shows the device's value, whatever it held.
    if (!v.SensEnabled) return fields_.Reset(*SensEdit, text);
    // A number typed and not taken yet stays until it is.
    if (!fields_.Waiting(*SensEdit)) fields_.Show(*SensEdit, text);
}

// The first tab stands for all regulators, or for the single one when RegCount is 1; tab i above 0
// is regulator i - 1. With RegCount 2 and Tabs 3 the captions are all, regulator 0, regulator 1.
// Without RegTabCaption, regulator 0 reads "[1]".
void TLuvo2PirPage::FillTabs(const TPirPageView& v) {
    QStringList captions;
    auto caption = [this](int r) { return RegTabCaption ? RegTabCaption(r) : QString("[%1]").arg(r + 1); };
    captions << (v.RegCount == 1 ? caption(0) : L("Luvo/RxPir/Config/RegControlAll"));
    for (int i = 1; i < v.Tabs; ++i) captions << caption(i - 1);
    while (RegControlTabSet->count() > captions.size()) RegControlTabSet->removeTab(RegControlTabSet->count() - 1);
    while (RegControlTabSet->count() < captions.size()) RegControlTabSet->addTab(QString());
    for (int i = 0; i < captions.size(); ++i) RegControlTabSet->setTabText(i, captions[i]);
    // The view decides the tab, which need not be the one asked for; storing it keeps later writes
    // on the tab that is shown.
    tab_ = v.Tab;
    RegControlTabSet->setCurrentIndex(tab_);
}

// Select blanks a combo whose value is negative or not in its list, unlike the time and light
// lists, which get an extra item.
void TLuvo2PirPage::FillReactions(const TPirPageView& v) {
    for (size_t f = 0; f < ActCombos.size(); ++f) {
        Select(ActCombos[f], v.Act[f]);
        Select(DeactCombos[f], v.Deact[f]);
    }
    // The dimming time row is shown or hidden as a whole, both combos with their labels, so no
    // caption is left without its list.
    const size_t dimm = static_cast<size_t>(TPirReactField::DimmTime);
    for (QWidget* w : {static_cast<QWidget*>(ActCombos[dimm]), static_cast<QWidget*>(ActLabels[dimm]),
                       static_cast<QWidget*>(DeactCombos[dimm]), static_cast<QWidget*>(DeactLabels[dimm])})
        w->setVisible(v.DimmTimeVisible);
    ActGroup->setEnabled(v.ActEnabled);
    DeactGroup->setVisible(v.DeactVisible);
    DeactGroup->setEnabled(v.DeactEnabled);
}

// Takes a user's change to the model. The page is refreshed whatever PirBoxWrite returns, so a
// value that was not taken falls back to the stored one. tab_ tells the write which reaction tab
// is meant; a null control skips the enabled check.
void TLuvo2PirPage::PirBoxClick(TPirCtl ctl, int32_t value, QWidget* control) {
    if (filling_) return;
    if (control && !control->isEnabled()) return;
    // A full copy, because a change on this page can alter the regulators' settings as well;
    // comparing it afterwards limits RegulatorsChanged to real differences.
    const auto shadowsBefore = model_.NastaveniRegLi;
    if (PirBoxWrite(model_, ctl, value, tab_) && (ctl == TPirCtl::SensTrack || ctl == TPirCtl::Preset))
        fields_.Reset(*SensEdit, SensEdit->text());  // the edit shows another insensitivity now
    UpdatePirPage();
    // Comes last, when this page is already filled from the new model and filling_ is clear again.
    if (RegulatorsChanged && shadowsBefore != model_.NastaveniRegLi) RegulatorsChanged();
}

// fields_ is the set handed in by the form, so TakeAll covers whatever is bound to it, not just
// this page's three fields.
void TLuvo2PirPage::PirChangeTimerTimer() { fields_.TakeAll(); }

// Puts the page in a scroll area on the form's PIR sheet and installs the callbacks. The sheet
// must have no layout yet, since Qt refuses a second one, so this is called once per form. The
// parent chain owns the widgets; the callbacks capture the form or the page and must not be called
// after either is gone.
TLuvo2PirPage* AttachLuvo2PirPage(TLuvo2SetupForm& form) {
    QWidget* sheet = form.PirPage;
    auto* holder = new QVBoxLayout(sheet);
    holder->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    TLuvo2SetupModel& m = form.model;
    auto* page = new TLuvo2PirPage(m, form.Fields, scroll);
    scroll->setWidget(page);
    holder->addWidget(scroll);
    page->RegTabCaption = [&form](int r) {
        if (r < 0 || r >= TLuvo2SetupForm::kRegulatorTabs) return QString();
        // Looked up by widget, as a tab's position in PageControl need not equal r.
        return form.PageControl->tabText(form.PageControl->indexOf(form.RegTabs[static_cast<size_t>(r)]));
    };
    page->PirStateImage = [&m]() -> std::vector<uint8_t> {
        if (!m.Prvek) return {};
        // The PIR is the device's object 0; with no device or no such object the state image is
        // empty.
        const TTOLKObject* pir = m.Prvek->ObjectOfIndex(0);
        return pir ? pir->MemState : std::vector<uint8_t>{};
    };
    page->RegulatorsChanged = [&form] {
        // The hook is tested at the call, not at attachment, so the regulator page may be attached
        // later.
        if (form.Hooks.UpdateRegliPage) form.Hooks.UpdateRegliPage();
    };
    form.Hooks.UpdatePirPage = [&form, &m, page] {
        // Computed with default input and used for PageVisible alone; the page then computes its
        // own view with the live state and tab.
        const TPirPageView v = PirPageView(m, {});
        form.PageControl->setTabVisible(form.PageControl->indexOf(form.PirPage), v.PageVisible);
        page->UpdatePirPage();
    };
    return page;
}
