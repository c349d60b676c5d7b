/*
 * Builds the link editor's controls and carries state between them and a TDimmSensModel, which
 * holds the rules about what may be chosen and shown. A user's edit goes through Handle or Step:
 * typed times are taken, ToModel copies the raw choices, the model's handler runs and FromModel
 * redraws the controls from the result. BeforeSensPanel loads the model and AfterSensPanel
 * completes the start; filling_ is true from construction until then, so signals raised while the
 * controls are being filled change nothing. On saving, WriteFamilyBytes lets the model write the
 * link's bytes.
 */
#include "gui/devices/actors/dimm1_sens_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

#include "core/devices/actor_link_editors.h"
#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/main/action_images.h"
#include "gui/setup/panel_host.h"

namespace {

constexpr int kEditWidth = 90;
constexpr int kBarWidth = 200;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A time edit with its caption before it and, when given, the up and down arrows after it.
void TimeRow(QGridLayout* grid, int row, QWidget* parent, QLabel*& label, QLineEdit*& edit, QToolButton** up,
             QToolButton** down) {
    label = new QLabel(parent);
    edit = new QLineEdit(parent);
    edit->setMinimumWidth(kEditWidth);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    // Both pointers are needed for the arrows; with nullptr, as for the low-level time, column 2
    // of the row stays empty.
    if (up && down) grid->addLayout(TLinkEditorForm::BuildSpinArrows(parent, *up, *down), row, 2);
}

// A level bar with its caption before it and its value after it.
QSlider* LevelRow(QGridLayout* grid, int row, QWidget* parent, QLabel*& caption, QLabel*& value) {
    caption = new QLabel(parent);
    auto* bar = new QSlider(Qt::Horizontal, parent);
    // Both level bars share this range. It is set before Connect runs, so setting it up reaches no
    // handler.
    bar->setRange(0, TDimmSensModel::kMaxLevel);
    bar->setTickInterval(20);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setMinimumWidth(kBarWidth);
    value = new QLabel(parent);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(caption, row, 0);
    grid->addWidget(bar, row, 1);
    grid->addWidget(value, row, 2);
    return bar;
}

}  // namespace

// The three Build methods create the widgets that Connect dereferences, so Connect has to stay
// last. The action group spans rows 0 to 3 beside the other groups, and the empty row 4 takes the
// spare height.
TDimmSensForm::TDimmSensForm(TTOLKElement& APrvek, TTOLKTxRec& ATxRec, TTOLKObject* ASensObj, QWidget* parent)
    : TLinkEditorForm(APrvek, ATxRec, ASensObj, parent) {
    setObjectName("DimmSensForm");
    auto* middle = new QGridLayout(MiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);

    ActionGroup = BuildActionGroup(MiddlePanel, ActionButtons, ActionItems, 170);
    middle->addWidget(ActionGroup, 0, 0, 4, 1);
    OutputBox = BuildOutputBoxes(MiddlePanel, CurDimmBox, "CurDimmBox", 1, 2);
    middle->addWidget(OutputBox, 0, 1);
    middle->addWidget(BuildSensSetupBox(MiddlePanel), 0, 2);
    BuildTimeGroup();
    middle->addWidget(TimeGroup, 1, 1, 1, 2);
    BuildLevelGroup();
    middle->addWidget(LevelGroup, 2, 1, 1, 2);
    BuildRampGroup();
    middle->addWidget(RampGroup, 3, 1, 1, 2);
    middle->setRowStretch(4, 1);
    Connect();
}

void TDimmSensForm::BuildTimeGroup() {
    TimeGroup = new QGroupBox(MiddlePanel);
    TimeGroup->setObjectName("TimeGroup");
    auto* times = new QGridLayout(TimeGroup);
    TimeRow(times, 0, TimeGroup, TimeLabel, TimeEdit, &TimeSpinUp, &TimeSpinDown);
    TimeRow(times, 1, TimeGroup, DelayLabel, DelayEdit, &DelaySpinUp, &DelaySpinDown);
    TimeEdit->setObjectName("TimeEdit");
    DelayEdit->setObjectName("DelayEdit");
    times->setColumnStretch(3, 1);
}

