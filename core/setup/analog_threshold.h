#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// The threshold of an analog-value link condition: a 20-bit code kept in the low nibble of
// byte 4 and in bytes 5 and 6 of the link record (code = L * 65536 + B5 * 256 + B6).
// - Integer values: bits 16-19 an exponent E (0..15), bits 0-15 a 16-bit two's-complement
//   mantissa M; the value is M * 2^E.
// - Real values: the top 20 bits of the 24-bit device real: bit 19 the sign, bits 11-18 the
//   exponent (bias 127), bits 0-10 the mantissa without its leading one.

// The largest codes of each sign; a number beyond them is stored as them, never as another value.
inline constexpr int32_t kIntThresholdMax = 0xF7FFF;   // 32767 * 2^15
inline constexpr int32_t kIntThresholdMin = 0xF8000;   // -32768 * 2^15
inline constexpr int32_t kRealThresholdMax = 0x7FFFF;  // exponent 255, full mantissa
inline constexpr int32_t kRealThresholdSign = 0x80000;

// The code a link record holds in the low nibble of byte 4 and in bytes 5 and 6.
inline constexpr int32_t ThresholdCodeOf(uint32_t byte4, uint32_t byte5, uint32_t byte6) {
    return static_cast<int32_t>((byte4 & 0xF) * 65536 + byte5 * 256 + byte6);
}

// The code of an integer: the smallest exponent that fits the mantissa (0 takes exponent 15).
int32_t IntThresholdCode(int64_t v);
int64_t IntThresholdValue(int32_t code);
// The code of a real; below 0.0001 only the sign is kept.
int32_t RealThresholdCode(double x);
// A code without exponent and mantissa is 0.
double RealThresholdValue(int32_t code);

// Value range code R (bits 16-19 of the display code): the value replaced by the nearest limit
// of the range (an invalid range code: by 0); false when it was changed.
bool ClampIntThreshold(int64_t& v, int32_t R);
bool ClampRealThreshold(double& x, int32_t R);

// The typed text while it may still become a number: empty, or "0", "0.", "0,", ".", ",",
// "-", "-0", "-0." and "-0,".
bool IsPartialThreshold(std::string_view text);
// The typed integer; a text that does not read is read again with "0" before its digits
// ("-0" after a leading "-"). A decimal number beyond 64 bits reads as the largest of its sign.
// Nothing for a text without a digit or one that does not read either way: no number is made up.
std::optional<int64_t> ReadIntThreshold(std::string_view text);
// The typed real (the context's decimal separator); a text that does not read is read again
// as "0" + text + "0". Nothing for a text without a digit, one that does not read either way,
// or a number beyond a double.
std::optional<double> ReadRealThreshold(std::string_view text);
