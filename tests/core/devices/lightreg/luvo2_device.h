#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/devices/lightreg/element_luvo2.h"
#include "core/model/element_class_type.h"
#include "core/model/object.h"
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

// Gives the first two regulators (objects 2 and 3) a 22-byte configuration of type 20 with the
// flags in byte 1; the rest is 0.
inline void GiveRegulatorConfigs(TTOLKElementLuvo2& e, uint8_t flags) {
    for (int32_t i = 2; i <= 3; ++i) {
        TTOLKObject* o = e.ObjectOfIndex(i);
        o->MemConfig.assign(22, 0);
        o->MemConfig[0] = 20;
        o->MemConfig[1] = flags;
    }
}
