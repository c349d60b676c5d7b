/*
 * Builds the channel page once, then redraws it from a fresh view of the model each time something
 * changes. A user action goes through Edit, which calls a setter of the model and then
 * ShowChannel, so the widgets show what the model kept and not what was clicked. The name edit,
 * the PWM period chooser, the curve editor and the DALI button take their own paths, because they
 * need a different redraw or a dialog in between. The flag filling_ is up while widgets are being
 * filled and stops that filling from coming back as an edit.
 */
#include "gui/devices/actors/dimm_channel_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

#include "core/devices/actors/dimm_channel_page.h"
#include "core/devices/actors/dimm_setup_model.h"
#include "core/model/cfg_record.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/name_slot.h"
#include "core/setup/curve_edit_model.h"
#include "gui/common/combo_data.h"
#include "gui/common/device_combos.h"
#include "gui/common/label_slot_edit.h"
#include "gui/devices/actors/dimm_color_convert_form.h"
#include "gui/devices/actors/dimm_time_combos.h"
#include "gui/setup/luvo_curve_edit_form.h"

namespace {

// Upper end of both level sliders, and the maximum level handed to the model when MaxCombo has no
// current item.
constexpr int kMaxLevel = 200;
// Bit numbers by group index. ShowModes lists its view groups in the same order and the PWM
// chooser sits in group 2, the one for bit 5, so a reordering here has to be made there too.
constexpr int kModeBits[] = {7, 6, 5};
// Characters a combo box of the page shows without cutting its texts.
constexpr int kComboChars = 26;

// QString::fromStdString reads the bytes as UTF-8, so the texts of the model and of the language
// have to be in that encoding.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The width hint comes from a fixed character count and not from the items, so refilling a combo
// box with longer texts does not change the column widths.
QComboBox* NewCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setMinimumContentsLength(kComboChars);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

// The range is set before the constructor connects the slider, so setting it up cannot reach the
// model as an edit.
QSlider* NewBar(QWidget* parent, const char* name) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(0, kMaxLevel);
    return bar;
}

QLabel* NewLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// Refills a combo box of fixed items (only when they changed) and selects the item with the data.
void FillOptions(QComboBox* combo, const std::vector<ComboListItem>& items, int selected) {
    const QSignalBlocker blocker(combo);
    // Count, texts and data are compared in order, and the loop ends at the first difference. A
    // change of language alone therefore rebuilds the list, since the texts differ even when the
    // data is the same.
    bool same = combo->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < combo->count(); ++i)
        same = combo->itemText(i) == Q(items[static_cast<size_t>(i)].text) &&
               combo->itemData(i).toInt() == items[static_cast<size_t>(i)].data;
    if (!same) {
        combo->clear();
        for (const ComboListItem& item : items) combo->addItem(Q(item.text), item.data);
    }
    // The selection is made even when the list was kept, because the model's value may have
    // changed while the choices did not.
    ComboSelectData(combo, selected);
}

// Tells "no current item" apart from an item whose data happens to be 0. With index -1 MaxCombo
// yields 200 through its fallback and MinCombo yields 0, while a current item yields its own data.
int DataOr(const QComboBox* combo, int fallback) {
    const int data = ComboSelectedData(combo);
    return combo->currentIndex() < 0 ? fallback : data;
}

}  // namespace

