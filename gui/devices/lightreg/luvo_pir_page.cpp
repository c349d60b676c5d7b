#include "gui/devices/lightreg/luvo_pir_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/model/language.h"
#include "gui/common/combo_data.h"
#include "gui/common/typed_fields.h"
#include "gui/devices/lightreg/luvo_setup_form.h"
#include "gui/devices/lightreg/luvo_spin_edit.h"
#include "gui/devices/lightreg/luvo_tx_group.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString L(const std::string& key) { return Q(LngText(nullptr, key)); }

constexpr char kTimeWidest[] = "0:00:00.0";
constexpr char kLightWidest[] = "00000";

constexpr std::array<const char*, kLuvoActFields> kActKeys = {"Control/RegliMode", "Control/SetHighTime",
                                                               "Control/SetLowTime"};

// Selects the item, or nothing for -1 or a value no item holds; an open list keeps the user's choice.
void Select(QComboBox* combo, int index) {
    if (ComboDroppedDown(combo)) return;
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

}  // namespace

TLuvoPirPage::TLuvoPirPage(TLuvoSetupModel& model, TTypedFields& fields, QWidget* parent)
    : QWidget(parent), model_(model), fields_(fields) {
    BuildControls();
    SetTexts();
}

QGroupBox* TLuvoPirPage::ActionGroup(std::array<QComboBox*, kLuvoActFields>& combos,
                                     std::array<QLabel*, kLuvoActFields>& labels) {
    auto* group = new QGroupBox(RegControlGroup);
    auto* grid = new QGridLayout(group);
    for (size_t f = 0; f < combos.size(); ++f) {
        labels[f] = new QLabel(group);
        combos[f] = new QComboBox(group);
        combos[f]->setMinimumWidth(110);
        labels[f]->setBuddy(combos[f]);
        grid->addWidget(labels[f], static_cast<int>(f), 0);
        grid->addWidget(combos[f], static_cast<int>(f), 1);
        connect(combos[f], &QComboBox::activated, this, [this] { PirBoxClick(); });
    }
    grid->setColumnStretch(1, 1);
    return group;
}

