#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/devices/lightreg/element_luvo2.h"
#include "core/model/element_class_type.h"
#include "tests/support/actor_device.h"

// A second-generation regulator device of the project: a PIR, a light sensor and regulators of
// the given object types (19, or 20 behind a DALI application controller).
inline std::unique_ptr<TTOLKElementLuvo2> MakeLuvo2Device(int32_t id, std::vector<uint8_t> regulatorTypes = {19},
                                                          int32_t fwVer = 300) {
    ActorDeviceSpec spec;
    spec.id = id;
    spec.classType = ectLuvo2;
    spec.fwVer = fwVer;
    spec.channels = {{67, 0x80, 0x00}, {83, 0x80}};
    for (uint8_t type : regulatorTypes) spec.channels.push_back({type, 0x00});
    auto e = MakeActorDevice<TTOLKElementLuvo2>(spec);
    e->FWVer = fwVer;
    return e;
}