// Creates and connects the widgets but sets no texts or values; those come with the first
// ShowChannel. The page keeps a reference to the model, so the model has to outlive it. Most
// connections use signals that come from user action only (activated, clicked, idClicked,
// textEdited), which setting a value from code does not send.
TDimmChannelPageBox::TDimmChannelPageBox(TDimmSetup2Model& model, QWidget* parent)
    : QGroupBox(parent), model_(model) {
    setObjectName("ChannelPage");
    auto* layout = new QVBoxLayout(this);

    auto* nameRow = new QHBoxLayout;
    NameLabel = NewLabel(this, "NameLabel");
    ChannelLabelEdit = new QLineEdit(this);
    ChannelLabelEdit->setObjectName("ChannelLabelEdit");
    // A first limit for the time before a channel is shown; ShowName replaces it with the one for
    // the element and channel.
    LimitLabelEdit(*ChannelLabelEdit, kLabelRoom);
    // Routes the focus events of the edit to eventFilter, which switches between the stored and
    // the derived name.
    ChannelLabelEdit->installEventFilter(this);
    NameLabel->setBuddy(ChannelLabelEdit);
    // Typing goes straight to the model without Edit, so the page is not redrawn at every key. The
    // redraw follows when the edit loses the focus.
    connect(ChannelLabelEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { if (!filling_) model_.ChannelLabelEditChange(text.toStdString()); });
    DisabledBox = new QCheckBox(this);
    DisabledBox->setObjectName("DisabledBox");
    connect(DisabledBox, &QCheckBox::clicked, this,
            [this](bool checked) { Edit([&] { model_.SetDisabled(checked); }); });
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

    // Level limits.
    LevelGroup = new QGroupBox(this);
    LevelGroup->setObjectName("LevelGroup");
    auto* levels = new QGridLayout(LevelGroup);
    MinLabel = NewLabel(LevelGroup, "MinLabel");
    MinCombo = NewCombo(LevelGroup, "MinCombo");
    MinBar = NewBar(LevelGroup, "MinBar");
    MaxLabel = NewLabel(LevelGroup, "MaxLabel");
    MaxCombo = NewCombo(LevelGroup, "MaxCombo");
    MaxBar = NewBar(LevelGroup, "MaxBar");
    MinModeCombo = NewCombo(LevelGroup, "MinModeCombo");
    DT8Button = new QPushButton(LevelGroup);
    DT8Button->setObjectName("DT8Button");
    levels->addWidget(MinLabel, 0, 0);
    levels->addWidget(MinCombo, 0, 1);
    levels->addWidget(MinBar, 1, 0, 1, 2);
    levels->addWidget(MinModeCombo, 2, 0, 1, 2);
    levels->addWidget(MaxLabel, 3, 0);
    levels->addWidget(MaxCombo, 3, 1);
    levels->addWidget(MaxBar, 4, 0, 1, 2);
    levels->addWidget(DT8Button, 5, 0, 1, 2, Qt::AlignLeft);
    LowLevelGroup = new QGroupBox(LevelGroup);
    LowLevelGroup->setObjectName("LowLevelGroup");
    auto* low = new QVBoxLayout(LowLevelGroup);
    LowLevelCombo = NewCombo(LowLevelGroup, "LowLevelCombo");
    low->addWidget(LowLevelCombo);
    levels->addWidget(LowLevelGroup, 6, 0, 1, 2);
    left->addWidget(LevelGroup);
    connect(MinCombo, &QComboBox::activated, this,
            [this] { Edit([&] { model_.SetMinLevel(DataOr(MinCombo, 0)); }); });
    // valueChanged is also sent when code moves the slider, unlike activated of the combo boxes.
    // That is why ShowLevels blocks the signals of both sliders and why Edit checks filling_.
    connect(MinBar, &QSlider::valueChanged, this, [this](int value) { Edit([&] { model_.SetMinLevel(value); }); });
    connect(MaxCombo, &QComboBox::activated, this,
            [this] { Edit([&] { model_.SetMaxLevel(DataOr(MaxCombo, kMaxLevel)); }); });
    connect(MaxBar, &QSlider::valueChanged, this, [this](int value) { Edit([&] { model_.SetMaxLevel(value); }); });
    connect(MinModeCombo, &QComboBox::activated, this,
            [this] { Edit([&] { model_.SetMinLevelMode(DataOr(MinModeCombo, 0)); }); });
    connect(LowLevelCombo, &QComboBox::activated, this,
            [this] { if (LowLevelCombo->currentIndex() >= 0) Edit([&] { model_.SetLowLevelTime(ComboSelectedData(LowLevelCombo)); }); });
    connect(DT8Button, &QPushButton::clicked, this, &TDimmChannelPageBox::Dimm2DT8InfoButtonClick);

    // Power-on behaviour.
    auto* pwrOn = new QHBoxLayout;
    PwrOnBox = new QCheckBox(this);
    PwrOnBox->setObjectName("PwrOnBox");
    PwrOnLevelCombo = NewCombo(this, "PwrOnLevelCombo");
    pwrOn->addWidget(PwrOnBox);
    pwrOn->addWidget(PwrOnLevelCombo, 1);
    left->addLayout(pwrOn);
    connect(PwrOnBox, &QCheckBox::clicked, this, [this](bool checked) { Edit([&] { model_.SetPwrOnBox(checked); }); });
    connect(PwrOnLevelCombo, &QComboBox::activated, this,
            [this] { if (PwrOnLevelCombo->currentIndex() >= 0) Edit([&] { model_.SetPwrOnLevel(ComboSelectedData(PwrOnLevelCombo)); }); });

    CurveButton = new QPushButton(this);
    CurveButton->setObjectName("CurveButton");
    connect(CurveButton, &QPushButton::clicked, this, &TDimmChannelPageBox::CurveEditBtnClick);
    left->addWidget(CurveButton, 0, Qt::AlignLeft);

    // The DALI address group: shown for kind-4 channels once it has its display and button.
    DaliAddrGroup = new QGroupBox(this);
    DaliAddrGroup->setObjectName("DaliAddrGroup");
    DaliAddrGroup->hide();
    auto* address = new QHBoxLayout(DaliAddrGroup);
    DaliAddrLabel = NewLabel(DaliAddrGroup, "DaliAddrLabel");
    DaliAddrLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->addWidget(DaliAddrLabel, 1);
    DaliAdresaButton = new QPushButton(DaliAddrGroup);
    DaliAdresaButton->setObjectName("DaliAdresaButton");
    address->addWidget(DaliAdresaButton, 0, Qt::AlignTop);
    // The action is a callback set from outside and may be empty, so it is tested before the call.
    // The group is redrawn in either case, which brings the button's text and state up to date
    // after the action returns.
    connect(DaliAdresaButton, &QPushButton::clicked, this, [this] {
        const int channel = model_.ShownChannel();
        if (channel != TDimmSetup2Model::kNoChannel && DaliAdresaButtonClick) DaliAdresaButtonClick(channel);
        ShowDaliAddress();
    });
    left->addWidget(DaliAddrGroup);
    left->addStretch(1);

    // Ramps.
    RampGroup = new QGroupBox(this);
    RampGroup->setObjectName("RampGroup");
    auto* ramps = new QGridLayout(RampGroup);
    ManualLabel = NewLabel(RampGroup, "ManualLabel");
    ManualCombo = NewCombo(RampGroup, "ManualCombo");
    RiseLabel = NewLabel(RampGroup, "RiseLabel");
    RiseCombo = NewCombo(RampGroup, "RiseCombo");
    DecayLabel = NewLabel(RampGroup, "DecayLabel");
    DecayCombo = NewCombo(RampGroup, "DecayCombo");
    FadeLabel = NewLabel(RampGroup, "FadeLabel");
    FadeCombo = NewCombo(RampGroup, "FadeCombo");
    const std::pair<QLabel*, QComboBox*> rampRows[] = {
        {ManualLabel, ManualCombo}, {FadeLabel, FadeCombo}, {RiseLabel, RiseCombo}, {DecayLabel, DecayCombo}};
    for (int row = 0; row < 4; ++row) {
        ramps->addWidget(rampRows[row].first, row, 0);
        ramps->addWidget(rampRows[row].second, row, 1);
    }
    right->addWidget(RampGroup);
    connect(ManualCombo, &QComboBox::activated, this,
            [this] { Edit([&] { model_.SetManualTime(DataOr(ManualCombo, 0)); }); });
    // The three ramp combo boxes share one setter that is not told which of them was used, so the
    // item data alone has to carry the choice. All three are filled from one RampValue, and the
    // redraw after the edit brings the other two in line.
    for (QComboBox* combo : {RiseCombo, DecayCombo, FadeCombo})
        connect(combo, &QComboBox::activated, this, [this, combo] {
            if (combo->currentIndex() >= 0) Edit([&] { model_.SetRamp(ComboSelectedData(combo)); });
        });

    // Mode groups.
    for (size_t g = 0; g < ModeGroup.size(); ++g) {
        ModeGroup[g] = new QGroupBox(this);
        ModeGroup[g]->setObjectName(QString("Mode2%1Group").arg(kModeBits[g]));
        auto* radios = new QVBoxLayout(ModeGroup[g]);
        ModeRadios[g] = new QButtonGroup(ModeGroup[g]);
        for (int item = 0; item < 2; ++item) {
            auto* radio = new QRadioButton(ModeGroup[g]);
            radio->setObjectName(QString("Mode2%1Radio%2").arg(kModeBits[g]).arg(item));
            // The button id is the value written to the bit. Choosing the second radio button of
            // group 1 calls SetModeBit(6, 1).
            ModeRadios[g]->addButton(radio, item);
            ModeRadio[g][static_cast<size_t>(item)] = radio;
            radios->addWidget(radio);
        }
        const int bit = kModeBits[g];
        connect(ModeRadios[g], &QButtonGroup::idClicked, this,
                [this, bit](int item) { Edit([&] { model_.SetModeBit(bit, item); }); });
        right->addWidget(ModeGroup[g]);
    }
    // As a child of the bit 5 group the chooser disappears and is disabled together with it,
    // whatever its own visibility says.
    PwmPeriodCombo = NewCombo(ModeGroup[2], "PwmPeriodCombo");
    ModeGroup[2]->layout()->addWidget(PwmPeriodCombo);
    connect(PwmPeriodCombo, &QComboBox::activated, this, &TDimmChannelPageBox::Mode25ComboChange);

    auto* slowing = new QHBoxLayout;
    SlowingBox = new QCheckBox(this);
    SlowingBox->setObjectName("SlowingBox");
    SlowStepCombo = NewCombo(this, "SlowStepCombo");
    SlowStepCombo->setMinimumContentsLength(10);
    slowing->addWidget(SlowingBox);
    slowing->addWidget(SlowStepCombo, 1);
    right->addLayout(slowing);
    connect(SlowingBox, &QCheckBox::clicked, this,
            [this](bool checked) { Edit([&] { model_.SetSlowingChanges(checked); }); });
    connect(SlowStepCombo, &QComboBox::activated, this,
            [this] { if (SlowStepCombo->currentIndex() >= 0) Edit([&] { model_.SetSlowStep(ComboSelectedData(SlowStepCombo)); }); });

    VoltGroup = new QGroupBox(this);
    VoltGroup->setObjectName("VoltGroup");
    auto* volt = new QVBoxLayout(VoltGroup);
    VoltLabel = NewLabel(VoltGroup, "VoltLabel");
    volt->addWidget(VoltLabel);
    right->addWidget(VoltGroup);
    right->addStretch(1);
}

