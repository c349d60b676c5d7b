/*
 * Connects element class types with the dialogs that set them up. RegisterTransmitterDialogs fills
 * the registry with callbacks that share one signature: element, online flag and object index.
 * Families whose dialog needs just the element go through the OpenLabelForm template, and lambdas
 * adapt the functions that take fewer arguments. The dialogs opened here run modally and report
 * mrOk or mrCancel.
 */
#include "gui/devices/transmitters/transmitter_dialogs.h"

#include <QApplication>

#include "core/devices/transmitter_element.h"
#include "core/devices/transmitters/element_dyad.h"
#include "core/model/message_port.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/devices/transmitters/biko_setup_form.h"
#include "gui/devices/transmitters/cnt_setup_form.h"
#include "gui/devices/transmitters/dyad_acc_setup_form.h"
#include "gui/devices/transmitters/dyad_sens_pair_form.h"
#include "gui/devices/transmitters/dyad_setup_form.h"
#include "gui/devices/transmitters/glazo_rf_setup_form.h"
#include "gui/devices/transmitters/octin_setup_form.h"
#include "gui/devices/transmitters/remo4x8_setup_form.h"
#include "gui/devices/transmitters/single_tx_setup_form.h"
#include "gui/devices/transmitters/tanalog_setup_form.h"
#include "gui/devices/transmitters/tkbd_setup_form.h"
#include "gui/devices/transmitters/uni_sens_setup_form.h"

namespace {

// A label dialog of one family, modal and owned by the active window: mrOk after OK, else mrCancel.
template <class Form>
int32_t OpenLabelForm(TTOLKElement& element, bool /*Online*/, int32_t /*ObjIndex*/) {
    // The form lives on the stack, so it is destroyed on return even though it has an owner.
    // Without an active window the owner is null and the dialog is a top-level window of its own.
    Form form(QApplication::activeWindow(), element);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

}  // namespace

int32_t OpenSingleTxSetup(TTOLKElement& element) {
    TSingleTxSetupForm form(QApplication::activeWindow(), element);
    // exec shows the dialog, so the picture has to be set before it. An element that is not a
    // TTOLKTransmitterElement leaves ImageFile as the form set it.
    if (auto* transmitter = dynamic_cast<TTOLKTransmitterElement*>(&element)) form.ImageFile = transmitter->PictureFile();
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterTransmitterDialogs(TSettingsDialogRegistry& registry) {
    registry.RegisterLinkEditor(kDyadSensPairEditor, OpenDyadSensPair);
    // The lambda drops the object index, which OpenDyadSetup does not take.
    registry.Register(ectDyad,
                      [](TTOLKElement& element, bool online, int32_t) { return OpenDyadSetup(element, online); });
    // Five class types share one dialog; the picture taken from the element tells them apart.
    for (const int32_t classType : {ectButton4, ectPyxo, ectTempRH, ectDrena, ectCO2TempRh})
        registry.Register(classType, [](TTOLKElement& element, bool, int32_t) { return OpenSingleTxSetup(element); });
    // Each form named here needs a constructor taking the owner and the element, since the
    // template passes nothing else.
    registry.Register(ectRemo4x8, OpenLabelForm<TRemo4x8SetupForm>);
    registry.Register(ectGlazoRF, OpenLabelForm<TGlazoRFSetupForm>);
    registry.Register(ectTKBD, OpenLabelForm<TTKBDSetupForm>);
    registry.Register(ectBiko, OpenLabelForm<TBikoSetupForm>);
    registry.Register(ectDyadAcc, OpenLabelForm<TDyadAccSetupForm>);
    registry.Register(ectUniSens, OpenLabelForm<TUniSensSetupForm>);
    registry.Register(ectOctin, OpenOctinSetup);
    registry.Register(ectTCnt, [](TTOLKElement& element, bool online, int32_t) { return OpenCntSetup(element, online); });
    registry.Register(ectTAnalog,
                      [](TTOLKElement& element, bool online, int32_t) { return OpenTAnalogSetup(element, online); });
}
