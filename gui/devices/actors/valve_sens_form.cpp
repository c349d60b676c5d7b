/*
 * Edits the action, outputs, levels and times of one link record through a model. BeforeSensPanel
 * sets the texts and loads the record, and AfterSensPanel ends the load and lets the handlers
 * react, so the two must run in that order. A user's change then takes one path: typed times are
 * taken, ToModel copies the boxes and the chosen action in, the model works out the result, and
 * FromModel shows it. filling_ breaks the loop that would arise when FromModel moves a control
 * whose signal leads back to a handler.
 */
#include "gui/devices/actors/valve_sens_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

#include "core/devices/actor_link_editors.h"
#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/range_slider.h"
#include "gui/main/action_images.h"
#include "gui/setup/panel_host.h"

namespace {

constexpr int kEditWidth = 90;
constexpr int kBarWidth = 200;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A time edit with its caption before it and the up and down arrows after it, in a grid row.
void TimeRow(QGridLayout* grid, int row, QWidget* parent, QLabel*& label, QLineEdit*& edit, QToolButton*& up,
             QToolButton*& down) {
    // The pointers are references to the caller's members, so a row must be built before its
    // controls are named, given buddies or bound.
    label = new QLabel(parent);
    edit = new QLineEdit(parent);
    edit->setMinimumWidth(kEditWidth);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addLayout(TLinkEditorForm::BuildSpinArrows(parent, up, down), row, 2);
}

// Both level bars come from here and so share one scale, from 0 to kMaxLevel.
TRangeSlider* LevelBar(QWidget* parent) {
    auto* bar = new TRangeSlider(parent);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(0, TValveSensModel::kMaxLevel);
    bar->setTickInterval(20);
    bar->setMinimumWidth(kBarWidth);
    return bar;
}

}  // namespace

