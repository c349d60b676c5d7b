#pragma once
#include <cstdint>
#include <string>

// Texts of the regulator values shared by the regulator dialogs: stored levels, output
// levels and curve names, and the automatic-time codes.

// A stored regulator level. Which 0 gives "-"; the kind of the value comes from bits 4-5
// (Which 1) or 6-7 (Which 2) of ModeByte, Which 3 is always an output level: 0 a light
// value in lux (8-bit device float), 1 a curve, 2 an output level, 3 the plain number.
std::string RegliLevelText(int32_t ModeByte, int32_t Which, int32_t Value, uint32_t Features);

// An output level: with Special the codes of the outputs (208..215), the curves (216..223)
// and the extended curves (232..239) by name; anything else as its percent text.
std::string RegliOutLevelText(int32_t Value, bool Special);

// An automatic-time code. Flags bits 0-1 or 8-15 select the "set" choices of a time
// list; bit 5 (with Ext) takes the whole byte as the code, bit 7 shows the longest
// codes as "more than".
std::string RegliTimeText(int32_t Value, int32_t Flags, bool Ext);
