/*
 * Shows one channel of a TDimm1SetupModel and passes the user's changes to it. Most handlers go
 * through Edit, which calls a setter of the model and then ShowChannel; that takes a new view from
 * the model and writes the controls from it, so the model alone decides what a change brings with
 * it. While ShowChannel runs, filling_ stops the handlers from writing shown values back. The low
 * level time is typed text and goes through the TTypedFields given to the constructor. With all
 * channels chosen, Edit and ShowChannel do nothing.
 */
#include "gui/devices/actors/dimm1_channel_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/devices/actors/dimm1_channel_view.h"
#include "core/devices/actors/dimm1_setup_model.h"
#include "core/devices/actors/dimm_time_combos.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/name_slot.h"
#include "gui/common/combo_data.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/typed_field_notes.h"
#include "gui/common/typed_fields.h"
#include "gui/devices/actors/dimm_time_combos.h"
#include "gui/setup/link_editor_form.h"

namespace {

// The slider runs over the dimmer's level scale 0..200, not over percent; the text beside it comes
// from the view.
constexpr int kMaxLevel = 200;
// The bit each mode group stands for, by its index in ModeGroup. ShowChannel lists the groups of
// the view in the same order, so the two have to be changed together.
constexpr int kModeBits[] = {7, 6, 5};
constexpr int kManualFlags = kDimmManualShortCodes | kDimmManualSelect;
constexpr int kRampFlags = kDimmRampRiseDecay | kDimmRampShortest;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* NewLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QComboBox* NewCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

QGroupBox* NewGroup(QWidget* parent, const char* name) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(name);
    return group;
}

// Fills a list of fixed items once (again only when they change).
void FillItems(QComboBox* combo, const std::vector<ComboListItem>& items) {
    // The loop stops at the first item whose text or data differs. ShowChannel comes here after
    // each change, and refilling an unchanged list would lose its selection and disturb it while
    // it is open.
    bool same = combo->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < combo->count(); ++i)
        same = combo->itemText(i) == Q(items[static_cast<size_t>(i)].text) &&
               combo->itemData(i).toInt() == items[static_cast<size_t>(i)].data;
    if (same) return;
    // Clearing and adding items moves the current index, and listeners should not take that for a
    // choice. The callers select the right item afterwards.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const ComboListItem& item : items) combo->addItem(Q(item.text), item.data);
}

}  // namespace

// Model and fields are held by reference and have to outlive the box.
TDimm1ChannelBox::TDimm1ChannelBox(TDimm1SetupModel& model, TTypedFields& fields, QWidget* parent)
    : QGroupBox(parent), model_(model), fields_(fields) {
    setObjectName("ChannelGroup");
    auto* layout = new QVBoxLayout(this);
    // Has to run before the row below is put together, as it creates the three widgets placed
    // there.
    BuildNames();
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(NameLabel);
    nameRow->addWidget(ChannelLabelEdit, 1);
    nameRow->addWidget(DisabledBox);
    layout->addLayout(nameRow);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns);
    BuildLevels(left);
    BuildTimes(right);
    BuildModes(right);
    left->addStretch(1);
    right->addStretch(1);

    // The timer belongs to the fields object; the box only keeps the pointer it finds at this
    // moment.
    ProcessTimer = fields_.PauseTimer();
}

void TDimm1ChannelBox::BuildNames() {
    NameLabel = NewLabel(this, "NameLabel");
    ChannelLabelEdit = new QLineEdit(this);
    ChannelLabelEdit->setObjectName("ChannelLabelEdit");
    LimitLabelEdit(*ChannelLabelEdit, kLabelRoom);
    NameLabel->setBuddy(ChannelLabelEdit);
    // textEdited fires for the user's typing and not for setText, and the handler does not go
    // through Edit, so a keystroke does not show the whole channel again.
    connect(ChannelLabelEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { if (!filling_) model_.ChannelLabelEditChange(text.toStdString()); });
    DisabledBox = new QCheckBox(this);
    DisabledBox->setObjectName("DisabledBox");
    connect(DisabledBox, &QCheckBox::clicked, this, [this](bool checked) { Edit([&] { model_.SetDisabled(checked); }); });
}

