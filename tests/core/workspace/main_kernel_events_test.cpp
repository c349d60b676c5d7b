#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/app_mode_flags.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/radio_message.h"
#include "core/radio/com_drv_data.h"
#include "core/radio/com_drv_thread.h"
#include "core/radio/com_kernel.h"
#include "core/radio/message_logger.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/read_all_run.h"
#include "core/workspace/transceiver_failure_text.h"
#include "core/model/text_helpers.h"
#include "tests/core/workspace/core_on_fake_transceiver.h"
#include "tests/core/workspace/fake_main_transceiver.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/support/project_builder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The identification window, active as the test says, keeping what it was offered.
class OfferedIdentForm final : public IIdentFormPort {
public:
    explicit OfferedIdentForm(std::vector<std::pair<uint8_t, TTOLKObject*>>& offered) : offered_(offered) {}
    bool IdentFormActive() const override { return true; }
    void IdentFormAddMessage(TTOLKMessage& message, TTOLKObject* object, int32_t) override {
        offered_.emplace_back(message.MsgType, object);
    }

private:
    std::vector<std::pair<uint8_t, TTOLKObject*>>& offered_;
};

class KernelEventsTest : public CoreOnFakeTransceiver {
protected:
    std::unique_ptr<TTOLKMessage> Heard(uint8_t type, int32_t deviceId) {
        auto message = project_builder::LogMessage(100);
        message->MsgType = type;
        message->DevID = deviceId;
        message->TimeRef = true;
        return message;
    }
    void Status(TDRVSTATE state) { core->KomKernelStatus(*core->KomKernel, state, 0); }

};

TEST_F(KernelEventsTest, HeardMessageStaysWithTheLayerUnlessTheLogTakesIt) {
    TTOLKElement* device = project_builder::AddDevice(*project, 0xBC0011, 1);
    ASSERT_NE(device, nullptr);
    std::vector<std::pair<uint8_t, TTOLKObject*>> offered;
    core->SetIdentFormPort(std::make_unique<OfferedIdentForm>(offered));
    int rows = 0;
    core->TickSteps.LogGridAddMessage = [&rows](TTOLKMessage&) { ++rows; };
    const int32_t logged = project->Log->iMessageCount();

    core->LogEnabled = false;
    std::unique_ptr<TTOLKMessage> message = Heard(3, device->ID);
    core->SnifferNewMessage(*core->SnifferKernel, message);
    ASSERT_NE(message, nullptr) << "the layer keeps and frees it";
    EXPECT_FALSE(message->TimeRef);
    EXPECT_EQ(project->Log->iMessageCount(), logged);
    EXPECT_EQ(rows, 0);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].second, device->Objects.get()) << "with the project object of its ID";

    core->LogEnabled = true;
    message = Heard(15, device->ID);
    TTOLKMessage* taken = message.get();
    core->SnifferNewMessage(*core->SnifferKernel, message);
    EXPECT_EQ(message, nullptr) << "the log owns it now";
    EXPECT_EQ(project->Log->iMessageCount(), logged + 1);
    EXPECT_EQ(project->Log->iLastMessage(), taken);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(offered.size(), 1u) << "type 15 is not offered to identification";
    const std::string index = std::to_string(taken->Index);
    EXPECT_EQ(shell.status[kStatusPanelMessage], index);
    EXPECT_EQ(shell.applicationTitle, "TOLK Sniffer (" + index + ")");
    EXPECT_FALSE(project->iSaved) << "the project changed";
    core->RefreshTimerTimer();
    EXPECT_EQ(shell.applicationTitle, shell.caption) << "the next refresh step puts the project's title back";

    std::unique_ptr<TTOLKMessage> none;
    core->SnifferNewMessage(*core->SnifferKernel, none);
    EXPECT_EQ(project->Log->iMessageCount(), logged + 1);
}

