// The main window's view modes, tree refills and selection by ID.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/diag_counters.h"
#include "tests/core/workspace/main_trees_fixture.h"

namespace main_trees_test {
namespace VORNA_UNITY_ID {
namespace {

// Switches the window core between its view modes and checks the layout sent to the port, the
// trees that get filled and the view steps that run. Each step is replaced by one that appends its
// name to a list, and TakeFills hands the list over and empties it, so a check sees just the steps
// since the last call. Tests therefore also call it right before the action they measure. Two
// devices belong to the project and a third to the search lists, which tells the search tree's
// content from the project's.
class ViewModeTest : public TreesFixture {
protected:
    void SetUp() override {
        TreesFixture::SetUp();
        first = AddDevice(0xBC0001, 2);
        second = AddDevice(0x3A0001, 1);
        found = AddDevice(0x3A0009, 1, laSearch100);
        // Each step the views register writes its name.
        TTreeViewSteps& steps = core->ViewSteps;
        steps.InfoGridUpdate = [this] { fills.push_back("info"); };
        // The direction is written into the name, so a case can tell which way the links view was
        // arranged.
        steps.VazbyGridsArrange = [this](bool reverse) { fills.push_back(reverse ? "arrange reverse" : "arrange"); };
        steps.VazbyHeadUpdate = [this] { fills.push_back("head"); };
        steps.VazbyGridUpdate = [this] { fills.push_back("links"); };
        steps.VazbyZpetGridUpdate = [this](bool) { fills.push_back("reverse links"); };
        steps.VazbyToolRefresh = [this] { fills.push_back("links tools"); };
        steps.SearchGridUpdate = [this] { fills.push_back("search"); };
        steps.DosahViewUpdate = [this](bool) { fills.push_back("range"); };
    }
    // The exchange returns the collected names and leaves an empty list behind in one step.
    std::vector<std::string> TakeFills() { return std::exchange(fills, {}); }