// Builds and wires the controls without texts; these follow in BeforeSensPanel.
TValveSensForm::TValveSensForm(TTOLKElement& APrvek, TTOLKTxRec& ATxRec, TTOLKObject* ASensObj, QWidget* parent)
    : TLinkEditorForm(APrvek, ATxRec, ASensObj, parent) {
    setObjectName("ValveSensForm");
    auto* middle = new QGridLayout(MiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);

    ActionGroup = BuildActionGroup(MiddlePanel, ActionButtons, ActionItems, 170);
    middle->addWidget(ActionGroup, 0, 0, 3, 1);

    OutputBox = BuildOutputBoxes(MiddlePanel, CurReleBox, "CurReleBox", 1, 2);
    middle->addWidget(OutputBox, 0, 1);

    ParamsGroup = new QGroupBox(MiddlePanel);
    ParamsGroup->setObjectName("ParamsGroup");
    auto* params = new QGridLayout(ParamsGroup);
    LevelCaption = new QLabel(ParamsGroup);
    Level1TrackBar = LevelBar(ParamsGroup);
    Level1TrackBar->setObjectName("Level1TrackBar");
    LevelLabel = new QLabel(ParamsGroup);
    LevelLabel->setObjectName("LevelLabel");
    params->addWidget(LevelCaption, 0, 0);
    params->addWidget(Level1TrackBar, 0, 1);
    params->addWidget(LevelLabel, 0, 2);
    auto* times = new QGridLayout;
    TimeRow(times, 0, ParamsGroup, TimeLabel, TimeEdit, TimeSpinUp, TimeSpinDown);
    TimeRow(times, 1, ParamsGroup, DelayLabel, DelayEdit, DelaySpinUp, DelaySpinDown);
    TimeEdit->setObjectName("TimeEdit");
    DelayEdit->setObjectName("DelayEdit");
    times->setColumnStretch(3, 1);
    params->addLayout(times, 1, 0, 1, 3);
    Level2CheckBox = new QCheckBox(ParamsGroup);
    Level2CheckBox->setObjectName("Level2CheckBox");
    params->addWidget(Level2CheckBox, 2, 0, 1, 3);

    // The second level has a container of its own, so FromModel can show or hide its bar, box and
    // time with one call.
    Level2Panel = new QWidget(ParamsGroup);
    Level2Panel->setObjectName("Level2Panel");
    auto* level2 = new QGridLayout(Level2Panel);
    level2->setContentsMargins(0, 0, 0, 0);
    Level2Caption = new QLabel(Level2Panel);
    Level2TrackBar = LevelBar(Level2Panel);
    Level2TrackBar->setObjectName("Level2TrackBar");
    Level2Label = new QLabel(Level2Panel);
    Level2Label->setObjectName("Level2Label");
    level2->addWidget(Level2Caption, 0, 0);
    level2->addWidget(Level2TrackBar, 0, 1);
    level2->addWidget(Level2Label, 0, 2);
    Level2notimeCheckBox = new QCheckBox(Level2Panel);
    Level2notimeCheckBox->setObjectName("Level2notimeCheckBox");
    level2->addWidget(Level2notimeCheckBox, 1, 0, 1, 3);
    auto* time2 = new QGridLayout;
    TimeRow(time2, 0, Level2Panel, Timer2Label, Timer2Edit, Timer2SpinUp, Timer2SpinDown);
    Timer2Edit->setObjectName("Timer2Edit");
    time2->setColumnStretch(3, 1);
    level2->addLayout(time2, 2, 0, 1, 3);
    params->addWidget(Level2Panel, 3, 0, 1, 3);
    params->setRowStretch(4, 1);
    middle->addWidget(ParamsGroup, 1, 1);

    middle->addWidget(BuildSensSetupBox(MiddlePanel), 2, 1);
    middle->setRowStretch(3, 1);

    // idClicked comes only from the user, so checking a button in FromModel does not lead back
    // here. The same holds for clicked on the boxes below.
    connect(ActionButtons, &QButtonGroup::idClicked, this, [this] { Handle([this] { model_.UpdateActions(); }); });
    for (QCheckBox* box : CurReleBox)
        connect(box, &QCheckBox::clicked, this, [this] { Handle([this] { model_.UpdateActions(); }); });
    // valueChanged also fires when FromModel calls setValue; Handle then returns at once because
    // filling_ is set.
    connect(Level1TrackBar, &QSlider::valueChanged, this,
            [this](int v) { Handle([this, v] { model_.LevelBarChange(v); }); });
    connect(Level2TrackBar, &QSlider::valueChanged, this,
            [this](int v) { Handle([this, v] { model_.Level2BarChange(v); }); });
    connect(Level2CheckBox, &QCheckBox::clicked, this,
            [this](bool on) { Handle([this, on] { model_.Level2CheckBoxClick(on); }); });
    connect(Level2notimeCheckBox, &QCheckBox::clicked, this,
            [this](bool on) { Handle([this, on] { model_.Level2notimeCheckBoxClick(on); }); });
    // The labels name the time fields in what is said of them.
    TimeLabel->setBuddy(TimeEdit);
    DelayLabel->setBuddy(DelayEdit);
    Timer2Label->setBuddy(Timer2Edit);
    // The first callback gives the typed text to the model; the second redraws the three time
    // fields only, not the whole form.
    fields_.Bind(*TimeEdit, [this](const std::string& text) { return model_.TakeTimer(text); },
                 [this] { ShowTimeEdits(); });
    fields_.Bind(*DelayEdit, [this](const std::string& text) { return model_.TakeDelay(text); },
                 [this] { ShowTimeEdits(); });
    fields_.Bind(*Timer2Edit, [this](const std::string& text) { return model_.TakeTime2(text); },
                 [this] { ShowTimeEdits(); });
    // The model's step method is passed as a member pointer, so one piece of wiring serves all six
    // arrows.
    const auto spin = [this](QToolButton* b, QLineEdit* edit, void (TValveSensModel::*step)(bool), bool up) {
        connect(b, &QToolButton::clicked, this, [this, edit, step, up] { Step(*edit, step, up); });
    };
    spin(TimeSpinUp, TimeEdit, &TValveSensModel::TimerSpin, true);
    spin(TimeSpinDown, TimeEdit, &TValveSensModel::TimerSpin, false);
    spin(DelaySpinUp, DelayEdit, &TValveSensModel::DelaySpin, true);
    spin(DelaySpinDown, DelayEdit, &TValveSensModel::DelaySpin, false);
    spin(Timer2SpinUp, Timer2Edit, &TValveSensModel::Time2Spin, true);
    spin(Timer2SpinDown, Timer2Edit, &TValveSensModel::Time2Spin, false);
}

