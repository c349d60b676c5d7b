/*
 * Runs a modal dialog that edits the link from a transmitter to a light regulator; model_ holds
 * the values and decides what is shown, while the widgets here report edits to it and are redrawn
 * from it. The constructor builds and wires the controls, BeforeSensPanel prepares the model and
 * puts in texts and lists, AfterSensPanel ends the filling, and WriteFamilyBytes lets the model
 * write the result. A typical edit passes through Parametr: typed levels are taken, the model is
 * changed, and FromModel redraws the page. Redrawing makes widgets emit their change signals
 * again, so filling_ is held true meanwhile and Parametr returns at once.
 */
#include "gui/devices/lightreg/luvo2_regli_sens_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

#include "core/devices/lightreg/element_luvo2.h"
#include "core/devices/lightreg/regli_combo_lists.h"
#include "core/model/level_texts.h"
#include "core/model/message_port.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/uni_sens_grafika.h"
#include "gui/common/combo_data.h"
#include "gui/devices/lightreg/regli_combo.h"
#include "gui/main/action_images.h"
#include "gui/setup/panel_host.h"

namespace {

// Shows the item with the data, or none.
void ShowData(QComboBox* combo, int data) {
    // Negative data means "no choice" and is not even looked up; data that the list lacks ends the
    // same way, with an empty combo instead of a stale selection.
    if (data < 0 || ComboSelectData(combo, data) < 0) combo->setCurrentIndex(-1);
}

void ShowVisible(std::initializer_list<QWidget*> widgets, bool visible) {
    for (QWidget* w : widgets) w->setVisible(visible);
}

void ShowEnabled(std::initializer_list<QWidget*> widgets, bool enabled) {
    for (QWidget* w : widgets) w->setEnabled(enabled);
}

// The width follows the minimum contents length, not the longest item, so long translated texts
// cannot stretch the dialog. Twelve characters is the default here; callers change it afterwards,
// to 8 for the mode row and 30 for the filter and parameter lists.
QComboBox* NewCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    return combo;
}

// Levels of the initial-level popup, in its order.
constexpr int kDimmItems[] = {200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0};

}  // namespace

// Builds the widgets first and connects them afterwards where a handler needs several of them.
// Captions and most list items are still missing at this point; BeforeSensPanel supplies them once
// the model can be prepared.
TLuvo2RegliSensForm::TLuvo2RegliSensForm(TTOLKElement& APrvek, TTOLKTxRec& ATxRec, TTOLKObject* ASensObj,
                                         QWidget* parent)
    : TLinkEditorForm(APrvek, ATxRec, ASensObj, parent) {
    setObjectName("Luvo2RegliSensForm");
    auto* middle = new QGridLayout(MiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);

    ActionGroup = BuildActionGroup(MiddlePanel, ActionButtons, ActionItems, 190);
    // Column 0 belongs to the action list over rows 0 to 4; the other groups share columns 1 and 2
    // beside it.
    middle->addWidget(ActionGroup, 0, 0, 5, 1);

    OutputBox = BuildOutputBoxes(MiddlePanel, CurReleBox, "CurReleBox", 1, 1);
    middle->addWidget(OutputBox, 0, 1, 1, 2);

    middle->addWidget(BuildModeGroup(OnControls, true), 1, 1);
    middle->addWidget(BuildModeGroup(OffControls, false), 1, 2);

    CommandsGroup = new QGroupBox(MiddlePanel);
    CommandsGroup->setObjectName("CommandsGroup");
    auto* commands = new QVBoxLayout(CommandsGroup);
    for (size_t i = 0; i < CommandBoxes.size(); ++i) {
        // Read-only: the transmitter's buttons decide them.
        CommandBoxes[i] = new QCheckBox(CommandsGroup);
        CommandBoxes[i]->setEnabled(false);
        commands->addWidget(CommandBoxes[i]);
    }
    middle->addWidget(CommandsGroup, 2, 1);

    PirGroup = new QGroupBox(MiddlePanel);
    PirGroup->setObjectName("PirGroup");
    auto* pir = new QGridLayout(PirGroup);
    PirLabel = new QLabel(PirGroup);
    PirCombo = NewCombo(PirGroup, "PirCombo");
    OffsetLabel = new QLabel(PirGroup);
    OffsetCombo = NewCombo(PirGroup, "OffsetCombo");
    pir->addWidget(PirLabel, 0, 0);
    pir->addWidget(PirCombo, 0, 1);
    pir->addWidget(OffsetLabel, 1, 0);
    pir->addWidget(OffsetCombo, 1, 1);
    middle->addWidget(PirGroup, 2, 2);

    // The special groups take the places of the groups special functions hide.
    middle->addWidget(BuildSpecialGroup(SpecialOnControls, true), 1, 1);
    // Two widgets may sit in one grid cell because a hidden widget takes no room. The special
    // groups start hidden, and FromModel then sets the visibility of both sets from the model,
    // which has to keep them from showing together.
    middle->addWidget(BuildSpecialGroup(SpecialOffControls, false), 1, 2);
    // Spans both columns of row 2, so it covers the places of CommandsGroup and PirGroup at once.
    middle->addWidget(BuildSpecialConfigGroup(), 2, 1, 1, 2);

    middle->addWidget(BuildLevelGroup(), 3, 1);
    middle->addWidget(BuildSensSetupBox(MiddlePanel), 3, 2, Qt::AlignTop);
    // Row 4 holds nothing but the tail of the action list and takes the spare height, which keeps
    // the groups above it from being pulled apart.
    middle->setRowStretch(4, 1);

    // idClicked comes from a user's click and not from a checked state set in code, so showing the
    // model's choice does not start this handler. The id is left unused here, as ActionGroupClick
    // reads it from the button group.
    connect(ActionButtons, &QButtonGroup::idClicked, this, [this] { ActionGroupClick(); });
    for (size_t i = 0; i < CurReleBox.size(); ++i)
        connect(CurReleBox[i], &QCheckBox::clicked, this, [this, i](bool checked) {
            // Output ticks do not go through Parametr: the model is told directly and the OK
            // button alone is refreshed, so this handler neither takes typed levels nor redraws
            // the page.
            if (filling_) return;
            model_.OutputClick(static_cast<int>(i), checked);
            OKButton->setEnabled(model_.OKEnabled);
        });
    ConnectModeGroup(OnControls, true);
    ConnectModeGroup(OffControls, false);
    // currentIndexChanged also fires when code fills the list or selects an item. The filling_
    // check in Parametr is what keeps such a change from being written back to the model as a
    // user's edit.
    connect(PirCombo, &QComboBox::currentIndexChanged, this,
            [this] { Parametr([this] { model_.PirActionChange(ComboSelectedData(PirCombo)); }); });
    connect(OffsetCombo, &QComboBox::currentIndexChanged, this,
            [this] { Parametr([this] { model_.OffsetChange(ComboSelectedData(OffsetCombo)); }); });
}

