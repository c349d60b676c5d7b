#pragma once
#include <cstdint>

class TSettingsDialogRegistry;
class TTOLKElement;

// Opens the label dialog of a simple transmitter with the element's picture, modal and owned
// by the active window; its modal result.
int32_t OpenSingleTxSetup(TTOLKElement& element);

// Registers the setup dialogs of the transmitter families by their element class types.
void RegisterTransmitterDialogs(TSettingsDialogRegistry& registry);