template <class F>
void TValveSensForm::Handle(F&& f) {
    // Covers the load as well as signals that come from FromModel's own writes.
    if (filling_) return;
    // Typed times are taken before anything else, so the model works with current times when f
    // runs and FromModel has no older ones to show.
    fields_.TakeAll();
    // UpdateActions takes no arguments, so the boxes and the chosen action must already be in the
    // model when f is called.
    ToModel();
    f();
    FromModel();
}

void TValveSensForm::Step(QLineEdit& edit, void (TValveSensModel::*step)(bool), bool up) {
    if (filling_) return;
    // Every time still being typed is taken first, as a step reads the times.
    fields_.TakeAll();
    ToModel();
    (model_.*step)(up);
    FromModel();
    // The view is chosen by comparing addresses; an edit that is neither TimeEdit nor DelayEdit
    // counts as Timer2Edit.
    const TValveSensModel::TEditView& view = &edit == TimeEdit    ? model_.TimerEdit
                                             : &edit == DelayEdit ? model_.DelayEdit
                                                                  : model_.Time2Edit;
    // FromModel may have left a typed text standing in the field; the step replaces it with the
    // model's new value.
    fields_.Reset(edit, Q(view.Text));
}

void TValveSensForm::BeforeSensPanel() {
    // Stays set after this method returns and is cleared at the end of AfterSensPanel, so nothing
    // in between counts as a change by the user.
    filling_ = true;
    SensPanel->setToolTip(Text("Control/Description"));
    ActionGroup->setTitle(Text("Control/Action/Title"));
    OutputBox->setTitle(Text("Control/Output/Title"));
    ParamsGroup->setTitle(Text("Base/Config/Parameters"));
    LevelCaption->setText(Text("Valve/Control/Level"));
    DelayLabel->setText(Text("Control/TimeSettings/Delay"));
    TimeLabel->setText(Text("Control/TimeSettings/Timer"));
    Level2CheckBox->setText(Text("Valve/Control/LowLevelUse"));
    Level2notimeCheckBox->setText(Text("Valve/Control/LowLevelNoTime"));
    Level2Caption->setText(Text("Valve/Control/LowLevel"));
    Timer2Label->setText(Text("Valve/Control/LowTimer"));
    // Both bars start at the same place whatever their captions.
    int captionWidth = 0;
    // LevelCaption changes its text with the model, so room is kept for the widest of the three:
    // widths of 40, 65 and 55 would give both captions 65 pixels.
    for (const char* key : {"Valve/Control/Level", "Valve/Control/LevelDelta", "Valve/Control/LowLevel"})
        captionWidth = std::max(captionWidth, LevelCaption->fontMetrics().horizontalAdvance(Text(key)));
    LevelCaption->setMinimumWidth(captionWidth);
    Level2Caption->setMinimumWidth(captionWidth);
    // Room for a full-scale reading keeps the bar from changing its width as the number gets
    // longer or shorter.
    LevelLabel->setMinimumWidth(LevelLabel->fontMetrics().horizontalAdvance("100.0 %"));
    Level2Label->setMinimumWidth(LevelLabel->minimumWidth());
    SensSetupTexts();

    // Must come before the loop, which uses ActionImages.
    CreateActionImages(ActionGroup);
    // One index serves the action table, the buttons, their images and the model's ItemEnabled, so
    // all of them must keep the same order.
    const auto& table = TValveSensModel::Actions();
    for (int i = 0; i < TValveSensModel::kItems; ++i) {
        ActionItems[static_cast<size_t>(i)]->setText("    " + Text(TValveSensModel::CaptionKey(i)));
        ActionImages->SetAction(i, table[static_cast<size_t>(i)].IconIndex);
    }
    // The output names set on the next line are read from the model after this call.
    model_.Load(Prvek, TxRec);
    for (size_t i = 0; i < CurReleBox.size(); ++i) CurReleBox[i]->setText(Q(model_.OutputNames[i]));
    FromModel();
}

