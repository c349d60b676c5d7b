#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/actors/element_dimm1.h"
#include "core/model/element_class_type.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"

// Dimmers for the second-generation setup dialog, in English: configurations of 11 bytes
// (kind, enable and power-on bits, modes and manual time, ramp byte, minimum, maximum,
// low-level time, power-on level and three kept bytes).
class DimmSetupTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // A DALI level channel, enabled, minimum 0, maximum 200.
    static std::vector<uint8_t> Level(uint8_t enable = 0x80) {
        return {0x04, enable, 0x02, 0x22, 0x00, 0xC8, 0x00, 0x00, 0xA1, 0xA2, 0xA3};
    }
    static std::vector<uint8_t> Colour() { return {0x04, 0x80, 0x82, 0x22, 0x01, 0xC8, 0x00, 0x00, 0, 0, 0}; }
    // The DALI application controller with its four DALI channels active.
    static std::vector<uint8_t> Controller() { return std::vector<uint8_t>{0x08, 0x80, 0, 0, 0, 0, 0x0F, 0, 0, 0, 0, 0}; }

    static std::unique_ptr<TTOLKElementDimm1> Dimmer(int32_t id, int32_t fwVer,
                                                     std::vector<std::vector<uint8_t>> channels) {
        ActorDeviceSpec spec;
        spec.id = id;
        spec.classType = ectDimm1;
        spec.fwVer = fwVer;
        spec.channels = std::move(channels);
        auto e = MakeActorDevice<TTOLKElementDimm1>(spec);
        // Visible permanently, manual programming and control allowed, repeater on automatic.
        e->MemBase.Mem[27] = 0x45;
        e->MemBase.Mem[29] = 0x42;
        return e;
    }
    // Four DALI level channels and the application controller (object 4).
    static std::unique_ptr<TTOLKElementDimm1> Gateway(std::vector<std::vector<uint8_t>> channels = {}) {
        if (channels.empty()) channels = {Level(), Level(), Level(), Level()};
        channels.push_back(Controller());
        return Dimmer(0x320034, 0x0516, std::move(channels));
    }
};
