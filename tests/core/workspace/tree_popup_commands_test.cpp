/*
 * Runs the commands of the device tree's popup menu against a fake window shell, fake device
 * services and a recording workspace, and checks what they leave behind. The fixture adds a real
 * device to the main project and makes it the clicked one; a test may click a channel or another
 * device by changing the core's PopupElement and PopupObject. Both are set before the click, as
 * are the callbacks that replace the input box, the radio-range view and the dialogs. Results are
 * read from the recorded marks, the IDs sent to the workspace, the messages shown and the device's
 * own fields.
 */
#include "core/workspace/tree_popup_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/element_list.h"
#include "core/model/object.h"
#include "core/model/firmware_flags.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/program_context.h"
#include "core/radio/com_drv_thread.h"
#include "core/setup/typed_value.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_copy_source.h"
#include "core/workspace/tree_popup_context.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Mark = std::tuple<int32_t, bool>;  // state, automatic login

// A device whose setup dialog closes as the test tells it (1: OK).
class AnsweringDevice final : public TTOLKElement {
public:
    // The dialog's answer; with `stores` its OK stores a new password first.
    int32_t Nastaveni(bool, int32_t) override {
        // The counter makes the new password differ from the last one ("p1", then "p2"), so a
        // repeated dialog is a real change. It is stored whatever the answer is, so the cancelled
        // cases show that the answer alone can keep the project unmarked.
        if (stores) Heslo = "p" + std::to_string(++stored);
        return answer;
    }
    int32_t answer = 0;
    bool stores = true;
    int stored = 0;
};

// The input box as the user answers it: `typed` typed and OK pressed (Cancel when `accept` is
// false). A text the take does not take as typed is said as the box says it (`said`); one it
// cannot read keeps the box open, and the user cancels it then.
struct TypedBox {
    std::string typed;
    bool accept = true;
    // The text the box was opened with, kept so that a test can compare it with the device's
    // present route.
    std::string offered;
    std::vector<TTypedOutcome> said;
    // The installed function keeps a pointer to this box, so the box has to stay in place while
    // commands are clicked. Its fields are read at the click, which lets a test change typed or
    // accept between two clicks.
    void Install(TTreePopupCommands& commands) {
        commands.InputTypedQuery = [this](const std::string&, const std::string&, const std::string& text,
                                          const TTreePopupCommands::TTakeTyped& take) {
            offered = text;
            // Cancel returns before the take is called, so the command gets no text at all and
            // nothing is recorded in said.
            if (!accept) return false;
            const TTypedOutcome outcome = take(typed);
            // Just the outcomes that are not Taken are kept, so an empty said means that no text
            // was objected to.
            if (outcome.Take != TTypedTake::Taken) said.push_back(outcome);
            return outcome.Read();
        };
    }
};

