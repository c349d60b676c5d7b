// The tree filter dialog's lists: presence from the project's devices, place lists named by the
// project's places, and what OK writes into the filter.
#include "core/workspace/tree_filter_lists.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/object.h"
#include "core/workspace/tree_filter.h"

namespace VORNA_UNITY_ID {

namespace {

// A device list of bare elements with the given IDs and channel types.
struct DeviceList {
    // Owns the whole chain, as each element owns the next through Dalsi.
    std::unique_ptr<TTOLKElement> first;
    TTOLKElement* Add(int32_t id, std::initializer_list<int32_t> types, std::initializer_list<int32_t> virtualTypes = {}) {
        auto e = std::make_unique<TTOLKElement>();
        e->ID = id;
        // Builds one chain of channel objects in the order of the list. The link always points at
        // the empty slot at the end, first the head and then the Dalsi of the newest object.
        const auto addObjects = [&e](std::unique_ptr<TTOLKObject>& head, std::initializer_list<int32_t> list) {
            std::unique_ptr<TTOLKObject>* link = &head;
            for (int32_t t : list) {
                *link = std::make_unique<TTOLKObject>();
                (*link)->ObjType = t;
                (*link)->Parent = e.get();
                link = &(*link)->Dalsi;
            }
        };
        addObjects(e->Objects, types);
        addObjects(e->VirtObjects, virtualTypes);
        std::unique_ptr<TTOLKElement>* link = &first;
        while (*link) link = &(*link)->Dalsi;
        *link = std::move(e);
        // The link still points at the slot that now owns the element, while e was emptied by the
        // move. The list keeps ownership of what is returned.
        return link->get();
    }
};

// Appends a place to the project's doubly linked list. Dalsi owns the next place, and Predchozi is
// a plain pointer back, null for the first one.
void AddPlace(TTOLKProject& project, uint32_t id, const std::string& text) {
    auto place = std::make_unique<TTOLKPlaceElement>();
    place->ID = id;
    place->Text = text;
    std::unique_ptr<TTOLKPlaceElement>* link = &project.PlaceArray;
    TTOLKPlaceElement* before = nullptr;
    while (*link) before = link->get(), link = &(*link)->Dalsi;
    place->Predchozi = before;
    *link = std::move(place);
}

// In a filter entry bit 0x80 means present in the project and bit 1 means selected. Marking
// recomputes the first and leaves the second, so 0x81 for a family that is gone becomes 1. Such a
// family gets no list item, but its selection survives.
TEST(TreeFilterLists, PresenceIsRecomputedFromTheDevicesAndSelectionsKept) {
    DeviceList devices;
    devices.Add(0xBC0001, {0x10, 0x11});
    // Bit 0x8000 of the ID moves the family to the upper half of the table: 0x3A8001 goes to index
    // 0x3A + 256, shown as "(3A8)". Channel type 300 gets no item, which is why four types are
    // expected below and not five.
    devices.Add(0x3A8001, {0x20}, {0x30, 300});
    TTOLKTreeFilter filter(0, true, true, false);
    filter.FC[0x55] = 0x81;  // present at the last opening, gone now; still selected
    filter.ObjectType[0x11] = 1;
    TreeFilterMarkPresent(filter, devices.first.get());
    EXPECT_EQ(filter.FC[0x55], 1u);
    EXPECT_EQ(filter.FC[0xBC], 0x80u);
    EXPECT_EQ(filter.FC[0x3A + 256], 0x80u);
    EXPECT_EQ(filter.FC[0x3A], 0u);
    EXPECT_EQ(filter.ObjectType[0x11], 0x81u);
    EXPECT_EQ(filter.ObjectType[0x30], 0x80u);  // a virtual channel

    const std::vector<TTreeFilterListItem> families = TreeFilterFamilyItems(filter, nullptr);
    ASSERT_EQ(families.size(), 2u);
    EXPECT_EQ(families[0].Index, 0xBC);
    EXPECT_EQ(families[0].Text, "(BC)");
    EXPECT_EQ(families[1].Index, 0x3A + 256);
    EXPECT_EQ(families[1].Text, "(3A8)");
    const std::vector<TTreeFilterListItem> types = TreeFilterObjTypeItems(filter, nullptr);
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[1].Index, 0x11);
    EXPECT_TRUE(types[1].Checked);
    EXPECT_FALSE(types[0].Checked);
}

// A place ID holds section, floor and room in one byte each: 0x030205 is room 5 on floor 2 of
// section 3. Bit 0x80 in the lowest byte makes it a cabinet, so 0x030285 is cabinet 5 on that
// floor. Zeros in the lower bytes name the level itself.
TEST(TreeFilterLists, PlaceListsNameTheirOwnLevelOnly) {
    TTOLKProject project;
    AddPlace(project, 0x030000, "House");
    AddPlace(project, 0x030200, "Ground floor");
    AddPlace(project, 0x030205, "Kitchen");
    AddPlace(project, 0x030285, "Cabinet A");
    AddPlace(project, 0x040100, "Other floor");
    // Its section number, 0x200, is beyond the table, and the name ends up in the last entry, 255.
    AddPlace(project, 0x2000000, "Far");
    const std::vector<std::string> sections = TreeFilterSectionTexts(project);
    ASSERT_EQ(sections.size(), 256u);
    EXPECT_EQ(sections[0], "-");
    EXPECT_EQ(sections[3], "House");
    // Section 4 has a named floor but no name of its own, so it shows its number.
    EXPECT_EQ(sections[4], "4");
    EXPECT_EQ(sections[255], "Far");
    const std::vector<std::string> floors = TreeFilterFloorTexts(project, 3);
    ASSERT_EQ(floors.size(), 256u);
    // The rooms of floor 2 do not rename it; floor 1 of section 4 is no floor of section 3.
    EXPECT_EQ(floors[2], "Ground floor");
    EXPECT_EQ(floors[1], "1");
    const TTreeFilterRoomTexts rooms = TreeFilterRoomTexts(project, 3, 2);
    ASSERT_EQ(rooms.Rooms.size(), 128u);
    ASSERT_EQ(rooms.Cabinets.size(), 128u);
    EXPECT_EQ(rooms.Rooms[5], "Kitchen");
    EXPECT_EQ(rooms.Cabinets[5], "Cabinet A");
    // The kitchen is on floor 2, so room 5 of floor 1 shows only its number.
    EXPECT_EQ(TreeFilterRoomTexts(project, 3, 1).Rooms[5], "5");

    project.UserGroupName[2] = "Lights";
    const std::vector<std::string> users = TreeFilterUserGroupTexts(project);
    ASSERT_EQ(users.size(), 16u);
    // User groups without a name are numbered from one, so index 0 reads "1", while device groups
    // below show the index itself.
    EXPECT_EQ(users[0], "1");
    EXPECT_EQ(users[2], "Lights");
    EXPECT_EQ(TreeFilterDeviceGroupTexts(project)[7], "7");
}

// Applying a choice replaces all earlier selections and leaves the presence bit alone. The three
// choices run on one filter in turn, so each also has to clear what the one before it set.
TEST(TreeFilterLists, ApplyWritesTheChoicesAndKeepsPresence) {
    TTOLKTreeFilter filter(0, true, true, false);
    filter.FC[0x3A + 256] = 0x81;
    filter.FC[0xBC] = 0x80;
    filter.DeviceGroup[4] = 1;
    filter.FCEnabled = true;
    filter.DevicegroupEnabled = true;

    // Unchecking the family of index 256 or more removes it; nothing else chosen: the filter is off.
    TTreeFilterChoice none;
    TreeFilterApply(none, filter);
    EXPECT_EQ(filter.FC[0x3A + 256], 0x80u);
    EXPECT_FALSE(filter.FCEnabled);
    EXPECT_FALSE(filter.DevicegroupEnabled);
    EXPECT_EQ(filter.DeviceGroup[4], 0u);
    EXPECT_FALSE(filter.Enabled);

    TTreeFilterChoice choice;
    choice.Families = {0x3A + 256};
    TreeFilterApply(choice, filter);
    EXPECT_EQ(filter.FC[0x3A + 256], 0x81u);
    EXPECT_TRUE(filter.FCEnabled);
    EXPECT_TRUE(filter.Enabled);

    // Groups only: the place condition is on with no place.
    TTreeFilterChoice groups;
    // No section, floor or room is chosen, so PlaceID and PlaceMask stay 0, yet the place
    // condition is on because of the user groups. Their bits move up by eight in the mask: 0x0004
    // becomes 0x0400.
    groups.Place.Enabled = true;
    groups.Place.UserGroup = 0x0004;
    groups.ShowDisabled = true;
    TreeFilterApply(groups, filter);
    EXPECT_TRUE(filter.Enabled);
    EXPECT_TRUE(filter.WithPlaceEnabled);
    EXPECT_EQ(filter.PlaceID, 0u);
    EXPECT_EQ(filter.PlaceMask, 0u);
    EXPECT_EQ(filter.GroupsMask, 0x0400u);
    EXPECT_TRUE(filter.DisableObjects);
    EXPECT_FALSE(filter.FCEnabled);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
