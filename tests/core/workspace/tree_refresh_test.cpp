// Keeping a device tree in step with the device list: grouping, place modes, filtering,
// in-place refresh against rebuild, and the usage counts the nodes hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/workspace/tree_node_data.h"
#include "core/workspace/tree_tool_panel.h"
#include "tests/core/workspace/tree_test_devices.h"

namespace VORNA_UNITY_ID {

namespace {

using tree_test::Dump;
using tree_test::NewDevice;
using tree_test::ObjectOf;
using tree_test::ProjectTree;
using tree_test::SetPlace;

// Counts what a view of the tree would hear.
struct CountingObserver final : IDeviceTreeObserver {
    // Both ends of the range belong to it, so rows 3 to 5 count as 3 nodes.
    void NodesAboutToBeInserted(TTreeNode*, int32_t first, int32_t last) override { inserted += last - first + 1; }
    void NodesAboutToBeRemoved(TTreeNode*, int32_t first, int32_t last) override { removed += last - first + 1; }
    // A reset counts once, whatever the size of the tree. Nodes dropped or filled within it do not
    // show up in inserted or removed, which is how a rebuild is told from changes in place.
    void AboutToReset() override { ++resets; }
    void NodeChanged(TTreeNode&) override { ++changed; }
    int inserted = 0;
    int removed = 0;
    int resets = 0;
    int changed = 0;
};

// Counted from the right starting at 0, digit 1 of the mask gives the level of the devices and
// digit 3 that of the device types. In $1010 both ask for level 1, and the device yields and goes
// below the type.
TEST(TreeRefresh, GroupingMaskShapesTheTree) {
    struct Case {
        const char* name;
        uint32_t mask;
        const char* tree;
    };
    const Case cases[] = {
        {"$1010: device types at the root, devices below, objects below those", 0x1010,
         "group 9A0\n  dev 9A0001\n    obj 0\n    obj 1\n  dev 9A0002\n    obj 0\n"
         "group BC0\n  dev BC0003\n    obj 0\n"},
        {"$10: devices at the root", 0x10,
         "dev 9A0001\n  obj 0\n  obj 1\ndev 9A0002\n  obj 0\ndev BC0003\n  obj 0\n"},
        {"no grouping: objects at the root, by their texts", 0x0, "obj 0\nobj 0\nobj 0\nobj 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectTree t(c.mask);
        t.Add(NewDevice(0x9A0001, 2));
        t.Add(NewDevice(0x9A0002, 1));
        t.Add(NewDevice(0xBC0003, 1));
        t.Refresh();
        EXPECT_EQ(Dump(t.tree), c.tree);
        const std::string expected = c.tree;
        // Dump writes one line per node, so the line ends give the expected node count. The first
        // case has 2 groups, 3 devices and 4 objects, which makes 9.
        EXPECT_EQ(t.tree.Count(), static_cast<int32_t>(std::count(expected.begin(), expected.end(), '\n')));
    }
}

// A room level with place mode 1 drops the level for objects without a room; mode 0 groups
// them under a room node of their own (room byte 0).
TEST(TreeRefresh, PlaceModeDecidesWhereObjectsWithoutARoomHang) {
    struct Case {
        const char* name;
        uint32_t mask;
        const char* tree;
    };
    // The two masks differ only in their lowest digit, the place mode. Digit 1 puts the device on
    // level 2 and digit 4 the room on level 1. Either way the device gets two nodes, because its
    // objects hang in different places.
    const Case cases[] = {
        {"mode 1", 0x00010021, "group (5)\n  dev 9A0001\n    obj 0\ndev 9A0001\n  obj 1\n"},
        {"mode 0", 0x00010020, "group (5)\n  dev 9A0001\n    obj 0\ngroup -\n  dev 9A0001\n    obj 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectTree t(c.mask);
        TTOLKElement* e = t.Add(NewDevice(0x9A0001, 2));
        // 0x000105 is room 5 on floor 1. Only the room byte shows in the tree, since the mask asks
        // for no floor level.
        SetPlace(*ObjectOf(*e, 0), 0x000105);
        SetPlace(*ObjectOf(*e, 1), 0);
        t.Refresh();
        EXPECT_EQ(Dump(t.tree), c.tree);
    }
}

TEST(TreeRefresh, ObjectsLeavingTheFilterDisappearAndTheirDeviceWithTheLast) {
    ProjectTree t(0x1010);
    TTOLKElement* a = t.Add(NewDevice(0x9A0001, 2));
    t.Add(NewDevice(0x9A0002, 1));
    t.filter.Enabled = true;
    t.filter.ObjectTypeEnabled = true;
    // The array is indexed by object type: entry 1 lets the objects of NewDevice through, and an
    // object switched to type 2 falls out at the next refresh.
    t.filter.ObjectType[1] = 1;
    t.Refresh();
    // The node of the second device is remembered here, so that its address can be compared after
    // the first device has gone. The check below makes sure that it really stands for the second
    // device of the list.
    TTreeNode* other = t.tree.Root(0)->Item(1);
    ASSERT_EQ(other->Data(), t.list.FirstElement()->Dalsi.get());

    ObjectOf(*a, 1)->ObjType = 2;
    t.Refresh();
    EXPECT_EQ(Dump(t.tree), "group 9A0\n  dev 9A0001\n    obj 0\n  dev 9A0002\n    obj 0\n");
    ObjectOf(*a, 0)->ObjType = 2;
    t.Refresh();
    EXPECT_EQ(Dump(t.tree), "group 9A0\n  dev 9A0002\n    obj 0\n");
    EXPECT_EQ(t.tree.Root(0)->Item(0), other) << "the untouched device keeps its node";
    // The device is still in the list, but with its nodes gone nothing in the tree may hold a
    // count on it.
    EXPECT_EQ(a->Lock, 0);

    ObjectOf(*a, 0)->ObjType = 1;
    t.Refresh();
    EXPECT_EQ(Dump(t.tree), "group 9A0\n  dev 9A0001\n    obj 0\n  dev 9A0002\n    obj 0\n") << "and comes back";
}

// Up to 100 removals are made in place; more rebuild the tree from nothing.
TEST(TreeRefresh, MoreThanAHundredRemovalsRebuild) {
    ProjectTree t(0x10);
    CountingObserver seen;
    t.tree.SetObserver(&seen);
    std::vector<TTOLKElement*> devices;
    // The 201 IDs run from 9A0001 to 9A00C9, all below the keeper's BC0001, so the keeper sorts
    // last and stands at root index 201.
    for (int32_t i = 1; i <= 201; ++i) devices.push_back(t.Add(NewDevice(0x9A0000 + i, 1)));
    TTOLKElement* keeper = t.Add(NewDevice(0xBC0001, 1));
    t.filter.Enabled = true;
    t.filter.ObjectTypeEnabled = true;
    t.filter.ObjectType[1] = 1;
    t.Refresh();
    ASSERT_EQ(t.tree.RootCount(), 202);
    TTreeNode* keeperNode = t.tree.Root(201);
    ASSERT_EQ(keeperNode->Data(), keeper);

    // Assigning a fresh value only zeroes the counters. The object stays the same, so the tree
    // goes on reporting to it.
    seen = {};
    // Exactly 100 objects fall out, the largest number still removed in place. Each was the only
    // object of its device, so 100 device nodes go with them and 200 removals are heard.
    for (int32_t i = 0; i < 100; ++i) devices[static_cast<size_t>(i)]->Objects->ObjType = 2;
    t.Refresh();
    EXPECT_EQ(seen.resets, 0);
    EXPECT_EQ(seen.removed, 200) << "100 objects and their devices";
    EXPECT_EQ(t.tree.RootCount(), 102);
    EXPECT_EQ(t.tree.Root(101), keeperNode) << "untouched nodes stay the same nodes";

    seen = {};
    // Indexes 100 to 200 are 101 objects, one more than the limit, so this refresh takes the other
    // path.
    for (int32_t i = 100; i < 201; ++i) devices[static_cast<size_t>(i)]->Objects->ObjType = 2;
    t.Refresh();
    EXPECT_EQ(seen.resets, 1) << "emptied and filled in one go";
    EXPECT_EQ(seen.removed, 0);
    EXPECT_EQ(seen.inserted, 0);
    EXPECT_EQ(Dump(t.tree), "dev BC0001\n  obj 0\n");
    // Locals die in reverse order, so the observer goes before the tree, whose owner still clears
    // it in its destructor. Without this line the clearing would report to a dead object.
    t.tree.SetObserver(nullptr);
}

TEST(TreeRefresh, AnUnchangedProjectLeavesTheTreeAloneAndAChangedDeviceRepaintsItsRow) {
    ProjectTree t(0x1010);
    TTOLKElement* a = t.Add(NewDevice(0x9A0001, 2));
    t.Add(NewDevice(0x9A0002, 1));
    t.Refresh();
    CountingObserver seen;
    t.tree.SetObserver(&seen);
    // Nothing was touched since the first refresh, so even a repaint of an equal row would count
    // as a failure here.
    t.Refresh();
    EXPECT_EQ(seen.changed + seen.inserted + seen.removed + seen.resets, 0);

    // Only the cached text of one object changes. The refresh finds the difference between cache
    // and node, so exactly one row is repainted and its device and group stay quiet.
    ObjectOf(*a, 1)->TreeCacheSetText("renamed");
    t.Refresh();
    EXPECT_EQ(seen.changed, 1);
    EXPECT_EQ(seen.inserted + seen.removed + seen.resets, 0);
    EXPECT_EQ(t.tree.Root(0)->Item(0)->Item(1)->Text(), "renamed");
    t.tree.SetObserver(nullptr);
}

// The object's old group for room 5 must go as well, as nothing is left below it. The dump would
// show it if it stayed.
TEST(TreeRefresh, AMovedObjectFollowsItsPlace) {
    ProjectTree t(0x00010021);
    TTOLKElement* e = t.Add(NewDevice(0x9A0001, 1));
    SetPlace(*e->Objects, 0x000105);
    t.Refresh();
    SetPlace(*e->Objects, 0x000106);
    t.Refresh();
    EXPECT_EQ(Dump(t.tree), "group (6)\n  dev 9A0001\n    obj 0\n");
}

// A device shown under two rooms whose object leaves one of them: its node there goes, though
// the device itself stays in step through the other room.
TEST(TreeRefresh, ADeviceNodeLeftWithoutObjectsGoes) {
    ProjectTree t(0x00010021);
    TTOLKElement* e = t.Add(NewDevice(0x9A0001, 2));
    SetPlace(*ObjectOf(*e, 0), 0x000105);
    SetPlace(*ObjectOf(*e, 1), 0x000106);
    t.Refresh();
    ASSERT_EQ(Dump(t.tree), "group (5)\n  dev 9A0001\n    obj 0\ngroup (6)\n  dev 9A0001\n    obj 1\n");
    SetPlace(*ObjectOf(*e, 1), 0x000105);
    t.Refresh();
    EXPECT_EQ(Dump(t.tree), "group (5)\n  dev 9A0001\n    obj 0\n    obj 1\n");
    // One count comes from the device's single remaining node and two from its object nodes. A
    // node left behind under room 6 would make it 4.
    EXPECT_EQ(e->Lock, 3);
}

// The list identity laSearch decides what is shown: the laReal device stays out and the
// laSearch100 one gets in, though both are in the same device list.
TEST(TreeRefresh, TheSearchTreeShowsOnlyTheFoundDevicesAndHasNoTools) {
    ProjectTree t(0x10, 3, laSearch);
    t.Add(NewDevice(0x9A0001, 1, laReal));
    t.Add(NewDevice(0x9A0002, 1, laSearch100));
    t.Refresh();
    EXPECT_EQ(Dump(t.tree), "dev 9A0002\n  obj 0\n");

    t.tree.Select(t.tree.Root(0));
    // The key is passed by reference. It must come back unchanged along with the result 0, so that
    // the caller can still handle it as a key nobody used.
    int32_t key = vkF5;
    EXPECT_EQ(t.setup.ttpShortcut(key, 0), 0);
    EXPECT_EQ(key, vkF5);
    EXPECT_EQ(t.setup.ttpClickOnToolButton(ttpCmdRead, false, false), 0);
    EXPECT_EQ(t.setup.ttpAllUpdate(nullptr, true, true), nullptr);
    // Asking this tree to become active has no effect, so the query after it still answers false.
    t.setup.ttpSetActive(true, true);
    EXPECT_FALSE(t.setup.ttpIsActive());
}

TEST(TreeRefresh, NoDeviceListOrAGroupingChangeEmptiesTheTreeFirst) {
    ProjectTree t(0x1010);
    t.Add(NewDevice(0x9A0001, 1));
    t.Refresh();
    // The last argument is the first device of the list. Null means there is no list, and the
    // nodes of the earlier refresh must not outlive it.
    t.setup.TreeRefresh(nullptr, nullptr, nullptr);
    EXPECT_TRUE(t.tree.Empty());

    t.Refresh();
    // Nodes built for types above devices do not fit a tree with devices at the root. The new mask
    // therefore asks for a rebuild, and the refresh takes the request back once it is done, as the
    // last check shows.
    t.setup.SetByHexMask(0x10);
    t.Refresh();
    EXPECT_EQ(Dump(t.tree), "dev 9A0001\n  obj 0\n");
    EXPECT_FALSE(t.setup.ClearTreeBeforeRefresh);
}

// Every node holds a usage count on its device or object; a rebuild and a clear give all back.
TEST(TreeRefresh, UsageCountsStayBalanced) {
    ProjectTree t(0x1010);
    std::vector<TTOLKElement*> devices;
    // Odd numbers become 9A devices and even ones BC devices, so the counts are checked over two
    // type groups.
    for (int32_t i = 0; i < 300; ++i) devices.push_back(t.Add(NewDevice((i % 2 ? 0x9A0000 : 0xBC0000) + i, 2)));
    const auto expectLocks = [&devices](int32_t device, int32_t object) {
        // A failed ASSERT leaves only this lambda, not the test, so the later steps still run
        // after a wrong count.
        for (TTOLKElement* e : devices) {
            ASSERT_EQ(e->Lock, device);
            for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) ASSERT_EQ(o->Lock, object);
        }
    };
    t.Refresh();
    expectLocks(3, 1);  // its own node and one through each object's node
    // The rebuild must give back the counts of the old nodes as well as take those of the new
    // ones. If it only took them, each device would stand at 6 instead of 3.
    t.setup.ClearTreeBeforeRefresh = true;
    t.Refresh();
    expectLocks(3, 1);
    t.Refresh();
    expectLocks(3, 1);
    t.setup.TreeClear();
    expectLocks(0, 0);
    EXPECT_TRUE(t.tree.Empty());
}

// An invalid device leaves the tree with its objects and no longer counts its nodes.
TEST(TreeRefresh, AnInvalidDeviceLeavesTheTree) {
    ProjectTree t(0x10);
    TTOLKElement* a = t.Add(NewDevice(0x9A0001, 2));
    t.Add(NewDevice(0x9A0002, 1));
    t.Refresh();
    // Only the device is marked invalid. Its objects keep their state and still have to leave the
    // tree together with it.
    a->Platny = false;
    t.Refresh();
    EXPECT_EQ(Dump(t.tree), "dev 9A0002\n  obj 0\n");
    EXPECT_EQ(a->Lock, 0);
}

// A links tree (inputs or outputs only) lists a project device whose channels are not read yet
// by itself, with the hint to read it first, instead of leaving it out; once read, its channels
// take its place. Devices that cannot be read stay out.
TEST(TreeRefresh, ALinksTreeListsAnUnreadDeviceWithItsHint) {
    // The group title and the hint are compared as English texts, so the language file has to be
    // loaded before the first tree is built.
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    struct Case {
        const char* name;
        bool inputs;
        uint32_t mask;
        const char* unread;
        const char* read;
    };
    const Case cases[] = {
        {"outputs, device types, then devices", false, 0x1010,
         "group Presence and light sensor, four regulators (9Axxxx)\n  dev 9A0001\n    obj 0\n  dev 9A0002\n",
         "group Presence and light sensor, four regulators (9Axxxx)\n  dev 9A0001\n    obj 0\n  dev 9A0002\n    obj 0\n"},
    };
    // A device read: a channel that sends and a link memory.
    const auto read = [](TTOLKElement& e) {
        e.Objects->MemConfig = {1, 0x90, 1};
        e.Objects->MemConfigState = msRead;
        e.MemTx.Mem.assign(64, 0xFF);
        e.MemTx.Length = 64;
        // The cache is renewed last, after the channel and memory fields are set, so that the next
        // refresh works with the state of a read device.
        e.TreeCacheUpdate(-1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectTree t(c.mask);
        // The tree starts with both directions allowed. Switching one of them off makes it a links
        // tree, and with c.inputs false only outputs remain.
        t.filter.Inputs = c.inputs;
        t.filter.Outputs = !c.inputs;
        read(*t.Add(NewDevice(0x9A0001, 1)));
        TTOLKElement* unread = t.Add(NewDevice(0x9A0002, 1));
        // This device and the two after it must not appear with a hint: one is virtual, one can
        // only transmit, and one comes from a search and not from the project.
        t.Add(NewDevice(0x9A0003, 1, laVirtual));
        t.Add(NewDevice(0x9A0004, 1))->CMDIMode = cmdiTxOnly;
        t.Add(NewDevice(0x9A0005, 1, laSearch100));
        t.Refresh();
        EXPECT_EQ(Dump(t.tree), c.unread);
        t.Refresh();
        // A device node without objects normally goes at the next refresh, as
        // ADeviceNodeLeftWithoutObjectsGoes shows. The second pass proves that this childless node
        // is exempt.
        EXPECT_EQ(Dump(t.tree), c.unread) << "it stays in step";
        TTreeNode* node = t.setup.SearchNodeByEIO(unread, 0, false);
        ASSERT_NE(node, nullptr);
        // The hint is added to the node's text only, while the device's cached text stays plain. A
        // comparison of node and cache has to allow for that difference.
        EXPECT_EQ(node->Text(), unread->TreeCacheGetText() + "  (read the device first)");
        EXPECT_FALSE(node->HasChildren());

        read(*unread);
        t.Refresh();
        EXPECT_EQ(Dump(t.tree), c.read);
        // Dump prints a device by its ID and not by its text, so a hint left on the row would not
        // show there. The texts are therefore searched node by node.
        for (TTreeNode* n = t.tree.GetFirstNode(); n; n = n->GetNext())
            EXPECT_EQ(n->Text().find("read the device first"), std::string::npos) << n->Text();
        t.setup.TreeClear();
        // The count taken for the node that stood by itself must be given back too, not just those
        // taken through channels.
        EXPECT_EQ(unread->Lock, 0);
    }

    // The project tree shows every channel anyway: no device stands there by itself.
    ProjectTree project(0x10);
    project.Add(NewDevice(0x9A0002, 1));
    project.Refresh();
    EXPECT_EQ(Dump(project.tree), "dev 9A0002\n  obj 0\n");
}

// Group nodes answer for the objects below them at every depth, in tree order.
TEST(TreeRefresh, GroupNodesFindObjectsTwoLevelsDown) {
    // Digits 6, 4 and 1 of the mask, counted from the right starting at 0, put the section on
    // level 1, the room on level 2 and the device on level 3.
    ProjectTree t(0x01020030);  // section, room, device
    TTOLKElement* a = t.Add(NewDevice(0x9A0001, 2));
    TTOLKElement* b = t.Add(NewDevice(0x9A0002, 1));
    // The places put both devices in section 1. The first device hangs under room 5 with object 0
    // and under room 6 with object 1, and the second one only under room 6.
    SetPlace(*ObjectOf(*a, 0), 0x010005);
    SetPlace(*ObjectOf(*a, 1), 0x010006);
    SetPlace(*b->Objects, 0x010006);
    t.Refresh();
    ASSERT_EQ(t.tree.RootCount(), 1);
    const auto* section = dynamic_cast<const ITreeGroupChildren*>(t.tree.Root(0)->Data());
    ASSERT_NE(section, nullptr);
    // The match lies below room 6, so the search has to go past room 5 and down through room and
    // device nodes to reach it.
    EXPECT_EQ(section->FindObjectUnder([b](TTOLKObject& o) { return o.Parent == b; }), b->Objects.get());
    EXPECT_EQ(section->FindObjectUnder([](TTOLKObject&) { return true; }), ObjectOf(*a, 0)) << "tree order";
    EXPECT_EQ(section->FindObjectUnder([](TTOLKObject& o) { return o.ObjType == 99; }), nullptr);
    const auto* room6 = dynamic_cast<const ITreeGroupChildren*>(t.tree.Root(0)->Item(1)->Data());
    ASSERT_NE(room6, nullptr);
    // Room 6 also holds the second device's object, but the first device has the lower ID and
    // stands before it. Object 0 is in room 5 and must not be found from here.
    EXPECT_EQ(room6->FindObjectUnder([](TTOLKObject&) { return true; }), ObjectOf(*a, 1));
}

TEST(TreeCacheNodeUpdate, CopiesOnlyWhatDiffers) {
    TDeviceTree tree;
    CountingObserver seen;
    tree.SetObserver(&seen);
    auto device = NewDevice(0x9A0001, 1);
    // The node is added without a text or look of its own, so the first update finds something to
    // copy and returns true.
    TTreeNode* node = tree.AddChild(nullptr, device.get());

    EXPECT_FALSE(TreeCacheNodeUpdate(*device, nullptr, false)) << "no node";
    EXPECT_TRUE(TreeCacheNodeUpdate(*device, node, false));
    EXPECT_EQ(node->Text(), device->TreeCacheText);
    EXPECT_EQ(node->Look().ImageIndex, device->TreeCacheImageIndex);
    EXPECT_EQ(node->Look().SelectedIndex, device->TreeCacheImageIndex);
    EXPECT_EQ(node->Look().StateIndex, device->TreeCacheStateIndex);

    seen = {};
    EXPECT_FALSE(TreeCacheNodeUpdate(*device, node, false)) << "unchanged";
    EXPECT_EQ(seen.changed, 0);

    // Only the text differs now. One change is reported, and the images copied earlier must stay
    // as they were.
    device->TreeCacheSetText("Hall light");
    const TTreeNodeLook before = node->Look();
    EXPECT_TRUE(TreeCacheNodeUpdate(*device, node, false));
    EXPECT_EQ(seen.changed, 1);
    EXPECT_EQ(node->Text(), "Hall light");
    EXPECT_EQ(node->Look().ImageIndex, before.ImageIndex);
    EXPECT_EQ(node->Look().StateIndex, before.StateIndex);

    // With the last argument true, the cache is rebuilt from the device before the comparison, so
    // "stale" never reaches the node. The result is still true, because the rebuilt text replaces
    // "Hall light".
    device->TreeCacheSetText("stale");
    EXPECT_TRUE(TreeCacheNodeUpdate(*device, node, true)) << "the cache renewed first";
    EXPECT_NE(node->Text(), "stale");

    // The group's data is handed over to the tree, unlike the device above, which the test keeps.
    // The reference below is therefore taken from the node.
    TTreeNode* group = tree.AddChild(nullptr, nullptr, std::make_unique<TTreeGroupInfo>());
    auto& info = static_cast<TTOLKObjectInfo&>(*group->Data());
    info.EIOValue = 0x108;
    info.TreeCacheType = 0x9A0000;
    EXPECT_TRUE(TreeCacheNodeUpdate(info, group, true));
    EXPECT_EQ(info.TreeNode, group) << "a group node remembers its node";
    // The title is made from the cached type: 9A0000 is shortened to its first three digits.
    EXPECT_EQ(group->Text(), "9A0");
    tree.SetObserver(nullptr);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