class TreePopupCommandsTest : public testing::Test {
protected:
    // Builds the window core and the commands on fakes, then adds the device the commands work on.
    // The driver thread is created with a manual start, so the tests do not wait for a radio.
    TreePopupCommandsTest() {
        core = std::make_unique<TMainWindowCore>(
            shell, std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
        commands = std::make_unique<TTreePopupCommands>(*core);
        // Replaces the step that would mark the device's memories: the request is noted and 0
        // returned, and the device stays as it was. The parameter hides the member of the same
        // name, hence this->device. A mark for another device fails the test.
        commands->SetElementState = [this](TTOLKElement* device, int32_t state, bool autoLogin) {
            EXPECT_EQ(device, this->device);
            marks.emplace_back(state, autoLogin);
            return 0;
        };
        device = TTOLKProjectFile::GetMainProject()->Elements->Add(MakeProjectDevice(0x2A0010, 2));
        // The fake services look at the same list as the main project, so a device added through
        // either is found by both. The project owns the list and its devices; the pointers here
        // are borrowed.
        services.project = TTOLKProjectFile::GetMainProject()->Elements.get();
        core->PopupElement = device;
    }
    // The list membership is set after adding, which is how a test turns the device into a virtual
    // one.
    TTOLKElement* AddDevice(int32_t id, int32_t list) {
        TTOLKElement* e = services.project->Add(MakeProjectDevice(id, 2));
        e->ArrayIdent = list;
        return e;
    }
    // A device with the repeater and ATSO functions in its firmware and their base bytes.
    void MakeRepeater(int32_t retr, int32_t atso) {
        // The firmware flags and the base bytes belong together: the repeater and ATSO commands
        // are tested on a device that has both.
        device->FWAbleFnc = fwRetr | fwATSO;
        device->FWAbleSetup = 0x40;
        device->MemBase.Mem.resize(40);
        // Each value is stored in three bytes, highest first: the repeater's in 29 to 31, the ATSO
        // value in 32 to 34. For $82AB0A the shifts 16, 8 and 0 give $82, $AB and $0A. The 40
        // bytes set above leave room for both.
        for (int i = 0; i < 3; ++i) {
            device->MemBase.Mem[static_cast<size_t>(29 + i)] = static_cast<uint8_t>(retr >> (16 - 8 * i));
            device->MemBase.Mem[static_cast<size_t>(32 + i)] = static_cast<uint8_t>(atso >> (16 - 8 * i));
        }
    }

    // Members are destroyed in reverse order, so the commands go before the core they refer to,
    // and the core before the shell it was built on. A new member that uses another has to be
    // declared after it.
    FakeWindowShell shell;
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    RecordingWorkspacePort& workspace = InstallRecordingWorkspacePort();
    std::unique_ptr<TMainWindowCore> core;
    std::unique_ptr<TTreePopupCommands> commands;
    TTOLKElement* device = nullptr;
    std::vector<Mark> marks;
};

// The first number of a mark is the state asked for: 16 for init, 32 for write, 64 for write all,
// 1 for read and $FFFF for reconnect. Reconnecting asks for $FFFF whatever the session state, but
// resets just a lost device or a bad password to off and leaves a missing base ID.
TEST_F(TreePopupCommandsTest, MarkingAndSessionStates) {
    struct Case {
        std::string name;
        TCMDIState before;
        bool onChannel;
        std::function<void(TTreePopupCommands&)> click;
        std::vector<Mark> marks;
        TCMDIState after;
    };
    const std::vector<Case> cases = {
        {"init offline marks present parts", stCMDIOff, false, [](TTreePopupCommands& c) { c.InitClick(false); },
         {{16, true}}, stCMDIOff},
        {"init online only resets", stCMDIOff, false, [](TTreePopupCommands& c) { c.InitClick(true); }, {}, stCMDIOff},
        {"reconnect of a lost device", stCMDILost, false, [](TTreePopupCommands& c) { c.ReconnectClick(); },
         {{0xFFFF, false}}, stCMDIOff},
        {"reconnect after a bad password", stCMDIBadPass, false, [](TTreePopupCommands& c) { c.ReconnectClick(); },
         {{0xFFFF, false}}, stCMDIOff},
        {"reconnect keeps no base ID", stCMDINoBaseID, false, [](TTreePopupCommands& c) { c.ReconnectClick(); },
         {{0xFFFF, false}}, stCMDINoBaseID},
        // Nothing to write: no session is started for it.
        {"write on a channel marks the device", stCMDIOff, true, [](TTreePopupCommands& c) { c.WriteDirectClick(); },
         {{32, false}}, stCMDIOff},
        {"write all", stCMDIOff, false, [](TTreePopupCommands& c) { c.WriteAllDirectClick(); }, {{64, false}}, stCMDIOff},
        {"read", stCMDIOff, false, [](TTreePopupCommands& c) { c.ReadAllClick(); }, {{1, true}}, stCMDIOff},
    };
    // One device serves the whole table, so its marks, session state and clicked channel are set
    // anew for each case.
    for (const Case& c : cases) {
        marks.clear();
        device->CMDIState = c.before;
        // Even when a channel is clicked the mark has to name the device, which the recorder
        // checks.
        core->PopupObject = c.onChannel ? device->Objects.get() : nullptr;
        c.click(*commands);
        EXPECT_EQ(marks, c.marks) << c.name;
        EXPECT_EQ(device->CMDIState, c.after) << c.name;
    }
}

// Reconnecting a device whose session left memories unread asks for those memories again; one
// whose session left a memory unwritten writes it again.
TEST_F(TreePopupCommandsTest, ReconnectAfterAMemoryNotReadReadsItAgain) {
    // Two memories are set up to tell the cases apart: the one with the read fault goes from 0 to
    // 1, the one without a fault keeps its 8.
    device->CMDIState = stCMDINotRead;
    device->MemOBJ.ReadFault = kReadFaultShort;
    device->MemOBJ.State = 0;
    device->MemConfig.State = 8;
    commands->ReconnectClick();
    EXPECT_EQ(marks, (std::vector<Mark>{{0xFFFF, false}}));
    EXPECT_EQ(device->CMDIState, stCMDIOff);
    EXPECT_EQ(device->MemOBJ.State, 1) << "the memory not read is asked for";
    EXPECT_EQ(device->MemConfig.State, 8) << "what was read stays read";

    // The read fault is cleared first, so that the second reconnect has just the write fault to
    // act on. That memory goes from 16 to 32, and the one now read stays at 8.
    device->MemOBJ.ReadFault = 0;
    device->MemOBJ.State = 8;
    device->CMDIState = stCMDINotWritten;
    device->MemConfig.WriteFault = kReadFaultShort;
    device->MemConfig.State = 16;
    commands->ReconnectClick();
    EXPECT_EQ(device->CMDIState, stCMDIOff);
    EXPECT_EQ(device->MemConfig.State, 32) << "the memory not written is to be written";
    EXPECT_EQ(device->MemOBJ.State, 8);
}

// Each command on one device is followed to a line of its own; a write with nothing to write, or
// nothing read to write, says so at once and keeps the failure marked.
TEST_F(TreePopupCommandsTest, ADevicesCommandsEndWithALine) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    // With the timer off the runs stay listed until the test calls the timer's handler itself, so
    // their number can be checked in between.
    core->RefreshTimer.Enabled = false;
    commands->ReadAllClick();
    commands->ReconnectClick();
    ASSERT_EQ(core->DeviceRuns.size(), 2u);
    EXPECT_EQ(core->DeviceRuns[0].Kind(), TDeviceRunKind::ReadDevice);
    EXPECT_EQ(core->DeviceRuns[1].Kind(), TDeviceRunKind::Reconnect);
    // The list still holds two runs after the second Read, so a repeated command does not add a
    // second run of the same kind for the device.
    commands->ReadAllClick();
    EXPECT_EQ(core->DeviceRuns.size(), 2u) << "a Read again starts the one under way again";
    EXPECT_TRUE(core->DeviceRuns.back().Follows(device));

