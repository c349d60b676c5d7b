#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/devices/lightreg/element_luvo.h"
#include "core/model/element_class_type.h"
#include "tests/support/actor_device.h"

// A first-generation presence and light sensor of the project as a full read leaves it: a PIR of
// 8 configuration bytes, a light sensor of 5 and a regulator of 14 (object type first), and a
// 32-byte configuration memory whose byte 30 is the sensor firmware 0x21.
inline std::unique_ptr<TTOLKElementLuvo> MakeLuvoDevice(int32_t id = 0x950101) {
    ActorDeviceSpec spec;
    spec.id = id;
    spec.classType = ectLuvo;
    spec.fwVer = 0x0205;
    spec.channels = {{67, 0x80, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00},
                     {83, 0x80, 0x00, 0x00, 0x00},
                     {19, 0x80, 0xB9, 0xA0, 0x04, 0x02, 0x4B, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
    spec.config.assign(32, 0);
    spec.config[30] = 0x21;
    return MakeActorDevice<TTOLKElementLuvo>(spec);
}