void TDimm1ChannelBox::BuildLevels(QBoxLayout* column) {
    MinLevelGroup = NewGroup(this, "MinLevelGroup");
    auto* min = new QHBoxLayout(MinLevelGroup);
    MinLevelBar = new QSlider(Qt::Horizontal, MinLevelGroup);
    MinLevelBar->setObjectName("MinLevelBar");
    MinLevelBar->setRange(0, kMaxLevel);
    MinLevelLabel = NewLabel(MinLevelGroup, "MinLevelLabel");
    // Room for "100.0 %" whatever the level.
    MinLevelLabel->setMinimumWidth(MinLevelLabel->fontMetrics().horizontalAdvance("100,00 %"));
    min->addWidget(MinLevelBar, 1);
    min->addWidget(MinLevelLabel);
    // valueChanged also fires when ShowChannel sets the slider; the check of filling_ in Edit
    // keeps that from reaching the model as a change.
    connect(MinLevelBar, &QSlider::valueChanged, this, [this](int value) { Edit([&] { model_.SetMinLevel(value); }); });
    column->addWidget(MinLevelGroup);

    LowLevelGroup = NewGroup(this, "LowLevelGroup");
    auto* low = new QHBoxLayout(LowLevelGroup);
    Delay2Edit = new QLineEdit(LowLevelGroup);
    Delay2Edit->setObjectName("Delay2Edit");
    // An unreadable time changes nothing, and is not put back silently either: it stays in its
    // red edit until it is mended or replaced by a spin step.
    fields_.Bind(*Delay2Edit, [this](const std::string& text) { return model_.ParseLowLevelTime(text); },
                 [this] { ShowChannel(); });
    low->addWidget(Delay2Edit, 1);
    low->addLayout(TLinkEditorForm::BuildSpinArrows(LowLevelGroup, Delay2SpinUp, Delay2SpinDown));
    // The two buttons exist only after BuildSpinArrows has set the pointers, so naming and
    // connecting them has to follow it.
    Delay2SpinUp->setObjectName("Delay2SpinUp");
    Delay2SpinDown->setObjectName("Delay2SpinDown");
    connect(Delay2SpinUp, &QToolButton::clicked, this, [this] { Delay2Spin(true); });
    connect(Delay2SpinDown, &QToolButton::clicked, this, [this] { Delay2Spin(false); });
    column->addWidget(LowLevelGroup);

    PwrOnBox = new QCheckBox(this);
    PwrOnBox->setObjectName("PwrOnBox");
    connect(PwrOnBox, &QCheckBox::clicked, this, [this](bool checked) { Edit([&] { model_.SetPwrOnBox(checked); }); });
    column->addWidget(PwrOnBox);

    DaliAddrGroup = NewGroup(this, "DaliAddrGroup");
    auto* dali = new QHBoxLayout(DaliAddrGroup);
    DaliAdresaCombo = NewCombo(DaliAddrGroup, "DaliAdresaCombo");
    DaliAdresaButton = new QPushButton(DaliAddrGroup);
    DaliAdresaButton->setObjectName("DaliAdresaButton");
    dali->addWidget(DaliAdresaCombo, 1);
    dali->addWidget(DaliAdresaButton);
    connect(DaliAdresaCombo, &QComboBox::activated, this, [this](int index) {
        // The model gets the data stored with the item, not its place in the list, so the order of
        // the addresses may change freely.
        if (index >= 0) Edit([&] { model_.DaliAdresaChange(ComboItemData(DaliAdresaCombo, index)); });
    });
    column->addWidget(DaliAddrGroup);
}

void TDimm1ChannelBox::BuildTimes(QBoxLayout* column) {
    TimeGroup = NewGroup(this, "TimeGroup");
    auto* times = new QGridLayout(TimeGroup);
    ManualLabel = NewLabel(TimeGroup, "ManualLabel");
    ManualCombo = NewCombo(TimeGroup, "ManualCombo");
    RiseLabel = NewLabel(TimeGroup, "RiseLabel");
    RiseCombo = NewCombo(TimeGroup, "RiseCombo");
    DecayLabel = NewLabel(TimeGroup, "DecayLabel");
    DecayCombo = NewCombo(TimeGroup, "DecayCombo");
    FadeLabel = NewLabel(TimeGroup, "FadeLabel");
    FadeCombo = NewCombo(TimeGroup, "FadeCombo");
    // Hidden explicitly, so that the fade row does not appear with the rest of the group when the
    // dialog opens. ShowChannel hands both widgets to FillDimmRampCombos.
    FadeLabel->hide();
    FadeCombo->hide();
    const std::pair<QLabel*, QComboBox*> rows[] = {{ManualLabel, ManualCombo}, {RiseLabel, RiseCombo},
                                                   {DecayLabel, DecayCombo}, {FadeLabel, FadeCombo}};
    for (int row = 0; row < 4; ++row) {
        times->addWidget(rows[row].first, row, 0);
        times->addWidget(rows[row].second, row, 1);
    }
    connect(ManualCombo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) Edit([&] { model_.SetManualTime(ComboItemData(ManualCombo, index)); });
    });
    // Both lists feed one setter that is not told which list was used: the data of the chosen item
    // has to say it all.
    for (QComboBox* combo : {RiseCombo, DecayCombo})
        connect(combo, &QComboBox::activated, this, [this, combo](int index) {
            if (index >= 0) Edit([&] { model_.SetRamp(ComboItemData(combo, index)); });
        });
    column->addWidget(TimeGroup);
}

