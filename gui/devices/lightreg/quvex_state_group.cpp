/*
 * Builds the presence and light displays of the state area plus a separate identification row,
 * then keeps them current from the model. Attaching the group places its widgets in the form's
 * layouts and chains caption filling and state refreshing onto the form's hooks. A refresh paints
 * the PIR side first, because its sensor-fault result feeds the light side. Button clicks go the
 * other way, from the row through the model's control function to the form's command hook.
 */
#include "gui/devices/lightreg/quvex_state_group.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/devices/lightreg/quvex_state_view.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "gui/common/range_slider.h"
#include "gui/devices/lightreg/light_state_marks.h"
#include "gui/devices/lightreg/quvex_setup_form.h"

namespace {

// QString::fromStdString reads the bytes as UTF-8, so texts passed here must be in that encoding.
QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kMarkHeight = 26;
// Full scale of the countdown bar: a value of 51 fills a fifth of it. QProgressBar ignores values
// outside its range, so a larger one would leave the bar where it was.
constexpr int kTimerMax = 255;
constexpr int kBarHeight = 16;
constexpr int kBoxWidth = 190;

// The label starts hidden and without text; FillCaptions sets the wording and the state updates
// switch the visibility.
QLabel* ErrorLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setStyleSheet(QStringLiteral("color: red"));
    label->setVisible(false);
    return label;
}

}  // namespace

// The form must already have its DeviceStateGroup, which becomes the parent here. The boxes have
// to be built before they go into the row. The identification panel belongs to identParent
// instead, so it is not a child of this widget.
TQuvexStateGroup::TQuvexStateGroup(TQuvexSetupForm& form, QWidget* identParent)
    : QWidget(form.DeviceStateGroup), form_(form), model_(form.model) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    BuildPir();
    BuildLight();
    row->addWidget(PirBox, 1);
    row->addWidget(LightBox, 1);
    BuildIdent(identParent);
}

void TQuvexStateGroup::BuildPir() {
    PirBox = new QGroupBox(this);
    PirBox->setMinimumWidth(kBoxWidth);
    auto* pir = new QVBoxLayout(PirBox);
    // Until the device reports its PIR state the marks say they do not know.
    PirMark = NewStateMark(PirBox, kMarkHeight);
    PirMark->setText(QStringLiteral("?"));
    PirLightMark = NewStateMark(PirBox, kMarkHeight);
    PirLightMark->setText(QStringLiteral("?"));
    pir->addWidget(PirMark);
    pir->addWidget(PirLightMark);
    // The loop variable is a reference to the pointer, so each new label lands in the array. Its
    // position ties it to the caption and the ElementError entry of the same index.
    for (QLabel*& label : PirErrLabels) {
        label = ErrorLabel(PirBox);
        pir->addWidget(label);
    }
    // The switch-off countdown carries its time in the bar and as its hint.
    PirTimerBar = new QProgressBar(PirBox);
    PirTimerBar->setRange(0, kTimerMax);
    PirTimerBar->setMaximumHeight(kBarHeight);
    PirTimerBar->setAlignment(Qt::AlignCenter);
    PirTimerBar->setVisible(false);
    pir->addWidget(PirTimerBar);
    pir->addStretch(1);
}

void TQuvexStateGroup::BuildLight() {
    LightBox = new QGroupBox(this);
    LightBox->setMinimumWidth(kBoxWidth);
    auto* light = new QGridLayout(LightBox);
    LightValueLabel = new QLabel(QStringLiteral("?"), LightBox);
    QFont big = LightValueLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    LightValueLabel->setFont(big);
    LightSensorLabel = new QLabel(LightBox);
    LightSensorLabel->setVisible(false);
    LightTrack = new TRangeSlider(LightBox);
    LightTrack->setOrientation(Qt::Horizontal);
    LightTrack->setRange(0, kQuvexLightTrackMax);
    LightTrack->SetSliderVisible(false);
    // The track is a display: without focus and with mouse events passing through, the user cannot
    // move it, and UpdateLight sets its position.
    LightTrack->setFocusPolicy(Qt::NoFocus);
    LightTrack->setAttribute(Qt::WA_TransparentForMouseEvents);
    LightErrLabel = ErrorLabel(LightBox);
    light->addWidget(LightValueLabel, 0, 0);
    light->addWidget(LightSensorLabel, 0, 1, Qt::AlignRight);
    light->addWidget(LightTrack, 1, 0, 1, 2);
    LightDbgLabel = new QLabel(LightBox);
    LightDbgLabel->setVisible(false);
    light->addWidget(LightErrLabel, 2, 0, 1, 2);
    light->addWidget(LightDbgLabel, 3, 0, 1, 2);
    // The empty row 4 takes the spare height and keeps the rows above it together at the top.
    light->setRowStretch(4, 1);
}

