/*
 * Builds a link editor dialog and keeps its controls in step with a model that holds the choices.
 * A click takes a round trip: ToModel copies the boxes into the model, the model applies its
 * rules, and FromModel draws the result back. Typed times go through fields_ to the model instead,
 * and ShowTimes redraws them. The flag filling_ is shared by these paths: it is on until
 * AfterSensPanel and whenever code sets the controls, and the click handlers do nothing meanwhile.
 */
#include "gui/devices/actors/rpulse_sens_form.h"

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

#include "core/devices/actor_link_editors.h"
#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/main/action_images.h"
#include "gui/setup/panel_host.h"

namespace {

// One row of the times box: label, edit with its arrows, preset box.
void TimeRow(QGridLayout* grid, int row, QLabel*& label, QLineEdit*& edit, QToolButton*& up, QToolButton*& down,
             QCheckBox*& preset) {
    // The new widgets take the grid's own widget as parent, so the grid must already be installed
    // on a box when a row is added.
    QWidget* box = grid->parentWidget();
    label = new QLabel(box);
    edit = new QLineEdit(box);
    edit->setMinimumWidth(80);
    auto* spin = new QHBoxLayout;
    spin->setSpacing(1);
    spin->addWidget(edit);
    spin->addLayout(TLinkEditorForm::BuildSpinArrows(box, up, down));
    preset = new QCheckBox(box);
    grid->addWidget(label, row, 0);
    grid->addLayout(spin, row, 1);
    grid->addWidget(preset, row, 2);
}

}  // namespace

TRPulseSensForm::TRPulseSensForm(TTOLKElement& APrvek, TTOLKTxRec& ATxRec, TTOLKObject* ASensObj, QWidget* parent)
    : TLinkEditorForm(APrvek, ATxRec, ASensObj, parent) {
    setObjectName("RPulseSensForm");
    auto* middle = new QGridLayout(MiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);

    ActionGroup = BuildActionGroup(MiddlePanel, ActionButtons, ActionItems, 150);
    middle->addWidget(ActionGroup, 0, 0, 2, 1);

    OutputBox = BuildOutputBoxes(MiddlePanel, CurReleBox, "CurReleBox", 1, static_cast<int>(CurReleBox.size()));
    middle->addWidget(OutputBox, 0, 1);
    middle->addWidget(BuildSensSetupBox(MiddlePanel), 0, 2);

    TimeBox = new QGroupBox(MiddlePanel);
    auto* times = new QGridLayout(TimeBox);
    TimeRow(times, 0, TimeLabel, TimeEdit, TimeSpinUp, TimeSpinDown, TimePresetBox);
    TimeRow(times, 1, DelayLabel, DelayEdit, DelaySpinUp, DelaySpinDown, DelayPresetBox);
    TimeEdit->setObjectName("TimeEdit");
    DelayEdit->setObjectName("DelayEdit");
    TimePresetBox->setObjectName("TimePresetBox");
    DelayPresetBox->setObjectName("DelayPresetBox");
    // This box has no handler of its own: ToModel reads it at the next click, transmitter change
    // or write.
    OnlyHoldBox = new QCheckBox(TimeBox);
    OnlyHoldBox->setObjectName("OnlyHoldBox");
    times->addWidget(OnlyHoldBox, 2, 0, 1, 3);
    middle->addWidget(TimeBox, 1, 1, 1, 2);
    // Row 2 holds no widget and takes the spare height, so the boxes above it stay together at the
    // top.
    middle->setRowStretch(2, 1);

    // setChecked does not emit these signals, so FromModel can set the buttons and boxes without
    // starting another round trip.
    connect(ActionButtons, &QButtonGroup::idClicked, this, [this] { ActionGroupClick(); });
    for (QCheckBox* box : CurReleBox) connect(box, &QCheckBox::clicked, this, [this] { ActionGroupClick(); });
    for (QCheckBox* box : {TimePresetBox, DelayPresetBox})
        connect(box, &QCheckBox::clicked, this, [this] { PresetBoxClick(); });
    // The labels name the time fields in what is said of them.
    TimeLabel->setBuddy(TimeEdit);
    DelayLabel->setBuddy(DelayEdit);
    // Both bindings redraw through ShowTimes, so the two rows are refreshed together whichever
    // field was typed in.
    fields_.Bind(*TimeEdit, [this](const std::string& text) { return model_.TakeTime(text); }, [this] { ShowTimes(); });
    fields_.Bind(*DelayEdit, [this](const std::string& text) { return model_.TakeDelay(text); }, [this] { ShowTimes(); });
    connect(TimeSpinUp, &QToolButton::clicked, this, [this] { Spin(true, true); });
    connect(TimeSpinDown, &QToolButton::clicked, this, [this] { Spin(true, false); });
    connect(DelaySpinUp, &QToolButton::clicked, this, [this] { Spin(false, true); });
    connect(DelaySpinDown, &QToolButton::clicked, this, [this] { Spin(false, false); });
}

