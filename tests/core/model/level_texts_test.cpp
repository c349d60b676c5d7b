/*
 * Checks how a level byte becomes a text and a number, and how typed percent text becomes a level
 * again. Levels 0 to 200 count half percent, the kind argument chooses between brightness and
 * colour temperature, and codes such as 252 and 254 bypass both scales. Tables pair inputs with
 * expected results; the percent texts also depend on the separator held in the shared program
 * context.
 */
#include "core/model/level_texts.h"

#include <gtest/gtest.h>

#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

class LevelTexts : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override { Ctx().decimalSeparator = GetParam(); }
    // Lets one table serve both separators: with '.', "50,0 %" is expected as "50.0 %", while "100
    // %" has no comma and stays as it is.
    std::string Local(std::string s) const {
        for (auto& ch : s)
            if (ch == ',') ch = GetParam();
        return s;
    }
};

TEST_P(LevelTexts, PercentTexts) {
    const struct {
        int level;
        const char* text;
    } cases[] = {
        {0, "0,0 %"}, {1, "0,5 %"}, {100, "50,0 %"}, {199, "99,5 %"}, {200, "100 %"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelToPercentText(c.level), Local(c.text)) << c.level;
        EXPECT_EQ(LevelToText(c.level, 0x7F), Local(c.text)) << c.level;
    }
    // Values the level byte does not count in half percent come from the language.
    EXPECT_EQ(LevelToPercentText(252), "REG");
    EXPECT_EQ(LevelToPercentText(254), "ACT");
    // A code without a name falls back to hexadecimal: 230 = 0xE6.
    EXPECT_EQ(LevelToPercentText(230), "#E6");
    EXPECT_EQ(LevelToText(252, 0), "REG");
}

INSTANTIATE_TEST_SUITE_P(Separators, LevelTexts, ::testing::Values(',', '.'));

// Kelvin is 1000000 / mired, rounded to the nearest whole number: 154 mired gives 6493.5, expected
// as 6494.
TEST(LevelTexts, ColourTemperatures) {
    const struct {
        int level;
        int kind;
        const char* text;
        double value;
    } cases[] = {
        {100, 0x80, "3968 K", 3968},  // mired 252
        {2, 0x80, "6494 K", 6494},    // mired 154
        {199, 0x80, "2849 K", 2849},  // mired 351
        {100, 0xC0, "3717 K", 3717},  // mired (32700 + 36224) shr 8 = 269
        {199, 0xFF, "2532 K", 2532},  // mired 395
        {1, 0xC0, "Coolest", 6993},
        {200, 0xC0, "Warmest", 2525},
        {0, 0xC0, "Disabled", 0},
        {1, 0x80, "1.0 %", 6993},     // the first scale has no colour names; the program's separator
        {200, 0x80, "100 %", 2525},
        {252, 0x80, "REG", 252},
        {254, 0xC0, "ACT", 254},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelToText(c.level, c.kind), c.text) << c.level << "/" << c.kind;
        EXPECT_DOUBLE_EQ(LevelToValue(c.level, c.kind), c.value) << c.level << "/" << c.kind;
    }
}

TEST(LevelTexts, BrightnessValues) {
    EXPECT_DOUBLE_EQ(LevelToValue(1, 0), 0.5);
    EXPECT_DOUBLE_EQ(LevelToValue(200, 0x10), 100);
    EXPECT_DOUBLE_EQ(LevelToValue(0, 0), 0);
    EXPECT_DOUBLE_EQ(LevelToValue(-4, 0x80), 0);
}

// The percent value is doubled, rounded and limited to 0..200: 0.75 gives 1.5, then 2. Values like
// 1e300 need the limit before the conversion to int, which cannot hold them.
TEST(PercentLevels, PercentTextBecomesALimitedLevel) {
    const struct {
        const char* text;
        bool ok;
        int level;
    } cases[] = {
        {"12.5", true, 25}, {"150", true, 200}, {"-3", true, 0},   {"0.25", true, 0},  // half to even
        {"0.75", true, 2},  {"1e300", true, 200}, {"-1e300", true, 0}, {"x", false, -1}, {"", false, -1},
    };
    for (const auto& c : cases) {
        // The start value -1 shows that a failed conversion leaves the level untouched.
        int level = -1;
        EXPECT_EQ(PercentTextToLevel(c.text, level), c.ok) << c.text;
        EXPECT_EQ(level, c.level) << c.text;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
