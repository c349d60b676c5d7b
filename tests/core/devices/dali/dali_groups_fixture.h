#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/dali/dali_search.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/core/devices/dali/dali_engine_rig.h"

// A gateway with `channels` DALI channels (active by `activeMask`) whose link table assigns the
// groups given as (group, channel); the commissioning engine on it.
inline std::vector<uint8_t> DaliChannelsConfig(uint8_t activeMask, uint8_t channels) {
    std::vector<uint8_t> c(16, 0);
    c[6] = activeMask;
    c[7] = channels;
    return c;
}

// A 16-record GC table at 16 and a 64-record CG table behind it, with the given group records.
inline std::vector<uint8_t> DaliGroupTables(std::initializer_list<std::pair<int, int>> groupToChannel) {
    std::vector<uint8_t> m = Mem6Image(176, {{8, {16, 0x0F, 48, 0x3F}}});
    for (const auto& [g, d] : groupToChannel) m[16 + 2 * static_cast<size_t>(g)] = static_cast<uint8_t>(0xA0 + d);
    return m;
}

// A lamp that knows its gear at its own short address, in the groups of the mask.
inline TDaliLamp& DaliGroupsGear(TDALISEARCH& engine, int32_t n, uint32_t groupMask, uint8_t configState = 3,
                                 const std::string& name = {}) {
    TDaliLamp& lamp = *engine.Lamp(n);
    lamp.ShortAddr = static_cast<uint8_t>(n * 2 + 1);
    lamp.ConfigState = configState;
    lamp.Groups = lamp.GroupsRead = groupMask << 8;
    lamp.Name = name;
    return lamp;
}

struct DaliGroupsRig : DaliEngineRig {
    // `start`: the rig's own engine; a dialog under test makes its own.
    DaliGroupsRig(int channels, uint8_t activeMask, std::initializer_list<std::pair<int, int>> groups, bool withAC = true,
                  bool start = true)
        : DaliEngineRig(DaliDeviceSpec()
                            .Apps(channels)
                            .WithAC(withAC)
                            .AcCfg(DaliChannelsConfig(activeMask, static_cast<uint8_t>(channels)))) {
        if (withAC) SetMem6(*device, DaliGroupTables(groups));
        if (start) Start();
    }
    TDaliLamp& Gear(int32_t n, uint32_t groupMask, uint8_t configState = 3, const std::string& name = {}) {
        return DaliGroupsGear(*engine, n, groupMask, configState, name);
    }
};
