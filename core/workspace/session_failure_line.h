#pragma once
#include <string>

class TTOLKElement;

// Why a device's session failed, as its service state tells it ("Memory not read: basic settings
// (its answers came back short)"); a device without a failed session is told by the text of
// `notReachedKey`.
std::string SessionFailureReason(TTOLKElement& device, const char* notReachedKey = "ReadAll/NotReached");

// A line of the text log for a device whose session failed: its ID, type and name, then what
// went wrong ("230201 Switching actuator: Memory not read: basic settings (its answers came back
// short)"), as SessionFailureReason.
std::string SessionFailureLine(TTOLKElement& device, const char* notReachedKey = "ReadAll/NotReached");

// A line of the text log for a device and what went wrong with it (`reason`), as
// SessionFailureLine builds it.
std::string DeviceFailureLine(TTOLKElement& device, const std::string& reason);