// Creates the controls of one side, on or off, and stores them in the given struct, whose layout
// is the same for both. The signals are connected later by ConnectModeGroup, and the captions and
// visibility come from ModeTexts and ShowModeGroup.
QGroupBox* TLuvo2RegliSensForm::BuildModeGroup(TModeControls& c, bool on) {
    c.Group = new QGroupBox(MiddlePanel);
    c.Group->setObjectName(on ? "OnGroup" : "OffGroup");
    auto* grid = new QGridLayout(c.Group);
    const QString side = on ? "On" : "Off";
    c.ModeLabel = new QLabel(c.Group);
    c.Mode = NewCombo(c.Group, on ? "OnModeCombo" : "OffModeCombo");
    c.TimesLabel = new QLabel(c.Group);
    c.DimmLabel = new QLabel(c.Group);
    c.DimmTime = NewCombo(c.Group, on ? "OnDimmTimeCombo" : "OffDimmTimeCombo");
    c.HighLabel = new QLabel(c.Group);
    c.HighTime = NewCombo(c.Group, on ? "OnHighTimeCombo" : "OffHighTimeCombo");
    c.LowLabel = new QLabel(c.Group);
    c.LowTime = NewCombo(c.Group, on ? "OnLowTimeCombo" : "OffLowTimeCombo");
    c.NewLevel = new QCheckBox(c.Group);
    c.NewLevel->setObjectName(on ? "PIROnNewLevel" : "PIROffNewLevel");
    grid->addWidget(c.ModeLabel, 0, 0);
    grid->addWidget(c.Mode, 0, 1);
    grid->addWidget(c.TimesLabel, 1, 0, 1, 2);
    grid->addWidget(c.DimmLabel, 2, 0);
    grid->addWidget(c.DimmTime, 2, 1);
    grid->addWidget(c.HighLabel, 3, 0);
    grid->addWidget(c.HighTime, 3, 1);
    grid->addWidget(c.LowLabel, 4, 0);
    grid->addWidget(c.LowTime, 4, 1);
    grid->addWidget(c.NewLevel, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    return c.Group;
}

// Builds one side of the special controls, hidden until the model asks for it, and connects them
// at once. The struct is captured by reference in the combo handlers, so it must be a member of
// the form; a local one would be gone when a signal arrives.
QGroupBox* TLuvo2RegliSensForm::BuildSpecialGroup(TSpecialControls& c, bool on) {
    c.Group = new QGroupBox(MiddlePanel);
    c.Group->setObjectName(on ? "SpecialOnGroup" : "SpecialOffGroup");
    c.Group->setVisible(false);
    auto* grid = new QGridLayout(c.Group);
    const QString side = on ? "On" : "Off";
    for (size_t i = 0; i < c.Boxes.size(); ++i) {
        // The boxes run downwards from the top bit of a byte: box 0 stands for bit 7 (0x80), box 1
        // for bit 6, box 2 for bit 5 (0x20) and box 3 for bit 4 (0x10). The model is given the bit
        // number, not the box index, and the object name carries it too.
        const int bit = 7 - static_cast<int>(i);
        c.Boxes[i] = new QCheckBox(c.Group);
        c.Boxes[i]->setObjectName(QString("Special%1Box%2").arg(side).arg(bit));
        grid->addWidget(c.Boxes[i], static_cast<int>(i), 0, 1, 2);
        connect(c.Boxes[i], &QCheckBox::clicked, this, [this, on, bit](bool checked) {
            Parametr([this, on, bit, checked] { model_.SpecialBoxChange(on, bit, checked); });
        });
    }
    c.PirLabel = new QLabel(c.Group);
    c.Pir = NewCombo(c.Group, on ? "SpecialOnPirCombo" : "SpecialOffPirCombo");
    c.OffsetLabel = new QLabel(c.Group);
    c.Offset = NewCombo(c.Group, on ? "SpecialOnOffsetCombo" : "SpecialOffOffsetCombo");
    grid->addWidget(c.PirLabel, 4, 0);
    grid->addWidget(c.Pir, 4, 1);
    grid->addWidget(c.OffsetLabel, 5, 0);
    grid->addWidget(c.Offset, 5, 1);
    grid->setRowStretch(6, 1);
    connect(c.Pir, &QComboBox::currentIndexChanged, this,
            [this, &c, on] { Parametr([this, &c, on] { model_.PirActionChange(ComboSelectedData(c.Pir), on); }); });
    connect(c.Offset, &QComboBox::currentIndexChanged, this,
            [this, &c, on] { Parametr([this, &c, on] { model_.OffsetChange(ComboSelectedData(c.Offset), on); }); });
    return c.Group;
}

// Builds the group for three separate kinds of special settings: the mode change row, the filter,
// and the parameter with its value. Each part has its own visibility flag in the model, and
// ShowSpecial shows the group as soon as one of them is set.
QGroupBox* TLuvo2RegliSensForm::BuildSpecialConfigGroup() {
    SpecialConfigGroup = new QGroupBox(MiddlePanel);
    SpecialConfigGroup->setObjectName("SpecialConfigGroup");
    SpecialConfigGroup->setVisible(false);
    auto* grid = new QGridLayout(SpecialConfigGroup);
    using F = TLuvo2RegliSensModel::TModeField;

    ModeChangeLabel = new QLabel(SpecialConfigGroup);
    grid->addWidget(ModeChangeLabel, 0, 0, 1, 3);
    auto* modes = new QHBoxLayout;
    // The combo member is passed by reference so that it can be filled in here, but the inner
    // handler copies the pointer. NewCombo therefore has to run before connect, or the handler
    // would keep an unset pointer.
    const auto modeCombo = [this, modes](QComboBox*& combo, const char* name, F field) {
        combo = NewCombo(SpecialConfigGroup, name);
        combo->setMinimumContentsLength(8);
        modes->addWidget(combo);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, field] {
            Parametr([this, combo, field] { model_.SpecialModeChange(field, ComboSelectedData(combo)); });
        });
    };
    modeCombo(ModeChangeMode, "ModeChangeMode", F::Mode);
    modeCombo(ModeChangeDimm, "ModeChangeDimm", F::Dimm);
    modeCombo(ModeChangeHigh, "ModeChangeHigh", F::High);
    modeCombo(ModeChangeLow, "ModeChangeLow", F::Low);
    ModeChangeCycle = new QToolButton(SpecialConfigGroup);
    ModeChangeCycle->setObjectName("ModeChangeCycle");
    ModeChangeCycle->setText("<");
    modes->addWidget(ModeChangeCycle);
    grid->addLayout(modes, 1, 0, 1, 3);
    connect(ModeChangeCycle, &QToolButton::clicked, this, [this] { Parametr([this] { model_.SpecialModeCycle(); }); });

    FilterLabel = new QLabel(SpecialConfigGroup);
    FilterLabel->setObjectName("FilterLabel");
    FilterCombo = NewCombo(SpecialConfigGroup, "FilterCombo");
    FilterCombo->setMinimumContentsLength(30);
    grid->addWidget(FilterLabel, 2, 0);
    grid->addWidget(FilterCombo, 2, 1, 1, 2);
    connect(FilterCombo, &QComboBox::currentIndexChanged, this,
            [this] { Parametr([this] { model_.FilterChange(ComboSelectedData(FilterCombo)); }); });

    SpecialConfigParamNameLabel = new QLabel(SpecialConfigGroup);
    SpecialConfigParamNameLabel->setObjectName("SpecialConfigParamNameLabel");
    // A label has no double-click signal, so the form watches its events and reacts in
    // eventFilter.
    SpecialConfigParamNameLabel->installEventFilter(this);
    ParamCombo = NewCombo(SpecialConfigGroup, "ParamCombo");
    ParamCombo->setMinimumContentsLength(30);
    grid->addWidget(SpecialConfigParamNameLabel, 3, 0);
    grid->addWidget(ParamCombo, 3, 1, 1, 2);
    connect(ParamCombo, &QComboBox::currentIndexChanged, this, [this] {
        Parametr([this] {
            // With no item selected there is no parameter key to hand over, and a negative value
            // cast to unsigned would turn into a large bogus key.
            if (ParamCombo->currentIndex() >= 0) model_.ParameterChange(static_cast<uint32_t>(ComboSelectedData(ParamCombo)));
        });
    });

    WriteValueLabel = new QLabel(SpecialConfigGroup);
    ValueCombo = NewCombo(SpecialConfigGroup, "ValueCombo");
    ValueCombo->setMinimumContentsLength(30);
    ValueRounder = new QToolButton(SpecialConfigGroup);
    ValueRounder->setObjectName("ValueRounder");
    ValueRounder->setText("<");
    grid->addWidget(WriteValueLabel, 4, 0);
    grid->addWidget(ValueCombo, 4, 1);
    grid->addWidget(ValueRounder, 4, 2);
    ValueTrack = new QSlider(Qt::Horizontal, SpecialConfigGroup);
    ValueTrack->setObjectName("ValueTrack");
    grid->addWidget(ValueTrack, 5, 1, 1, 2);
    ApplyBox = new QCheckBox(SpecialConfigGroup);
    ApplyBox->setObjectName("ApplyBox");
    grid->addWidget(ApplyBox, 6, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    // The model gets the position in the list rather than the item's data, so the combo must hold
    // the items of m.Values in the same order; ShowSpecial refills it whenever that list's version
    // changes.
    connect(ValueCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { Parametr([this, index] { model_.ValueChange(index); }); });
    // The raw slider position is handed over. It runs against the list index, as ShowSpecial sets
    // it to maximum minus index, so it must not be passed to ValueChange unconverted.
    connect(ValueTrack, &QSlider::valueChanged, this,
            [this](int position) { Parametr([this, position] { model_.ValueTrackChange(position); }); });
    connect(ValueRounder, &QToolButton::clicked, this, [this] { Parametr([this] { model_.ValueRounder(); }); });
    connect(ApplyBox, &QCheckBox::clicked, this,
            [this](bool checked) { Parametr([this, checked] { model_.ApplyChange(checked); }); });
    return SpecialConfigGroup;
}

