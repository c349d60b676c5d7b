#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/actors/element_rpulse.h"
#include "core/model/element_class_type.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"

// Pulse relays of the project in English, and a two-channel transmitter.
class RPulseTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // Channel configurations: object type, flags (bit 7 the output is usable), pulse width and
    // delay in tenths.
    static std::unique_ptr<TTOLKElementRPulse> Pulse(std::vector<std::vector<uint8_t>> channels = {{0x01, 0x80, 10, 5},
                                                                                                {0x01, 0x80, 20, 5}},
                                                     std::vector<uint8_t> config = {0x00, 0x00, 0x64},
                                                     int32_t fwVer = 0x0400, int32_t linkBytes = 256) {
        ActorDeviceSpec spec;
        spec.id = 0x2C0000;
        spec.classType = ectRPulse;
        spec.channels = std::move(channels);
        spec.config = std::move(config);
        spec.fwVer = fwVer;
        spec.linkBytes = linkBytes;
        return MakeActorDevice<TTOLKElementRPulse>(spec);
    }

    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};
