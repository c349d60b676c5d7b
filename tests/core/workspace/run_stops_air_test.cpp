// A run over the air stopped with the transceiver: the window core's own kernels on the
// transceiver simulator. Disconnect pressed during Write all says the run stopped and what is
// left, on the status bar and in the text log; a transceiver that goes silent during Write changes
// is lost, and the loss names the run and what is left, in its message, on the status bar and in
// the text log. Connected again, the work left is done and ends with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/memory_image.h"
#include "core/model/element.h"
#include "core/model/text_helpers.h"
#include "core/radio/com_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/transceiver_failure_text.h"
#include "tests/core/workspace/one_device_on_the_air.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Disconnected, the transceiver's line starts afresh with the next connection.
class RunStopsOnTheAir : public OneTypicalDeviceTest {
protected:
    RunStopsOnTheAir() : OneTypicalDeviceTest(true) {}

    // The run's one device in its session, some of its work done.
    bool UnderWay(const TReadAllRun& run) {
        return RunUntil([&] { return core->RFKernel->GetLastPrvek() != nullptr; }, 10000) &&
               (RunUntil([] { return false; }, 300), run.Running() && core->RFKernel->GetLastPrvek() != nullptr);
    }
    std::string Said(const char* key) const {
        const std::string text = StrReplace(LngText(nullptr, key), "%i", TransceiverPlace(core->KomKernel->GetSetupString()), true);
        return StrReplace(StrReplace(text, "%n", "1", true), "%c", "1", true);
    }
};

TEST_F(RunStopsOnTheAir, ADisconnectDuringWriteAllSaysTheRunStoppedAndConnectFinishesIt) {
    ASSERT_TRUE(Connect());
    TTOLKElement* device = TakeInDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(LineAfter([&] { return !core->TakeInRun.Running(); }), "Devices taken in: read 1, failed 0");
    TestCtx().messages->answers = {mrYes};
    commands->ToolWriteAllClick();
    ASSERT_TRUE(UnderWay(core->WriteAllRun));

    commands->ToolConnectClick();
    ASSERT_FALSE(core->ComOpened);
    const std::string stopped = Said("ReadAll/WriteAllStopped");
    EXPECT_EQ(shell.status[kStatusPanelConnection], LngText(nullptr, "StatusBar/Disconnected"));
    EXPECT_EQ(shell.status[kStatusPanelLog], stopped);
    EXPECT_EQ(shell.Logged(stopped), 1);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "only the question of Write all: no message for a Disconnect";
    EXPECT_EQ(LineLater(), stopped) << "the status bar keeps it while disconnected";

    ASSERT_TRUE(Connect());
    const bool ended = RunUntil([&] { return !core->WriteAllRun.Running() && !core->ResumeRun.Running() &&
                                             core->RFKernel->GetLastPrvek() == nullptr; },
                                30000);
    ASSERT_TRUE(ended);
    const std::string end = shell.status[kStatusPanelLog];
    EXPECT_TRUE(end == "Write all: devices written 1, failed 0" || end == "Work resumed after Connect: devices done 1, failed 0")
        << end;
    EXPECT_EQ(shell.Logged(stopped), 1) << "said once";
}

TEST_F(RunStopsOnTheAir, ATransceiverLostDuringWriteChangesNamesTheRunAndWhatIsLeft) {
    ASSERT_TRUE(Connect());
    TTOLKElement* device = TakeInDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(LineAfter([&] { return !core->TakeInRun.Running(); }), "Devices taken in: read 1, failed 0");
    device->MemConfig.State = msChange;
    commands->MenuKomUploadClick();
    ASSERT_TRUE(core->WriteRun.Running());
    ASSERT_TRUE(RunUntil([&] { return core->RFKernel->GetLastPrvek() != nullptr; }, 10000));

    rig.link.sim.SetSilent(true);
    ASSERT_TRUE(RunUntil([&] { return !TestCtx().messages->shown.empty(); }, 30000)) << "the loss is said";
    const std::string lost = Said("Messages/ConnectionLostWriteChanges");
    EXPECT_EQ(TestCtx().messages->shown.back().text, lost);
    EXPECT_EQ(shell.status[kStatusPanelLog], lost);
    EXPECT_EQ(shell.Logged(lost), 1);
    EXPECT_FALSE(core->ComOpened);
    RunUntil([] { return false; }, 4000);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "said once";
    EXPECT_EQ(shell.status[kStatusPanelLog], lost) << "the status bar keeps the loss";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
