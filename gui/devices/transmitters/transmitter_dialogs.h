#pragma once
#include <cstdint>

class TSettingsDialogRegistry;
class TTOLKElement;

// Opens the label dialog of a simple transmitter with the element's picture, modal and owned
// by the active window: mrOk after OK, else mrCancel.
int32_t OpenSingleTxSetup(TTOLKElement& element);

// Registers the setup dialogs of the transmitter families by their element class types, and
// their link editors by kind.
void RegisterTransmitterDialogs(TSettingsDialogRegistry& registry);
