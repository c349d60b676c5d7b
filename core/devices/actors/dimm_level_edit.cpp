/*
 * Converts between a dimmer's bar position (0..200) and the text of its edit, in percent or, on a
 * colour channel, in kelvin. Typed text goes through DimmEditTextToLevel, which picks the
 * position. DimmTypedLevel calls it first and then parses the number again to tell whether it lay
 * beyond the bar's ends. The functions share no state.
 */
#include "core/devices/actors/dimm_level_edit.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/model/level_texts.h"
#include "core/model/number_format.h"

namespace {

constexpr int kMaxLevel = 200;
constexpr int kColourKind = 0xC0;
constexpr double kColourLevelsUpTo = 255;

}  // namespace

std::string DimmLevelEditText(int position, bool colour) {
    if (colour && position == 0) return LevelToText(0, kColourKind);
    return FloatToStrFixed(LevelToValue(position, colour ? kColourKind : 0), 15, 1);
}

bool DimmEditTextToLevel(std::string_view text, bool colour, int& level) {
    double number = 0;
    // NaN is refused here because no later comparison or clamp could turn it into a usable level.
    if (!TryStrToFloat(text, number) || std::isnan(number)) return false;
    // Rounded up to the next half percent: 33.3 doubles to 66.6 and gives level 67, shown as 33.5.
    if (!colour) {
        // Limited first, so that a huge number never reaches the integer conversion.
        level = static_cast<int>(std::ceil(std::clamp(number, 0.0, 100.0) * 2));
        return true;
    }
    if (number <= 100) {
        level = static_cast<int>(DelphiRound(std::max(number, 0.0) * 2));
    } else if (number <= kColourLevelsUpTo) {
        // The meaning changes just above 100: 100 is a percentage and gives 200, 120 is already a
        // level and gives 120, while 230 is cut to 200.
        level = std::min(kMaxLevel, static_cast<int>(DelphiRound(number)));
    } else {
        // Colder than the coolest level still gives the coolest.
        level = 1;
        // Scans from the warm end down, so the first hit is the highest position whose temperature
        // still reaches the number.
        for (int l = kMaxLevel; l >= 1; --l) {
            if (LevelToValue(l, kColourKind) >= number) {
                level = l;
                break;
            }
        }
    }
    return true;
}

TTypedOutcome DimmTypedLevel(std::string_view text, bool colour, int& level) {
    if (!DimmEditTextToLevel(text, colour, level)) return TypedNotRead(text, false);
    double number = 0;
    TryStrToFloat(text, number);
    if (!colour) {
        if (number >= 0 && number <= 100) return {};
        return TypedKept(text, DimmLevelEditText(0, false), DimmLevelEditText(kMaxLevel, false),
                         DimmLevelEditText(level, false));
    }
    // A colour channel takes a percentage, a level or a colour temperature: beyond them lie only
    // numbers below 0 and temperatures colder than the coolest.
    const double coolest = LevelToValue(1, kColourKind);
    const double warmest = LevelToValue(kMaxLevel, kColourKind);
    if (number >= 0 && (number <= kColourLevelsUpTo || number <= std::max(coolest, warmest))) return {};
    // The two ends are ordered by their kelvin values, so the lower limit is passed first
    // whichever way the scale runs.
    return TypedKept(text, DimmLevelEditText(coolest < warmest ? 1 : kMaxLevel, true),
                     DimmLevelEditText(coolest < warmest ? kMaxLevel : 1, true), DimmLevelEditText(level, true));
}

// The colour clamp starts at 1, so a step from the disabled position 0 lands on 1 in both
// directions.
int DimmSpinStep(int position, bool up, bool colour) {
    if (colour) return up ? std::clamp(position - 1, 1, kMaxLevel) : std::clamp(position + 1, 1, kMaxLevel);
    return std::clamp(position + (up ? 1 : -1), 0, kMaxLevel);
}

bool DimmEditIsReg(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.size() != 3) return false;
    std::string lower;
    for (const char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "reg";
}
