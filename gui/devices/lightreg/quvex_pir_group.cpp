/*
 * Shows the PIR parameters held by the model and turns what the user does with the controls into
 * model changes. Clicks, selections and track moves meet in PirBoxClick, which passes a control
 * code and a number to the model and then has UpdatePirPage redraw the whole group. Typed
 * insensitivity takes another way, through the TTypedFields binding, and TakeTyped settles it
 * before the dialog writes. The flag filling_ keeps a redraw from being taken for user input.
 * State bytes from the device lead to a redraw only when they differ from those last shown.
 */
#include "gui/devices/lightreg/quvex_pir_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "gui/common/combo_data.h"
#include "gui/common/range_slider.h"
#include "gui/common/typed_fields.h"
#include "gui/devices/lightreg/quvex_setup_form.h"
#include "gui/devices/lightreg/quvex_trim_picture.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString L(const std::string& key) { return Q(LngText(nullptr, key)); }


QComboBox* NewCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setMaxVisibleItems(20);
    combo->setMinimumWidth(110);
    return combo;
}

void PutItems(QComboBox* combo, const std::vector<ComboListItem>& items) {
    combo->clear();
    // The value travels with the item as its data, so ShowValue and the click handler work with
    // values and do not depend on the position in the list.
    for (const ComboListItem& item : items) combo->addItem(Q(item.text), item.data);
}

// Selects the item with the data; a value the list lacks is added in parentheses; -1 selects
// nothing. A list the user has dropped down is left alone.
void ShowValue(QComboBox* combo, int32_t data, const std::string& missingText) {
    if (ComboDroppedDown(combo)) return;
    if (data < 0) {
        // With no item selected the time and light combos show their placeholder, the question
        // mark.
        combo->setCurrentIndex(-1);
    } else if (ComboSelectData(combo, data) < 0) {
        ComboSelectOrInsertData(combo, data, Q(missingText));
    }
}

}  // namespace

TQuvexPirGroup::TQuvexPirGroup(TQuvexSetupModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    BuildControls();
    // Uses the controls, so they must exist by now. The parent must also stand in the dialog
    // already, because the typed field is bound to whatever window() returns at this moment.
    Connect();
}

