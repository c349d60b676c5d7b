#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

// Number formats of device data: IEEE singles in either byte order, the 24-, 16- and
// 8-bit device floats, and 64-bit values split into halves or bytes.

float BytesToFloat32(uint32_t value, bool swap);
uint32_t SwapBytes32(bool swap, uint32_t value);

// Bit 23 sign, bits 22-15 exponent, bits 14-0 mantissa with a hidden bit 15.
double Float24ToFloat(uint32_t value);
std::string Float24ToStr(uint32_t value);

// Exponent in the high nibble, mantissa in the low one; values above 255 count as 255.
double ByteFloatToFloat(int32_t value);
std::string ByteFloatToStr(int32_t value);

// Bits 15-11 exponent, bits 10-0 mantissa with a hidden bit 11.
double WordFloatToFloat(uint16_t value);
// The inverse; the mantissa is truncated to 11 bits, so the value may come back smaller.
uint16_t FloatToWordFloat(double x);

uint32_t BitMaskOf(int n);

int64_t MakeInt64(uint32_t low, uint32_t high);
double Int64BitsToDouble(int64_t bits);
// Eight bytes, least significant first.
void Int64ToBytesLE(int64_t value, std::span<uint8_t, 8> bytes);
int64_t BytesLEToInt64(std::span<const uint8_t, 8> bytes);