void TDimmSensForm::BuildLevelGroup() {
    LevelGroup = new QGroupBox(MiddlePanel);
    LevelGroup->setObjectName("LevelGroup");
    auto* levels = new QGridLayout(LevelGroup);
    Level1TrackBar = LevelRow(levels, 0, LevelGroup, LevelCaption, LevelLabel);
    Level1TrackBar->setObjectName("Level1TrackBar");
    VAL2CheckBox = new QCheckBox(LevelGroup);
    VAL2CheckBox->setObjectName("VAL2CheckBox");
    levels->addWidget(VAL2CheckBox, 1, 0, 1, 3);
    Level2TrackBar = LevelRow(levels, 2, LevelGroup, Level2Caption, Level2Label);
    Level2TrackBar->setObjectName("Level2TrackBar");
    auto* time2 = new QGridLayout;
    TimeRow(time2, 0, LevelGroup, Time2Label, Time2Edit, nullptr, nullptr);
    Time2Edit->setObjectName("Time2Edit");
    // The channel's low-level time: shown here, set in the dimmer's setup.
    Time2Edit->setReadOnly(true);
    time2->setColumnStretch(2, 1);
    levels->addLayout(time2, 3, 0, 1, 3);
}

void TDimmSensForm::BuildRampGroup() {
    RampGroup = new QGroupBox(MiddlePanel);
    RampGroup->setObjectName("RampGroup");
    auto* ramps = new QGridLayout(RampGroup);
    PresetRampRadio = new QRadioButton(RampGroup);
    PresetRampRadio->setObjectName("PresetRampRadio");
    UserRampRadio = new QRadioButton(RampGroup);
    UserRampRadio->setObjectName("UserRampRadio");
    // Both radios can be off together (a record in another layout), so they are not exclusive.
    PresetRampRadio->setAutoExclusive(false);
    UserRampRadio->setAutoExclusive(false);
    RiseLabel = new QLabel(RampGroup);
    RiseCombo = new QComboBox(RampGroup);
    RiseCombo->setObjectName("RiseCombo");
    DecayLabel = new QLabel(RampGroup);
    DecayCombo = new QComboBox(RampGroup);
    DecayCombo->setObjectName("DecayCombo");
    for (int code = 0; code < TDimmSensModel::kRampCodes; ++code) {
        // Codes are added in rising order from 0, so an item's index equals its code: code 3 sits
        // at index 3. The change handlers and FromModel pass plain indexes and depend on this
        // order.
        RiseCombo->addItem(Q(TDimmSensModel::RampText(code)), code);
        DecayCombo->addItem(Q(TDimmSensModel::RampText(code)), code);
    }
    ramps->addWidget(PresetRampRadio, 0, 0, 1, 2);
    ramps->addWidget(UserRampRadio, 1, 0, 1, 2);
    ramps->addWidget(RiseLabel, 0, 2);
    ramps->addWidget(RiseCombo, 0, 3);
    ramps->addWidget(DecayLabel, 1, 2);
    ramps->addWidget(DecayCombo, 1, 3);
    ramps->setColumnStretch(1, 1);
}

