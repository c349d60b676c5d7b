/*
 * Edits how a transmitter acts on the light regulator, as a modal dialog around model_, which
 * holds the values and decides what is visible, enabled and allowed. The constructor builds bare
 * controls; BeforeSensPanel gives them texts and prepares the model, and AfterSensPanel ends the
 * filling and lets edits through. From then on an edit passes through Parametr or Step: waiting
 * typed text is taken, the model is changed and FromModel shows all of it again. The flag boxes
 * stand apart: FromModel doesn't touch them, so they are read into model_.Flags and written back
 * explicitly. WriteFamilyBytes finally lets the model write the result.
 */
#include "gui/devices/lightreg/luvo_regli_sens_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

#include "core/devices/lightreg/element_luvo.h"
#include "core/model/hex_texts.h"
#include "core/model/message_port.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/combo_data.h"
#include "gui/main/action_images.h"
#include "gui/setup/panel_host.h"

namespace {

// Shows the item with the data, or none.
void ShowData(QComboBox* combo, int data) {
    // Negative data means nothing to show and isn't even looked up; data that no item carries also
    // leaves the list blank.
    if (data < 0 || ComboSelectData(combo, data) < 0) combo->setCurrentIndex(-1);
}

// The width follows the contents because the items are added only later, in BeforeSensPanel.
QComboBox* NewCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

}  // namespace

// Builds and connects the controls only. Texts, list items and values need the prepared model and
// come with BeforeSensPanel.
TLuvoRegliSensForm::TLuvoRegliSensForm(TTOLKElement& APrvek, TTOLKTxRec& ATxRec, TTOLKObject* ASensObj,
                                       QWidget* parent)
    : TLinkEditorForm(APrvek, ATxRec, ASensObj, parent, kTypedEditMs) {
    setObjectName("LuvoRegliSensForm");
    auto* middle = new QGridLayout(MiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);

    ActionGroup = BuildActionGroup(MiddlePanel, ActionButtons, ActionItems, 190);
    middle->addWidget(ActionGroup, 0, 0, 5, 1);
    OutputBox = BuildOutputBoxes(MiddlePanel, CurReleBox, "CurReleBox", 1, 1);
    middle->addWidget(OutputBox, 0, 1, 1, 2);
    middle->addWidget(BuildModeGroup(OnControls, true), 1, 1);
    // The allowed modes and the special requests take the OFF group's place.
    middle->addWidget(BuildModeGroup(OffControls, false), 1, 2);
    // Shares cell (1,2) with the OFF group and the special group; FromModel sets the visibility of
    // each from the model.
    middle->addWidget(BuildCommandsGroup(), 1, 2);
    middle->addWidget(BuildSpecialGroup(), 1, 2);
    middle->addWidget(BuildLevelGroup(), 2, 1);
    middle->addWidget(BuildTimeGroup(), 2, 2);
    middle->addWidget(BuildPirGroup(), 3, 1, Qt::AlignTop);
    middle->addWidget(BuildSensSetupBox(MiddlePanel), 3, 2, Qt::AlignTop);
    // The empty row 4 takes the spare height and keeps the groups above it together.
    middle->setRowStretch(4, 1);

    // The flag boxes are read before the model switches action, so that it works with what the
    // user has ticked and not with flags from an earlier reading.
    connect(ActionButtons, &QButtonGroup::idClicked, this, [this](int id) {
        Parametr([this, id] {
            FlagsFromBoxes(model_.Flags);
            model_.ActionGroupClick(id);
        });
    });
    // The click's new state isn't passed on: the model decides about the output, and FromModel
    // then sets the box to match.
    connect(CurReleBox[0], &QCheckBox::clicked, this, [this] { Parametr([this] { model_.OutputClick(); }); });
}

