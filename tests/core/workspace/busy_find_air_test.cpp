// A busy Find on the simulated air with the window core's own kernels: many devices answer at
// once, and the transceiver stays the connection it was; its register reads go on being
// answered, so the kernel's monitor never takes it for silent and never opens it again.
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
#include "tests/core/workspace/window_core_on_the_air.h"
#include "tests/sim/sim_radio_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kInterface = 0xE01234;
constexpr int kDirect = 48;
constexpr int kRepeaters = 4;
constexpr int kBehindEach = 6;

class BusyFindOnTheAir : public testing::Test, protected WindowCoreOnTheAir {
protected:
    BusyFindOnTheAir() : WindowCoreOnTheAir(kInterface) {}

    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        air.SetDefaultRange(false);
        // Relays and dimmers in the transceiver's reach, each answering the search in its slot;
        // repeaters among them with devices behind, whose answers they carry on.
        for (int i = 0; i < kDirect; ++i) Add(0x2F0100 + i, kInterface, -50 - i % 30);
        for (int r = 0; r < kRepeaters; ++r) {
            const int32_t repeater = 0x230100 + r;
            Add(repeater, kInterface, -58)->SetRepeater(true);
            for (int i = 0; i < kBehindEach; ++i) Add(0x3A0100 + r * 16 + i, repeater, -70);
        }
        view = std::make_unique<TSearchView>(*core);
        core->TickSteps.SearchViewRefresh = [this](bool accepted) { view->Refresh(accepted); };
        core->StartTimers();
        core->SetViewMode(kViewSearch, 0);
    }
    void TearDown() override {
        core->TickSteps.SearchViewRefresh = nullptr;
        if (core->KomKernel->Opened()) core->KomKernel->Close();
    }

    SimRadioDevice* Add(int32_t id, int32_t heardBy, int8_t rssi) {
        devices.push_back(std::make_unique<SimRadioDevice>(id));
        air.Attach(*devices.back());
        air.SetRange(heardBy, id, true, rssi);
        return devices.back().get();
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

    std::vector<std::unique_ptr<SimRadioDevice>> devices;
    std::unique_ptr<TSearchView> view;
    uint32_t longestSilence = 0;
};

TEST_F(BusyFindOnTheAir, TheTransceiverAnswersItsRegisterReadsThroughoutAndIsNeverReopened) {
    TRF868ComKernel& kernel = *core->KomKernel;
    ASSERT_GT(core->SnifferKernel->ComOpen(false), 0);
    ASSERT_TRUE(RunUntil([&] { return Ctx().RFInterfaceDevID == kInterface && core->RFInterfaceReady; }, 4000));
    const TDateTime connectedAt = core->StartTime;
    view->Refresh(true);
    ASSERT_TRUE(view->Controls().FindEnabled);

    // Find three times; the first finds everybody at once, answers coming back to back.
    for (int find = 0; find < 3; ++find) {
        SCOPED_TRACE(find);
        view->SearchFindStart();
        ASSERT_TRUE(RunWatching([&] { return SearchRuns(); }, 2000));
        ASSERT_TRUE(RunWatching([&] { return !SearchRuns(); }, 60000));
    }
    const auto answered = std::count_if(devices.begin(), devices.end(), [](const auto& d) { return d->searchAnswers > 0; });
    EXPECT_EQ(answered, static_cast<long>(devices.size())) << "the air was busy with answers";
    // On past the monitor's whole window (16 to 32 s without an answer).
    RunWatching([] { return false; }, 36000);

    const auto period = static_cast<uint32_t>(kernel.MonitorPeriod);
    EXPECT_LE(longestSilence, 2 * period) << "a register read went unanswered for " << longestSilence << " ms";
    EXPECT_EQ(kernel.Reopens(), 0u);
    EXPECT_EQ(core->StartTime, connectedAt) << "the connection stayed all along";
    EXPECT_EQ(std::count(shell.traffic.begin(), shell.traffic.end(), LngText(nullptr, "StatusBar/Reopened")), 0);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
