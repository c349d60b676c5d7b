#pragma once
#include <string_view>

class TTOLKKernel;
class TTOLKObject;

// A transmitter typed by its ID into the identification window: six hex digits of a
// transmitter family the device-type registry knows (any family with the debug functions).
// The kernel creates or finds its device, which joins the new-devices list unless it is in
// the project. Its first object, or null when the text names no such transmitter.
TTOLKObject* IdentAddTxByID(TTOLKKernel& kernel, std::string_view text);
