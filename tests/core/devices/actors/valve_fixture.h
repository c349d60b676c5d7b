#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/actors/element_valve.h"
#include "core/model/element_class_type.h"
#include "core/model/link_record.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"

// A two-channel valve drive in English whose first channel limits the level to 20..180, and a
// push-button transmitter with two channels.
class ValveTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    static std::unique_ptr<TTOLKElementValve> Valve() {
        ActorDeviceSpec spec;
        spec.id = 0x480021;
        spec.classType = ectValve;
        spec.channels = {{0x02, 0x80, 0x00, 0x00, 20, 180}, {0x02, 0x00, 0x00}};
        return MakeActorDevice<TTOLKElementValve>(spec);
    }
    // A link of channel 1 whose bytes 3 and 7-15 are given.
    TTOLKTxRec* Link(uint8_t byte3, const std::vector<uint8_t>& bytes7to15) {
        TTOLKTxRec* rec = valve->NewSens(valve->ObjectOfIndex(0), button);
        if (!rec) return nullptr;
        uint8_t* d = rec->Data();
        d[3] = byte3;
        std::copy(bytes7to15.begin(), bytes7to15.end(), d + 7);
        return rec;
    }
    static std::vector<uint8_t> Bytes(const TTOLKTxRec& rec) { return {rec.Data(), rec.Data() + 16}; }

    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
    std::unique_ptr<TTOLKElementValve> valve = Valve();
};