TEST_F(KernelEventsTest, StatusChangesSwitchCommandsPanelsAndListening) {
    core->RefreshTimer.Tag = 0;
    transceiver->opened = true;
    transceiver->setupString = "COM /dev/ttyUSB0 SLOW";
    Status(dstOpened);
    EXPECT_TRUE(core->ComOpened);
    EXPECT_TRUE(core->RFInterfaceReady);
    EXPECT_TRUE(transceiver->snifferMode);
    EXPECT_EQ(core->StartTime, Ctx().clock().Now());
    EXPECT_EQ(core->RefreshTimer.Tag, 1) << "a refresh step ran at once";
    EXPECT_EQ(shell.status[kStatusPanelSetup], "COM /dev/ttyUSB0 SLOW");
    EXPECT_EQ(shell.status[kStatusPanelConnection], "0:00:00");
    EXPECT_TRUE(shell.controls.WorkPanelVisible);
    EXPECT_EQ(shell.controls.ToolConnectImage, 8);
    EXPECT_EQ(shell.controls.ToolConnectCaption, LngText(nullptr, "MainMenu/Communication/Disconnect"));
    EXPECT_TRUE(core->ActionState().transceiverOpen);

    // Opened again from inside a step (the step's own check can raise it): no second step.
    Status(dstClosed);
    int steps = 0;
    core->OnRefreshTick = [&] {
        if (++steps == 1) Status(dstOpened);
    };
    core->RefreshTimerTimer();
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(core->RefreshTimer.Enabled);
    core->OnRefreshTick = nullptr;

    Status(dstIdentifying);
    EXPECT_TRUE(core->ComOpened) << "other states are ignored";

    Status(dstClosed);
    EXPECT_FALSE(core->ComOpened);
    EXPECT_FALSE(core->RFInterfaceReady);
    EXPECT_FALSE(shell.controls.WorkPanelVisible);
    EXPECT_EQ(shell.controls.ToolConnectImage, 9);
    EXPECT_EQ(shell.status[kStatusPanelConnection], LngText(nullptr, "StatusBar/Disconnected"));
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    EXPECT_EQ(transceiver->closes, 0);

    Status(dstOpened);
    Status(dstError);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "Messages/NoConnect"));
    EXPECT_EQ(transceiver->closes, 1) << "an error ends the connection";
    EXPECT_FALSE(core->ActionState().transceiverOpen);

    // A network interface that refused: its own words, on the status bar too.
    core->KomKernel->SetSetupString("TCP 127.0.0.1:1");
    core->KomKernel->DrvData.OpenFailure = kOpenFailRefused;
    Status(dstOpened);
    core->KomKernelStatus(*core->KomKernel, dstError, -2);
    ASSERT_EQ(TestCtx().messages->shown.size(), 2u);
    EXPECT_NE(TestCtx().messages->shown[1].text.find("refused at 127.0.0.1:1"), std::string::npos)
        << TestCtx().messages->shown[1].text;
    EXPECT_EQ(shell.status[kStatusPanelLog], TestCtx().messages->shown[1].text);
    EXPECT_EQ(shell.controls.ToolConnectCaption, LngText(nullptr, "MainMenu/Communication/Connect"));
}

// The connection's time on the status bar runs from the Connect while the connection stays:
// another opened report of it changes nothing. A reopen by the kernel itself, reported (the
// monitor closes and opens) or only counted (the driver's, found by the refresh step), starts
// the time again and is said in the text log and on the status bar, once; a Connect after a
// close starts it without a word, whatever the kernel did before the close.
TEST_F(KernelEventsTest, TheConnectionTimeStartsAgainOnlyWithAReopenWhichIsSaid) {
    const std::string reopened = LngText(nullptr, "StatusBar/Reopened");
    const auto now = [] { return Ctx().clock().Now(); };
    transceiver->opened = true;
    Status(dstOpened);
    const TDateTime connectedAt = now();
    ASSERT_EQ(core->StartTime, connectedAt);

    TestCtx().clock->Advance(65 * 1000);
    Status(dstOpened);
    core->RefreshTimerTimer();
    EXPECT_EQ(core->StartTime, connectedAt) << "the connection stayed";
    EXPECT_EQ(shell.status[kStatusPanelConnection], "0:01:05");
    EXPECT_TRUE(shell.traffic.empty());

    // The driver closed and opened it again by itself: no status change, only its count.
    TestCtx().clock->Advance(5000);
    transceiver->reopens = 1;
    core->RefreshTimerTimer();
    EXPECT_EQ(core->StartTime, now());
    EXPECT_EQ(shell.status[kStatusPanelConnection], "0:00:00");
    EXPECT_EQ(shell.traffic, std::vector<std::string>{reopened});
    EXPECT_EQ(shell.status[kStatusPanelLog], reopened);
    core->RefreshTimerTimer();
    EXPECT_EQ(shell.traffic.size(), 1u) << "said once";

    // The monitor's reopen: closed, then opened with the count grown.
    TestCtx().clock->Advance(5000);
    Status(dstClosed);
    transceiver->reopens = 2;
    Status(dstOpened);
    EXPECT_EQ(core->StartTime, now());
    EXPECT_EQ(shell.traffic, (std::vector<std::string>{reopened, reopened}));
    EXPECT_EQ(shell.status[kStatusPanelConnection], "0:00:00");

    // A reopen nobody saw before the user closed, then a Connect: a new connection, no reopen.
    TestCtx().clock->Advance(5000);
    transceiver->reopens = 3;
    Status(dstClosed);
    TestCtx().clock->Advance(5000);
    Status(dstOpened);
    EXPECT_EQ(core->StartTime, now());
    EXPECT_EQ(shell.traffic.size(), 2u);
    EXPECT_EQ(shell.status[kStatusPanelLog], "");
}