// Puts the captions and fixed items into the special groups. The items are appended without
// clearing the lists, so a second call would double them. The caller must have set filling_,
// because the first item added to an empty combo becomes current and emits a change.
void TLuvo2RegliSensForm::SpecialTexts() {
    for (TSpecialControls* c : {&SpecialOnControls, &SpecialOffControls}) {
        c->Boxes[0]->setText(Text("Regli/Control/SpecialTxRegli"));
        c->Boxes[1]->setText(Text("Regli/Control/SpecialTxLight"));
        // The debug boxes name their bit.
        c->Boxes[2]->setText("0x20");
        c->PirLabel->setText(Text("Regli/Control/PirAction"));
        c->OffsetLabel->setText(Text("Regli/Control/OutputOffset"));
        for (int i = 0; i < 3; ++i) {
            c->Pir->addItem(Text("Regli/Control/PirAction" + std::to_string(i)), i);
            c->Offset->addItem(Text("Regli/Control/OutputOffset" + std::to_string(i)), i);
        }
    }
    // The fourth box differs between the sides: on the on side it has a real caption, on the off
    // side it is a debug box that shows its bit, like the third box on both sides.
    SpecialOnControls.Boxes[3]->setText(Text("Regli/Control/SpecialWriteCfg/ChangeConfig"));
    SpecialOffControls.Boxes[3]->setText("0x10");
    ModeChangeLabel->setText(Text("Regli/Control/RegliMode") + " / " + Text("Control/SetDimmTime") + " / " +
                             Text("Control/SetHighTime") + " / " + Text("Control/SetLowTime"));
    for (int i = 0; i < TLuvo2RegliSensModel::kModes; ++i)
        ModeChangeMode->addItem(Text("Regli/Control/RegliMode" + std::to_string(i)), i);
    // The item data are already shifted into place, two bits for each time: dimmer at bits 8 and
    // 9, high at 6 and 7, low at 4 and 5. Choice 2 thus gives 512, 128 and 32. ShowSpecial looks
    // the model's values up in this same shifted form, so both must change together.
    for (int j = 0; j < 3; ++j) {
        const QString text = Text("Regli/Control/SetXXXTime" + std::to_string(j));
        ModeChangeDimm->addItem(text, j << 8);
        ModeChangeHigh->addItem(text, j << 6);
        ModeChangeLow->addItem(text, j << 4);
    }
    FilterLabel->setText(Text("Regli/Control/FilterCS"));
    SpecialConfigParamNameLabel->setText(Text("Regli/Control/SpecialWriteCfg/ParamName"));
    WriteValueLabel->setText(Text("Regli/Control/SpecialWriteCfg/WriteValue"));
    ApplyBox->setText(Text("Regli/Control/SpecialWriteCfg/ApplyNewValue"));
}