// An edit may change more than the field it came from, so the whole page is redrawn and not just
// one widget. For example, moving MinBar to 40 calls SetMinLevel(40), and ShowChannel then sets
// both MinBar and MinCombo from the level the model reports. Without a shown channel the edit is
// dropped, as there is nothing to apply it to.
template <class EditFn>
void TDimmChannelPageBox::Edit(EditFn&& edit) {
    if (filling_ || model_.ShownChannel() == TDimmSetup2Model::kNoChannel) return;
    edit();
    ShowChannel();
}

// Takes one view of the channel and fills each part from it, so the parts cannot show different
// states of the model. With no channel selected it returns before touching anything, and the
// widgets keep their last contents. The name, level and mode helpers rely on filling_ being set
// around them.
void TDimmChannelPageBox::ShowChannel() {
    const int channel = model_.ShownChannel();
    if (channel == TDimmSetup2Model::kNoChannel) return;
    const LanguageDocument* lng = model_.Prvek->lngSoubor;
    const TDimmChannelView view = DimmChannelView(model_, channel);
    filling_ = true;
    setTitle(Q(LngText(lng, "Config/Setting")));
    NameLabel->setText(Q(LngText(lng, "Config/Label")));
    ShowName(view);
    ShowLevels(view);

    RampGroup->setTitle(Q(LngText(lng, "Dimm/Config/SlewRate")));
    FillDimmManualTimeCombo(view.ManualCode, view.ManualFlags, ManualLabel, ManualCombo);
    FillDimmRampCombos(view.RampValue, view.RampFlags, FadeLabel, DecayCombo, RiseCombo, FadeCombo, DecayLabel,
                       RiseLabel);

    PwrOnBox->setText(Q(LngText(lng, "Dimm/Config/PwrOnBox")));
    PwrOnBox->setChecked(view.PwrOnBox);
    PwrOnBox->setEnabled(view.Enabled);
    // The power-on level has no slider and no label of its own, hence the two null pointers.
    FillDimLevelCombo(PwrOnLevelCombo, nullptr, nullptr, view.PwrOnLevel.Visible, view.PwrOnLevel.Enabled,
                      view.PwrOnLevel.Value, view.PwrOnLevel.Flags);

    DisabledBox->setText(Q(LngText(lng, "Dimm/Config/Disabled")));
    DisabledBox->setChecked(view.DisabledChecked);
    DisabledBox->setVisible(view.DisabledVisible);

    CurveButton->setText(Q(LngText(lng, "Regli/Config/EditCurve")));
    CurveButton->setVisible(view.CurveVisible);
    CurveButton->setEnabled(view.Enabled);
    // The tag travels on the button, and CurveEditBtnClick works out the channel from it when the
    // button is pressed.
    CurveButton->setProperty("tag", view.CurveTag);

    ShowModes(view);
    ShowDaliAddress();
    filling_ = false;
}