TEST_F(KernelEventsTest, TrafficLinesSessionChangesAndData) {
    core->KomKernel->OnTx(*core->KomKernel, "*0A12");
    core->KomKernel->OnRx(*core->KomKernel, "#0B34");
    EXPECT_EQ(shell.traffic, (std::vector<std::string>{"FromPC *0A12", "ToPC #0B34"}));

    TTolkRqData data{};
    EXPECT_EQ(core->RFKernelData(*core->RFKernel, nullptr, 0, data, 0), -1);
    EXPECT_FALSE(project->iSaved) << "data of a device changes the project";

    // Without a device the current view's trees are rebuilt even when the refresh step is off.
    TTOLKElement* device = project_builder::AddDevice(*project, 0xBC0012, 2);
    core->SetViewMode(1, 0);
    device->ZmenaZobrazeni = true;
    core->RefreshTimer.Enabled = false;
    core->RFKernelChange(*core->RFKernel, 0, nullptr);
    EXPECT_FALSE(device->ZmenaZobrazeni);
    EXPECT_FALSE(core->RefreshTimer.Enabled);
}

// A reply marks a saved project changed only when the device then holds something else the
// project keeps: state reads, a read that brought back the same bytes and the signal of the reply
// leave it saved, as does the end of the session; other bytes, a write done, a refused password
// and a password the login took mark it. Each case changes the device as the kernel's handling of
// the reply would, between the reply's data event and the kernel's next notice.
TEST_F(KernelEventsTest, AReplyMarksASavedProjectChangedOnlyWhenItChangedWhatTheProjectKeeps) {
    TTOLKKernel& kernel = *core->RFKernel;
    core->RefreshTimer.Enabled = false;
    constexpr int32_t kStateNotice = 3;
    struct Case {
        const char* what;
        std::function<void(TTOLKElement&)> before;  // what the saved project holds
        std::function<void(TTOLKElement&)> reply;
        bool changed;
    };
    const auto none = [](TTOLKElement&) {};
    const std::vector<Case> cases = {
        {"an object's state and configuration read", none,
         [](TTOLKElement& e) {
             TTOLKObject& o = *e.Objects;
             o.MemState = {0x01, 0xC8, 0x00, 0x12, 0x34};
             o.MemStateState = 8;
             o.MemConfigState = 8;
         },
         false},
        {"a memory read back the same bytes",
         [](TTOLKElement& e) { e.MemBase.State = msPresent; },
         [](TTOLKElement& e) {
             e.MemBase.State = msRead;
             e.MemBase.ReadDate = Ctx().clock().Now() + 1;
         },
         false},
        {"the signal the reply came with", none,
         [](TTOLKElement& e) { e.RssiSet(2, -61, Ctx().clock().Now() + 1, 0x2F0012); }, false},
        {"a memory read brought other bytes", none, [](TTOLKElement& e) { e.MemBase.Mem[3] ^= 0xFF; }, true},
        {"a write was done", [](TTOLKElement& e) { e.MemBase.State = msToWrite; },
         [](TTOLKElement& e) { e.MemBase.State = msRead; }, true},
        {"the login took the new password", [](TTOLKElement& e) { e.HesloNew = "4321"; },
         [](TTOLKElement& e) {
             e.Heslo = "4321";
             e.HesloNew.clear();
         },
         true},
        {"the device refused the password",
         none, [&kernel](TTOLKElement&) { kernel.ClearLastPrvek(stCMDIBadPass); }, true},
    };
    int32_t id = 0x230301;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTOLKElement* device = project_builder::AddDevice(*project, id++, 3);
        ASSERT_TRUE(device && device->Objects && device->MemBase.Mem.size() > 3);
        for (int32_t m = 0; m < 9; ++m)
            if (TTOLKMem* mem = device->GetMemP(m)) mem->State = mem->Mem.empty() ? 0 : msRead;
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->MemConfigState = o->MemStateState = 8;
        c.before(*device);
        kernel.Login(device, true);
        ASSERT_EQ(kernel.GetLastPrvek(), device);
        project->iSaved = true;
        device->Objects->MemStateState = 4;
        device->Objects->MemConfigState = 4;
        if (device->MemBase.State == msRead) device->MemBase.State = msReading;

        TTolkRqData data{};
        EXPECT_EQ(core->RFKernelData(kernel, device, 0, data, 5), -1);
        EXPECT_TRUE(project->iSaved) << "the reply is not handled yet";
        c.reply(*device);
        core->RFKernelChange(kernel, kStateNotice, device);
        EXPECT_EQ(project->iSaved, !c.changed);
        project->iSaved = true;
        if (kernel.GetLastPrvek()) kernel.ClearLastPrvek(stCMDIOff);
        EXPECT_TRUE(project->iSaved) << "the session's end keeps nothing new";
    }

    // A reply handled after the last notice is seen by the refresh step, before its autosave.
    TTOLKElement* device = project_builder::AddDevice(*project, id, 3);
    ASSERT_TRUE(device && device->MemBase.Mem.size() > 30);
    kernel.Login(device, true);
    project->iSaved = true;
    TTolkRqData data{};
    core->RFKernelData(kernel, device, 0, data, 5);
    device->MemBase.Mem[30] ^= 0xFF;
    core->RefreshTimerTimer();
    EXPECT_FALSE(project->iSaved);
    kernel.ClearLastPrvek(stCMDIOff);
}

