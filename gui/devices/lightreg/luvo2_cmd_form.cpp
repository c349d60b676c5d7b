/*
 * Builds and runs a modal dialog that turns one choice of the user into a command frame, left in
 * ControlCmd. Execute stores the target and its features, showing the dialog fits the controls to
 * them in FormShow, and each sending path ends in SetBtnClick, which builds the frame and accepts.
 * The quick buttons send fixed words, while the lower group composes one from mode, set point and
 * times. Those choices are kept in members, so the same form offers them again when next run.
 * refreshing_ keeps handlers quiet while code changes the controls.
 */
#include "gui/devices/lightreg/luvo2_cmd_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/regli_combo_lists.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "gui/common/combo_data.h"
#include "gui/devices/lightreg/regli_combo.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default, so without this Enter could press one and send a
    // command.
    button->setAutoDefault(false);
    if (!hint.isEmpty()) button->setToolTip(hint);
    return button;
}

// A group of two switch buttons side by side.
QGroupBox* NewSwitchGroup(QWidget* parent, const char* name, const QString& title, QPushButton* on,
                          QPushButton* off) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto* row = new QHBoxLayout(group);
    // The buttons were created as children of the form before the group existed. Moving them into
    // it makes them hide and show with the group.
    on->setParent(group);
    off->setParent(group);
    row->addWidget(on);
    row->addWidget(off);
    return group;
}

}  // namespace

