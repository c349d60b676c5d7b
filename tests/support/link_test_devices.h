#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/element.h"
#include "core/model/list_membership.h"

// Devices and link records made by hand for the link tests.
namespace link_test_devices {

// A real, remotely configurable device of type D with one object per configuration given; the
// objects' IDs follow the device's.
template <class D>
std::unique_ptr<D> Device(int32_t id, std::vector<std::vector<uint8_t>> objectConfigs) {
    auto e = std::make_unique<D>();
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = 0;
    e->IDNum = 1;
    e->ObjNum = static_cast<uint8_t>(objectConfigs.size());
    e->CheckObjectCount(true, true, false);
    for (size_t i = 0; i < objectConfigs.size(); ++i) {
        TTOLKObject* o = e->ObjectOfIndex(static_cast<int32_t>(i));
        o->MemConfig = objectConfigs[i];
        o->ID = id + static_cast<int32_t>(i);
    }
    return e;
}

// An empty link memory of `length` bytes (all blocks free) of the record-chain kind.
inline void SetLinkMemory(TTOLKElement& e, int32_t length) {
    e.MemTx.Mem.assign(static_cast<size_t>(length), 0xFF);
    e.MemTx.Length = length;
    e.MemTx.DataAllocType = 1;
}

// One 16-byte record: transmitter ID, byte 3 (flags and message type), channel mask, function.
inline void PutRecord(TTOLKElement& e, int addr, int32_t id, uint8_t byte3, uint8_t mask, uint8_t fnc) {
    auto& m = e.MemTx.Mem;
    std::fill(m.begin() + addr, m.begin() + addr + 16, uint8_t{0});
    m[static_cast<size_t>(addr)] = static_cast<uint8_t>(id >> 16);
    m[static_cast<size_t>(addr + 1)] = static_cast<uint8_t>(id >> 8);
    m[static_cast<size_t>(addr + 2)] = static_cast<uint8_t>(id);
    m[static_cast<size_t>(addr + 3)] = byte3;
    m[static_cast<size_t>(addr + 7)] = mask;
    m[static_cast<size_t>(addr + 8)] = fnc;
}

}  // namespace link_test_devices