// Turns filling_ on and leaves it on at return; AfterSensPanel ends that stretch.
void TRPulseSensForm::BeforeSensPanel() {
    filling_ = true;
    SensPanel->setToolTip(Text("Control/Description"));
    ActionGroup->setTitle(Text("Control/Action/Title"));
    ActionItems[0]->setText("    " + Text(TRPulseSensModel::CaptionKey()));
    OutputBox->setTitle(Text("Control/Output/Title"));
    TimeBox->setTitle(Text("Control/TimeSettings/Title"));
    TimeLabel->setText(Text("RPulse/Control/TimeSettings/Timer"));
    DelayLabel->setText(Text("RPulse/Control/TimeSettings/Delay"));
    TimePresetBox->setText(Text("RPulse/Control/TimeSettings/Preset"));
    DelayPresetBox->setText(Text("RPulse/Control/TimeSettings/Preset"));
    OnlyHoldBox->setText(Text("Relay/Control/OnlyHoldStates"));
    SensSetupTexts();
    CreateActionImages(ActionGroup);
    ActionImages->SetAction(0, TRPulseSensModel::Action().IconIndex);

    // Load comes before the output captions and FromModel, which both read the model.
    model_.Load(Prvek, TxRec);
    for (size_t i = 0; i < CurReleBox.size(); ++i) CurReleBox[i]->setText(QString::fromStdString(model_.OutputNames[i]));
    FromModel();
}

// FromModel restores the filling_ it finds, so the flag has to be cleared before the call. From
// here on the handlers act and ToModel reads the action button as well.
void TRPulseSensForm::AfterSensPanel() {
    filling_ = false;
    FromModel();
}

// Unlike the click handlers this also runs while filling_ is on. The boxes are saved to the model
// first, otherwise FromModel would put back older values over the user's ticks.
void TRPulseSensForm::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    ToModel();
    model_.SensChanged(ASensInputType, ASensBtns);
    FromModel();
}

// Serves the action button and the output boxes alike. Without ToModel first, FromModel would undo
// the click that led here.
void TRPulseSensForm::ActionGroupClick() {
    if (filling_) return;
    ToModel();
    model_.ActionGroupClick();
    FromModel();
}

// ToModel does not copy the preset boxes, so this handler is what hands their state to the model.
void TRPulseSensForm::PresetBoxClick() {
    if (filling_) return;
    model_.PresetClick(TimePresetBox->isChecked(), DelayPresetBox->isChecked());
    ShowTimes();
}

void TRPulseSensForm::Spin(bool time, bool up) {
    if (filling_) return;
    // A value still being typed counts first.
    QLineEdit& edit = time ? *TimeEdit : *DelayEdit;
    fields_.Take(edit);
    if (time) model_.TimeSpin(up);
    else model_.DelaySpin(up);
    ShowTimes();
    // ShowTimes may leave a text that is being typed or could not be read, so the stepped field is
    // overwritten here: an unreadable "abc" gives way to the model's text.
    fields_.Reset(edit, QString::fromStdString(time ? model_.TimeView.Text : model_.DelayView.Text));
}

// OK: a time that was not taken as typed is said, naming its field, and the dialog stays on it.
bool TRPulseSensForm::ReadTypedValues() {
    // Cleared before the early return, so a stale true cannot make ApplyFailed leave OK on. It
    // becomes true only when OK was refused and both fields are readable. With a delay kept at the
    // nearest value OK stays on for a second press; with an unreadable delay it goes off.
    keptSaid_ = false;
    if (filling_ || !model_.CurSensSet) return false;
    if (!fields_.Refuse()) return true;
    keptSaid_ = !fields_.Notes().Unreadable(TimeEdit) && !fields_.Notes().Unreadable(DelayEdit);
    return false;
}