TLuvo2CmdForm::TLuvo2CmdForm(QWidget* parent) : QDialog(parent) {
    setObjectName("Luvo2CmdForm");
    setWindowTitle(Q(LngText(nullptr, "Regli/State/Control")));
    auto* main = new QVBoxLayout(this);
    // The dialog's height follows the groups that are visible.
    main->setSizeConstraint(QLayout::SetFixedSize);

    ModeGroup = new QGroupBox(Q(LngText(nullptr, "Regli/Control/RegliMode")), this);
    ModeGroup->setObjectName("ModeGroup");
    auto* modes = new QHBoxLayout(ModeGroup);
    SetModeAutoBtn = NewButton(ModeGroup, "SetModeAutoBtn", Q(LngText(nullptr, "Regli/State/ModeAuto")),
                               Q(LngText(nullptr, "Regli/Control/RegliMode1")));
    SetModeOffBtn = NewButton(ModeGroup, "SetModeOffBtn", Q(LngText(nullptr, "Regli/State/ModeOff")),
                              Q(LngText(nullptr, "Regli/Control/RegliMode2")));
    SetModeDimmBtn = new QToolButton(ModeGroup);
    SetModeDimmBtn->setObjectName("SetModeDimmBtn");
    SetModeDimmBtn->setText(Q(LngText(nullptr, "Regli/State/ModeDimm")));
    SetModeDimmBtn->setToolTip(Q(LngText(nullptr, "Regli/Control/RegliMode5")));
    SetModeDimmBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button has two parts: its face sends the plain dimm command, and its arrow opens the
    // menu of levels.
    SetModeDimmBtn->setPopupMode(QToolButton::MenuButtonPopup);
    SetModeDimmBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    SetModeNormalBtn = NewButton(ModeGroup, "SetModeNormalBtn", Q(LngText(nullptr, "Regli/State/ModeNormal")),
                                 Q(LngText(nullptr, "Regli/Control/RegliMode4")));
    SetModeLowBtn = NewButton(ModeGroup, "SetModeLowBtn", Q(LngText(nullptr, "Regli/State/ModeLow")),
                              Q(LngText(nullptr, "Regli/Control/RegliMode3")));
    for (QWidget* w : std::initializer_list<QWidget*>{SetModeAutoBtn, SetModeOffBtn, SetModeDimmBtn,
                                                      SetModeNormalBtn, SetModeLowBtn})
        modes->addWidget(w);
    DimmPopup = new QMenu(SetModeDimmBtn);
    DimmPopup->setObjectName("DimmPopup");
    for (int32_t level : kLuvo2DimmMenuLevels) {
        // Levels count in half percents: level 60 is offered as "Dimm 30%", while the handler
        // passes on 60 itself.
        QAction* item = DimmPopup->addAction(QString("Dimm %1%").arg(level / 2));
        item->setData(level);
        connect(item, &QAction::triggered, this, [this, level] { DimmMenuClick(level); });
    }
    SetModeDimmBtn->setMenu(DimmPopup);
    main->addWidget(ModeGroup);

    SetPirRegEnabledBtn = NewButton(this, "SetPirRegEnabledBtn", Q(LngText(nullptr, "Regli/Control/PirAction1")));
    SetPirRegDisabledBtn = NewButton(this, "SetPirRegDisabledBtn", Q(LngText(nullptr, "Regli/Control/PirAction2")));
    PirGroup = NewSwitchGroup(this, "PirGroup", Q(LngText(nullptr, "Regli/Control/PirAction")), SetPirRegEnabledBtn,
                              SetPirRegDisabledBtn);
    SetOffsetEnabledBtn = NewButton(this, "SetOffsetEnabledBtn", Q(LngText(nullptr, "Regli/Control/OutputOffset1")));
    SetOffsetDisabledBtn = NewButton(this, "SetOffsetDisabledBtn", Q(LngText(nullptr, "Regli/Control/OutputOffset2")));
    OffsetGroup = NewSwitchGroup(this, "OffsetGroup", Q(LngText(nullptr, "Regli/Control/OutputOffset")),
                                 SetOffsetEnabledBtn, SetOffsetDisabledBtn);
    auto* switches = new QHBoxLayout;
    switches->addWidget(PirGroup);
    switches->addWidget(OffsetGroup);
    main->addLayout(switches);

    // The full command.
    CmdGroup = new QGroupBox(this);
    CmdGroup->setObjectName("CmdGroup");
    auto* grid = new QGridLayout(CmdGroup);
    CmdModeLabel = new QLabel(Q(LngText(nullptr, "Regli/Control/RegliMode")), CmdGroup);
    CmdModeGroup = new QComboBox(CmdGroup);
    CmdModeGroup->setObjectName("CmdModeGroup");
    // Indexed by mode code, not by list position. The order array decides how the modes are
    // listed, and each code in it must lie within this table. The code travels as item data, from
    // where SelectedMode reads it.
    const char* modeKeys[] = {"Regli/Control/RegliMode0", "Regli/State/ModeAuto", "Regli/Control/RegliMode2",
                              "Regli/State/ModeLow",      "Regli/State/ModeNormal", "Regli/State/ModeDimm"};
    for (int32_t code : kLuvo2CmdModeOrder) CmdModeGroup->addItem(Q(LngText(nullptr, modeKeys[code])), code);
    grid->addWidget(CmdModeLabel, 0, 0);
    grid->addWidget(CmdModeGroup, 0, 1, 1, 2);

    SetPointGroup = new QGroupBox(CmdGroup);
    SetPointGroup->setObjectName("SetPointGroup");
    auto* setPoint = new QGridLayout(SetPointGroup);
    CmdSetPointDeviceBox = new QRadioButton(Q(LngText(nullptr, "Regli/Control/SetXXXTime2")), SetPointGroup);
    CmdSetPointDeviceBox->setObjectName("CmdSetPointDeviceBox");
    CmdSetPointNewBox = new QRadioButton(Q(LngText(nullptr, "Regli/Control/LightLevel")), SetPointGroup);
    CmdSetPointNewBox->setObjectName("CmdSetPointNewBox");
    SetPointRadios = new QButtonGroup(this);
    // The ids 0 and 1 are the values kept in radioTag_.
    SetPointRadios->addButton(CmdSetPointDeviceBox, 0);
    SetPointRadios->addButton(CmdSetPointNewBox, 1);
    CmdSetPointCombo = new QComboBox(SetPointGroup);
    CmdSetPointCombo->setObjectName("CmdSetPointCombo");
    CmdSetPointCombo->setMinimumContentsLength(10);
    CmdSetPointTrack = new QSlider(Qt::Vertical, SetPointGroup);
    CmdSetPointTrack->setObjectName("CmdSetPointTrack");
    CmdSetPointTrack->setMinimumHeight(90);
    setPoint->addWidget(CmdSetPointDeviceBox, 0, 0);
    setPoint->addWidget(CmdSetPointNewBox, 1, 0);
    setPoint->addWidget(CmdSetPointCombo, 2, 0, Qt::AlignTop);
    setPoint->addWidget(CmdSetPointTrack, 0, 1, 3, 1);
    grid->addWidget(SetPointGroup, 1, 0, 1, 3);

    // The rows are children of CmdGroup, so the group has to exist by now.
    BuildTimeRow(DimmRow, "DimmTime", "Regli/Control/SetDimmTime");
    BuildTimeRow(NormalRow, "NormalTime", "Regli/Control/SetHighTime");
    BuildTimeRow(LowRow, "LowTime", "Regli/Control/SetLowTime");
    // Grid rows 0 and 1 hold the mode and the set point. The three time rows take 2 to 4, which
    // leaves line at 5 for the apply button.
    int line = 2;
    for (TTimeRow* row : {&DimmRow, &NormalRow, &LowRow}) {
        grid->addWidget(row->Label, line, 0);
        grid->addWidget(row->Combo, line, 1);
        grid->addWidget(row->Cycle, line, 2);
        ++line;
    }
    CmdGoButton = NewButton(CmdGroup, "CmdGoButton", Q(LngText(nullptr, "Buttons/Apply")));
    grid->addWidget(CmdGoButton, line, 1, 1, 2, Qt::AlignRight);
    main->addWidget(CmdGroup);

    CloseButton = NewButton(this, "CloseButton", Q(LngText(nullptr, "Buttons/Close")));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CloseButton);
    main->addLayout(bottom);

    const std::pair<QAbstractButton*, uint32_t> words[] = {
        {SetModeAutoBtn, kCmdModeAuto},           {SetModeOffBtn, kCmdModeOff},
        {SetModeDimmBtn, kCmdModeDimm},           {SetModeNormalBtn, kCmdModeNormal},
        {SetModeLowBtn, kCmdModeLow},             {SetPirRegEnabledBtn, kCmdPirRegEnabled},
        {SetPirRegDisabledBtn, kCmdPirRegDisabled}, {SetOffsetEnabledBtn, kCmdOffsetEnabled},
        {SetOffsetDisabledBtn, kCmdOffsetDisabled},
    };
    for (const auto& [button, word] : words)
        connect(button, &QAbstractButton::clicked, this, [this, w = word] { SetBtnClick(w); });
    connect(CmdGoButton, &QPushButton::clicked, this, &TLuvo2CmdForm::ApplyClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the list was filled, so the addItem calls above did not reach it. A new mode
    // may need another kind of set point, or none.
    connect(CmdModeGroup, &QComboBox::currentIndexChanged, this, [this] {
        if (!refreshing_) RefreshSetPoint();
    });
    connect(SetPointRadios, &QButtonGroup::idClicked, this, [this](int id) {
        if (refreshing_) return;
        // Remembers the user's own choice; RefreshSetPoint restores it when the mode allows a new
        // value.
        radioTag_ = id == 1 ? 1 : 0;
        RefreshSetPoint();
    });
    connect(CmdSetPointCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!refreshing_) SetPointChosen(index);
    });
    connect(CmdSetPointTrack, &QSlider::valueChanged, this, [this](int position) {
        // A vertical slider has its maximum at the top, so the position is turned round to put the
        // first entry there. With 11 entries, position 10 is index 0 and position 3 is index 7.
        if (!refreshing_) SetPointChosen(CmdSetPointTrack->maximum() - position);
    });
}

