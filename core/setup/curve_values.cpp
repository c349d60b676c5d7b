/*
 * Converts curve values between stored integers and what a user reads or types. Percent and light
 * input outside its scale is clamped to the nearest end rather than refused. The functions keep no
 * state of their own; CurveNumberText reads the program context for the decimal separator.
 */
#include "core/setup/curve_values.h"

#include <algorithm>

#include "core/model/hex_texts.h"
#include "core/model/level_texts.h"
#include "core/model/number_format.h"
#include "core/model/program_context.h"

namespace {

constexpr int32_t kLightZero = 0x8000;     // 0.25, the smallest light level
constexpr int32_t kLightFull = 0xEC00;     // 3072, the light level of 100 %
constexpr int32_t kLightSpan = kLightFull - kLightZero;
constexpr int32_t kHalfPercentMax = 200;

}  // namespace

int32_t LightMultiplierOfFlags(uint8_t crvH0) {
    switch (crvH0 & 0x0F) {
        case 5: return 4;
        case 9: return 2;
        default: return 1;
    }
}

// Bits 4 to 7 pass through unchanged: 0xA1 with nibble 5 gives 0xA5.
uint8_t WithMultiplierNibble(uint8_t crvH0, uint8_t nibble) {
    return static_cast<uint8_t>((crvH0 & 0xF0) | (nibble & 0x0F));
}

double HalfPercentToPercent(uint16_t value) {
    return std::min<int32_t>(value, kHalfPercentMax) * 0.5;
}

uint16_t PercentToHalfPercent(double percent) {
    const int64_t steps = DelphiRound(percent * 2);
    return static_cast<uint16_t>(std::clamp<int64_t>(steps, 0, kHalfPercentMax));
}

uint16_t LightXToPercentX(uint16_t x) {
    if (x <= kLightZero) return 0;
    if (x >= kLightFull) return kHalfPercentMax;
    // Adding half the span before dividing rounds to the nearest step. 0xB600 lies 13824 above the
    // lower end, half of 27648, and gives 100; PercentXToLightX turns 100 back into 0xB600.
    return static_cast<uint16_t>(((x - kLightZero) * kHalfPercentMax + kLightSpan / 2) / kLightSpan);
}

uint16_t PercentXToLightX(uint16_t x) {
    if (x == 0) return kLightZero;
    if (x >= kHalfPercentMax) return kLightFull;
    return static_cast<uint16_t>((x * kLightSpan + kHalfPercentMax / 2) / kHalfPercentMax + kLightZero);
}

std::string CurveNumberText(double value) {
    std::string text = FloatToStrFixed(value, 5, 4);
    const char separator = Ctx().decimalSeparator;
    // Zeros may go only behind a separator: otherwise 100 would shrink to 1, and an exponent
    // ending in 0 would lose a digit.
    if (text.find(separator) == std::string::npos || text.find('E') != std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == separator) text.pop_back();
    return text;
}

std::string CurveLevelText(uint16_t y) {
    if (y <= 0xFF) return LevelToPercentText(y);
    return "#" + IntToHexStrAnsi(y, 4);
}
