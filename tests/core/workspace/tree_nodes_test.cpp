// Finding nodes, expanding and collapsing, the top row and the order by text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app/project_file.h"
#include "tests/core/workspace/tree_test_devices.h"

namespace VORNA_UNITY_ID {

namespace {

using tree_test::NewDevice;
using tree_test::ObjectOf;
using tree_test::ProjectTree;

// Two type groups of two devices each, every device with two objects.
struct GroupedTree : ProjectTree {
    // The roots exist once Refresh has built the nodes, so they are fetched last. The two ID
    // families $9A and $BC give the two groups, in that order.
    GroupedTree() : ProjectTree(0x1010) {
        for (int32_t id : {0x9A0001, 0x9A0002, 0xBC0003, 0xBC0004}) devices.push_back(Add(NewDevice(id, 2)));
        Refresh();
        g1 = tree.Root(0);
        g2 = tree.Root(1);
    }
    std::vector<TTOLKElement*> devices;
    TTreeNode* g1 = nullptr;
    TTreeNode* g2 = nullptr;
};

// Writes one sign per node that has children, in tree order. In the grouped tree that is group,
// device, device, twice over: six signs. Objects have no children and are left out.
std::string Expansion(const TDeviceTree& tree) {
    std::string out;
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
        if (n->HasChildren()) out += n->Expanded() ? '+' : '-';
    return out;
}

TEST(TreeNodes, ExpandAndCollapseCommands) {
    GroupedTree t;
    TTreeNode* d1 = t.g1->Item(0);
    TTreeNode* d2 = t.g1->Item(1);
    ASSERT_EQ(Expansion(t.tree), "------");

    // Command 50 opens the whole tree and selects the given node. The later steps use it to get
    // back to a known state.
    EXPECT_EQ(t.setup.NodeCmd(50, d2), 1);
    EXPECT_EQ(Expansion(t.tree), "++++++");
    EXPECT_EQ(t.tree.Selected(), d2);

    // 53 on the first group: the others collapse, the group's own subtree stays as it is.
    t.tree.SetExpanded(*d1, false, false);
    // Before the command the state is "+-++++". The first three signs stay, with the closed first
    // device still closed, and the second group with its devices closes.
    t.setup.NodeCmd(53, t.g1);
    EXPECT_EQ(Expansion(t.tree), "+-+---");
    EXPECT_EQ(t.tree.Selected(), t.g1);

    // 53 on a device: its group opens and its own state stays; the visit goes on after it.
    t.setup.NodeCmd(50, d2);
    t.tree.SetExpanded(*t.g2->Item(0), false, false);
    // All nodes are open but this device, "++++-+". The first group's three nodes close, the
    // second group stays open, the device stays closed and its neighbour after it closes.
    t.setup.NodeCmd(53, t.g2->Item(0));
    EXPECT_EQ(Expansion(t.tree), "---+--");
    // On the last device of the first group the visit ends: the second group stays open.
    t.setup.NodeCmd(50, d2);
    t.setup.NodeCmd(53, d2);
    EXPECT_EQ(Expansion(t.tree), "+-++++");

    // Command 52 closes the whole tree. The device then lies inside a closed group, so the
    // selection moves up to that group.
    t.setup.NodeCmd(52, d2);
    EXPECT_EQ(Expansion(t.tree), "------");
    EXPECT_EQ(t.tree.Selected(), t.g1) << "the root of the node";

    t.setup.NodeCmd(51, d2);
    EXPECT_EQ(Expansion(t.tree), "+-+---") << "the node with its subtree and its ancestors";
    EXPECT_EQ(t.tree.Selected(), d2);

    EXPECT_EQ(t.setup.NodeCmd(49, d2), 0);
    // Clearing comes last because the node pointers held by this test no longer name nodes of the
    // tree after it.
    t.setup.TreeClear();
    EXPECT_EQ(t.setup.NodeCmd(50, nullptr), 0) << "an empty tree";
}

// The result includes the top item's own row: with both groups closed the second group gives 2.
// Opening the first group adds its two devices and gives 4. With the first device and the second
// group open as well, the second group's last device gives 8.
TEST(TreeNodes, TopRowCountsTheVisibleRowsAbove) {
    GroupedTree t;
    EXPECT_EQ(t.setup.GetTopNodeRowIndex(false), 0) << "no top item";
    t.tree.SetTopItem(t.g2);
    EXPECT_EQ(t.setup.GetTopNodeRowIndex(false), 2);
    t.tree.SetExpanded(*t.g1, true, false);
    EXPECT_EQ(t.setup.GetTopNodeRowIndex(false), 2) << "the same top item: the remembered row";
    EXPECT_EQ(t.setup.GetTopNodeRowIndex(true), 4) << "recounted";
    t.tree.SetExpanded(*t.g1->Item(0), true, false);
    t.tree.SetExpanded(*t.g2, true, false);
    // A different top item makes the remembered row useless, so the row is counted anew although
    // false is passed.
    t.tree.SetTopItem(t.g2->Item(1));
    EXPECT_EQ(t.setup.GetTopNodeRowIndex(false), 8);
}

// The top item is restored by its index in tree order. The devices have two objects each, so
// swapping two of them leaves the index of the second device in a group at 4, and a renamed device
// gives up that place to its neighbour.
TEST(TreeNodes, SortingKeepsTheTopItemsPlace) {
    GroupedTree t;
    t.tree.SetTopItem(t.g2);
    t.devices[0]->TreeCacheSetText("zz");
    t.Refresh();
    EXPECT_EQ(t.g1->Item(1)->Data(), t.devices[0]) << "renamed, sorted last";
    EXPECT_EQ(t.tree.TopItem(), t.g2) << "the same index in tree order";
    t.tree.SetExpanded(*t.g1, true, false);
    t.tree.SetTopItem(t.g1->Item(1));
    t.devices[0]->TreeCacheSetText("!");
    t.Refresh();
    EXPECT_EQ(t.tree.TopItem(), t.g1->Item(1)) << "the index is kept, not the node";
    EXPECT_NE(t.tree.TopItem()->Data(), t.devices[0]);
}

// The devices belong to the main project, which the test creates and frees itself. The tree is
// cleared before the project is freed, because its nodes point at the project's devices and
// objects.
TEST(TreeNodes, SearchByInstanceAndID) {
    TTOLKProjectFile::InitMainProject();
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    TDeviceTree tree;
    TTOLKTreeFilter filter(laProject, true, true, false);
    TTOLKTreeSetup setup(0, 0x1010, &tree);
    setup.Filter = &filter;
    TTOLKElement* a = project.Elements->Add(NewDevice(0x9A0001, 2));
    TTOLKElement* b = project.Elements->Add(NewDevice(0x9A0002, 1));
    TTOLKElement* found = project.Elements->Add(NewDevice(0x9A0003, 1, laSearch100));
    filter.Enabled = true;
    filter.ObjectTypeEnabled = true;
    // Bit 0 selects type 1 alone, so changing an object's type to 2 and refreshing takes its node
    // away.
    filter.ObjectType[1] = 1;
    ObjectOf(*b, 0)->ObjType = 2;  // b's only object is filtered out: b has no node
    setup.TreeRefresh(nullptr, nullptr, project.Elements->FirstElement());

    TTreeNode* objectNode = setup.SearchNodeByEIO(ObjectOf(*a, 1), 0, false);
    ASSERT_NE(objectNode, nullptr);
    EXPECT_EQ(objectNode->Data(), ObjectOf(*a, 1));
    EXPECT_EQ(setup.SearchNodeByEIO(a, 0, false)->Data(), a);
    // With 1 as second argument an object without a node gives its device's node. That does not
    // help here, since the device has no node either.
    EXPECT_EQ(setup.SearchNodeByEIO(b, 1, false), nullptr);
    EXPECT_EQ(setup.SearchNodeByEIO(found, 1, false), nullptr) << "not of the project";
    EXPECT_EQ(setup.SearchNodeByEIO(nullptr, 1, false), nullptr);

    ObjectOf(*a, 1)->ObjType = 2;
    setup.TreeRefresh(nullptr, nullptr, project.Elements->FirstElement());
    EXPECT_EQ(setup.SearchNodeByEIO(ObjectOf(*a, 1), 0, false), nullptr);
    EXPECT_EQ(setup.SearchNodeByEIO(ObjectOf(*a, 1), 1, false)->Data(), a) << "its device instead";

    EXPECT_EQ(setup.SearchNodeByID(ObjectOf(*a, 0)->GetObjID(), 0, true)->Data(), ObjectOf(*a, 0));
    EXPECT_EQ(tree.Selected()->Data(), ObjectOf(*a, 0)) << "selected on request";
    EXPECT_EQ(setup.SearchNodeByID(0x9A0001, 0, false)->Data(), ObjectOf(*a, 0)) << "its transmitter ID";
    // The top byte of an object address is $40 plus the object's index. $409A0001 is object 0, and
    // $429A0001 asks for object 2 of a device that has just 0 and 1.
    EXPECT_EQ(setup.SearchNodeByID(0x409A0001, 0, false)->Data(), ObjectOf(*a, 0)) << "its object address";
    EXPECT_EQ(setup.SearchNodeByID(0x429A0001, 0, false)->Data(), a) << "no object 2: the device";
    EXPECT_EQ(setup.SearchNodeByID(0, 0, false), nullptr);
    setup.TreeClear();
    TTOLKProjectFile::FreeMainProject();
}

// Both memories work alike: passing false looks at the mark and leaves it, passing true takes it
// away after reporting it. The third query of each pair of checks therefore finds nothing.
TEST(TreeNodes, SmallMemories) {
    TTOLKTreeSetup setup(0, 0x10);
    EXPECT_FALSE(TTOLKTreeSetup::DeferredOnChange(nullptr, true));
    TTOLKTreeSetup::DeferredOnChangeSet(nullptr);
    TTOLKTreeSetup::DeferredOnChangeSet(&setup);
    EXPECT_TRUE(TTOLKTreeSetup::DeferredOnChange(&setup, false));
    EXPECT_TRUE(TTOLKTreeSetup::DeferredOnChange(&setup, true));
    EXPECT_FALSE(TTOLKTreeSetup::DeferredOnChange(&setup, true));

    TDeviceTree tree;
    TTreeNode* node = tree.AddChild(nullptr, nullptr);
    setup.ExpColSet(node);
    EXPECT_EQ(setup.ExpColHappened(false), node);
    EXPECT_EQ(setup.ExpColHappened(true), node);
    EXPECT_EQ(setup.ExpColHappened(false), nullptr);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