// Builds the ON or the OFF group from the same code. The handlers hold `c` by reference, so it has
// to be a member of the form, not a local.
QGroupBox* TLuvoRegliSensForm::BuildModeGroup(TModeControls& c, bool on) {
    c.Group = new QGroupBox(MiddlePanel);
    c.Group->setObjectName(on ? "OnGroup" : "OffGroup");
    auto* grid = new QGridLayout(c.Group);
    c.ModeLabel = new QLabel(c.Group);
    c.Mode = NewCombo(c.Group, on ? "OnModeCombo" : "OffModeCombo");
    c.HighLabel = new QLabel(c.Group);
    c.HighTime = NewCombo(c.Group, on ? "OnHighTimeCombo" : "OffHighTimeCombo");
    c.LowLabel = new QLabel(c.Group);
    c.LowTime = NewCombo(c.Group, on ? "OnLowTimeCombo" : "OffLowTimeCombo");
    c.NewLevel = new QCheckBox(c.Group);
    c.NewLevel->setObjectName(on ? "OnNewLevelBox" : "OffNewLevelBox");
    grid->addWidget(c.ModeLabel, 0, 0);
    grid->addWidget(c.Mode, 0, 1);
    grid->addWidget(c.HighLabel, 1, 0);
    grid->addWidget(c.HighTime, 1, 1);
    grid->addWidget(c.LowLabel, 2, 0);
    grid->addWidget(c.LowTime, 2, 1);
    grid->addWidget(c.NewLevel, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);

    // currentIndexChanged also fires while lists are filled or set in code, and Parametr's
    // filling_ check drops those. The selected data is read inside the change, after waiting typed
    // values are taken; that works because taking them refreshes the typed fields alone and leaves
    // the lists as they are.
    connect(c.Mode, &QComboBox::currentIndexChanged, this,
            [this, &c, on] { Parametr([this, &c, on] { model_.ModeChange(on, ComboSelectedData(c.Mode)); }); });
    connect(c.HighTime, &QComboBox::currentIndexChanged, this, [this, &c, on] {
        Parametr([this, &c, on] { model_.NormalTimeChange(on, ComboSelectedData(c.HighTime)); });
    });
    connect(c.LowTime, &QComboBox::currentIndexChanged, this, [this, &c, on] {
        Parametr([this, &c, on] { model_.LowTimeChange(on, ComboSelectedData(c.LowTime)); });
    });
    connect(c.NewLevel, &QCheckBox::clicked, this,
            [this, on](bool checked) { Parametr([this, on, checked] { model_.NewLevelChange(on, checked); }); });
    return c.Group;
}

QGroupBox* TLuvoRegliSensForm::BuildCommandsGroup() {
    CommandsGroup = new QGroupBox(MiddlePanel);
    CommandsGroup->setObjectName("CommandsGroup");
    // Hidden from the start, as the group lies in the same cell as the OFF group.
    CommandsGroup->hide();
    auto* layout = new QVBoxLayout(CommandsGroup);
    // A reference to the array element, so that the new box is stored in CommandBoxes.
    for (QCheckBox*& box : CommandBoxes) {
        // Read-only: the transmitter's buttons decide them.
        box = new QCheckBox(CommandsGroup);
        box->setEnabled(false);
        layout->addWidget(box);
    }
    layout->addStretch(1);
    return CommandsGroup;
}

QGroupBox* TLuvoRegliSensForm::BuildSpecialGroup() {
    SpecialGroup = new QGroupBox(MiddlePanel);
    SpecialGroup->setObjectName("SpecialGroup");
    SpecialGroup->hide();
    auto* layout = new QVBoxLayout(SpecialGroup);
    for (size_t i = 0; i < SpecialBoxes.size(); ++i) {
        // Boxes run from the highest bit down: box 0 is bit 7, box 1 bit 6, box 2 bit 5.
        // BeforeSensPanel counts the same way for the captions, so both must change together.
        const int bit = 7 - static_cast<int>(i);
        SpecialBoxes[i] = new QCheckBox(SpecialGroup);
        SpecialBoxes[i]->setObjectName(QString("SpecialBox%1").arg(bit));
        layout->addWidget(SpecialBoxes[i]);
        connect(SpecialBoxes[i], &QCheckBox::clicked, this,
                [this, bit](bool checked) { Parametr([this, bit, checked] { model_.SpecialBoxChange(bit, checked); }); });
    }
    layout->addStretch(1);
    return SpecialGroup;
}