// A session that ends with a memory left unread is told in the text log, once, when it ends:
// not while the session runs, not for other changes, not for a notice of a device whose session
// the kernel did not hold, and not for a device of a read-all run, whose end tells them all.
TEST_F(KernelEventsTest, ASessionEndingWithAMemoryNotReadIsLogged) {
    TTOLKElement* device = project_builder::AddDevice(*project, 0x230201, 1);
    ASSERT_NE(device, nullptr);
    device->MemBase.ReadFault = kReadFaultShort;
    constexpr int32_t kSession = 1;
    constexpr int32_t kMemory = 2;
    TTOLKKernel& kernel = *core->RFKernel;
    // The refresh step would end the read-all run below at once.
    core->RefreshTimer.Enabled = false;

    kernel.Login(device, true);
    ASSERT_EQ(kernel.GetLastPrvek(), device);
    EXPECT_TRUE(shell.traffic.empty()) << "not while it runs";
    kernel.ClearLastPrvek(stCMDIOff);
    ASSERT_EQ(device->CMDIState, stCMDINotRead);
    ASSERT_EQ(shell.traffic.size(), 1u);
    EXPECT_EQ(shell.traffic[0].rfind("230201 ", 0), 0u) << shell.traffic[0];
    EXPECT_NE(shell.traffic[0].find(": Memory not read: basic settings (its answers came back short)"),
              std::string::npos)
        << shell.traffic[0];

    core->RFKernelChange(kernel, kMemory, device);
    core->RFKernelChange(kernel, kSession, device);
    core->ReadAllRun.Start({device});
    kernel.Login(device, true);
    kernel.ClearLastPrvek(stCMDIOff);
    core->ReadAllRun.Start({});
    device->MemBase.ReadFault = 0;
    kernel.Login(device, true);
    kernel.ClearLastPrvek(stCMDIOff);
    ASSERT_EQ(device->CMDIState, stCMDIOff);
    EXPECT_EQ(shell.traffic.size(), 1u) << shell.traffic.back();
}

