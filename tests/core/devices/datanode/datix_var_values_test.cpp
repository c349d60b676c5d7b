/*
 * Checks the conversion of variable values between text and 32-bit words, along with the presets
 * and range checks built on the same words. A word has no type of its own, so each call names the
 * type that decides how its bits are read. Parsing numeric types does not fail: text without a
 * usable number gives the preset chosen by the kind argument. Output takes big-endian bytes or a
 * whole word and answers "?" when the type or length does not fit. Float texts also depend on the
 * decimal separator in the shared program context.
 */
#include "core/devices/datanode/datix_var_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "core/model/program_context.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Copies the bit pattern instead of converting the number: 1.5f becomes 0x3FC00000, where a cast
// would give 1.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

struct ParseCase {
    int type;
    const char* text;
    int kind;
    uint32_t expected;
};

void ExpectParses(const ParseCase& c) {
    // A start value that no case expects, so a parser that returns true without writing the result
    // is caught.
    uint32_t value = 0xDEADBEEF;
    EXPECT_TRUE(DatixTextToVarValue(value, c.type, c.text, c.kind));
    EXPECT_EQ(value, c.expected) << "type " << c.type << " text \"" << c.text << "\" kind " << c.kind;
}

}  // namespace

// Negative presets come back as bit patterns, two's complement for INT32 and single precision for
// FLOAT. An unknown kind or a text type gives 0.
TEST(DatixVarValues, PresetsByTypeAndKind) {
    EXPECT_EQ(DatixVarPresetValue(kDatixVarUINT32, 30), 4294967295u);
    EXPECT_EQ(DatixVarPresetValue(kDatixVarMSGID, 33), 60u);
    EXPECT_EQ(DatixVarPresetValue(kDatixVarINT32, 24), 0x80000000u);
    EXPECT_EQ(DatixVarPresetValue(kDatixVarINT32, 23), static_cast<uint32_t>(-10));
    EXPECT_EQ(DatixVarPresetValue(kDatixVarFLOAT, 30), Bits(10000.0f));
    EXPECT_EQ(DatixVarPresetValue(kDatixVarFLOAT, 14), Bits(-1.0f));
    EXPECT_EQ(DatixVarPresetValue(kDatixVarFLOAT, 15), 0u) << "no such kind";
    EXPECT_EQ(DatixVarPresetValue(5, 30), 0u) << "text types have no presets";
}

TEST(DatixVarValues, TextToValue) {
    // Too large and unusable are treated differently. For UINT32, 5000000000 is clamped to the
    // maximum, while a negative number or one beyond 64 bits takes the preset, so "-1" gives 0
    // with kind 10 but 4294967295 with kind 30. INT32 is clamped at both ends. For FLOAT, "#"
    // introduces the raw bits, and a number out of range takes the preset.
    const ParseCase cases[] = {
        {kDatixVarUINT32, "-1", 10, 0},
        {kDatixVarUINT32, "-1", 30, 4294967295u},
        {kDatixVarUINT32, "#FFFFFFFF", 10, 4294967295u},
        {kDatixVarUINT32, "5000000000", 10, 4294967295u},
        {kDatixVarUINT32, " 42", 10, 42},
        {kDatixVarUINT32, "42 ", 11, 1},  // trailing blank: no number, the preset of kind 11
        {kDatixVarUINT32, "#ffff", 10, 65535},
        {kDatixVarUINT32, "#FFFFFFFFFFFFFFFF", 12, 10},  // 64 bits of ones are -1: negative, the preset
        {kDatixVarUINT32, "#10000000000000000", 12, 10},  // beyond 64 bits: no number
        {kDatixVarUINT32, "99999999999999999999", 13, 32767},
        {kDatixVarUINT32, "#", 13, 32767},
        {kDatixVarUINT32, "", 13, 32767},
        {kDatixVarMSGID, "300", 10, 255},
        {kDatixVarMSGID, "-3", 10, 0},
        {kDatixVarMSGID, "x", 33, 60},
        {kDatixVarMSGID, "#1F", 10, 31},
        {kDatixVarINT32, "3000000000", 10, 2147483647},
        {kDatixVarINT32, "-3000000000", 10, 0x80000000u},
        {kDatixVarINT32, "-5", 10, static_cast<uint32_t>(-5)},
        {kDatixVarINT32, "+7", 10, 7},
        {kDatixVarINT32, "--7", 31, 5},
        {kDatixVarINT32, "#FFFFFFFFFFFFFFFF", 10, static_cast<uint32_t>(-1)},
        {kDatixVarFLOAT, "#3FC00000", 10, Bits(1.5f)},
        {kDatixVarFLOAT, "abc", 30, Bits(10000.0f)},
        {kDatixVarFLOAT, "-2.25", 10, Bits(-2.25f)},
        {kDatixVarFLOAT, "1e39", 30, Bits(10000.0f)},  // beyond the single range
        {kDatixVarFLOAT, "#123456789ABCDEF01", 21, Bits(-1.0f)},
    };
    for (const ParseCase& c : cases) ExpectParses(c);
}