// Builds a label, edit and arrows in one grid row. The grid must already be set on its group,
// whose widget becomes the parent, and `c` must be a member because the arrow handlers keep a
// reference to it.
void TLuvoRegliSensForm::BuildTyped(TTypedControls& c, QGridLayout* grid, int row, const char* name, TEdit edit) {
    QWidget* parent = grid->parentWidget();
    c.Label = new QLabel(parent);
    c.Edit = new QLineEdit(parent);
    c.Edit->setObjectName(name);
    c.Edit->setMaximumWidth(90);
    auto* value = new QHBoxLayout;
    value->addWidget(c.Edit);
    value->addLayout(BuildSpinArrows(parent, c.Up, c.Down));
    value->addStretch(1);
    grid->addWidget(c.Label, row, 0);
    grid->addLayout(value, row, 1);
    // The label names the value in what is said of it.
    c.Label->setBuddy(c.Edit);
    // The device holds the times as codes of the time table, the light as a device float and the
    // start level in halves of a percent.
    const bool time = edit == TEdit::NormalTime || edit == TEdit::LowTime;
    // After a take only the typed values are shown again, not the whole form. A full FromModel
    // here would undo a list choice that Parametr has yet to read.
    fields_.Bind(*c.Edit, [this, edit](const std::string& text) { return model_.Take(edit, text); },
                 [this] { ShowTypedValues(); }, time ? TypedStepSeconds : TypedStepNumber);
    connect(c.Up, &QToolButton::clicked, this, [this, &c, edit] { Step(c, edit, true); });
    connect(c.Down, &QToolButton::clicked, this, [this, &c, edit] { Step(c, edit, false); });
}

