#pragma once
#include <cstdint>
#include <string>

class TTOLKElement;

// Whether the device the session kernel works on came to hold something else that the project
// keeps: its work text is taken when the watch starts and compared at each look. A read that
// brought back what the device held before changes nothing, so a saved project stays saved.
class TDeviceChangeWatch {
public:
    // Watches `device` from now on (the device watched already goes on as it was); null ends
    // the watch.
    void Watch(TTOLKElement* device);
    // The device watched now, when it is still a device of the main project; else null.
    TTOLKElement* Watched() const;
    // True when the watched device holds something else now than at the last look; what it
    // holds now is what the next look compares with. False for a device the project does not
    // keep (its going from the project was a change of its own).
    bool Look();

private:
    TTOLKElement* device_ = nullptr;
    int32_t id_ = 0;
    std::string text_;
};
