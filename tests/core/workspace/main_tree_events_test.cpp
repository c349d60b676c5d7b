// The main window's trees on clicks, keys and tool buttons, and devices taken into the project
// or removed from it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/workspace_port.h"
#include "core/radio/diag_log_manager.h"
#include "core/radio/sniffer_kernel.h"
#include "core/workspace/tree_popup_commands.h"
#include "tests/core/workspace/main_trees_fixture.h"

namespace main_trees_test {
namespace VORNA_UNITY_ID {
namespace {

// Feeds mouse releases, double clicks, key releases and tool button commands to the window core,
// and adds and removes project devices directly. Results are read from the tree selection, the
// popup fields, the log of opened menus, the clicks recorded by the panel and the shell's traffic
// lines. The project tree starts grouped by type and fully expanded, because a refill rebuilds its
// nodes. Keys and double clicks act on the selected node, so a test selects before it sends them,
// and message answers are set before the event that asks.
class TreeEventsTest : public TreesFixture {
protected:
    void SetUp() override {
        TreesFixture::SetUp();
        a = AddDevice(0xBC0001, 2);
        b = AddDevice(0xBC0011, 2);
        // The project tree and the inputs tree share one panel, so both setups point at the same
        // object.
        core->ProjectTreeSetup.TreeTopPanel = &panel;
        core->LeftTreeSetup.TreeTopPanel = &panel;
        core->SetViewMode(1, 0);
        // The new grouping reaches the nodes through the refresh that follows, and expanding comes
        // last so that it works on the rebuilt tree.
        core->ProjectTreeSetup.SetByHexMask(0x1010);  // devices grouped by type
        core->RefreshTrees();
        core->ProjectTreeSetup.NodeCmd(50, nullptr);
    }
    void TearDown() override {
        // The setups point at a member of this fixture, so they let go of it before the base class
        // destroys the core.
        core->ProjectTreeSetup.TreeTopPanel = nullptr;
        core->LeftTreeSetup.TreeTopPanel = nullptr;
        TreesFixture::TearDown();
    }
    void Click(TTOLKTreeSetup& setup, TTreeMouseButton button, const TEIOClass* onto) {
        // In a grouped tree the first node is a group, so passing no object aims the click at a
        // node without a device.
        TTreeNode* node = onto ? NodeOf(*setup.Tree, onto) : setup.Tree->GetFirstNode();
        ASSERT_NE(node, nullptr);
        core->TreeViewMouseUp(setup, button, 4, RowY(*setup.Tree, node));
    }
    const TEIOClass* Selected() const {
        return core->ProjectTree.Selected() ? core->ProjectTree.Selected()->Data() : nullptr;
    }

