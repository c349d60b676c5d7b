/*
 * Tests turning numbers into text and back, with the decimal separator taken from the program
 * context and not from an argument. The parameterized tests run once with a point and once with a
 * comma; expected texts are written with a point and converted before the comparison. The
 * remaining tests cover rounding to whole numbers, strict parsing and range-checked parsing, where
 * the value left behind after a failure matters as much as the result.
 */
#include "core/model/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The precision limits significant digits and the digits field sets the decimals; the precision is
// applied first.
struct FixedCase {
    double value;
    int precision;
    int digits;
    const char* point;  // with "." as separator; the comma form swaps the separator
};

class FixedFormat : public ::testing::TestWithParam<char> {};

TEST_P(FixedFormat, RoundsToPrecisionAndDecimalsWithTheContextSeparator) {
    const char separator = GetParam();
    // The formatter reads the separator at call time, so it must be set before the first
    // conversion.
    Ctx().decimalSeparator = separator;
    // 999.6 at three significant digits rounds to 1000, which has four integer digits, so
    // scientific form takes over. 99.96 at four digits is unchanged by the precision and rounds to
    // 100.0 only at the single decimal.
    const FixedCase cases[] = {
        {3.14159, 4, 2, "3.14"},
        {0.05, 4, 4, "0.0500"},
        {1234.5678, 4, 2, "1235.00"},  // four significant digits, decimals filled with zeros
        {2.5, 4, 0, "3"},               // halves of the last digit round away from zero
        {-2.5, 4, 0, "-3"},
        {0.125, 4, 2, "0.13"},
        {9.995, 4, 2, "9.99"},  // 9.995 is stored as 9.99499999...
        {99.96, 4, 1, "100.0"},
        {0.0004, 4, 0, "0"},
        {-0.4, 4, 0, "0"},  // no "-0"
        {0, 4, 2, "0.00"},
        {999.6, 3, 0, "1E3"},  // the integer part outgrows the precision
        {1234567, 6, 0, "1.23457E6"},
        {-250.4, 6, 0, "-250"},
    };
    for (const auto& c : cases) {
        std::string expected = c.point;
        for (auto& ch : expected)
            if (ch == '.') ch = separator;
        EXPECT_EQ(FloatToStrFixed(c.value, c.precision, c.digits), expected)
            << c.value << " (" << c.precision << "," << c.digits << ")";
    }
}

TEST_P(FixedFormat, AutomaticDecimalsFollowTheMagnitude) {
    const char separator = GetParam();
    Ctx().decimalSeparator = separator;
    struct Case {
        double value;
        const char* autoText;
        const char* fine;
        const char* tiny;
    };
    // The three functions differ in precision and in how small a value may get before it prints as
    // "0". For 5.4321 the first gives 5.43; the fine one rounds to four significant digits, 5.432,
    // and pads to 5.4320; the tiny one stops at 5.432. At 0.0005 only the tiny one still shows
    // digits.
    const Case cases[] = {
        {250.4, "250", "250.40", "250.40"},
        {-250.4, "-250", "-250.40", "-250.40"},
        {0.05, "0.0500", "0.050000", "0.0500"},
        {0.0005, "0", "0", "0.000500"},
        {1.005, "1.005", "1.00500", "1.005"},
        {5.4321, "5.43", "5.4320", "5.432"},
        {50.25, "50.3", "50.250", "50.250"},
        {5000.3, "5000", "5000.0", "5000.3"},
        {123456, "123456", "123456", "123456"},
        {5e-8, "0", "0", "0"},
        {5e-6, "0", "0", "0.00000500"},
    };
    for (const auto& c : cases) {
        // The three functions share one signature, so a single list can pair each with its
        // expected text.
        for (auto [fn, text] : {std::pair{&FloatToAutoStr, c.autoText}, std::pair{&FloatToAutoStrFine, c.fine},
                                std::pair{&FloatToAutoStrTiny, c.tiny}}) {
            std::string expected = text;
            for (auto& ch : expected)
                if (ch == '.') ch = separator;
            EXPECT_EQ(fn(c.value), expected) << c.value;
        }
    }
}

TEST_P(FixedFormat, GeneralFormatDropsTrailingZerosAndSwitchesToScientific) {
    const char separator = GetParam();
    Ctx().decimalSeparator = separator;
    // Precision counts significant digits, so leading zeros are free: 0.0300292... at five digits
    // is 0.030029. 12345.6 still fits five integer digits as 12346, while 123456 needs six and
    // becomes 1.2346E5.
    const struct {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {0, 5, "0"},
        {2.5, 5, "2.5"},
        {10.0, 5, "10"},
        {0.05, 5, "0.05"},
        {1.0 / 4096 * 123, 5, "0.030029"},
        {12345.6, 5, "12346"},
        {123456, 5, "1.2346E5"},  // more integer digits than the precision
        {99999.7, 5, "1E5"},      // rounding carries into a sixth digit
        {0.00001, 5, "0.00001"},
        {0.0000015, 5, "1.5E-6"},  // below 0.00001
        {-3.75, 7, "-3.75"},
        {0.1f, 7, "0.1"},  // a single's noise beyond seven digits is not shown
        {-10000000, 7, "-1E7"},
    };
    for (const auto& c : cases) {
        std::string expected = c.text;
        for (char& ch : expected)
            if (ch == '.') ch = separator;
        EXPECT_EQ(FloatToStrGeneral(c.value, c.precision), expected) << c.value;
    }
}

