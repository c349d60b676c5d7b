/*
 * Tests the coordinate arithmetic for lines, pictures and texts on a location plan, and the slot
 * table that holds its entities. Points are global, relative to an entity's position, or relative
 * to its picture's top left corner, and the conversions between these forms must undo each other.
 * All of it is integer arithmetic, so the expected values also fix where halves are cut. The slot
 * test runs as one sequence, each step relying on the table left by the step before.
 */
#include "core/app/device_location_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace VORNA_UNITY_ID {

namespace {

void ExpectPoint(TLocPoint actual, TLocPoint expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
}

// The picture is the line's extent plus 10 pixels on each side: 100 by 50 becomes 120 by 70.
// Drawing starts at the begin point plus a fifth of the way, (10 + 20, 10 + 10), and ends at (110,
// 60).
TEST(DeviceLocationGeometry, LineLeavesItsFirstFifthEmptyAndPlacesItsText) {
    struct Case {
        TLocPoint begin, end;
        // A percentage of the picture's size, margin included, given relative to its centre: at
        // 25, y is 70 * 25 / 100 - 35 = 17 - 35 = -18. On an axis that runs backwards 100 - 25 is
        // used, so y is 52 - 35 = 17. An axis of length 0 counts as backwards, hence -10 at 100.
        int32_t textPos;
        TLocPoint position;
        TLocSize picture;
        TLocPoint from, to, text;
    };
    const Case cases[] = {
        {{100, 100}, {200, 150}, 50, {150, 125}, {120, 70}, {30, 20}, {110, 60}, {0, 0}},
        {{100, 100}, {200, 150}, 25, {150, 125}, {120, 70}, {30, 20}, {110, 60}, {-30, -18}},
        // Drawn the other way: the text point is counted from the begin point's side.
        {{200, 150}, {100, 100}, 25, {150, 125}, {120, 70}, {90, 50}, {10, 10}, {30, 17}},
        // Halves truncate toward zero.
        {{0, 0}, {-5, 3}, 0, {-2, 1}, {25, 23}, {14, 10}, {10, 13}, {13, -11}},
        {{7, 7}, {7, 7}, 100, {7, 7}, {20, 20}, {10, 10}, {10, 10}, {-10, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.begin.x) + "," + std::to_string(c.begin.y) + " -> " + std::to_string(c.end.x) +
                     "," + std::to_string(c.end.y) + " at " + std::to_string(c.textPos));
        const TLocLine line = CreateLineGeometry(c.begin, c.end, c.textPos);
        ExpectPoint(line.position, c.position);
        EXPECT_EQ(line.picture, c.picture);
        ExpectPoint(line.drawFrom, c.from);
        ExpectPoint(line.drawTo, c.to);
        ExpectPoint(line.textPos, c.text);
    }
}

TEST(DeviceLocationGeometry, PictureCornersAndCoordinateChanges) {
    // Half the size is cut to whole pixels, so 21 by 11 puts the corner 10 left and 5 above the
    // position. The bottom right corner is the last pixel inside: 90 + 21 - 1 = 110.
    const TLocPlace place{{100, 50}, true, {21, 11}};
    ExpectPoint(place.TopLeft(), {90, 45});
    ExpectPoint(place.BottonRight(), {110, 55});
    // The flag true means relative to the position, false relative to the top left corner. It
    // describes the local point, which is the result here and the argument in LocalToGlobal; in
    // LocalToLocal it names the form wanted.
    ExpectPoint(place.GlobalToLocal({95, 50}, true), {-5, 0});
    ExpectPoint(place.GlobalToLocal({95, 50}, false), {5, 5});
    ExpectPoint(place.LocalToGlobal({5, 5}, false), {95, 50});
    ExpectPoint(place.LocalToGlobal({-5, 0}, true), {95, 50});
    ExpectPoint(place.LocalToLocal({0, 0}, false), {10, 5});
    ExpectPoint(place.LocalToLocal({10, 5}, true), {0, 0});
    ASSERT_TRUE(place.PicturePoint({90, 45}).has_value());
    ExpectPoint(*place.PicturePoint({90, 45}), {0, 0});
    ExpectPoint(*place.PicturePoint({110, 55}), {20, 10});
    EXPECT_FALSE(place.PicturePoint({111, 50}).has_value());
    EXPECT_FALSE(place.PicturePoint({100, 44}).has_value());

    // Invisible: corners and hit test collapse, coordinates still change.
    const TLocPlace hidden{{100, 50}, false, {21, 11}};
    ExpectPoint(hidden.TopLeft(), {100, 50});
    ExpectPoint(hidden.BottonRight(), {100, 50});
    EXPECT_FALSE(hidden.PicturePoint({100, 50}).has_value());
    // The corner offset comes from the size and not from TopLeft(), which would give (-5, 0) for a
    // hidden entity.
    ExpectPoint(hidden.GlobalToLocal({95, 50}, false), {5, 5});

    // Without a picture every change is a plain offset.
    const TLocPlace bare{{100, 50}, true, {}};
    ExpectPoint(bare.TopLeft(), {100, 50});
    ExpectPoint(bare.GlobalToLocal({95, 50}, false), {-5, 0});
    ExpectPoint(bare.LocalToGlobal({-5, 0}, false), {95, 50});
    ExpectPoint(bare.LocalToLocal({3, 4}, true), {3, 4});
    EXPECT_FALSE(bare.PicturePoint({100, 50}).has_value());
}

TEST(DeviceLocationGeometry, TextModesAndPlacement) {
    // Mode -1 hides the text, mode 0 also needs the last flag, and mode 1 ignores that flag but
    // still needs the second argument.
    EXPECT_FALSE(EntityTextShown(-1, true, true));
    EXPECT_FALSE(EntityTextShown(0, true, false));
    EXPECT_TRUE(EntityTextShown(0, true, true));
    EXPECT_TRUE(EntityTextShown(1, true, false));
    EXPECT_FALSE(EntityTextShown(1, false, true));

    const TLocSize text{41, 13};
    // The offset moves the anchor to x = 110. The text then starts there, is centred on it (110 -
    // 20) or ends at it (110 - 41), while y is centred each time: 50 - 6 = 44.
    ExpectPoint(EntityTextOrigin({100, 50}, {10, 0}, text, -1), {110, 44});
    ExpectPoint(EntityTextOrigin({100, 50}, {10, 0}, text, 0), {90, 44});
    ExpectPoint(EntityTextOrigin({100, 50}, {10, 0}, text, 1), {69, 44});
}

TEST(DeviceLocationGeometry, LayerSizeDefaults) {
    // Width and height fall back separately, each when it is 0 or less.
    EXPECT_EQ(LocationLayerSize(0, 0), (TLocSize{500, 350}));
    EXPECT_EQ(LocationLayerSize(-3, 10), (TLocSize{500, 10}));
    EXPECT_EQ(LocationLayerSize(640, 0), (TLocSize{640, 350}));
    EXPECT_EQ(LocationLayerSize(1, 1), (TLocSize{1, 1}));
}

TEST(DeviceLocationGeometry, SlotsHoldEachEntityOnceAndAtMostAHundred) {
    struct Item {};
    // One item more than there are slots, so that the last one meets a full table.
    std::array<Item, kLocationSlots + 1> items;
    TLocSlots<Item> table{};
    bool added = false;
    EXPECT_EQ(AddEntitySlot(table, &items[0], added), 0);
    EXPECT_TRUE(added);
    EXPECT_EQ(AddEntitySlot(table, &items[0], added), 0);  // already there: same slot
    EXPECT_FALSE(added);
    for (int i = 1; i < kLocationSlots; ++i) EXPECT_EQ(AddEntitySlot(table, &items[i], added), i);
    // added was true after the loop, so a refused entity must clear it as well.
    EXPECT_EQ(AddEntitySlot(table, &items[kLocationSlots], added), -1);
    EXPECT_FALSE(added);

    EXPECT_EQ(DeleteEntitySlot(table, &items[42]), 42);
    EXPECT_EQ(DeleteEntitySlot(table, &items[42]), -1);
    EXPECT_EQ(AddEntitySlot(table, &items[kLocationSlots], added), 42);  // the freed slot is reused
    // No entity takes or frees no slot, even while table are free.
    EXPECT_EQ(DeleteEntitySlot(table, &items[7]), 7);
    // The type is given explicitly because it cannot be deduced from nullptr.
    EXPECT_EQ(AddEntitySlot<Item>(table, nullptr, added), -1);
    EXPECT_EQ(DeleteEntitySlot<Item>(table, nullptr), -1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