void TDimmSensForm::Connect() {
    // UpdateActions gets no argument: the chosen action and the ticked outputs reach the model
    // through ToModel, which Handle runs first. The clicked signals come from the user and not
    // from setChecked, so redrawing does not raise them.
    connect(ActionButtons, &QButtonGroup::idClicked, this, [this] { Handle([this] { model_.UpdateActions(); }); });
    for (QCheckBox* box : CurDimmBox)
        connect(box, &QCheckBox::clicked, this, [this] { Handle([this] { model_.UpdateActions(); }); });
    // Unlike clicked, valueChanged is also emitted when FromModel calls setValue. The filling_
    // test in Handle is what stops that redraw from being treated as an edit.
    connect(Level1TrackBar, &QSlider::valueChanged, this,
            [this](int v) { Handle([this, v] { model_.LevelBarChange(v); }); });
    connect(Level2TrackBar, &QSlider::valueChanged, this,
            [this](int v) { Handle([this, v] { model_.Level2BarChange(v); }); });
    connect(VAL2CheckBox, &QCheckBox::clicked, this,
            [this](bool on) { Handle([this, on] { model_.Level2CheckBoxClick(on); }); });
    connect(PresetRampRadio, &QRadioButton::clicked, this, [this] { Handle([this] { model_.RampRadioClick(false); }); });
    connect(UserRampRadio, &QRadioButton::clicked, this, [this] { Handle([this] { model_.RampRadioClick(true); }); });
    // QComboBox::activated is raised by the user's choice and not by setCurrentIndex, so redrawing
    // the lists does not come back here. It is also raised when the same item is picked again.
    connect(RiseCombo, &QComboBox::activated, this, [this](int i) { Handle([this, i] { model_.RiseChange(i); }); });
    connect(DecayCombo, &QComboBox::activated, this, [this](int i) { Handle([this, i] { model_.DecayChange(i); }); });
    // The labels name the time fields in what is said of them.
    TimeLabel->setBuddy(TimeEdit);
    DelayLabel->setBuddy(DelayEdit);
    // The first callback hands the typed text to the model, the second redraws from it. Both
    // fields use the same redraw, so taking one time also refreshes the other.
    fields_.Bind(*TimeEdit, [this](const std::string& text) { return model_.TakeTimer(text); },
                 [this] { ShowTimeEdits(); });
    fields_.Bind(*DelayEdit, [this](const std::string& text) { return model_.TakeDelay(text); },
                 [this] { ShowTimeEdits(); });
    // One lambda serves the four arrows; the member pointer picks which time is stepped. The edit
    // has to match the step, since Step resets exactly the edit it is given.
    const auto spin = [this](QToolButton* b, QLineEdit* edit, void (TDimmSensModel::*step)(bool), bool up) {
        connect(b, &QToolButton::clicked, this, [this, edit, step, up] { Step(*edit, step, up); });
    };
    spin(TimeSpinUp, TimeEdit, &TDimmSensModel::TimeSpin, true);
    spin(TimeSpinDown, TimeEdit, &TDimmSensModel::TimeSpin, false);
    spin(DelaySpinUp, DelayEdit, &TDimmSensModel::DelaySpin, true);
    spin(DelaySpinDown, DelayEdit, &TDimmSensModel::DelaySpin, false);
}

// The order matters: typed times are taken first, ToModel then brings the flags, outputs and
// action up to date, and only then does f work on them. FromModel comes last because f may change
// what is enabled or shown elsewhere in the dialog. As a template defined in this source file, it
// can be used only by code here.
template <class F>
void TDimmSensForm::Handle(F&& f) {
    if (filling_) return;
    fields_.TakeAll();
    ToModel();
    f();
    FromModel();
}

// Follows the same sequence as Handle, then resets the stepped edit. FromModel alone may pass that
// edit through fields_.Show, when its caption is unchanged, instead of starting it afresh. The
// edit is told apart by address: one that is not TimeEdit is given the delay's text.
void TDimmSensForm::Step(QLineEdit& edit, void (TDimmSensModel::*step)(bool), bool up) {
    if (filling_) return;
    // Every time still being typed is taken first, as a step reads the times.
    fields_.TakeAll();
    ToModel();
    (model_.*step)(up);
    FromModel();
    fields_.Reset(edit, Q(&edit == TimeEdit ? model_.TimerEdit.Text : model_.DelayEdit.Text));
}

