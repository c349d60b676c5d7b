// Drag and drop onto the main window's trees.
#include <gtest/gtest.h>

#include <string>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "tests/core/workspace/main_trees_fixture.h"

namespace main_trees_test {
namespace VORNA_UNITY_ID {
namespace {

// Sends drags from the search grid, the identification grid and the trees to the core's drag and
// drop handler and checks what it accepts, copies or moves into the project. A drag over gets only
// a yes or no, while a drop also acts. A tree source names just the tree, so the dragged node must
// be selected first, and the target is given as a point in its row. Answers to questions have to
// be set before the drop, and project changes are measured as the rise of this counter.
constexpr int kProjectChangedCounter = 16;

class TreeDragTest : public TreesFixture {
protected:
    void SetUp() override {
        TreesFixture::SetUp();
        a = AddDevice(0xBC0001, 2);
        b = AddDevice(0xBC0011, 2);
        planned = AddDevice(ConvertIDtoVirtual(0xBC0021), 1, laVirtual);
        found = AddDevice(0x3A0009, 1, laSearch100);
        // This view fills the search tree as well as the project tree, and it comes after the
        // devices so that both trees list them.
        core->SetViewMode(8, 0);
    }

    TDragControl Tree(TDeviceTree& tree) { return core->DragControlOf(tree); }
    // A grid has no tree to hand over, so the handler gets its name and, where a row matters, the
    // object in that row.
    static TDragControl Grid(const char* name, TEIOClass* row = nullptr) { return {nullptr, true, name, row}; }
    // Drags from source onto the node of `onto` in target (the first node when onto has none).
    bool Drag(const TDragControl& source, TDeviceTree& target, const TEIOClass* onto, bool drop) {
        TTreeNode* node = onto ? NodeOf(target, onto) : target.GetFirstNode();
        EXPECT_NE(node, nullptr);
        // The y value lands in the middle of the node's row: index 3 gives 35, and the row
        // observer divides by 10 to get 3 back. The x value 4 plays no part in that lookup.
        return core->TreeDragDropProcess(Tree(target), source, drop, 4, RowY(target, node));
    }
    // A drag within one tree from the node of `from` onto the node of `onto`.
    bool DragWithin(TDeviceTree& tree, TEIOClass* from, const TEIOClass* onto, bool drop) {
        tree.Select(NodeOf(tree, from));
        return Drag(Tree(tree), tree, onto, drop);
    }
    int ProjectChanges() const { return Ctx().diagCounters[kProjectChangedCounter]; }

