/*
 * Converts between numbers and the compact float formats of 8, 16 and 24 bits, and between
 * integers and their bytes or bit patterns. The compact formats leave out the leading mantissa
 * bit, which decoding puts back. The text functions decode first and then choose fewer decimals as
 * the value grows.
 */
#include "core/model/device_floats.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/model/number_format.h"

float BytesToFloat32(uint32_t value, bool swap) {
    return std::bit_cast<float>(SwapBytes32(swap, value));
}

uint32_t SwapBytes32(bool swap, uint32_t value) {
    if (!swap) return value;
    // 0x11223344 becomes 0x44332211.
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

double Float24ToFloat(uint32_t value) {
    const int exponent = static_cast<int>((value >> 15) & 0xFF);
    const double mantissa = static_cast<double>((value & 0x7FFF) | 0x8000);
    // 142 is the exponent bias 127 plus the 15 stored mantissa bits: 0x3F8000 has exponent 127 and
    // mantissa 0x8000, which gives 1.0.
    const double x = std::ldexp(mantissa, exponent - 142);
    return (value & 0x800000) != 0 ? -x : x;
}

std::string Float24ToStr(uint32_t value) {
    const double x = Float24ToFloat(value);
    const double a = std::fabs(x);
    if (a < 10) return FloatToStrFixed(x, 4, 2);
    if (a < 100) return FloatToStrFixed(x, 4, 1);
    return FloatToStrFixed(x, 6, 0);
}

double ByteFloatToFloat(int32_t value) {
    if (value <= 0) return 0;
    const int b = std::min(value, 255);
    // The high four bits are the exponent and the low four the fraction: 40 gives 24 / 16 * 2^0 =
    // 1.5.
    return std::ldexp(static_cast<double>(b % 16 + 16) / 16, b / 16 - 2);
}

std::string ByteFloatToStr(int32_t value) {
    const double x = ByteFloatToFloat(value);
    // The smallest non-zero code gives about 0.27, so only values of 0 or less print as "0".
    if (x < 0.2) return "0";
    if (x < 8) return FloatToStrFixed(x, 4, 2);
    if (x < 16) return FloatToStrFixed(x, 4, 1);
    return FloatToStrFixed(x, 6, 0);
}

double WordFloatToFloat(uint16_t value) {
    const int exponent = value >> 11;
    // 29 is the bias 18 plus 11 mantissa bits, so 0x9000 is 1.0.
    return std::ldexp(static_cast<double>((value & 0x7FF) | 0x800), exponent - 29);
}

uint16_t FloatToWordFloat(double x) {
    if (x < 0.25) return 0;
    if (!(x < 16384)) return 0xFFFF;  // also NaN; keeps the cast to single in range
    const auto bits = std::bit_cast<uint32_t>(static_cast<float>(x));
    const uint32_t exponent = (bits >> 23) & 0xFF;
    // A value just below 16384 can round up to it in the cast to single, and its exponent would no
    // longer fit five bits.
    if (exponent > 140) return 0xFFFF;
    // 109 changes the bias from 127 to 18, and the lower mantissa bits are cut off without
    // rounding: 1.5 gives 0x9400.
    return static_cast<uint16_t>(((exponent - 109) << 11) | ((bits >> 12) & 0x7FF));
}

uint32_t BitMaskOf(int n) {
    // The bit number is taken modulo 32, which keeps the shift defined: 33 gives 2.
    return 1u << (static_cast<unsigned>(n) & 31u);
}

int64_t MakeInt64(uint32_t low, uint32_t high) {
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

double Int64BitsToDouble(int64_t bits) {
    return std::bit_cast<double>(bits);
}

void Int64ToBytesLE(int64_t value, std::span<uint8_t, 8> bytes) {
    auto u = static_cast<uint64_t>(value);
    for (auto& b : bytes) {
        b = static_cast<uint8_t>(u & 0xFF);
        u >>= 8;
    }
}

int64_t BytesLEToInt64(std::span<const uint8_t, 8> bytes) {
    uint64_t u = 0;
    // Runs from the last byte down, so that byte 0 ends up lowest.
    for (size_t i = bytes.size(); i-- > 0;) u = (u << 8) | bytes[i];
    return static_cast<int64_t>(u);
}
