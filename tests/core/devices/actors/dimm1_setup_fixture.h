#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/actors/element_dimm1.h"
#include "core/model/element_class_type.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"

// First-generation dimmers and DALI gateways for the setup dialog, in English: channel
// configurations of 7 bytes (kind, enable and power-on bits, modes and manual time, ramp byte,
// minimum level, low-level time high and low).
class Dimm1SetupTest : public ::testing::Test {
protected:
    using Cfg = std::vector<uint8_t>;

    void SetUp() override { LoadEnglishWith(""); }

    // A dimmer channel: manual time code 2, rise and decay code 3, minimum 8 %, low level 5 s.
    static Cfg Dimmer(uint8_t enable = 0x80) { return {0x03, enable, 0x02, 0x33, 0x10, 0x00, 0x32}; }
    static Cfg Dali(uint8_t enable = 0x80) { return {0x04, enable, 0x00, 0x22, 0x00, 0x00, 0x00}; }

    // Visible permanently, manual programming and control allowed, repeater active on automatic.
    static std::unique_ptr<TTOLKElementDimm1> Device(int32_t id, std::vector<Cfg> channels, Cfg config = {}) {
        ActorDeviceSpec spec;
        spec.id = id;
        spec.classType = ectDimm1;
        spec.fwVer = 0x0300;
        spec.channels = std::move(channels);
        spec.config = std::move(config);
        auto e = MakeActorDevice<TTOLKElementDimm1>(spec);
        e->MemBase.Mem[27] = 0x45;
        e->MemBase.Mem[29] = 0x42;
        return e;
    }
    // An older DALI gateway: second firmware 0x0107 in configuration bytes 2-3, each channel n
    // enabled on DALI group n as far as the configuration memory reaches.
    static std::unique_ptr<TTOLKElementDimm1> Gateway(std::vector<Cfg> channels = {Dali(), Dali(), Dali(), Dali()},
                                                      int32_t id = 0x290010, size_t cfgBytes = 32) {
        Cfg config(cfgBytes, 0);
        config[2] = 0x01;
        config[3] = 0x07;
        for (size_t n = 0; n < 4 && 9 + 2 * n < cfgBytes; ++n) {
            config[8 + 2 * n] = 0xC0;
            config[9 + 2 * n] = static_cast<uint8_t>(0x80 + 2 * n);
        }
        return Device(id, std::move(channels), config);
    }
};