    TTOLKElement* a = nullptr;
    TTOLKElement* b = nullptr;
    TTOLKElement* planned = nullptr;
    TTOLKElement* found = nullptr;
};

TEST_F(TreeDragTest, FromTheSearch) {
    TTOLKObject* channel = a->ObjectOfIndex(1);
    struct Case {
        const char* what;
        TDragControl source;
        bool accepted;
    };
    // The third case passes the search tree without a node, so the found device has to be selected
    // there beforehand. The later drop from that tree relies on this selection too.
    core->SearchTree.Select(NodeOf(core->SearchTree, found));
    const Case cases[] = {
        {"a project device from the search grid", Grid("SearchGrid", a), false},
        {"one of its channels", Grid("SearchGrid", channel), true},
        {"a found device from the search tree", Tree(core->SearchTree), true},
        {"another grid", Grid("VazbyGrid", channel), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Drag(c.source, core->ProjectTree, b, false), c.accepted);
        if (core->TreeDevSimilar->IsDDFromSearch()) {
            EXPECT_EQ(core->TreeDevSimilar->DestEIO, nullptr) << "a drag from the search has no destination";
        }
    }

    core->ProjectTree.Select(nullptr);
    EXPECT_FALSE(Drag(Grid("SearchGrid", a), core->ProjectTree, b, true));
    EXPECT_EQ(core->ProjectTree.Selected(), nullptr) << "a refused drop selects nothing";
    EXPECT_TRUE(Drag(Grid("SearchGrid", channel), core->ProjectTree, b, true));
    ASSERT_NE(core->ProjectTree.Selected(), nullptr);
    EXPECT_EQ(core->ProjectTree.Selected()->Data(), channel) << "the dropped channel is selected";

    EXPECT_TRUE(Drag(Tree(core->SearchTree), core->ProjectTree, b, true));
    EXPECT_EQ(found->ArrayIdent, laReal) << "the found device joined the project";
    ASSERT_NE(core->ProjectTree.Selected(), nullptr);
    EXPECT_EQ(asTTOLKElement(core->ProjectTree.Selected()->Data(), true), found) << "selected in the project tree";
}

TEST_F(TreeDragTest, FromTheIdentificationGridByItsSelectedID) {
    // The grid source carries no row here. The device is found by the ID that the identification
    // form's port reports, and the fake port reads it from this field at the moment of the call.
    menus.identID = ObjectAddress(0x3A0009, 0);
    EXPECT_TRUE(Drag(Grid("IdentGrid"), core->ProjectTree, a, true));
    EXPECT_EQ(found->ArrayIdent, laReal);
    menus.identID = 0;
    EXPECT_FALSE(Drag(Grid("IdentGrid"), core->ProjectTree, a, false)) << "nothing selected there";
}

TEST_F(TreeDragTest, WithinATree) {
    TDeviceTree& project = core->ProjectTree;
    TTOLKObject* from = a->ObjectOfIndex(0);
    TTOLKObject* to = b->ObjectOfIndex(1);
    // Differs from the bytes the fixture gives each channel (1, 0x90, 0, 0), so that a copy can be
    // told from no copy.
    from->MemConfig = {1, 0x90, 0x12, 0x34};

    shell.keysDown = {kVkControl, kVkShift};
    EXPECT_FALSE(DragWithin(project, from, to, false)) << "Ctrl refuses";
    shell.keysDown = {kVkShift};
    EXPECT_TRUE(DragWithin(project, from, to, false));
    EXPECT_FALSE(DragWithin(project, from, from, false)) << "not onto itself";
    TestCtx().messages->answers = {mrNo};
    EXPECT_TRUE(DragWithin(project, from, to, true));
    EXPECT_NE(to->MemConfig, from->MemConfig) << "No copies nothing";
    // Counted after the declined copy, so the rise of one belongs to the confirmed copy alone.
    const int changes = ProjectChanges();
    TestCtx().messages->answers = {mrYes};
    EXPECT_TRUE(DragWithin(project, from, to, true));
    EXPECT_EQ(to->MemConfig, from->MemConfig);
    EXPECT_EQ(to->MemConfigState, 16);
    EXPECT_EQ(ProjectChanges(), changes + 1);

    shell.keysDown.clear();
    EXPECT_TRUE(DragWithin(project, planned, a, false)) << "a planned device onto its real device";
    EXPECT_FALSE(DragWithin(project, planned, planned, false)) << "not onto itself";
    core->SetViewMode(2, 0);
    EXPECT_FALSE(DragWithin(core->RightTree, planned, a, false)) << "only in the project tree";
    core->SetViewMode(8, 0);
    TestCtx().messages->answers = {mrYes};
    EXPECT_TRUE(DragWithin(project, planned, a, true));
    EXPECT_FALSE(planned->Platny) << "replaced by the real device";
}

TEST_F(TreeDragTest, LinksOfOneDeviceOntoAnother) {
    TDeviceTree& project = core->ProjectTree;
    for (int i = 0; i < 2; ++i) a->NewTxRec(16, 0x3A0100 + i)->SetEnabled(true);
    EXPECT_FALSE(DragWithin(project, b, a, false)) << "b has no links to copy";
    ASSERT_TRUE(DragWithin(project, a, b, false));
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "a drag over asks nothing";
    const int changes = ProjectChanges();
    TestCtx().messages->answers = {mrYes};
    EXPECT_TRUE(DragWithin(project, a, b, true));
    ASSERT_NE(b->FirstTxRec(), nullptr);
    EXPECT_EQ(b->FirstTxRec()->GetID(), 0x3A0100);
    // Copying links raises the counter by two, whereas copying one channel's configuration raises
    // it by one.
    EXPECT_EQ(ProjectChanges(), changes + 2);
    EXPECT_EQ(project.Selected()->Data(), b) << "the node at the drop point";
}

TEST_F(TreeDragTest, APartialLinkCopyIsReportedAndChangesTheProject) {
    TDeviceTree& project = core->ProjectTree;
    a->NewTxRec(32, 0x3A0100)->SetEnabled(true);
    // b's link memory: 4 blocks, with locked links in blocks 1 and 3 that the user keeps.
    b->MemTx.Mem.assign(64, 0xFF);
    b->MemTx.Length = 64;
    // Without the unlocked links, blocks 0 and 2 are free. That is 32 bytes in total but no two
    // neighbouring blocks, so a's 32-byte link does not fit.
    for (int i = 0; i < 4; ++i) b->NewTxRec(16, 0x3A0200 + i)->SetLocked(i % 2 == 1);
    const int changes = ProjectChanges();
    // Yes starts the copy, and one No for each locked link keeps it. The fourth message is the
    // report, which has no answer prepared.
    TestCtx().messages->answers = {mrYes, mrNo, mrNo};
    EXPECT_TRUE(DragWithin(project, a, b, true));
    const auto& shown = TestCtx().messages->shown;
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown.back().text, "Only 0 of 1 links were copied: the link memory of the device has no room left for the others.");
    EXPECT_EQ(ProjectChanges(), changes + 2) << "the messages of a full copy";
}

}  // namespace
}  // namespace VORNA_UNITY_ID
}  // namespace main_trees_test