    TTOLKElement* first = nullptr;
    TTOLKElement* second = nullptr;
    TTOLKElement* found = nullptr;
    std::vector<std::string> fills;
};

TEST_F(ViewModeTest, EachModeShowsItsTreesAndPanelsAndFillsItsViews) {
    struct Case {
        int32_t mode, reverse, expectedMode;
        bool project, inputs, outputs, right;
        bool searchFilled;
        std::vector<std::string> fills;
    };
    // Mode 10 is not kept but ends as mode 1. The row with mode 7 has the reverse flag set to show
    // that the direction is stored outside the links view too.
    const Case cases[] = {
        {1, 0, 1, true, false, false, false, false, {"info"}},
        {2, 0, 2, false, true, true, true, false, {"arrange", "head", "links"}},
        {2, 1, 2, false, true, true, true, false, {"arrange reverse", "head", "reverse links"}},
        {7, 1, 7, true, false, false, false, false, {"info"}},
        {8, 0, 8, true, false, false, false, true, {"search"}},
        {9, 0, 9, true, false, false, false, false, {"range"}},
        {10, 0, 1, true, false, false, false, false, {"info"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.reverse));
        // Setting the current mode again does nothing, so each case starts elsewhere. Mode 10 ends
        // as 1 and therefore starts from 9; starting from 1 would leave nothing to observe.
        core->SetViewMode(c.expectedMode == 1 ? 9 : 1, 0);  // from another view, so that the switch happens
        TakeFills();
        // Set after the preparing switch, because a switch to mode 9 clears it and some cases
        // prepare with 9.
        core->DosahInputWithRoute = true;
        core->SetViewMode(c.mode, c.reverse);
        EXPECT_EQ(core->ViewMode, c.expectedMode);
        EXPECT_EQ(core->VazbyZpet, c.reverse == 1);
        ASSERT_FALSE(treeViews->layouts.empty());
        const TTreeViewsLayout& shown = treeViews->layouts.back();
        EXPECT_EQ(shown.Page, c.expectedMode);
        EXPECT_EQ(shown.ProjectTree, c.project);
        EXPECT_EQ(shown.InputsTree, c.inputs);
        EXPECT_EQ(shown.OutputsTree, c.outputs);
        // The bottom panel is shown exactly in the modes that show the project tree, so the cases
        // have no column for it.
        EXPECT_EQ(shown.BottomPanel, c.project);
        EXPECT_TRUE(shown.LeftPanel);
        EXPECT_EQ(shown.RightPanel, c.right);
        EXPECT_EQ(TakeFills(), c.fills);
        // The links view hides the project tree, so there the inputs tree is the one that must
        // have content.
        TDeviceTree& shownTree = c.project ? core->ProjectTree : core->LeftTree;
        EXPECT_FALSE(shownTree.Empty()) << "the view's trees are filled";
        EXPECT_EQ(core->SearchTree.Empty(), !c.searchFilled);
        if (c.expectedMode == 9) {
            EXPECT_FALSE(core->DosahInputWithRoute);
        }
    }
}

TEST_F(ViewModeTest, TheSameModeAndDirectionRefillNothing) {
    core->SetViewMode(2, 1);
    const size_t layouts = treeViews->layouts.size();
    TakeFills();
    // 3 has bit 0 set like the 1 before it, so mode and direction are both unchanged and the call
    // must do nothing.
    core->SetViewMode(2, 3);  // only bit 0 is the direction
    core->MiddlePageControlChange(2);
    EXPECT_EQ(treeViews->layouts.size(), layouts);
    EXPECT_TRUE(TakeFills().empty());
    core->MiddlePageControlChange(1);
    EXPECT_EQ(core->ViewMode, 1);
    EXPECT_TRUE(core->VazbyZpet) << "the page keeps the links direction";
}

TEST_F(ViewModeTest, TheLeadingTreeTakesTheSharedPanelWithItsMark) {
    // The left panel serves two trees in turn, the project tree and the inputs tree, while the
    // outputs tree has the right one to itself.
    FakeToolPanel left, right;
    core->ProjectTreeSetup.TreeTopPanel = &left;
    core->LeftTreeSetup.TreeTopPanel = &left;
    core->RightTreeSetup.TreeTopPanel = &right;
    core->SetViewMode(2, 0);
    // The tag is 1000 plus 100 for each step of the tree's index: 1100 for the inputs tree, 1200
    // for the outputs tree and 1000 for the project tree. Tool button numbers are resolved to a
    // tree by the same scheme.
    EXPECT_EQ(left.tag, 1100);
    EXPECT_EQ(right.tag, 1200);
    EXPECT_FALSE(left.look.Active);
    EXPECT_TRUE(right.look.Active) << "the outputs tree leads in the normal direction";
    core->LeftTreeMasterPanelClick();
    EXPECT_TRUE(core->VazbyZpet) << ">>> leads from the inputs tree";
    EXPECT_TRUE(left.look.Active);
    EXPECT_FALSE(right.look.Active);
    core->RightTreeMasterPanelClick();
    EXPECT_FALSE(core->VazbyZpet) << "<<< leads from the outputs tree";
    EXPECT_TRUE(right.look.Active);
    core->SetViewMode(2, 1);
    EXPECT_TRUE(left.look.Active);
    EXPECT_FALSE(right.look.Active);
    core->SetViewMode(1, 1);
    EXPECT_EQ(left.tag, 1000);
    EXPECT_FALSE(left.look.Visible) << "the project tree shows no mark";
    // The panels are locals and end with this test body, before TearDown destroys the core, so no
    // setup may go on pointing at them.
    for (TTOLKTreeSetup* s : {&core->ProjectTreeSetup, &core->LeftTreeSetup, &core->RightTreeSetup})
        s->TreeTopPanel = nullptr;
}

// Only the links view has a right tree. In mode 8 the active left tree is still the project tree,
// not the search tree.
TEST_F(ViewModeTest, ActiveTreesFollowTheMode) {
    const struct {
        int32_t mode;
        TDeviceTree* left;
        TDeviceTree* right;
    } cases[] = {{1, &core->ProjectTree, nullptr}, {2, &core->LeftTree, &core->RightTree}, {7, &core->ProjectTree, nullptr},
                 {8, &core->ProjectTree, nullptr}, {9, &core->ProjectTree, nullptr}};
    for (const auto& c : cases) {
        core->SetViewMode(c.mode, 0);
        EXPECT_EQ(core->ActiveLeftTree(), c.left) << c.mode;
        EXPECT_EQ(core->ActiveRightTree(), c.right) << c.mode;
    }
}

TEST_F(ViewModeTest, RefreshTreesFillsTheViewsTreesAndClearsTheDisplayMarks) {
    core->SetViewMode(1, 0);
    // Added after the view was filled, so the trees know nothing of it until the refresh.
    TTOLKElement* late = AddDevice(0xBC0005, 1);
    late->ZmenaZobrazeni = true;
    late->Objects->ZmenaZobrazeni = true;
    // An arbitrary nonzero value, so that the reset to 0 by the refresh can be seen.
    core->RefreshTimer.Tag = 55;
    TakeFills();
    core->RefreshTrees();
    EXPECT_NE(NodeOf(core->ProjectTree, late), nullptr);
    EXPECT_NE(NodeOf(core->RightTree, late), nullptr) << "the outputs tree is kept in step too";
    EXPECT_TRUE(core->SearchTree.Empty());
    EXPECT_EQ(TakeFills(), std::vector<std::string>{"info"}) << "the project tree's change, forced";
    EXPECT_EQ(core->RefreshTimer.Tag, 0);
    EXPECT_FALSE(late->ZmenaZobrazeni);
    EXPECT_FALSE(late->Objects->ZmenaZobrazeni);

    core->SetViewMode(8, 0);
    // With nothing selected, the refresh has to pick a node itself, and it picks the first.
    core->SearchTree.Select(nullptr);
    core->RefreshTrees();
    ASSERT_FALSE(core->SearchTree.Empty());
    EXPECT_EQ(core->SearchTree.Selected(), core->SearchTree.GetFirstNode()) << "the search tree's first node";
}

TEST_F(ViewModeTest, ARefillAskedDuringTheSameTreesRefillIsSkipped) {
    // A view that, hearing of the new nodes, asks for the same tree again (as a selection
    // handler might), and for another tree.
    class Reentering final : public IDeviceTreeObserver {
    public:
        explicit Reentering(std::function<void()> again) : again_(std::move(again)) {}
        void NodesInserted() override { again_(); }
        void ResetDone() override { again_(); }

    private:
        std::function<void()> again_;
    };
    // Shows that the observer was really called. Without the check, the test would pass even if no
    // nested refill had been asked for.
    int nested = 0;
    Reentering view([&] {
        ++nested;
        // A null first element asks for an empty tree, so if this nested call ran, the project
        // tree would lose its nodes.
        core->FillTree(&core->ProjectTree, core->ProjectTreeSetup, nullptr, nullptr);
        core->FillTree(&core->RightTree, core->RightTreeSetup, core->RFKernel->PrvniPrvek(), nullptr);
    });
    core->ProjectTree.SetObserver(&view);
    // Starts the counters at zero so that the refills can be compared with plain numbers.
    Ctx().diagCounters = {};
    core->FillTree(&core->ProjectTree, core->ProjectTreeSetup, core->RFKernel->PrvniPrvek(), nullptr);
    EXPECT_GT(nested, 0);
    EXPECT_FALSE(core->ProjectTree.Empty()) << "the nested request to empty the tree did not run";
    EXPECT_FALSE(core->RightTree.Empty()) << "another tree refills";
    EXPECT_EQ(core->ProjectTree.Tag, 0);
    EXPECT_EQ(Ctx().diagCounters[2], 1) << "one refill of the project tree counted";
    EXPECT_EQ(Ctx().diagCounters[4], 1) << "and one of the outputs tree";
    // The view is a local, so the tree must not keep it. Entry 0 is the project tree's observer
    // because the fixture creates that one first.
    core->ProjectTree.SetObserver(observers[0].get());

    core->TreeUpdateLocked = 1000;
    core->FillTree(&core->ProjectTree, core->ProjectTreeSetup, nullptr, nullptr);
    EXPECT_FALSE(core->ProjectTree.Empty()) << "locked trees stay as they are";
}

TEST_F(ViewModeTest, TheInputsTreeListsTheLocalFunctionsOfTheSelectedOutputDevice) {
    first->AddLFBObject(0x040001, 97, 0x8008FFFF);
    ASSERT_NE(first->GetLFBObject(0, true), nullptr);
    core->SetViewMode(2, 0);
    // The selection has to come before the fill, because filling the inputs tree takes the device
    // for its filter from the outputs tree.
    core->RightTree.Select(NodeOf(core->RightTree, first));
    core->FillTree(&core->LeftTree, core->LeftTreeSetup, core->RFKernel->PrvniPrvek(), nullptr);
    EXPECT_EQ(core->LeftTreeFilter.LFBPrvek, first);
    // A change of direction alone is enough to refill the trees, and that refill drops the device
    // from the filter.
    core->SetViewMode(2, 1);
    EXPECT_EQ(core->LeftTreeFilter.LFBPrvek, nullptr) << "not in the reverse direction";
}

TEST_F(ViewModeTest, LeftTreeSearchAndSelectIdFindsChannelsAndDevices) {
    core->SetViewMode(1, 0);
    TTOLKObject* channel = first->ObjectOfIndex(1);
    struct Case {
        const char* what;
        int32_t mode;
        int32_t id;
        const TEIOClass* selected;  // null: -1 and the selection left alone
    };
    // Channel 1 of device 0xBC0001 transmits as 0xBC0002, the device ID plus the channel index. In
    // 0x473A0001 the low 24 bits are 0x3A0001, and this form selects the device node where the
    // plain ID selects its first channel.
    const Case cases[] = {
        {"channel by transmitter ID", 1, 0xBC0002, channel},
        {"channel by address", 9, ObjectAddress(0xBC0001, 1), channel},
        {"a device ID is its first channel's transmitter ID", 7, 0x3A0001, second->ObjectOfIndex(0)},
        {"$4xxxxxxx device ID in 24 bits", 1, 0x473A0001, second},
        {"the search page's project tree", 8, 0x473A0001, second},
        {"inputs tree in the links view", 2, 0xBC0002, channel},
        {"ID 0", 1, 0, nullptr},
        {"unknown ID", 1, 0x123456, nullptr},
        {"a device of the search lists", 1, 0x3A0009, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core->SetViewMode(c.mode, 0);
        TDeviceTree* tree = core->ActiveLeftTree();
        ASSERT_NE(tree, nullptr);
        // Emptied first, so that a hit must have been selected by the search and a miss must leave
        // the selection empty.
        tree->Select(nullptr);
        // Without a given tree the search uses the active left tree, which is the inputs tree in
        // mode 2 and the project tree in the other modes used here.
        const int32_t index = core->LeftTreeSearchAndSelectID(c.id, nullptr);
        if (!c.selected) {
            EXPECT_EQ(index, -1);
            EXPECT_EQ(tree->Selected(), nullptr);
            continue;
        }
        ASSERT_NE(tree->Selected(), nullptr);
        EXPECT_EQ(tree->Selected()->Data(), c.selected);
        EXPECT_EQ(index, tree->AbsoluteIndex(tree->Selected()));
    }
}

TEST_F(ViewModeTest, AFilteredOutDeviceIsNotSelected) {
    core->SetViewMode(1, 0);
    TTreeNode* before = NodeOf(core->ProjectTree, second);
    core->ProjectTree.Select(before);
    core->ProjectTreeFilter.Enabled = true;
    core->ProjectTreeFilter.FCEnabled = true;
    // The family is the top byte of the ID, so 0xBC0001 passes and 0x3A0001 drops out of the tree.
    core->ProjectTreeFilter.FC[0xBC] = 0x81;  // only the family $BC passes
    core->RefreshTreeSetup(core->ProjectTreeSetup);
    ASSERT_EQ(NodeOf(core->ProjectTree, second), nullptr);
    // Read again after the refill, because the node selected before it no longer exists in the
    // filtered tree.
    TTreeNode* selected = core->ProjectTree.Selected();
    EXPECT_EQ(core->LeftTreeSearchAndSelectID(0x3A0001, nullptr), -1);
    EXPECT_EQ(core->ProjectTree.Selected(), selected) << "the selection stays";
    core->SetViewMode(7, 0);
    EXPECT_EQ(core->LeftTreeSearchAndSelectID(0x3A0001, &core->RightTree), -1) << "a given tree is searched";
}

TEST_F(ViewModeTest, TheOutputsSelectionReachesTheLinksView) {
    core->SetViewMode(2, 0);
    TTreeNode* node = NodeOf(core->RightTree, first->ObjectOfIndex(0));
    ASSERT_NE(node, nullptr);
    core->RightTree.Select(node);
    // Only notes that the selection changed. The work is done by the next TreeChangeProcess, which
    // is why the steps are collected after that call.
    core->TreeViewChange(core->RightTreeSetup);
    TakeFills();
    core->TreeChangeProcess(&core->RightTreeSetup, false);
    EXPECT_EQ(core->VazbyOutputSelected, first->ObjectOfIndex(0));
    EXPECT_EQ(core->RefreshTimer.Tag, 98) << "the next ticks redraw soon";
    EXPECT_EQ(TakeFills(), (std::vector<std::string>{"head", "links"}));
    core->TreeChangeProcess(&core->RightTreeSetup, false);
    EXPECT_TRUE(TakeFills().empty()) << "nothing pending";
    // True runs the tree's steps even though no change is pending. For the inputs tree in the
    // normal direction that is the links tools alone.
    core->TreeChangeProcess(&core->LeftTreeSetup, true);
    EXPECT_EQ(TakeFills(), std::vector<std::string>{"links tools"});
    core->TreeChangeProcess(&core->SearchTreeSetup, true);
    EXPECT_TRUE(TakeFills().empty()) << "the search grid only in the search view";
}

TEST_F(ViewModeTest, TheInfoGridFollowsTheProjectTreesScrolling) {
    core->SetViewMode(1, 0);
    // Grid row 1 goes with the first tree node at the top, so the two agree and no update is due.
    int32_t gridTop = 1;
    core->ViewSteps.InfoGridTopRow = [&gridTop] { return gridTop; };
    core->ProjectTree.SetTopItem(core->ProjectTree.GetFirstNode());
    TakeFills();
    core->TreeChangeProcess(&core->ProjectTreeSetup, false);
    EXPECT_TRUE(TakeFills().empty());
    // The step reads this variable through a reference, so the grid now reports row 3 while the
    // tree is still at its first node, and the grid is filled again.
    gridTop = 3;
    core->TreeChangeProcess(&core->ProjectTreeSetup, false);
    EXPECT_EQ(TakeFills(), std::vector<std::string>{"info"});
}

TEST_F(ViewModeTest, TreeLookups) {
    EXPECT_EQ(core->TreeSetupOf(2, nullptr), &core->RightTreeSetup);
    // An index without a tree gives null instead of some default setup.
    EXPECT_EQ(core->TreeSetupOf(4, nullptr), nullptr);
    // With index -1 the setup is found by comparing the given tree.
    EXPECT_EQ(core->TreeSetupOf(-1, &core->SearchTree), &core->SearchTreeSetup);
    EXPECT_EQ(core->TreeSetupOf(-1, nullptr), nullptr);
    int32_t tag = 0;
    // 1231 splits into 1000, tree index 2 and command 31, and the command comes back through the
    // second argument.
    EXPECT_EQ(core->TreeSetupOfSender(1231, tag), &core->RightTreeSetup);
    EXPECT_EQ(tag, 31);
    EXPECT_EQ(core->TreeSetupOfSender(1022, tag), &core->ProjectTreeSetup);
    EXPECT_EQ(tag, 22);
    EXPECT_EQ(core->TreeSetupOfSender(1122, tag), &core->LeftTreeSetup);
    // Below 1000 the number names no tree, so a bare command such as 21 has no setup.
    EXPECT_EQ(core->TreeSetupOfSender(21, tag), nullptr);
    EXPECT_EQ(TMainWindowCore::NodeEIOType(nullptr), -1);
    core->SetViewMode(1, 0);
    EXPECT_EQ(TMainWindowCore::NodeEIOType(NodeOf(core->ProjectTree, first)), eioElement);
}

}  // namespace
}  // namespace VORNA_UNITY_ID
}  // namespace main_trees_test