    // A locked session is set so that a change of state would show. The write ends with its status
    // line and adds no run, which is why the following Write all brings the count to three and not
    // four.
    device->CMDIState = stCMDIDeviceLock;
    commands->WriteDirectClick();
    EXPECT_EQ(shell.status[kStatusPanelLog], "Write 2A0010: nothing to write");
    EXPECT_EQ(device->CMDIState, stCMDIDeviceLock) << "nothing was tried";
    commands->WriteAllDirectClick();
    ASSERT_EQ(core->DeviceRuns.size(), 3u);
    EXPECT_EQ(core->DeviceRuns.back().Kind(), TDeviceRunKind::WriteAllDevice);

    // The kernel is idle and the device has no work: each run ends with its line.
    shell.traffic.clear();
    core->RefreshTimerTimer();
    EXPECT_TRUE(core->DeviceRuns.empty());
    const std::vector<std::string>& lines = shell.traffic;
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 matches just at the start of a line, so it tests the beginning and
    // leaves the rest of the text free. Searching the whole list keeps the test independent of the
    // order in which the runs end.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("Write all 2A0010 failed: Device is locked now", 0) == 0; }),
              lines.end());
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("Read 2A0010 failed: Device is locked now", 0) == 0; }),
              lines.end());
}

// The two states start differently on purpose: the one already read goes from 8 back to 1, and the
// one at 0 stays there. The device itself is still marked for reading.
TEST_F(TreePopupCommandsTest, ReadOnAChannelLowersItsStatesFirst) {
    TTOLKObject* channel = device->Objects.get();
    channel->MemConfigState = 8;
    channel->MemStateState = 0;
    core->PopupObject = channel;
    commands->ReadAllClick();
    EXPECT_EQ(channel->MemConfigState, 1);
    EXPECT_EQ(channel->MemStateState, 0);
    EXPECT_EQ(marks, (std::vector<Mark>{{1, true}}));
}

// A Read takes the device afresh, so with changes of its memories, channels or links waiting it
// asks first, as Read all does, and on anything but Yes marks nothing, the clicked channel
// included. With nothing waiting, or only a new password to give (which a read keeps), it asks
// nothing.
TEST_F(TreePopupCommandsTest, ReadAsksFirstWhenChangesOfTheDeviceWait) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    struct Case {
        const char* name;
        std::function<void(TTOLKElement&)> change;
        int answer;
        bool asked;
        bool read;
    };
    // The cases that expect no question carry the answer No. Should a question come up after all,
    // that answer would stop the read and the case would fail on the marks too.
    const Case cases[] = {
        {"nothing waits", [](TTOLKElement&) {}, mrNo, false, true},
        {"a new password waits", [](TTOLKElement& e) { e.HesloRqSet = true; }, mrNo, false, true},
        {"a memory changed, No", [](TTOLKElement& e) { e.MemConfig.State = msChange; }, mrNo, true, false},
        {"a memory to write, Cancel", [](TTOLKElement& e) { e.MemBase.State = 32; }, mrCancel, true, false},
        {"a channel changed, No", [](TTOLKElement& e) { e.Objects->Next()->MemConfigState = 16; }, mrNo, true, false},
        {"a memory changed, Yes", [](TTOLKElement& e) { e.MemConfig.State = msChange; }, mrYes, true, true},
    };
    TTOLKObject* channel = device->Objects.get();
    ASSERT_NE(channel, nullptr);
    ASSERT_NE(channel->Next(), nullptr);
    // The first channel is clicked, while the channel case changes the second one. The question
    // therefore depends on the whole device and not just on the clicked channel.
    core->PopupObject = channel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The states are put back to read before each case, because an earlier case may have left
        // a waiting change or a lowered channel state.
        device->HesloRqSet = false;
        for (TTOLKMem* m : {&device->MemBase, &device->MemConfig}) m->State = msRead;
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->MemConfigState = o->MemStateState = 8;
        c.change(*device);
        marks.clear();
        TestCtx().messages->shown.clear();
        TestCtx().messages->answers = {c.answer};
        commands->ReadAllClick();
        // This has to stop the case on failure, since the next lines index the first message.
        ASSERT_EQ(TestCtx().messages->shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(TestCtx().messages->shown[0].text,
                      "Read the settings of the device 2A0010 again? Its changes not yet written are overwritten. "
                      "(Yes reads the device; No and Cancel both read nothing.)");
            EXPECT_EQ(TestCtx().messages->shown[0].buttons, mbtYes | mbtNo | mbtCancel);
        }
        EXPECT_EQ(marks, (c.read ? std::vector<Mark>{{1, true}} : std::vector<Mark>{}));
        EXPECT_EQ(channel->MemConfigState, c.read ? 1 : 8) << "the clicked channel is read with the device";
        // After Yes the change still waits, because the recorder notes the read request without
        // carrying it out.
        EXPECT_EQ(TTOLKKernel::ChangesWaiting(*device), c.asked) << "an answer changes nothing of what waits";
    }
}

