// A busy Find on the simulated air with the window core's own kernels: two hundred devices answer
// at once, and the transceiver stays the connection it was. On a busy machine the program leaves
// some of the transceiver's frames unacknowledged (an answer it cannot write within 40 ms is
// dropped, and none is sent while the acknowledgements run slow); the transceiver sends such a
// frame again and goes on, so its register answers keep coming, the kernel's monitor never takes
// it for silent and never opens it again. (A transceiver that waited for ever for the lost
// acknowledgement would queue every later register answer behind it: silent to the monitor.)
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/device_services.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/platform/date_time.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/z9_frame.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/search_view.h"
#include "core/workspace/view_modes.h"
#include "tests/core/workspace/search_view_on_the_air.h"
#include "tests/sim/sim_radio_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kInterface = 0xE01234;
constexpr int kDevices = 200;

class BusyFindOnTheAir : public SearchViewAirBase {
protected:
    BusyFindOnTheAir() : SearchViewAirBase(kInterface) {}

    void SetUp() override {
        // Devices in the transceiver's reach, each answering the search in its slot.
        std::vector<int32_t> ids;
        for (int i = 0; i < kDevices; ++i) ids.push_back(0x2F0100 + i * 7);
        PutOnTheAir(ids);
        for (int i = 0; i < kDevices; ++i)
            air.SetRange(kInterface, devices[static_cast<size_t>(i)]->AirId(), true, static_cast<int8_t>(-50 - i % 30));
        // The transceiver goes by the test's clock: it sends a frame the program did not
        // acknowledge again after 100 ms, as a real one does. A reopen starts a fresh line.
        rig.link.sim.clockMs = [] { return TestCtx().clock->TickMs(); };
        rig.link.freshLineOnConnect = true;
        ShowSearchView();
    }

    bool SearchRuns() const { return core->SnifferKernel->SearchSetup.State != 0; }

    // Runs on while watching the register slot: the longest time it went without an answer.
    bool RunWatching(const std::function<bool()>& done, int limitMs) {
        TRF868ComKernel& kernel = *core->KomKernel;
        return RunUntil(
            [&] {
                if (kernel.Opened()) longestSilence = std::max(longestSilence, kernel.Driver->GetLastInChangeAge(kRegisterSlot));
                return done();
            },
            limitMs);
    }

    uint32_t longestSilence = 0;
};

TEST_F(BusyFindOnTheAir, TheTransceiverAnswersItsRegisterReadsThroughoutAndIsNeverReopened) {
    TRF868ComKernel& kernel = *core->KomKernel;
    ASSERT_GT(core->SnifferKernel->ComOpen(false), 0);
    ASSERT_TRUE(RunUntil([&] { return Ctx().RFInterfaceDevID == kInterface && core->RFInterfaceReady; }, 4000));
    const TDateTime connectedAt = core->StartTime;
    view->Refresh(true);
    ASSERT_TRUE(view->Controls().FindEnabled);

    // Find three times; the first finds everybody at once, answers coming back to back, while
    // for a moment the program acknowledges none of the transceiver's frames.
    for (int find = 0; find < 3; ++find) {
        SCOPED_TRACE(find);
        view->SearchFindStart();
        ASSERT_TRUE(RunWatching([&] { return SearchRuns(); }, 2000));
        if (find == 0) {
            kernel.DrvData.DisableControlFrame = true;
            RunWatching([] { return false; }, 300);
            kernel.DrvData.DisableControlFrame = false;
        }
        ASSERT_TRUE(RunWatching([&] { return !SearchRuns(); }, 60000));
    }
    const auto answered = std::count_if(devices.begin(), devices.end(), [](const auto& d) { return d->searchAnswers > 0; });
    EXPECT_EQ(answered, kDevices) << "the air was busy with answers";
    // On past the monitor's whole window (16 to 32 s without an answer).
    RunWatching([&] { return kernel.Reopens() > 0; }, 36000);

    const auto period = static_cast<uint32_t>(kernel.MonitorPeriod);
    EXPECT_LE(longestSilence, 2 * period) << "a register read went unanswered for " << longestSilence << " ms";
    EXPECT_EQ(kernel.Reopens(), 0u);
    EXPECT_EQ(core->StartTime, connectedAt) << "the connection stayed all along";
    EXPECT_EQ(shell.Logged(LngText(nullptr, "StatusBar/Reopened")), 0);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