bool TRPulseSensForm::CanApply() const { return model_.CanApply(); }

void TRPulseSensForm::WriteFamilyBytes(uint8_t* data) {
    // Picks up what has no handler, such as OnlyHoldBox, before the bytes are written.
    ToModel();
    model_.Write(data);
}

// OK stays off until the action, an output or the transmitter's panel changes again; after a
// value kept at the nearest was said, OK takes it.
void TRPulseSensForm::ApplyFailed() {
    if (!keptSaid_) OKButton->setEnabled(false);
}

// The times and presets are left out, as they reach the model through fields_ and PresetBoxClick.
void TRPulseSensForm::ToModel() {
    FlagsFromBoxes(model_.Flags);
    model_.OnlyHoldBox.Checked = OnlyHoldBox->isChecked();
    for (size_t i = 0; i < CurReleBox.size(); ++i) model_.Outputs[i].Checked = CurReleBox[i]->isChecked();
    // With no button checked checkedId() is -1, so Selected becomes false. While filling, the
    // button may not show the model's choice yet and must not overwrite it.
    if (!filling_) model_.Selected = ActionButtons->checkedId() == 0;
}

void TRPulseSensForm::ShowTimes() {
    // FromModel calls this with filling_ already on, so the old value is restored at the end
    // instead of being set to false.
    const bool wasFilling = filling_;
    filling_ = true;
    const auto show = [this](const TRPulseSensModel::TTimeView& view, bool preset, QCheckBox* presetBox,
                             QLabel* label, QLineEdit* edit, QToolButton* up, QToolButton* down) {
        // The preset box has an enable flag apart from the edit's, so it can stay usable while the
        // label, edit and arrows are off.
        presetBox->setEnabled(view.PresetEnabled);
        presetBox->setChecked(preset);
        for (QWidget* w : std::initializer_list<QWidget*>{label, edit, up, down}) w->setEnabled(view.EditEnabled);
        // A field the user cannot type into (a preset, no action) shows its value afresh.
        if (view.EditEnabled) fields_.Show(*edit, QString::fromStdString(view.Text));
        else fields_.Reset(*edit, QString::fromStdString(view.Text));
    };
    show(model_.TimeView, model_.TimePreset, TimePresetBox, TimeLabel, TimeEdit, TimeSpinUp, TimeSpinDown);
    show(model_.DelayView, model_.DelayPreset, DelayPresetBox, DelayLabel, DelayEdit, DelaySpinUp, DelaySpinDown);
    filling_ = wasFilling;
}

void TRPulseSensForm::FromModel() {
    const bool wasFilling = filling_;
    filling_ = true;
    FlagsToBoxes(model_.Flags);
    ShowBox(OnlyHoldBox, model_.OnlyHoldBox);
    for (size_t i = 0; i < CurReleBox.size(); ++i) ShowBox(CurReleBox[i], model_.Outputs[i]);
    ActionItems[0]->setEnabled(model_.ItemEnabled);
    if (model_.Selected) {
        ActionItems[0]->setChecked(true);
    } else if (ActionItems[0]->isChecked()) {
        // A radio group can be emptied only with exclusivity off for a moment.
        ActionButtons->setExclusive(false);
        ActionItems[0]->setChecked(false);
        ActionButtons->setExclusive(true);
    }
    ShowTimes();
    // A change that comes back through here can turn OK on again after ApplyFailed switched it
    // off.
    OKButton->setEnabled(model_.OKEnabled);
    filling_ = wasFilling;
}

void RegisterRPulseSensForm(TSettingsDialogRegistry& registry) {
    // The form lives on the stack for one modal run, and any result other than Accepted is
    // returned as mrCancel.
    registry.RegisterLinkEditor(kRPulseLinkEditor, [](TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj) {
        TRPulseSensForm form(Prvek, TxRec, &SensObj, QApplication::activeWindow());
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    });
}