TEST_F(TreePopupCommandsTest, DevicesThatAreNotAvailableAreNotMarked) {
    // The four commands are checked together, as the list of marks would keep an entry from
    // whichever of them made one.
    device->CMDIMode = 1;  // no remote control
    commands->ReadAllClick();
    commands->WriteDirectClick();
    commands->WriteAllDirectClick();
    commands->InitClick(false);
    EXPECT_TRUE(marks.empty());
}

// The typed text is taken whole or not at all. In the first entry "2A0011" is readable and
// "2A00G2" is not, and the second hop stays $2A0022 instead of the route being taken in part.
TEST_F(TreePopupCommandsTest, RouteEditKeepsTheRouteOnATypoAndMarksTheProjectChanged) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    // A route of two hops is the starting point: it gives the typo something to destroy and the
    // later single hop something to clear.
    device->RID.SetRouteByString("2A0011 2A0022");
    TypedBox box;
    box.Install(*commands);
    std::string& typed = box.typed;

    typed = "2A0011 2A00G2";
    commands->RouteEditClick();
    EXPECT_EQ(box.offered, device->GetRouteString(0));
    EXPECT_EQ(device->RID.GetRouteID(1, 0), 0x2A0022) << "a typo keeps the route";
    ASSERT_EQ(box.said.size(), 1u) << "and the box says the text is not valid";
    EXPECT_EQ(box.said[0].Take, TTypedTake::Unreadable);
    EXPECT_EQ(box.said[0].Text, LngText(nullptr, "PopupMenu/RouteNotValid"));
    EXPECT_TRUE(workspace.sent.empty());

    typed = "2A0033";
    commands->RouteEditClick();
    EXPECT_EQ(device->RID.GetRouteID(0, 0), 0x2A0033);
    // One typed hop replaces the whole route, so the second hop of the old one has to be gone.
    EXPECT_EQ(device->RID.GetRouteID(1, 0), 0);
    commands->RouteCleanClick();
    EXPECT_FALSE(device->RID.HasRoute(0));
    // Two entries, one for the typed route and one for deleting it. The refused text added none.
    EXPECT_EQ(workspace.sent, (std::vector<int32_t>{0x2A0010, 0x2A0010}));

    // The device's own ID typed into its route: the hops after it lead nowhere.
    typed = "2A0033 2A0010 2A0044";
    commands->RouteEditClick();
    EXPECT_EQ(device->GetRouteString(0), "2A0033");
}

// The route is built from the slots between slot 0 and the device's own slot, in slot order. Slot
// 0 does not count: with $2A0099 there and the device in slot 1 the route is empty. An empty slot
// leaves no gap, so {0, $2A0002} gives one hop.
TEST_F(TreePopupCommandsTest, RouteSetTakesTheSlotsInFrontOfTheDevice) {
    struct Case {
        std::string name;
        std::array<int32_t, 5> slots;
        std::vector<int32_t> route;
    };
    const int32_t self = device->ID;
    const std::vector<Case> cases = {
        {"slot 3 with slot 1 empty", {0x2A0099, 0, 0x2A0002, self, 0}, {0x2A0002}},
        {"slots 1 to 3 in order", {0, 0x2A0001, 0x2A0002, 0x2A0003, self}, {0x2A0001, 0x2A0002, 0x2A0003}},
        {"in slot 1: no route", {0x2A0099, self, 0x2A0002, 0, 0}, {}},
    };
    int updates = 0;
    // A forced update adds 1 and an unforced one 100, so a sum of 3 proves three forced updates
    // and no other.
    core->ViewSteps.DosahViewUpdate = [&updates](bool force) { updates += force ? 1 : 100; };
    for (const Case& c : cases) {
        // Two old hops are put in first, so a hop that is not overwritten or cleared shows up in
        // the result.
        device->RID.SetRouteIDs(0x2A0077, 0x2A0078, 0, 0);
        // The function refers to the case of this turn of the loop, so it is set again in each
        // turn and replaced after the loop.
        core->TreePopupRange.SlotIDs = [&c] { return c.slots; };
        commands->RouteSetClick();
        std::vector<int32_t> route;
        for (int i = 0; i < 4; ++i)
            if (device->RID.RouteID[static_cast<size_t>(i)] != 0) route.push_back(device->RID.RouteID[static_cast<size_t>(i)]);
        EXPECT_EQ(route, c.route) << c.name;
        // The entry behind the last expected hop has to be zero. The longest route has three hops,
        // so the index stays within the four entries.
        EXPECT_EQ(device->RID.RouteID[c.route.size()], 0) << c.name << ": the rest cleared";
    }
    EXPECT_EQ(updates, 3) << "the radio-range view recomputed each time";

    // Not in a slot (only slot 0), or no view registered: the route stays.
    device->RID.SetRouteIDs(0x2A0077, 0, 0, 0);
    core->TreePopupRange.SlotIDs = [self] { return std::array<int32_t, 5>{self, 0, 0, 0, 0}; };
    commands->RouteSetClick();
    core->TreePopupRange.SlotIDs = nullptr;
    commands->RouteSetClick();
    EXPECT_EQ(device->RID.RouteID[0], 0x2A0077);
    EXPECT_EQ(updates, 3);
}