// Connected again, the work left on the devices goes on by itself and is followed to a line of
// its own: the devices with work left that no run follows, and the device whose session the close
// cut (for the transceiver's sake: ended at once, not failed, its work marked again); a device
// lost before stays so.
TEST_F(KernelEventsTest, ConnectedAgainTheWorkLeftIsFollowedToItsEnd) {
    TTOLKElement* left = project_builder::AddDevice(*project, 0x2F0201, 1);
    TTOLKElement* cut = project_builder::AddDevice(*project, 0x230201, 1);
    TTOLKElement* lostBefore = project_builder::AddDevice(*project, 0x210201, 1);
    TTOLKElement* done = project_builder::AddDevice(*project, 0x2A0201, 1);
    ASSERT_TRUE(left && cut && lostBefore && done);
    for (TTOLKElement* e : {left, cut, lostBefore, done}) {
        for (int32_t m = 0; m < 9; ++m)
            if (TTOLKMem* mem = e->GetMemP(m)) mem->State = mem->Mem.empty() ? 0 : 8;
        for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) o->MemConfigState = o->MemStateState = 8;
    }
    left->MemConfig.State = 1;
    cut->MemConfig.State = 4;  // being read when the transceiver went
    lostBefore->MemConfig.State = 1;
    lostBefore->CMDIState = stCMDILost;
    core->RefreshTimer.Enabled = false;

    transceiver->opened = true;
    Status(dstOpened);
    EXPECT_TRUE(core->ResumeRun.Running()) << "the work left at the first connection is followed too";
    core->ResumeRun.Start({});
    core->RFKernel->Login(cut, true);
    ASSERT_EQ(core->RFKernel->GetLastPrvek(), cut);
    Status(dstClosed);
    EXPECT_EQ(core->RFKernel->GetLastPrvek(), nullptr) << "the close ends the session";
    EXPECT_EQ(cut->CMDIState, stCMDIOff) << "cut, not lost: the device did not fail";
    EXPECT_EQ(cut->MemConfig.State, 1) << "its read starts again";

    Status(dstOpened);
    EXPECT_EQ(lostBefore->CMDIState, stCMDILost);
    ASSERT_TRUE(core->ResumeRun.Running());
    EXPECT_TRUE(core->ResumeRun.Follows(left));
    EXPECT_TRUE(core->ResumeRun.Follows(cut));
    EXPECT_FALSE(core->ResumeRun.Follows(lostBefore));
    EXPECT_FALSE(core->ResumeRun.Follows(done));

    // The work done, the run ends with its line.
    left->MemConfig.State = 8;
    cut->MemConfig.State = 8;
    core->RefreshTimerTimer();
    EXPECT_FALSE(core->ResumeRun.Running());
    ASSERT_FALSE(shell.traffic.empty());
    EXPECT_EQ(shell.traffic.back(), "Work resumed after Connect: devices done 2, failed 0");
}