// Can run on its own while addressing goes on, because it reads only the callback's view and fills
// no control that edits the model. Without a channel or a callback a default view is used. When
// the view is not visible the group is hidden and its old texts stay until it is next shown.
void TDimmChannelPageBox::ShowDaliAddress() {
    const int channel = model_.ShownChannel();
    const TDimmDaliAddressView v =
        channel != TDimmSetup2Model::kNoChannel && DaliAddressView ? DaliAddressView(channel) : TDimmDaliAddressView{};
    DaliAddrGroup->setVisible(v.Visible);
    if (!v.Visible) return;
    DaliAddrGroup->setTitle(Q(v.Title));
    DaliAddrGroup->setEnabled(v.Enabled);
    DaliAddrLabel->setText(Q(v.Address));
    DaliAdresaButton->setText(Q(v.ButtonText));
    DaliAdresaButton->setToolTip(Q(v.ButtonHint));
    DaliAdresaButton->setVisible(v.ButtonVisible);
    DaliAdresaButton->setEnabled(v.ButtonEnabled);
}

void TDimmChannelPageBox::ShowName(const TDimmChannelView& view) {
    ChannelLabelEdit->setEnabled(view.Enabled);
    // The limit is set before the text, as the room for a name can depend on the element and the
    // channel.
    if (model_.Prvek) LimitLabelEdit(*ChannelLabelEdit, *model_.Prvek, view.Channel);
    // The derived name is shown only while the edit is not focused, so that it can't be edited and
    // stored by mistake. With the derived name "Hall" and an empty stored name, the edit shows
    // "Hall" at rest and becomes empty once it is entered.
    const bool derived = !view.DerivedName.empty() && !ChannelLabelEdit->hasFocus();
    const QString text = Q(derived ? view.DerivedName : view.Name);
    // Setting a text moves the cursor to the end and clears the undo history, so an equal text is
    // left alone.
    if (ChannelLabelEdit->text() != text) ChannelLabelEdit->setText(text);
    // A derived name stands on grey: it is what the trees show, not a stored label.
    ChannelLabelEdit->setStyleSheet(derived ? "QLineEdit { background: #D4D0C8; }" : QString());
    ChannelLabelEdit->setProperty("derived", derived);
}

