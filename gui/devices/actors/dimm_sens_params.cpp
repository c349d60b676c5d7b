/*
 * Holds the parameter widgets of the dimmer link editor and ties them to the shared link model.
 * Build creates the widgets once and connects them; Texts sets the fixed captions; Apply shows a
 * complete plan. User input goes through Change, which runs a rule on the model and then calls
 * Changed, and the owner answers with a new plan for Apply. The init_ flag breaks that circle:
 * while Apply runs, signals from the widgets do not reach the model. Quick values from the context
 * menu select a row in the list and so take the same path as a direct choice.
 */
#include "gui/devices/actors/dimm_sens_params.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

#include "core/devices/actors/dimm2_link_lists.h"
#include "core/devices/actors/dimm2_link_model.h"
#include "core/devices/actors/dimm2_link_panel.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "gui/common/combo_data.h"
#include "gui/devices/actors/dimm_link_combos.h"
#include "gui/devices/actors/dimm_time_combos.h"

namespace {

// The size policy takes the width from a fixed minimum and not from the longest item, so refilling
// a list with long texts does not shift the layout.
QComboBox* DropDownList(QWidget* parent, const char* name, int minWidth) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->setMinimumWidth(minWidth);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

QSlider* TrackBar(QWidget* parent, const char* name) {
    auto* track = new QSlider(Qt::Horizontal, parent);
    track->setObjectName(name);
    // This range is the same 0 to 200 that FillDimmLinkLevelCombo sets on each call, so the two
    // must stay equal.
    track->setRange(0, 200);
    track->setMinimumWidth(120);
    return track;
}

void ShowBox(QCheckBox* box, const TLinkFlagBox& b) {
    const QSignalBlocker blocker(box);
    box->setChecked(b.Checked);
    box->setEnabled(b.Enabled);
    box->setVisible(b.Visible);
}

// Refills a short list when its items differ from what it holds.
void FillItems(QComboBox* combo, const std::vector<ComboListItem>& items) {
    // Compares the count first and then data and text of each row. An equal list is left alone,
    // which keeps its selection.
    bool same = combo->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < combo->count(); ++i)
        same = combo->itemData(i).toInt() == items[static_cast<size_t>(i)].data &&
               combo->itemText(i) == QString::fromStdString(items[static_cast<size_t>(i)].text);
    if (same) return;
    const QSignalBlocker blocker(combo);
    // After a refill the first item is current, not the earlier choice, so the caller must follow
    // with Select.
    combo->clear();
    for (const auto& item : items) combo->addItem(QString::fromStdString(item.text), item.data);
}

void Select(QComboBox* combo, int data) {
    const QSignalBlocker blocker(combo);
    // A value missing from the list gives index -1, which clears the selection.
    combo->setCurrentIndex(combo->findData(data));
}

}  // namespace

// The model is kept by reference and must live as long as this panel.
TDimmSens2Params::TDimmSens2Params(TDimm2LinkModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("DimmSens2Params");
    Build();
}

