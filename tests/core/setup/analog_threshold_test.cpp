// The 20-bit threshold code of analog-value conditions: integers and device reals, value
// ranges, and typed texts however bad.
#include "core/setup/analog_threshold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

TEST(AnalogThreshold, IntegerCodes) {
    const struct {
        int64_t value;
        int32_t code;
        int64_t shown;  // the value the code stands for
    } cases[] = {
        {100000, 2 * 65536 + 25000, 100000},
        {100001, 2 * 65536 + 25000, 100000},  // the lowest bits do not fit the mantissa
        {40000, 1 * 65536 + 20000, 40000},    // not the raw 16 bits of 40000
        {0, 0xF0000, 0},
        {1, 0x00001, 1},
        {32767, 0x07FFF, 32767},
        {32768, 0x14000, 32768},
        {-1, 0x0FFFF, -1},
        {-32768, 0x08000, -32768},
        {-32769, 0x1C000, -32768},
        {-100000, 0x29E58, -100000},
        {32767LL << 15, kIntThresholdMax, 32767LL << 15},
        // Beyond the largest code: the largest code of the sign, never another value.
        {(32767LL << 15) + 1, kIntThresholdMax, 32767LL << 15},
        {1LL << 31, kIntThresholdMax, 32767LL << 15},
        {kInt64Max, kIntThresholdMax, 32767LL << 15},
        {-(32768LL << 15), kIntThresholdMin, -(32768LL << 15)},
        {-(32768LL << 15) - 40000, kIntThresholdMin, -(32768LL << 15)},
        {-kInt64Max, kIntThresholdMin, -(32768LL << 15)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntThresholdCode(c.value), c.code) << c.value;
        EXPECT_EQ(IntThresholdValue(c.code), c.shown) << c.value;
    }
}

TEST(AnalogThreshold, RealCodes) {
    const struct {
        double value;
        int32_t code;
        double shown;
    } cases[] = {
        {25.5, 0x41CC0, 25.5},  // exponent 131, mantissa trunc(1.59375 * 2048) and $7FF = 1216
        {1.0, 127 * 2048, 1.0},
        {-5.0, 0x80000 + 129 * 2048 + 512, -5.0},
        {0.25, 125 * 2048, 0.25},
        {0.0001, 113 * 2048 + 1307, 0.0000999868},
        {0.00009, 0, 0.0},  // below 0.0001 only the sign stays
        {-0.00009, kRealThresholdSign, 0.0},
        {0.0, 0, 0.0},
        {3e38, 254 * 2048 + 1563, 2.9999e38},
        // Beyond the 8-bit exponent: the largest code of the sign.
        {1e300, kRealThresholdMax, 6.80399e38},
        {-1e300, kRealThresholdSign + kRealThresholdMax, -6.80399e38},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RealThresholdCode(c.value), c.code) << c.value;
        const double shown = RealThresholdValue(c.code);
        EXPECT_NEAR(shown, c.shown, std::fabs(c.shown) * 1e-5) << c.value;
    }
}

TEST(AnalogThreshold, RangeCodes) {
    const struct {
        int32_t R;
        int64_t value;
        int64_t clamped;
    } integers[] = {
        {0, 1LL << 40, 1LL << 40}, {0, -5, -5},        {1, 150, 100},         {1, -1, 0},
        {1, 100, 100},             {2, 40000, 32767},  {2, -40000, -32768},   {2, -32768, -32768},
        {3, 5, 0},                 {3, 0, 0},          {4, 5, 0},             {15, 7, 0},
    };
    for (const auto& c : integers) {
        int64_t v = c.value;
        EXPECT_EQ(ClampIntThreshold(v, c.R), c.value == c.clamped) << c.R << " " << c.value;
        EXPECT_EQ(v, c.clamped) << c.R << " " << c.value;
    }
    const struct {
        int32_t R;
        double value;
        double clamped;
    } reals[] = {
        {0, -1e30, -1e30},  {1, 0.1, 0.25},      {1, 20000, 13000},     {1, 0.25, 0.25},
        {2, -100.05, -100.05},  // accepted down to -100.1
        {2, -100.2, -100},  {2, 100.5, 100},     {3, -1, 0},            {3, 101, 100},
        {4, 3001, 3000},    {4, 2999, 2999},     {5, 7, 0},             {9, 0, 0},
    };
    for (const auto& c : reals) {
        double x = c.value;
        EXPECT_EQ(ClampRealThreshold(x, c.R), c.value == c.clamped) << c.R << " " << c.value;
        EXPECT_EQ(x, c.clamped) << c.R << " " << c.value;
    }
}

TEST(AnalogThreshold, PartialNumbers) {
    for (const char* text : {"", "0", "0.", "0,", ".", ",", "-", "-0", "-0.", "-0,"})
        EXPECT_TRUE(IsPartialThreshold(text)) << text;
    for (const char* text : {"1", "-1", "0.5", "00", "--", " ", "-0,0", "?"}) EXPECT_FALSE(IsPartialThreshold(text)) << text;
}

TEST(AnalogThreshold, TypedIntegers) {
    const std::string thousandDigits(1000, '7');
    const struct {
        std::string text;
        std::optional<int64_t> value;  // nothing: the text is no number and stores nothing
    } cases[] = {
        {"123", 123},
        {"+7", 7},
        {"-250", -250},
        // Texts that do not read are tried again with a leading zero.
        {"-0", 0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"-5x", std::nullopt},
        {"12.5", std::nullopt},
        {"1e300", std::nullopt},
        {" 5", std::nullopt},
        {"--3", std::nullopt},
        // A number beyond 64 bits is the largest of its sign.
        {thousandDigits, kInt64Max},
        {"-" + thousandDigits, -kInt64Max},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadIntThreshold(c.text), c.value) << c.text.substr(0, 20);
    EXPECT_EQ(IntThresholdCode(*ReadIntThreshold(thousandDigits)), kIntThresholdMax);
}

TEST(AnalogThreshold, TypedRealsUseTheContextSeparator) {
    Ctx().decimalSeparator = ',';
    const std::string thousandDigits(1000, '7');
    const struct {
        std::string text;
        std::optional<double> value;  // nothing: the text is no number and stores nothing
    } cases[] = {
        {"25,5", 25.5},
        {",5", 0.5},
        {"5,", 5.0},
        {"-3,25", -3.25},
        {"1e300", 1e300},
        {"1e", 1.0},  // read again as "01e0"
        {"0,", 0.0},
        {"25.5", std::nullopt},  // not this locale's separator
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"1e400", std::nullopt},  // beyond a double
        {thousandDigits, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadRealThreshold(c.text), c.value) << c.text.substr(0, 20);
    EXPECT_EQ(RealThresholdCode(*ReadRealThreshold("1e300")), kRealThresholdMax);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
