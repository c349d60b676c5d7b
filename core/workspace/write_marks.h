#pragma once
#include <cstdint>
#include <functional>

class TTOLKElement;

// Marks the device to write what changed (32) or everything (64) through the element state
// rule `setElementState` (device, state, automatic login). Only a device with something to write
// is handed to the session kernel, which logs into it at once when idle. A device with nothing
// to write keeps the session state its last session left and gets no session: a write never
// starts one for other work (the reading a refused password or a lock left waiting), which no
// write would follow or count. True when something waits to be written.
bool MarkForWriting(const std::function<int32_t(TTOLKElement*, int32_t, bool)>& setElementState,
                    TTOLKElement& device, int32_t writeState);
