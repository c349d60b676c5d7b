/*
 * Builds the link editor of the PIR object, fills it from a TLuvoSensModel and carries the user's
 * changes back to that model. A click or list choice goes through Parametr, which takes a time
 * still being typed, changes the model and lets FromModel show the whole model again. filling_ is
 * true from construction until AfterSensPanel and again during FromModel, so signals raised by
 * code are not taken for user input. The model writes the link's bytes only when WriteFamilyBytes
 * is called.
 */
#include "gui/devices/lightreg/luvo_sens_form.h"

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

#include "core/devices/lightreg/element_luvo.h"
#include "core/model/message_port.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/combo_data.h"
#include "gui/main/action_images.h"
#include "gui/setup/panel_host.h"

namespace {

// A group holding one list of three switch items.
QGroupBox* SwitchGroup(QWidget* parent, const char* name, QComboBox*& combo, const char* comboName) {
    // The new list is handed back through combo, and the group is its parent; the constructor
    // relies on this to find the group again with parentWidget().
    auto* group = new QGroupBox(parent);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    combo = new QComboBox(group);
    combo->setObjectName(comboName);
    layout->addWidget(combo);
    return group;
}

}  // namespace

TLuvoSensForm::TLuvoSensForm(TTOLKElement& APrvek, TTOLKTxRec& ATxRec, TTOLKObject* ASensObj, QWidget* parent)
    : TLinkEditorForm(APrvek, ATxRec, ASensObj, parent, kTimeEditMs) {
    setObjectName("LuvoSensForm");
    auto* middle = new QGridLayout(MiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);

    ActionGroup = BuildActionGroup(MiddlePanel, ActionButtons, ActionItems, 150);
    middle->addWidget(ActionGroup, 0, 0, 3, 1);
    OutputBox = BuildOutputBoxes(MiddlePanel, CurReleBox, "CurReleBox", 1, 1);
    middle->addWidget(OutputBox, 0, 1);
    middle->addWidget(BuildTimeGroup(), 1, 1, 2, 1);
    // The call sets PirRegDisabledCombo through its reference parameter, so the group can be read
    // from the list's parent only after this statement.
    middle->addWidget(SwitchGroup(MiddlePanel, "PirGroup", PirRegDisabledCombo, "PirRegDisabledCombo"), 0, 2);
    PirGroup = static_cast<QGroupBox*>(PirRegDisabledCombo->parentWidget());
    middle->addWidget(SwitchGroup(MiddlePanel, "OffsetGroup", OffsetDisabledCombo, "OffsetDisabledCombo"), 1, 2);
    OffsetGroup = static_cast<QGroupBox*>(OffsetDisabledCombo->parentWidget());
    middle->addWidget(BuildSensSetupBox(MiddlePanel), 2, 2, Qt::AlignTop);
    middle->setRowStretch(2, 1);

    connect(ActionButtons, &QButtonGroup::idClicked, this, [this](int id) {
        Parametr([this, id] {
            // No handler here follows the flag boxes, so their state is brought into the model
            // before ActionGroupClick runs; otherwise it would work with the flags as last read.
            FlagsFromBoxes(model_.Flags);
            model_.ActionGroupClick(id);
        });
    });
    connect(CurReleBox[0], &QCheckBox::clicked, this, [this] { Parametr([this] { model_.OutputClick(); }); });
    // currentIndexChanged also fires when code fills the list or selects in it, unlike the clicked
    // signal of the boxes. The filling_ test in Parametr stops those calls.
    connect(PirRegDisabledCombo, &QComboBox::currentIndexChanged, this,
            [this] { Parametr([this] { model_.PirActionChange(ComboSelectedData(PirRegDisabledCombo)); }); });
    connect(OffsetDisabledCombo, &QComboBox::currentIndexChanged, this,
            [this] { Parametr([this] { model_.OffsetChange(ComboSelectedData(OffsetDisabledCombo)); }); });
    connect(PirLigBox, &QCheckBox::clicked, this,
            [this](bool checked) { Parametr([this, checked] { model_.PirLightChange(checked); }); });
    connect(LongOffBox, &QCheckBox::clicked, this,
            [this](bool checked) { Parametr([this, checked] { model_.LongOffChange(checked); }); });
    // The label names the time in what is said of it.
    TimeLabel->setBuddy(TimeEdit);
    // The device holds the time as a code of the time table.
    fields_.Bind(*TimeEdit, [this](const std::string& text) { return model_.TakeTime(text); }, [this] { ShowTime(); },
                 TypedStepSeconds);
    connect(TimeUp, &QToolButton::clicked, this, [this] { TimeStep(true); });
    connect(TimeDown, &QToolButton::clicked, this, [this] { TimeStep(false); });
}

