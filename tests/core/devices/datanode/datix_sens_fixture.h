#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_notes.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/devices/datanode/element_datix.h"
#include "core/model/element_class_type.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"

// What the data node of a link test holds.
struct DatixSensNodeSpec {
    int32_t fwVer = 0x0118;
    int32_t maxVar = 4;
    bool withCapacity = true;
};

// A data node with its data channel (index 0) and a relay; three transmit templates (the second
// with a note), variable 1 an enumerated INT32 named "Level", variable 2 an unnamed UINT32 whose
// name is the note "Counter" of its data channel; and a two-channel transmitter.
class DatixSensTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    static std::unique_ptr<TTOLKElementDatix> Node(const DatixSensNodeSpec& s = {}) {
        ActorDeviceSpec spec;
        spec.id = 0xAE0102;
        spec.classType = ectDatix;
        spec.fwVer = s.fwVer;
        spec.channels = {{24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0x80}};
        spec.config.assign(256, 0xFF);
        auto node = MakeActorDevice<TTOLKElementDatix>(spec);
        TTOLKCfgRecord::Head list;
        if (s.withCapacity) {
            TTOLKCfgRecord* caps = TTOLKCfgRecord::AddRec(list, kDatixRecCapacity, 1);
            caps->SetHeaderLen(7);
            const uint8_t capacity[] = {3, 2, static_cast<uint8_t>(s.maxVar), 64, 8, 16};
            for (int i = 0; i < 6; ++i) caps->SetHeaderData(i, capacity[i]);
        }
        for (const char* text : {"ON", "OFF", "HI"}) {
            const std::string t(text);
            TTOLKCfgRecord::AddRec(list, kDatixRecTxMsg, 1000)
                ->WriteData(std::vector<uint8_t>(t.begin(), t.end()), static_cast<int32_t>(t.size()));
        }
        TDatixVariable level = TDatixVariable::New(kDatixVarINT32);
        level.Enum = {1, 2, 3};
        level.Name = "Level";
        EXPECT_TRUE(DatixEncodeVariable(level, *TTOLKCfgRecord::AddRec(list, kDatixRecVariable, 1000)));
        EXPECT_TRUE(DatixEncodeVariable(TDatixVariable::New(kDatixVarUINT32),
                                        *TTOLKCfgRecord::AddRec(list, kDatixRecVariable, 1000)));
        EXPECT_GT(TTOLKCfgRecord::EnCodeCfgMem(list, node.get(), kDatixCfgBaseAddr), 0);
        node->MemConfig.State = msRead;
        TTOLKObject* data = node->ObjectOfIndex(0);
        data->SetSubChannel(DatixNoteCode(kDatixRecTxMsg, 2), kDatixRecTxMsg, "switch off");
        data->SetSubChannel(DatixNoteCode(kDatixRecVariable, 2), kDatixRecVariable, "Counter");
        return node;
    }

    // A new link from the transmitter's second channel to the node's data channel, bytes 8-15 as given.
    TTOLKTxRec* Link(TTOLKElementDatix& node, std::vector<uint8_t> tail = {}) {
        TTOLKTxRec* rec = node.NewSens(node.ObjectOfIndex(0), button);
        EXPECT_NE(rec, nullptr);
        if (!rec) return nullptr;
        for (size_t i = 0; i < tail.size() && i < 8; ++i) rec->Data()[8 + i] = tail[i];
        return rec;
    }
    static std::vector<uint8_t> Bytes(const TTOLKTxRec& rec) { return {rec.Data(), rec.Data() + 16}; }

    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};