void TValveSensForm::AfterSensPanel() {
    // filling_ is still set, so ToModel brings in the flags and outputs but leaves the loaded
    // action alone.
    ToModel();
    model_.EndLoad();
    model_.UpdateActions();
    FromModel();
    // Cleared last, so the FromModel call above cannot set off a handler.
    filling_ = false;
}

// Has no test of filling_, so it also works during the load; ToModel then leaves the selected
// action as loaded.
void TValveSensForm::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    ToModel();
    model_.SensChanged(ASensInputType, ASensBtns);
    FromModel();
}

// OK: a time that was not taken as typed is said, naming its field, and the dialog stays on it.
bool TValveSensForm::ReadTypedValues() {
    // Cleared on each attempt, so ApplyFailed judges the latest refusal and not an earlier one.
    keptSaid_ = false;
    if (filling_ || !fields_.Refuse()) return true;
    const TTypedFieldNotes& notes = fields_.Notes();
    // True when the refusal was not about an unreadable text: with DelayEdit unreadable it is
    // false, with all three readable it is true.
    keptSaid_ = !notes.Unreadable(TimeEdit) && !notes.Unreadable(DelayEdit) && !notes.Unreadable(Timer2Edit);
    return false;
}

// OK stays off until the next change shows the parameters again; after a value kept at the
// nearest was said, OK takes it.
void TValveSensForm::ApplyFailed() {
    // Depends on keptSaid_ as ReadTypedValues left it. FromModel sets the button again from the
    // model's OKEnabled.
    if (!keptSaid_) OKButton->setEnabled(false);
}

bool TValveSensForm::CanApply() const { return model_.CanApply(); }

void TValveSensForm::WriteFamilyBytes(uint8_t* data) {
    // Fetches the boxes and the chosen action once more. Times and levels are not read from the
    // controls here, so typed times must have been taken before this call.
    ToModel();
    model_.Write(data);
}

// Copies only what the model is not told directly: levels, the second level's boxes and the times
// reach it through their own handlers.
void TValveSensForm::ToModel() {
    FlagsFromBoxes(model_.Flags);
    for (size_t i = 0; i < CurReleBox.size(); ++i) model_.Outputs[i].Checked = CurReleBox[i]->isChecked();
    // Skipped during the load, when the buttons may not yet show the loaded action and would
    // overwrite it. With no button checked, checkedId gives -1.
    if (!filling_) model_.Selected = ActionButtons->checkedId();
}

