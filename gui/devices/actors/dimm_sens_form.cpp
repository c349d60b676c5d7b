/*
 * Edits one link of a second-generation dimmer through a model that holds the rules. The base form
 * drives the filling: BeforeSensPanel loads the model and the widgets, AfterSensPanel draws the
 * parameters and ends the filling state. A later change runs one cycle: ToModel collects the
 * widgets, the model applies its rule, FromModel shows the result, and Redraw plans the parameter
 * panel and the OK button. The parameter panel writes to the same model itself and asks only for
 * Redraw. WriteFamilyBytes collects the widgets once more before the model writes the link bytes.
 */
#include "gui/devices/actors/dimm_sens_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/devices/actor_link_editors.h"
#include "core/devices/actors/dimm2_link_panel.h"
#include "core/devices/actors/element_dimm1.h"
#include "core/model/element.h"
#include "core/model/message_port.h"  // mrOk, mrCancel
#include "core/model/mode_flags.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/uni_sens_grafika.h"
#include "core/setup/link_dialog_caption.h"
#include "gui/main/action_images.h"
#include "gui/setup/panel_host.h"
#include "gui/devices/actors/dimm_sens_params.h"

TDimmSens2Form::TDimmSens2Form(TTOLKElement& APrvek, TTOLKTxRec& ATxRec, TTOLKObject* ASensObj, bool IsDimm2Color,
                               bool DefV3, QWidget* parent)
    : TLinkEditorForm(APrvek, ATxRec, ASensObj, parent) {
    setObjectName("DimmSens2Form");
    // Both flags are set before BeforeSensPanel runs Prepare and Load on the model.
    model_.IsDimm2Color = IsDimm2Color;
    model_.DefV3 = DefV3;
    auto* middle = new QGridLayout(MiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);

    ActionGroup = BuildActionGroup(MiddlePanel, ActionButtons, ActionItems, 200);
    middle->addWidget(ActionGroup, 0, 0, 2, 1);

    OutputBox = BuildOutputBoxes(MiddlePanel, CurDimmBox, "CurDimmBox", 0, static_cast<int>(CurDimmBox.size()));
    middle->addWidget(OutputBox, 0, 1);
    middle->addWidget(BuildSensSetupBox(MiddlePanel), 1, 1);

    ParamGroup = new QGroupBox(MiddlePanel);
    ParamGroup->setObjectName("ParamGroup");
    auto* params = new QVBoxLayout(ParamGroup);
    Params = new TDimmSens2Params(model_, ParamGroup);
    // The parameter panel has already changed the model when it calls this, so no ToModel is
    // needed.
    Params->Changed = [this] { Redraw(); };
    params->addWidget(Params);
    middle->addWidget(ParamGroup, 2, 0, 1, 2);

    // The clicked signals come from the user and not from setChecked, so FromModel can set the
    // boxes without starting this handler.
    connect(ActionButtons, &QButtonGroup::idClicked, this, [this] { ActionGroupClick(); });
    for (QCheckBox* box : CurDimmBox) connect(box, &QCheckBox::clicked, this, [this] { ActionGroupClick(); });
    connect(LockBox, &QCheckBox::clicked, this, [this] { ActionGroupClick(); });
    // A double click on the button panel shows the working fields, for developers.
    ButtonPanel->installEventFilter(this);
}

bool TDimmSens2Form::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ButtonPanel && event->type() == QEvent::MouseButtonDblClick && GetDbgMode() != 0)
        Params->DebugLabel->setVisible(!Params->DebugLabel->isVisible());
    // The event is passed on even after the label was toggled, so the base form still sees it.
    return TLinkEditorForm::eventFilter(watched, event);
}

void TDimmSens2Form::BeforeSensPanel() {
    // Stays set until AfterSensPanel, so that clicks are ignored and ToModel does not take the
    // action from half-filled buttons.
    filling_ = true;
    SensPanel->setToolTip(Text("Control/Description"));
    ActionGroup->setTitle(Text("Control/Action/Title"));
    OutputBox->setTitle(Text("Control/Output/Title"));
    ParamGroup->setTitle(Text("Config/Parameters"));
    SensSetupTexts();
    setWindowTitle(QString::fromStdString(LinkDialogCaption(Prvek)));
    Params->Texts(model_.IsDimm2Color);

    // The item keys and icons are read from the model after Prepare, and the output names and
    // invalid marks after Load; the order of these steps matters.
    model_.Prepare(Prvek);
    CreateActionImages(ActionGroup);
    for (int i = 0; i < kDimm2ListItems; ++i) {
        const std::string& key = model_.ItemKeys[static_cast<size_t>(i)];
        // A list place without a text key still has its button and shows a dash.
        ActionItems[static_cast<size_t>(i)]->setText("    " + (key.empty() ? QString("-") : Text(key)));
        ActionImages->SetAction(i, model_.ItemIcons[static_cast<size_t>(i)]);
    }
    model_.Load(TxRec);
    for (size_t i = 0; i < CurDimmBox.size(); ++i) {
        CurDimmBox[i]->setText(QString::fromStdString(model_.OutputNames[i]));
        if (model_.OutputInvalid[i]) CurDimmBox[i]->setStyleSheet("color: red");
    }
    if (model_.IsDimm2Color) OutputBox->setMaximumWidth(200);
    FromModel();
}

