#pragma once
#include <cstdint>
#include <vector>

#include "tests/sim/sim_device_objects.h"

// The PIR of a simulated four-channel regulator as its trimmers are set: the PIR object (index
// 0) answers a state read with the time code of its time trimmer in byte 2, the light code of its
// light trimmer in byte 3 and the sensitivity trimmer (twice the insensitivity) in byte 4, so a
// dialog that lets the trimmers rule shows what they are set to. The values are the simulator's
// choice; a test may turn the trimmers with Set.
struct SimQuvexPir {
    uint8_t time = 60;      // a time code of the device's table
    uint8_t light = 150;    // a light code (8-bit device float)
    uint8_t sens = 120;     // insensitivity 60

    // Writes the PIR state into the objects (nothing without a PIR object).
    void Set(std::vector<SimDeviceObjects::Object>& objects) const;
};
