// The popup's commands on the window's trees: over a clicked branch of the project tree (every
// device of the branch once, also while the branch's devices are freed one after another), and
// the jumps to the other views.
#include <gtest/gtest.h>

#include <vector>

#include "core/model/popup_obj_cmd.h"
#include "core/workspace/tree_multi_select.h"
#include "core/workspace/tree_popup_commands.h"
#include "core/workspace/tree_popup_state.h"
#include "tests/core/workspace/main_trees_fixture.h"

namespace main_trees_test {
namespace VORNA_UNITY_ID {
namespace {

class TreePopupBranchTest : public TreesFixture {
public:
    void SetUp() override {
        TreesFixture::SetUp();
        for (int32_t id : {0xBC0001, 0xBC0002, 0xBC0003}) AddDevice(id, 2);
        core->ProjectTreeSetup.TreeTopPanel = &panel;
        core->LeftTreeSetup.TreeTopPanel = &panel;
        core->SetViewMode(1, 0);
        core->ProjectTreeSetup.SetByHexMask(0x1010);  // devices grouped by type: one group node
        core->RefreshTrees();
        core->ProjectTreeSetup.NodeCmd(50, nullptr);
        ASSERT_NE(core->ProjectTree.GetFirstNode(), nullptr);
        core->ProjectTree.Select(core->ProjectTree.GetFirstNode());
        commands = std::make_unique<TTreePopupCommands>(*core);
        commands->SetElementState = [this](TTOLKElement* device, int32_t state, bool) {
            marks.push_back({device->ID, state});
            return 0;
        };
    }
    void TearDown() override {
        core->ProjectTreeSetup.TreeTopPanel = nullptr;
        core->LeftTreeSetup.TreeTopPanel = nullptr;
        TreesFixture::TearDown();
    }
    // Opens the popup on the selected group node, as a right click does.
    TTreePopupState OpenOnBranch() {
        core->PopupElement = nullptr;
        core->PopupObject = nullptr;
        core->PopupTreeSetup = &core->ProjectTreeSetup;
        TTreePopupContext ctx;
        ctx.treeSetup = &core->ProjectTreeSetup;
        ctx.rfReady = true;
        return PrepareTreePopup(ctx, record);
    }
    int32_t ProjectCount() const {
        int32_t n = 0;
        for (TTOLKElement* e = Project().Elements->FirstElement(); e; e = e->Dalsi.get()) n += e->Platny ? 1 : 0;
        return n;
    }

    struct Mark {
        int32_t id;
        int32_t state;
        bool operator==(const Mark&) const = default;
    };
    FakeToolPanel panel;
    TTOLKPopupObjCmd record;
    std::unique_ptr<TTreePopupCommands> commands;
    std::vector<Mark> marks;
};

TEST_F(TreePopupBranchTest, MultiRemoveTakesEveryDeviceOfTheBranchOut) {
    const TTreePopupState s = OpenOnBranch();
    ASSERT_EQ(GetCounter(core->ProjectTreeSetup.TreeMultiSelect.get(), tmsCntElement), 3);
    ASSERT_TRUE(s.Enabled("TreePopupMultiRemove"));
    EXPECT_EQ(s.Find("TreePopupDeviceId")->caption, "3x");
    // Each removal refills the trees and frees its device and channels, which the selection
    // still points at (ASan checks that none is touched again).
    commands->MultiRemoveClick(true);
    EXPECT_EQ(ProjectCount(), 0);
    EXPECT_EQ(core->PopupElement, nullptr);
    EXPECT_EQ(core->PopupObject, nullptr);
    EXPECT_EQ(core->ProjectTree.GetFirstNode(), nullptr);
}

TEST_F(TreePopupBranchTest, MultiWriteMarksEveryAvailableDeviceOnce) {
    Project().Elements->SearchElementID(0xBC0002, laAny, true)->CMDIMode = 1;  // no remote control
    core->RefreshTrees();
    core->ProjectTree.Select(core->ProjectTree.GetFirstNode());
    const TTreePopupState s = OpenOnBranch();
    ASSERT_TRUE(s.Enabled("TreePopupMultiWriteDirect"));
    commands->MultiWriteDirectClick();
    // Two channels each, one mark per device; the device without remote control is left out.
    EXPECT_EQ(marks, (std::vector<Mark>{{0xBC0001, 32}, {0xBC0003, 32}}));
    EXPECT_EQ(ProjectCount(), 3);
}

TEST_F(TreePopupBranchTest, MultiCommandsWithoutABranchDoNothing) {
    commands->MultiWriteDirectClick();
    commands->MultiRemoveClick(true);  // no tree: the popup was opened on the radio-range view
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(ProjectCount(), 3);
}

// The jumps select the clicked node itself in the view they switch to.
TEST_F(TreePopupBranchTest, JumpsSelectTheClickedNodeInTheOtherView) {
    TTOLKElement* device = Project().Elements->SearchElementID(0xBC0002, laAny, true);
    TTOLKObject* channel = device->ObjectOfIndex(1);
    const auto selected = [](const TDeviceTree& tree) {
        return tree.Selected() ? tree.Selected()->Data() : nullptr;
    };
    core->PopupTreeSetup = &core->ProjectTreeSetup;
    core->PopupElement = device;
    core->PopupObject = channel;
    commands->GoToLinkInClick();
    EXPECT_EQ(core->ViewMode, 2);
    EXPECT_EQ(selected(core->LeftTree), channel);

    core->PopupObject = nullptr;
    commands->GoToLinkOutClick();
    EXPECT_EQ(selected(core->RightTree), device);
    // A device, not its channel 0 (whose address its tree ID equals).
    commands->InfoClick();
    EXPECT_EQ(core->ViewMode, 1);
    EXPECT_EQ(selected(core->ProjectTree), device);
    // No radio-range view registered: nothing happens.
    commands->GoToRFRangeClick(true);
    EXPECT_EQ(core->ViewMode, 1);

    std::vector<bool> added;
    core->TreePopupRange.DosahRF4AddBtn = [&](bool withRoute) {
        EXPECT_EQ(core->DosahInputWithRoute, withRoute);
        EXPECT_EQ(selected(core->ProjectTree), device);
        added.push_back(withRoute);
    };
    commands->GoToRFRangeClick(true);
    commands->GoToRFRangeClick(false);
    EXPECT_EQ(core->ViewMode, 9);
    EXPECT_EQ(added, (std::vector<bool>{true, false}));
    EXPECT_FALSE(core->DosahInputWithRoute);
}

}  // namespace
}  // namespace VORNA_UNITY_ID
}  // namespace main_trees_test