// Switching on replaces the top byte by $42 and keeps the low two: $82AB0A becomes $42AB0A, and
// $000000 becomes $420000. Switching off leaves the low two bytes as well, so the repeater can be
// switched on again with its former configuration.
TEST_F(TreePopupCommandsTest, RepeaterOnKeepsTheNumberAndSetsGroupWord42) {
    const struct {
        int32_t stored;
        int32_t written;
    } cases[] = {{0x82AB0A, 0x42AB0A}, {0x000000, 0x420000}, {0x8200E1, 0x4200E1}};
    for (const auto& c : cases) {
        MakeRepeater(c.stored, 0);
        commands->RetrEnabledClick();
        EXPECT_EQ(device->RetrConfigGet(false), c.written) << std::hex << c.stored;
    }
    // Works on the device as the last case left it, which is where the $00E1 comes from.
    commands->RetrDisableClick();
    EXPECT_TRUE(device->RetrConfigGetString().empty()) << "repeating off";
    EXPECT_EQ(device->RetrConfigGet(false) & 0xFFFF, 0x00E1) << "its configuration kept";
}

// Every command that changes the project says so, once, with the device's ID; a command
// that changes nothing (cancelled, refused, already so) says nothing.
TEST_F(TreePopupCommandsTest, ChangingCommandsMarkTheProjectChanged) {
    TypedBox box;
    box.Install(*commands);
    std::string& typed = box.typed;
    bool& accept = box.accept;
    TTOLKElement* virt = AddDevice(0xC00021, laVirtual);
    // The list hands back a plain element pointer. The cast is valid because the device was just
    // made as an AnsweringDevice.
    auto* answering = static_cast<AnsweringDevice*>(services.project->Add(MakeProjectDevice<AnsweringDevice>(0x2A0030, 2)));
    // Sets up the dialog's answer and returns the device, so it can serve as a case's whole
    // arrangement. With stores false an OK changes nothing, and the expected result is then that
    // the project is not marked.
    const auto answers = [answering](int32_t result, bool stores = true) {
        answering->answer = result;
        answering->stores = stores;
        return answering;
    };
    struct Case {
        std::string name;
        std::function<TTOLKElement*()> arrange;  // the clicked device
        std::function<void(TTreePopupCommands&)> click;
        bool changed;
    };
    // The cases run on the same devices and build on each other, so their order matters. "Repeater
    // off again" needs the switch-off before it. The real ID from the copy source counts as a
    // change because the case before it took the virtual device's real ID away.
    const std::vector<Case> cases = {
        {"route typed", [&] { typed = "2A0001 2A0002"; return device; }, [](auto& c) { c.RouteEditClick(); }, true},
        {"route box cancelled", [&] { accept = false; return device; }, [](auto& c) { c.RouteEditClick(); }, false},
        {"route deleted", [&] { return device; }, [](auto& c) { c.RouteCleanClick(); }, true},
        {"route by radio range",
         [&] {
             core->TreePopupRange.SlotIDs = [this] { return std::array<int32_t, 5>{0, 0x2A0005, device->ID, 0, 0}; };
             return device;
         },
         [](auto& c) { c.RouteSetClick(); }, true},
        {"repeater on", [&] { MakeRepeater(0x820000, 0); return device; }, [](auto& c) { c.RetrEnabledClick(); }, true},
        {"repeater off", [&] { return device; }, [](auto& c) { c.RetrDisableClick(); }, true},
        {"repeater off again", [&] { return device; }, [](auto& c) { c.RetrDisableClick(); }, false},
        {"ATSO toggled", [&] { MakeRepeater(0, 0x38FFF8); return device; }, [](auto& c) { c.ATSOClick(); }, true},
        {"ATSO on a channel", [&] { core->PopupObject = device->Objects.get(); return device; },
         [](auto& c) { c.ATSOClick(); }, false},
        {"real ID typed", [&] { typed = "2a0010"; return virt; }, [](auto& c) { c.AssignRealIDClick(); }, true},
        {"real ID typo", [&] { typed = "2A00G0"; return virt; }, [](auto& c) { c.AssignRealIDClick(); }, false},
        {"unassigned from the real device", [&] { return device; }, [](auto& c) { c.RemoveFromVirtClick(); }, true},
        {"real ID by copy source", [&] { return virt; }, [](auto& c) { c.AssignRealIDBySourceClick(0x2A0010); },
         true},
        {"real ID removed", [&] { return virt; }, [](auto& c) { c.RemoveRealIDClick(); }, true},
        {"real ID removed again", [&] { return virt; }, [](auto& c) { c.RemoveRealIDClick(); }, false},
        {"real ID on a real device", [&] { return device; }, [](auto& c) { c.AssignRealIDBySourceClick(0x2A0011); },
         false},
        {"settings confirmed", [&] { return answers(1); }, [](auto& c) { c.SetupClick(); }, true},
        {"settings confirmed over what was there", [&] { return answers(1, false); }, [](auto& c) { c.SetupClick(); },
         false},
        {"settings cancelled", [&] { return answers(2); }, [](auto& c) { c.SetupClick(); }, false},
        {"state dialog confirmed", [&] { return answers(1); }, [](auto& c) { c.StateClick(); }, true},
        {"state dialog confirmed over what was there", [&] { return answers(1, false); },
         [](auto& c) { c.StateClick(); }, false},
        {"state dialog cancelled", [&] { return answers(0); }, [](auto& c) { c.StateClick(); }, false},
        {"repeater settings confirmed", [&] { return answers(1); }, [](auto& c) { c.RetrSetupClick(); }, true},
    };
    for (const Case& c : cases) {
        workspace.sent.clear();
        // The resets come before arrange, because arrange may cancel the box or choose a channel
        // for its own case. Done afterwards they would undo it.
        accept = true;
        core->PopupObject = nullptr;
        TTOLKElement* clicked = c.arrange();
        // The clicked device is known once arrange has returned it, so it is set last before the
        // click.
        core->PopupElement = clicked;
        c.click(*commands);
        // The whole list is compared, so a command that reports twice or with another device's ID
        // fails as well.
        EXPECT_EQ(workspace.sent, c.changed ? std::vector<int32_t>{clicked->ID} : std::vector<int32_t>{}) << c.name;
    }
    ASSERT_EQ(box.said.size(), 1u) << "the real-ID typo is said in its box";
    EXPECT_EQ(box.said[0].Take, TTypedTake::Unreadable);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    EXPECT_EQ(virt->RealID(), 0);
    // Switching on sets the top bit and keeps the rest: $38FFF8 becomes $B8FFF8. The click on a
    // channel that followed did not toggle it back.
    EXPECT_EQ(device->ATSOConfig(0, -1), 0xB8FFF8) << "ATSO on with its default value";
}

