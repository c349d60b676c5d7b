/*
 * Shows a relay link record as radio buttons, check boxes and two time fields, and keeps them in
 * step with model_, which holds the choices and decides what is enabled. Filling has two stages:
 * BeforeSensPanel prepares the model for the element, then AfterSensPanel loads the record. After
 * that a click runs a round trip: ToModel collects the controls, the model reacts, and FromModel
 * redraws. The two times take another path, going through fields_ and the spin arrows and never
 * through ToModel. filling_ marks the time when the controls do not yet mirror the model.
 */
#include "gui/devices/actors/relay_sens_form.h"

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

// A line edit with up and down buttons beside it, stepping one tenth of a second.
QWidget* SpinEdit(QWidget* parent, QLineEdit*& edit, QToolButton*& up, QToolButton*& down) {
    // The wrapper widget is returned for the caller's layout, while the edit and arrows inside it
    // come back through the reference parameters.
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    edit = new QLineEdit(w);
    edit->setMinimumWidth(90);
    h->addWidget(edit);
    h->addLayout(TLinkEditorForm::BuildSpinArrows(w, up, down));
    return w;
}

}  // namespace

// Only builds and wires the controls; captions, item count and values arrive in BeforeSensPanel
// and AfterSensPanel.
TRelaySensForm::TRelaySensForm(TTOLKElement& APrvek, TTOLKTxRec& ATxRec, TTOLKObject* ASensObj, QWidget* parent)
    : TLinkEditorForm(APrvek, ATxRec, ASensObj, parent) {
    setObjectName("RelaySensForm");
    auto* middle = new QGridLayout(MiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);

    ActionGroup = BuildActionGroup(MiddlePanel, ActionButtons, ActionItems, 170);
    middle->addWidget(ActionGroup, 0, 0, 3, 1);

    OutputBox = BuildOutputBoxes(MiddlePanel, CurReleBox, "CurReleBox", 1, 4);
    middle->addWidget(OutputBox, 0, 1);

    TimeBox = new QGroupBox(MiddlePanel);
    auto* times = new QGridLayout(TimeBox);
    TimeLabel = new QLabel(TimeBox);
    DelayLabel = new QLabel(TimeBox);
    times->addWidget(TimeLabel, 0, 0);
    times->addWidget(SpinEdit(TimeBox, TimeEdit, TimeSpinUp, TimeSpinDown), 0, 1);
    times->addWidget(DelayLabel, 1, 0);
    times->addWidget(SpinEdit(TimeBox, DelayEdit, DelaySpinUp, DelaySpinDown), 1, 1);
    TimeEdit->setObjectName("TimeEdit");
    DelayEdit->setObjectName("DelayEdit");
    OnlyHoldBox = new QCheckBox(TimeBox);
    OnlyHoldBox->setObjectName("OnlyHoldBox");
    times->addWidget(OnlyHoldBox, 2, 0, 1, 2);
    middle->addWidget(TimeBox, 1, 1);

    middle->addWidget(BuildSensSetupBox(MiddlePanel), 2, 1);
    // Row 3 holds nothing and takes the spare height, so the groups in rows 0 to 2 stay together
    // at the top.
    middle->setRowStretch(3, 1);

    // idClicked and clicked come from the user's clicks, not from setChecked, so redrawing in
    // FromModel does not start another round trip.
    connect(ActionButtons, &QButtonGroup::idClicked, this, [this] { ActionGroupClick(); });
    for (QCheckBox* box : CurReleBox) connect(box, &QCheckBox::clicked, this, [this] { ActionGroupClick(); });
    // The labels name the time fields in what is said of them.
    TimeLabel->setBuddy(TimeEdit);
    DelayLabel->setBuddy(DelayEdit);
    fields_.Bind(*TimeEdit, [this](const std::string& text) { return model_.TakeTimer(text); }, [this] { ShowTimes(); });
    fields_.Bind(*DelayEdit, [this](const std::string& text) { return model_.TakeDelay(text); }, [this] { ShowTimes(); });
    connect(TimeSpinUp, &QToolButton::clicked, this, [this] { Step(*TimeEdit, [this] { model_.TimerSpin(true); }); });
    connect(TimeSpinDown, &QToolButton::clicked, this, [this] { Step(*TimeEdit, [this] { model_.TimerSpin(false); }); });
    connect(DelaySpinUp, &QToolButton::clicked, this, [this] { Step(*DelayEdit, [this] { model_.DelaySpin(true); }); });
    connect(DelaySpinDown, &QToolButton::clicked, this,
            [this] { Step(*DelayEdit, [this] { model_.DelaySpin(false); }); });
}

