/*
 * Loads the English texts before each test and supplies both ends of a link. A test builds its
 * relay with Relay, which gives every channel the same configuration bytes, and links it to
 * `button`, the transmitter's object of index 1.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/actors/element_relay8.h"
#include "core/model/element_class_type.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"

// Relays of the project in English, and a push-button transmitter with two channels that
// sends buttons.
class Relay8Test : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    static std::unique_ptr<TTOLKElementRelay8> Relay(int32_t id, int channels = 8,
                                                     std::vector<uint8_t> channelConfig = {0x01, 0x80},
                                                     int32_t linkBytes = 256) {
        ActorDeviceSpec spec;
        spec.id = id;
        spec.classType = ectRelay8;
        spec.channels.assign(static_cast<size_t>(channels), channelConfig);
        spec.linkBytes = linkBytes;
        return MakeActorDevice<TTOLKElementRelay8>(spec);
    }

    // Must stay declared before `button`, which is a plain pointer taken from it and valid while
    // `tx` lives.
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};