// Builds the group for the light level and the initial level. The initial level can be set by
// text, arrows, cycle button, list, slider or popup menu, and these ways meet in the model, from
// which FromModel brings the other controls into line.
QGroupBox* TLuvo2RegliSensForm::BuildLevelGroup() {
    LevelGroup = new QGroupBox(MiddlePanel);
    LevelGroup->setObjectName("LevelGroup");
    auto* grid = new QGridLayout(LevelGroup);
    // Makes one row with an edit and its two arrows and returns the row widget. The three pointers
    // are members passed by reference, and the caller places the row in the grid.
    const auto editRow = [this](QLineEdit*& edit, QToolButton*& up, QToolButton*& down, const char* name) {
        auto* w = new QWidget(LevelGroup);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(1);
        edit = new QLineEdit(w);
        edit->setObjectName(name);
        edit->setMinimumWidth(70);
        h->addWidget(edit);
        h->addLayout(BuildSpinArrows(w, up, down));
        return w;
    };
    LightLevelLabel = new QLabel(LevelGroup);
    grid->addWidget(LightLevelLabel, 0, 0);
    grid->addWidget(editRow(LightLevelEdit, LightLevelUp, LightLevelDown, "LightLevelEdit"), 0, 1);
    InitLevelLabel = new QLabel(LevelGroup);
    grid->addWidget(InitLevelLabel, 1, 0);
    QWidget* init = editRow(InitLevelEdit, InitLevelUp, InitLevelDown, "InitLevelEdit");
    // A message about a typed level names its field by the label.
    LightLevelLabel->setBuddy(LightLevelEdit);
    InitLevelLabel->setBuddy(InitLevelEdit);
    InitLevelCycle = new QToolButton(init);
    InitLevelCycle->setObjectName("InitLevelCycle");
    InitLevelCycle->setText("<");
    // The cycle button joins the row that editRow has already laid out, so it has to be added
    // through the row's own layout to appear to the right of the arrows.
    init->layout()->addWidget(InitLevelCycle);
    grid->addWidget(init, 1, 1);
    InitLevelCombo = NewCombo(LevelGroup, "InitLevelCombo");
    grid->addWidget(InitLevelCombo, 2, 0, 1, 2);
    InitLevelTrack = new QSlider(Qt::Horizontal, LevelGroup);
    InitLevelTrack->setObjectName("InitLevelTrack");
    // The slider uses the model's own level units, so its value goes to InitLevelChange
    // unconverted. A page step of 20 equals the distance between two neighbouring entries of the
    // popup menu.
    InitLevelTrack->setRange(0, TLuvo2RegliSensModel::kDefaultDOSV);
    InitLevelTrack->setPageStep(20);
    grid->addWidget(InitLevelTrack, 3, 0, 1, 2);
    ActionSaveBox = new QCheckBox(LevelGroup);
    ActionSaveBox->setObjectName("ActionSaveBox");
    grid->addWidget(ActionSaveBox, 4, 0, 1, 2);
    LightUseAV32bRadio = new QRadioButton(LevelGroup);
    LightUseAV32bRadio->setObjectName("LightUseAV32bRadio");
    LightUseLCVRadio = new QRadioButton(LevelGroup);
    LightUseLCVRadio->setObjectName("LightUseLCVRadio");
    grid->addWidget(LightUseAV32bRadio, 5, 0, 1, 2);
    grid->addWidget(LightUseLCVRadio, 6, 0, 1, 2);

    DimmPopup = new QMenu(this);
    DimmPopup->setObjectName("DimmPopup");
    for (const int level : kDimmItems) {
        QAction* item = DimmPopup->addAction(QString::fromStdString(LevelToPercentText(level)));
        connect(item, &QAction::triggered, this,
                [this, level] { Parametr([this, level] { model_.InitLevelChange(level); }, InitLevelEdit); });
    }
    // Replaces the edit's standard menu with cut, copy and paste by the level menu.
    InitLevelEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position relative to the edit, while popup expects screen coordinates.
    connect(InitLevelEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { DimmPopup->popup(InitLevelEdit->mapToGlobal(at)); });

    // The device holds the light as a device float and the start level in halves of a percent.
    fields_.Bind(*LightLevelEdit, [this](const std::string& text) { return model_.TakeLightLevel(text); },
                 [this] { FromModel(); }, TypedStepNumber);
    // The typed text is offered to the model through TakeInitLevel, and FromModel then brings the
    // list and the slider into line with it.
    fields_.Bind(*InitLevelEdit, [this](const std::string& text) { return model_.TakeInitLevel(text); },
                 [this] { FromModel(); }, TypedStepNumber);
    // Passing the edit to Parametr makes the field show the new level even if it still held typed
    // text. The other controls that change a level pass their field for the same reason.
    connect(LightLevelUp, &QToolButton::clicked, this,
            [this] { Parametr([this] { model_.LightLevelSpin(true); }, LightLevelEdit); });
    connect(LightLevelDown, &QToolButton::clicked, this,
            [this] { Parametr([this] { model_.LightLevelSpin(false); }, LightLevelEdit); });
    connect(InitLevelUp, &QToolButton::clicked, this,
            [this] { Parametr([this] { model_.InitLevelSpin(true); }, InitLevelEdit); });
    connect(InitLevelDown, &QToolButton::clicked, this,
            [this] { Parametr([this] { model_.InitLevelSpin(false); }, InitLevelEdit); });
    connect(InitLevelCycle, &QToolButton::clicked, this,
            [this] { Parametr([this] { model_.InitLevelCycle(); }, InitLevelEdit); });
    connect(InitLevelCombo, &QComboBox::currentIndexChanged, this, [this] {
        Parametr(
            [this] {
                const int level = ComboSelectedData(InitLevelCombo);
                // A list with nothing selected has no level to give, so a negative value is
                // dropped. Zero passes, being a valid level that FromModel marks in yellow.
                if (level >= 0) model_.InitLevelChange(level);
            },
            InitLevelEdit);
    });
    connect(InitLevelTrack, &QSlider::valueChanged, this,
            [this](int value) { Parametr([this, value] { model_.InitLevelChange(value); }, InitLevelEdit); });
    connect(ActionSaveBox, &QCheckBox::clicked, this,
            [this](bool checked) { Parametr([this, checked] { model_.SaveBoxChange(checked); }); });
    connect(LightUseAV32bRadio, &QRadioButton::clicked, this, [this] { Parametr([this] { model_.LevelSourceChange(false); }); });
    connect(LightUseLCVRadio, &QRadioButton::clicked, this, [this] { Parametr([this] { model_.LevelSourceChange(true); }); });
    return LevelGroup;
}