// One real device stands for one virtual device: a real ID another virtual device holds is
// refused, typed or taken from the copy source alike, and the message names the holder.
TEST_F(TreePopupCommandsTest, ARealIDHeldByAnotherVirtualDeviceIsRefused) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    TTOLKElement* holder = AddDevice(0xC00021, laVirtual);
    // The holder gets its real ID directly, without a command, so the first message in the loop
    // comes from the case itself.
    holder->RealIDSet(device->ID);
    TTOLKElement* second = AddDevice(0xC00022, laVirtual);
    TypedBox box;
    box.Install(*commands);
    std::string& typed = box.typed;
    struct Case {
        std::string name;
        std::string typed;
        std::function<void(TTreePopupCommands&)> click;
        int32_t realID;  // what the second virtual device holds afterwards
    };
    // The refused cases come first, while the second device still holds 0. Afterwards $2A0011 is
    // taken and then replaced by $2A0012. No device with these IDs was added here, so a real ID
    // may be assigned without one.
    const std::vector<Case> cases = {
        {"typed", "2a0010", [](auto& c) { c.AssignRealIDClick(); }, 0},
        {"by copy source", "", [](auto& c) { c.AssignRealIDBySourceClick(0x2A0010); }, 0},
        {"a free ID is taken", "2A0011", [](auto& c) { c.AssignRealIDClick(); }, 0x2A0011},
        {"a free ID from the copy source", "", [](auto& c) { c.AssignRealIDBySourceClick(0x2A0012); }, 0x2A0012},
    };
    for (const Case& c : cases) {
        TestCtx().messages->shown.clear();
        workspace.sent.clear();
        typed = c.typed;
        core->PopupElement = second;
        c.click(*commands);
        EXPECT_EQ(second->RealID(), c.realID) << c.name;
        EXPECT_EQ(holder->RealID(), 0x2A0010) << c.name << ": the holder keeps it";
        // A zero in realID marks a refused case. The accepted ones are done after checking that
        // there was no message and one report.
        if (c.realID != 0) {
            EXPECT_TRUE(TestCtx().messages->shown.empty()) << c.name;
            EXPECT_EQ(workspace.sent, std::vector<int32_t>{second->ID}) << c.name;
            continue;
        }
        // A readable ID that is already held is refused with a message, unlike an unreadable one,
        // which the input box itself reports.
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << c.name;
        const std::string& text = TestCtx().messages->shown[0].text;
        EXPECT_NE(text.find("2A0010"), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find("C00021"), std::string::npos) << c.name << ": names the holder: " << text;
        EXPECT_TRUE(workspace.sent.empty()) << c.name;
    }
    // The holder itself may be given its own ID again without a word.
    TestCtx().messages->shown.clear();
    core->PopupElement = holder;
    // The test for another holder has to leave out the clicked device itself; otherwise it would
    // refuse to confirm its own ID.
    commands->AssignRealIDBySourceClick(0x2A0010);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