void TLuvo2CmdForm::BuildTimeRow(TTimeRow& row, const char* name, const char* labelKey) {
    row.Label = new QLabel(Q(LngText(nullptr, labelKey)), CmdGroup);
    row.Combo = new QComboBox(CmdGroup);
    row.Combo->setObjectName(QString(name) + "Combo");
    row.Combo->setMinimumContentsLength(14);
    // The width follows the minimum length, not the items, so refilling the lists for another
    // device does not change the layout.
    row.Combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row.Cycle = new QToolButton(CmdGroup);
    row.Cycle->setObjectName(QString(name) + "Btn");
    row.Cycle->setText("<--");
    // The row is captured by reference, so it must be a member of the form, as the three rows are,
    // and not a local.
    connect(row.Cycle, &QToolButton::clicked, this, [this, &row] { CmdDimmTimeBtnClick(row); });
}

// The fields are set before exec, because showing the dialog runs FormShow, which reads them. True
// means a command was chosen and ControlCmd holds its frame.
bool TLuvo2CmdForm::Execute(TTOLKObject* AKanal, uint32_t ADeviceFeatures, bool ARegli2Used, int32_t AVerzeSlave) {
    Kanal = AKanal;
    DeviceFeatures = ADeviceFeatures;
    Regli2Used = ARegli2Used;
    VerzeSlave = AVerzeSlave;
    return exec() == QDialog::Accepted;
}

