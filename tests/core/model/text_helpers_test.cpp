/*
 * Checks small text functions: number parsing with a fallback, attribute lists, bracket items,
 * replacement and unit signs. Several share a rule for odd input, returning an empty or unchanged
 * text instead of failing.
 */
#include "core/model/text_helpers.h"

#include <gtest/gtest.h>

namespace VORNA_UNITY_ID {

namespace {

// The fallback is -9, a value that no valid case yields. Hex may fill all 32 bits, so $FFFFFFFF
// wraps to -1, while decimal 2147483648 is out of range. A leading space is accepted, a trailing
// one is not.
TEST(TextHelpers, StrToIntDefHash) {
    const struct {
        const char* s;
        int32_t value;
    } cases[] = {
        {"123", 123},       {"-45", -45},      {"$1A", 26},   {"#1A", 26},         {"#1a", 26},
        {"0x10", 16},       {" 7", 7},         {"", -9},      {"12a", -9},         {"#", -9},
        {"$FFFFFFFF", -1},  {"2147483647", 2147483647},       {"2147483648", -9},  {"-2147483648", INT32_MIN},
        {"$100000000", -9}, {"--5", -9},       {"7 ", -9},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToIntDefHash(c.s, -9), c.value) << c.s;
}

TEST(TextHelpers, AttributeLists) {
    const std::string list = "id=5 name=\"x y\"\tflag  last=\"open";
    EXPECT_EQ(GetAttrValueByName(list, "name"), "x y");
    EXPECT_EQ(GetAttrValueByName(list, "id"), "5");
    EXPECT_EQ(GetAttrValueByName(list, "flag"), "");
    EXPECT_EQ(GetAttrValueByName(list, "last"), "open");
    EXPECT_EQ(GetAttrValueByName(list, "none"), "");

    // Index and name are both input and output. A given name is looked up and index receives its
    // position counted from 1, or -1; an empty name makes index choose the attribute.
    int index = 0;
    std::string name = "flag";
    std::string value = "stale";
    GetAttrValue(list, index, name, value);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(value, "");
    name = "missing";
    GetAttrValue(list, index, name, value);
    EXPECT_EQ(index, -1);

    name.clear();
    index = 2;
    GetAttrValue(list, index, name, value);
    EXPECT_EQ(name, "name");
    EXPECT_EQ(value, "x y");
    name.clear();
    index = 9;
    GetAttrValue(list, index, name, value);
    EXPECT_EQ(name, "");
    EXPECT_EQ(value, "");

    std::string s;
    // The result is the length of the whole list: 6, then 6 + 1 for the space + 10 = 17.
    EXPECT_EQ(AddAttrText(s, "id", "5"), 6);
    EXPECT_EQ(AddAttrText(s, "name", "x y"), 17);
    EXPECT_EQ(s, "id=\"5\" name=\"x y\"");
    EXPECT_EQ(GetAttrValueByName(s, "name"), "x y");
    std::string wide;
    EXPECT_EQ(AddAttrText(wide, "u", "\xC2\xB5\xF0\x9F\x98\x80"), 7) << "characters counted as UTF-16 units";
}

TEST(TextHelpers, FilterBracketItems) {
    // Bit n of the mask keeps item n: 5 has bits 0 and 2 set, so the middle item goes. An item
    // ends at its closing bracket, and a tail without one is dropped.
    EXPECT_EQ(FilterBracketItems(5, "[a][b][c]"), "[a][c]");
    EXPECT_EQ(FilterBracketItems(0xFFFFFFFF, "x]y]tail"), "x]y]");
    EXPECT_EQ(FilterBracketItems(0, "[a]"), "");
    std::string many;
    for (int i = 0; i < 40; ++i) many += "]";
    EXPECT_EQ(FilterBracketItems(0xFFFFFFFF, many).size(), 32u) << "items past bit 31 have no bit";
}

TEST(TextHelpers, StrReplace) {
    EXPECT_EQ(StrReplace("a.b.c", ".", ",", false), "a,b.c");
    EXPECT_EQ(StrReplace("a.b.c", ".", ",", true), "a,b,c");
    EXPECT_EQ(StrReplace("aaa", "a", "aa", true), "aaaaaa") << "inserted text is not scanned again";
    EXPECT_EQ(StrReplace("abab", "ab", "", true), "");
    // An empty search text matches nothing, which also avoids a replacement that never advances.
    EXPECT_EQ(StrReplace("abc", "", "x", true), "abc");
    EXPECT_EQ(StrReplace("abc", "z", "x", true), "abc");
}

// The bytes are UTF-8 for Greek capital omega U+03A9 and the micro sign U+00B5. Lookalikes such as
// U+2126 or Greek mu would not compare equal.
TEST(TextHelpers, UnitSigns) {
    EXPECT_EQ(OhmSignText(), "\xCE\xA9");
    EXPECT_EQ(MicroSignText(), "\xC2\xB5");
    EXPECT_EQ(MiredUnitText(), "\xC2\xB5rd");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