// Connects the controls of one side to the model, with the side passed along as a flag. The struct
// is captured by reference and must live as long as the form, as the members OnControls and
// OffControls do.
void TLuvo2RegliSensForm::ConnectModeGroup(TModeControls& c, bool on) {
    connect(c.Mode, &QComboBox::currentIndexChanged, this,
            [this, &c, on] { Parametr([this, &c, on] { model_.ModeChange(on, ComboSelectedData(c.Mode)); }); });
    connect(c.NewLevel, &QCheckBox::clicked, this,
            [this, on](bool checked) { Parametr([this, on, checked] { model_.NewLevelChange(on, checked); }); });
    using L = TLuvo2RegliSensModel::TTimeList;
    // The three time lists share one model call and differ in the list they name. The combo
    // pointer is copied into the handler, so the controls must have been built by BuildModeGroup
    // before.
    const auto time = [this, on](QComboBox* combo, L list) {
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, on, combo, list] { Parametr([this, on, combo, list] { model_.TimeChange(on, list, ComboSelectedData(combo)); }); });
    };
    time(c.DimmTime, L::Dimm);
    time(c.HighTime, L::Normal);
    time(c.LowTime, L::Low);
}

// A double click replaces the caption of the parameter label with the model's debug text.
// FromModel does not set this caption, so the debug text stays as it was at the click and does not
// follow later edits. The event is still passed on to the base class.
bool TLuvo2RegliSensForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SpecialConfigParamNameLabel && event->type() == QEvent::MouseButtonDblClick)
        SpecialConfigParamNameLabel->setText(QString::fromStdString(model_.WriteCfgDebugText()));
    return TLinkEditorForm::eventFilter(watched, event);
}

