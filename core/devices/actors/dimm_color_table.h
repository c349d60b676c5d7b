#pragma once
#include <string>

// The colour value of a colour-temperature channel (1..200, coolest to warmest) as DALI device
// type 8 takes it: the colour temperature in mirek the device sends and the temperature in kelvin.

inline constexpr int kDimmColorValueMin = 1;
inline constexpr int kDimmColorValueMax = 200;

// Mirek of a colour value: never below 143 (about 7000 K), 396 at the warm end.
int Dimm2ColorMirek(int value);
// 1 000 000 / mirek rounded to whole kelvin.
int Dimm2ColorKelvin(int value);

// One value as the colour table shows it.
struct TDimm2ColorCells {
    std::string value;    // "100"
    std::string percent;  // "50 %"
    std::string mirek;    // "269 MIREK"
    std::string kelvin;   // "3717 K"
};
TDimm2ColorCells Dimm2ColorCells(int value);

// Where a value stands in the two-sided table: values 1..100 on the left at their own row,
// 101..200 on the right beside the value that mirrors them (200 beside 1).
inline constexpr int kDimm2ColorRows = 100;
int Dimm2ColorRow(int value);
bool Dimm2ColorOnRight(int value);