void TValveSensForm::FromModel() {
    // Saved and put back, so a call during the load leaves the handlers off, while a call from a
    // handler leaves them on.
    const bool wasFilling = filling_;
    filling_ = true;
    const TValveSensModel& m = model_;
    FlagsToBoxes(m.Flags);
    for (size_t i = 0; i < CurReleBox.size(); ++i) ShowBox(CurReleBox[i], m.Outputs[i]);
    for (int i = 0; i < TValveSensModel::kItems; ++i)
        ActionItems[static_cast<size_t>(i)]->setEnabled(m.ItemEnabled[static_cast<size_t>(i)]);
    ShowActionChoice(ActionButtons, m.Selected);

    LevelCaption->setText(Text(m.LevelCaptionKey));
    Level1TrackBar->setValue(m.LevelBarPosition);
    Level1TrackBar->setEnabled(m.LevelBarEnabled);
    // The first bar marks the permitted range only when the model asks for it and otherwise gets
    // an empty selection; the second bar below is given the range each time.
    if (m.LevelRangeMarked) Level1TrackBar->SetSelection(m.MinLevel, m.MaxLevel);
    else Level1TrackBar->SetSelection(0, 0);
    LevelLabel->setText(Q(TValveSensModel::LevelText(m.LevelBarPosition)));

    ShowTimeEdits();

    Level2CheckBox->setVisible(m.Level2UseVisible);
    Level2CheckBox->setChecked(m.Level2Used);
    Level2notimeCheckBox->setVisible(m.Level2KeepVisible);
    Level2notimeCheckBox->setEnabled(m.Level2KeepEnabled);
    Level2notimeCheckBox->setChecked(m.Level2KeepChecked);
    Level2TrackBar->setValue(m.Level2Index);
    Level2TrackBar->SetSelection(m.MinLevel, m.MaxLevel);
    Level2Label->setText(Q(TValveSensModel::LevelText(m.Level2Index)));
    Level2Panel->setVisible(m.Level2PanelVisible);
    // This also brings OK back after ApplyFailed has turned it off, provided the model allows it.
    OKButton->setEnabled(m.OKEnabled);
    filling_ = wasFilling;
}

void TValveSensForm::ShowTimeEdits() {
    // Shows one time field. `shows` keeps the caption key from the last call, which tells whether
    // the field still stands for the same time.
    const auto showEdit = [this](const TValveSensModel::TEditView& v, QLabel* label, QLineEdit* edit, QToolButton* up,
                                 QToolButton* down, bool spinVisible, std::string& shows) {
        label->setText(Text(v.CaptionKey));
        // A field that shows another time now, or that cannot be typed into, shows it afresh.
        if (shows != v.CaptionKey || !v.Enabled) fields_.Reset(*edit, Q(v.Text));
        else fields_.Show(*edit, Q(v.Text));
        // Stored only after the comparison above. If a field's key changes, the next call resets
        // it, so a text typed for the former time is not kept under the new caption.
        shows = v.CaptionKey;
        for (QWidget* w : std::initializer_list<QWidget*>{label, edit, up, down}) w->setEnabled(v.Enabled);
        for (QWidget* w : std::initializer_list<QWidget*>{label, edit}) w->setVisible(v.Visible);
        // The arrows have a visibility of their own, because the delay's arrows follow
        // DelaySpinVisible and not the visibility of its edit.
        up->setVisible(spinVisible);
        down->setVisible(spinVisible);
    };
    const TValveSensModel& m = model_;
    showEdit(m.TimerEdit, TimeLabel, TimeEdit, TimeSpinUp, TimeSpinDown, m.TimerEdit.Visible, editShows_[0]);
    showEdit(m.DelayEdit, DelayLabel, DelayEdit, DelaySpinUp, DelaySpinDown, m.DelaySpinVisible, editShows_[1]);
    showEdit(m.Time2Edit, Timer2Label, Timer2Edit, Timer2SpinUp, Timer2SpinDown, m.Time2Edit.Visible, editShows_[2]);
}

void RegisterValveSensForm(TSettingsDialogRegistry& registry) {
    // A new form is built for each call and blocks until closed, so the record and both objects
    // must stay alive until then. Anything but OK returns mrCancel.
    registry.RegisterLinkEditor(kValveLinkEditor, [](TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj) {
        TValveSensForm form(Prvek, TxRec, &SensObj, QApplication::activeWindow());
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    });
}