// Carries out one edit: typed levels are taken first, then the change is applied to the model and
// the page is redrawn. The order matters, since a level taken after the change could overwrite
// what the change has just set. While the page is being filled nothing happens, which breaks the
// loop from redraw to signal to edit.
template <class F>
void TLuvo2RegliSensForm::Parametr(F change, QLineEdit* level) {
    if (filling_) return;
    // A level still being typed counts before the change.
    fields_.TakeAll();
    change();
    FromModel();
    // FromModel leaves a text that is still being typed alone, so after an edit by arrow, slider
    // or list the field could keep showing the old input. Reset puts the model's text there
    // instead. It comes last because the text must reflect the finished change.
    if (level == LightLevelEdit) fields_.Reset(*level, QString::fromStdString(model_.LightLevelText()));
    else if (level == InitLevelEdit) fields_.Reset(*level, QString::fromStdString(model_.InitLevelText()));
}

// Fills the captions and the mode list of one side, with the mode number as item data. Clearing
// and adding items changes the current index, so this may run only while filling_ is set.
void TLuvo2RegliSensForm::ModeTexts(TModeControls& c) {
    c.ModeLabel->setText(Text("Regli/Control/RegliMode"));
    c.Mode->clear();
    for (int i = 0; i < TLuvo2RegliSensModel::kModes; ++i)
        c.Mode->addItem(Text("Regli/Control/RegliMode" + std::to_string(i)), i);
    c.TimesLabel->setText(Text("Regli/Config/AutoTimes"));
    c.DimmLabel->setText(Text("Control/SetDimmTime"));
    c.HighLabel->setText(Text("Regli/Control/SetHighTime"));
    c.LowLabel->setText(Text("Regli/Control/SetLowTime"));
}

// First half of the filling: puts in the texts, prepares the model and shows its state. filling_
// is set here and stays set on return until AfterSensPanel clears it, so changes to the widgets in
// between are not taken for edits. It must run once for a form, as some lists are appended to
// without being cleared.
void TLuvo2RegliSensForm::BeforeSensPanel() {
    filling_ = true;
    SensPanel->setToolTip(Text("Control/Description"));
    ActionGroup->setTitle(Text("Control/Action/Title"));
    OutputBox->setTitle(Text("Control/Output/Title"));
    ModeTexts(OnControls);
    ModeTexts(OffControls);
    OnControls.NewLevel->setText(Text("Regli/Control/UseRecLevel"));
    CommandsGroup->setTitle(Text("Regli/Control/RegliModeDesc"));
    // Box i names mode i + 1: the first box shows the text of mode 1, and mode 0 has no box.
    for (size_t i = 0; i < CommandBoxes.size(); ++i)
        CommandBoxes[i]->setText(Text("Regli/Control/RegliMode" + std::to_string(i + 1)));
    LevelGroup->setTitle(Text("Regli/Control/LevelTitle"));
    LightLevelLabel->setText(Text("Regli/Control/LightLevel"));
    InitLevelLabel->setText(Text("Regli/Control/InitLevel"));
    ActionSaveBox->setText(Text("Regli/Control/RewriteLevel"));
    LightUseAV32bRadio->setText(Text("Regli/Control/UseAV32b"));
    LightUseLCVRadio->setText(Text("Regli/Control/UseLCV"));
    PirLabel->setText(Text("Regli/Control/PirAction"));
    OffsetLabel->setText(Text("Regli/Control/OutputOffset"));
    for (int i = 0; i < 3; ++i) {
        PirCombo->addItem(Text("Regli/Control/PirAction" + std::to_string(i)), i);
        OffsetCombo->addItem(Text("Regli/Control/OutputOffset" + std::to_string(i)), i);
    }
    SpecialTexts();
    SensSetupTexts();

    // The lines below read ItemAvailable, OutputNames, TimeItems, LevelItems and Flags from the
    // model, so it has to be prepared before them.
    model_.Prepare(Prvek, TxRec);
    CreateActionImages(ActionGroup);
    // An item that is not available keeps its place with a dash and gets no icon, so button ids
    // and item indexes stay the same for each device. RowOfItem translates the item index into a
    // row of the action table, as the two need not match.
    for (int i = 0; i < TLuvo2RegliSensModel::kItems; ++i) {
        QRadioButton* item = ActionItems[static_cast<size_t>(i)];
        if (model_.ItemAvailable[static_cast<size_t>(i)]) {
            item->setText("    " + Text(TLuvo2RegliSensModel::ItemCaptionKey(i)));
            ActionImages->SetAction(i, TLuvo2RegliSensModel::Actions()[static_cast<size_t>(TLuvo2RegliSensModel::RowOfItem(i))].IconIndex);
        } else {
            item->setText("    -");
        }
    }
    for (size_t i = 0; i < CurReleBox.size(); ++i) CurReleBox[i]->setText(QString::fromStdString(model_.OutputNames[i]));

    // The on side's dimmer list gets the full set of times and must be filled first, since the
    // list for the other five combos is copied from its items.
    PutRegliComboItems(OnControls.DimmTime, model_.TimeItems);
    const std::vector<ComboListItem> times = CopyRegliTimeCombo(RegliComboItems(OnControls.DimmTime), 0x70);
    for (QComboBox* combo : {OnControls.HighTime, OnControls.LowTime, OffControls.DimmTime, OffControls.HighTime,
                             OffControls.LowTime})
        PutRegliComboItems(combo, times);
    PutRegliComboItems(InitLevelCombo, model_.LevelItems);
    FlagsToBoxes(model_.Flags);
    FromModel();
}

// Second half of the filling: shows the model once more and then lets edits through. Until
// filling_ is cleared here, the handlers ignore what the user does.
void TLuvo2RegliSensForm::AfterSensPanel() {
    FromModel();
    filling_ = false;
}