// The filling state ends before the question about invalid outputs, so the form is already
// complete and live behind it. The answer may alter the model, hence the second FromModel and
// Redraw.
void TDimmSens2Form::AfterSensPanel() {
    Redraw();
    filling_ = false;
    if (!model_.InvalidNames.empty()) {
        QApplication::alert(window());
        if (QWidget* main = QApplication::activeWindow()) QApplication::alert(main);
        model_.AskInvalidOutputs();
        FromModel();
        Redraw();
    }
}

void TDimmSens2Form::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    // The widgets are collected first, because FromModel below overwrites them and an uncollected
    // tick would be lost.
    ToModel();
    model_.SensChanged(ASensInputType, ASensBtns, UniSensGrafika);
    FromModel();
    Redraw();
}

void TDimmSens2Form::ActionGroupClick() {
    if (filling_) return;
    ToModel();
    model_.ActionGroupClick();
    FromModel();
    Redraw();
}

bool TDimmSens2Form::CanApply() const { return model_.CanApply(); }

void TDimmSens2Form::WriteFamilyBytes(uint8_t* data) {
    ToModel();
    // Writing leaves OK disabled; the next FromModel or Redraw sets it again from the model.
    OKButton->setEnabled(false);
    model_.Write(data);
}

void TDimmSens2Form::Redraw() {
    Params->Apply(PlanDimm2Panel(model_));
    // Redraw follows FromModel in the handlers, so CanApply has the last word over OKEnabled
    // there.
    OKButton->setEnabled(model_.CanApply());
}

void TDimmSens2Form::ToModel() {
    FlagsFromBoxes(model_.Flags);
    for (size_t i = 0; i < CurDimmBox.size(); ++i) model_.Outputs[i].Checked = CurDimmBox[i]->isChecked();
    // During filling the checked button may not match the loaded link yet, so the model's own
    // selection is kept. Without a checked button the id is -1.
    if (!filling_) model_.Selected = ActionButtons->checkedId();
}

void TDimmSens2Form::FromModel() {
    // The earlier state is restored and not simply cleared, because BeforeSensPanel calls this in
    // the middle of filling, which must go on afterwards.
    const bool wasFilling = filling_;
    filling_ = true;
    FlagsToBoxes(model_.Flags);
    for (size_t i = 0; i < CurDimmBox.size(); ++i) ShowBox(CurDimmBox[i], model_.Outputs[i]);
    for (int i = 0; i < kDimm2ListItems; ++i)
        ActionItems[static_cast<size_t>(i)]->setEnabled(model_.ItemEnabled[static_cast<size_t>(i)]);
    ShowActionChoice(ActionButtons, model_.Selected);
    OKButton->setEnabled(model_.OKEnabled);
    filling_ = wasFilling;
}

void RegisterDimmSens2Form(TSettingsDialogRegistry& registry) {
    for (const bool colour : {false, true}) {
        // The callback outlives the loop, so colour is captured by value: one editor is registered
        // with false, the other with true.
        registry.RegisterLinkEditor(colour ? kDimm2ColorLinkEditor : kDimm2LinkEditor,
                                    [colour](TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj) {
                                        // An element that is not a TTOLKElementDimm1 gives null
                                        // here and is edited with DefV3 set to true.
                                        const auto* dimmer = dynamic_cast<const TTOLKElementDimm1*>(&Prvek);
                                        TDimmSens2Form form(Prvek, TxRec, &SensObj, colour,
                                                            dimmer ? dimmer->isDimmDefineV3() : true,
                                                            QApplication::activeWindow());
                                        // Closing the window counts as cancel, since only Accepted
                                        // gives mrOk.
                                        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
                                    });
    }
}
