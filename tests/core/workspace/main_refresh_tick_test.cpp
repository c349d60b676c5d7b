/*
 * Drives the window core's periodic refresh step by hand, one call per tick, and checks what it
 * leaves in the fake shell, the project and the transceiver. A test sets some state, such as a
 * changed mark, the device in session, the fake clock or the transceiver's ID, then ticks and
 * reads the result. The step keeps counters between calls and clears marks it has handled, so the
 * order of settings and ticks within a test matters. The last test calls the status text and
 * colour functions directly, without a window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "core/app/init_element.h"
#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/app_mode_flags.h"
#include "core/model/diag_counters.h"
#include "core/model/eio_class.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/radio/com_drv_thread.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/status_texts.h"
#include "core/workspace/tree_tool_panel.h"
#include "core/workspace/view_modes.h"
#include "tests/core/workspace/core_on_fake_transceiver.h"
#include "tests/core/workspace/fake_main_transceiver.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/core/workspace/main_trees_fixture.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Times here are fractions of a day, so one second is 1/86400; 65 * kSecond is one minute and five
// seconds.
constexpr double kSecond = 1.0 / 86400.0;

// A window core on a fake transceiver, its timers started over a project of two relays.
class RefreshTickTest : public CoreOnFakeTransceiver {
protected:
    void SetUp() override {
        CoreOnFakeTransceiver::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        first = project_builder::AddDevice(*project, 0xBC0011, 1);
        second = project_builder::AddDevice(*project, 0xBC0012, 2);
        ASSERT_TRUE(first && second);
        core->SetViewMode(kViewInfo, 0);
        // The trees are built once here, so that a test starts with nothing pending; the first
        // test relies on this when it expects 100 ticks without a rebuild.
        core->RefreshTrees();
    }
    // Ticks are plain calls and do not move the fake clock. Whatever depends on elapsed time also
    // needs clock->Advance.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) core->RefreshTimerTimer();
    }
    // SetUp has already refreshed the trees, so tests compare this counter with a value taken
    // beforehand and not with zero.
    int32_t TreeRefreshes() const { return Ctx().diagCounters[1]; }
    TTOLKElement* SelectedInProjectTree() const {
        return asTTOLKElement(core->ProjectTreeSetup.ttpGetSelectedEIO(), true);
    }

    TTOLKElement* first = nullptr;
    TTOLKElement* second = nullptr;
};

// The timer's Tag counts ticks since the last full refresh. From 0 it reaches 100 without a
// refresh, and the tick that takes it to 101 refreshes and puts it back to 0.
TEST_F(RefreshTickTest, TreesRebuiltForAChangedDeviceAndInFullEvery101TicksOrAfterAProjectChange) {
    const int32_t before = TreeRefreshes();
    Ticks(100);
    EXPECT_EQ(TreeRefreshes(), before) << "nothing changed in 100 ticks";
    Ticks(1);
    EXPECT_EQ(TreeRefreshes(), before + 1) << "the 101st tick refreshes in full";
    EXPECT_EQ(core->RefreshTimer.Tag, 0);

    // Any value far above the limit makes the very next tick refresh in full, by the same path as
    // the 101st tick.
    core->RefreshTimer.Tag = 10000;  // as a project change leaves it
    Ticks(1);
    EXPECT_EQ(TreeRefreshes(), before + 2);
    EXPECT_EQ(core->RefreshTimer.Tag, 0);

    // A changed channel of the second device is enough; its mark is cleared by the rebuild.
    second->Objects->ZmenaZobrazeni = true;
    Ticks(1);
    EXPECT_EQ(TreeRefreshes(), before + 3);
    EXPECT_FALSE(second->Objects->ZmenaZobrazeni);
    // The rebuild has to clear the mark: if it stayed set, each of these five ticks would find the
    // device changed and rebuild again.
    Ticks(5);
    EXPECT_EQ(TreeRefreshes(), before + 3) << "at most one rebuild per change";

    // The session kernel's change event marks the device and refreshes at once.
    core->RFKernelChange(*core->RFKernel, 0, first);
    // No tick lies between the event and this check, so the rebuild must have happened inside the
    // event handler itself.
    EXPECT_EQ(TreeRefreshes(), before + 4);
    EXPECT_FALSE(first->ZmenaZobrazeni);
}

TEST_F(RefreshTickTest, SavedViewIdsAreAppliedOnceAndNotWhileTheTreesAreLocked) {
    project->SetLastIDValue(KPFlastInfoID, second->ID);
    // The saved ID takes effect only together with its bit in iLastAfterOpen, one bit for each
    // kind of saved ID, so the test sets both.
    project->iLastAfterOpen = 1u << KPFlastInfoID;
    core->TreeUpdateLocked = 1;
    // The mark gives the tick a reason to refresh. The lock holds back only the saved selection;
    // the changed device is still counted and its mark cleared.
    first->ZmenaZobrazeni = true;
    const int32_t before = TreeRefreshes();
    Ticks(1);
    EXPECT_EQ(TreeRefreshes(), before + 1) << "the changed device is handled";
    EXPECT_FALSE(first->ZmenaZobrazeni);
    EXPECT_EQ(project->GetLastIDValue(KPFlastInfoID, false), second->ID) << "kept for later";

    core->TreeUpdateLocked = 0;
    // The first tick used up the mark, so it is set again to bring about the refresh that applies
    // the saved ID.
    first->ZmenaZobrazeni = true;
    Ticks(1);
    EXPECT_EQ(SelectedInProjectTree(), second);
    // Zero means that no ID is waiting. Without this reset a later refresh could pull the
    // selection back to the saved device after the user has moved on.
    EXPECT_EQ(project->GetLastIDValue(KPFlastInfoID, false), 0) << "applied once";
}

TEST_F(RefreshTickTest, AutosaveIsAskedOnlyWhileTheWindowIsActiveAndNoModalDialogRuns) {
    Ctx().autoSaveMode = KPFASWarn;
    Ctx().autoSavePeriod = 10;
    // The autosave clock starts here, before the change is made, so the period is measured from a
    // known moment.
    project->AutoSaveResetTimer();
    project->SetChanged();
    // The period is 10 minutes, or 600000 ms; the 2000 ms on top put the clock clearly past it.
    TestCtx().clock->Advance(10 * 60 * 1000 + 2000);
    // Counts only messages that begin with the autosave text, so other messages shown during the
    // ticks do not disturb the figure.
    auto autosaveQuestions = [] {
        int count = 0;
        for (const MessageRequest& m : TestCtx().messages->shown)
            if (m.text.find(LngText(nullptr, "ApplicationSetup/PFAutoSave")) == 0) ++count;
        return count;
    };

    shell.active = false;
    Ticks(3);
    EXPECT_EQ(autosaveQuestions(), 0) << "another window is active";
    // The button's image changes although no question may be asked yet: being due and being asked
    // are separate steps.
    EXPECT_EQ(shell.controls.ToolSaveImage, 13) << "the save button says an autosave is due";

    shell.active = true;
    Ctx().modalBusy = 3;  // a modal dialog's count, running out
    // From 3, two ticks still leave the count running; the third tick uses it up and may ask at
    // once, which is why one more tick below is enough.
    Ticks(2);
    EXPECT_EQ(autosaveQuestions(), 0) << "the modal-busy count still runs";
    // The answer is queued before the tick that asks, because the question is answered inside that
    // call.
    TestCtx().messages->answers = {mrNo};
    Ticks(1);
    EXPECT_EQ(autosaveQuestions(), 1);
    EXPECT_EQ(shell.controls.ToolSaveImage, 2);
    // The clock stands still during these ticks and the project is still unsaved after the No, so
    // only a restarted autosave clock keeps the question from coming back.
    Ticks(20);
    EXPECT_EQ(autosaveQuestions(), 1) << "the question restarted the autosave clock";
    EXPECT_FALSE(project->iSaved);

    // Saving without asking writes the named project.
    TempFolder tmp;
    project->iProjectFileName = tmp / "auto.z9c";
    Ctx().autoSaveMode = KPFASSave;
    // The question restarted the clock, so a whole period must pass again before the silent save
    // falls due.
    TestCtx().clock->Advance(10 * 60 * 1000 + 2000);
    Ticks(1);
    EXPECT_TRUE(std::filesystem::exists(tmp / "auto.z9c"));
    EXPECT_TRUE(project->iSaved);
    EXPECT_EQ(autosaveQuestions(), 1);
}

// Saving without asking saves without asking, also over the file opened at the start of the
// session (nobody may be at the screen to answer); the user's own Save still confirms that.
TEST_F(RefreshTickTest, AutosaveWithoutAskingWritesAFileJustOpenedWithNoQuestion) {
    TempFolder tmp;
    const std::string file = tmp / "opened.z9c";
    // Opens and reads the file afresh on each call, in binary mode so that no line end is
    // translated, and closes it again on return.
    auto content = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The text is no real project, only a marker: any save replaces it, so comparing with it tells
    // whether the file was written.
    TempFolder::WriteFile(file, "as opened");
    project->iProjectFileName = file;
    project->iAfterOpen = true;
    Ctx().autoSaveMode = KPFASSave;
    Ctx().autoSavePeriod = 10;
    project->AutoSaveResetTimer();
    project->SetChanged();
    shell.active = true;
    TestCtx().messages->shown.clear();

    // 598000 ms is two seconds short of the period; the 4000 ms added later bring it to 602000,
    // two seconds past it. The two checks thus enclose the moment of the save.
    TestCtx().clock->Advance(10 * 60 * 1000 - 2000);
    Ticks(1);
    EXPECT_EQ(content(), "as opened") << "not due yet";
    TestCtx().clock->Advance(4000);
    Ticks(1);
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "no question at all";
    EXPECT_TRUE(project->iSaved);
    EXPECT_NE(content(), "as opened") << "the file was written on its timer";
    EXPECT_FALSE(project->iAfterOpen);

    // The user's own Save of a file just opened asks before writing over it, as before.
    project->iAfterOpen = true;
    // The autosave left the project saved and its after-open mark cleared, so both are put back to
    // repeat the starting state for the user's own Save.
    project->SetChanged();
    TestCtx().messages->answers = {mrYes};
    EXPECT_EQ(core->ProjectSaveQuery(false, false), mrYes);
    // An ASSERT, since the next line indexes the first message and must not run on an empty list.
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].caption, LngText(nullptr, "Messages/ReSaveConfirmTitle"));
}

TEST_F(RefreshTickTest, TransceiverCheckAcceptsUnknownAndRegisteredIdsAndClosesOthers) {
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    // The family is the part of the ID above its low 16 bits: 0xBC0001 gives 0xBC and is accepted,
    // 0x120001 gives 0x12 and is not.
    services.compatibleFamilies = {0xBC};
    services.project = project->Elements.get();
    struct Case {
        const char* name;
        int32_t id;
        int32_t locks;
        bool accepted;
        // Null for the refused case, where the time is not compared.
        const char* time;  // status panel 1
    };
    const Case cases[] = {
        {"ID not yet known", -1, 0, true, "0:01:05"},
        {"a known family, three radio locks", 0xBC0001, 3, true, "0:01:05 (3)"},
        {"a family of another system", 0x120001, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *transceiver = FakeMainTransceiver{};
        transceiver->opened = true;
        // Listening is switched on so that the refused case can show it being switched off before
        // the close.
        transceiver->snifferMode = true;
        transceiver->deviceId = c.id;
        transceiver->radioLocks = c.locks;
        core->StartTime = Ctx().clock().Now() - 65 * kSecond;
        shell.status.clear();
        TestCtx().messages->shown.clear();
        Ticks(1);
        EXPECT_EQ(core->RFInterfaceReady, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(shell.status[kStatusPanelConnection], c.time);
            EXPECT_EQ(transceiver->closes, 0);
            EXPECT_TRUE(TestCtx().messages->shown.empty());
        } else {
            EXPECT_FALSE(transceiver->snifferMode) << "listening ends first";
            // After listening ends the transceiver is pumped ten times, 100 ms in all, before it
            // is closed.
            EXPECT_EQ(transceiver->pumps, 10);
            EXPECT_EQ(transceiver->pumpedMs, 100u);
            EXPECT_EQ(transceiver->closes, 1);
            ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
            EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "Messages/NoConnect"));
        }
    }
    *transceiver = FakeMainTransceiver{};
    // Set to true beforehand, so the false below can come only from the tick.
    core->RFInterfaceReady = true;
    Ticks(1);
    EXPECT_FALSE(core->RFInterfaceReady) << "a closed transceiver is never ready";
}

// The bar of Read all moves by the devices done and by the share of the one under way; it is
// full only when everything is done, never for a session merely open.
TEST_F(RefreshTickTest, TheWorkBarFollowsTheRunAndTheDeviceUnderWay) {
    // The three positions fit a scale of 98 shared by two devices: 1 of 2 done gives 49, 1.5 of 2
    // gives 73.5, shown as 74, and 2 of 2 gives 98.
    core->ReadAllRun.Start({first, second});
    core->RFKernel->LastPrvek = first;
    first->CMDIState = stCMDIConnect;
    Ticks(1);
    EXPECT_EQ(shell.controls.WorkProgressPosition, 49) << "the second device has nothing left, the first just began";

    TTOLKMem& base = *first->GetMemP(0);
    base.Length = 64;
    base.Mem.assign(64, 0);
    // Addresses 32 to 64 of a part 64 long are still to do, so 32 of 64, one half, is left.
    base.State = 4;
    base.AAddr = 32;
    base.AEndAddr = 64;
    // The index of the part being worked on, the same 0 as in GetMemP(0); -1 below means that none
    // is.
    core->RFKernel->LastMemActive = 0;
    Ticks(1);
    EXPECT_EQ(shell.controls.WorkProgressPosition, 74) << "half of its one part left";

    base.State = 8;
    core->RFKernel->LastMemActive = -1;
    Ticks(1);
    EXPECT_EQ(shell.controls.WorkProgressPosition, 98) << "not full while its session lasts";

    // The run ends only once the session is gone as well: no device in session and the first
    // device off, noticed by the next tick.
    core->RFKernel->LastPrvek = nullptr;
    first->CMDIState = stCMDIOff;
    Ticks(1);
    EXPECT_FALSE(core->ReadAllRun.Running());
    EXPECT_EQ(shell.controls.WorkProgressPosition, 0) << "the run is over";
}

TEST_F(RefreshTickTest, WorkPanelStaysFiveTicksAfterASessionThenBringsARefresh) {
    core->RFKernel->LastPrvek = first;
    first->CMDIState = stCMDIConnect;
    Ticks(1);
    EXPECT_TRUE(shell.controls.WorkLabelVisible);
    EXPECT_TRUE(shell.controls.WorkProgressVisible);
    EXPECT_EQ(shell.controls.WorkProgressPosition, 0) << "a session with no work marked has nothing done to show";
    EXPECT_EQ(shell.controls.WorkProgressState, TWorkProgressState::Normal);
    EXPECT_EQ(shell.controls.WorkLabel, LngText(nullptr, "CommWith") + " " + first->Nazev(-1, true, false, false));

    // The last entry is the connected state, so the loop leaves the bar back at Normal.
    const struct {
        TCMDIState state;
        TWorkProgressState shown;
    } states[] = {{stCMDIOff, TWorkProgressState::Paused},    {stCMDILogin, TWorkProgressState::Paused},
                  {stCMDILogout, TWorkProgressState::Paused}, {stCMDIBadPass, TWorkProgressState::Error},
                  {stCMDILost, TWorkProgressState::Error},    {stCMDIConnect, TWorkProgressState::Normal}};
    for (const auto& s : states) {
        first->CMDIState = s.state;
        Ticks(1);
        EXPECT_EQ(shell.controls.WorkProgressState, s.shown) << s.state;
    }

    // Clearing the device ends the session. The panel stays for four more ticks and the fifth
    // takes it away.
    core->RFKernel->LastPrvek = nullptr;
    for (int tick = 1; tick <= 4; ++tick) {
        Ticks(1);
        EXPECT_TRUE(shell.controls.WorkProgressVisible) << "tick " << tick << " after the session";
        EXPECT_EQ(shell.controls.WorkProgressPosition, 0);
    }
    Ticks(1);
    EXPECT_FALSE(shell.controls.WorkProgressVisible);
    EXPECT_FALSE(shell.controls.WorkLabelVisible);
    EXPECT_TRUE(shell.controls.WorkLabel.empty());
    // Hiding the panel moves the tick counter up to 99, so the next ticks make 100 and then 101,
    // where the full refresh happens.
    EXPECT_EQ(core->RefreshTimer.Tag, 99) << "a full refresh follows two ticks later";
    const int32_t before = TreeRefreshes();
    Ticks(2);
    EXPECT_EQ(TreeRefreshes(), before + 1);
}

TEST_F(RefreshTickTest, TcpButtonNamesTheGatewayAndItsPanelColourGrowsWithTime) {
    // An IP gateway of the project, whose radio interface the transceiver is.
    TTOLKElement* gateway = project_builder::AddDevice(*project, 0xE00100, 1);
    ASSERT_NE(gateway, nullptr);
    transceiver->opened = true;
    transceiver->deviceId = -1;
    // The link between transceiver and gateway is the ID alone: it matches a project device, so
    // the button can show that device's name.
    transceiver->tcpDeviceId = gateway->ID;
    transceiver->setupString = "TCP 192.168.1.7:9500";
    Ticks(1);
    ASSERT_TRUE(shell.controls.TcpButtonVisible);
    EXPECT_EQ(shell.controls.TcpButtonTag, 1);
    const std::string name = gateway->Nazev(-1, true, false, false);
    EXPECT_NE(shell.controls.TcpButtonCaption.find(name), std::string::npos) << shell.controls.TcpButtonCaption;
    const std::string& hint = shell.controls.TcpButtonHint;
    // rfind with position 0 tests for a prefix. The decimal figure is the same ID: 0xE00100 is
    // 14680320.
    EXPECT_EQ(hint.rfind(name + " (" + gateway->Nazev(63, false, false, false) + ")\nID: E00100 (dec. 14680320)\n"
                         "TCP 192.168.1.7:9500\n\n", 0), 0u) << hint;
    // The search for the ID starts at the resume line, found by the first ten bytes of its
    // template, since the ID also stands near the top of the hint. If that line is absent the
    // start is npos and the check fails too.
    EXPECT_NE(hint.find("E00100", hint.find(LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusAppStateTcpHint").substr(0, 10))),
              std::string::npos) << "the resume line names the ID";

    // The colour thresholds themselves are tabled with the texts below.
    core->Controls.TcpButtonTag = 5999;
    // The tag is set in the core's own controls; the tick adds one and hands the result to the
    // shell. 5999 becomes 6000, the first yellow value.
    Ticks(1);
    EXPECT_EQ(shell.controls.TcpButtonTag, 6000);
    EXPECT_EQ(shell.controls.WorkPanelColour, TWorkPanelColour::Yellow);

    // A session's progress takes the place of the button, which counts anew afterwards.
    core->RFKernel->LastPrvek = second;
    Ticks(1);
    EXPECT_FALSE(shell.controls.TcpButtonVisible);
    EXPECT_EQ(shell.controls.WorkPanelColour, TWorkPanelColour::ButtonFace);
    core->RFKernel->LastPrvek = nullptr;
    // The work panel needs five ticks to go away, and the button returns in the fifth, so its tag
    // is 1 and not 5.
    Ticks(5);
    EXPECT_TRUE(shell.controls.TcpButtonVisible);
    EXPECT_EQ(shell.controls.TcpButtonTag, 1);

    // Without a project device the ID stands for its name.
    transceiver->tcpDeviceId = 0xE00042;
    Ticks(1);
    EXPECT_NE(shell.controls.TcpButtonCaption.find("E00042"), std::string::npos) << shell.controls.TcpButtonCaption;
    EXPECT_EQ(shell.controls.TcpButtonHint.rfind("E00042\nID: E00042 (dec. 14680130)\n", 0), 0u);
}

// The radio-suspended button stands only while a gateway's radio part really is suspended: a
// network transceiver of its own (the simulator's 123456) or a device that is no gateway
// suspends nothing, and the working connection shows no warning.
TEST_F(RefreshTickTest, TcpButtonOnlyWhileAGatewaysRadioIsSuspended) {
    transceiver->opened = true;
    transceiver->deviceId = -1;
    transceiver->setupString = "TCP 127.0.0.1:9512";
    // The first ID comes again at the end, to show that a button already on display is also taken
    // away.
    const std::pair<int32_t, bool> cases[] = {
        {0x123456, false}, {first->ID, false}, {-1, false}, {0xE00042, true}, {0xE10007, true}, {0x123456, false},
    };
    for (const auto& [id, shown] : cases) {
        transceiver->tcpDeviceId = id;
        // 700 is above the first colour threshold of 600, so a plain panel below means that hiding
        // the button resets the colour and not that too little time has passed.
        core->Controls.TcpButtonTag = 700;
        Ticks(1);
        EXPECT_EQ(shell.controls.TcpButtonVisible, shown) << std::hex << id;
        if (!shown) {
            EXPECT_EQ(shell.controls.WorkPanelColour, TWorkPanelColour::ButtonFace) << std::hex << id;
        }
    }
}

TEST_F(RefreshTickTest, DeveloperLineShowsRouteAndFigures) {
    Ticks(1);
    EXPECT_FALSE(shell.controls.DebugLineVisible);
    Ctx().appModeFlags.DbgFcnEn = 1;
    core->RFKernel->DefaultRouteMode = 2;
    Ticks(1);
    EXPECT_TRUE(shell.controls.DebugLineVisible);
    EXPECT_EQ(shell.controls.DebugFirstRoute.rfind("Prefix trasy vsem: ", 0), 0u);
    EXPECT_TRUE(shell.controls.DebugFirstRouteRed);
    // Until the mask is changed the line shows the counters for mask 255.
    EXPECT_EQ(shell.controls.DebugModeText, DiagCountersText(255));

    // Only the top bit is set, which brings up the memory figures; " B (" is the part that
    // MemoryFigureText puts after the byte count.
    core->DebugModeMask = 0x80000000u;
    Ticks(1);
    const std::string& figures = shell.controls.DebugModeText;
    EXPECT_NE(figures.find(" B (") , std::string::npos) << figures;
    EXPECT_NE(figures.find(std::string(9, ' ')), std::string::npos) << "program and process figures side by side";
}

// The identification window, active and opened by a tree's button while the test says so.
class TreeOpenedIdentForm final : public IIdentFormPort {
public:
    explicit TreeOpenedIdentForm(const bool& active) : active_(active) {}
    bool IdentFormActive() const override { return active_; }
    bool IdentFormOpenedFromTree() const override { return true; }

private:
    // A reference to the test's own variable: the form is handed over to the core, yet the test
    // can still switch its state. The variable must outlive the form's last use.
    const bool& active_;
};

class RefreshTickToolsTest : public main_trees_test::TreesFixture {};

TEST_F(RefreshTickToolsTest, IdentificationButtonFollowsTheTransceiverAndTheWindowItOpened) {
    auto port = std::make_unique<FakeMainTransceiver>();
    // Taken before the port is moved into the core, because the unique_ptr is empty afterwards.
    FakeMainTransceiver& transceiver = *port;
    core->SetTransceiverPort(std::move(port));
    bool identActive = false;
    core->SetIdentFormPort(std::make_unique<TreeOpenedIdentForm>(identActive));
    main_trees_test::FakeToolPanel panel;
    core->ProjectTreeSetup.TreeTopPanel = &panel;
    core->SetViewMode(kViewInfo, 0);
    auto& ident = *panel.buttons.at(ttpIdentButton);
    // An active identification window holds the button down and disabled, but a closed transceiver
    // hides it whatever the window does.
    const struct {
        bool open;
        bool active;
        bool visible, enabled, down;
    } cases[] = {{false, false, false, false, false},
                 {true, false, true, true, false},
                 {true, true, true, false, true},
                 {false, true, false, false, false}};
    for (const auto& c : cases) {
        transceiver.opened = c.open;
        identActive = c.active;
        core->RefreshTimerTimer();
        EXPECT_EQ(ident.visible, c.visible) << c.open << c.active;
        EXPECT_EQ(ident.enabled, c.enabled) << c.open << c.active;
        EXPECT_EQ(ident.down, c.down) << c.open << c.active;
    }
    // The panel is local to this test while the core belongs to the fixture and lives longer, so
    // the pointer is taken back before the panel goes.
    core->ProjectTreeSetup.TreeTopPanel = nullptr;
}

TEST(StatusTexts, MemoryFiguresRouteTextsAndConnectionTime) {
    EXPECT_EQ(MemoryFigureText(0), "0 B (0 MB, 0 KB, 0 B])");
    // 3 MB are 3145728 bytes and 5 KB are 5120; with 7 more that makes 3150855. Each unit shows
    // what the larger one leaves over.
    EXPECT_EQ(MemoryFigureText(1048576 * 3 + 1024 * 5 + 7), "3150855 B (3 MB, 5 KB, 7 B])");
    EXPECT_EQ(MemoryFigureText(1023), "1023 B (0 MB, 0 KB, 1023 B])");

    const struct {
        int32_t mode;
        const char* text;
        bool red;
    } routes[] = {{0, "Neni nastavena obecna trasa.", false},
                  {1, "Prazdnou trasu nahradit: R", true},
                  {2, "Prefix trasy vsem: R", true},
                  {3, "Pro vsechny trasuj pres: R", true},
                  {4, "Neni nastavena obecna trasa.", true}};
    for (const auto& r : routes) {
        EXPECT_EQ(DefaultRouteText(r.mode, "R"), r.text);
        EXPECT_EQ(DefaultRouteRed(r.mode), r.red);
    }

    EXPECT_EQ(ConnectionTimeText(0, 0), "0:00:00");
    EXPECT_EQ(ConnectionTimeText((3 * 3600 + 5 * 60 + 9) * kSecond, 0), "3:05:09");
    // Whole days are dropped, so 25 hours and 1 second show as 1:00:01. The lock count is added in
    // brackets only when it is not zero.
    EXPECT_EQ(ConnectionTimeText((25 * 3600 + 1) * kSecond, 1), "1:00:01 (1)") << "a time of day";
    EXPECT_EQ(ConnectionTimeText(-5 * kSecond, 0), "0:00:00") << "a clock set back";

    // Each threshold is tested on both sides: 599 and 600, 5999 and 6000.
    const struct {
        int32_t tag;
        TWorkPanelColour colour;
    } colours[] = {{599, TWorkPanelColour::ButtonFace},
                   {600, TWorkPanelColour::InfoTip},
                   {5999, TWorkPanelColour::InfoTip},
                   {6000, TWorkPanelColour::Yellow}};
    for (const auto& c : colours) EXPECT_EQ(TcpPanelColour(c.tag), c.colour) << c.tag;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
