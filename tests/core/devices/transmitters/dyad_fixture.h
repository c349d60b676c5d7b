#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/devices/transmitters/element_dyad.h"
#include "core/model/element_list.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_device.h"

// A project of two-in-two-out devices (inputs 0 and 1, outputs 2 and 3) in English, with room
// for four records in each link memory and a firmware that offers every loss-of-signal action.
class DyadTest : public ::testing::Test {
protected:
    TTOLKElements project;
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();

    void SetUp() override {
        LoadEnglishWith("");
        services.project = &project;
    }

    TTOLKElementDyad* AddDyad(int32_t id, int32_t firmware = 0x0300) {
        auto e = MakeProjectDevice<TTOLKElementDyad>(id, 4);
        e->ElementClassType = ectDyad;
        e->MemTx.Mem.assign(64, 0xFF);
        e->MemTx.Length = 64;
        e->MemBase.Mem.assign(32, 0);
        e->MemBase.Mem[14] = static_cast<uint8_t>(firmware >> 8);
        e->MemBase.Mem[15] = static_cast<uint8_t>(firmware);
        e->MemBase.Length = 32;
        for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
            o->ObjType = o->Index < 2 ? 65 : 1;
            o->MemConfig = {static_cast<uint8_t>(o->ObjType), 0};
        }
        return static_cast<TTOLKElementDyad*>(project.Add(std::move(e)));
    }

    // A device of another kind that takes remote control, to stand in the repeater lists.
    TTOLKElement* AddRepeater(int32_t id, const std::string& label) {
        auto e = MakeProjectDevice<TTOLKElement>(id, 0);
        e->NastavNazev(-1, label);
        return project.Add(std::move(e));
    }

    static std::vector<uint8_t> Bytes(const TTOLKTxRec* record) {
        if (!record || !record->Data()) return {};
        return std::vector<uint8_t>(record->Data(), record->Data() + record->Length());
    }

    static std::vector<uint8_t> Route(const TTOLKTxRec* record) {
        const std::vector<uint8_t> b = Bytes(record);
        return b.size() >= 16 ? std::vector<uint8_t>(b.begin() + 10, b.end()) : b;
    }
};