// The two radio buttons exclude each other simply by sharing LevelGroup as parent; another radio
// button put into this group would join them.
QGroupBox* TLuvoRegliSensForm::BuildLevelGroup() {
    LevelGroup = new QGroupBox(MiddlePanel);
    LevelGroup->setObjectName("LevelGroup");
    auto* grid = new QGridLayout(LevelGroup);
    BuildTyped(Light, grid, 0, "LightLevelEdit", TEdit::Light);
    BuildTyped(InitLevel, grid, 1, "InitLevelEdit", TEdit::InitLevel);
    ActionSaveBox = new QCheckBox(LevelGroup);
    ActionSaveBox->setObjectName("ActionSaveBox");
    LightUseAV32bRadio = new QRadioButton(LevelGroup);
    LightUseAV32bRadio->setObjectName("LightUseAV32bRadio");
    LightUseLCVRadio = new QRadioButton(LevelGroup);
    LightUseLCVRadio->setObjectName("LightUseLCVRadio");
    grid->addWidget(LightUseAV32bRadio, 2, 0, 1, 2);
    grid->addWidget(LightUseLCVRadio, 3, 0, 1, 2);
    grid->addWidget(ActionSaveBox, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    connect(ActionSaveBox, &QCheckBox::clicked, this,
            [this](bool checked) { Parametr([this, checked] { model_.SaveBoxChange(checked); }); });
    // Each radio button sends a fixed value, false here and true for the other, so the model
    // needn't ask which one is checked.
    connect(LightUseAV32bRadio, &QRadioButton::clicked, this,
            [this] { Parametr([this] { model_.LevelSourceChange(false); }); });
    connect(LightUseLCVRadio, &QRadioButton::clicked, this,
            [this] { Parametr([this] { model_.LevelSourceChange(true); }); });
    return LevelGroup;
}

QGroupBox* TLuvoRegliSensForm::BuildTimeGroup() {
    TimeGroup = new QGroupBox(MiddlePanel);
    TimeGroup->setObjectName("TimeGroup");
    auto* grid = new QGridLayout(TimeGroup);
    BuildTyped(NormalTime, grid, 0, "NormalTimeEdit", TEdit::NormalTime);
    BuildTyped(LowTime, grid, 1, "LowTimeEdit", TEdit::LowTime);
    grid->setRowStretch(2, 1);
    return TimeGroup;
}

// The two rows are shown independently of each other; FromModel hides the group when neither is
// wanted.
QGroupBox* TLuvoRegliSensForm::BuildPirGroup() {
    PirGroup = new QGroupBox(MiddlePanel);
    PirGroup->setObjectName("PirGroup");
    auto* grid = new QGridLayout(PirGroup);
    PirLabel = new QLabel(PirGroup);
    PirCombo = NewCombo(PirGroup, "PirCombo");
    OffsetLabel = new QLabel(PirGroup);
    OffsetCombo = NewCombo(PirGroup, "OffsetCombo");
    grid->addWidget(PirLabel, 0, 0);
    grid->addWidget(PirCombo, 0, 1);
    grid->addWidget(OffsetLabel, 1, 0);
    grid->addWidget(OffsetCombo, 1, 1);
    connect(PirCombo, &QComboBox::currentIndexChanged, this,
            [this] { Parametr([this] { model_.PirActionChange(ComboSelectedData(PirCombo)); }); });
    connect(OffsetCombo, &QComboBox::currentIndexChanged, this,
            [this] { Parametr([this] { model_.OffsetChange(ComboSelectedData(OffsetCombo)); }); });
    return PirGroup;
}

// The common path for changes from buttons, lists and boxes. While filling_ is set it does
// nothing, which keeps signals caused by the form's own updates out of the model. The template is
// defined in this source file, so it can be used only from here.
template <class F>
void TLuvoRegliSensForm::Parametr(F change) {
    if (filling_) return;
    // A value still being typed counts before the change.
    fields_.TakeAll();
    // Runs after the typed values are in, so the model's rules see them, and before FromModel,
    // which shows whatever else the change has affected.
    change();
    FromModel();
}

// Like Parametr, but for the arrows: the typed text is taken first, so the spin starts from it.
void TLuvoRegliSensForm::Step(TTypedControls& c, TEdit edit, bool up) {
    if (filling_) return;
    fields_.TakeAll();
    model_.Spin(edit, up);
    FromModel();
    const TLuvoRegliSensModel& m = model_;
    // Read after the spin, so this is the new text; the last branch serves the start level.
    const std::string& text = edit == TEdit::NormalTime ? m.NormalTimeText
                              : edit == TEdit::LowTime  ? m.LowTimeText
                              : edit == TEdit::Light    ? m.LightText
                                                        : m.InitText;
    // Comes last and on purpose: FromModel only offers the text to the field, which may keep what
    // is being typed, while the reset makes the stepped value appear in any case.
    fields_.Reset(*c.Edit, QString::fromStdString(text));
}

// Each item carries its own number as data, the value later passed to the model. Items are
// appended without clearing, so a second call would double the lists. filling_ must be set,
// because the first item added changes the current index and sends a signal.
void TLuvoRegliSensForm::ModeTexts(TModeControls& c) {
    c.ModeLabel->setText(Text("Regli/Control/RegliMode"));
    for (int i = 0; i < TLuvoRegliSensModel::kModes; ++i)
        c.Mode->addItem(Text("Regli/Control/RegliMode" + std::to_string(i)), i);
    c.HighLabel->setText(Text("Regli/Control/SetHighTime"));
    c.LowLabel->setText(Text("Regli/Control/SetLowTime"));
    for (int i = 0; i < TLuvoRegliSensModel::kTimeActions; ++i) {
        const QString text = Text("Regli/Control/SetXXXTime" + std::to_string(i));
        c.HighTime->addItem(text, i);
        c.LowTime->addItem(text, i);
    }
}

// Leaves filling_ set when it returns; edits stay shut out until AfterSensPanel clears it.
void TLuvoRegliSensForm::BeforeSensPanel() {
    filling_ = true;
    SensPanel->setToolTip(Text("Control/Description"));
    ActionGroup->setTitle(Text("Control/Action/Title"));
    OutputBox->setTitle(Text("Control/Output/Title"));
    ModeTexts(OnControls);
    ModeTexts(OffControls);
    CommandsGroup->setTitle(Text("Regli/Control/RegliModeDesc"));
    // Box i shows the name of mode i + 1: the first box is mode 1, and mode 0, which the mode
    // lists do offer, has no box.
    for (size_t i = 0; i < CommandBoxes.size(); ++i)
        CommandBoxes[i]->setText(Text("Regli/Control/RegliMode" + std::to_string(i + 1)));
    SpecialGroup->setTitle(Text("Regli/Control/SpecialGroup"));
    // Bits 7 and 6 have captions of their own; from box 2 on the caption is the mask in hex,
    // starting with 0x20.
    SpecialBoxes[0]->setText(Text("Regli/Control/SpecialTxRegli"));
    SpecialBoxes[1]->setText(Text("Regli/Control/SpecialTxLight"));
    // The debug boxes name their bit.
    for (size_t i = 2; i < SpecialBoxes.size(); ++i)
        SpecialBoxes[i]->setText(QString::fromStdString("0x" + IntToHexStrAnsi(1u << (7 - i), 2)));
    LevelGroup->setTitle(Text("Regli/Control/LevelTitle"));
    Light.Label->setText(Text("Regli/Control/LightLevel"));
    InitLevel.Label->setText(Text("Regli/Control/InitLevel"));
    ActionSaveBox->setText(Text("Regli/Control/RewriteLevel"));
    LightUseAV32bRadio->setText(Text("Regli/Control/UseAV32b"));
    LightUseLCVRadio->setText(Text("Regli/Control/UseLCV"));
    TimeGroup->setTitle(Text("Control/TimeSettings/Title"));
    NormalTime.Label->setText(Text("Regli/Control/SetHighTimeNew"));
    LowTime.Label->setText(Text("Regli/Control/SetLowTimeNew"));
    PirLabel->setText(Text("Regli/Control/PirAction"));
    OffsetLabel->setText(Text("Regli/Control/OutputOffset"));
    for (int i = 0; i < 3; ++i) {
        PirCombo->addItem(Text("Regli/Control/PirAction" + std::to_string(i)), i);
        OffsetCombo->addItem(Text("Regli/Control/OutputOffset" + std::to_string(i)), i);
    }
    SensSetupTexts();

    // Must come before anything below: the available items, the output's name and the flags are
    // all read from the prepared model.
    model_.Prepare(Prvek, TxRec);
    CreateActionImages(ActionGroup);
    for (int i = 0; i < TLuvoRegliSensModel::kItems; ++i) {
        QRadioButton* item = ActionItems[static_cast<size_t>(i)];
        if (model_.ItemAvailable[static_cast<size_t>(i)]) {
            item->setText("      " + Text(TLuvoRegliSensModel::ItemCaptionKey(i)));
            // The item's number and its row in the action table can differ, so the row is looked
            // up before the icon is fetched.
            const int row = TLuvoRegliSensModel::RowOfItem(i);
            ActionImages->SetAction(i, TLuvoRegliSensModel::Actions()[static_cast<size_t>(row)].IconIndex);
        } else {
            // The device's radio firmware does not know the function.
            item->setText("      -");
        }
    }
    CurReleBox[0]->setText(QString::fromStdString(model_.OutputName));
    // Needed in addition to FromModel, which doesn't set the flag boxes.
    FlagsToBoxes(model_.Flags);
    FromModel();
}

// FromModel puts filling_ back to the value it found, here still true, so the flag has to be
// cleared separately, and only after the last showing.
void TLuvoRegliSensForm::AfterSensPanel() {
    FromModel();
    filling_ = false;
}

// The flags make a round trip: ticks are read first so they aren't lost, the model may alter them
// for the new input type and buttons, and the boxes then show the outcome. There is no filling_
// check, so this also works while the form is being filled.
void TLuvoRegliSensForm::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    FlagsFromBoxes(model_.Flags);
    model_.SensChanged(ASensInputType, ASensBtns);
    FlagsToBoxes(model_.Flags);
    FromModel();
}

