// A device's own Read over the air while a change of it waits to be written: the popup menu's
// Read and Ctrl+R ask first, as Read all does, read nothing on No and read the device on Yes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_popup_commands.h"
#include "tests/core/workspace/one_device_on_the_air.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kInterface = 0x123456;
constexpr int32_t kDevice = 0x2A0201;

struct Case {
    const char* what;
    bool ctrlR;  // else the popup menu's Read
    int answer;
    bool read;
};

class ReadDeviceOnTheAir : public testing::TestWithParam<Case>, protected OneDeviceOnTheAir {
protected:
    ReadDeviceOnTheAir() : OneDeviceOnTheAir(kInterface, kDevice) {}
    void SetUp() override { StartWithTheDevice(); }
    void TearDown() override { StopCore(); }
};

// The device read, then a setting changed (not written). Its Read asks whether to overwrite the
// change: on No or Cancel no session starts, the change and its mark stay, no line is told; on
// Yes the device is read with its line and the change gives way to what the device holds.
TEST_P(ReadDeviceOnTheAir, AChangeWaitingIsOverwrittenOnlyOnYes) {
    const Case& c = GetParam();
    ASSERT_TRUE(Connect());
    TTOLKElement* device = TakeInDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(LineAfter([&] { return !core->TakeInRun.Running(); }), "Devices taken in: read 1, failed 0");
    ASSERT_TRUE(sim.memory.mems[1].has_value());
    ASSERT_EQ(device->MemConfig.Mem, sim.memory.mems[1]->bytes);

    device->MemConfig.Mem[2] ^= 0xFF;
    device->MemConfig.State = msChange;
    const std::vector<uint8_t> changed = device->MemConfig.Mem;
    ASSERT_TRUE(TTOLKKernel::ChangesWaiting(*device));
    const size_t sessionsBefore = sim.session.log.size();
    const std::string lineBefore = shell.status[kStatusPanelLog];
    TestCtx().messages->shown.clear();
    TestCtx().messages->answers = {c.answer};
    if (c.ctrlR) {
        core->DeviceReadWrite(device, true);
    } else {
        core->PopupElement = device;
        core->PopupObject = device->Objects.get();
        popup->ReadAllClick();
    }
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, LngGetTextRepl(nullptr, "Messages/ReadDeviceSure", "%i", "2A0201"));

    if (!c.read) {
        EXPECT_TRUE(core->DeviceRuns.empty()) << "nothing is followed";
        EXPECT_EQ(LineLater(), lineBefore) << "nothing is told";
        EXPECT_EQ(sim.session.log.size(), sessionsBefore) << "no session";
        EXPECT_EQ(device->MemConfig.Mem, changed);
        EXPECT_EQ(device->MemConfig.State, msChange) << "the change still waits to be written";
        EXPECT_EQ(device->Objects->MemConfigState, msRead) << "the clicked channel is not read either";
        return;
    }
    EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), "Read 2A0201: done");
    EXPECT_GT(sim.session.log.size(), sessionsBefore);
    EXPECT_EQ(device->MemConfig.Mem, sim.memory.mems[1]->bytes) << "what the device holds";
    EXPECT_FALSE(TTOLKKernel::ChangesWaiting(*device));
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "asked once";
}

INSTANTIATE_TEST_SUITE_P(
    PopupOrCtrlR, ReadDeviceOnTheAir,
    testing::Values(Case{"Popup_No", false, mrNo, false}, Case{"Popup_Cancel", false, mrCancel, false},
                    Case{"Popup_Yes", false, mrYes, true}, Case{"CtrlR_No", true, mrNo, false},
                    Case{"CtrlR_Yes", true, mrYes, true}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace

}  // namespace VORNA_UNITY_ID