    FakeToolPanel panel;
    TTOLKElement* a = nullptr;
    TTOLKElement* b = nullptr;
};

TEST_F(TreeEventsTest, MouseReleases) {
    TTOLKTreeSetup& project = core->ProjectTreeSetup;
    Click(project, TTreeMouseButton::Left, b);
    EXPECT_EQ(Selected(), b);

    // Plays a click on a node's expand mark: the expansion is reported first and the button
    // release of the same click arrives after it. The core has to remember the expansion in
    // between.
    core->TreeViewExpCol(project, NodeOf(core->ProjectTree, a));
    Click(project, TTreeMouseButton::Left, a);
    EXPECT_EQ(Selected(), b) << "the click expanded a node: it selects nothing";
    core->TreeChangeProcess(&project, false);  // the tick forgets the expansion

    treeViews->debugVisible = true;
    Click(project, TTreeMouseButton::Left, a->ObjectOfIndex(1));
    EXPECT_EQ(Selected(), a->ObjectOfIndex(1));
    EXPECT_EQ(treeViews->debugText, a->ObjectOfIndex(1)->TreeCacheGetString(4095, " | "));

    Click(project, TTreeMouseButton::Right, a->ObjectOfIndex(1));
    // A right click on a channel fills both fields, the channel itself and the device that owns
    // it. The menu commands later take their target from here.
    EXPECT_EQ(core->PopupElement, a);
    EXPECT_EQ(core->PopupObject, a->ObjectOfIndex(1));
    EXPECT_EQ(core->PopupTreeSetup, &project);
    // The popup fields still hold the channel from the click before, so the null check below shows
    // that a click on a group clears them.
    core->ProjectTree.Select(core->ProjectTree.GetFirstNode());
    Click(project, TTreeMouseButton::Right, nullptr);
    EXPECT_EQ(core->PopupElement, nullptr) << "a group node";
    EXPECT_EQ(menus.opened, (std::vector<std::string>{"popup", "popup"}));

    core->SetViewMode(2, 0);
    // Each tree has its own setup, so the grouping chosen for the project tree does not reach the
    // inputs tree.
    core->LeftTreeSetup.SetByHexMask(0x1010);
    core->RefreshTrees();
    menus.opened.clear();
    core->LeftTree.Select(core->LeftTree.GetFirstNode());
    Click(core->LeftTreeSetup, TTreeMouseButton::Right, nullptr);
    EXPECT_EQ(menus.opened, std::vector<std::string>{"group menu 1"}) << "the links view's group menu";

    menus.opened.clear();
    core->TreeEventLocked = 2;
    Click(core->LeftTreeSetup, TTreeMouseButton::Right, nullptr);
    EXPECT_TRUE(menus.opened.empty()) << "the quick search locks the trees' events";
}

TEST_F(TreeEventsTest, DoubleClickOnAChannelOpensItsSetup) {
    core->ProjectTree.Select(NodeOf(core->ProjectTree, a));
    core->TreeViewDblClick(core->ProjectTreeSetup);
    EXPECT_TRUE(panel.clicked.empty()) << "a device: nothing";
    core->ProjectTree.Select(NodeOf(core->ProjectTree, a->ObjectOfIndex(0)));
    core->TreeViewDblClick(core->ProjectTreeSetup);
    // The fake panel finds a button by the tag modulo 100 and records the button's own tag, so a
    // request for 22 and one for 1022 both appear as 22.
    EXPECT_EQ(panel.clicked, std::vector<int32_t>{22});
}

TEST_F(TreeEventsTest, KeysReleased) {
    core->ProjectTree.Select(NodeOf(core->ProjectTree, a->ObjectOfIndex(0)));
    // The handler takes the key by reference and sets it to 0 once it has used it, so the key is
    // assigned again before a further call.
    int32_t key = vkF6;
    core->TreeViewKeyUp(core->ProjectTreeSetup, key, 0);
    EXPECT_EQ(panel.clicked, std::vector<int32_t>{22});
    key = 'X';
    core->TreeViewKeyUp(core->ProjectTreeSetup, key, 0);
    EXPECT_EQ(panel.clicked.size(), 1u) << "not a tree key";

    TestCtx().messages->answers = {mrNo};
    key = vkDelete;
    core->TreeViewKeyUp(core->ProjectTreeSetup, key, 0);
    EXPECT_TRUE(a->Platny) << "the removal was not confirmed";
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
    key = vkDelete;
    core->TreeViewKeyUp(core->ProjectTreeSetup, key, ssShift);
    // The count is still the one message from the declined removal. Delete on a channel removes
    // the whole device, not just the channel.
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "Shift removes without a question";
    EXPECT_EQ(NodeOf(core->ProjectTree, b->ObjectOfIndex(0))->Data(), b->ObjectOfIndex(0));
    // Compares IDs along the list instead of looking at a, whose object may be gone after the
    // removal.
    for (TTOLKElement* e = core->RFKernel->PrvniPrvek(); e; e = e->Dalsi.get())
        EXPECT_NE(e->ID, 0xBC0001) << "the channel's device is gone";
}

// Ctrl+R and Ctrl+W on a selected channel do what the popup menu's Read and Write do: the
// channel is read again, its device marked, and the change notice marks its display.
TEST_F(TreeEventsTest, ReadAndWriteKeysDoWhatTheMenusReadAndWriteDo) {
    struct OnlineWorkspace final : IWorkspacePort {
        bool MainOnline() const override { return true; }
    };
    // Reading needs both an online workspace and a ready radio interface, so the test provides the
    // two before it sends the key.
    Ctx().SetWorkspacePort(std::make_unique<OnlineWorkspace>());
    core->RFInterfaceReady = true;
    TTOLKObject* channel = a->ObjectOfIndex(0);
    // Starts from 8, the state the fixture gives a channel's configuration, so that the change to
    // 1 shows the request to read again.
    channel->MemConfigState = 8;
    channel->MemStateState = 8;
    core->ProjectTree.Select(NodeOf(core->ProjectTree, channel));
    a->ZmenaZobrazeni = false;
    int32_t key = vkR;
    core->TreeViewKeyUp(core->ProjectTreeSetup, key, ssCtrl);
    EXPECT_EQ(channel->MemConfigState, 1);
    EXPECT_EQ(channel->MemStateState, 1);
    EXPECT_NE(a->LastElementState & 1, 0) << "marked for reading";
    EXPECT_TRUE(a->ZmenaZobrazeni) << "the change notice";

    a->ZmenaZobrazeni = false;
    key = vkR;
    core->TreeViewKeyUp(core->ProjectTreeSetup, key, 0);
    EXPECT_FALSE(a->ZmenaZobrazeni) << "R alone is no shortcut";
    // Puts a plain port back so that the online answer does not outlast this test.
    Ctx().SetWorkspacePort(std::make_unique<IWorkspacePort>());
}

// Each shortcut of the popup menu ends as its menu item does: the same end line, on a device
// and on a channel, with and without something to write.
TEST_F(TreeEventsTest, ShortcutsEndWithTheLinesOfTheirMenuItems) {
    // Works on the same core as the keys but takes its target from the popup fields, whereas the
    // keys take it from the selection.
    TTreePopupCommands menu(*core);
    struct Case {
        const char* what;
        int32_t key;
        void (TTreePopupCommands::*item)();
        bool channel;
        bool changed;  // a memory changed: something to write
    };
    const Case cases[] = {
        {"Ctrl+R on the device", vkR, &TTreePopupCommands::ReadAllClick, false, false},
        {"Ctrl+R on a channel", vkR, &TTreePopupCommands::ReadAllClick, true, false},
        {"Ctrl+W, nothing to write", vkW, &TTreePopupCommands::WriteDirectClick, false, false},
        {"Ctrl+W with changes", vkW, &TTreePopupCommands::WriteDirectClick, false, true},
        {"Ctrl+W on a channel", vkW, &TTreePopupCommands::WriteDirectClick, true, true},
    };
    // The line the command leaves once its run has ended: the session it started is lost (the
    // transceiver is closed here), and the next refresh step ends the run.
    const auto endLine = [this](const Case& c, const std::function<void()>& command) {
        // Set anew for each run, because the key and the menu item must start from the same memory
        // for their lines to be comparable.
        a->MemBase.State = c.changed ? 16 : 8;
        a->MemBase.Mem.assign(32, 0);
        a->MemBase.Length = 32;
        shell.traffic.clear();
        // The refresh step finds no open transceiver and takes it as not ready: ready again.
        core->RFInterfaceReady = true;
        command();
        // A command with nothing to write may start no session, so there may be none to lose.
        // Where one exists it must be ended before the refresh step, which otherwise would find
        // the run still going.
        if (core->RFKernel->GetLastPrvek()) core->RFKernel->ClearLastPrvek(stCMDILost);
        core->RefreshTimerTimer();
        return shell.traffic;
    };
    for (const Case& c : cases) {
        // The cast gives both branches a common type, since a channel pointer and a device pointer
        // do not convert to each other.
        TEIOClass* target = c.channel ? static_cast<TEIOClass*>(a->ObjectOfIndex(0)) : a;
        const std::vector<std::string> byKey = endLine(c, [&] {
            // The refresh steps rebuilt the tree: its branches are opened again.
            core->ProjectTreeSetup.NodeCmd(50, nullptr);
            TTreeNode* node = NodeOf(core->ProjectTree, target);
            // A failed assertion leaves only this lambda, and the rest of endLine still runs.
            ASSERT_NE(node, nullptr) << c.what;
            core->ProjectTree.Select(node);
            int32_t key = c.key;
            core->TreeViewKeyUp(core->ProjectTreeSetup, key, ssCtrl);
            EXPECT_EQ(key, 0) << c.what << ": the key is taken";
        });
        const std::vector<std::string> byMenu = endLine(c, [&] {
            core->PopupElement = a;
            core->PopupObject = c.channel ? a->ObjectOfIndex(0) : nullptr;
            (menu.*c.item)();
        });
        // Two empty logs would compare equal and prove nothing, and back() below needs at least
        // one line.
        ASSERT_FALSE(byMenu.empty()) << c.what << ": the menu item ends with a line";
        EXPECT_EQ(byKey, byMenu) << c.what;
        // The line names the device even where the command was given for one of its channels.
        EXPECT_NE(byMenu.back().find("BC0001"), std::string::npos) << c.what << ": " << byMenu.back();
    }
}

TEST_F(TreeEventsTest, ToolButtonsOfTheTreesDialogs) {
    // The hundreds digit picks the tree and the last two digits the command: 1033 is command 33
    // for tree 0, hence the log entry with index 0.
    core->TreeToolCmdClick(1033);
    core->TreeToolCmdClick(1034);
    core->TreeToolCmdClick(1032);
    EXPECT_EQ(menus.opened, (std::vector<std::string>{"quick search 0", "ident 292", "tree setup"}));

    // The filter dialog's OK refills the tree with the changed filter.
    core->ProjectTreeFilter.Enabled = true;
    core->ProjectTreeFilter.FCEnabled = true;
    // The fake dialog answers with a cancel until filterOk is set, so the changed filter is in
    // place but the tree is not refilled yet.
    core->TreeToolCmdClick(1031);
    EXPECT_NE(NodeOf(core->ProjectTree, a), nullptr) << "cancelled: the tree stays";
    menus.filterOk = true;
    core->TreeToolCmdClick(1031);
    EXPECT_EQ(NodeOf(core->ProjectTree, a), nullptr) << "no family passes the filter now";
    EXPECT_TRUE(TTOLKTreeSetup::DeferredOnChange(&core->ProjectTreeSetup, false));

    core->ProjectTree.Select(nullptr);
    core->TreeToolEIOCmdClick(1050);  // expand all: a command of the tree itself
    core->TreeToolCmdClick(1299);
    // Three dialogs from the start plus two openings of the filter dialog, the cancelled one
    // included, make five.
    EXPECT_EQ(menus.opened.size(), 5u) << "unknown commands open nothing";
}

// Uses the same two devices and expanded project tree, under a suite name of its own for adding
// and removing.
class ProjectElementsTest : public TreeEventsTest {};

TEST_F(ProjectElementsTest, AFoundDeviceJoinsTheProject) {
    FakeProjectPlacesPort& places = InstallFakeProjectPlaces();
    TSearchParams& search = core->SnifferKernel->SearchSetup;
    // Round 1 of 5 is under way. Adding a device lowers the count to the current round, so 5
    // becomes 1 and no further round follows.
    search.SearchRound = 1;
    search.SearchRoundCount = 5;
    TTOLKElement* sensor = AddDevice(0x3A0009, 2, laSearch100);
    sensor->CMDIMode = cmdiTxOnly;
    TTOLKElement* relay = AddDevice(0xBC0031, 2, laSearch100);
    // Zeroed so that the 1 expected after joining can only come from the add itself.
    relay->Objects->MemStateState = 0;
    relay->Objects->MemConfigState = 0;
    const int changes = Ctx().diagCounters[16];

    core->AddElementToProject(relay);
    EXPECT_EQ(relay->ArrayIdent, laReal);
    EXPECT_EQ(relay->Objects->MemStateState, 1) << "marked for reading";
    EXPECT_EQ(relay->Objects->MemConfigState, 1);
    EXPECT_EQ(search.SearchRoundCount, 1) << "the search ends after the round under way";
    EXPECT_EQ(asTTOLKElement(const_cast<TEIOClass*>(Selected()), true), relay) << "selected in the left tree";
    EXPECT_TRUE(places.edited.empty()) << "a normal device is not placed at once";

    shell.keysDown = {kVkShift};
    core->AddElementToProject(sensor);
    EXPECT_TRUE(places.edited.empty()) << "Shift: no placement";
    // Put back among the found devices by hand, so that the same sensor can join a second time
    // without Shift.
    sensor->ArrayIdent = laSearch100;
    shell.keysDown.clear();
    core->AddElementToProject(sensor);
    ASSERT_EQ(places.edited.size(), 1u) << "a transmit-only device is placed once";
    EXPECT_EQ(places.edited[0], sensor);
    EXPECT_EQ(asTTOLKElement(const_cast<TEIOClass*>(Selected()), true), sensor);
    // The relay once and the sensor twice make three changes. The null device that follows adds
    // none.
    EXPECT_EQ(Ctx().diagCounters[16], changes + 3);
    core->AddElementToProject(nullptr);
    EXPECT_EQ(Ctx().diagCounters[16], changes + 3);
}

TEST_F(ProjectElementsTest, ARemovalRefusedDuringTheDevicesSessionChangesNothing) {
    // Makes the services report this device as the one in session, which is what blocks the
    // removal.
    services.used = a;
    TTOLKElement* device = a;
    const int changes = Ctx().diagCounters[16];
    // The result is 0 for the refused removal and for the successful one below, so only the
    // caller's reference, set to null on success, tells them apart.
    EXPECT_EQ(core->RemoveElementFromProject(device, true), 0);
    EXPECT_EQ(device, a) << "the caller's reference stays";
    EXPECT_TRUE(a->Platny);
    EXPECT_EQ(a->ArrayIdent, laReal);
    EXPECT_NE(NodeOf(core->ProjectTree, a), nullptr);
    EXPECT_EQ(Ctx().diagCounters[16], changes);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "Messages/NoCoupl"));