// A run over devices that the end of the connection stops says so, naming the run and what is
// left of it, on the status bar and in the text log: a Disconnect in a line of its own, a lost
// transceiver in the message that tells the loss. Each device not done counts: the one in its
// session and the one with work left, not the one done. The run's end then says it stopped and
// counts them as left, not failed, and leaves the status bar to the stop; the device whose session
// was cut did not fail. The kernel's own reopen stops nothing, and the close that follows a loss
// says it no second time.
TEST_F(KernelEventsTest, ARunStoppedByADisconnectOrALossSaysWhichRunAndWhatIsLeft) {
    TTOLKElement* done = project_builder::AddDevice(*project, 0x2F0201, 1);
    TTOLKElement* left = project_builder::AddDevice(*project, 0x230201, 1);
    TTOLKElement* inSession = project_builder::AddDevice(*project, 0x2A0201, 1);
    ASSERT_TRUE(done && left && inSession);
    for (TTOLKElement* e : {done, left, inSession}) {
        for (int32_t m = 0; m < 9; ++m)
            if (TTOLKMem* mem = e->GetMemP(m)) mem->State = mem->Mem.empty() ? 0 : 8;
        for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) o->MemConfigState = o->MemStateState = 8;
    }
    core->RefreshTimer.Enabled = false;
    // The real kernel reports the close that ends a failed connection.
    transceiver->onClose = [&] { Status(dstClosed); };
    const std::string place = TransceiverPlace(core->KomKernel->GetSetupString());
    const auto said = [&](const char* key) {
        std::string text = StrReplace(LngText(nullptr, key), "%i", place, true);
        return StrReplace(StrReplace(text, "%n", "2", true), "%c", "3", true);
    };
    // Connected, the run under way over the three devices; what the connect resumed is left out.
    const auto start = [&](TReadAllRun& run) {
        transceiver->opened = true;
        Status(dstOpened);
        core->ResumeRun.Start({});
        left->MemConfig.State = 1;
        inSession->MemConfig.State = 4;  // being read
        run.Start({done, left, inSession});
        core->RFKernel->Login(inSession, true);
        ASSERT_EQ(core->RFKernel->GetLastPrvek(), inSession);
        shell.traffic.clear();
        TestCtx().messages->shown.clear();
    };
    const auto end = [&](TReadAllRun& run) {
        core->RFKernel->ClearLastPrvek(stCMDIOff);
        left->MemConfig.State = 8;
        inSession->MemConfig.State = 8;
        run.Start({});
    };
    // The refresh step ends the run the close stopped.
    const auto tick = [&] {
        core->RefreshTimerTimer();
        core->RefreshTimer.Enabled = false;
    };
    const auto summary = [&](const char* key) {
        const std::string text = StrReplace(LngText(nullptr, key), "%r", "1", true);
        return StrReplace(StrReplace(text, "%f", "0", true), "%l", "2", true);
    };

    const struct {
        const char* name;
        TReadAllRun TMainWindowCore::*run;
        const char* stoppedKey;
        const char* lostKey;
        const char* summaryKey;
    } runs[] = {
        {"read all", &TMainWindowCore::ReadAllRun, "ReadAll/Stopped", "Messages/ConnectionLostReadAll",
         "ReadAll/SummaryStopped"},
        {"write changes", &TMainWindowCore::WriteRun, "ReadAll/WriteStopped", "Messages/ConnectionLostWriteChanges",
         "ReadAll/WriteSummaryStopped"},
        {"write all", &TMainWindowCore::WriteAllRun, "ReadAll/WriteAllStopped", "Messages/ConnectionLostWriteAll",
         "ReadAll/WriteAllSummaryStopped"},
        {"take in", &TMainWindowCore::TakeInRun, "ReadAll/TakeInStopped", "Messages/ConnectionLostTakeIn",
         "ReadAll/TakeInSummaryStopped"},
        {"resumed work", &TMainWindowCore::ResumeRun, "ReadAll/ResumeStopped", "Messages/ConnectionLostResume",
         "ReadAll/ResumeSummaryStopped"},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        TReadAllRun& run = (*core).*r.run;

        start(run);
        Status(dstClosed);
        const std::string stopped = said(r.stoppedKey);
        EXPECT_EQ(shell.status[kStatusPanelLog], stopped);
        EXPECT_EQ(shell.traffic, std::vector<std::string>{stopped});
        EXPECT_TRUE(TestCtx().messages->shown.empty()) << "a Disconnect is the user's own doing";
        Status(dstClosed);
        EXPECT_EQ(shell.traffic.size(), 1u) << "said once";
        EXPECT_EQ(core->RFKernel->GetLastPrvek(), nullptr);
        EXPECT_EQ(inSession->CMDIState, stCMDIOff) << "cut, not lost";
        tick();
        EXPECT_FALSE(run.Running());
        EXPECT_EQ(shell.traffic, (std::vector<std::string>{stopped, summary(r.summaryKey)})) << "no device failed";
        EXPECT_EQ(shell.status[kStatusPanelLog], stopped);
        end(run);

        start(run);
        core->KomKernelStatus(*core->KomKernel, dstError, -5);
        const std::string lost = said(r.lostKey);
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        EXPECT_EQ(TestCtx().messages->shown[0].text, lost);
        EXPECT_EQ(shell.status[kStatusPanelLog], lost);
        EXPECT_EQ(shell.Logged(lost), 1) << "the loss is in the text log too";
        EXPECT_EQ(shell.traffic.size(), 1u) << "and the close after it says nothing more";
        EXPECT_EQ(inSession->CMDIState, stCMDIOff) << "cut, not lost";
        tick();
        EXPECT_EQ(shell.traffic, (std::vector<std::string>{lost, summary(r.summaryKey)})) << "no device failed";
        EXPECT_EQ(shell.status[kStatusPanelLog], lost);
        end(run);
    }

    // The kernel closes and opens the connection by itself: the run goes on, nothing is said.
    start(core->WriteAllRun);
    transceiver->reopening = true;
    Status(dstClosed);
    EXPECT_EQ(core->RFKernel->GetLastPrvek(), inSession) << "nor does it cut the session";
    transceiver->reopening = false;
    Status(dstOpened);
    EXPECT_TRUE(shell.traffic.empty());
    EXPECT_TRUE(core->WriteAllRun.Running());
    // Two runs at once, the connection lost: the message names the first, the other says its stop.
    core->WriteRun.Start({left});
    core->KomKernelStatus(*core->KomKernel, dstError, -5);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    const std::string lostWriting = LngText(nullptr, "Messages/ConnectionLostWriteChanges");
    EXPECT_EQ(TestCtx().messages->shown[0].text.rfind(lostWriting.substr(0, lostWriting.find("%i")), 0), 0u);
    EXPECT_NE(TestCtx().messages->shown[0].text.find("1 of 1 devices"), std::string::npos);
    EXPECT_EQ(shell.traffic, (std::vector<std::string>{TestCtx().messages->shown[0].text, said("ReadAll/WriteAllStopped")}));
    core->WriteRun.Start({});
    end(core->WriteAllRun);

    // A loss with no run under way and no work left says nothing of work going on, in the text
    // log as well.
    transceiver->opened = true;
    Status(dstOpened);
    shell.traffic.clear();
    core->KomKernelStatus(*core->KomKernel, dstError, -5);
    EXPECT_EQ(shell.traffic, std::vector<std::string>{said("Messages/ConnectionLostNothingLeft")});
    transceiver->onClose = nullptr;
}

