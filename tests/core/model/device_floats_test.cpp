/*
 * Checks conversions between the compact number formats of devices and ordinary floating point, in
 * both directions where one exists, and their texts. The formats keep an exponent in the high bits
 * and a mantissa with an implied leading 1 below it. Text output depends on the decimal separator
 * in the shared program context, so those tests run once per separator.
 */
#include "core/model/device_floats.h"

#include <gtest/gtest.h>

#include <array>

#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(DeviceFloats, SinglesInEitherByteOrder) {
    EXPECT_EQ(SwapBytes32(true, 0x11223344u), 0x44332211u);
    EXPECT_EQ(SwapBytes32(false, 0x11223344u), 0x11223344u);
    EXPECT_FLOAT_EQ(BytesToFloat32(0x3F800000u, false), 1.0f);
    EXPECT_FLOAT_EQ(BytesToFloat32(0x0000803Fu, true), 1.0f);
    // Swapped, the value is 0xC47A0000, the single precision form of -1000.
    EXPECT_FLOAT_EQ(BytesToFloat32(0x00007AC4u, true), -1000.0f);
}

TEST(DeviceFloats, Float24) {
    // These are the upper 24 bits of a single: 0x3F8000 stands for 0x3F800000.
    EXPECT_DOUBLE_EQ(Float24ToFloat(0x3F8000), 1.0);
    EXPECT_DOUBLE_EQ(Float24ToFloat(0xBF8000), -1.0);
    EXPECT_DOUBLE_EQ(Float24ToFloat(0x3FC000), 1.5);
    EXPECT_DOUBLE_EQ(Float24ToFloat(0x400000), 2.0);
}

TEST(DeviceFloats, ByteFloat) {
    EXPECT_DOUBLE_EQ(ByteFloatToFloat(0x20), 1.0);
    EXPECT_DOUBLE_EQ(ByteFloatToFloat(0x2F), 1.9375);
    EXPECT_DOUBLE_EQ(ByteFloatToFloat(0), 0.0);
    EXPECT_DOUBLE_EQ(ByteFloatToFloat(-3), 0.0);
    // The high four bits are the exponent plus 2, the low four are sixteenths: 1 gives 2^-2 * (1 +
    // 1/16) = 0.265625. By that rule 0 would be 0.25, but it is reserved for zero.
    EXPECT_DOUBLE_EQ(ByteFloatToFloat(1), 0.265625);
    EXPECT_DOUBLE_EQ(ByteFloatToFloat(0xFF), 15872.0);
    EXPECT_DOUBLE_EQ(ByteFloatToFloat(1000), 15872.0) << "above 255 counts as 255";
}

TEST(DeviceFloats, WordFloatRoundTripsWhereTheMantissaFits) {
    EXPECT_DOUBLE_EQ(WordFloatToFloat(0x9000), 1.0);
    EXPECT_EQ(FloatToWordFloat(1), 0x9000);
    // The smallest value is 0.25 at 0x8000; anything lower, negative input included, gives 0. From
    // 16384 up the result stays at 0xFFFF.
    EXPECT_EQ(FloatToWordFloat(0.2), 0);
    EXPECT_EQ(FloatToWordFloat(-5), 0);
    EXPECT_EQ(FloatToWordFloat(20000), 0xFFFF);
    EXPECT_EQ(FloatToWordFloat(16384), 0xFFFF);
    EXPECT_EQ(FloatToWordFloat(0.25), 0x8000);
    for (uint32_t w = 0x8000; w < 0xF800; w += 0x53)
        EXPECT_EQ(FloatToWordFloat(WordFloatToFloat(static_cast<uint16_t>(w))), w) << w;
    // Bits below the mantissa are cut, not rounded.
    const double justBelowTwo = WordFloatToFloat(0x97FF) + 0.0004;
    EXPECT_EQ(FloatToWordFloat(justBelowTwo), 0x97FF);
}

class DeviceFloatTexts : public ::testing::TestWithParam<char> {};

TEST_P(DeviceFloatTexts, FixedFormatsByMagnitude) {
    const char sep = GetParam();
    // The separator must be set before the conversions, which read it from the context; local then
    // puts the same character into the expected texts.
    Ctx().decimalSeparator = sep;
    auto local = [sep](std::string s) {
        for (auto& ch : s)
            if (ch == '.') ch = sep;
        return s;
    };
    EXPECT_EQ(ByteFloatToStr(0), "0");
    // Decimals shrink as values grow: 1.9375 is rounded to two places, 8.5 shows one and 15872
    // none.
    EXPECT_EQ(ByteFloatToStr(0x2F), local("1.94"));
    EXPECT_EQ(ByteFloatToStr(0x51), local("8.5"));
    EXPECT_EQ(ByteFloatToStr(0xFF), "15872");
    EXPECT_EQ(Float24ToStr(0x3F8000), local("1.00"));
    EXPECT_EQ(Float24ToStr(0xBF8000), local("-1.00"));
    EXPECT_EQ(Float24ToStr(0x41A000), local("20.0"));   // 2^4 * 1.25
    EXPECT_EQ(Float24ToStr(0x43C800), "400");
}

INSTANTIATE_TEST_SUITE_P(Separators, DeviceFloatTexts, ::testing::Values('.', ','));

TEST(DeviceFloats, SixtyFourBitValues) {
    EXPECT_EQ(BitMaskOf(0), 1u);
    EXPECT_EQ(BitMaskOf(31), 0x80000000u);
    // The bit number wraps at 32, so 33 selects bit 1.
    EXPECT_EQ(BitMaskOf(33), 2u);
    // The low half comes first; a high half with its top bit set gives a negative result.
    EXPECT_EQ(MakeInt64(0x89ABCDEFu, 0x01234567u), 0x0123456789ABCDEFll);
    EXPECT_EQ(MakeInt64(0, 0xFFFFFFFFu), static_cast<int64_t>(0xFFFFFFFF00000000ull));
    EXPECT_DOUBLE_EQ(Int64BitsToDouble(0x3FF0000000000000ll), 1.0);

    std::array<uint8_t, 8> bytes{};
    Int64ToBytesLE(0x0123456789ABCDEFll, bytes);
    EXPECT_EQ(bytes, (std::array<uint8_t, 8>{0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}));
    EXPECT_EQ(BytesLEToInt64(bytes), 0x0123456789ABCDEFll);
    Int64ToBytesLE(-2, bytes);
    EXPECT_EQ(BytesLEToInt64(bytes), -2);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