void TDimm1ChannelBox::BuildModes(QBoxLayout* column) {
    for (size_t g = 0; g < ModeGroup.size(); ++g) {
        ModeGroup[g] = new QGroupBox(this);
        ModeGroup[g]->setObjectName(QString("Mode2%1Group").arg(kModeBits[g]));
        auto* radios = new QVBoxLayout(ModeGroup[g]);
        ModeRadios[g] = new QButtonGroup(ModeGroup[g]);
        // The ids 0 and 1 are both the value handed to SetModeBit and the Index by which the view
        // names the chosen radio.
        for (int item = 0; item < 2; ++item) {
            auto* radio = new QRadioButton(ModeGroup[g]);
            radio->setObjectName(QString("Mode2%1Radio%2").arg(kModeBits[g]).arg(item));
            ModeRadios[g]->addButton(radio, item);
            ModeRadio[g][static_cast<size_t>(item)] = radio;
            radios->addWidget(radio);
        }
        // For g = 1 the bit is 6: the group is named Mode26Group, its radios Mode26Radio0 and
        // Mode26Radio1, and a click on the second calls SetModeBit(6, 1).
        const int bit = kModeBits[g];
        connect(ModeRadios[g], &QButtonGroup::idClicked, this,
                [this, bit](int item) { Edit([&] { model_.SetModeBit(bit, item); }); });
        column->addWidget(ModeGroup[g]);
    }
    // The list sits inside the group of bit 5 and so disappears or is greyed with it. It can be
    // added only after the loop has given that group its layout.
    Mode25Combo = NewCombo(ModeGroup[2], "Mode25Combo");
    ModeGroup[2]->layout()->addWidget(Mode25Combo);
    connect(Mode25Combo, &QComboBox::activated, this, &TDimm1ChannelBox::Mode25ComboChange);
}

// The common way of a change: nothing while the controls are being filled or when no single
// channel is shown, otherwise the change itself and then the whole channel anew. A setter may
// therefore adjust other values without its handler knowing which.
template <class EditFn>
void TDimm1ChannelBox::Edit(EditFn&& edit) {
    if (filling_ || model_.ShownChannel() == TDimm1SetupModel::kAllChannels) return;
    edit();
    ShowChannel();
}

// Called from each ShowChannel, so the captions follow the language document the element holds at
// that time.
void TDimm1ChannelBox::FillTexts() {
    const LanguageDocument* lng = model_.Prvek->lngSoubor;
    setTitle(Q(LngText(lng, "Config/Setting")));
    NameLabel->setText(Q(LngText(lng, "Config/Label")));
    DisabledBox->setText(Q(LngText(lng, "Dimm/Config/Disabled")));
    MinLevelGroup->setTitle(Q(LngText(lng, "Dimm/Config/MinLevel")));
    TimeGroup->setTitle(Q(LngText(lng, "Dimm/Config/SlewRate")));
    LowLevelGroup->setTitle(Q(LngText(lng, "Dimm/Config/LowLevelTime")));
    // The group's only field: its title names it where a message is about it.
    Delay2Edit->setAccessibleName(LowLevelGroup->title());
    PwrOnBox->setText(Q(LngText(lng, "Dimm/Config/PwrOnBox")));
    DaliAddrGroup->setTitle(Q(LngText(lng, "Dimm/Config/D2DaliAddr")));
    DaliAdresaButton->setText(Q(LngText(lng, "Dimm/Config/D2DaliWriteAddr")));
    DaliAdresaButton->setToolTip(Q(LngText(lng, "Dimm/Config/D2DaliWriteAddrHint")));
}

