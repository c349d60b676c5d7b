/*
 * Checks the texts made from raw numbers: durations from milliseconds, analog readings from a
 * 32-bit word and a type, units from a code and flags.
 */
#include "core/model/value_texts.h"

#include <gtest/gtest.h>

#include <bit>

#include "core/model/program_context.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A larger unit appears only once the time passes its limit: 60000 stays "60,000", while 61234
// splits into 1 minute, 1 second and 234 ms.
TEST(ValueTexts, Durations) {
    const struct {
        uint32_t ms;
        const char* text;
    } cases[] = {
        {0, "0,000"},          {5000, "5,000"},        {60000, "60,000"},     {61234, "1:01,234"},
        {3599999, "59:59,999"}, {3600000, "60:00,000"}, {3600001, "1:00:00,001"}, {90061005, "25:01:01,005"},
    };
    for (const auto& c : cases) EXPECT_EQ(MsToTimeStr(c.ms), c.text) << c.ms;
}

TEST(ValueTexts, AnalogValues) {
    auto single = [](float f) { return std::bit_cast<uint32_t>(f); };
    EXPECT_EQ(AnalogValueToStr(0xFFFFFFFF, kAnalogInteger), "-1");
    EXPECT_EQ(AnalogValueToStr(123456, kAnalogInteger), "123456");
    EXPECT_EQ(AnalogValueToStr(single(3.14159f), kAnalogSingle), "3.14");
    // The decimals follow the signed value, not its size: -250.5 keeps two, while 21.25 gets one
    // and its exact half rounds away from zero.
    EXPECT_EQ(AnalogValueToStr(single(-250.5f), kAnalogSingle), "-250.50");
    EXPECT_EQ(AnalogValueToStr(single(21.25f), kAnalogSingle), "21.3");
    EXPECT_EQ(AnalogValueToStr(single(1013.4f), kAnalogSingle), "1013");
    EXPECT_EQ(AnalogValueToStr(123, 4), "");
    Ctx().decimalSeparator = ',';
    EXPECT_EQ(AnalogValueToStr(single(3.5f), kAnalogSingle), "3,50");
}

TEST(ValueTexts, Units) {
    const int both = kUnitTextUnit | kUnitTextPrefix;
    EXPECT_EQ(UnitCodeToStr(0x24, both), "k°C");
    EXPECT_EQ(UnitCodeToStr(0xC3, both), "mm");
    EXPECT_EQ(UnitCodeToStr(0x17, both), "");
    EXPECT_EQ(UnitCodeToStr(0x1F, both), "");
    EXPECT_EQ(UnitCodeToStr(0x24, kUnitTextUnit), "°C");
    EXPECT_EQ(UnitCodeToStr(0x24, kUnitTextPrefix), "k");
    EXPECT_EQ(UnitCodeToStr(0xE6, both), "ulux");
    EXPECT_EQ(UnitCodeToStr(0x12, both), "Ω");
    // The low digit 6 gives "u" in 0xE6 but "m^3" in 0x16, so not every code splits into unit and
    // prefix alike.
    EXPECT_EQ(UnitCodeToStr(0x16, both), "m^3");
    EXPECT_EQ(UnitCodeToStr(0x24, 0), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