// TimeUp and TimeDown are set by BuildSpinArrows, so the constructor can connect the arrows and
// bind TimeEdit only after this call.
QGroupBox* TLuvoSensForm::BuildTimeGroup() {
    TimeGroup = new QGroupBox(MiddlePanel);
    TimeGroup->setObjectName("TimeGroup");
    auto* grid = new QGridLayout(TimeGroup);
    TimeLabel = new QLabel(TimeGroup);
    TimeEdit = new QLineEdit(TimeGroup);
    TimeEdit->setObjectName("TimeEdit");
    TimeEdit->setMaximumWidth(90);
    auto* time = new QHBoxLayout;
    time->addWidget(TimeEdit);
    time->addLayout(BuildSpinArrows(TimeGroup, TimeUp, TimeDown));
    time->addStretch(1);
    PirLigBox = new QCheckBox(TimeGroup);
    PirLigBox->setObjectName("PirLigBox");
    LongOffBox = new QCheckBox(TimeGroup);
    LongOffBox->setObjectName("LongOffBox");
    grid->addWidget(TimeLabel, 0, 0);
    grid->addLayout(time, 1, 0);
    grid->addWidget(PirLigBox, 2, 0);
    grid->addWidget(LongOffBox, 3, 0);
    grid->setRowStretch(4, 1);
    return TimeGroup;
}

template <class F>
void TLuvoSensForm::Parametr(F change) {
    // FromModel selects list entries, and their signals lead back here; without this return,
    // showing the model would start another change and another showing.
    if (filling_) return;
    // A time still being typed counts before the change.
    fields_.TakeAll();
    // A radio button clicked 500 ms after the last key falls inside the 1500 ms typing pause;
    // TakeAll has already dealt with the typed text by now, so the change does not overtake it.
    change();
    FromModel();
}

void TLuvoSensForm::TimeStep(bool up) {
    if (filling_) return;
    // The step goes from the time typed so far; the field then shows the stepped time anew.
    fields_.TakeAll();
    model_.TimeSpin(up);
    FromModel();
    fields_.Reset(*TimeEdit, QString::fromStdString(model_.TimeText));
}

void TLuvoSensForm::BeforeSensPanel() {
    filling_ = true;
    SensPanel->setToolTip(Text("Control/Description"));
    ActionGroup->setTitle(Text("Control/Action/Title"));
    OutputBox->setTitle(Text("Control/Output/Title"));
    TimeGroup->setTitle(Text("Control/TimeSettings/Title"));
    PirLigBox->setText(Text("RxPir/Control/PirLig"));
    LongOffBox->setText(Text("RxPir/Control/LongOff"));
    PirGroup->setTitle(Text("Regli/Control/PirAction"));
    OffsetGroup->setTitle(Text("Regli/Control/OutputOffset"));
    // Each item carries its number as data: item 2 has the text key ending in 2 and data 2. The
    // handlers and FromModel go by that data, so the wording can differ between languages.
    for (int i = 0; i < 3; ++i) {
        PirRegDisabledCombo->addItem(Text("Regli/Control/PirAction" + std::to_string(i)), i);
        OffsetDisabledCombo->addItem(Text("Regli/Control/OutputOffset" + std::to_string(i)), i);
    }
    SensSetupTexts();

    // Prepare has to come before the output name, the flags and FromModel below, which all read
    // the model.
    model_.Prepare(Prvek, TxRec);
    CreateActionImages(ActionGroup);
    for (int i = 0; i < TLuvoSensModel::kItems; ++i) {
        ActionItems[static_cast<size_t>(i)]->setText("      " + Text("RxPir/Control/Action/A" + std::to_string(i)));
        ActionImages->SetAction(i, 0);
    }
    CurReleBox[0]->setText(QString::fromStdString(model_.OutputName));
    FlagsToBoxes(model_.Flags);
    FromModel();
}