// Runs before the record is loaded. It raises filling_ and leaves it raised; AfterSensPanel lowers
// it.
void TRelaySensForm::BeforeSensPanel() {
    filling_ = true;
    SensPanel->setToolTip(Text("Control/Description"));
    ActionGroup->setTitle(Text("Control/Action/Title"));
    OutputBox->setTitle(Text("Control/Output/Title"));
    TimeBox->setTitle(Text("Control/TimeSettings/Title"));
    TimeLabel->setText(Text(model_.TimerLabelKey));
    DelayLabel->setText(Text(model_.DelayLabelKey));
    OnlyHoldBox->setText(Text("Relay/Control/OnlyHoldStates"));
    SensSetupTexts();

    // Must precede the loops below, which depend on the ItemCount and OutputNames it leaves in the
    // model.
    model_.Prepare(Prvek);
    CreateActionImages(ActionGroup);
    const auto& table = TRelaySensModel::Actions();
    for (int i = 0; i < TRelaySensModel::kItemsMax; ++i) {
        QRadioButton* item = ActionItems[static_cast<size_t>(i)];
        item->setVisible(i < model_.ItemCount);
        if (i >= model_.ItemCount) continue;
        item->setText("    " + Text(TRelaySensModel::CaptionKey(i)));
        ActionImages->SetAction(i, table[static_cast<size_t>(i)].Set.IconIndex);
    }
    if (model_.ItemCount < TRelaySensModel::kItemsMax) {
        // Hidden items are no part of the group: the icons count the group's radio buttons.
        for (int i = model_.ItemCount; i < TRelaySensModel::kItemsMax; ++i) {
            // The reference makes the null land in the array slot itself. The caption loop above
            // dereferences every slot, so once items are dropped this method cannot run again on
            // the same form.
            QRadioButton*& item = ActionItems[static_cast<size_t>(i)];
            ActionButtons->removeButton(item);
            delete item;
            item = nullptr;
        }
    }
    for (size_t i = 0; i < CurReleBox.size(); ++i) CurReleBox[i]->setText(QString::fromStdString(model_.OutputNames[i]));
    // Puts the prepared state on the boxes, because AfterSensPanel starts by reading them back.
    FromModel();
}

// The boxes are read first and the record is loaded over that, so the record's values have the
// last word. filling_ drops only after the final redraw.
void TRelaySensForm::AfterSensPanel() {
    ToModel();
    model_.Load(TxRec);
    FromModel();
    ShowTimes();
    filling_ = false;
}

// Has no filling_ check, unlike ActionGroupClick: it also works during filling, when ToModel
// leaves the model's selected action alone.
void TRelaySensForm::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    ToModel();
    model_.SensChanged(ASensInputType, ASensBtns);
    FromModel();
}

void TRelaySensForm::ActionGroupClick() {
    if (filling_) return;
    ToModel();
    model_.ActionGroupClick();
    FromModel();
}

// OK: a time that was not taken as typed is said, naming its field, and the dialog stays on it.
bool TRelaySensForm::ReadTypedValues() { return !fields_.Refuse(); }

// The order matters: the typed text is taken first, then stepped, then the result is put back.
// With 1.0 in the model and 2.0 typed, the step starts from 2.0. Any edit other than TimeEdit is
// treated as the delay.
void TRelaySensForm::Step(QLineEdit& edit, const std::function<void()>& step) {
    fields_.Take(edit);
    step();
    fields_.Reset(edit, QString::fromStdString(&edit == TimeEdit ? model_.TimerText() : model_.DelayText()));
}

bool TRelaySensForm::CanApply() const { return model_.CanApply(); }

// Ticking OnlyHoldBox triggers no handler here, so the boxes are collected once more before the
// bytes are written.
void TRelaySensForm::WriteFamilyBytes(uint8_t* data) {
    ToModel();
    model_.Write(data);
}

void TRelaySensForm::ShowTimes() {
    fields_.Show(*TimeEdit, QString::fromStdString(model_.TimerText()));
    fields_.Show(*DelayEdit, QString::fromStdString(model_.DelayText()));
}

void TRelaySensForm::ToModel() {
    FlagsFromBoxes(model_.Flags);
    model_.OnlyHoldBox.Checked = OnlyHoldBox->isChecked();
    for (size_t i = 0; i < CurReleBox.size(); ++i) model_.Outputs[i].Checked = CurReleBox[i]->isChecked();
    // checkedId gives -1 when no button is checked, so reading it during filling could wipe the
    // model's selection.
    if (!filling_) model_.Selected = ActionButtons->checkedId();
}

void TRelaySensForm::FromModel() {
    // The former value is restored at the end rather than set to false, since calls from
    // BeforeSensPanel and AfterSensPanel must leave filling_ raised.
    const bool wasFilling = filling_;
    filling_ = true;
    FlagsToBoxes(model_.Flags);
    ShowBox(OnlyHoldBox, model_.OnlyHoldBox);
    for (size_t i = 0; i < CurReleBox.size(); ++i) ShowBox(CurReleBox[i], model_.Outputs[i]);
    for (int i = 0; i < model_.ItemCount; ++i)
        if (QRadioButton* item = ActionItems[static_cast<size_t>(i)]) item->setEnabled(model_.ItemEnabled[static_cast<size_t>(i)]);
    ShowActionChoice(ActionButtons, model_.Selected);
    // With no action selected the time labels keep their present captions.
    if (model_.Selected >= 0) {
        TimeLabel->setText(Text(model_.TimerLabelKey));
        DelayLabel->setText(Text(model_.DelayLabelKey));
    }
    // The label, edit and both arrows are switched as one row, so a time the action does not use
    // cannot be stepped either.
    for (QWidget* w : std::initializer_list<QWidget*>{TimeLabel, TimeEdit, TimeSpinUp, TimeSpinDown})
        w->setEnabled(model_.TimerEnabled);
    for (QWidget* w : std::initializer_list<QWidget*>{DelayLabel, DelayEdit, DelaySpinUp, DelaySpinDown})
        w->setEnabled(model_.DelayEnabled);
    OKButton->setEnabled(model_.OKEnabled);
    // An action may bring its own times (a TIMER chosen shows the timer OK stores).
    ShowTimes();
    filling_ = wasFilling;
}

void RegisterRelaySensForm(TSettingsDialogRegistry& registry) {
    // exec blocks until the dialog closes, so the form can live on the stack and hold references
    // to the caller's record. Every result except Accepted is reported as mrCancel.
    registry.RegisterLinkEditor(kRelayLinkEditor, [](TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj) {
        TRelaySensForm form(Prvek, TxRec, &SensObj, QApplication::activeWindow());
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    });
}
