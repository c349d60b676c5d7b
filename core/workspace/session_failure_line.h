#pragma once
#include <string>

class TTOLKElement;

// A line of the text log for a device whose session failed: its ID, type and name, then what
// went wrong ("230201 Switching actuator: Memory not read: basic settings (its answers came back
// short)"); a device without a failed session is told by the text of `notReachedKey`.
std::string SessionFailureLine(TTOLKElement& device, const char* notReachedKey = "ReadAll/NotReached");
