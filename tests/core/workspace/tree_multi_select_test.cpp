// The objects below a branch, flagged by what may be done with their devices.
#include "core/workspace/tree_multi_select.h"

#include <gtest/gtest.h>

#include "tests/core/workspace/tree_test_devices.h"

namespace VORNA_UNITY_ID {

namespace {

using tree_test::NewDevice;
using tree_test::ObjectOf;
using tree_test::ProjectTree;

TEST(TreeMultiSelect, BranchAnalysisFlagsAndCounts) {
    ProjectTree t(0x1010);  // one group of family $9A holds them all
    TTOLKElement* available = t.Add(NewDevice(0x9A0001, 2));
    TTOLKElement* planned = t.Add(NewDevice(0x9A0002, 1, laVirtual));
    TTOLKElement* changed = t.Add(NewDevice(0x9A0003, 1));
    // This state is what later shows up as the changed flag $80 on the device's object.
    changed->LastElementState = 0x10;
    t.Refresh();
    ASSERT_EQ(t.tree.RootCount(), 1);

    // Called with null, the analysis takes the selected node as its branch, so the selection has
    // to come first.
    t.tree.Select(t.tree.Root(0));
    t.setup.tmsAnalyse(nullptr);
    const TTOLKTreeMultiSelect& ms = *t.setup.TreeMultiSelect;
    ASSERT_EQ(ms.Count, 4);
    struct Expected {
        TTOLKObject* object;
        uint32_t flags;
        bool duplicate;
    };
    // The flags differ by one property at a time. $79 adds $08 for the repeated device to $71, $11
    // lacks the $60 for reading and writing, and $F1 adds $80 for changes.
    const Expected items[] = {
        {ObjectOf(*available, 0), 0x71, false},
        {ObjectOf(*available, 1), 0x79, true},  // a second channel of the same device
        {ObjectOf(*planned, 0), 0x11, false},   // not remotely available
        {ObjectOf(*changed, 0), 0xF1, false},   // changed parts to write
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& item = ms.Items[static_cast<size_t>(i)];
        EXPECT_EQ(item.SelEIOClass, items[i].object);
        EXPECT_EQ(item.Flags, items[i].flags);
        EXPECT_EQ(item.DuplicateElement, items[i].duplicate);
        EXPECT_EQ(item.SelExtID, items[i].object->GetObjID());
        EXPECT_TRUE(item.Selected);
    }
    EXPECT_EQ(ms.GetCounter(tmsCntObject), 4);
    // Four objects less one duplicate give three devices. The read and write counters go by
    // objects instead: two of the first device and one of the changed one make three.
    EXPECT_EQ(ms.GetCounter(tmsCntElement), 3);
    EXPECT_EQ(ms.GetCounter(tmsCntToErase), 4);
    EXPECT_EQ(ms.GetCounter(tmsCntToRead), 3);
    EXPECT_EQ(ms.GetCounter(tmsCntToWrite), 3);
    EXPECT_EQ(ms.GetCounter(tmsCntChanged), 1);
    EXPECT_EQ(ms.GetCounter(2), 0);
    // The free functions accept a missing selection and answer 0 or false, so a caller need not
    // test the pointer first.
    EXPECT_EQ(GetCounter(nullptr, tmsCntObject), 0);
    EXPECT_FALSE(IsCounter(nullptr, tmsCntObject));

    // The last argument asks for one object per device: with true, an item flagged as duplicate
    // gives null, so a device is not processed twice.
    EXPECT_EQ(ms.GetProcessTolkObject(0, tmsCntToWrite, true), ObjectOf(*available, 0));
    EXPECT_EQ(ms.GetProcessTolkObject(1, tmsCntToWrite, true), nullptr) << "duplicate device";
    EXPECT_EQ(ms.GetProcessTolkObject(1, tmsCntToWrite, false), ObjectOf(*available, 1));
    EXPECT_EQ(ms.GetProcessTolkObject(2, tmsCntToWrite, true), nullptr) << "not writable";
    EXPECT_EQ(ms.GetProcessTolkObject(2, tmsCntToErase, true), ObjectOf(*planned, 0));
    EXPECT_EQ(ms.GetProcessTolkObject(3, tmsCntChanged, true), ObjectOf(*changed, 0));
    EXPECT_EQ(ms.GetProcessTolkObject(4, tmsCntToErase, false), nullptr) << "beyond Count";

    // A device node's branch holds its own objects only.
    t.setup.tmsAnalyse(t.tree.Root(0)->Item(0));
    // Read through the setup's pointer again, since ms was bound before this second analysis.
    EXPECT_EQ(t.setup.TreeMultiSelect->Count, 2);
    EXPECT_EQ(t.setup.TreeMultiSelect->GetCounter(tmsCntElement), 1);
}

TEST(TreeMultiSelect, WithoutABranchOnlyTheCountersClear) {
    TTOLKTreeMultiSelect ms;
    auto device = NewDevice(0x9A0001, 1);
    ms.AddItem(device->Objects.get(), true);
    ASSERT_EQ(ms.GetCounter(tmsCntObject), 1);
    // The items survive a null branch while the counters go to zero, so Count and the object
    // counter disagree afterwards: 1 against 0.
    EXPECT_EQ(ms.TreeBranchAnalyse(nullptr, 0), 0);
    EXPECT_EQ(ms.GetCounter(tmsCntObject), 0);
    EXPECT_EQ(ms.Count, 1);
    EXPECT_EQ(ms.TreeBranchProcess(nullptr, 4), -1);

    // AddItem returns the index of the new item, which is used here because the earlier item is
    // still in the list.
    const int32_t plain = ms.AddItem(device.get(), false);
    EXPECT_EQ(ms.Items[static_cast<size_t>(plain)].Flags, 0u) << "a device is no object";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
