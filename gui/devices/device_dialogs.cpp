/*
 * Fills one TSettingsDialogRegistry by handing it to a chain of registration functions, so the
 * program and a test that call RegisterDeviceDialogs get the same set. The registry is the one
 * thing the calls share: each takes it by reference, and nothing is returned or kept here. What an
 * entry does when a dialog is asked for lies with the function that registered it.
 */
#include "gui/devices/device_dialogs.h"

#include "gui/devices/actors/dimm1_sens_form.h"
#include "gui/devices/actors/dimm1_setup_form.h"
#include "gui/devices/actors/dimm_sens_form.h"
#include "gui/devices/actors/dimm_setup_form.h"
#include "gui/devices/actors/relay_design_setup_form.h"
#include "gui/devices/actors/relay_sens_form.h"
#include "gui/devices/actors/relay_setup_form.h"
#include "gui/devices/actors/roll_design_setup_form.h"
#include "gui/devices/actors/rpulse_sens_form.h"
#include "gui/devices/actors/rpulse_setup_form.h"
#include "gui/devices/actors/shutter_sens_form.h"
#include "gui/devices/actors/shutter_setup_form.h"
#include "gui/devices/actors/valve_sens_form.h"
#include "gui/devices/actors/valve_setup_form.h"
#include "gui/devices/datanode/datix_sens_form.h"
#include "gui/devices/datanode/datix_setup_form.h"
#include "gui/devices/datanode/fervo_setup_form.h"
#include "gui/devices/gateways/gateway_dialogs.h"
#include "gui/devices/lightreg/luvo2_regli_sens_form.h"
#include "gui/devices/lightreg/luvo2_sens_form.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "gui/devices/lightreg/luvo_regli_sens_form.h"
#include "gui/devices/lightreg/luvo_sens_form.h"
#include "gui/devices/lightreg/luvo_setup_form.h"
#include "gui/devices/lightreg/quvex_setup_form.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "gui/devices/unread_setup_note.h"

// A dialog with a registration function of its own needs both its include above and its call here.
// Group functions such as RegisterGatewayDialogs bring several dialogs with one call, so a new
// gateway dialog belongs there.
void RegisterDeviceDialogs(TSettingsDialogRegistry& registry) {
    RegisterTransmitterDialogs(registry);
    // The gateway entries are functions that build their form when they are called, so registering
    // them creates no window.
    RegisterGatewayDialogs(registry);
    RegisterRelaySensForm(registry);
    RegisterRelaySetupForm(registry);
    RegisterRelayDesignSetupForm(registry);
    RegisterRollSensForm(registry);
    RegisterValveSensForm(registry);
    RegisterValveSetupForm(registry);
    RegisterLuvo2RegliSensForm(registry);
    RegisterLuvo2SensForm(registry);
    RegisterDimmSetupForm(registry);
    RegisterDimmSetup2Form(registry);
    RegisterRPulseSensForm(registry);
    RegisterRPulseSetupForm(registry);
    RegisterRollSetupForm(registry);
    RegisterRollDesignSetupForm(registry);
    RegisterDimmSens2Form(registry);
    RegisterDimmSensForm(registry);
    RegisterDatixSetupForm(registry);
    RegisterDatixSensForm(registry);
    RegisterFervoSetupForm(registry);
    RegisterLuvo2SetupForm(registry);
    RegisterQuvexSetupForm(registry);
    RegisterLuvoSetupForm(registry);
    RegisterLuvoSensForm(registry);
    RegisterLuvoRegliSensForm(registry);
    // Attach gets the registry after the registrations above have run. Keep it last when adding a
    // dialog, unless its own code shows that the order does not matter.
    TUnreadSetupNote::Attach(registry);
}
