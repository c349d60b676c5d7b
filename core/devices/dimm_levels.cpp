/*
 * Turns a dimmer level into a share of the output range and into the voltage text shown beside it.
 * DimmLevelVoltText unpacks the text-kind word and picks one of two voltage formulas; their
 * logarithmic variants take their share from DimmLogLevelScale, which reads the device's table.
 */
#include "core/devices/dimm_levels.h"

#include <array>

#include "core/model/level_texts.h"
#include "core/model/number_format.h"

namespace {

constexpr int kTopLevel = 200;
constexpr int kTableMax = 800;

// The device's curve for levels 0..199; level 200 stands for 800.
constexpr std::array<uint16_t, kTopLevel> kLogLevels = {
    0,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   2,   2,
    2,   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,   3,   3,   3,   3,   3,   3,   3,
    3,   3,   3,   4,   4,   4,   4,   4,   4,   4,   5,   5,   5,   5,   5,   5,   6,   6,   6,   6,
    6,   7,   7,   7,   7,   8,   8,   8,   9,   9,   9,   9,   10,  10,  10,  11,  11,  12,  12,  12,
    13,  13,  14,  14,  15,  15,  16,  16,  17,  18,  18,  19,  19,  20,  21,  22,  22,  23,  24,  25,
    26,  27,  27,  28,  29,  30,  32,  33,  34,  35,  36,  37,  39,  40,  42,  43,  44,  46,  48,  49,
    51,  53,  55,  57,  59,  61,  63,  65,  67,  70,  72,  75,  77,  80,  83,  86,  88,  92,  95,  98,
    102, 105, 109, 113, 117, 121, 125, 129, 134, 138, 143, 148, 153, 159, 164, 170, 176, 182, 189, 195,
    202, 209, 216, 224, 232, 240, 248, 257, 266, 275, 285, 295, 305, 316, 327, 339, 350, 363, 375, 388,
    402, 416, 431, 446, 461, 478, 494, 512, 529, 548, 567, 587, 608, 629, 651, 674, 697, 722, 747, 773,
};

// Object types of the text-kind word: a voltage output and a level (or colour) channel.
constexpr uint32_t kVoltageChannel = 3;
constexpr uint32_t kLevelChannel = 4;
constexpr int kFamily0To10V = 0x25;
constexpr int kFamily1To10V = 0x3F;

std::string Volts(double value) { return FloatToStrFixed(value, 4, 1) + " V"; }
std::string About(double value) { return "~" + Volts(value); }

// Asks for the table's own scale, so the share carries no rounding: level 100 gives 26 / 800 =
// 0.0325.
double LogShare(int level) { return DimmLogLevelScale(level, kTableMax) / static_cast<double>(kTableMax); }

// 0-10 V (characteristic bit 0 clear) or 1-10 V (set), linear or logarithmic (bit 1).
std::string Voltage0To10(int level, int c) {
    // Level 100 reads ~5.0 V in case 0 and ~5.5 V in case 1 (100 * 0.005 * 9 + 1); in case 2 the
    // curve brings it down to ~0.3 V.
    switch (c) {
    case 0: return About(level * 0.05);
    case 1: return About(level * 0.005 * 9 + 1);
    case 2: return About(LogShare(level) * 10);
    default: return About(LogShare(level) * 9 + 1);
    }
}

// The 1-10 V output whose top reaches 10 V, or 10.5 V with characteristic bit 0; bit 1 makes
// the curve logarithmic. Level 0 reads below 0.5 V.
std::string Voltage1To10(int level, int c) {
    const bool high = (c & 1) != 0;
    if (level <= 0) return "<" + Volts(0.5);
    // Levels 1 and 200 are the exact ends of the range and carry no "~"; the formula below serves
    // only the levels between them.
    if (level == 1) return Volts(1.0);
    if (level >= kTopLevel) return Volts(high ? 10.5 : 10.0);
    const double share = (c & 2) ? LogShare(level) : level * 0.005;
    return About(1 + share * (high ? 9.5 : 9.0));
}

}  // namespace

int DimmLogLevelScale(int Level, int Max) {
    if (Level <= 0) return 0;
    if (Level >= kTopLevel) return Max;
    const int t = kLogLevels[static_cast<size_t>(Level)];
    if (Max == kTableMax) return t;
    // Rounds up, so with a positive Max a level above 0 never falls to 0: for Max 200, level 1
    // gives (200 + 799) / 800 = 1 and level 100 gives (200 * 26 + 799) / 800 = 7.
    return (Max * t + kTableMax - 1) / kTableMax;
}

std::string DimmLevelVoltText(int Level, uint32_t Kind) {
    std::string text;
    if (Kind & 1) text = LevelToText(Level, 0);
    // Without bit 1 the prefixes of bits 2 and 3 are left out too.
    if ((Kind & 2) == 0) return text;
    if (!text.empty()) text += "  ";
    if (Kind & 8) text += ">>   ";
    if (Kind & 4) text += "= ";
    const uint32_t type = Kind >> 24;
    const int family = static_cast<int>((Kind >> 16) & 0xFF);
    // Bits 14-15 are the top two bits of configuration byte 2. Kind 0x03254003 is type 3, family
    // 0x25, characteristic 1: level 100 gives the percent text, two spaces and "~5.5 V".
    const int c = static_cast<int>((Kind >> 14) & 3);
    if (type == kVoltageChannel && family == kFamily0To10V) return text + Voltage0To10(Level, c);
    if (type == kVoltageChannel && family == kFamily1To10V) return text + Voltage1To10(Level, c);
    if (type == kLevelChannel && c == 3) return text + LevelToText(Level, static_cast<int>((Kind >> 8) & 0xFF));
    return text;
}