void TDimmChannelPageBox::ShowLevels(const TDimmChannelView& v) {
    LevelGroup->setTitle(Q(v.LevelTitle));
    MinLabel->setText(Q(v.MinLabel));
    MaxLabel->setText(Q(v.MaxLabel));
    LowLevelGroup->setTitle(Q(v.LowLevelTitle));
    {
        // FillDimLevelCombo is given the sliders as well as the combo boxes. Blocking their
        // signals keeps a level that is only being displayed from coming back through
        // valueChanged. The blockers end with this scope, so later moves by the user are heard
        // again.
        const QSignalBlocker minBlock(MinBar);
        const QSignalBlocker maxBlock(MaxBar);
        FillDimLevelCombo(MinCombo, MinBar, MinLabel, v.Min.Visible, v.Min.Enabled, v.Min.Value, v.Min.Flags);
        FillDimLevelCombo(MaxCombo, MaxBar, MaxLabel, v.Max.Visible, v.Max.Enabled, v.Max.Value, v.Max.Flags);
    }
    FillTimeCodeCombo(LowLevelCombo, v.LowLevel.Mode, Q(v.LowLevel.ExtraText), v.LowLevel.Max, v.LowLevel.Value);
    LowLevelCombo->setEnabled(v.LowLevel.Enabled);
    MinModeCombo->setVisible(v.MinMode.Visible);
    FillOptions(MinModeCombo, v.MinMode.Items, v.MinMode.Selected);
    MinModeCombo->setEnabled(v.MinModeEnabled);
    DT8Button->setText(Q(LngText(model_.Prvek->lngSoubor, "Dimm/Config/DALIDT8INFO/DALIDT8Btn")));
    DT8Button->setVisible(v.DT8ButtonVisible);
}