// Takes over a new input type and button set of the transmitter. It does not check filling_, so it
// also works between BeforeSensPanel and AfterSensPanel.
void TLuvo2RegliSensForm::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    // The ticks are read into the model first; otherwise FlagsToBoxes further down would overwrite
    // the user's latest ticks with older flags.
    FlagsFromBoxes(model_.Flags);
    // The panel is looked up at each call: it is freed before the form.
    model_.SensText = [this](int32_t n) { return UniSensGrafika ? UniSensGrafika->GetSensText(n) : std::string(); };
    model_.SensChanged(ASensInputType, ASensBtns);
    // The boxes follow what the transmitter supports; the user's ticks stay.
    FlagsToBoxes(model_.Flags);
    FromModel();
}

// Switches the model to the chosen action and redraws the page. The flags are read from their
// boxes beforehand so that the model decides with the current ticks. Unlike Parametr, this does
// not take typed levels.
void TLuvo2RegliSensForm::ActionGroupClick() {
    if (filling_) return;
    FlagsFromBoxes(model_.Flags);
    model_.ActionGroupClick(ActionButtons->checkedId());
    FromModel();
}

// OK: a level that was not taken as typed is said, naming its field, and the dialog stays on it.
bool TLuvo2RegliSensForm::ReadTypedValues() { return !fields_.Refuse(); }

bool TLuvo2RegliSensForm::CanApply() const { return model_.CanApply(); }

// The flag boxes are read once more because their ticks may have changed since the model last took
// them. No length is passed on, so the caller's buffer must be large enough for what the model
// writes.
void TLuvo2RegliSensForm::WriteFamilyBytes(uint8_t* data) {
    FlagsFromBoxes(model_.Flags);
    model_.Write(data);
}

// Shows one side's mode, times and level box from the model. The dimmer time has a visibility of
// its own, while the high and low times appear and vanish with the group.
void TLuvo2RegliSensForm::ShowModeGroup(TModeControls& c, const TLuvo2RegliSensModel::TModeGroup& g) {
    c.Group->setVisible(g.Visible);
    c.Group->setEnabled(g.Enabled);
    c.Group->setTitle(g.CaptionKey.empty() ? QString() : Text(g.CaptionKey));
    ShowVisible({c.ModeLabel, c.Mode}, g.ModeVisible);
    ShowData(c.Mode, g.Mode);
    ShowVisible({c.DimmLabel, c.DimmTime}, g.DimmTimeVisible);
    ShowData(c.DimmTime, g.DimmTime);
    ShowData(c.HighTime, g.NormalTime);
    ShowData(c.LowTime, g.LowTime);
    // The height of each drop-down depends on the time selected in it, so this must follow the
    // ShowData calls above.
    for (QComboBox* combo : {c.DimmTime, c.HighTime, c.LowTime})
        combo->setMaxVisibleItems(TLuvo2RegliSensModel::TimeListLines(ComboSelectedData(combo)));
    ShowBox(c.NewLevel, g.NewLevel);
    c.NewLevel->setText(Text(g.NewLevelKey));
}

// Redraws the page from the model and is the one place where the special groups are refreshed too.
// It changes no values in the model, so it can be repeated at will.
void TLuvo2RegliSensForm::FromModel() {
    // The flag is restored, not cleared: called from BeforeSensPanel it stays true until the
    // filling is over, called from Parametr it goes back to false.
    const bool wasFilling = filling_;
    filling_ = true;
    const TLuvo2RegliSensModel& m = model_;
    for (size_t i = 0; i < CurReleBox.size(); ++i) ShowBox(CurReleBox[i], m.Outputs[i]);
    for (size_t i = 0; i < ActionItems.size(); ++i) ActionItems[i]->setEnabled(m.ItemEnabled[i]);
    ShowActionChoice(ActionButtons, m.Selected);

    ShowModeGroup(OnControls, m.On);
    ShowModeGroup(OffControls, m.Off);
    CommandsGroup->setVisible(m.CommandsVisible);
    for (size_t i = 0; i < CommandBoxes.size(); ++i) CommandBoxes[i]->setChecked(m.Commands[i]);
    PirGroup->setVisible(m.PirListsVisible);
    ShowData(PirCombo, m.PirAction);
    ShowData(OffsetCombo, m.Offset);

    const TLuvo2RegliSensModel::TLevelGroup& level = m.Level;
    LevelGroup->setVisible(level.Visible);
    ShowVisible({LightLevelLabel, LightLevelEdit, LightLevelUp, LightLevelDown}, level.LightVisible);
    ShowEnabled({LightLevelLabel, LightLevelEdit, LightLevelUp, LightLevelDown}, level.LightEnabled);
    ShowVisible({InitLevelLabel, InitLevelEdit, InitLevelUp, InitLevelDown, InitLevelCycle, InitLevelCombo, InitLevelTrack},
                level.InitVisible);
    ShowEnabled({InitLevelLabel, InitLevelEdit, InitLevelUp, InitLevelDown, InitLevelCycle, InitLevelCombo, InitLevelTrack},
                level.InitEnabled);
    // A text being typed stays until it is taken.
    fields_.Show(*LightLevelEdit, QString::fromStdString(m.LightLevelText()));
    fields_.Show(*InitLevelEdit, QString::fromStdString(m.InitLevelText()));
    // A zero initial level stands out; a text that is no level stays red.
    if (!fields_.Notes().Unreadable(InitLevelEdit)) {
        // A default palette carries no colours of its own, so setting it lets the edit inherit the
        // normal ones again and removes an earlier yellow or red.
        QPalette palette;
        if (m.ShadowDOSV == 0) {
            palette = InitLevelEdit->palette();
            // The disabled colour group is left out, so a zero level in a disabled field does not
            // stand out.
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                palette.setColor(group, QPalette::Base, Qt::yellow);
        }
        InitLevelEdit->setPalette(palette);
    }
    // A level that is not in the list leaves the combo empty, while the text and the slider still
    // show it.
    ShowData(InitLevelCombo, m.ShadowDOSV);
    InitLevelTrack->setValue(m.ShadowDOSV);
    ShowBox(ActionSaveBox, level.SaveBox);
    ShowVisible({LightUseAV32bRadio, LightUseLCVRadio}, level.SourceVisible);
    // Radio buttons with one parent exclude each other, and the checked one cannot be unchecked
    // directly. It is the call with true that switches the pair, so both lines are needed to cover
    // both cases.
    LightUseLCVRadio->setChecked(m.LightUseLCV);
    LightUseAV32bRadio->setChecked(!m.LightUseLCV);

    ShowSpecial();

    OKButton->setEnabled(m.OKEnabled);
    filling_ = wasFilling;
}