void TLuvoPirPage::BuildControls() {
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    ParamGroup = new QGroupBox(this);
    auto* grid = new QGridLayout(ParamGroup);
    TimeLabel = new QLabel(ParamGroup);
    TimeEdit = new TLuvoSpinEdit(QString(), kTimeWidest, ParamGroup);
    LightLabel = new QLabel(ParamGroup);
    LightEdit = new TLuvoSpinEdit(QStringLiteral("lx"), kLightWidest, ParamGroup);
    SensLabel = new QLabel(ParamGroup);
    SensEdit = new QSpinBox(ParamGroup);
    SensEdit->setRange(kPirSensMin, kPirSensMax);
    ModeLabel = new QLabel(ParamGroup);
    ModeCombo = new QComboBox(ParamGroup);
    TimeLabel->setBuddy(TimeEdit->Edit);
    LightLabel->setBuddy(LightEdit->Edit);
    SensLabel->setBuddy(SensEdit);
    ModeLabel->setBuddy(ModeCombo);
    grid->addWidget(TimeLabel, 0, 0);
    grid->addWidget(TimeEdit, 0, 1);
    grid->addWidget(LightLabel, 1, 0);
    grid->addWidget(LightEdit, 1, 1);
    grid->addWidget(SensLabel, 2, 0);
    grid->addWidget(SensEdit, 2, 1, Qt::AlignLeft);
    grid->addWidget(ModeLabel, 3, 0);
    grid->addWidget(ModeCombo, 3, 1);
    TrimBox = new QCheckBox(ParamGroup);
    TcBox = new QCheckBox(ParamGroup);
    PonBox = new QCheckBox(ParamGroup);
    grid->addWidget(TrimBox, 4, 0, 1, 2);
    grid->addWidget(TcBox, 5, 0, 1, 2);
    grid->addWidget(PonBox, 6, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    left->addWidget(ParamGroup);
    for (size_t i = 0; i < SensorBoxes.size(); ++i) SensorBoxes[i] = new QCheckBox(QString("PIR_EN%1").arg(i), this);

    TxGroup = new TLuvoTxGroup(this);
    left->addWidget(TxGroup);
    left->addStretch(1);

    RegControlGroup = new QGroupBox(this);
    auto* reg = new QVBoxLayout(RegControlGroup);
    RegliRows = new QGridLayout;
    reg->addLayout(RegliRows);
    TModeBox = new QCheckBox(RegControlGroup);
    reg->addWidget(TModeBox);
    OnGroup = ActionGroup(OnCombos, OnLabels);
    OffGroup = ActionGroup(OffCombos, OffLabels);
    reg->addWidget(OnGroup);
    reg->addWidget(OffGroup);
    right->addWidget(RegControlGroup);
    right->addStretch(1);

    const auto show = [this] { UpdatePirPage(); };
    // The device holds the time as a code of the time table and the light as a device float.
    fields_.Bind(*TimeEdit->Edit, [this](const std::string& text) { return LuvoPirTakeTime(model_, text); }, show,
                 TypedStepSeconds);
    fields_.Bind(*LightEdit->Edit, [this](const std::string& text) { return LuvoPirTakeLight(model_, text); }, show,
                 TypedStepNumber);
    // The insensitivity box waits for the same pause in typing, and is taken when it is left.
    PirChangeTimer = fields_.PauseTimer();
    connect(PirChangeTimer, &QTimer::timeout, this, &TLuvoPirPage::TakeSens);
    connect(SensEdit, &QSpinBox::textChanged, this, [this] {
        if (filling_) return;
        sensTyped_ = true;
        PirChangeTimer->start();
    });
    connect(SensEdit, &QSpinBox::editingFinished, this, &TLuvoPirPage::TakeSens);
    connect(TimeEdit->Up, &QToolButton::clicked, this, [this] { Spin(TimeEdit->Edit, LuvoPirTimeSpin, true); });
    connect(TimeEdit->Down, &QToolButton::clicked, this, [this] { Spin(TimeEdit->Edit, LuvoPirTimeSpin, false); });
    connect(LightEdit->Up, &QToolButton::clicked, this, [this] { Spin(LightEdit->Edit, LuvoPirLightSpin, true); });
    connect(LightEdit->Down, &QToolButton::clicked, this, [this] { Spin(LightEdit->Edit, LuvoPirLightSpin, false); });
    connect(ModeCombo, &QComboBox::activated, this, [this] { PirBoxClick(); });
    for (QCheckBox* box : {TModeBox, TxGroup->TxBox, TxGroup->RepeatBox, TxGroup->AckBox, SensorBoxes[0], SensorBoxes[1],
                           SensorBoxes[2]})
        connect(box, &QCheckBox::clicked, this, [this] { PirBoxClick(); });
    for (QCheckBox* box : {TrimBox, TcBox, PonBox}) connect(box, &QCheckBox::clicked, this, [this] { TrimBoxClick(); });
}

void TLuvoPirPage::SetTexts() {
    ParamGroup->setTitle(L("Config/Parameters"));
    LightLabel->setText(L("Config/PIRLight"));
    TimeLabel->setText(L("Config/PIRTimer"));
    SensLabel->setText(L("Config/PIRInsensitivity"));
    ModeLabel->setText(L("Config/PIRMode"));
    ModeCombo->addItem(L("Config/PIRModeA"));
    ModeCombo->addItem(L("Config/PIRModeB"));
    TrimBox->setText(L("RxPir/Config/TrimSetup") + " (TIME,LIGHT)");
    TcBox->setText(L("RxPir/Config/TrimSetup") + " (SENS)");
    PonBox->setText(L("RxPir/Config/PIRPOn"));
    RegControlGroup->setTitle(L("Config/RegControl"));
    TModeBox->setText(L("Config/PIRTM"));
    OnGroup->setTitle(L("Config/PIROn"));
    OffGroup->setTitle(L("Config/PIROff"));
    for (size_t f = 0; f < kActKeys.size(); ++f) {
        OnLabels[f]->setText(L(kActKeys[f]));
        OffLabels[f]->setText(L(kActKeys[f]));
    }
    for (auto* combos : {&OnCombos, &OffCombos}) {
        for (int i = 0; i <= 5; ++i) (*combos)[0]->addItem(L("Control/RegliMode" + std::to_string(i)));
        for (size_t f = 1; f < combos->size(); ++f)
            for (int i = 0; i <= 2; ++i) (*combos)[f]->addItem(L("Control/SetXXXTime" + std::to_string(i)));
    }
    TxGroup->SetTexts(L("Base/Config/TxSetup"), L("Base/Config/Tx"), L("Base/Config/Repeat"), L("Base/Config/Ack"));
}

void TLuvoPirPage::UpdatePirPage() {
    if (filling_) return;
    filling_ = true;
    const TLuvoPirView v = LuvoPirView(model_);

    TrimBox->setChecked(v.Trim);
    for (const auto& [edit, text] : {std::pair{TimeEdit->Edit, Q(v.Time)}, std::pair{LightEdit->Edit, Q(v.Light)}}) {
        // With TRIM the device sets them: what was typed there goes. A number typed and not
        // taken yet stays until it is.
        if (v.TimeLightEnabled && fields_.Waiting(*edit)) continue;
        if (v.TimeLightEnabled) fields_.Show(*edit, text);
        else fields_.Reset(*edit, text);
    }
    TimeEdit->setEnabled(v.TimeLightEnabled);
    LightEdit->setEnabled(v.TimeLightEnabled);
    TcBox->setChecked(v.Tc);
    TcBox->setVisible(v.TcVisible);
    // The box holds the insensitivities the device takes, and a stored byte beyond them as it is.
    // A number typed beyond it stays as typed until the box takes it (leaving it, OK).
    if (!sensTyped_) {
        SensEdit->setRange(std::min<int>(kPirSensMin, v.Sens), std::max<int>(kPirSensMax, v.Sens));
        SensEdit->setValue(v.Sens);
    }
    SensEdit->setEnabled(v.SensEnabled);

    if (!ComboDroppedDown(ModeCombo)) ModeCombo->setCurrentIndex(v.ModeIndex);
    TimeLabel->setText(L(v.OnOff ? "Config/PIRTimer" : "Config/PIRTimerOn"));
    PonBox->setChecked(v.Pon);
    PonBox->setVisible(v.PonVisible);
    for (size_t i = 0; i < SensorBoxes.size(); ++i) SensorBoxes[i]->setChecked(v.Sensors[i]);
    TxGroup->Show(v.Tx);

    TModeBox->setChecked(v.TMode);
    TModeBox->setVisible(v.TModeVisible);
    TModeBox->setToolTip(Q(v.TModeHint));
    for (size_t f = 0; f < OnCombos.size(); ++f) {
        Select(OnCombos[f], v.On[f]);
        Select(OffCombos[f], v.Off[f]);
    }
    OnGroup->setEnabled(v.OnEnabled);
    OffGroup->setVisible(v.OffVisible);
    OffGroup->setEnabled(v.OffEnabled);
    filling_ = false;
}

// Nobody types (no typed value waits anywhere in the dialog) and no value that could not be read
// stands in an edit: the state display must not put the stored value over it.
bool TLuvoPirPage::Idle() const {
    return !filling_ && !sensTyped_ && !fields_.Waiting() && !fields_.Notes().Unreadable(TimeEdit->Edit) &&
           !fields_.Notes().Unreadable(LightEdit->Edit);
}

void TLuvoPirPage::UpdateFromState() {
    if (Idle()) UpdatePirPage();
}

void TLuvoPirPage::TakeSens() {
    if (filling_ || !sensTyped_) return;
    // A number beyond the box is kept at the nearest by the box itself once it is left or OK is
    // pressed, and said once then; the byte takes the same nearest value now, and the typed text
    // stays until then.
    const TTypedOutcome outcome = LuvoPirTakeSens(model_, SensEdit->cleanText().toStdString());
    sensTyped_ = !SensEdit->hasAcceptableInput();
    if (outcome.Read()) UpdatePirPage();
}

void TLuvoPirPage::Spin(QLineEdit* edit, void (*step)(TLuvoSetupModel&, bool), bool up) {
    if (filling_) return;
    fields_.Take(*edit);
    step(model_, up);
    // A step is a new value: whatever the field held before goes.
    fields_.Reset(*edit, edit->text());
    UpdatePirPage();
}

void TLuvoPirPage::TrimBoxClick() {
    if (filling_) return;
    // Taken before a waiting typed value is applied: applying shows the page again.
    const bool trim = TrimBox->isChecked();
    const bool tc = TcBox->isChecked();
    const bool pon = PonBox->isChecked();
    fields_.TakeAll();
    LuvoPirTrimClick(model_, trim, tc, pon);
    UpdatePirPage();
}

void TLuvoPirPage::PirBoxClick() {
    if (filling_) return;
    TLuvoPirBoxes b;
    b.ModeIndex = ModeCombo->currentIndex();
    for (size_t f = 0; f < OnCombos.size(); ++f) {
        b.On[f] = OnCombos[f]->currentIndex();
        b.Off[f] = OffCombos[f]->currentIndex();
    }
    b.TMode = TModeBox->isChecked();
    for (size_t i = 0; i < SensorBoxes.size(); ++i) b.Sensors[i] = SensorBoxes[i]->isChecked();
    b.Tx = TxGroup->Boxes();
    fields_.TakeAll();
    LuvoPirBoxClick(model_, b);
    UpdatePirPage();
}

TLuvoPirPage* AttachLuvoPirPage(TLuvoSetupForm& form) {
    auto* holder = new QVBoxLayout(form.PirPage);
    holder->setContentsMargins(0, 0, 0, 0);
    auto* page = new TLuvoPirPage(form.model, form.Fields, form.PirPage);
    holder->addWidget(page);
    // The three PIR sensors are a service setting: they sit in the debug area.
    auto* sensors = new QWidget(form.DebugArea);
    auto* row = new QHBoxLayout(sensors);
    for (QCheckBox* box : page->SensorBoxes) {
        box->setParent(sensors);
        row->addWidget(box);
    }
    form.DebugLayout->insertWidget(0, sensors);
    form.Hooks.UpdatePirPage = [page] { page->UpdatePirPage(); };
    form.Hooks.PirPageFromState = [page] { page->UpdateFromState(); };
    return page;
}
