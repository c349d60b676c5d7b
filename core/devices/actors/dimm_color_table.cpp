/*
 * Converts a colour value to mirek and kelvin, formats the table cells and places them in two
 * mirrored columns.
 */
#include "core/devices/actors/dimm_color_table.h"

#include <algorithm>

#include "core/model/level_texts.h"
#include "core/model/number_format.h"

namespace {

constexpr int kMirekMin = 143;
constexpr double kMirekPerKelvin = 1000000.0;

}  // namespace

// Fixed-point arithmetic in 1/256 mirek, rounded down: 100 gives 68924 >> 8 = 269, while 1 gives
// 142 and is raised to 143.
int Dimm2ColorMirek(int value) { return std::max(kMirekMin, (value * 327 + 36224) >> 8); }

int Dimm2ColorKelvin(int value) {
    return static_cast<int>(DelphiRound(kMirekPerKelvin / Dimm2ColorMirek(value)));
}

TDimm2ColorCells Dimm2ColorCells(int value) {
    return {std::to_string(value), LevelToText(value, 0), std::to_string(Dimm2ColorMirek(value)) + " MIREK",
            FloatToAutoStr(Dimm2ColorKelvin(value)) + " K"};
}

int Dimm2ColorRow(int value) { return value <= kDimm2ColorRows ? value : 2 * kDimm2ColorRows + 1 - value; }

bool Dimm2ColorOnRight(int value) { return value > kDimm2ColorRows; }