void TDimm1ChannelBox::ShowChannel() {
    const int channel = model_.ShownChannel();
    // There is no single channel to show, so the controls keep what they held.
    if (channel == TDimm1SetupModel::kAllChannels) return;
    const TDimm1ChannelView v = Dimm1ChannelView(model_, channel);
    // Set before the first control is touched and cleared at the end. No return may come in
    // between, or later changes by the user would be ignored.
    filling_ = true;
    FillTexts();

    LimitLabelEdit(*ChannelLabelEdit, *model_.Prvek, channel);
    // Setting a text moves the cursor to its end and drops the undo history, so a name that is
    // already there is left alone; otherwise a change elsewhere would disturb the name being
    // edited.
    if (ChannelLabelEdit->text() != Q(v.Name)) ChannelLabelEdit->setText(Q(v.Name));
    ChannelLabelEdit->setEnabled(v.NameEnabled);
    DisabledBox->setChecked(v.DisabledChecked);
    DisabledBox->setVisible(v.DisabledVisible);
    DisabledBox->setEnabled(v.DisabledEnabled);

    MinLevelBar->setValue(v.MinLevel);
    MinLevelLabel->setText(Q(v.MinLevelText));
    MinLevelGroup->setEnabled(v.MinLevelEnabled);

    FillDimmManualTimeCombo(v.ManualCode, kManualFlags, ManualLabel, ManualCombo);
    FillDimmRampCombos(v.RampValue, kRampFlags, FadeLabel, DecayCombo, RiseCombo, FadeCombo, DecayLabel, RiseLabel);
    TimeGroup->setEnabled(v.RampsEnabled);

    // A time still being typed stays as typed until it is left, and one that cannot be read stays
    // for the user to mend.
    fields_.Show(*Delay2Edit, Q(v.LowLevelText));
    LowLevelGroup->setEnabled(v.LowLevelEnabled);
    PwrOnBox->setChecked(v.PwrOnBox);
    PwrOnBox->setEnabled(v.PwrOnEnabled);

    // In the order of kModeBits, so that index g means the same bit in the view, the groups and
    // the radios.
    const TDimmModeGroup* groups[] = {&v.Mode7, &v.Mode6, &v.Mode5};
    for (size_t g = 0; g < ModeGroup.size(); ++g) {
        const TDimmModeGroup& group = *groups[g];
        ModeGroup[g]->setVisible(group.Visible);
        ModeGroup[g]->setEnabled(v.ModesEnabled);
        ModeGroup[g]->setTitle(Q(group.Title));
        // The checked radio of an exclusive group cannot be unchecked directly. Going from item 0
        // to item 1, the first call to setChecked does nothing and the second moves the mark.
        // Neither raises idClicked, which needs a click.
        for (size_t item = 0; item < 2; ++item) {
            ModeRadio[g][item]->setText(Q(group.Items[item]));
            ModeRadio[g][item]->setChecked(group.Index == static_cast<int>(item));
        }
    }
    Mode25Combo->setVisible(v.PwmPeriod.Visible);
    FillItems(Mode25Combo, v.PwmPeriod.Items);
    // The chooser shows its inviting first item whenever it is closed.
    if (!ComboDroppedDown(Mode25Combo)) Mode25Combo->setCurrentIndex(0);

    DaliAddrGroup->setVisible(v.DaliAddressVisible);
    DaliAddrGroup->setEnabled(v.Enabled);
    // Filled before the selection below, which searches the items by their data. An address that
    // is not in the list gives -1 and leaves the combo without a selection; while the list is
    // open, the selection is not touched.
    FillItems(DaliAdresaCombo, model_.DaliAddresses);
    if (!ComboDroppedDown(DaliAdresaCombo)) DaliAdresaCombo->setCurrentIndex(DaliAdresaCombo->findData(v.DaliAddress));
    DaliAdresaCombo->setEnabled(v.DaliAddressEnabled);
    DaliAdresaButton->setVisible(v.AddrButtonVisible);
    filling_ = false;
}

// Takes a time that still waits typed in the edit and tells whether the edit can be read. Text
// that failed in an earlier take still gives false, although nothing new waits; a time kept at the
// nearest value counts as applied.
bool TDimm1ChannelBox::ApplyPendingEdit() {
    fields_.Take(*Delay2Edit);
    return !fields_.Notes().Unreadable(Delay2Edit);
}

// Does not go through Edit, as the typed text has to be taken before the step and the edit reset
// before the channel is shown.
void TDimm1ChannelBox::Delay2Spin(bool up) {
    if (filling_ || model_.ShownChannel() == TDimm1SetupModel::kAllChannels) return;
    // The step has to start from what the user sees: with a new time typed but not yet taken, it
    // would otherwise start from the older one in the model.
    fields_.Take(*Delay2Edit);
    // A step is a new choice: it replaces a time that could not be read.
    model_.StepLowLevelTime(up);
    // Reset and not Show, since Show would leave an unreadable text standing. The view is taken
    // anew here because the step has just changed the model.
    fields_.Reset(*Delay2Edit, Q(Dimm1ChannelView(model_, model_.ShownChannel()).LowLevelText));
    ShowChannel();
}

void TDimm1ChannelBox::Mode25ComboChange(int index) {
    // The first item only invites a choice (its data is also that of "30 s", so the index tells).
    if (filling_ || index <= 0) return;
    // The data of the item goes to the model; ShowChannel then puts the closed list back on its
    // first item, so the position in the list is not kept as the setting.
    model_.Mode25ComboChange(ComboItemData(Mode25Combo, index));
    ShowChannel();
}
