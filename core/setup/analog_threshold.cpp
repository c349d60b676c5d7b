/*
 * Converts analog thresholds between typed text, numbers and the packed codes of integer and real
 * values. The readers give no value for text they cannot take, the clamps limit a number in place
 * to the range picked by R, and the code functions pack it into exponent and mantissa. Packing can
 * lose low bits, so a value read back from its code may differ slightly from the one put in.
 */
#include "core/setup/analog_threshold.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "core/model/device_floats.h"
#include "core/model/number_format.h"

namespace {

constexpr int32_t kMaxExponent = 15;
constexpr int64_t kMaxMantissa = 32767;
constexpr int64_t kMinMantissa = -32768;
constexpr int64_t kIntMax = kMaxMantissa << kMaxExponent;
// Multiplied rather than shifted, since shifting a negative number left is undefined before C++20.
constexpr int64_t kIntMin = kMinMantissa * (int64_t{1} << kMaxExponent);

constexpr int32_t kRealBias = 127;
constexpr int32_t kRealMaxExponent = 255;
constexpr int32_t kRealMantissaBits = 11;
constexpr double kRealSmallest = 0.0001;

// A decimal integer: an optional sign and digits, nothing else. Digits beyond 64 bits give
// the largest number of the sign.
bool ReadDecimal(std::string_view text, int64_t& value) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    constexpr int64_t limit = std::numeric_limits<int64_t>::max();
    int64_t v = 0;
    bool saturated = false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const int digit = c - '0';
        // Tested before multiplying, so v cannot overflow. The loop still runs on after
        // saturation, so that a later character that is no digit is refused.
        if (v > (limit - digit) / 10) saturated = true;
        if (!saturated) v = v * 10 + digit;
    }
    if (saturated) v = limit;
    // The limit is the largest positive number, so its negation fits as well.
    value = negative ? -v : v;
    return true;
}

bool HasDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The exponent goes above bit 16 and the signed mantissa in the low 16 bits. 100000 is halved
// twice to 25000, giving 2 * 65536 + 25000 = 156072. Halving drops remainders: 32769 becomes 16384
// with E 1 and reads back as 32768.
int32_t IntThresholdCode(int64_t v) {
    if (v > kIntMax) return kIntThresholdMax;
    if (v < kIntMin) return kIntThresholdMin;
    int32_t E = 0;
    if (v > 0) {
        for (; E < kMaxExponent && v > kMaxMantissa; ++E) v /= 2;
    } else {
        // Zero takes this loop too and runs it to the end, so its code is 15 * 65536 = 983040,
        // which reads back as 0.
        for (; E < kMaxExponent && (v < kMinMantissa || v > -1); ++E) v /= 2;
    }
    return E * 65536 + static_cast<int32_t>(v & 0xFFFF);
}

int64_t IntThresholdValue(int32_t code) {
    const int32_t E = (code >> 16) & 0xF;
    // The cast to 16 bits signed brings back the sign of the mantissa.
    const auto M = static_cast<int16_t>(static_cast<uint16_t>(code & 0xFFFF));
    return M * (int64_t{1} << E);
}

int32_t RealThresholdCode(double x) {
    const int32_t sign = x < 0 ? kRealThresholdSign : 0;
    x = std::fabs(x);
    // Written as a negated comparison so that NaN also ends here, along with values too small to
    // code.
    if (!(x >= kRealSmallest)) return sign;
    int32_t e = kRealBias;
    if (x < 1) {
        for (; x < 1 && e > 0; --e) x *= 2;
    } else {
        for (; x >= 2 && e < kRealMaxExponent; ++e) x /= 2;
    }
    // Beyond the 8-bit exponent: the largest code of the sign, not a cut mantissa.
    if (x >= 2) return sign + kRealThresholdMax;
    // x is now at least 1 and below 2, and the mask drops the leading 1, which the format implies.
    // For 5.0, x is 1.25 and e 129, so m is 2560 - 2048 = 512 and the code 264704.
    const auto m = static_cast<int32_t>(x * (1 << kRealMantissaBits)) & 0x7FF;
    return sign + (e << kRealMantissaBits) + m;
}

double RealThresholdValue(int32_t code) {
    if ((code & kRealThresholdMax) == 0) return 0.0;
    // The shift fills the lowest four bits of the 24-bit float with zeros.
    return Float24ToFloat(static_cast<uint32_t>(code & 0xFFFFF) << 4);
}

// Returns true when v was already within the range and is unchanged. Range 0 sets no limit.
bool ClampIntThreshold(int64_t& v, int32_t R) {
    int64_t low = 0;
    int64_t high = 0;
    switch (R) {
    case 0: return true;
    case 1: high = 100; break;
    case 2:
        low = -32768;
        high = 32767;
        break;
    default: break;  // an invalid range takes 0
    }
    const int64_t old = v;
    if (v < low) v = low;
    if (v > high) v = high;
    return v == old;
}

bool ClampRealThreshold(double& x, int32_t R) {
    const double old = x;
    switch (R) {
    case 0: return true;
    case 1:
        if (x < 0.25) x = 0.25;
        if (x > 13000) x = 13000;
        break;
    case 2:
        // Down to -100.1 is taken as typed; below it -100.
        if (x < -100.1) x = -100;
        if (x > 100) x = 100;
        break;
    case 3:
        if (x < 0) x = 0;
        if (x > 100) x = 100;
        break;
    case 4:
        if (x < 0) x = 0;
        if (x > 3000) x = 3000;
        break;
    default: x = 0; break;
    }
    return x == old;
}

// Only these exact texts count, so "0.0" is not partial.
bool IsPartialThreshold(std::string_view text) {
    static constexpr std::array<std::string_view, 10> kPartial = {"", "0", "0.", "0,", ".", ",", "-", "-0", "-0.", "-0,"};
    for (std::string_view p : kPartial)
        if (text == p) return true;
    return false;
}

std::optional<int64_t> ReadIntThreshold(std::string_view text) {
    if (!HasDigit(text)) return std::nullopt;
    int64_t v = 0;
    if (ReadDecimal(text, v)) return v;
    const std::string retry = !text.empty() && text.front() == '-'
                                  ? "-0" + std::string(text.substr(1, 20))
                                  : "0" + std::string(text);
    if (ReadDecimal(retry, v)) return v;
    return std::nullopt;
}

std::optional<double> ReadRealThreshold(std::string_view text) {
    if (!HasDigit(text)) return std::nullopt;
    double x = 0.0;
    if (TryStrToFloat(text, x)) return x;
    // The added zeros complete a number that starts or ends with its separator without changing
    // its value: ".5" becomes "0.50" and "5." becomes "05.0".
    if (TryStrToFloat("0" + std::string(text) + "0", x)) return x;
    return std::nullopt;
}