// Fills the three mode groups by index, then the slowing controls and the voltage text. The
// pointer array has to follow the order of kModeBits, otherwise a group would show one bit and
// write another.
void TDimmChannelPageBox::ShowModes(const TDimmChannelView& v) {
    const TDimmModeGroup* groups[] = {&v.Mode7, &v.Mode6, &v.Mode5};
    for (size_t g = 0; g < ModeGroup.size(); ++g) {
        const TDimmModeGroup& group = *groups[g];
        ModeGroup[g]->setVisible(group.Visible);
        ModeGroup[g]->setEnabled(v.Enabled);
        ModeGroup[g]->setTitle(Q(group.Title));
        for (size_t item = 0; item < 2; ++item) {
            ModeRadio[g][item]->setText(Q(group.Items[item]));
            // Qt does not let the checked button of an exclusive group be unchecked directly.
            // Going from index 0 to 1, the call for item 0 has no effect, and checking item 1 is
            // what clears item 0.
            ModeRadio[g][item]->setChecked(group.Index == static_cast<int>(item));
        }
    }
    PwmPeriodCombo->setVisible(v.PwmPeriod.Visible);
    FillOptions(PwmPeriodCombo, v.PwmPeriod.Items, v.PwmPeriod.Selected);

    const LanguageDocument* lng = model_.Prvek->lngSoubor;
    SlowingBox->setText(Q(LngText(lng, "Dimm/Config/SlowingChanges")));
    SlowingBox->setVisible(v.SlowingVisible);
    SlowingBox->setChecked(v.SlowingChecked);
    SlowingBox->setEnabled(v.Enabled);
    SlowStepCombo->setVisible(v.SlowStep.Visible);
    FillOptions(SlowStepCombo, v.SlowStep.Items, v.SlowStep.Selected);
    SlowStepCombo->setEnabled(v.Enabled);

    VoltGroup->setVisible(v.VoltVisible);
    VoltGroup->setTitle(Q(v.VoltTitle));
    VoltLabel->setText(Q(v.VoltText));
}

