#pragma once
#include <string>

class TTOLKElement;

// The words for a project device's state mark in the trees: what went wrong in its last
// session (not reached, locked, password refused, memories not read, with the detail), else
// whether its memories are not read yet, being read, or changed and waiting to be written.
// Empty for a device read and unchanged, and for one that is not a remotely configurable
// device of the project.
std::string DeviceStateText(TTOLKElement& device);

// What the fixed text of a failed session leaves unsaid, empty when nothing: that the device
// asks for a password, whether the project holds one for it, and the menu item to type it in;
// what a lock's number is.
std::string SessionFailureExplanation(TTOLKElement& device);

// A project device whose settings the program never read from it (its read failed on a
// password, a lock or the radio): its setup shows values the device may not hold.
bool SettingsNeverRead(const TTOLKElement& device);

// What the title of the device's setup adds to say that it shows values the device may not hold:
// its settings were never read, or a read could not lay the changes made before it over them
// (those settings show the change over the program's defaults); empty when it shows the device's.
std::string UnreadSetupNoteText(const TTOLKElement& device);
