/*
 * Keeps numbered entries with a value and a text in a linked list sorted by code.
 * TTOLKSubChannelCache adds a remembered lookup to the list, and the semicolon item functions
 * treat one entry's text as a small list of its own. Objects hold such lists too, and ReplaceAll
 * copies them entry by entry. Each change of the list has to keep the order, the unique codes and
 * the remembered lookup right.
 */
#include "core/model/sub_channel.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/model/object.h"

namespace VORNA_UNITY_ID {

namespace {

// A null start gives an empty vector, so an empty list needs no special case.
std::vector<int32_t> Codes(const TTOLKSubChannel* first) {
    std::vector<int32_t> codes;
    for (const TTOLKSubChannel* e = first; e; e = e->Next()) codes.push_back(e->Code);
    return codes;
}

}  // namespace

TEST(SubChannel, OrderedUniqueCodesWithNegativeKeys) {
    TTOLKSubChannelCache store;
    // SetValue returns 1 when it adds an entry and 0 when it overwrites one, as the second call
    // for code 3 does.
    EXPECT_EQ(store.SetValue(5, 50, "five"), 1);
    EXPECT_EQ(store.SetValue(1, 10, "one"), 1);
    EXPECT_EQ(store.SetValue(3, 30, "three"), 1);
    EXPECT_EQ(store.SetValue(-8, -80, "minus eight"), 1);
    EXPECT_EQ(store.SetValue(-2, 0x9A1234, "real"), 1);
    EXPECT_EQ(Codes(store.First()), (std::vector<int32_t>{-8, -2, 1, 3, 5}));
    EXPECT_EQ(store.SetValue(3, 33, "THREE"), 0);
    EXPECT_EQ(store.GetValue(3), 33);
    EXPECT_EQ(store.GetText(3), "THREE");
    EXPECT_EQ(store.GetValue(-8), -80);
    EXPECT_EQ(store.GetValueDef(4, -1), -1);
    EXPECT_EQ(store.GetText(4), "");

    EXPECT_EQ(store.Delete(3), 1);
    EXPECT_EQ(store.Delete(3), 0);
    // Code 5 is already taken: its old entry must go, or the list would hold the code twice.
    store.ChangeCode(-2, 5);
    EXPECT_EQ(Codes(store.First()), (std::vector<int32_t>{-8, 1, 5}));
    EXPECT_EQ(store.GetValue(5), 0x9A1234) << "the moved entry replaces the one at the new code";
    store.ChangeCode(77, 78);
    EXPECT_EQ(Codes(store.First()), (std::vector<int32_t>{-8, 1, 5}));
    // Both ends belong to the range, so the entry at 1 is removed as well.
    store.DeleteRange(-10, 1);
    EXPECT_EQ(Codes(store.First()), (std::vector<int32_t>{5}));
    store.Clear();
    EXPECT_EQ(store.First(), nullptr);
}

TEST(SubChannel, CacheIsForgottenOnEveryChange) {
    TTOLKSubChannelCache store;
    EXPECT_EQ(store.Find(7), nullptr) << "empty list";
    store.SetValue(1, 1, "");
    // This miss must not be remembered past the next SetValue, or the new entry 7 would stay
    // hidden.
    EXPECT_EQ(store.Find(7), nullptr);
    store.SetValue(7, 70, "seven");
    ASSERT_NE(store.Find(7), nullptr);
    EXPECT_EQ(store.Find(7)->ObjType, 70);
    store.Delete(7);
    EXPECT_EQ(store.Find(7), nullptr) << "no dangling cached entry";
    EXPECT_FALSE(store.CodeExists(7, true));
    EXPECT_EQ(store.GetValueDefNC(1, 9), 1);
    EXPECT_EQ(store.GetTextNC(2), "");
}

// A text is an item list only if it starts with a semicolon, and an item counts only once a
// semicolon closes it.
TEST(SubChannel, ItemTexts) {
    using C = TTOLKSubChannelCache;
    EXPECT_EQ(C::SubTextCount(";a;b;c;"), 3);
    EXPECT_EQ(C::SubTextCount(";"), 0);
    EXPECT_EQ(C::SubTextCount("a;b;"), 0);
    EXPECT_EQ(C::SubTextCount(""), 0);
    EXPECT_EQ(C::SubTextGet(";a;bb;c;", 1, false), "bb");
    EXPECT_EQ(C::SubTextGet(";a;bb;c;", 1, true), ";bb;");
    EXPECT_EQ(C::SubTextGet(";a;bb;c;", 3, false), "");
    EXPECT_EQ(C::SubTextGet(";a;bb;c;", -1, false), "");
    EXPECT_EQ(C::SubTextGet("a;bb;", 0, false), "");
    EXPECT_EQ(C::SubTextGet(";;x;", 0, true), ";;");
    // The search begins behind the given index, so 0 skips AB1 and finds AB3, while -1 takes in
    // the first item.
    EXPECT_EQ(C::SubTextSearchIndex(";AB1;CD2;AB3;", "AB", 0), 2);
    EXPECT_EQ(C::SubTextSearchIndex(";AB1;CD2;AB3;", "AB", -1), 0);
    EXPECT_EQ(C::SubTextSearchIndex(";AB1;CD2;AB3;", ";CD", -1), 1);
    EXPECT_EQ(C::SubTextSearchIndex(";AB1;CD2;AB3;", "XY", -1), -1);
    EXPECT_EQ(C::SubTextSearchIndex("AB1;", "AB", -1), -1);

    // Writing past the end fills the gap with empty items: indexes 2 and 3 are empty before x at
    // 4.
    EXPECT_EQ(C::SubTextSet(";a;b;", "x", 4), ";a;b;;;x;");
    // Semicolons around the new item are dropped, as they would otherwise split the list.
    EXPECT_EQ(C::SubTextSet(";a;b;c;", ";y;", 1), ";a;y;c;");
    EXPECT_EQ(C::SubTextSet(";a;b;", "z", -1), ";a;b;z;");
    EXPECT_EQ(C::SubTextSet("", "z", 0), ";z;");
    // Text that is no list is replaced whole, but an unclosed tail behind valid items is kept.
    EXPECT_EQ(C::SubTextSet("plain", "z", 0), ";z;");
    EXPECT_EQ(C::SubTextSet(";a;tail", "z", 0), ";z;tail");
}

// The entry's value follows the number of items in its text, and SetTextItem returns the index it
// wrote. Writing at 4 after two items therefore makes the value 5, the empty ones included.
TEST(SubChannel, ItemsInTheStoreKeepTheirCount) {
    TTOLKSubChannelCache store;
    EXPECT_EQ(store.SetTextItem(-3, "x", -1), 0);
    EXPECT_EQ(store.GetText(-3), ";x;");
    EXPECT_EQ(store.GetValue(-3), 1);
    EXPECT_EQ(store.SetTextItem(-3, "y", -1), 1);
    EXPECT_EQ(store.SetTextItem(-3, "w", 4), 4);
    EXPECT_EQ(store.GetText(-3), ";x;y;;;w;");
    EXPECT_EQ(store.GetValue(-3), 5);
    EXPECT_EQ(store.GetTextItemCount(-3), 5);
    EXPECT_EQ(store.GetTextItem(-3, 1, false), "y");
    EXPECT_EQ(store.GetTextItemIndex(-3, "w", 0), 4);
}

TEST(SubChannel, ObjectListsAndCopies) {
    TTOLKObject o;
    // Codes in an object's list are capped at 0xFFFF; keeping the low 16 bits would have given
    // 0x2345.
    o.SetSubChannel(0x12345, 1, "big");
    o.SetSubChannel(3, 2, "three");
    EXPECT_EQ(Codes(o.SubChannel.get()), (std::vector<int32_t>{3, 0xFFFF}));
    TTOLKSubChannel::Head copy;
    EXPECT_EQ(TTOLKSubChannel::ReplaceAll(copy, o.SubChannel.get()), 2);
    o.DeleteSubChannel(3);
    EXPECT_EQ(Codes(copy.get()), (std::vector<int32_t>{3, 0xFFFF})) << "a copy, not shared entries";
    EXPECT_EQ(TTOLKSubChannel::Find(copy, 0xFFFF)->Popis, "big");
    // The source is the list being replaced, so its entries must be copied before the old ones are
    // released.
    EXPECT_EQ(TTOLKSubChannel::ReplaceAll(copy, copy.get()), 2) << "replacing a list by itself keeps it";
    EXPECT_EQ(Codes(copy.get()), (std::vector<int32_t>{3, 0xFFFF}));
    o.ClearSubChannel();
    EXPECT_EQ(o.SubChannel, nullptr);
}

}  // namespace VORNA_UNITY_ID