// Sets the texts, loads the model and draws it for the first time. filling_ is left true on
// return; AfterSensPanel clears it.
void TDimmSensForm::BeforeSensPanel() {
    filling_ = true;
    SensPanel->setToolTip(Text("Control/Description"));
    ActionGroup->setTitle(Text("Control/Action/Title"));
    OutputBox->setTitle(Text("Control/Output/Title"));
    TimeGroup->setTitle(Text("Control/TimeSettings/Title"));
    TimeLabel->setText(Text("Control/TimeSettings/Timer"));
    DelayLabel->setText(Text("Control/TimeSettings/Delay"));
    LevelGroup->setTitle(Text("Control/LevelTitle"));
    LevelCaption->setText(Text("Control/Level"));
    VAL2CheckBox->setText(Text("Control/TimeSettings/LowLevelUse"));
    Level2Caption->setText(Text("Control/LowLevel"));
    Time2Label->setText(Text("Control/TimeSettings/LowTimer"));
    RampGroup->setTitle(Text("Control/TimeSettings/SlewRate"));
    PresetRampRadio->setText(Text("Control/TimeSettings/Preset"));
    UserRampRadio->setText(Text("Control/TimeSettings/Set"));
    RiseLabel->setText(Text("Control/TimeSettings/Rise"));
    DecayLabel->setText(Text("Control/TimeSettings/Decay"));
    SensSetupTexts();
    // The time captions change with the action: the edits stay where the longest puts them.
    int timeCaption = 0;
    // With captions 60, 90, 50 and 80 pixels wide, timeCaption ends at 90 and both labels get that
    // minimum, whichever caption the action shows.
    for (const char* key : {"Control/TimeSettings/Timer", "Control/TimeSettings/TimerMax",
                            "Control/TimeSettings/Delay", "Control/TimeSettings/AddTime"})
        timeCaption = std::max(timeCaption, TimeLabel->fontMetrics().horizontalAdvance(Text(key)));
    TimeLabel->setMinimumWidth(timeCaption);
    DelayLabel->setMinimumWidth(timeCaption);
    // The minimum width comes from the text of one fixed level, not the present one, so a shorter
    // text does not narrow the column while a bar is moved.
    const int levelText = LevelLabel->fontMetrics().horizontalAdvance(Q(TDimmSensModel::LevelText(199)));
    LevelLabel->setMinimumWidth(levelText);
    Level2Label->setMinimumWidth(levelText);

    CreateActionImages(ActionGroup);
    for (const TSensSet& row : TDimmSensModel::Actions()) {
        // row.Index addresses the button, its caption and its image alike, so it must be a valid
        // index into ActionItems. CreateActionImages has to run before this loop, as SetAction is
        // called on ActionImages.
        ActionItems[static_cast<size_t>(row.Index)]->setText("    " + Text(TDimmSensModel::CaptionKey(row.Index)));
        ActionImages->SetAction(row.Index, row.IconIndex);
    }
    // Load comes before the next two steps, as both the output names and the first FromModel read
    // what it puts into the model.
    model_.Load(Prvek, TxRec);
    for (size_t i = 0; i < CurDimmBox.size(); ++i) CurDimmBox[i]->setText(Q(model_.OutputNames[i]));
    FromModel();
}

// filling_ is still true here, so ToModel leaves the loaded action alone while it picks up flags
// and outputs. FromModel restores the flag as it found it, which is why it is cleared explicitly
// at the end; from then on edits are handled.
void TDimmSensForm::AfterSensPanel() {
    ToModel();
    model_.UpdateActions();
    FromModel();
    filling_ = false;
}

// Runs without the filling_ test of Handle, so it also works while the dialog is being set up;
// ToModel then keeps the model's own action. Times still being typed are not taken here.
void TDimmSensForm::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    ToModel();
    model_.SensChanged(ASensInputType, ASensBtns);
    FromModel();
}

// OK: a time that was not taken as typed is said, naming its field, and the dialog stays on it.
bool TDimmSensForm::ReadTypedValues() { return filling_ || !fields_.Refuse(); }

bool TDimmSensForm::CanApply() const { return model_.CanApply(); }

// Only flags, outputs and the action need copying now. Levels, ramps and times have already
// reached the model through their own handlers, the times through fields_.
void TDimmSensForm::WriteFamilyBytes(uint8_t* data) {
    ToModel();
    model_.Write(data);
}

// Copies only the choices whose handlers pass no value. While filling, the buttons may not show
// the model's action yet, so reading them would overwrite it. QButtonGroup gives -1 when no button
// is checked, and the model receives that as it is.
void TDimmSensForm::ToModel() {
    FlagsFromBoxes(model_.Flags);
    for (size_t i = 0; i < CurDimmBox.size(); ++i) model_.Outputs[i].Checked = CurDimmBox[i]->isChecked();
    if (!filling_) model_.Selected = ActionButtons->checkedId();
}

