#include "core/model/level_texts.h"

namespace {

constexpr int kColourKind = 0x80;
constexpr int kFineColourKind = 0xC0;
// Fixed ends of the colour scales, as the devices show them.
constexpr int kCoolestKelvin = 6993;
constexpr int kWarmestKelvin = 2525;

int MiredOf(int level, int kind) {
    if (kind < kFineColourKind) return level + 152;
    return (level * 327 + 36224) >> 8;
}

}  // namespace

int LevelToKelvin(int level, int kind) {
    const int mired = MiredOf(level, kind);
    if (mired <= 0) return 0;
    return (10000000 / mired + 5) / 10;
}

double LevelToValue(int level, int kind) {
    if (level <= 0) return 0;
    if (kind < kColourKind) return level * 0.5;
    if (level == 1) return kCoolestKelvin;
    if (level == 200) return kWarmestKelvin;
    if (level > 200) return level;
    return LevelToKelvin(level, kind);
}
