#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/support/project_device.h"

// What an actor device of a test holds: one object per channel configuration (the object type
// is byte 0), the channels' states where given, the base memory's firmware version and protocol,
// the configuration memory, and the size of a free link memory.
struct ActorDeviceSpec {
    int32_t id = 0x200000;
    int32_t classType = ectUnknown;
    std::vector<std::vector<uint8_t>> channels = {{0x01, 0x80}};
    std::vector<std::vector<uint8_t>> states;
    int32_t fwVer = 0x0400;
    uint8_t protocol = 8;
    std::vector<uint8_t> config;
    int32_t linkBytes = 256;
};

// Marks a memory image as read from the device with these bytes.
inline void SetReadMemory(TTOLKMem& mem, std::vector<uint8_t> bytes) {
    mem.Length = static_cast<int32_t>(bytes.size());
    mem.Mem = std::move(bytes);
    mem.State = msRead;
}

// When the states a test gives were read from the device.
inline constexpr double kStateReadTime = 46000.5;

// A real device of the project of element class T, as the factory makes it and a full read
// fills it: everything a setup dialog's pre-check asks for is read, the states given too.
template <class T>
std::unique_ptr<T> MakeActorDevice(const ActorDeviceSpec& spec) {
    auto e = MakeProjectDevice<T>(spec.id, static_cast<int>(spec.channels.size()));
    e->ElementClassType = spec.classType;
    e->IDNum = 1;
    std::vector<uint8_t> base(40, 0);
    base[14] = static_cast<uint8_t>(spec.fwVer >> 8);
    base[15] = static_cast<uint8_t>(spec.fwVer);
    base[16] = spec.protocol;
    SetReadMemory(e->MemBase, std::move(base));
    if (!spec.config.empty()) SetReadMemory(e->MemConfig, spec.config);
    SetReadMemory(e->MemTx, std::vector<uint8_t>(static_cast<size_t>(spec.linkBytes), 0xFF));
    size_t i = 0;
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next(), ++i) {
        o->MemConfig = spec.channels[i];
        o->ObjType = o->MemConfig.empty() ? 0 : o->MemConfig[0];
        o->MemConfigState = msRead;
        if (i < spec.states.size()) {
            o->MemState = spec.states[i];
            o->MemStateTime = kStateReadTime;
            o->MemStateState = msRead;
        }
    }
    e->GetFWParams(true);
    return e;
}
