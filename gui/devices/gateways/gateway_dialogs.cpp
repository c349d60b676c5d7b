/*
 * Opens the setup dialogs of the two gateway kinds and registers them under their element class
 * types. Both open functions first check the element's real type, then run the form modally and
 * translate its result to mrOk or mrCancel.
 */
#include "gui/devices/gateways/gateway_dialogs.h"

#include <QApplication>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/element_sbcgate.h"
#include "core/model/element_class_type.h"
#include "core/model/message_port.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/devices/gateways/pcb_setup_form.h"
#include "gui/devices/gateways/sbcgate_setup_form.h"

int32_t OpenPCBSetup(TTOLKElement& element) {
    // The cast on a pointer yields null for another element type, so a wrong element ends as
    // mrCancel without a form.
    auto* gateway = dynamic_cast<TTOLKElementPCB*>(&element);
    if (!gateway) return mrCancel;
    TPCBSetupForm form(QApplication::activeWindow(), *gateway);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

int32_t OpenSbcgateSetup(TTOLKElement& element) {
    auto* gateway = dynamic_cast<TTOLKElementSbcgate*>(&element);
    if (!gateway) return mrCancel;
    TSbcgateSetupForm form(QApplication::activeWindow(), *gateway);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterGatewayDialogs(TSettingsDialogRegistry& registry) {
    // The registry's two further arguments are left unnamed, as these dialogs do not use them.
    registry.Register(ectPCB, [](TTOLKElement& element, bool, int32_t) { return OpenPCBSetup(element); });
    registry.Register(ectSbcgate, [](TTOLKElement& element, bool, int32_t) { return OpenSbcgateSetup(element); });
}
