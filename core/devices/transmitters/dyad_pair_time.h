#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/setup/typed_value.h"

// The loss-of-signal time-out of a pair: an index of 5.12 s steps (1 to 255) shown and typed
// as [[h:]mm:]ss.ss with the program's decimal separator.

inline constexpr double kPairTimeStep = 5.12;
inline constexpr uint8_t kPairTimeIndexMax = 255;

// "5:07.20" for 307.2 s: hours and minutes only when there are any, two decimals of seconds,
// fields after the first with two digits; "0" for nothing.
std::string PairTimeText(double seconds);
// The seconds of "s", "m:s" or "h:m:s" (a trailing colon counts as no field); false when a
// field is no number or there are more than three.
bool ParsePairTime(std::string_view text, double& seconds);
// The shortest time-out that reaches the seconds, less one second of tolerance; 1 to 255.
uint8_t PairTimeIndex(double seconds);
// Takes a time typed into the pair's time-out field into `index` (PairTimeIndex). A time that no
// step reaches (beyond 255 steps) or that needs none (one second or less) is kept at the nearest
// step and said; a text that is no time leaves `index` as it is.
TTypedOutcome TakePairTime(std::string_view typed, uint8_t& index);
// The spin button's steps: up to 255 at most, down to 1 at least.
uint8_t PairTimeIndexUp(uint8_t index);
uint8_t PairTimeIndexDown(uint8_t index);
// The seconds of an index.
inline double PairTimeSeconds(uint8_t index) { return index * kPairTimeStep; }