// OK: a value that was not taken as typed is said, naming its field, and the dialog stays on it.
bool TLuvoRegliSensForm::ReadTypedValues() { return filling_ || !fields_.Refuse(); }

bool TLuvoRegliSensForm::CanApply() const { return model_.CanApply(); }

// Ticks in the flag boxes don't reach the model by themselves, so they are collected once more
// just before writing.
void TLuvoRegliSensForm::WriteFamilyBytes(uint8_t* data) {
    FlagsFromBoxes(model_.Flags);
    model_.Write(data);
}

// Shows one group from its part of the model. Mode, times and new level are set even if the group
// is hidden, so it is up to date when it appears.
void TLuvoRegliSensForm::ShowModeGroup(TModeControls& c, const TLuvoRegliSensModel::TModeGroup& g) {
    c.Group->setVisible(g.Visible);
    c.Group->setEnabled(g.Enabled);
    // An empty key gives an empty title instead of a lookup in the language texts.
    c.Group->setTitle(g.CaptionKey.empty() ? QString() : Text(g.CaptionKey));
    c.ModeLabel->setEnabled(g.ModeEnabled);
    c.Mode->setEnabled(g.ModeEnabled);
    ShowData(c.Mode, g.Mode);
    ShowData(c.HighTime, g.NormalTime);
    ShowData(c.LowTime, g.LowTime);
    ShowBox(c.NewLevel, g.NewLevel);
    c.NewLevel->setText(Text(g.NewLevelKey));
}