// When the focus moves between widgets, Qt changes the focus widget before it sends these events,
// so hasFocus() in ShowName already gives the new state. The base class handles the event first
// and its result is returned, so the edit still gets its own focus handling.
bool TDimmChannelPageBox::eventFilter(QObject* watched, QEvent* event) {
    // Entering the name edit shows the stored name; leaving it shows the derived one again.
    if (watched == ChannelLabelEdit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool result = QGroupBox::eventFilter(watched, event);
        if (event->type() == QEvent::FocusIn) {
            const int channel = model_.ShownChannel();
            if (channel != TDimmSetup2Model::kNoChannel) {
                // ShowName is called here outside ShowChannel, so the flag has to be set around it
                // by hand. Only the name changes on entry, and the rest of the page is left as it
                // is.
                filling_ = true;
                ShowName(DimmChannelView(model_, channel));
                filling_ = false;
            }
        } else {
            // Typing did not redraw the page, so leaving the edit redraws all of it from the name
            // now held by the model.
            ShowChannel();
        }
        return result;
    }
    return QGroupBox::eventFilter(watched, event);
}

// Item 0 is the invitation and -1 means no item, so only an index from 1 up is a choice. The data
// has to be read before the index goes back to 0, or the invitation's data would be stored. Going
// back does not send activated, so this method is not entered again.
void TDimmChannelPageBox::Mode25ComboChange() {
    if (filling_ || PwmPeriodCombo->currentIndex() <= 0) return;
    model_.SetPwmPeriod(ComboSelectedData(PwmPeriodCombo));
    // The chooser only invites a choice; the "2.5" group shows the period chosen.
    PwmPeriodCombo->setCurrentIndex(0);
    ModeGroup[2]->setFocus();
    ShowChannel();
}

// Edits the curve of the channel given by the button's tag and stores it only after OK. Two
// neighbouring tags stand for one channel: 4 and 5 both give channel 2. The result is capped at
// the last channel, and a button without a tag gives 0. A negative result from loading ends the
// method before the editor is shown.
void TDimmChannelPageBox::CurveEditBtnClick() {
    const int channel = std::min(CurveButton->property("tag").toInt() / 2, TDimmSetup2Model::kChannels - 1);
    TLuvoCurveEditForm editor(window());
    if (editor.SetAndLoadCrv(model_.Prvek, model_.CurveRecords(), model_.CurveIndex(channel),
                             static_cast<TCurveEditMode>(model_.CurveMode())) < 0)
        return;
    editor.SetLabels({}, {});
    editor.SetOutputLimits(model_.CurveMinLevel(channel), model_.CurveMaxLevel(channel));
    const TCurveEditModel& edited = editor.Curve();
    // Looked up before the editor runs, while the records still show whether this curve was there
    // at the start. A curve without a record is written on OK even if the user changed nothing.
    const bool existed = model_.CurveRecords() &&
                         TTOLKCfgRecord::GetRecOfIndex(*model_.CurveRecords(), edited.CrvRecType, edited.RecIndex()) != nullptr;
    // This has to be a copy: edited refers to the editor's own curve and follows each change, so
    // comparing with it alone would never find a difference.
    const TCurveEditModel loaded = edited;
    if (editor.exec() != QDialog::Accepted) return;
    // OK over a stored curve left as it was changes nothing: the memory is not marked for writing.
    if (existed && SameCurve(loaded, edited)) return;
    // The model is told only after the write has succeeded, so a failed write does not count as a
    // changed curve.
    if (WriteCrvOrTell(edited, model_.CurveRecords())) model_.CurveWritten();
}

// The form gets the language but not the model, so nothing done in it can change the channel, and
// neither its result nor a redraw is needed.
void TDimmChannelPageBox::Dimm2DT8InfoButtonClick() {
    TDimm2ColorConvertForm form(window(), model_.Prvek->lngSoubor);
    form.exec();
}
