/*
 * Checks which number a new place gets and which toolbar buttons a selected place allows. A place
 * ID packs three bytes: section, floor, and room or cabinet, where the bit 0x80 of the last byte
 * marks a cabinet. The next number is one above the highest used on the same level under the
 * selected parent, and the toolbar state follows from the level of the selection.
 */
#include "core/app/place_numbering.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "core/app/project_file.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

struct NumberingCase {
    const char* what;
    TPlaceKind kind;
    uint32_t selected;
    // Signed and wider than an ID, so that -1 can stand for a full level.
    int64_t expected;
};

TEST(PlaceNumbering, NextFreeNumberOnEachLevel) {
    TTOLKProjectFile project;
    // Section 2 has only floor 5, so its next floor is 6: gaps are not filled. In floor 0x0102
    // rooms end at 0x03 and cabinets at 0x85, which gives 0x04 and 0x86.
    for (uint32_t id : {0x010000u, 0x010100u, 0x010200u, 0x010203u, 0x010281u, 0x010285u, 0x020000u, 0x020500u})
        project.AddPlaceElement(id, {});
    const NumberingCase cases[] = {
        {"section after the highest", TPlaceKind::Section, 0, 0x030000},
        {"floor of the selected section", TPlaceKind::Floor, 0x010000, 0x010300},
        {"floor from a room of the section", TPlaceKind::Floor, 0x010203, 0x010300},
        {"floor of another section", TPlaceKind::Floor, 0x020000, 0x020600},
        {"room while a cabinet is selected", TPlaceKind::Room, 0x010285, 0x010204},
        {"cabinet of the floor", TPlaceKind::Cabinet, 0x010200, 0x010286},
        {"first room of an empty floor", TPlaceKind::Room, 0x010100, 0x010101},
        {"first cabinet of an empty floor", TPlaceKind::Cabinet, 0x020500, 0x020581},
    };
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NextFreePlaceID(project.Config.PlaceArray.get(), c.kind, c.selected), c.expected);
    }
}

TEST(PlaceNumbering, EmptyProjectAndFullLevels) {
    TTOLKProjectFile project;
    EXPECT_EQ(NextFreePlaceID(project.Config.PlaceArray.get(), TPlaceKind::Section, 0), 0x010000);
    // Only the highest number of each level is taken, and that alone makes the level full.
    for (uint32_t id : {0xFF0000u, 0xFFFF00u, 0xFFFF7Fu, 0xFFFFFFu}) project.AddPlaceElement(id, {});
    const auto* places = project.Config.PlaceArray.get();
    EXPECT_EQ(NextFreePlaceID(places, TPlaceKind::Section, 0), -1);
    EXPECT_EQ(NextFreePlaceID(places, TPlaceKind::Floor, 0xFF0000), -1);
    EXPECT_EQ(NextFreePlaceID(places, TPlaceKind::Room, 0xFFFF00), -1);
    EXPECT_EQ(NextFreePlaceID(places, TPlaceKind::Cabinet, 0xFFFF00), -1);
}

TEST(PlaceNumbering, ToolbarFollowsTheSelectedKind) {
    struct Case {
        const char* what;
        bool hasPlace;
        uint32_t selected;
        // A section leaves two of the flags off; they come on from the floor down.
        TPlaceToolbarState expected;
    };
    const Case cases[] = {
        {"nothing or the root", false, 0, {true, false, false, false, false}},
        {"a section", true, 0x010000, {true, true, false, false, true}},
        {"a floor", true, 0x010200, {true, true, true, true, true}},
        {"a room", true, 0x010203, {true, true, true, true, true}},
        {"a cabinet", true, 0x010281, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceToolbarState(c.hasPlace, c.selected), c.expected);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