    services.used = nullptr;
    // Points the popup fields, the links view and the similar-device helper at the device, to
    // check that the removal clears each of them.
    core->PopupElement = a;
    core->PopupObject = a->ObjectOfIndex(1);
    core->VazbyOutputSelected = a->ObjectOfIndex(0);
    core->TreeDevSimilar->SetSource(a);
    ASSERT_NE(Ctx().diagLog, nullptr);
    Ctx().diagLog->DiagLogDataAdd(b);
    // Added after b, so that an entry for another device remains once this one is taken out.
    Ctx().diagLog->DiagLogDataAdd(a);
    EXPECT_EQ(core->RemoveElementFromProject(device, true), 0);
    // From here on a serves only as an address to compare with, because the device behind it has
    // been freed.
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(Ctx().diagLog->DiagLogDataSearch(a), nullptr) << "no diagnostic data keeps the freed device";
    ASSERT_NE(Ctx().diagLog->DLD, nullptr);
    EXPECT_EQ(Ctx().diagLog->DLD->Element, b);
    EXPECT_EQ(NodeOf(core->ProjectTree, a), nullptr);
    EXPECT_EQ(core->PopupElement, nullptr) << "the window lets go of the freed device";
    EXPECT_EQ(core->PopupObject, nullptr);
    EXPECT_EQ(core->VazbyOutputSelected, nullptr);
    EXPECT_EQ(core->TreeDevSimilar->SourceEIO, nullptr);
    EXPECT_EQ(core->RFKernel->PrvniPrvek(), b);
    EXPECT_EQ(Ctx().diagCounters[16], changes + 1);
}

TEST_F(ProjectElementsTest, ADeviceStillShownByALockedTreeIsKeptUntilTheTreeLetsGo) {
    // Keeps the trees from being refilled, so the removal cannot take the node away and the node
    // goes on pointing at the device.
    core->TreeUpdateLocked = 1000;
    TTOLKElement* device = a;
    core->RemoveElementFromProject(device, true);
    EXPECT_EQ(device, nullptr);
    ASSERT_NE(NodeOf(core->ProjectTree, a), nullptr) << "the locked tree still shows it";
    // Reading the device is still allowed here: it is marked as removed but stays in the kernel's
    // list while a node refers to it.
    EXPECT_FALSE(a->Platny);
    EXPECT_EQ(core->RFKernel->PrvniPrvek(), a) << "not freed under the tree";
    core->TreeUpdateLocked = 0;
    core->RefreshTrees();
    EXPECT_EQ(NodeOf(core->ProjectTree, a), nullptr);
}

}  // namespace
}  // namespace VORNA_UNITY_ID
}  // namespace main_trees_test
