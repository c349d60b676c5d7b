/*
 * Checks the text and place rules behind the tree's quick search and filter. A typed text is split
 * into words, and each must occur somewhere in the lowercased entry. A place is packed into an ID
 * with a mask that says which of its bytes count, then unpacked again.
 */
#include <gtest/gtest.h>

#include "core/workspace/quick_search.h"
#include "core/workspace/tree_filter.h"
#include "core/workspace/tree_filter_place.h"

namespace VORNA_UNITY_ID {

namespace {

// Quotes hold a phrase together, an open quote runs to the end, and empty quotes give no word. At
// most four words are kept, so the 5 is dropped.
TEST(QuickSearchWords, SplitTable) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"a b", {"a", "b"}},
        {"\"a b\"", {"a b"}},
        {"\"\"", {}},
        {"x \"open quote rest", {"x", "open quote rest"}},
        {"  one   two  ", {"one", "two"}},
        {"1 2 3 4 5", {"1", "2", "3", "4"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(QuickSearchWords(c.text), c.words) << c.text;
}

// Order matters only inside quotes: the entry has "lamp kitchen", so the quoted "kitchen lamp"
// fails. An empty word list matches.
TEST(QuickSearchWords, EveryWordAnywhere) {
    const std::string entry = QuickSearchLower(">Lamp Kitchen  [123456/2]");
    EXPECT_TRUE(QuickSearchMatch(entry, QuickSearchWords("kitchen lamp")));
    EXPECT_FALSE(QuickSearchMatch(entry, QuickSearchWords("\"kitchen lamp\"")));
    EXPECT_TRUE(QuickSearchMatch(entry, QuickSearchWords("/2")));
    EXPECT_TRUE(QuickSearchMatch(entry, {}));
}

// Only the first two %d are filled; %s and a third %d stay, %% becomes %, and a lone % at the end
// is kept.
TEST(QuickSearchStatus, OnlyTwoIntegerDirectivesAreFilled) {
    EXPECT_EQ(FillTwoIntegers("Found %d of %d", 3, 25), "Found 3 of 25");
    EXPECT_EQ(FillTwoIntegers("%s %d %d %d 100%%", 1, 2), "%s 1 2 %d 100%");
    EXPECT_EQ(FillTwoIntegers("end %", 1, 2), "end %");
}

// Section, floor and room take one byte each from the top, and a cabinet adds 0x80 to the room: 3,
// 2, 5 gives 0x030285. A level left at 0 has a zero mask byte, so it matches any value.
TEST(TreeFilterPlace, EncodeTable) {
    struct Case {
        uint8_t section, floor, room;
        bool cabinet;
        uint8_t defGroup;
        uint32_t id, mask, groups;
    };
    const Case cases[] = {
        {3, 0, 0, false, 0, 0x030000, 0xFF0000, 0},
        {3, 2, 0, false, 0, 0x030200, 0xFFFF00, 0},
        {3, 2, 5, true, 0, 0x030285, 0xFFFFFF, 0},
        {0, 0, 0, false, 0x05, 0, 0, 0x05},
    };
    for (const Case& c : cases) {
        TTreeFilterPlace p;
        p.Enabled = true;
        p.Section = c.section;
        p.Floor = c.floor;
        p.Room = c.room;
        p.Cabinet = c.cabinet;
        p.DefGroup = c.defGroup;
        TTOLKTreeFilter f(0, true, true, false);
        EncodeTreeFilterPlace(p, f);
        EXPECT_EQ(f.PlaceID, c.id);
        EXPECT_EQ(f.PlaceMask, c.mask);
        EXPECT_EQ(f.GroupsMask, c.groups);
        EXPECT_TRUE(f.WithPlaceEnabled);
        const TTreeFilterPlace back = DecodeTreeFilterPlace(f);
        EXPECT_EQ(back.Section, c.section);
        EXPECT_EQ(back.Room, c.room);
        EXPECT_EQ(back.Cabinet, c.cabinet);
        EXPECT_TRUE(back.Enabled);
    }
}

TEST(TreeFilterPlace, NewSectionClearsFloorAndRoom) {
    TTreeFilterPlace p;
    p.Enabled = true;
    p.SetSection(3);
    p.SetFloor(2);
    p.Room = 5;
    // Setting the same section again is no change, so room 5 survives; only a different section
    // resets floor and room.
    p.SetSection(3);
    EXPECT_EQ(p.Room, 5);
    p.SetSection(4);
    EXPECT_EQ(p.Floor, 0);
    EXPECT_EQ(p.Room, 0);
    EXPECT_EQ(TreeFilterFamilyText(nullptr, 0x12), "(12)");
    // The added 256 puts an 8 after the family's hex digits; the sum itself would read 112.
    EXPECT_EQ(TreeFilterFamilyText(nullptr, 256 + 0x12), "(128)");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