// FromModel leaves filling_ as it found it, so it is still true after BeforeSensPanel; the
// handlers begin to work only once it is cleared here.
void TLuvoSensForm::AfterSensPanel() {
    FromModel();
    filling_ = false;
}

void TLuvoSensForm::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    // The boxes are read before the model handles the new input and written back after it. Without
    // the read, FlagsToBoxes would replace the user's latest ticks with the model's older flags.
    FlagsFromBoxes(model_.Flags);
    model_.SensChanged(ASensInputType, ASensBtns);
    FlagsToBoxes(model_.Flags);
    FromModel();
}

// OK: a time that was not taken as typed is said, naming its field, and the dialog stays on it.
bool TLuvoSensForm::ReadTypedValues() { return filling_ || !fields_.Refuse(); }

bool TLuvoSensForm::CanApply() const { return model_.CanApply(); }

void TLuvoSensForm::WriteFamilyBytes(uint8_t* data) {
    // Ticks made since the last action click or input change are not in the model yet, and Write
    // would miss them.
    FlagsFromBoxes(model_.Flags);
    model_.Write(data);
}

void TLuvoSensForm::FromModel() {
    // The old state is kept because this runs both while filling and after user changes: called
    // from Parametr it ends with false, from BeforeSensPanel with true.
    const bool wasFilling = filling_;
    filling_ = true;
    const TLuvoSensModel& m = model_;
    ShowBox(CurReleBox[0], m.Output);
    for (size_t i = 0; i < ActionItems.size(); ++i) ActionItems[i]->setEnabled(m.ItemEnabled[i]);
    ShowActionChoice(ActionButtons, m.Selected);

    ShowTime();
    ShowBox(PirLigBox, m.PirLightBox);
    ShowBox(LongOffBox, m.LongOffBox);
    PirGroup->setVisible(m.PirActionVisible);
    ComboSelectData(PirRegDisabledCombo, m.PirAction);
    OffsetGroup->setVisible(m.OffsetVisible);
    ComboSelectData(OffsetDisabledCombo, m.Offset);

    OKButton->setEnabled(m.OKEnabled);
    filling_ = wasFilling;
}

// fields_ calls this too, through the function given to Bind, so it may run outside FromModel and
// touches only the time controls.
void TLuvoSensForm::ShowTime() {
    const TLuvoSensModel& m = model_;
    TimeLabel->setText(Text(m.TimeCaptionKey));
    // The casts give the braced list one element type; the controls are of different classes, and
    // the loop would not compile without them.
    for (QWidget* w : {static_cast<QWidget*>(TimeLabel), static_cast<QWidget*>(TimeEdit),
                       static_cast<QWidget*>(TimeUp), static_cast<QWidget*>(TimeDown)})
        w->setEnabled(m.TimeEnabled);
    // A function without a time empties the field, and what was said of its text goes with it.
    if (m.TimeEnabled) fields_.Show(*TimeEdit, QString::fromStdString(m.TimeText));
    else fields_.Reset(*TimeEdit, QString());
}

void RegisterLuvoSensForm(TSettingsDialogRegistry& registry) {
    // The form lives only as long as exec() runs, so the element, link record and object must
    // outlive just that call. Closing it in another way than by acceptance gives mrCancel.
    registry.RegisterLinkEditor(TTOLKElementLuvo::kPirLinkEditor,
                                [](TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj) {
                                    TLuvoSensForm form(Prvek, TxRec, &SensObj, QApplication::activeWindow());
                                    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
                                });
}
