#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/actors/element_roll6.h"
#include "core/model/element_class_type.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"

// Shutter drives of the project in English; a channel as the device-type registry makes it:
// message type 2, in use, travel time 180 s, step 0.30 s, gap 0.25 s, 15 steps, priority 32.
class Roll6Test : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    void TearDown() override { Ctx().decimalSeparator = '.'; }

    static inline const std::vector<uint8_t> kNewChannel = {0x02, 0xA0, 0x00, 0x02, 0x00,
                                                           0xB4, 0x06, 0x05, 0x10, 0x20};

    static std::unique_ptr<TTOLKElementRoll6> Roll(std::vector<std::vector<uint8_t>> channels, int32_t id = 0x3C0034,
                                                   int32_t fwVer = 0x0400) {
        ActorDeviceSpec spec;
        spec.id = id;
        spec.classType = ectRoll6;
        spec.channels = std::move(channels);
        spec.fwVer = fwVer;
        return MakeActorDevice<TTOLKElementRoll6>(spec);
    }
};
