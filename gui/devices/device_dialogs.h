#pragma once

class TSettingsDialogRegistry;

// Registers the setup dialogs and link editors of every device family: what the program
// registers at start-up, in one place, so that a test walks the same list.
void RegisterDeviceDialogs(TSettingsDialogRegistry& registry);
