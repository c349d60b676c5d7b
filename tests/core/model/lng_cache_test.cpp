/*
 * Exercises a table of fixed capacity that maps numeric IDs to texts and stays sorted by ID, so an
 * insert shifts later entries and positions are not stable. Adding returns the position used, or
 * -1 when refused. Searches rely on that order and on the smallest and largest ID held. The random
 * test runs the same inserts against a std::map and checks order and size after each one.
 */
#include "core/model/lng_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/model/language.h"
#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Strict less-than between neighbours proves order and uniqueness in one pass. ID 0 must not
// appear among the used entries, as it marks an empty slot.
void ExpectSortedUnique(const TLngCache& cache) {
    for (uint32_t i = 0; i < cache.itUsed; ++i) {
        EXPECT_NE(cache.Items[i].TextID, 0u);
        if (i > 0) {
            EXPECT_LT(cache.Items[i - 1].TextID, cache.Items[i].TextID) << "at " << i;
        }
    }
}

}  // namespace

TEST(LngCache, StoresInOrderAndRefusesWhenFull) {
    TLngCache two(2);
    EXPECT_EQ(two.AddText(9, "nine"), 0);
    // 5 sorts before 9, so it takes position 0 and pushes "nine" to position 1.
    EXPECT_EQ(two.AddText(5, "five"), 0);
    EXPECT_EQ(two.GetTextByIndex(1), "nine");
    EXPECT_EQ(two.AddText(7, "seven"), -1);
    EXPECT_EQ(two.AddText(5, "FIVE"), -1);  // full: not even a new text for a held ID
    EXPECT_EQ(two.GetText(5), "five");

    TLngCache three(3);
    three.AddText(5, "five");
    three.AddText(9, "nine");
    EXPECT_EQ(three.AddText(7, "seven"), 1);
    EXPECT_EQ(three.GetTextByIndex(2), "nine");
    EXPECT_EQ(three.itMinID, 5u);
    EXPECT_EQ(three.itMaxID, 9u);
    EXPECT_EQ(three.AddText(0, "zero"), -1);

    TLngCache replace(3);
    replace.AddText(5, "five");
    EXPECT_EQ(replace.AddText(5, "FIVE"), 0);
    EXPECT_EQ(replace.GetText(5), "FIVE");
    EXPECT_EQ(replace.itUsed, 1u);

    // A negative capacity gives 100 entries, while zero is kept as zero and leaves no room for a
    // single text.
    EXPECT_EQ(TLngCache(-3).itCount, 100u);
    TLngCache none(0);
    EXPECT_EQ(none.AddText(1, "x"), -1);
}

TEST(LngCache, LooksUpAndClears) {
    TLngCache cache(4);
    std::string text = "untouched";
    // The result is inverted: true means not found, and then the caller's string keeps its old
    // content.
    EXPECT_TRUE(cache.TryGetText(5, text));  // empty cache
    cache.AddText(5, "five");
    // As a signed number this ID would be negative and sort before 5.
    cache.AddText(0x90000000u, "high");  // compared unsigned
    EXPECT_TRUE(cache.TryGetText(4, text));
    EXPECT_TRUE(cache.TryGetText(6, text));
    EXPECT_EQ(text, "untouched");
    EXPECT_FALSE(cache.TryGetText(0x90000000u, text));
    EXPECT_EQ(text, "high");
    EXPECT_EQ(cache.GetText(6), "");
    EXPECT_EQ(cache.GetTextByIndex(2), "");
    EXPECT_EQ(cache.GetTextByIndex(-1), "");
    EXPECT_EQ(cache.AddTextStr(8, "eight"), "eight");
    EXPECT_EQ(cache.GetTextByIndex(1), "eight");

    cache.Clear();
    EXPECT_EQ(cache.itUsed, 0u);
    EXPECT_EQ(cache.itMinID, 0x7FFFFFFFu);
    EXPECT_EQ(cache.itMaxID, 0u);
    EXPECT_TRUE(cache.TryGetText(5, text));
    EXPECT_EQ(cache.Items[0].TextID, 0u);
}

TEST(LngCache, StaysSortedAndUniqueUnderManyInserts) {
    TLngCache cache(50);
    std::map<uint32_t, std::string> model;
    for (int i = 0; i < 400; ++i) {
        const uint32_t id = Ctx().Random(120);  // includes 0 and repeats
        const std::string text = "t" + std::to_string(i);
        const int at = cache.AddText(id, text);
        // The model has not taken this insert yet, so its size is still that of the cache when
        // AddText was called.
        const bool full = model.size() == 50;
        if (id == 0 || full) {
            EXPECT_EQ(at, -1) << id;
        } else {
            model[id] = text;
            ASSERT_GE(at, 0);
            EXPECT_EQ(cache.Items[static_cast<size_t>(at)].TextID, id);
        }
        ASSERT_EQ(cache.itUsed, model.size());
        ExpectSortedUnique(cache);
    }
    for (const auto& [id, text] : model) EXPECT_EQ(cache.GetText(id), text);
    EXPECT_EQ(cache.itMinID, model.begin()->first);
    EXPECT_EQ(cache.itMaxID, model.rbegin()->first);
}

TEST(LngCache, AddsLanguageTexts) {
    Ctx().lngDocument = LanguageDocument::FromText("<L><A><B>bee</B></A></L>");
    TLngCache cache(10);
    EXPECT_EQ(cache.AddFromLngDef(3, "A/B", "def"), "bee");
    // A missing key stores the default under the ID, so a later GetText returns it too.
    EXPECT_EQ(cache.AddFromLngDef(4, "A/C", "def"), "def");
    EXPECT_EQ(cache.GetText(3), "bee");
    EXPECT_EQ(cache.GetText(4), "def");
}

}  // namespace VORNA_UNITY_ID