void TLuvo2CmdForm::showEvent(QShowEvent* event) {
    // The controls are fitted before the base class handles the event, so the dialog appears with
    // the right groups.
    FormShow();
    QDialog::showEvent(event);
}

void TLuvo2CmdForm::FormShow() {
    // Emptied on showing, so a dialog that is closed without a choice leaves no earlier command
    // behind.
    ControlCmd = {};
    if (Kanal && Kanal->Parent) setWindowTitle(Q(Kanal->Parent->Nazev(Kanal->Index, true, false, true)));
    const int32_t type = Kanal ? Kanal->ObjType : -1;
    // Types 19 and 20 overrule the flag given to Execute. Another type keeps that flag but has its
    // command buttons disabled, and so does a missing channel, which counts as type -1.
    if (type == 19) Regli2Used = false;
    if (type == 20) Regli2Used = true;
    const bool commands = type == 19 || type == 20;
    for (QWidget* w : std::initializer_list<QWidget*>{SetModeAutoBtn, SetModeOffBtn, SetModeDimmBtn, SetModeNormalBtn,
                                                      SetModeLowBtn, SetPirRegEnabledBtn, SetPirRegDisabledBtn,
                                                      SetOffsetEnabledBtn, SetOffsetDisabledBtn, CmdGoButton})
        w->setEnabled(commands);

    // Without Regli2Used the slave version decides: 66 hides both groups, 67 shows the offset
    // group. The PIR group also needs its feature bit.
    const bool newSensor = Regli2Used || VerzeSlave > 66;
    PirGroup->setVisible(newSensor && (DeviceFeatures & lf2PIREN0) != 0);
    OffsetGroup->setVisible(newSensor);

    std::vector<ComboListItem> dimm;
    FillRegliTimeCombo(dimm, 0x370, Regli2Used);
    // The normal and low lists are derived from the dimm list, so that one has to be filled first.
    const std::pair<TTimeRow*, std::vector<ComboListItem>> rows[] = {
        {&DimmRow, dimm}, {&NormalRow, CopyRegliTimeCombo(dimm, 0xC070)}, {&LowRow, CopyRegliTimeCombo(dimm, 0x3070)}};
    for (const auto& [row, items] : rows) {
        PutRegliComboItems(row->Combo, items);
        // Selects the time last applied in this row, or the first entry when the new list does not
        // have it.
        if (ComboSelectData(row->Combo, row->Tag) < 0) row->Combo->setCurrentIndex(0);
    }
    // Only the display depends on Regli2Used; the hidden combo is filled all the same, so Values
    // still finds a selection in it.
    for (QWidget* w : std::initializer_list<QWidget*>{DimmRow.Label, DimmRow.Combo, DimmRow.Cycle})
        w->setVisible(Regli2Used);

    refreshing_ = true;
    // modeTag_ is a list position, not a mode code; one outside the list falls back to the first
    // entry. The handler is held off and RefreshSetPoint called afterwards, since an unchanged
    // index would give no signal.
    CmdModeGroup->setCurrentIndex(modeTag_ >= 0 && modeTag_ < CmdModeGroup->count() ? modeTag_ : 0);
    refreshing_ = false;
    RefreshSetPoint();
    // Applies the changed visibility at once, so the fixed size is right before the dialog is
    // drawn.
    layout()->activate();
}

int32_t TLuvo2CmdForm::SelectedMode() const {
    const int index = CmdModeGroup->currentIndex();
    return index < 0 ? -1 : CmdModeGroup->itemData(index).toInt();
}