// A session that ends on a password the device refused says so in the text log and on the
// status bar, naming the device; within a run the run's end tells it. A command's later notice of
// the device (a write with nothing to write) is no second refusal.
TEST_F(KernelEventsTest, ASessionEndingOnARefusedPasswordIsSaid) {
    TTOLKElement* device = project_builder::AddDevice(*project, 0x230202, 1);
    ASSERT_NE(device, nullptr);
    constexpr int32_t kSession = 1;
    TTOLKKernel& kernel = *core->RFKernel;
    core->RefreshTimer.Enabled = false;
    kernel.Login(device, true);
    kernel.ClearLastPrvek(stCMDIBadPass);
    ASSERT_EQ(shell.traffic.size(), 1u);
    EXPECT_EQ(shell.traffic[0].rfind("230202 ", 0), 0u) << shell.traffic[0];
    EXPECT_NE(shell.traffic[0].find("password"), std::string::npos) << shell.traffic[0];
    EXPECT_EQ(shell.status[3], shell.traffic[0]);

    shell.status[3] = "Write 230202: nothing to write";
    core->RFKernelChange(kernel, kSession, device);
    EXPECT_EQ(shell.traffic.size(), 1u) << "no session ended";
    EXPECT_EQ(shell.status[3], "Write 230202: nothing to write");

    core->ReadAllRun.Start({device});
    kernel.Login(device, true);
    kernel.ClearLastPrvek(stCMDIBadPass);
    core->ReadAllRun.Start({});
    EXPECT_EQ(shell.traffic.size(), 1u) << "the run tells it at its end";
}

TEST_F(KernelEventsTest, ToolbarDoubleClickShowsTheDriverStatusOnlyForDevelopers) {
    core->ToolBar1DblClick();
    EXPECT_FALSE(core->KomKernel->ComDrvStatusVisible);
    Ctx().appModeFlags.DbgFcnEn = 4;
    core->ToolBar1DblClick();
    EXPECT_TRUE(core->KomKernel->ComDrvStatusVisible);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