// Creates and places the widgets first and connects them last, so that setting ranges and filling
// cells during construction triggers no rule.
void TDimmSens2Params::Build() {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    auto* groups = new QHBoxLayout;
    main->addLayout(groups);

    LevelGroup = new QGroupBox(this);
    auto* levels = new QGridLayout(LevelGroup);
    ValueLabel = new QLabel(LevelGroup);
    ValueCombo = DropDownList(LevelGroup, "ValueCombo", 110);
    ValueTrack = TrackBar(LevelGroup, "ValueTrack");
    ReducedBox = new QCheckBox(LevelGroup);
    ReducedBox->setObjectName("ReducedBox");
    ReducedLabel = new QLabel(LevelGroup);
    ReducedCombo = DropDownList(LevelGroup, "ReducedCombo", 110);
    ReducedTrack = TrackBar(LevelGroup, "ReducedTrack");
    ReducedTimeLabel = new QLabel(LevelGroup);
    ReducedTimeCombo = DropDownList(LevelGroup, "ReducedTimeCombo", 110);
    ReducedSetupLabel = new QLabel(LevelGroup);
    ReducedSetupLabel->setObjectName("ReducedSetupLabel");
    OffLabel = new QLabel(LevelGroup);
    OffCombo = DropDownList(LevelGroup, "OffCombo", 110);
    OffTrack = TrackBar(LevelGroup, "OffTrack");
    levels->addWidget(ValueLabel, 0, 0);
    levels->addWidget(ValueCombo, 0, 1);
    levels->addWidget(ValueTrack, 0, 2);
    levels->addWidget(ReducedBox, 1, 0, 1, 3);
    levels->addWidget(ReducedLabel, 2, 0);
    levels->addWidget(ReducedCombo, 2, 1);
    levels->addWidget(ReducedTrack, 2, 2);
    levels->addWidget(ReducedTimeLabel, 3, 0);
    levels->addWidget(ReducedTimeCombo, 3, 1);
    levels->addWidget(ReducedSetupLabel, 3, 2);
    levels->addWidget(OffLabel, 4, 0);
    levels->addWidget(OffCombo, 4, 1);
    levels->addWidget(OffTrack, 4, 2);
    // The empty row below the last one takes the spare height, so the rows above stay together at
    // the top.
    levels->setRowStretch(5, 1);
    groups->addWidget(LevelGroup);

    TimeGroup = new QGroupBox(this);
    auto* times = new QGridLayout(TimeGroup);
    DelayLabel = new QLabel(TimeGroup);
    DelayCombo = DropDownList(TimeGroup, "DelayCombo", 110);
    TimerLabel = new QLabel(TimeGroup);
    TimerCombo = DropDownList(TimeGroup, "TimerCombo", 110);
    RampLabel = new QLabel(TimeGroup);
    DefaultRampRadioButton = new QRadioButton(TimeGroup);
    DefaultRampRadioButton->setObjectName("DefaultRampRadioButton");
    UserRampRadioButton = new QRadioButton(TimeGroup);
    UserRampRadioButton->setObjectName("UserRampRadioButton");
    FadeLabel = new QLabel(TimeGroup);
    RiseLabel = new QLabel(TimeGroup);
    DecayLabel = new QLabel(TimeGroup);
    FadeCombo = DropDownList(TimeGroup, "FadeCombo", 90);
    RiseCombo = DropDownList(TimeGroup, "RiseCombo", 90);
    DecayCombo = DropDownList(TimeGroup, "DecayCombo", 90);
    LastOnBox = new QCheckBox(TimeGroup);
    LastOnBox->setObjectName("LastOnBox");
    RewriteBox = new QCheckBox(TimeGroup);
    RewriteBox->setObjectName("RewriteBox");
    times->addWidget(DelayLabel, 0, 0);
    times->addWidget(DelayCombo, 0, 1, 1, 2);
    times->addWidget(TimerLabel, 1, 0);
    times->addWidget(TimerCombo, 1, 1, 1, 2);
    times->addWidget(RampLabel, 2, 0);
    times->addWidget(DefaultRampRadioButton, 2, 1);
    times->addWidget(UserRampRadioButton, 2, 2);
    times->addWidget(FadeLabel, 3, 0);
    times->addWidget(FadeCombo, 3, 1, 1, 2);
    times->addWidget(RiseLabel, 4, 0);
    times->addWidget(RiseCombo, 4, 1, 1, 2);
    times->addWidget(DecayLabel, 5, 0);
    times->addWidget(DecayCombo, 5, 1, 1, 2);
    times->addWidget(LastOnBox, 6, 0, 1, 3);
    times->addWidget(RewriteBox, 7, 0, 1, 3);
    times->setRowStretch(8, 1);
    groups->addWidget(TimeGroup);

    DirectGroup = new QGroupBox(this);
    auto* direct = new QGridLayout(DirectGroup);
    RegisterCombo = DropDownList(DirectGroup, "RegisterCombo", 110);
    CurveCombo = DropDownList(DirectGroup, "CurveCombo", 200);
    ModeCombo = DropDownList(DirectGroup, "ModeCombo", 260);
    WarningLabel = new QLabel(DirectGroup);
    WarningLabel->setObjectName("WarningLabel");
    WarningLabel->setStyleSheet("color: red");
    direct->addWidget(RegisterCombo, 0, 0);
    direct->addWidget(CurveCombo, 0, 1);
    direct->addWidget(ModeCombo, 1, 0, 1, 2);
    direct->addWidget(WarningLabel, 2, 0, 1, 2);
    // Caption k goes into row 3 + k, so k = 0 lands in row 3; rows 3 to 6 are free before the grid
    // in row 7.
    for (size_t k = 0; k < InputCaptions.size(); ++k) {
        InputCaptions[k] = new QLabel(DirectGroup);
        InputUses[k] = new QLabel(DirectGroup);
        direct->addWidget(InputCaptions[k], 3 + static_cast<int>(k), 0);
        direct->addWidget(InputUses[k], 3 + static_cast<int>(k), 1);
    }
    InputGrid = new QTableWidget(4, 2, DirectGroup);
    InputGrid->setObjectName("InputGrid");
    InputGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    InputGrid->verticalHeader()->hide();
    InputGrid->horizontalHeader()->setStretchLastSection(true);
    InputGrid->setColumnWidth(0, 130);
    // Leaves room for the header and four rows of 24 pixels plus 4 for the frame, which is 100
    // pixels below the header.
    InputGrid->setMinimumHeight(InputGrid->horizontalHeader()->sizeHint().height() + 4 * 24 + 4);
    // Each cell gets an item now, because Apply calls setText on the result of item() without
    // testing it for null.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) InputGrid->setItem(r, c, new QTableWidgetItem("-"));
    direct->addWidget(InputGrid, 7, 0, 1, 2);
    groups->addWidget(DirectGroup);
    DirectGroup->hide();

    DebugLabel = new QLabel(this);
    DebugLabel->setObjectName("DebugLabel");
    DebugLabel->hide();
    main->addWidget(DebugLabel);

    ValXPopupMenu = new QMenu(this);
    // The loop takes the pointers by reference to fill the array; texts and rows come later, when
    // the menu is opened.
    for (QAction*& item : QuickItems) item = ValXPopupMenu->addAction(QString());
    for (QAction* item : QuickItems)
        connect(item, &QAction::triggered, this, [this, item] {
            // The action's data is a row in the list, not a level. Selecting it emits
            // currentIndexChanged, which runs the rule connected to that list.
            if (ValXComboForPopup) ValXComboForPopup->setCurrentIndex(item->data().toInt());
        });
    for (QComboBox* combo : {ValueCombo, ReducedCombo, OffCombo}) {
        combo->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(combo, &QWidget::customContextMenuRequested, this, [this, combo](const QPoint& pos) {
            // The menu sets the row from code, which a disabled list would still accept, so it is
            // not opened there.
            if (!combo->isEnabled()) return;
            // The entries must be filled before the popup, since they depend on which of the three
            // lists was clicked.
            ValXPopupMenuPopup(combo);
            ValXPopupMenu->popup(combo->mapToGlobal(pos));
        });
    }

    // The reference names the model itself, so the callbacks that capture it remain valid after
    // Build returns.
    TDimm2LinkModel& m = model_;
    // The list and its track bar feed the same rule, one with the item's data and the other with
    // its position. This rule also receives -1 when the list loses its selection.
    Connect(ValueCombo, [&m](int d) { m.ValueChosen(d); });
    Connect(ValueTrack, [&m](int p) { m.ValueChosen(p); });
    Connect(ReducedCombo, [&m](int d) { m.ReducedValueChosen(d); });
    Connect(ReducedTrack, [&m](int p) { m.ReducedValueChosen(p); });
    Connect(ReducedTimeCombo, [&m](int d) {
        // The value -1 stands for no selection and is not a time, so it is held back from the
        // model; the same test guards the OFF, delay and register lists.
        if (d >= 0) m.ReducedTimeChosen(d);
    });
    Connect(OffCombo, [&m](int d) {
        if (d >= 0) m.OffChosen(d);
    });
    // The track bar has a rule of its own, because an OFF value can carry a mode above its low
    // byte, while a position holds only a level from 0 to 200.
    Connect(OffTrack, [&m](int p) { m.OffTrackMoved(p); });
    Connect(DelayCombo, [&m](int d) {
        if (d >= 0) m.DelayChosen(d);
    });
    Connect(TimerCombo, [&m](int d) { m.TimerChosen(d); });
    Connect(RegisterCombo, [&m](int d) {
        if (d >= 0) m.RegisterChosen(d);
    });
    Connect(CurveCombo, [&m](int d) { m.CurveChosen(d); });
    Connect(ModeCombo, [&m](int d) { m.ModeChosen(d); });
    // The clicked signal is used here since setChecked does not emit it, so ShowBox cannot be
    // mistaken for the user.
    connect(ReducedBox, &QCheckBox::clicked, this, [this](bool on) { Change([this, on] { model_.ReducedBoxClicked(on); }); });
    connect(RewriteBox, &QCheckBox::clicked, this, [this](bool on) { Change([this, on] { model_.OverwriteClicked(on); }); });
    connect(LastOnBox, &QCheckBox::clicked, this, [this](bool on) { Change([this, on] { model_.LastOnClicked(on); }); });
    // Both radio buttons run the same rule, which looks only at the state of the user ramp button;
    // it does not matter which of the two was clicked.
    for (QRadioButton* radio : {DefaultRampRadioButton, UserRampRadioButton})
        connect(radio, &QRadioButton::clicked, this,
                [this] { Change([this] { model_.RampRadioChosen(UserRampRadioButton->isChecked()); }); });
    // The three ramp lists form one value together, so they share a handler that is told which
    // list changed.
    for (QComboBox* combo : {FadeCombo, RiseCombo, DecayCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { RampChanged(combo); });
}

// The common gate for user input. The rule must run before Changed, because the owner plans the
// panel from the model as the rule left it. The Apply that follows sets init_, so its own signals
// end here and no loop arises.
void TDimmSens2Params::Change(const std::function<void()>& rule) {
    if (init_) return;
    rule();
    if (Changed) Changed();
}

void TDimmSens2Params::Connect(QComboBox* combo, std::function<void(int data)> rule) {
    // An index below 0 is turned into the data -1, so a rule can tell a lost selection from an
    // item with data 0.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, rule](int index) {
        Change([&] { rule(index < 0 ? -1 : combo->itemData(index).toInt()); });
    });
}

