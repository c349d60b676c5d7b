/*
 * Checks how the grouping of a device tree is worked out and stored. A setup turns a hex mask, a
 * settings section or the dialog's check boxes into LevelMask, an array with one byte per tree
 * level and one bit per kind of node. All three ways end in the same ordering, with places first,
 * then types, and the device below them. The last test covers the filter, whose Clear must spare
 * what its constructor set.
 */
#include "core/workspace/tree_setup.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/platform/ini_file.h"
#include "core/workspace/tree_filter.h"

namespace VORNA_UNITY_ID {

namespace {

using Levels = std::array<uint8_t, TTOLKTreeSetup::kLevels>;

// Counted from the right starting at 0, the digits are place mode, device, object type, FC, room,
// floor, section and device group. Each kind's digit is its level starting at 1, and 0 leaves it
// out. In 0x10000013 the group (0x80) and the device (0x02) both ask for level 1, so the device
// lands on the second level and the place mode is 3.
TEST(TreeSetup, HexMaskSpreadsTheKindsOverLevels) {
    struct Case {
        const char* name;
        uint32_t mask;
        Levels levels;
        uint8_t placeMode;
        bool deviceBranch;
    };
    const Case cases[] = {
        {"devices at the root", 0x10, {0x02}, 0, true},
        {"types, devices below, objects below those", 0x1010, {0x08, 0x02}, 0, true},
        {"a type and a room asked for one level: the place first", 0x00011000, {0x10, 0x08}, 0, false},
        {"section, floor and room share a level", 0x01110000, {0x70}, 0, false},
        {"device type and object type share a level; the device below", 0x1110, {0x0C, 0x02}, 0, true},
        {"the device asked for the level of the group moves below it", 0x10000013, {0x80, 0x02}, 3, true},
        {"levels in the order the nibbles give", 0x00302100, {0x04, 0x08, 0x20}, 0, false},
        {"nothing shown: objects at the root", 0x0, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTOLKTreeSetup setup(0, c.mask);
        EXPECT_EQ(setup.LevelMask, c.levels);
        EXPECT_EQ(setup.LevelPlaceDynamic, c.placeMode);
        EXPECT_EQ(setup.DeviceBranch, c.deviceBranch);
    }
}

TEST(TreeSetup, LevelsAnswerTheKindQueries) {
    const TTOLKTreeSetup setup(1, 0x00011000);  // room, then type
    // Room and type both ask for level 1, which leaves the room at index 0 and the type at index
    // 1. The query adds its offset to that index, so offset 1 gives 1 and 2, and an absent kind
    // counts as index -1.
    EXPECT_EQ(setup.GetLevelByMask(kTreeLevelRoom, 1), 1);
    EXPECT_EQ(setup.GetLevelByMask(kTreeLevelFC, 1), 2);
    EXPECT_EQ(setup.GetLevelByMask(kTreeLevelDevice, 1), 0) << "absent: the offset minus 1";
    EXPECT_EQ(setup.GetLevelByMask(kTreeLevelDevice, 0), -1);
    EXPECT_TRUE(setup.Room());
    EXPECT_TRUE(setup.PlaceBranch());
    EXPECT_TRUE(setup.FC());
    EXPECT_TRUE(setup.TypeBranch());
    EXPECT_FALSE(setup.Section());
    EXPECT_FALSE(setup.ObjectType());
    EXPECT_FALSE(setup.DeviceGroup());
    EXPECT_EQ(setup.TreeIndex, 1);
}

TEST(TreeSetup, SetLevelMaskRemovesMovesAndAsksForARebuild) {
    TTOLKTreeSetup setup(0, 0x1010);  // type, device
    // Cleared by hand, so that the check below proves that SetLevelMask itself asks for the
    // rebuild.
    setup.ClearTreeBeforeRefresh = false;
    setup.SetLevelMask(kTreeLevelRoom, 0, false);
    EXPECT_EQ(setup.LevelMask, (Levels{0x10, 0x08, 0x02})) << "the type moves down and pushes the device";
    EXPECT_TRUE(setup.ClearTreeBeforeRefresh);

    setup.SetLevelMask(kTreeLevelFC, -1, false);
    EXPECT_EQ(setup.LevelMask, (Levels{0x10, 0x00, 0x02})) << "a level below 0 only removes the kind";
    // The device's bit still stands at index 2, but the search stops at the gap left at index 1
    // and reports it as absent.
    EXPECT_EQ(setup.GetLevelByMask(kTreeLevelDevice, 0), -1) << "the first empty level ends the grouping";

    setup.SetLevelMask(kTreeLevelDevice, 2, false);
    EXPECT_EQ(setup.LevelMask[2], 0x02) << "the device placed where it is stays single";
    EXPECT_EQ(setup.LevelMask[3], 0x00);

    setup.SetLevelMask(kTreeLevelFloor, 0, true);
    EXPECT_EQ(setup.LevelMask[0], 0x20) << "cleared first";
    setup.SetLevelMask(kTreeLevelSection, 9, false);
    EXPECT_EQ(setup.GetLevelByMask(kTreeLevelSection, 0), -1) << "beyond the last level nothing is placed";
}

TEST(TreeSetup, SettingsSectionRoundTrips) {
    IniFile ini = IniFile::FromText("[Other]\r\nKeep=1\r\n");
    TTOLKTreeSetup first(0, 0x10);
    // Section and floor on level 1, room on 2; the device asked for level 1 ends up below both.
    first.SetByHexMask(0x01120012);
    // Section and floor share the first byte as 0x40 and 0x20. The device asked for level 1, but
    // the places fill two levels, so it ends at index 2.
    ASSERT_EQ(first.LevelMask, (Levels{0x60, 0x10, 0x02}));
    first.SaveToIniFile(ini, "ProjectTreeSetup");
    EXPECT_EQ(ini.ReadInteger("ProjectTreeSetup", "Section", -1), 1);
    EXPECT_EQ(ini.ReadInteger("ProjectTreeSetup", "Floor", -1), 1);
    EXPECT_EQ(ini.ReadInteger("ProjectTreeSetup", "Room", -1), 2);
    // The level actually reached is saved, not the 1 that the mask asked for. Kinds not in use are
    // written as 0, and the default of -1 tells that from a missing key.
    EXPECT_EQ(ini.ReadInteger("ProjectTreeSetup", "Device", -1), 3);
    EXPECT_EQ(ini.ReadInteger("ProjectTreeSetup", "DeviceGroup", -1), 0);
    EXPECT_EQ(ini.ReadInteger("ProjectTreeSetup", "FC", -1), 0);
    EXPECT_EQ(ini.ReadInteger("ProjectTreeSetup", "PlaceDynamic", -1), 2);
    EXPECT_EQ(ini.ReadString("Other", "Keep", ""), "1");

    TTOLKTreeSetup second(0, 0x10);
    // The default mask would add a type level. The saved FC=0 has to override it, or the levels
    // would differ from the first setup.
    ASSERT_TRUE(second.LoadFromIniFile(ini, "ProjectTreeSetup", 0x1010));
    EXPECT_EQ(second.LevelMask, first.LevelMask);
    EXPECT_EQ(second.LevelPlaceDynamic, 2);
}

TEST(TreeSetup, MissingKeysKeepTheDefaultMaskAndZeroLeavesAKindOut) {
    struct Case {
        const char* name;
        const char* text;
        Levels levels;
    };
    // 17 is 0x11, so its low nibble asks for level 1. The object type then shares that level with
    // the default's type, giving 0x04 and 0x08 together as 0x0C.
    const Case cases[] = {
        {"no section: the default $1010", "", {0x08, 0x02}},
        {"FC=0 drops the type level", "[S]\r\nFC=0\r\n", {0x02}},
        {"Room=1 adds a room level above the type", "[S]\r\nRoom=1\r\n", {0x10, 0x08, 0x02}},
        {"only the low nibble of a value counts", "[S]\r\nObjectType=17\r\n", {0x0C, 0x02}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = IniFile::FromText(c.text);
        TTOLKTreeSetup setup(0, 0x10);
        // Loading succeeds even when the section is missing, as in the first case, and then the
        // default mask replaces the 0x10 given at creation.
        ASSERT_TRUE(setup.LoadFromIniFile(ini, "S", 0x1010));
        EXPECT_EQ(setup.LevelMask, c.levels);
    }
}

TEST(TreeSetup, CheckBoxesOfTheSetupDialog) {
    struct Case {
        const char* name;
        TTreeSetupBoxes boxes;
        Levels levels;
        uint8_t placeMode;
    };
    // The boxes only say which kinds are used, so their order is fixed. With all of them set, the
    // first level holds 0x80, 0x40, 0x20 and 0x10, which make 0xF0.
    const Case cases[] = {
        {"floor and room without section use neither", {.Device = true, .Room = true, .Floor = true}, {0x02}, 0},
        {"room without floor is left out",
         {.Section = true, .Device = true, .Room = true, .SectionTag = 1},
         {0x40, 0x02},
         1},
        {"everything: places, types, then the device",
         {.DeviceGroup = true, .Section = true, .Device = true, .ObjectType = true, .FC = true, .Room = true,
          .Floor = true, .SectionTag = 6},
         {0xF0, 0x0C, 0x02},
         2},
        {"the place mode comes only with the section", {.FC = true, .SectionTag = 3}, {0x08}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setup starts with a type level, which the first case must lose: the boxes replace
        // the old levels and do not add to them.
        TTOLKTreeSetup setup(0, 0x1010);
        setup.ClearTreeBeforeRefresh = false;
        setup.LoadFromCheckBoxes(c.boxes);
        EXPECT_EQ(setup.LevelMask, c.levels);
        EXPECT_EQ(setup.LevelPlaceDynamic, c.placeMode);
        EXPECT_TRUE(setup.ClearTreeBeforeRefresh);
    }
}

TEST(TreeFilter, ClearKeepsWhatCreationSet) {
    // The two directions get different values, so a Clear that set both alike would be noticed.
    TTOLKTreeFilter filter(0x700, true, false, true);
    filter.Enabled = true;
    // The place holds one byte per kind: section 1, floor 2 and room 3, read back below.
    filter.PlaceID = 0x00010203;
    filter.PlaceMask = 0x00FFFF00;
    filter.GroupsMask = 5;
    filter.FCEnabled = true;
    filter.FC[0x1A0] = 1;
    filter.DeviceGroup[3] = 0x81;
    EXPECT_EQ(filter.Section(), 1);
    EXPECT_EQ(filter.Floor(), 2);
    EXPECT_EQ(filter.Room(), 3);
    filter.Clear();
    EXPECT_FALSE(filter.Enabled);
    EXPECT_FALSE(filter.FCEnabled);
    EXPECT_EQ(filter.PlaceID, 0u);
    EXPECT_EQ(filter.PlaceMask, 0u);
    EXPECT_EQ(filter.GroupsMask, 0u);
    EXPECT_EQ(filter.FC[0x1A0], 0u);
    EXPECT_EQ(filter.DeviceGroup[3], 0u);
    EXPECT_EQ(filter.ArrayIdent, 0x700);
    EXPECT_TRUE(filter.Inputs);
    EXPECT_FALSE(filter.Outputs);
    EXPECT_TRUE(filter.DisableObjects);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