TEST_P(FixedFormat, StoredSinglesShowTheFewestDigitsThatReadBackTheSame) {
    const char separator = GetParam();
    Ctx().decimalSeparator = separator;
    // Digits are added only until the text reads back as the same single. At a fixed eight digits
    // 0.3f would show its binary noise, but one digit already identifies it. The precision remains
    // an upper limit even where the shorter text no longer reads back the same, as with 3.142.
    const struct {
        float value;
        int precision;
        const char* text;
    } cases[] = {
        {0.3f, 8, "0.3"},  // not "0.30000001", the noise of its binary form
        {0.1f, 8, "0.1"},
        {std::nextafter(0.1f, 1.0f), 8, "0.10000001"},  // the single after 0.1 needs all eight digits
        {-2.5f, 8, "-2.5"},
        {1234.5f, 8, "1234.5"},
        {123456.7f, 8, "123456.7"},
        {3.14159265f, 8, "3.1415927"},
        {3.14159265f, 4, "3.142"},  // never more digits than the precision
        {0.0f, 8, "0"},
        {1e20f, 8, "1E20"},
        {10.0f, 8, "10"},  // the fewest digits, in the format of the whole precision: not "1E1"
        {12000.0f, 8, "12000"},
    };
    for (const auto& c : cases) {
        std::string expected = c.text;
        for (char& ch : expected)
            if (ch == '.') ch = separator;
        EXPECT_EQ(SingleToStrGeneral(c.value, c.precision), expected) << c.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, FixedFormat, ::testing::Values('.', ','));

TEST(DelphiRound, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(DelphiRound(0.5), 0);
    EXPECT_EQ(DelphiRound(1.5), 2);
    EXPECT_EQ(DelphiRound(2.5), 2);
    EXPECT_EQ(DelphiRound(-2.5), -2);
    EXPECT_EQ(DelphiRound(-3.5), -4);
    EXPECT_EQ(DelphiRound(2.500001), 3);
}

TEST(TryStrToFloat, ReadsNumbersOfTheContextLocaleOnly) {
    // Surrounding blanks, a single sign and an exponent are accepted. Infinity, NaN, hexadecimal
    // and overflowing input such as 1e999 are refused, as is the separator of the other locale.
    const struct {
        char separator;
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {'.', "12.5", true, 12.5},   {'.', " -3 ", true, -3},     {'.', "+4", true, 4},
        {'.', ".5", true, 0.5},      {'.', "1e3", true, 1000},    {',', "12,5", true, 12.5},
        {',', "12.5", false, 0},     {'.', "12,5", false, 0},     {'.', "", false, 0},
        {'.', "  ", false, 0},       {'.', "abc", false, 0},      {'.', "1a", false, 0},
        {'.', "inf", false, 0},      {'.', "nan", false, 0},      {'.', "0x10", false, 0},
        {'.', "+-1", false, 0},      {'.', "+", false, 0},        {'.', "1e999", false, 0},
        {'.', "1.2.3", false, 0},
    };
    for (const auto& c : cases) {
        Ctx().decimalSeparator = c.separator;
        // No case yields -99, so finding it afterwards proves that a failed parse leaves the
        // caller's variable alone.
        double value = -99;
        EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -99) << c.text;
    }
}

TEST(FloatInRange, TakesInRangeClampsOutsideAndFallsBackOnText) {
    // Empty text counts as 0 and is then checked like a number: valid in -10 to 10, clamped to 5
    // in 5 to 10. Unreadable text gives 0 only if 0 lies strictly between the bounds, otherwise
    // the minimum, hence -10 for the range -10 to 0.
    const struct {
        const char* text;
        double min, max;
        bool ok;
        double value;
    } cases[] = {
        {"7", 5, 10, true, 7},      {"5", 5, 10, true, 5},      {"", -10, 10, true, 0},
        {"3", 5, 10, false, 5},     {"12", 5, 10, false, 10},   {"", 5, 10, false, 5},
        {"abc", -10, 10, false, 0}, {"abc", 5, 10, false, 5},   {"abc", 0, 10, false, 0},
        {"abc", -10, 0, false, -10},
    };
    for (const auto& c : cases) {
        double value = -99;
        // Clamping still returns false, so a caller can use the value and yet know the input was
        // not accepted as typed.
        EXPECT_EQ(FloatInRange(c.text, value, c.min, c.max), c.ok) << c.text << " " << c.min;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text << " " << c.min;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
