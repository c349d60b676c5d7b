/*
 * Fills in, in place, the factory settings of DALI channels whose fade code in byte 3 is still 0,
 * and passes over other objects.
 */
#include "tests/sim/sim_dimm_channels.h"

namespace {

constexpr uint8_t kDaliChannel = 4;
constexpr size_t kSecondLayoutBytes = 8;  // bytes 5 to 7: maximum, low-level time, power-on level

// The size test comes first, so these reads and Grow's writes up to byte 5 stay in range.
bool IsBlankDaliChannel(const std::vector<uint8_t>& config) {
    return config.size() >= kSecondLayoutBytes && (config[0] & 0x7F) == kDaliChannel && config[3] == 0;
}

}  // namespace

void SimDimmChannels::Grow(std::vector<SimDeviceObjects::Object>& objects) {
    for (SimDeviceObjects::Object& object : objects) {
        std::vector<uint8_t>& config = object.config;
        if (!IsBlankDaliChannel(config)) continue;
        if ((config[2] & 0x0F) == 0) config[2] |= kManualCode;
        config[3] = kFadeCode;
        if (config[4] == 0) config[4] = kMinLevel;
        config[5] = kMaxLevel;
    }
}
