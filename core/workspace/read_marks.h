#pragma once
#include <cstdint>
#include <functional>

class TTOLKElement;
class TTOLKObject;

// Marks the device to be read (1, with automatic login) through the element state rule
// `setElementState` (device, state, automatic login); a clicked channel's configuration and state
// are read again too. A read takes the device's memories, link records and channels afresh, so
// changes of it still waiting to be written would be lost: then the user is asked first, as Read
// all asks, and on anything but Yes nothing is marked. A change made before its settings were
// first read, which the read lays over the device's own, is no such change: it is kept and laid.
// True when the device was marked.
bool MarkForReading(const std::function<int32_t(TTOLKElement*, int32_t, bool)>& setElementState,
                    TTOLKElement& device, TTOLKObject* channel);

// A channel's configuration and state are read again (a configuration change the read lays over
// the device's own stays for that read).
void MarkChannelForReading(TTOLKObject& channel);