TEST(DatixVarValues, FloatTextsFollowTheDecimalSeparator) {
    // The foreign separator must reject the whole text and give the preset 10000; stopping at it
    // would quietly yield 1.
    for (const char separator : {'.', ','}) {
        Ctx().decimalSeparator = separator;
        const std::string own = separator == '.' ? "1.5" : "1,5";
        const std::string other = separator == '.' ? "1,5" : "1.5";
        ExpectParses({kDatixVarFLOAT, own.c_str(), 30, Bits(1.5f)});
        ExpectParses({kDatixVarFLOAT, other.c_str(), 30, Bits(10000.0f)});
    }
}

TEST(DatixVarValues, TextTypesAreNotParsed) {
    uint32_t value = 77;
    EXPECT_FALSE(DatixTextToVarValue(value, 4, "12", 10));
    EXPECT_FALSE(DatixTextToVarValue(value, 0, "12", 10));
    EXPECT_EQ(value, 77u);
}

TEST(DatixVarValues, ValueToText) {
    // Types 4 and 2 take that many bytes from the front, so three bytes are too few for type 4. A
    // zero byte is shown as "!".
    const std::vector<uint8_t> text = {0x41, 0x00, 0x42, 0x43};
    EXPECT_EQ(DatixVarValueToText(4, text, false), "A!BC");
    EXPECT_EQ(DatixVarValueToText(4, std::span(text).first(3), false), "?");
    EXPECT_EQ(DatixVarValueToText(2, text, true), "41 00");
    EXPECT_EQ(DatixVarValueToText(2, std::vector<uint8_t>{0xE8, 0x90}, false), "č\xC2\x90");

    const std::vector<uint8_t> minusTwo = {0xFF, 0xFF, 0xFF, 0xFE};
    EXPECT_EQ(DatixVarValueToText(kDatixVarUINT32, minusTwo, false), "4294967294");
    // Output prints the full word for MSGID, although parsing limits it to 255.
    EXPECT_EQ(DatixVarValueToText(kDatixVarMSGID, minusTwo, false), "4294967294");
    EXPECT_EQ(DatixVarValueToText(kDatixVarINT32, minusTwo, false), "-2");
    EXPECT_EQ(DatixVarValueToText(kDatixVarINT32, minusTwo, true), "FF FF FF FE");
    EXPECT_EQ(DatixVarValueToText(kDatixVarINT32, std::span(minusTwo).first(1), false), "?");
    EXPECT_EQ(DatixVarValueToText(25, minusTwo, false), "?");
    EXPECT_EQ(DatixVarValueToText(0, minusTwo, true), "?");

    Ctx().decimalSeparator = ',';
    EXPECT_EQ(DatixVarValue32ToText(Bits(1.5f), kDatixVarFLOAT, false), "1,500");
    EXPECT_EQ(DatixVarValue32ToText(Bits(1.5f), kDatixVarFLOAT, true), "3F C0 00 00");
    // The word is read from its highest byte, so type 3 shows 41 42 43. Type 5 needs more than the
    // four bytes a word has.
    EXPECT_EQ(DatixVarValue32ToText(0x41424344, 3, false), "ABC");
    EXPECT_EQ(DatixVarValue32ToText(0x41424344, 5, false), "?");
}

// The limits are the third and fifth arguments and both are inclusive, as 7 within 7 to 7 shows.
// NaN as value or minimum is out of range. The word 0xFFFFFFFF passes as INT32 -1 but fails as
// UINT32 4294967295 against a maximum of 1.
TEST(DatixVarValues, RangeCheckPerEncoding) {
    const uint32_t five = Bits(5.0f), one = Bits(1.0f), three = Bits(3.0f);
    EXPECT_FALSE(DatixVarRangeOk(kDatixVarFLOAT, three, five, 1, one));
    EXPECT_FALSE(DatixVarRangeOk(kDatixVarFLOAT, three, five, 0, one));
    EXPECT_TRUE(DatixVarRangeOk(kDatixVarFLOAT, three, one, 0, five));
    EXPECT_TRUE(DatixVarRangeOk(kDatixVarFLOAT, three, one, 1, five));
    EXPECT_FALSE(DatixVarRangeOk(kDatixVarFLOAT, Bits(std::nanf("")), one, 0, five));
    EXPECT_FALSE(DatixVarRangeOk(kDatixVarFLOAT, three, Bits(std::nanf("")), 1, five));

    const uint32_t minusOne = 0xFFFFFFFF;
    EXPECT_TRUE(DatixVarRangeOk(kDatixVarINT32, minusOne, 0x80000000u, 0, 1));
    EXPECT_FALSE(DatixVarRangeOk(kDatixVarUINT32, minusOne, 0, 0, 1));
    EXPECT_TRUE(DatixVarRangeOk(kDatixVarMSGID, 7, 7, 0, 7));
    EXPECT_FALSE(DatixVarRangeOk(4, 1, 0, 0, 2)) << "text types have no range";

    EXPECT_EQ(DatixVarRangeColor(kDatixVarFLOAT, three, five, 1, one), 0x00C0C0FF);
    EXPECT_EQ(DatixVarRangeColor(kDatixVarFLOAT, three, one, 1, five), kDatixColorWindow);
}

}  // namespace VORNA_UNITY_ID
