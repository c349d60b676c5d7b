#pragma once
#include <string>

class TTOLKElement;

// The caption of a link dialog: the receiving device's type, its name when it has one, and its
// ID ("Dimmer > Hall (ID:3A0101)"), as the setup dialogs name their device; the device's name
// alone leaves only the ID for a device without a name.
std::string LinkDialogCaption(TTOLKElement& device);