// Shows the special groups. It sets combos and sliders without guarding itself, so it relies on
// FromModel having set filling_ before the call.
void TLuvo2RegliSensForm::ShowSpecial() {
    const TLuvo2RegliSensModel& m = model_;
    for (auto [c, g] : {std::pair{&SpecialOnControls, &m.SpecialOn}, std::pair{&SpecialOffControls, &m.SpecialOff}}) {
        c->Group->setVisible(g->Visible);
        QString title = Text("Regli/Control/SpecialGroup");
        if (!g->TitleKey.empty()) title += " - " + Text(g->TitleKey);
        c->Group->setTitle(title);
        for (size_t i = 0; i < c->Boxes.size(); ++i) ShowBox(c->Boxes[i], g->Boxes[i]);
        ShowData(c->Pir, g->PirAction);
        ShowData(c->Offset, g->Offset);
    }

    SpecialConfigGroup->setVisible(m.ModeChangeVisible || m.FilterVisible || m.WriteCfgVisible);
    ShowVisible({ModeChangeLabel, ModeChangeMode, ModeChangeDimm, ModeChangeHigh, ModeChangeLow, ModeChangeCycle},
                m.ModeChangeVisible);
    ShowData(ModeChangeMode, m.ModeChangeMode);
    ShowData(ModeChangeDimm, m.ModeChangeDimm);
    ShowData(ModeChangeHigh, m.ModeChangeHigh);
    ShowData(ModeChangeLow, m.ModeChangeLow);

    ShowVisible({FilterLabel, FilterCombo}, m.FilterVisible);
    if (m.FilterVisible) {
        // The list is refilled before the selection is made, because new items would discard it.
        PutRegliComboItems(FilterCombo, m.FilterItems);
        ShowData(FilterCombo, m.ShadowSpecialCheckCS);
    }
    // A filter the transmitter cannot satisfy stands out.
    QPalette palette = FilterLabel->palette();
    // The normal colour comes from the application and not from the label, whose own palette may
    // still hold the red of an earlier call.
    palette.setColor(QPalette::WindowText, m.FilterRed ? QColor(Qt::red) : QApplication::palette().color(QPalette::WindowText));
    FilterLabel->setPalette(palette);

    ShowVisible({SpecialConfigParamNameLabel, ParamCombo, WriteValueLabel, ValueCombo, ValueRounder, ValueTrack},
                m.WriteCfgVisible);
    ShowEnabled({SpecialConfigParamNameLabel, ParamCombo, WriteValueLabel, ValueCombo, ValueRounder, ValueTrack},
                m.WriteCfgEnabled);
    if (m.WriteCfgVisible) {
        PutRegliComboItems(ParamCombo, m.ParamItems);
        // The shadow value holds more than the parameter's key, so the other bits are masked off
        // before the lookup in the list.
        ShowData(ParamCombo, static_cast<int>(m.ShadowWriteCfg & rwcKeyMask));
        // The value list is rebuilt only when the model reports a new version, which spares
        // refilling it on each redraw. The slider's range and page step depend on the list's
        // length and are renewed with it.
        if (valuesVersion_ != m.ValuesVersion) {
            valuesVersion_ = m.ValuesVersion;
            PutRegliComboItems(ValueCombo, m.Values.Items);
            // The slider has one position for each item: 21 items give the range 0 to 20 and a
            // page step of 21 / 4 = 5. The max calls cover short lists: an empty one gives the
            // range 0 to 0, and fewer than four items still give a step of 1.
            ValueTrack->setRange(0, std::max(0, static_cast<int>(m.Values.Items.size()) - 1));
            ValueTrack->setPageStep(std::max(1, static_cast<int>(m.Values.Items.size()) / 4));
        }
        ValueCombo->setCurrentIndex(m.ValueIndex);
        // The slider runs against the list: with 21 items, index 0 puts it at 20 and index 20 at
        // 0. With no value selected it stays where it is, since an index of -1 would ask for a
        // position past the end.
        if (m.ValueIndex >= 0) ValueTrack->setValue(ValueTrack->maximum() - m.ValueIndex);
        // Narrows the enabling done above: the parameter can still be chosen when its value list
        // is empty, but there is nothing to pick in the value controls.
        ShowEnabled({ValueCombo, ValueRounder, ValueTrack}, m.WriteCfgEnabled && !m.Values.Items.empty());
    }
    ShowBox(ApplyBox, m.ApplyBox);
}

// Hooks the dialog up as the link editor that the registry opens for this kind of regulator. The
// form lives on the stack and exec blocks until it is closed, so the references it is given need
// to last only for this call. Anything but acceptance is returned as mrCancel.
void RegisterLuvo2RegliSensForm(TSettingsDialogRegistry& registry) {
    registry.RegisterLinkEditor(TTOLKElementLuvo2::kRegulatorLinkEditor,
                                [](TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj) {
                                    TLuvo2RegliSensForm form(Prvek, TxRec, &SensObj, QApplication::activeWindow());
                                    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
                                });
}
