/*
 * Stores lines of very different lengths in the compact line store and reads them back in order.
 * The same comparison is made again after trimming, which must not lose or change a line.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/radio/log_line_texts.h"

namespace VORNA_UNITY_ID {

namespace {

// Copies each view into a string inside the callback, so the result does not depend on the store's
// memory.
std::vector<std::string> LinesOf(const TLogLineTexts& texts) {
    std::vector<std::string> lines;
    texts.ForEach([&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(LogLineTexts, GivesBackEveryLineWholeAndInOrder) {
    // Lengths around the one-byte length mark and beyond a block, and enough lines to fill
    // several blocks.
    std::vector<std::string> lines = {"", std::string(1, '\0') + "x", std::string(254, 'a'), std::string(255, 'b'),
                                      std::string(256, 'c'), std::string(70000, 'd'), "1:Ref_0:C5:30:0B"};
    for (int i = 0; i < 5000; ++i) lines.push_back(std::to_string(i) + ":Ref_0:C5:30:0B0A3A0001000000000000");
    // An oversized line after thousands of short ones, followed by a short one that must still
    // come out behind it.
    lines.push_back(std::string(300000, 'e'));
    lines.push_back("last");

    TLogLineTexts texts;
    EXPECT_TRUE(LinesOf(texts).empty());
    for (const std::string& line : lines) texts.Add(line);
    EXPECT_EQ(texts.Count(), lines.size());
    EXPECT_EQ(LinesOf(texts), lines);
    texts.Trim();
    EXPECT_EQ(LinesOf(texts), lines) << "trimming keeps every line";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
