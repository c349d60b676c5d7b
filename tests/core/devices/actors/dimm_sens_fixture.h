#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/devices/actors/element_dimm1.h"
#include "core/model/element_class_type.h"
#include "core/model/link_record.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"

// A first-generation dimmer in English with three channels: the first enabled with the ramp
// rise 3 / decay 4 and a low-level time of 30 s, the second enabled, the third disabled; and a
// push-button transmitter with two channels.
class DimmSensTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    static std::unique_ptr<TTOLKElementDimm1> Dimmer() {
        ActorDeviceSpec spec;
        spec.id = 0x380021;
        spec.classType = ectDimm1;
        spec.channels = {{0x04, 0x80, 0x00, 0x34, 0x00, 0x01, 0x2C},
                         {0x04, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00},
                         {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
        return MakeActorDevice<TTOLKElementDimm1>(spec);
    }
    // A link of channel 1 whose bytes 3 and 7-15 are given.
    TTOLKTxRec* Link(uint8_t byte3, const std::vector<uint8_t>& bytes7to15) {
        TTOLKTxRec* rec = dimmer->NewSens(dimmer->ObjectOfIndex(0), button);
        if (!rec) return nullptr;
        uint8_t* d = rec->Data();
        d[3] = byte3;
        std::copy(bytes7to15.begin(), bytes7to15.end(), d + 7);
        return rec;
    }
    static std::vector<uint8_t> Bytes(const TTOLKTxRec& rec) { return {rec.Data(), rec.Data() + 16}; }

    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
    std::unique_ptr<TTOLKElementDimm1> dimmer = Dimmer();
};
