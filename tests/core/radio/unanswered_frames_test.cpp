#include <gtest/gtest.h>

#include <chrono>

#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "tests/core/radio/real_time_rig.h"
#include "tests/sim/transceiver_link.h"

// A transceiver whose frames the program leaves unanswered: the program drops a control
// answer it cannot write within 40 ms (a busy machine) and sends none at all while the
// acknowledgements are slow or the debug command has switched them off. The transceiver
// then sends its frame again and goes on, so opening never hangs on one lost answer.

namespace {

TEST(UnansweredFrames, KernelOpensOnItsThreadWithControlAnswersOff) {
    RealTimeContext realTime;

    TransceiverLink link(TransceiverLink::Kind::Pty);
    ASSERT_TRUE(link.Valid());
    link.sim.SetIdentity(8, 0x40, 0x0A0B0C);
    link.StartBackground();
    {
        TRF868ComKernel kernel;
        realTime.pump->kernel = &kernel;
        kernel.SetSetupString(link.SetupString());
        EXPECT_EQ(kernel.DebugCmd(10, 0), 1);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_GT(kernel.Open(false), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(kernel.GetDeviceID(), 0x0A0B0C);
        EXPECT_EQ(link.sim.ProgramControls(), "") << "the program answered nothing";
        EXPECT_EQ(kernel.Close(), 0);
        realTime.pump->kernel = nullptr;
    }
    link.StopBackground();
}

}  // namespace
