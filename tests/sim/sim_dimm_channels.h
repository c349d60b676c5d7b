#pragma once
#include <cstdint>
#include <vector>

#include "tests/sim/sim_device_objects.h"

// The DALI output channels of a simulated second-generation dimmer as a device leaves the factory
// with them. The device-type rows give these channels (kind 4, 8 bytes and more) templates
// without ramps: enabled, every ramp and the minimum 0, a level channel's maximum 100 % and a
// colour-temperature channel's 0. A channel without ramps takes the simulator's factory settings:
// manual time code 4 (5 s), fade time code 4 (2 s), minimum level 1 (0.5 %), maximum level 200
// (100 %), no low-level time and no power-on level; what the row sets otherwise (a
// colour-temperature channel's mode bits) stays. The values are the simulator's choice.
struct SimDimmChannels {
    static constexpr uint8_t kManualCode = 4;
    static constexpr uint8_t kFadeCode = 4;
    static constexpr uint8_t kMinLevel = 1;
    static constexpr uint8_t kMaxLevel = 200;

    // Gives every DALI channel without ramps among the objects its factory settings.
    static void Grow(std::vector<SimDeviceObjects::Object>& objects);
};