// The label, edit and both arrows share one state, so a field that can't be typed into can't be
// stepped either.
void TLuvoRegliSensForm::ShowTyped(TTypedControls& c, bool visible, bool enabled, const std::string& text) {
    for (QWidget* w : {static_cast<QWidget*>(c.Label), static_cast<QWidget*>(c.Edit), static_cast<QWidget*>(c.Up),
                       static_cast<QWidget*>(c.Down)}) {
        w->setVisible(visible);
        w->setEnabled(enabled);
    }
    // A value that cannot be typed now is shown afresh, and what was said of the field's text goes.
    if (visible && enabled) fields_.Show(*c.Edit, QString::fromStdString(text));
    else fields_.Reset(*c.Edit, QString::fromStdString(text));
}

// Serves both FromModel and the typed fields' own refresh after a take. The two times are always
// visible and can only be disabled.
void TLuvoRegliSensForm::ShowTypedValues() {
    const TLuvoRegliSensModel& m = model_;
    ShowTyped(Light, m.LightVisible, m.LightEnabled, m.LightText);
    ShowTyped(InitLevel, m.InitVisible, m.InitEnabled, m.InitText);
    ShowTyped(NormalTime, true, m.NormalTimeEnabled, m.NormalTimeText);
    ShowTyped(LowTime, true, m.LowTimeEnabled, m.LowTimeText);
}

// Shows the whole model except the flags, with edits shut out meanwhile. The former filling_ is
// restored, not cleared: called from Parametr it goes back to false, but called from
// BeforeSensPanel it stays true and the filling goes on.
void TLuvoRegliSensForm::FromModel() {
    const bool wasFilling = filling_;
    filling_ = true;
    const TLuvoRegliSensModel& m = model_;
    ShowBox(CurReleBox[0], m.Output);
    for (size_t i = 0; i < ActionItems.size(); ++i) ActionItems[i]->setEnabled(m.ItemEnabled[i]);
    ShowActionChoice(ActionButtons, m.Selected);

    ShowModeGroup(OnControls, m.On);
    ShowModeGroup(OffControls, m.Off);
    CommandsGroup->setVisible(m.CommandsVisible);
    for (size_t i = 0; i < CommandBoxes.size(); ++i) CommandBoxes[i]->setChecked(m.Commands[i]);
    SpecialGroup->setVisible(m.SpecialVisible);
    for (size_t i = 0; i < SpecialBoxes.size(); ++i) ShowBox(SpecialBoxes[i], m.SpecialBoxes[i]);

    ShowTypedValues();
    ShowBox(ActionSaveBox, m.SaveBox);
    LightUseAV32bRadio->setVisible(m.SourceVisible);
    LightUseLCVRadio->setVisible(m.SourceVisible);
    // Both calls are needed, as Qt refuses to uncheck the checked button of an exclusive set.
    // Going from true to false, this line has no effect and the next one checks the other button,
    // which unchecks this one.
    LightUseLCVRadio->setChecked(m.LightUseLCV);
    LightUseAV32bRadio->setChecked(!m.LightUseLCV);

    PirGroup->setVisible(m.PirActionVisible || m.OffsetVisible);
    for (QWidget* w : {static_cast<QWidget*>(PirLabel), static_cast<QWidget*>(PirCombo)}) w->setVisible(m.PirActionVisible);
    for (QWidget* w : {static_cast<QWidget*>(OffsetLabel), static_cast<QWidget*>(OffsetCombo)})
        w->setVisible(m.OffsetVisible);
    ShowData(PirCombo, m.PirAction);
    ShowData(OffsetCombo, m.Offset);

    OKButton->setEnabled(m.OKEnabled);
    filling_ = wasFilling;
}

// Registers a function that runs the dialog modally for a regulator link. The form lives on the
// stack and is gone when exec returns; any ending other than accepting counts as mrCancel.
void RegisterLuvoRegliSensForm(TSettingsDialogRegistry& registry) {
    registry.RegisterLinkEditor(TTOLKElementLuvo::kRegulatorLinkEditor,
                                [](TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj) {
                                    TLuvoRegliSensForm form(Prvek, TxRec, &SensObj, QApplication::activeWindow());
                                    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
                                });
}