// The signal comes with each step while the handle is dragged, so the rule and the redraw run
// repeatedly during one drag.
void TDimmSens2Params::Connect(QSlider* track, std::function<void(int position)> rule) {
    connect(track, &QSlider::valueChanged, this, [this, rule](int position) { Change([&] { rule(position); }); });
}

void TDimmSens2Params::RampChanged(QObject* sender) {
    Change([this, sender] {
        // Packs the ramp into one byte-like value, rise in the upper four bits and decay in the
        // lower four: rise 3 and decay 5 give 0x35. The mask keeps a larger decay index from
        // spilling into the rise part.
        const int old = (model_.Fields.RiseIndex << 4) | (model_.Fields.DecayIndex & 0x0F);
        // The previous value goes in together with the changed list, so the new value can be
        // worked out from both.
        model_.RampChosen(DimmRampComboValue(old, sender, FadeCombo, RiseCombo, DecayCombo));
    });
}

void TDimmSens2Params::Texts(bool colour) {
    // Kept for the context menu, which chooses its quick values by it later; Texts must therefore
    // run before the menu is used.
    colour_ = colour;
    const LanguageDocument* doc = model_.Prvek ? model_.Prvek->lngSoubor : nullptr;
    const auto text = [doc](const char* key) { return QString::fromStdString(LngText(doc, key)); };
    LevelGroup->setTitle(text(colour ? "Control/ColorLevelTitle" : "Control/LevelTitle"));
    ValueLabel->setText(text(colour ? "Control/ColorLevel" : "Control/Level"));
    ReducedLabel->setText(text(colour ? "Control/ColorLowLevel" : "Control/LowLevel"));
    ReducedBox->setText(text(colour ? "Control/TimeSettings/ColorLowLevelUse" : "Control/TimeSettings/LowLevelUse"));
    OffLabel->setText(text(colour ? "Control/ColorOffLevel" : "Control/OffLevel"));
    TimeGroup->setTitle(text("Control/TimeSettings/Title"));
    RampLabel->setText(text("Control/TimeSettings/SlewRate"));
    DefaultRampRadioButton->setText(text("Control/TimeSettings/Preset"));
    UserRampRadioButton->setText(text("Control/TimeSettings/Set"));
    LastOnBox->setText(text("Control/UseTheLastOnValue"));
    RewriteBox->setText(text("Control/RewriteLevelEn"));
    DirectGroup->setTitle(text("Control/FncDirect/ParamGroup"));
    InputGrid->setHorizontalHeaderLabels({text("Base/Control/TransmitterState"), text("Control/FncDirect/RecalculateTxVal")});
    // A colour link widens this list from the 110 pixels set in Build to 150.
    if (colour) ValueCombo->setMinimumWidth(150);
}