// Redraws the controls under filling_, since setValue on a bar raises valueChanged and would
// otherwise re-enter Handle with half the controls still old. The former flag is put back rather
// than cleared: called from BeforeSensPanel it stays true, called from Handle it returns to false.
void TDimmSensForm::FromModel() {
    const bool wasFilling = filling_;
    filling_ = true;
    const TDimmSensModel& m = model_;
    FlagsToBoxes(m.Flags);
    for (size_t i = 0; i < CurDimmBox.size(); ++i) ShowBox(CurDimmBox[i], m.Outputs[i]);
    for (size_t i = 0; i < ActionItems.size(); ++i) ActionItems[i]->setEnabled(m.ItemEnabled[i]);
    ShowActionChoice(ActionButtons, m.Selected);

    ShowTimeEdits();

    Level1TrackBar->setValue(m.LevelPosition);
    for (QWidget* w : std::initializer_list<QWidget*>{LevelCaption, Level1TrackBar, LevelLabel})
        w->setEnabled(m.LevelEnabled);
    LevelLabel->setText(Q(TDimmSensModel::LevelText(m.LevelPosition)));
    VAL2CheckBox->setChecked(m.Level2Checked);
    VAL2CheckBox->setEnabled(m.Level2BoxEnabled);
    Level2TrackBar->setValue(m.Level2Position);
    for (QWidget* w : std::initializer_list<QWidget*>{Level2Caption, Level2TrackBar, Level2Label, Time2Label})
        w->setEnabled(m.Level2Enabled);
    Level2Label->setText(Q(TDimmSensModel::Level2Text(m.Level2Position)));
    // Stays disabled even when the second level is enabled; only its caption follows
    // Level2Enabled.
    Time2Edit->setEnabled(false);
    Time2Edit->setText(Q(m.Time2Text));

    PresetRampRadio->setChecked(m.PresetRamp);
    PresetRampRadio->setEnabled(m.PresetRampEnabled);
    UserRampRadio->setChecked(m.UserRamp);
    UserRampRadio->setEnabled(m.UserRampEnabled);
    RiseCombo->setCurrentIndex(m.RiseShown);
    DecayCombo->setCurrentIndex(m.DecayShown);
    for (QWidget* w : std::initializer_list<QWidget*>{RiseLabel, RiseCombo, DecayLabel, DecayCombo})
        w->setEnabled(m.RampListsEnabled);
    OKButton->setEnabled(m.OKEnabled);
    filling_ = wasFilling;
}

// Each field serves more than one time, so the caption key last shown is kept to tell a changed
// meaning from a changed value. Besides FromModel, the callbacks given to fields_ call this
// directly.
void TDimmSensForm::ShowTimeEdits() {
    const auto showEdit = [this](const TDimmSensModel::TEditView& v, QLabel* label, QLineEdit* edit, QToolButton* up,
                                 QToolButton* down, std::string& shows) {
        label->setText(Text(v.CaptionKey));
        // A field that shows another time now, or that cannot be typed into, shows it afresh.
        if (shows != v.CaptionKey || !v.Enabled) fields_.Reset(*edit, Q(v.Text));
        else fields_.Show(*edit, Q(v.Text));
        // Stored only after the comparison above; done earlier, a change of caption would go
        // unnoticed and the edit would not be reset.
        shows = v.CaptionKey;
        for (QWidget* w : std::initializer_list<QWidget*>{label, edit, up, down}) w->setEnabled(v.Enabled);
    };
    showEdit(model_.TimerEdit, TimeLabel, TimeEdit, TimeSpinUp, TimeSpinDown, timerShows_);
    showEdit(model_.DelayEdit, DelayLabel, DelayEdit, DelaySpinUp, DelaySpinDown, delayShows_);
}

// The form lives on the stack and exec blocks until it closes, so the references passed in need to
// last only for the call. Any result other than Accepted is reported as mrCancel.
void RegisterDimmSensForm(TSettingsDialogRegistry& registry) {
    registry.RegisterLinkEditor(kDimmLinkEditor, [](TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj) {
        TDimmSensForm form(Prvek, TxRec, &SensObj, QApplication::activeWindow());
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    });
}
