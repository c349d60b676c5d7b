/*
 * Edits the power-on settings of the DALI controller in place and opens the lamp configuration
 * dialog on the same controller. The tags set in the constructor let the shared power-on routines
 * find the controls, and the container's own tag tells whether a fill is running. An edit goes
 * through DALICfgSChange, which raises the model's change flag and calls Changed. The button goes
 * another way: it drops pending edits, runs the dialog and then takes a new shadow of the
 * controller.
 */
#include "gui/devices/lightreg/luvo2_dali_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/devices/dali_ac.h"
#include "core/devices/dali_ac_power_on.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "gui/common/control_tags.h"
#include "gui/devices/dali/dali_ac_controls.h"
#include "gui/devices/dali/dali_cfg_form.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Returns the same pointer with its concrete type, so a control can be created, named, tagged and
// stored in one expression.
template <class T>
T* Tagged(T* control, const char* name, int tag) {
    control->setObjectName(name);
    SetControlTag(control, tag);
    return control;
}

}  // namespace

TLuvo2DaliGroup::TLuvo2DaliGroup(TLuvo2SetupModel& model, QWidget* parent) : QGroupBox(parent), model_(model) {
    setObjectName("Luvo2DaliGroup");
    OpenDaliCfg = [](TTOLKElement& device, QWidget* owner, bool online) { return ShowDaliCfgDialog(device, owner, online); };
    auto* column = new QVBoxLayout(this);
    DALICfgGroup = new QWidget(this);
    DALICfgGroup->setObjectName("DALICfgGroup");
    // The resting value: DALICfgSChange ignores signals only while this tag is above it, so edits
    // are accepted from the start.
    SetControlTag(DALICfgGroup, kDaliPOnFilled);
    auto* grid = new QGridLayout(DALICfgGroup);
    grid->setContentsMargins(0, 0, 0, 0);
    DALICfgLabel = Tagged(new QLabel(DALICfgGroup), "DALICfgLabel", kDaliPOnTagLabel);
    DALICfgModeCombo = Tagged(new QComboBox(DALICfgGroup), "DALICfgModeCombo", kDaliPOnTagMode);
    DALICfgTimerCombo = new QComboBox(DALICfgGroup);
    DALICfgTimerCombo->setObjectName("DALICfgTimerCombo");
    SetupDaliPOnTimerCombo(DALICfgTimerCombo);
    DALICfgOptionBox = Tagged(new QCheckBox(DALICfgGroup), "DALICfgOptionBox", kDaliPOnTagOption);
    grid->addWidget(DALICfgLabel, 0, 0);
    grid->addWidget(DALICfgModeCombo, 0, 1);
    grid->addWidget(DALICfgTimerCombo, 0, 2);
    grid->addWidget(DALICfgOptionBox, 1, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    column->addWidget(DALICfgGroup);
    DALICfgBtn = new QPushButton(this);
    DALICfgBtn->setObjectName("DALICfgBtn");
    // Keeps the Enter key in the surrounding dialog from pressing this button.
    DALICfgBtn->setAutoDefault(false);
    column->addWidget(DALICfgBtn, 0, Qt::AlignLeft);
    // Gets only the container, so the controls must already be inside it.
    ConnectDaliPowerOn(DALICfgGroup, [this](QObject* sender) { DALICfgSChange(sender); });
    connect(DALICfgBtn, &QPushButton::clicked, this, &TLuvo2DaliGroup::DALICfgBtnClick);
}

void TLuvo2DaliGroup::Load() {
    const LanguageDocument* lng = model_.Prvek ? model_.Prvek->lngSoubor : nullptr;
    setTitle(Q(LngText(lng, "DALIAC/DACConfigTitle")));
    DALICfgBtn->setText(Q(LngText(lng, "Dimm/Config/D2SearchBtn")));
    DALICfgBtn->setToolTip(Q(LngText(lng, "Dimm/Config/D2SearchBtnHint")));
    // The feature decides about the whole group, the controller object only about the power-on
    // controls. A device with the feature but no controller still shows the button, and its click
    // returns at once.
    const bool dali = model_.HasFeature(lf2DALIAC);
    setVisible(dali);
    DALICfgBtn->setVisible(dali);
    DALICfgBtn->setEnabled(dali);
    // Without a controller object there is no power-on word to show.
    DALICfgGroup->setVisible(model_.HasDaliAC());
    UpdateDaliAcPage();
}

void TLuvo2DaliGroup::UpdateDaliAcPage() { GrDaliAcCfgUpdate(model_.DaliAC.get(), DALICfgGroup); }

void TLuvo2DaliGroup::DALICfgSChange(QObject* sender) {
    // The group's own filling selects items: no edit, and no second fill inside the first.
    if (ControlTag(DALICfgGroup) > kDaliPOnFilled) return;
    // The flag follows a real change only, while Changed is called for each signal that gets past
    // the test above.
    if (GrDaliAcCfgChange(model_.DaliAC.get(), sender, DALICfgGroup)) model_.ChangeObjDaliAC = true;
    if (Changed) Changed();
}

void TLuvo2DaliGroup::DALICfgBtnClick() {
    if (!model_.Prvek || !model_.DaliAC) return;
    // The lamp configuration works on the controller as the device holds it: this dialog's
    // edits go first; what that dialog writes stays, and is what Cancel keeps from now on.
    model_.DaliAC->ShadowDaliAcCfgRestore();
    // The restore has just dropped the edits this flag stood for.
    model_.ChangeObjDaliAC = false;
    // The result is not used: the steps below run however the dialog was closed.
    if (OpenDaliCfg) OpenDaliCfg(*model_.Prvek, window(), model_.Online);
    // Must run before the new shadow is created, so that the shadow matches the controller as
    // analysed after the dialog.
    model_.DaliAC->AnalyseMem6();
    model_.DaliAC->ShadowDaliAcCfgCreate();
    if (Changed) Changed();
}