// The kind returned for the mode steers the group. At 0 it is hidden, at 1 only the device's own
// set point is offered, and from 2 up a new value can be chosen as well: a light level for 2, a
// dimm level for 3.
void TLuvo2CmdForm::RefreshSetPoint() {
    refreshing_ = true;
    const int32_t mode = SelectedMode();
    const int32_t kind = mode < 0 ? 0 : GetTypeUserLevelByCmd(mode, Regli2Used, Kanal);
    SetPointGroup->setVisible(kind > 0);
    CmdSetPointNewBox->setVisible(kind > 1);
    if (kind < 2) {
        // radioTag_ is left as it was, so the user's earlier choice comes back with a mode that
        // allows a new value.
        CmdSetPointDeviceBox->setChecked(true);
        CmdSetPointCombo->setVisible(false);
        CmdSetPointTrack->setVisible(false);
    } else {
        (radioTag_ == 1 ? CmdSetPointNewBox : CmdSetPointDeviceBox)->setChecked(true);
        const bool newValue = CmdSetPointNewBox->isChecked();
        CmdSetPointCombo->setVisible(newValue);
        CmdSetPointTrack->setVisible(newValue);
        // The list is rebuilt only when the kind changes. The slider range follows it: 11 entries
        // give 0 to 10.
        if (listKind_ != kind) {
            CmdSetPointCombo->clear();
            for (const ComboListItem& item : Luvo2SetPointItems(kind, DeviceFeatures))
                CmdSetPointCombo->addItem(Q(item.text), item.data);
            listKind_ = kind;
            CmdSetPointTrack->setRange(0, CmdSetPointCombo->count() - 1);
        }
        // Each kind has its own remembered level. If the list does not contain it, the combo stays
        // blank and the slider rests at the top.
        const int index = ComboSelectData(CmdSetPointCombo, kind == 2 ? ShadowLightLevel : ShadowDimmLevel);
        if (index < 0) CmdSetPointCombo->setCurrentIndex(-1);
        CmdSetPointTrack->setValue(CmdSetPointTrack->maximum() - (index < 0 ? 0 : index));
    }
    refreshing_ = false;
}

// Both the combo and the slider lead here, and each is moved to match the other. Without
// refreshing_ the second change would call back into this method. An index outside the list, such
// as -1 for no selection, is ignored.
void TLuvo2CmdForm::SetPointChosen(int index) {
    if (index < 0 || index >= CmdSetPointCombo->count()) return;
    refreshing_ = true;
    CmdSetPointCombo->setCurrentIndex(index);
    CmdSetPointTrack->setValue(CmdSetPointTrack->maximum() - index);
    refreshing_ = false;
    const int32_t data = ComboItemData(CmdSetPointCombo, index);
    // The kind of the list now loaded tells which remembered level the choice belongs to.
    if (listKind_ == 2) ShadowLightLevel = data;
    if (listKind_ == 3) ShadowDimmLevel = data;
}

TLuvo2CmdValues TLuvo2CmdForm::Values() const {
    TLuvo2CmdValues values;
    values.ShadowLightLevel = ShadowLightLevel;
    values.ShadowDimmLevel = ShadowDimmLevel;
    // A time combo without a selection yields -1 instead of item data.
    auto selected = [](const QComboBox* combo) {
        const int index = combo->currentIndex();
        return index < 0 ? -1 : ComboItemData(combo, index);
    };
    values.LowTime = selected(LowRow.Combo);
    values.NormalTime = selected(NormalRow.Combo);
    values.DimmTime = selected(DimmRow.Combo);
    return values;
}

void TLuvo2CmdForm::SetBtnClick(uint32_t word) {
    // The frame must be stored before accept, which ends exec and lets the caller of Execute go
    // on.
    ControlCmd = Luvo2RegliCmdFrame(word, Regli2Used, Kanal, Values());
    accept();
}

void TLuvo2CmdForm::ApplyClick() {
    // The mode's list position is kept for the next showing. Only this button stores it; the quick
    // buttons and closing the dialog leave it alone.
    modeTag_ = CmdModeGroup->currentIndex();
    const TLuvo2CmdValues values = Values();
    // The times are remembered only when a mode is selected; FormShow looks for them again in the
    // refilled lists.
    if (SelectedMode() >= 0) {
        DimmRow.Tag = values.DimmTime;
        NormalRow.Tag = values.NormalTime;
        LowRow.Tag = values.LowTime;
    }
    // The word only takes in whether a new set point is wanted. The level itself reaches the frame
    // through Values, which SetBtnClick reads again.
    SetBtnClick(Luvo2ApplyCmdWord(SelectedMode(), CmdSetPointNewBox->isChecked(), values.LowTime, values.NormalTime,
                                  values.DimmTime));
}

void TLuvo2CmdForm::DimmMenuClick(int32_t level) {
    // Stored before sending, because SetBtnClick takes the level from here through Values. Picking
    // level 60 in the menu also makes 60 the level offered for the next dimm set point.
    ShadowDimmLevel = level;
    SetBtnClick(kCmdDimmLevel);
}

void TLuvo2CmdForm::CmdDimmTimeBtnClick(TTimeRow& row) {
    const int index = RegliTimeCycleIndex(RegliComboItems(row.Combo), row.Combo->currentIndex());
    // A negative index means there is no entry to step to, and the selection stays.
    if (index >= 0) row.Combo->setCurrentIndex(index);
}
