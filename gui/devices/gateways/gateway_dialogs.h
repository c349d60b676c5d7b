#pragma once
#include <cstdint>

class TSettingsDialogRegistry;
class TTOLKElement;

// Opens the IP gateway's setup dialog for the element, modal and owned by the active window:
// mrOk after OK, else mrCancel (also for an element that is no IP gateway).
int32_t OpenPCBSetup(TTOLKElement& element);

// Opens the single-board gateway's setup dialog for the element, modal and owned by the
// active window: mrOk after OK, else mrCancel (also for an element of another family).
int32_t OpenSbcgateSetup(TTOLKElement& element);

// Registers the setup dialogs of the gateway families by their element class types.
void RegisterGatewayDialogs(TSettingsDialogRegistry& registry);
