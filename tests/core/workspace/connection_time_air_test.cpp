// The connection's time on the status bar, with the window core's own kernels on the
// transceiver simulator: a Write all over the air leaves it running; the kernel's own reopen of a
// transceiver gone silent starts it again and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/platform/date_time.h"
#include "core/radio/com_kernel.h"
#include "core/workspace/main_window_core.h"
#include "tests/core/workspace/one_device_on_the_air.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using ConnectionTimeOnTheAir = OneTypicalDeviceTest;

TEST_F(ConnectionTimeOnTheAir, AWriteAllKeepsItRunningAndTheKernelsReopenStartsItAgainAndIsSaid) {
    const std::string reopened = LngText(nullptr, "StatusBar/Reopened");
    ASSERT_TRUE(Connect());
    const TDateTime connectedAt = core->StartTime;
    ASSERT_NE(TakeInDevice(), nullptr);
    ASSERT_EQ(LineAfter([&] { return !core->TakeInRun.Running(); }), "Devices taken in: read 1, failed 0");
    TestCtx().messages->answers = {mrYes};
    commands->ToolWriteAllClick();
    ASSERT_EQ(LineAfter([&] { return !core->WriteAllRun.Running(); }), "Write all: devices written 1, failed 0");
    EXPECT_EQ(core->StartTime, connectedAt) << "the connection stayed all along";
    EXPECT_EQ(shell.Logged(reopened), 0);

    // The transceiver stops answering its register reads: after 16 to 32 s the monitor closes and
    // opens it again, and it answers once more.
    TRF868ComKernel& kernel = *core->KomKernel;
    const TRF868ComKernel::TCKStatus windowHandler = kernel.OnStatus;
    kernel.OnStatus = [&](TRF868ComKernel& sender, TDRVSTATE state, int32_t error) {
        if (state == dstClosed) rig.link.sim.SetRegisterAnswers(true);
        windowHandler(sender, state, error);
    };
    rig.link.sim.SetRegisterAnswers(false);
    const bool back = RunUntil([&] { return kernel.Reopens() == 1 && core->ComOpened; }, 40000);
    kernel.OnStatus = windowHandler;
    ASSERT_TRUE(back);
    EXPECT_GT((core->StartTime - connectedAt) * kMsPerDay, 16000.0) << "the time starts at the reopen";
    EXPECT_EQ(shell.Logged(reopened), 1);
    EXPECT_EQ(shell.status[kStatusPanelLog], reopened);
    RunUntil([] { return false; }, 1200);
    EXPECT_EQ(shell.status[kStatusPanelConnection], "0:00:01");
    EXPECT_EQ(shell.Logged(reopened), 1) << "said once";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