void TQuvexStateGroup::BuildIdent(QWidget* parent) {
    IdentPanel = new QWidget(parent);
    auto* ident = new QHBoxLayout(IdentPanel);
    ident->setContentsMargins(0, 0, 0, 0);
    IdentTimeCombo = new QComboBox(IdentPanel);
    IdentGoBitBtn = new QPushButton(IdentPanel);
    IdentStopBitBtn = new QPushButton(IdentPanel);
    ident->addWidget(IdentTimeCombo);
    ident->addWidget(IdentGoBitBtn, 1);
    ident->addWidget(IdentStopBitBtn, 1);
    // Passing this as context ends the connection when the group is destroyed, even if the
    // buttons, which have another parent, still exist.
    connect(IdentGoBitBtn, &QPushButton::clicked, this, [this] { ControlGoButtonClick(TQuvexControl::IdentGo); });
    connect(IdentStopBitBtn, &QPushButton::clicked, this, [this] { ControlGoButtonClick(TQuvexControl::IdentStop); });
}

void TQuvexStateGroup::FillCaptions() {
    const LanguageDocument* lng = model_.Prvek ? model_.Prvek->lngSoubor : nullptr;
    const auto L = [lng](const char* key) { return Q(LngText(lng, key)); };
    form_.DeviceStateGroup->setTitle(L("Config/StateControl"));
    PirBox->setTitle(L("RxPir/Config/PresensSensor"));
    PirErrLabels[0]->setText(L("RxPir/State/Pir0Err"));
    PirErrLabels[1]->setText(L("RxPir/State/Pir1Err"));
    PirErrLabels[2]->setText(L("RxPir/State/Pir2Err"));
    LightBox->setTitle(L("Light/Config/Title"));
    LightErrLabel->setText(L("Light/State/LightErr"));
    form_.IdentGroup->setTitle(L("Regli/State/Identification"));
    IdentGoBitBtn->setText(L("Regli/State/IdentGo"));
    IdentStopBitBtn->setText(L("Regli/State/IdentStop"));
    // Clearing first keeps a repeated call from doubling the times; the default item can be
    // selected only once the list is filled.
    IdentTimeCombo->clear();
    for (const std::string& item : QuvexIdentTimeItems()) IdentTimeCombo->addItem(Q(item));
    IdentTimeCombo->setCurrentIndex(kQuvexIdentDefaultItem);
}

void TQuvexStateGroup::UpdateStatePage() {
    // The flag turns a nested call into a no-op, and without an element there are no objects to
    // read.
    if (updating_ || !model_.Prvek) return;
    updating_ = true;
    model_.RefreshVersions();
    // UpdatePir runs first as the argument, and its fault result goes straight into the light
    // view.
    UpdateLight(UpdatePir());
    form_.IdentGroup->setEnabled(model_.Online);
    updating_ = false;
}

bool TQuvexStateGroup::UpdatePir() {
    const TQuvexPirStateView v = QuvexPirStateView(model_, model_.Prvek->ObjectOfIndex(0));
    // An invalid view leaves the widgets as they were, at first the question marks, and reports no
    // fault to the light side.
    if (!v.Valid) return false;
    PaintStateMark(PirMark, v.PirColour, Q(v.PirText));
    PaintStateMark(PirLightMark, v.LightColour, Q(v.LightText));
    for (size_t k = 0; k < PirErrLabels.size(); ++k) PirErrLabels[k]->setVisible(v.ElementError[k]);
    PirTimerBar->setValue(v.TimerValue);
    // The format replaces the bar's usual percentage with the hint text.
    PirTimerBar->setFormat(Q(v.TimerHint));
    PirTimerBar->setToolTip(Q(v.TimerHint));
    PirTimerBar->setVisible(v.TimerShown);
    return v.SensorFault;
}

void TQuvexStateGroup::UpdateLight(bool pirFault) {
    const TQuvexLightStateView v = QuvexLightStateView(model_, model_.Prvek->ObjectOfIndex(1), pirFault);
    if (!v.Valid) return;
    LightErrLabel->setVisible(v.ErrorShown);
    LightValueLabel->setText(Q(v.ValueText));
    LightTrack->setValue(v.Track);
    // The selection runs from 0 to the current value, so a track value of 40 selects 0 to 40.
    LightTrack->SetSelection(0, v.Track);
    LightTrack->setVisible(v.TrackShown);
    LightSensorLabel->setText(Q(v.SensorText));
    LightSensorLabel->setVisible(!v.SensorText.empty());
}

void TQuvexStateGroup::ControlGoButtonClick(TQuvexControl control) {
    // The time is passed as the text shown in the combo, not as an index. When the control
    // function returns false, the hook is not called.
    if (!QuvexControlGo(model_, control, IdentTimeCombo->currentText().toStdString())) return;
    if (form_.Hooks.CommandSent) form_.Hooks.CommandSent();
}

// The form's group boxes and both layouts must exist before this call. The hooks keep a plain
// pointer to the group, so they must not run after it is deleted.
TQuvexStateGroup* AttachQuvexStateGroup(TQuvexSetupForm& form) {
    auto* group = new TQuvexStateGroup(form, form.IdentGroup);
    form.StateLayout->addWidget(group);
    form.IdentLayout->addWidget(group->IdentPanel);
    TQuvexSetupForm::Chain(form.Hooks.FillCaptions, [group] { group->FillCaptions(); });
    TQuvexSetupForm::Chain(form.Hooks.UpdateStatePage, [group] { group->UpdateStatePage(); });
    return group;
}
