/*
 * Turns raw device values into display text. Each function works from its arguments and fixed
 * tables alone, so calls need no order.
 */
#include "core/model/value_texts.h"

#include <array>
#include <bit>
#include <cstdio>

#include "core/model/number_format.h"

namespace {

constexpr std::array<const char*, 8> kPrefixTexts = {"", "k", "M", "G", "d", "c", "m", "u"};
constexpr std::array<const char*, 23> kUnitTexts = {
    "",   "j",  "%", "m", "°C", "K", "lux", "m/s", "km/h", "Pa", "°", "h",
    "min", "s", "V", "A", "W",  "J", "Ω",   "ppm", "Wh",   "l",  "m^3"};

std::string Digits(uint32_t value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*u", width, value);
    return buf;
}

}  // namespace

std::string MsToTimeStr(uint32_t ms) {
    std::string s;
    uint32_t rest = ms;
    // The test is strict, so exactly 3600000 ms gives "60:00,000", while 3600001 ms gives
    // "1:00:00,001" with padded minutes.
    if (rest > 3600000u) {
        s += std::to_string(rest / 3600000u) + ":";
        rest %= 3600000u;
    }
    if (!s.empty() || rest > 60000u) {
        s += Digits(rest / 60000u, s.empty() ? 1 : 2) + ":";
        rest %= 60000u;
    }
    s += Digits(rest / 1000u, s.empty() ? 1 : 2) + "," + Digits(rest % 1000u, 3);
    return s;
}

std::string AnalogValueToStr(uint32_t AValue, int32_t AType) {
    if (AType == kAnalogInteger) return std::to_string(static_cast<int32_t>(AValue));
    if (AType != kAnalogSingle) return {};
    const double value = std::bit_cast<float>(AValue);
    // Larger values get fewer decimals. Every negative value is below 10 and so gets two, and NaN
    // fails both tests and gets none.
    const int decimals = (value < 10) ? 2 : (value < 100) ? 1 : 0;
    return FloatToStrFixed(value, 7, decimals);
}

std::string UnitCodeToStr(int32_t AUnit, int32_t AFlags) {
    std::string s;
    if (AFlags & kUnitTextPrefix) s += kPrefixTexts[(AUnit >> 5) & 7];
    // Code 0x34 has prefix 1 and unit 20, so both flags give "kWh". Units 23 to 31 have no table
    // entry and add nothing.
    const int32_t unit = AUnit & 0x1F;
    if ((AFlags & kUnitTextUnit) && unit < static_cast<int32_t>(kUnitTexts.size())) s += kUnitTexts[unit];
    return s;
}
