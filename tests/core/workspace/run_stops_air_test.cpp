// A run over the air stopped with the transceiver: the window core's own kernels on the
// transceiver simulator. Disconnect pressed during Write all says the run stopped and what is
// left, on the status bar and in the text log; a transceiver that goes silent during Write changes
// is lost, and the loss names the run and what is left, in its message, on the status bar and in
// the text log. Connected again, the work left is done and ends with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/memory_image.h"
#include "core/model/element.h"
#include "core/model/text_helpers.h"
#include "core/radio/com_kernel.h"
#include "core/radio/element_work.h"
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
    // Connected, the device taken in and read; null when any of it failed.
    TTOLKElement* ConnectedWithTheDeviceRead() {
        if (!Connect()) return nullptr;
        TTOLKElement* device = TakeInDevice();
        const bool read = device && LineAfter([&] { return !core->TakeInRun.Running(); }) ==
                                        "Devices taken in: read 1, failed 0";
        return read ? device : nullptr;
    }
    std::string Said(const char* key) const {
        const std::string text = StrReplace(LngText(nullptr, key), "%i", TransceiverPlace(core->KomKernel->GetSetupString()), true);
        return StrReplace(StrReplace(text, "%n", "1", true), "%c", "1", true);
    }
};

TEST_F(RunStopsOnTheAir, ADisconnectDuringWriteAllSaysTheRunStoppedAndConnectFinishesIt) {
    TTOLKElement* device = ConnectedWithTheDeviceRead();
    ASSERT_NE(device, nullptr);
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
    TTOLKElement* device = ConnectedWithTheDeviceRead();
    ASSERT_NE(device, nullptr);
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

// A run cut by a Disconnect or by the loss of the transceiver while its device is in its session:
// the device was interrupted, it did not fail. Its session ends neither "Not responding" nor with
// a failure line, the run's end says it stopped and counts the device as left, the status bar
// never shows the run's progress beside "Disconnected", and Connect finishes the work.
enum class RunCommand { ReadAll, WriteChanges, WriteAll };

struct CutCase {
    const char* name;
    RunCommand command;
    TReadAllRun TMainWindowCore::*run;
    const char* progressKey;
    const char* summary;
    bool lost;  // the transceiver goes silent (else Disconnect is pressed)
    const char* endKey;  // what says the end of the connection: the run's stop, or the loss
};

class RunCutOnTheAir : public RunStopsOnTheAir, public testing::WithParamInterface<CutCase> {
protected:
    void StartRun(TTOLKElement& device) {
        switch (GetParam().command) {
            case RunCommand::ReadAll:
                TestCtx().messages->answers = {mrYes};
                commands->MenuKomDownloadClick();
                break;
            case RunCommand::WriteAll:
                TestCtx().messages->answers = {mrYes};
                commands->ToolWriteAllClick();
                break;
            case RunCommand::WriteChanges:
                // Enough to write that the session is still at it when the transceiver goes.
                for (int32_t m : {0, 1, 3, 4, 5, 6, 7})
                    if (TTOLKMem* mem = device.GetMemP(m); mem && !mem->Mem.empty()) mem->State = msChange;
                commands->MenuKomUploadClick();
                break;
        }
    }
    // A line of the run's progress ("Write all: 0 of 1 devices done - ...").
    bool IsProgress(const std::string& line) const {
        const std::string text = LngText(nullptr, GetParam().progressKey);
        return line.rfind(text.substr(0, text.find("%d")), 0) == 0 && line.find(" of ") != std::string::npos;
    }
};

TEST_P(RunCutOnTheAir, TheDeviceUnderWayIsLeftNotFailedAndConnectFinishesIt) {
    const CutCase& c = GetParam();
    TTOLKElement* device = ConnectedWithTheDeviceRead();
    ASSERT_NE(device, nullptr);
    std::vector<std::string> besideDisconnected;
    shell.onStatus = [&] {
        const std::string& line = shell.status[kStatusPanelLog];
        if (shell.status[kStatusPanelConnection] == LngText(nullptr, "StatusBar/Disconnected") && IsProgress(line))
            besideDisconnected.push_back(line);
    };
    TReadAllRun& run = (*core).*c.run;
    StartRun(*device);
    ASSERT_TRUE(UnderWay(run));
    ASSERT_TRUE(RunUntil([&] { return IsProgress(shell.status[kStatusPanelLog]); }, 2000)) << shell.status[kStatusPanelLog];
    const size_t before = shell.traffic.size();

    if (c.lost) {
        const size_t messages = TestCtx().messages->shown.size();
        rig.link.sim.SetSilent(true);
        ASSERT_TRUE(RunUntil([&] { return TestCtx().messages->shown.size() > messages; }, 30000)) << "the loss is said";
    } else {
        commands->ToolConnectClick();
        ASSERT_FALSE(core->ComOpened);
    }
    const std::string endLine = shell.status[kStatusPanelLog];
    EXPECT_EQ(endLine, Said(c.endKey)) << "the run under way, its device not done";
    ASSERT_TRUE(RunUntil([&] { return !run.Running(); }, 30000));
    RunUntil([] { return false; }, 2000);
    const std::vector<std::string> said(shell.traffic.begin() + static_cast<long>(before), shell.traffic.end());
    EXPECT_EQ(std::count(said.begin(), said.end(), c.summary), 1) << testing::PrintToString(said);
    for (const std::string& line : said)
        EXPECT_NE(line.rfind(device->IDhexStr(1) + " ", 0), 0u) << "no failure of the device: " << line;
    EXPECT_EQ(device->CMDIState, stCMDIOff) << "interrupted, not lost";
    EXPECT_EQ(shell.status[kStatusPanelLog], endLine) << "the line that said the stop keeps the status bar";
    EXPECT_TRUE(besideDisconnected.empty()) << testing::PrintToString(besideDisconnected);

    if (c.lost) rig.link.sim.SetSilent(false);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(RunUntil([&] { return !core->ResumeRun.Running() && core->RFKernel->GetLastPrvek() == nullptr; }, 30000));
    EXPECT_EQ(shell.status[kStatusPanelLog], "Work resumed after Connect: devices done 1, failed 0");
    EXPECT_EQ(device->CMDIState, stCMDIOff);
    EXPECT_EQ(core->RFKernel->GetElementState(device, false) & kWorkToLogIn, 0) << "nothing left to do";
    shell.onStatus = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunCutOnTheAir,
    testing::Values(CutCase{"WriteAllDisconnected", RunCommand::WriteAll, &TMainWindowCore::WriteAllRun,
                            "ReadAll/WriteAllProgress", "Write all stopped: devices written 0, failed 0, left 1", false,
                            "ReadAll/WriteAllStopped"},
                    CutCase{"ReadAllDisconnected", RunCommand::ReadAll, &TMainWindowCore::ReadAllRun, "ReadAll/Progress",
                            "Read all stopped: devices read 0, failed 0, left 1", false, "ReadAll/Stopped"},
                    CutCase{"ReadAllLost", RunCommand::ReadAll, &TMainWindowCore::ReadAllRun, "ReadAll/Progress",
                            "Read all stopped: devices read 0, failed 0, left 1", true, "Messages/ConnectionLostReadAll"},
                    CutCase{"WriteChangesLost", RunCommand::WriteChanges, &TMainWindowCore::WriteRun,
                            "ReadAll/WriteProgress", "Write changes stopped: devices written 0, failed 0, left 1", true,
                            "Messages/ConnectionLostWriteChanges"}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace VORNA_UNITY_ID
