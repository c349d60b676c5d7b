#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/actors/element_dimm1.h"
#include "core/model/element_class_type.h"
#include "core/model/link_record.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"

// A second-generation four-channel dimmer (channels 0 and 2 set levels, 1 and 3 colour
// temperatures, ramp byte 0x23, low-level time code 10) with its DALI controller, and a push-button
// transmitter.
class Dimm2LinkTest : public ::testing::Test {
protected:
    static constexpr uint8_t kRamp = 0x23;
    void SetUp() override { LoadEnglishWith(""); }

    static std::vector<uint8_t> Channel(bool colour) { return {0x04, 0x80, static_cast<uint8_t>(colour ? 0xC0 : 0x00), kRamp, 0, 0, 10}; }

    static std::unique_ptr<TTOLKElementDimm1> Dimmer(int32_t fwVer = 0x0500, std::vector<uint8_t> config = {}) {
        ActorDeviceSpec spec;
        spec.id = 0x320000;
        spec.classType = ectDimm1;
        spec.fwVer = fwVer;
        spec.channels = {Channel(false), Channel(true), Channel(false), Channel(true), {0x08, 0x80, 0, 0, 0, 0}};
        spec.config = std::move(config);
        return MakeActorDevice<TTOLKElementDimm1>(spec);
    }

    // A link record of the dimmer from the transmitter's button with bytes 7..15.
    TTOLKTxRec* Record(const std::vector<uint8_t>& bytes7to15) {
        TTOLKTxRec* rec = dimmer->NewSens(dimmer->ObjectOfIndex(0), button);
        if (!rec || !rec->Data()) return nullptr;
        std::copy(bytes7to15.begin(), bytes7to15.end(), rec->Data() + 7);
        return rec;
    }
    std::vector<uint8_t> Bytes(const TTOLKTxRec& rec, int first = 7, int count = 9) const {
        return {rec.Data() + first, rec.Data() + first + count};
    }

    std::unique_ptr<TTOLKElementDimm1> dimmer = Dimmer();
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};
