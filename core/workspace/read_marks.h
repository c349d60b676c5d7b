#pragma once
#include <cstdint>
#include <functional>

class TTOLKElement;
class TTOLKObject;

// Marks the device to be read (1, with automatic login) through the element state rule
// `setElementState` (device, state, automatic login); a clicked channel's configuration and state
// are read again too. A read takes the device's memories, link records and channels afresh, so
// changes of it still waiting to be written would be lost: then the user is asked first, as Read
// all asks, and on anything but Yes nothing is marked. True when the device was marked.
bool MarkForReading(const std::function<int32_t(TTOLKElement*, int32_t, bool)>& setElementState,
                    TTOLKElement& device, TTOLKObject* channel);
