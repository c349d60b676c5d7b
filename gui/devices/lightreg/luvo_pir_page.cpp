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
#include "gui/common/typed_field_notes.h"
#include "gui/common/validated_edits.h"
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

TLuvoPirPage::TLuvoPirPage(TLuvoSetupModel& model, TTypedFieldNotes& notes, QWidget* parent)
    : QWidget(parent), model_(model), notes_(notes) {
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
    notes_.Watch(TimeEdit->Edit);
    notes_.Watch(LightEdit->Edit);
    SensLabel->setBuddy(SensEdit);
    notes_.Watch(SensEdit->findChild<QLineEdit*>());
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

    PirChangeTimer = new QTimer(this);
    PirChangeTimer->setSingleShot(true);
    PirChangeTimer->setInterval(kChangeDelayMs);
    connect(PirChangeTimer, &QTimer::timeout, this, &TLuvoPirPage::PirChangeTimerTimer);
    for (QLineEdit* edit : {TimeEdit->Edit, LightEdit->Edit}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { PirEditChange(); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { PirEditExit(edit); });
    }
    connect(SensEdit, &QSpinBox::textChanged, this, [this] { PirEditChange(); });
    connect(SensEdit, &QSpinBox::editingFinished, this, [this] { PirEditExit(SensEdit); });
    connect(TimeEdit->Up, &QToolButton::clicked, this, [this] { Spin(LuvoPirTimeSpin, true); });
    connect(TimeEdit->Down, &QToolButton::clicked, this, [this] { Spin(LuvoPirTimeSpin, false); });
    connect(LightEdit->Up, &QToolButton::clicked, this, [this] { Spin(LuvoPirLightSpin, true); });
    connect(LightEdit->Down, &QToolButton::clicked, this, [this] { Spin(LuvoPirLightSpin, false); });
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
    TimeEdit->Edit->setText(Q(v.Time));
    LightEdit->Edit->setText(Q(v.Light));
    TimeEdit->setEnabled(v.TimeLightEnabled);
    LightEdit->setEnabled(v.TimeLightEnabled);
    TcBox->setChecked(v.Tc);
    TcBox->setVisible(v.TcVisible);
    // The box holds the insensitivities the device takes, and a stored byte beyond them as it is.
    SensEdit->setRange(std::min<int>(kPirSensMin, v.Sens), std::max<int>(kPirSensMax, v.Sens));
    SensEdit->setValue(v.Sens);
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
    PirChangeTimer->stop();
    filling_ = false;
}

// A value that could not be read keeps its edit too: the state display must not put the stored
// value over it.
bool TLuvoPirPage::Idle() const { return !filling_ && !PirChangeTimer->isActive() && invalidEdit_ == nullptr; }

void TLuvoPirPage::UpdateFromState() {
    if (Idle()) UpdatePirPage();
}

void TLuvoPirPage::PirEditChange() {
    if (filling_) return;
    model_.ChangeObjPIR = true;
    PirChangeTimer->start();
}

void TLuvoPirPage::PirEditExit(const QWidget* edit) {
    if (filling_ || !PirChangeTimer->isActive()) return;
    // Editing that ends with the edit still focused is Return, which presses OK; OK reads the
    // typed values itself, and reading them here as well would say twice what cannot be read.
    if (edit && edit->hasFocus()) return;
    PirChangeTimerTimer();
}

bool TLuvoPirPage::ApplyPending() {
    // A value refused before is read again: it may have been mended, or the page shown anew.
    if (!PirChangeTimer->isActive() && invalidEdit_ == nullptr) return true;
    PirChangeTimerTimer();
    return invalidEdit_ == nullptr;
}

void TLuvoPirPage::FocusInvalid() {
    if (!invalidEdit_) return;
    invalidEdit_->setFocus();
    invalidEdit_->selectAll();
}

void TLuvoPirPage::ShowInvalid(QLineEdit* edit) {
    invalidEdit_ = edit;
    RefuseTypedText(*window(), edit, kLuvoInvalidValue);
}

void TLuvoPirPage::PirChangeTimerTimer() {
    PirChangeTimer->stop();
    invalidEdit_ = nullptr;
    TLuvoPirTyped typed;
    typed.Light = LightEdit->Edit->text().toStdString();
    typed.Time = TimeEdit->Edit->text().toStdString();
    typed.Sens = SensEdit->cleanText().toStdString();
    TLuvoPirKept kept;
    const TLuvoPirTypedResult result = LuvoPirTypedWrite(model_, typed, &kept);
    if (result == TLuvoPirTypedResult::Ok) {
        UpdatePirPage();
        // A value beyond its field keeps the nearest end: its hint says so, and OK once more.
        notes_.Took(LightEdit->Edit, kept.Light);
        notes_.Took(TimeEdit->Edit, kept.Time);
        notes_.Took(SensEdit->findChild<QLineEdit*>(), kept.Sens);
        return;
    }
    if (result == TLuvoPirTypedResult::BadLight) ShowInvalid(LightEdit->Edit);
    if (result == TLuvoPirTypedResult::BadTime) ShowInvalid(TimeEdit->Edit);
    if (result == TLuvoPirTypedResult::BadSens) ShowInvalid(SensEdit->findChild<QLineEdit*>());
}

void TLuvoPirPage::Spin(void (*step)(TLuvoSetupModel&, bool), bool up) {
    if (filling_ || !ApplyPending()) return;
    step(model_, up);
    UpdatePirPage();
}

void TLuvoPirPage::TrimBoxClick() {
    if (filling_) return;
    // Taken before a waiting typed value is applied: applying shows the page again.
    const bool trim = TrimBox->isChecked();
    const bool tc = TcBox->isChecked();
    const bool pon = PonBox->isChecked();
    if (!ApplyPending()) return ShowKeepingTyped();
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
    if (!ApplyPending()) return ShowKeepingTyped();
    LuvoPirBoxClick(model_, b);
    UpdatePirPage();
}

void TLuvoPirPage::ShowKeepingTyped() {
    // The click is not taken; the typed texts stay for the user to mend.
    QLineEdit* sens = SensEdit->findChild<QLineEdit*>();
    const std::array<std::pair<QLineEdit*, QString>, 3> typed = {
        {{TimeEdit->Edit, TimeEdit->Edit->text()}, {LightEdit->Edit, LightEdit->Edit->text()}, {sens, sens->text()}}};
    UpdatePirPage();
    filling_ = true;
    for (const auto& [edit, text] : typed) edit->setText(text);
    filling_ = false;
    if (invalidEdit_) {
        invalidEdit_->setFocus();
        invalidEdit_->selectAll();
    }
}

TLuvoPirPage* AttachLuvoPirPage(TLuvoSetupForm& form) {
    auto* holder = new QVBoxLayout(form.PirPage);
    holder->setContentsMargins(0, 0, 0, 0);
    auto* page = new TLuvoPirPage(form.model, form.Notes, form.PirPage);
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
