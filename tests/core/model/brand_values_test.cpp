/*
 * Checks the lookup of built-in texts and numbers by index, which goes through separate text and
 * number functions.
 */
#include "core/model/brand_values.h"

#include <gtest/gtest.h>

namespace VORNA_UNITY_ID {

namespace {

TEST(BrandValues, TextsAndNumbersByIndex) {
    EXPECT_EQ(GetExeFileVersion(), VORNA_VERSION_TEXT);
    EXPECT_EQ(BrandValueText(0, false), " ");
    EXPECT_EQ(BrandValueText(1, false), "%d.%d.%d.%d");
    EXPECT_EQ(BrandValueText(2, false), GetExeFileVersion());
    EXPECT_EQ(BrandValueText(128 + 10, false), "verinfo.txt");
    EXPECT_FALSE(BrandValueText(3, false).empty());
    EXPECT_NE(BrandValueText(4, false).find('@'), std::string::npos);
    EXPECT_EQ(BrandValueText(5, false), "");
    EXPECT_EQ(BrandValueText(5, true), "");
    EXPECT_EQ(BrandValueText(0, true), " ");  // a blank is a literal, not a key
    // Texts and numbers are numbered apart: number 10 is 121, while "verinfo.txt" is text 138.
    EXPECT_EQ(BrandValueInt(10, 0), 121);
    EXPECT_EQ(BrandValueInt(11, 0), 8);
    EXPECT_EQ(BrandValueInt(12, 0), 92);
    // Index 13 has no number, so the caller's default comes back.
    EXPECT_EQ(BrandValueInt(13, -4), -4);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