// Shows a whole plan and changes nothing in the model. It may be called at any time, also from
// within a rule's Changed callback, since init_ silences what the widgets emit meanwhile.
void TDimmSens2Params::Apply(const TDimm2PanelPlan& plan) {
    init_ = true;
    const LanguageDocument* doc = model_.Prvek ? model_.Prvek->lngSoubor : nullptr;
    const auto text = [doc](const std::string& key) { return QString::fromStdString(LngText(doc, key)); };

    FillDimmLinkLevelCombo(ValueCombo, ValueTrack, plan.Value, plan.Colour);
    ValueLabel->setEnabled(plan.Value.Enabled);
    ShowBox(ReducedBox, plan.ReducedBox);
    FillDimmLinkLevelCombo(ReducedCombo, ReducedTrack, plan.Reduced, plan.Colour);
    ReducedLabel->setVisible(plan.Reduced.Visible);
    // This caption depends on the plan, so it is set with each Apply and not once in Texts; the
    // delay and timer captions work the same way.
    ReducedTimeLabel->setText(text(plan.ReducedTime.LabelKey));
    ReducedTimeLabel->setVisible(plan.ReducedTime.Visible);
    FillDimmLinkTimeCombo(ReducedTimeCombo, plan.ReducedTime);
    ReducedSetupLabel->setVisible(plan.ReducedSetupVisible);
    ReducedSetupLabel->setText(QString::fromStdString(plan.ReducedSetupText));
    FillDimmLinkLevelCombo(OffCombo, OffTrack, plan.Off, plan.Colour);
    OffLabel->setEnabled(plan.Off.Enabled);

    TimeGroup->setVisible(plan.TimeGroupVisible);
    DelayLabel->setText(text(plan.Delay.LabelKey));
    DelayLabel->setEnabled(plan.Delay.Enabled);
    FillDimmLinkTimeCombo(DelayCombo, plan.Delay);
    TimerLabel->setText(text(plan.Timer.LabelKey));
    TimerLabel->setEnabled(plan.Timer.Enabled);
    FillDimmLinkTimeCombo(TimerCombo, plan.Timer);
    // Only the enabling is done with signals blocked. The check that follows emits no clicked
    // signal, so it does not start the ramp rule.
    for (QRadioButton* radio : {DefaultRampRadioButton, UserRampRadioButton}) {
        const QSignalBlocker blocker(radio);
        radio->setEnabled(plan.RampRadiosEnabled);
    }
    (plan.OwnRamp ? UserRampRadioButton : DefaultRampRadioButton)->setChecked(true);
    // Lists changed by this call emit into RampChanged, where Change drops the signal because
    // init_ is set.
    FillDimmRampCombos(plan.RampValue, plan.RampFlags, FadeLabel, DecayCombo, RiseCombo, FadeCombo, DecayLabel, RiseLabel);
    ShowBox(LastOnBox, plan.LastOnBox);
    ShowBox(RewriteBox, plan.OverwriteBox);

    DirectGroup->setVisible(plan.DirectGroupVisible);
    // A hidden group is not refreshed and keeps old contents; the next plan that shows it fills
    // everything anew.
    if (plan.DirectGroupVisible) {
        // Filling comes before selecting for each of these lists, because a refill moves the
        // selection to the first item.
        FillItems(RegisterCombo, Dimm2RegisterItems());
        Select(RegisterCombo, plan.Register);
        FillItems(CurveCombo, plan.CurveItems);
        Select(CurveCombo, plan.CurveSelect);
        CurveCombo->setVisible(plan.CurveVisible);
        CurveCombo->setEnabled(plan.CurveVisible);
        WarningLabel->setText(QString::fromStdString(plan.WarningText));
        WarningLabel->setVisible(!plan.WarningText.empty());
        FillItems(ModeCombo, plan.ModeItems);
        Select(ModeCombo, plan.ModeSelect);
        ModeCombo->setVisible(plan.ModeVisible);
        ModeCombo->setEnabled(plan.ModeEnabled);
        // The labels and the grid show the same rows. The plan must not hold more of them than
        // there are labels and grid rows, as k indexes both directly.
        for (size_t k = 0; k < plan.InputRows.size(); ++k) {
            const TDimm2InputRow& row = plan.InputRows[k];
            InputCaptions[k]->setText(QString::fromStdString(row.Caption));
            InputUses[k]->setText(QString::fromStdString(row.Use));
            InputCaptions[k]->setVisible(row.Visible);
            InputUses[k]->setVisible(row.Visible);
            // The grid keeps its four rows, so an unused input is shown as a dash, while its two
            // labels are hidden.
            InputGrid->item(static_cast<int>(k), 0)->setText(row.Visible ? QString::fromStdString(row.Caption) : "-");
            InputGrid->item(static_cast<int>(k), 1)->setText(row.Visible ? QString::fromStdString(row.Use) : "-");
        }
        InputGrid->setVisible(plan.ModeVisible);
    }
    // Updated even while the label is hidden, so its text is current as soon as the form's double
    // click shows it.
    DebugLabel->setText(QString::fromStdString(plan.DebugText));
    // Must be reached on each path through Apply; if the flag stayed set, Change would ignore all
    // further input.
    init_ = false;
}

// Prepares the shared menu for one list and remembers that list for the triggered action, which
// has no other way to know it.
void TDimmSens2Params::ValXPopupMenuPopup(QComboBox* combo) {
    ValXComboForPopup = combo;
    // The entries are shared by three lists, so those left from the previous one are hidden before
    // the matching ones are shown.
    for (QAction* item : QuickItems) item->setVisible(false);
    std::vector<int> data;
    // Data is collected in row order, so a position in this vector is also a row of the combo.
    for (int i = 0; i < combo->count(); ++i) data.push_back(combo->itemData(i).toInt());
    const auto found = Dimm2QuickValueItems(data, colour_);
    for (size_t q = 0; q < found.size(); ++q) {
        // A negative entry means the list has no row for that quick value, and its action stays
        // hidden. With 3 at position 0 and -1 at position 1, the first action shows the text of
        // row 3 and the second is left out.
        if (found[q] < 0) continue;
        QuickItems[q]->setText(combo->itemText(found[q]));
        QuickItems[q]->setData(found[q]);
        QuickItems[q]->setVisible(true);
    }
}
