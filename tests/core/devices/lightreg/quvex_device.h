#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/devices/lightreg/element_quvex.h"
#include "core/model/element_class_type.h"
#include "tests/support/actor_device.h"

// A four-channel regulator of the project, family 0x1C (ID 0x1C0010, firmware 5.20: BM39, no PGM,
// no R2), with its objects' configurations in order: PIR, light sensor, then regulators and the
// DALI application controller; every memory read.
inline std::unique_ptr<TTOLKElementQuvex> MakeQuvexDevice(std::vector<std::vector<uint8_t>> objects) {
    ActorDeviceSpec spec;
    spec.id = 0x1C0010;
    spec.classType = ectQuvex;
    spec.fwVer = 520;
    spec.config = std::vector<uint8_t>(16, 0);
    spec.channels = std::move(objects);
    auto device = MakeActorDevice<TTOLKElementQuvex>(spec);
    device->FWVer = spec.fwVer;
    return device;
}

// An object's configuration: the message type, then `bytes`, zeros up to `length`.
inline std::vector<uint8_t> QuvexObjectCfg(uint8_t type, std::vector<uint8_t> bytes, size_t length) {
    std::vector<uint8_t> cfg{type};
    cfg.insert(cfg.end(), bytes.begin(), bytes.end());
    cfg.resize(length, 0);
    return cfg;
}