TEST_F(TreePopupCommandsTest, PasswordDeleteAsksTheKernelAndRestartsATroubledSession) {
    std::vector<std::string> changes;
    // Joins the old and the new password around a ">", so "1234>" means that the old one was
    // passed along with an empty new one.
    commands->ChangePass = [&](TTOLKElement* e, const std::string& oldPass, const std::string& newPass) {
        EXPECT_EQ(e, device);
        changes.push_back(oldPass + ">" + newPass);
        return 0;
    };
    device->Heslo = "1234";
    device->CMDIState = stCMDILost;
    // Set to false first, so that the true found after the click can be put down to the command.
    device->ZmenaZobrazeni = false;
    commands->PassDeleteClick();
    EXPECT_EQ(changes, (std::vector<std::string>{"1234>"}));
    EXPECT_EQ(device->CMDIState, stCMDIOff);
    EXPECT_TRUE(device->ZmenaZobrazeni);
    EXPECT_EQ(device->Heslo, "1234") << "removed by the device's session, not here";

    // Unavailable devices are passed over: the count of requests stays at the one made above.
    device->CMDIMode = 1;  // not available
    commands->PassDeleteClick();
    EXPECT_EQ(changes.size(), 1u);
}

// The source is set by an ID or by a channel address. A channel address fills both the object and
// the element, a device ID just the element, and an unknown ID empties the source and returns 0.
// The text follows: "2A0010/1" for channel 1, "2A0010" for the device and "-" for none.
TEST_F(TreePopupCommandsTest, CopySourceIsFoundAgainByID) {
    TTOLKObject* channel = device->ObjectOfIndex(1);
    ASSERT_NE(channel, nullptr);
    device->NastavNazev(-1, "Hall");
    EXPECT_EQ(SetTreeCopySource(*core, channel->GetObjID(), nullptr), channel->GetObjID());
    EXPECT_EQ(core->iTreeCopySourceObject, channel) << "a channel address gives its channel";
    EXPECT_EQ(core->iTreeCopySourceElement, device);
    EXPECT_EQ(TreeCopySourceText(*core, true, false, false, false), "2A0010/1");
    EXPECT_EQ(TreeCopySourceText(*core, true, false, true, true),
              "2A0010/1 " + channel->Nazev(false, false, false));

    EXPECT_EQ(SetTreeCopySource(*core, device->ID, nullptr), device->ID);
    EXPECT_EQ(core->iTreeCopySourceObject, nullptr);
    EXPECT_EQ(TreeCopySourceText(*core, true, false, true, true), "2A0010 Hall");

    EXPECT_EQ(SetTreeCopySource(*core, 0x2A0999, nullptr), 0) << "an unknown ID gives no source";
    EXPECT_EQ(core->iTreeCopySourceElement, nullptr);
    EXPECT_EQ(TreeCopySourceText(*core, true, false, true, true), "-");
    // $41000000 combined with the ID addresses channel 1 of a device that is not in the project.
    EXPECT_EQ(SetTreeCopySource(*core, 0x41000000 | 0x2A0999, nullptr), 0) << "nor an unknown channel address";

    // A removed device silently stops being the source at the next opening.
    commands->SetAsSourceClick(device->ID);
    device->Platny = false;
    device->ArrayIdent = laRemoved;
    // Opening the menu is what looks the source up again and drops it. The check of the core's own
    // field has to follow this call, since without it the old ID would still be there.
    EXPECT_EQ(TreePopupContextOf(*core).copySourceID, 0);
    EXPECT_EQ(core->iTreeCopySourceID, 0);
}

TEST_F(TreePopupCommandsTest, ProjectChangeForgetsThePopupContextAndTheCopySource) {
    // The steps have to be registered before the detach is run, because they are what clears the
    // pointers. Those pointers would otherwise still name devices of the project being left.
    AddTreePopupViewSteps(*core);
    SetTreeCopySource(*core, device->ID, nullptr);
    core->PopupObject = device->Objects.get();
    core->ProjectViewSteps.RunDetach();
    EXPECT_EQ(core->PopupElement, nullptr);
    EXPECT_EQ(core->PopupObject, nullptr);
    EXPECT_EQ(core->iTreeCopySourceID, 0);
    EXPECT_EQ(core->iTreeCopySourceElement, nullptr);
}

