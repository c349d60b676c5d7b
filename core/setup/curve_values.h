#pragma once
#include <cstdint>
#include <string>

// Value encodings of a transfer curve's points, as the devices store them.

// What a curve's X stands for: half-percent steps, lux as a plain number, or a light
// level in the 16-bit device float (scaled by the curve's light multiplier).
enum class TCurveInput { Percent, Lux, Light };

// The light multiplier coded in the low nibble of a curve's flag byte: 5 gives 4, 9 gives 2,
// anything else 1.
int32_t LightMultiplierOfFlags(uint8_t crvH0);
// The flag byte with its multiplier nibble set to `nibble`.
uint8_t WithMultiplierNibble(uint8_t crvH0, uint8_t nibble);

// A half-percent step value as percent; 200 and more are 100.
double HalfPercentToPercent(uint16_t value);
// A typed percentage as half-percent steps: rounded half to even, at most 200.
uint16_t PercentToHalfPercent(double percent);

// Moves a light X to the percentage scale and back; the ends map onto each other
// ($8000 and below to 0, $EC00 and above to 200) and the span between runs linearly.
uint16_t LightXToPercentX(uint16_t x);
uint16_t PercentXToLightX(uint16_t x);

// An output word as a level text: 0..255 as LevelToPercentText shows a level byte ("49.5 %",
// "ACT", "#EF"); a word above that as "#" and its four hexadecimal digits ("#0BEF"), so that no
// word passes for the level of its low byte.
std::string CurveLevelText(uint16_t y);

// A number in general form with at most 5 significant digits and the context's separator
// (64, 32.5, 16512).
std::string CurveNumberText(double value);
