// The data node setup dialog's result over the radio road: the simulated node on the air behind
// the transceiver simulator on a pseudo-terminal, with the real message layer and session kernel
// on the manual clock. What OK marks is written by the session and the node then holds, byte for
// byte, what the program holds.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/radio/session_object_serve.h"
#include "tests/sim/sim_device_objects.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include <memory>
#include <vector>

#include "gui/devices/datanode/datix_setup_form.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class DatixSetupOnline : public ::testing::Test {
protected:
    SessionRig t;
    SimDeviceObjects sim;
    std::unique_ptr<TTOLKElementDatix> node;

    void SetUp() override {
        LoadEnglishWith("");
        t.dataAnswer = -1;  // the kernel takes the replies itself
        node = DatixSetupNode();
        node->ID = SessionRig::kDevice;
        node->ArrayIdent = 2;
        node->CMDIMode = cmdiNormal;
        // The node holds what the program read from it, in an earlier session.
        node->MemBase.ReadDate = node->MemConfig.ReadDate = 46000.5;
        for (TTOLKObject* o = node->Objects.get(); o; o = o->Next()) o->ConfigTaken = true;
        t.device.EnableMemories();
        t.device.memory.Set(kMemConfig, node->MemConfig.Mem);
        for (const TTOLKObject* o = node->Objects.get(); o; o = o->Next()) {
            SimDeviceObjects::Object object;
            object.config = o->MemConfig;
            sim.objects.push_back(object);
        }
        t.device.session.requestHandlers.push_back(sim.Handler());
        ASSERT_TRUE(t.Open());
    }

    // Writes what is marked changed, as "Write changes" does, until the node is idle again.
    bool WriteChanges() {
        t.kernel->SetElementState(node.get(), 64, true);
        return t.RunUntil(
            [&] {
                if (t.Idle()) t.kernel->GetElementState(node.get(), true);
                if (!t.Idle() || node->MemConfig.State != msRead) return false;
                for (const TTOLKObject* o = node->Objects.get(); o; o = o->Next())
                    if (o->MemConfigState != msRead) return false;
                return true;
            },
            60000);
    }
};

TEST_F(DatixSetupOnline, WhatOkStoresReachesTheNodeByteForByte) {
    const std::vector<uint8_t> before = node->MemConfig.Mem;
    {
        TDatixSetupForm form(nullptr, *node, true, 0);
        form.show();
        // A template changes the data channel and the first relay; a new variable with a note
        // changes the record list of the configuration memory.
        form.TemplateCombo->addItem("(hall);OC0=1855AA;OC1=0181;");
        emit form.TemplateCombo->activated(form.TemplateCombo->count() - 1);
        TTOLKCfgRecord* added = TTOLKCfgRecord::AddRec(form.State.CfgRec, kDatixRecVariable, 1000);
        ASSERT_NE(added, nullptr);
        added->WriteData(std::vector<uint8_t>{'z', 'z'}, 1);
        form.State.ChangeCfgMem = true;
        form.OKButton->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
    }
    ASSERT_EQ(node->MemConfig.State, msChange);
    ASSERT_NE(node->MemConfig.Mem, before) << "the new variable is in the image";
    ASSERT_EQ(node->ObjectOfIndex(0)->MemConfigState, msChange);
    ASSERT_TRUE(WriteChanges());

    const std::optional<SimMemory>& written = t.device.memory.mems[kMemConfig];
    ASSERT_TRUE(written.has_value());
    ASSERT_GE(written->bytes.size(), node->MemConfig.Mem.size());
    EXPECT_EQ(std::vector<uint8_t>(written->bytes.begin(), written->bytes.begin() + node->MemConfig.Mem.size()),
              node->MemConfig.Mem);
    size_t i = 0;
    for (const TTOLKObject* o = node->Objects.get(); o; o = o->Next(), ++i)
        EXPECT_EQ(sim.objects[i].config, o->MemConfig) << "object " << i;
    EXPECT_EQ(sim.objects[0].config[0], 0x18);
    EXPECT_EQ(sim.objects[0].config[1], 0x55);
    EXPECT_EQ(sim.objects[4].config, (std::vector<uint8_t>{0x01, 0x81}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