TEST_F(TreePopupCommandsTest, MovingAVirtualDeviceToItsRealOneRemovesIt) {
    TTOLKElement* virt = AddDevice(0xC00021, laVirtual);
    virt->RealIDSet(device->ID);
    // Both the virtual device and its channel are set as clicked, as both pointers have to be
    // cleared when the device is removed.
    core->PopupElement = virt;
    core->PopupObject = virt->Objects.get();
    TestCtx().messages->answers = {mrNo};
    commands->AllToRealClick();
    EXPECT_EQ(core->PopupElement, virt) << "not agreed: nothing moved";
    EXPECT_TRUE(workspace.sent.empty());

    // From the agreed move on virt points to a freed device, so the checks look it up by its ID
    // and do not use the pointer.
    TestCtx().messages->answers = {mrYes};
    commands->AllToRealClick();
    // The virtual device is freed; nothing of the window points at it or its channels.
    EXPECT_EQ(services.project->SearchElementID(0xC00021, laAny, true), nullptr);
    EXPECT_EQ(core->PopupElement, nullptr);
    EXPECT_EQ(core->PopupObject, nullptr);
    // The real device is the one reported, as it received the data and the virtual one is gone.
    EXPECT_EQ(workspace.sent, (std::vector<int32_t>{device->ID}));
}

// Dialogs built elsewhere: nothing happens until they are there, then they get the clicked
// channel or device and whether the transceiver is ready.
TEST_F(TreePopupCommandsTest, DialogsBuiltElsewhereGetTheClickedNode) {
    // No dialog is registered yet. Calling an empty std::function would throw, so these clicks
    // pass just when the commands test for it first.
    commands->IdentClick();
    commands->DaliACConfigClick();
    commands->DevicePresetClick();
    std::vector<std::string> opened;
    TTreePopupDialogs& dialogs = core->TreePopupDialogs;
    dialogs.ShowIdentForm = [&](TTOLKObject& o, int32_t flags) {
        opened.push_back("ident " + std::to_string(o.Index) + " " + std::to_string(flags));
    };
    dialogs.ShowDaliAcConfigDialog = [&](TTOLKElement& e, bool online) {
        // Writes two digits, whether the device is the clicked one and whether the transceiver is
        // ready. The expected "11" stands for yes to both.
        opened.push_back("dali " + std::to_string(e.ID == device->ID) + std::to_string(online));
    };
    dialogs.ShowDevicePresetForm = [&](TTOLKElement&) { opened.push_back("preset"); };
    dialogs.ShowPriorityForm = [&](TTOLKElement&, bool, int32_t) { opened.push_back("priority"); };
    core->PopupObject = device->ObjectOfIndex(1);
    commands->IdentClick();
    // Set before the DALI click, because the command passes on the readiness it finds at that
    // time.
    core->RFInterfaceReady = true;
    commands->DaliACConfigClick();
    commands->DevicePresetClick();
    commands->PriorityClick();  // the device offers no priority
    device->ArrayIdent = laVirtual;
    commands->IdentClick();  // nothing to identify on a virtual device
    // Comparing the whole list also proves the clicks that opened nothing: the three before
    // registration, the priority click and the one on the virtual device.
    EXPECT_EQ(opened, (std::vector<std::string>{"ident 1 8", "dali 11", "preset"}));
}

// The commands own the clipboard port, so the texts are written to a list held by the test, where
// they can still be read after the port is handed over.
class RecordingClipboard final : public IClipboardPort {
public:
    explicit RecordingClipboard(std::vector<std::string>& texts) : texts_(texts) {}
    void SetText(const std::string& text) override { texts_.push_back(text); }

private:
    std::vector<std::string>& texts_;
};

// A channel's address is copied as the ID of its device, "2A0010". The name is the channel's when
// one is clicked, otherwise the device's. With nothing clicked an empty text is still copied,
// hence the fourth entry.
TEST_F(TreePopupCommandsTest, CopyToolsFillTheClipboard) {
    std::vector<std::string> texts;
    commands->Clipboard = std::make_unique<RecordingClipboard>(texts);
    device->NastavNazev(-1, "Hall");
    commands->IDToClipboardClick(device->ObjectOfIndex(1)->GetObjID());
    commands->NameToClipboardClick();
    core->PopupObject = device->ObjectOfIndex(1);
    commands->NameToClipboardClick();
    core->PopupElement = nullptr;
    core->PopupObject = nullptr;
    commands->NameToClipboardClick();
    EXPECT_EQ(texts, (std::vector<std::string>{"2A0010", "Hall", device->ObjectOfIndex(1)->Nazev(false, false, false), ""}));
    commands->NotSupportedClick();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "!Not supported!");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
