/*
 * Converts dimmer level bytes to texts and numbers and typed percentages back to levels. The kind
 * decides whether a level is read as half percents or, by way of mireds, as kelvin; special values
 * are passed on to the language's percent texts.
 */
#include "core/model/level_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/model/language.h"
#include "core/model/number_format.h"
#include "core/model/program_context.h"

namespace {

constexpr int kColourKind = 0x80;
constexpr int kFineColourKind = 0xC0;
// Fixed ends of the colour scales, as the devices show them.
constexpr int kCoolestKelvin = 6993;
// Equals level 200 on the fine scale: (200 * 327 + 36224) >> 8 is 396 mired, or 2525 K.
// LevelToValue uses it for both colour kinds.
constexpr int kWarmestKelvin = 2525;

int MiredOf(int level, int kind) {
    if (kind < kFineColourKind) return level + 152;
    return (level * 327 + 36224) >> 8;
}

}  // namespace

std::string LevelToPercentText(int level) {
    if (level >= 0 && level < 200)
        return std::to_string(level / 2) + Ctx().decimalSeparator + std::to_string(level % 2 * 5) + " %";
    if (level == 200) return "100 %";
    // Only the low byte survives the cast: -1 is shown as "#FF".
    return LngPercentText(static_cast<uint8_t>(level), 0);
}

std::string LevelToText(int level, int kind) {
    if (kind < kColourKind) return LevelToPercentText(level);
    if (level >= 2 && level <= 199) return std::to_string(LevelToKelvin(level, kind)) + " K";
    return LngPercentText(static_cast<uint8_t>(level), kind);
}

int LevelToKelvin(int level, int kind) {
    const int mired = MiredOf(level, kind);
    if (mired <= 0) return 0;
    // Divides with one extra digit and rounds it off: level 100 of kind 0x80 is 252 mired, 39682
    // tenths, 3968 K.
    return (10000000 / mired + 5) / 10;
}

double LevelToValue(int level, int kind) {
    if (level <= 0) return 0;
    if (kind < kColourKind) return level * 0.5;
    if (level == 1) return kCoolestKelvin;
    if (level == 200) return kWarmestKelvin;
    // Special values of a colour stay raw, so 252 remains 252, while a brightness of 252 gives
    // 126.
    if (level > 200) return level;
    return LevelToKelvin(level, kind);
}

int PercentToLevel(double percent) {
    // Clamping would let NaN through to the rounding.
    if (std::isnan(percent)) return 0;
    // Limited before rounding, so that no huge value reaches the integer conversion.
    return static_cast<int>(std::clamp<int64_t>(DelphiRound(std::clamp(percent * 2, -1.0, 201.0)), 0, 200));
}

bool PercentTextToLevel(std::string_view text, int& level) {
    double percent = 0;
    if (!TryStrToFloat(text, percent)) return false;
    level = PercentToLevel(percent);
    return true;
}