void TQuvexPirGroup::BuildControls() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    TrimBox = new QCheckBox(this);
    PirTCModeBox = new QCheckBox(this);
    grid->addWidget(TrimBox, 0, 0, 1, 3);
    grid->addWidget(PirTCModeBox, 1, 0, 1, 3);

    TimeLabel = new QLabel(this);
    PirTimeCombo = NewCombo(this);
    PirTimeCombo->setPlaceholderText("?");
    LightLabel = new QLabel(this);
    PirLightCombo = NewCombo(this);
    PirLightCombo->setPlaceholderText("?");
    grid->addWidget(TimeLabel, 2, 0);
    grid->addWidget(PirTimeCombo, 2, 1, 1, 2);
    grid->addWidget(LightLabel, 3, 0);
    grid->addWidget(PirLightCombo, 3, 1, 1, 2);

    SensLabel = new QLabel(this);
    PirSensTrack = new TRangeSlider(this);
    PirSensTrack->setMinimumWidth(160);
    PirSensTrack->setTickInterval(10);
    PirSensValueLabel = new QLabel(this);
    PirSensValueLabel->setMinimumWidth(30);
    // QLabel has no signal for a double click, so eventFilter picks it out of the label's events.
    PirSensValueLabel->installEventFilter(this);
    grid->addWidget(SensLabel, 4, 0);
    grid->addWidget(PirSensTrack, 4, 1);
    grid->addWidget(PirSensValueLabel, 4, 2);
    SensEditLabel = new QLabel(this);
    SensEdit = new QLineEdit(this);
    SensEdit->setMaximumWidth(60);
    SensEditLabel->setBuddy(SensEdit);
    // Hidden explicitly, which is the state PirSensValueLabelDblClick asks for with isHidden.
    SensEditLabel->hide();
    SensEdit->hide();
    grid->addWidget(SensEditLabel, 5, 0);
    grid->addWidget(SensEdit, 5, 1, Qt::AlignLeft);

    auto* presets = new QGridLayout;
    for (size_t i = 0; i < PresetButtons.size(); ++i) {
        PresetButtons[i] = new QPushButton(this);
        // Places the four buttons two by two: index 3 gives row 3 / 2 = 1 and column 3 % 2 = 1.
        presets->addWidget(PresetButtons[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    grid->addLayout(presets, 6, 0, 1, 3);

    ModeLabel = new QLabel(this);
    PirModeCombo = NewCombo(this);
    grid->addWidget(ModeLabel, 7, 0);
    grid->addWidget(PirModeCombo, 7, 1, 1, 2);
    PirPONBox = new QCheckBox(this);
    grid->addWidget(PirPONBox, 8, 0, 1, 3);

    PirTxPanel = new QGroupBox(this);
    auto* tx = new QHBoxLayout(PirTxPanel);
    PirTxBox = new QCheckBox(PirTxPanel);
    PirTxRepeatBox = new QCheckBox(PirTxPanel);
    PirTxACKBox = new QCheckBox(PirTxPanel);
    tx->addWidget(PirTxBox);
    tx->addWidget(PirTxRepeatBox);
    tx->addWidget(PirTxACKBox);
    tx->addStretch(1);
    grid->addWidget(PirTxPanel, 9, 0, 1, 3);
    grid->setColumnStretch(1, 1);
}

void TQuvexPirGroup::Connect() {
    auto wireCombo = [this](QComboBox* combo, TPirCtl ctl) {
        // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so a
        // redraw causes no call here.
        connect(combo, &QComboBox::activated, this, [this, combo, ctl](int index) {
            PirBoxClick(ctl, index < 0 ? -1 : ComboItemData(combo, index), combo);
        });
    };
    wireCombo(PirTimeCombo, TPirCtl::Time);
    wireCombo(PirLightCombo, TPirCtl::Light);
    // The mode items carry no data; their index itself is the value, matching ModeIndex in the
    // view.
    connect(PirModeCombo, &QComboBox::activated, this,
            [this](int index) { PirBoxClick(TPirCtl::Mode, index, PirModeCombo); });
    // Unlike activated and clicked, valueChanged also fires when the program moves the track, so
    // this connection depends on the filling_ test in PirBoxClick.
    connect(PirSensTrack, &QSlider::valueChanged, this,
            [this](int position) { PirBoxClick(TPirCtl::SensTrack, position, PirSensTrack); });
    // The tag is read at the moment of the click, because ShowSensitivity writes it anew at each
    // redraw.
    for (QPushButton* button : PresetButtons)
        connect(button, &QPushButton::clicked, this,
                [this, button] { PirBoxClick(TPirCtl::Preset, button->property("Tag").toInt(), button); });
    auto wireBox = [this](QCheckBox* box, TPirCtl ctl) {
        // QCheckBox emits clicked for the user only; toggled would also answer the setChecked
        // calls of a redraw.
        connect(box, &QCheckBox::clicked, this, [this, box, ctl](bool checked) { PirBoxClick(ctl, checked ? 1 : 0, box); });
    };
    wireBox(TrimBox, TPirCtl::Trim);
    wireBox(PirTCModeBox, TPirCtl::SensOnDevice);
    wireBox(PirPONBox, TPirCtl::PowerUp);
    wireBox(PirTxBox, TPirCtl::Tx);
    wireBox(PirTxRepeatBox, TPirCtl::Repeat);
    wireBox(PirTxACKBox, TPirCtl::Ack);
    // The binding lives with the dialog: its messages are the dialog's.
    fields_ = new TTypedFields(*window());
    // The first function carries the typed text into the model, the second redraws the group from
    // it.
    fields_->Bind(*SensEdit, [this](const std::string& text) { return QuvexPirTakeSens(model_, text); },
                  [this] { UpdatePirPage(); });
}

void TQuvexPirGroup::FillCaptions() {
    const QString trim = L("RxPir/Config/TrimSetup");
    TrimBox->setText(trim + " (TIME,LIGHT)");
    PirTCModeBox->setText(trim + " (SENS)");
    PirPONBox->setText(L("RxPir/Config/PIRPOn"));
    LightLabel->setText(L("Config/PIRLight"));
    TimeLabel->setText(L("Config/PIRTimer"));
    SensEditLabel->setText(L("RxPir/Config/PIRInsensitivity"));
    SensLabel->setText(L("RxPir/Config/PIRSensitivity"));
    ModeLabel->setText(L("Config/PIRMode"));
    PirModeCombo->clear();
    // The order of the two items is fixed by their use as values: index 0 is mode A and index 1 is
    // mode B, both here and in the model's ModeIndex.
    PirModeCombo->addItem(L("Config/PIRModeA"));
    PirModeCombo->addItem(L("Config/PIRModeB"));
    PirTxPanel->setTitle(L("Base/Config/TxSetup"));
    PirTxBox->setText(L("Base/Config/Tx"));
    PirTxRepeatBox->setText(L("Base/Config/Repeat"));
    PirTxACKBox->setText(L("Base/Config/Ack"));
    PutItems(PirTimeCombo, PirTimeItems(GetDbgMode() != 0));
    PutItems(PirLightCombo, PirLightItems());
}

bool TQuvexPirGroup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PirSensValueLabel && event->type() == QEvent::MouseButtonDblClick) {
        PirSensValueLabelDblClick();
        // Returning true ends the event here, so the label does not handle the double click too.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

TQuvexPirGroup::~TQuvexPirGroup() = default;

void TQuvexPirGroup::PirSensValueLabelDblClick() {
    // isHidden looks at the edit's own hide state, so the answer does not depend on whether the
    // window around it is on the screen.
    const bool show = SensEdit->isHidden();
    // A hidden edit holds nothing OK would say.
    if (!show) fields_->Reset(*SensEdit, SensEdit->text());
    SensEdit->setVisible(show);
    SensEditLabel->setVisible(show);
    UpdatePirPage();
}

void TQuvexPirGroup::StateChanged() {
    // The dialog's timer comes here again and again; comparing the bytes limits the redraws to
    // real changes of the state.
    if (QuvexPirState(model_) != shownState_) UpdatePirPage();
}

void TQuvexPirGroup::UpdatePirPage() {
    if (filling_) return;
    filling_ = true;
    // The bytes are stored first and the view is made from that same copy, so StateChanged later
    // compares against exactly what is on the screen.
    shownState_ = QuvexPirState(model_);
    const TQuvexPirView v = QuvexPirView(model_, shownState_, DbgFcnOn());
    const TPirPageView& p = v.Param;

    TrimBox->setVisible(p.TrimVisible);
    TrimBox->setChecked(p.Trim);
    // The picture is assigned by AttachQuvexPirGroup after construction, and a group without one
    // still works.
    if (TrimPicture) TrimPicture->Show(p.Trim, Q(v.Trim.Time), Q(v.Trim.Light));
    ShowLists(p);
    PirTCModeBox->setVisible(p.SensOnDeviceVisible);
    PirTCModeBox->setChecked(p.SensOnDevice);
    ShowSensitivity(v);

    PirModeCombo->setCurrentIndex(p.ModeIndex);
    PirModeCombo->setEnabled(p.ModeEnabled);
    // Replaces the caption set by FillCaptions, as the wording depends on the current mode.
    TimeLabel->setText(L(p.OnOffMode ? "Config/PIRTimer" : "Config/PIRTimerOn"));
    PirPONBox->setVisible(p.PowerUpVisible);
    PirPONBox->setChecked(p.PowerUp);
    ShowTransmission(p);
    filling_ = false;
}

void TQuvexPirGroup::ShowLists(const TPirPageView& p) {
    ShowValue(PirTimeCombo, p.Time, PirTimeMissingText(p.Time));
    ShowValue(PirLightCombo, p.Light, PirLightMissingText(p.Light));
    for (QWidget* w : std::initializer_list<QWidget*>{PirTimeCombo, PirLightCombo, TimeLabel, LightLabel})
        w->setEnabled(p.TimeLightEnabled);
}

void TQuvexPirGroup::ShowSensitivity(const TQuvexPirView& v) {
    const TPirPageView& p = v.Param;
    for (size_t i = 0; i < PresetButtons.size(); ++i) {
        const TPirPreset& preset = v.Presets[i];
        PresetButtons[i]->setProperty("Tag", preset.Tag);
        PresetButtons[i]->setText(QString::number(preset.Shown) + ": " + L(preset.Key));
        PresetButtons[i]->setToolTip(L(std::string(preset.Key) + "Hint"));
        PresetButtons[i]->setEnabled(p.SensEnabled);
    }
    // The range must be set before the value, since a slider clamps its value to the range: with
    // an old band of 0 to 50, a new position of 80 would end up at 50. A signal caused by the
    // change of range is ignored because filling_ is set.
    PirSensTrack->setRange(v.Band.Min, v.Band.Max);
    PirSensTrack->SetSelection(v.Band.SelStart, v.Band.SelEnd);
    PirSensTrack->setValue(p.Track);
    // A value that could not be read stays for the user to mend, one being typed until it is left.
    fields_->Show(*SensEdit, QString::number(p.Sens));
    // Written from the view and not from the slider, so the number is the model's even where the
    // slider clamped it to the band; red marks a value outside the band.
    PirSensValueLabel->setText(QString::number(p.Track));
    PirSensValueLabel->setStyleSheet(p.TrackOutOfBand ? "color: red" : QString());
    for (QWidget* w : std::initializer_list<QWidget*>{PirSensTrack, PirSensValueLabel, SensLabel, SensEdit, SensEditLabel})
        w->setEnabled(p.SensEnabled);
}

void TQuvexPirGroup::ShowTransmission(const TPirPageView& p) {
    PirTxPanel->setVisible(p.TxVisible);
    PirTxBox->setChecked(p.Tx);
    PirTxBox->setEnabled(p.TxEnabled);
    PirTxRepeatBox->setChecked(p.Repeat);
    // Repeat and acknowledge are enabled by one common flag, while only the repeat box can be
    // hidden on its own.
    PirTxRepeatBox->setEnabled(p.RepeatAckEnabled);
    PirTxRepeatBox->setVisible(p.RepeatVisible);
    PirTxACKBox->setChecked(p.Ack);
    PirTxACKBox->setEnabled(p.RepeatAckEnabled);
}

void TQuvexPirGroup::PirBoxClick(TPirCtl ctl, int32_t value, QWidget* control) {
    if (filling_) return;
    if (control && !control->isEnabled()) return;
    // The model call stands first in the condition because it has to run for every control; after
    // the control tests, && would skip it for the others.
    if (QuvexPirBoxClick(model_, ctl, value) && (ctl == TPirCtl::SensTrack || ctl == TPirCtl::Preset))
        fields_->Reset(*SensEdit, SensEdit->text());  // the edit shows another insensitivity now
    // Redraws after a refused change too, which puts the control back to the model's value.
    UpdatePirPage();
}

bool TQuvexPirGroup::TakeTyped() {
    // A value kept as the nearest the edit holds is said once, the dialog staying on it; so is one
    // a spin box of the dialog kept.
    return !fields_->Refuse();
}

TQuvexPirGroup* AttachQuvexPirGroup(TQuvexSetupForm& form) {
    auto* group = new TQuvexPirGroup(form.model, form.PirGroup);
    form.PirLayout->addWidget(group);
    // Goes into the grid cell that already holds the device image. Being the later child it is
    // stacked above the image, so the indicators lie over the picture.
    group->TrimPicture = new TQuvexTrimPicture(form.PictureArea);
    form.PictureLayout->addWidget(group->TrimPicture, 0, 0);
    TQuvexSetupForm::Chain(form.Hooks.FillCaptions, [&form, group] {
        form.PirGroup->setTitle(L("Config/Parameters"));
        group->FillCaptions();
    });
    TQuvexSetupForm::Chain(form.Hooks.UpdatePirPage, [group] { group->UpdatePirPage(); });
    // New PIR state bytes from the device: the indicators and the trimmer values follow them.
    TQuvexSetupForm::Chain(form.Hooks.UpdateStatePage, [group] { group->StateChanged(); });
    return group;
}
