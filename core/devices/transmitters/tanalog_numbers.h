#pragma once
#include <cstdint>
#include <string_view>

#include "core/setup/typed_value.h"

struct TTAnalogSetupShadow;

// The numbers a channel page edits: the output correction (value configuration), A, B, the
// hysteresis and the comparator levels (the channel's parameter numbers) and the percent range
// (percent configuration).
enum TTAnalogNumber : int32_t {
    anCorrection = 0,
    anMultiplierA,
    anAddendB,
    anHysteresis,
    anCmpLow,
    anCmpHigh,
    anPercLow,
    anPercTop,
    anNumberCount,
};

// The largest output the system lets a channel give, either sign: what a conversion table's Y
// holds, and what a field takes where the channel's conversion does not bound its output.
inline constexpr double kTAnalogOutputLimit = 10000000.0;

struct TTAnalogNumberRange {
    double Min = -kTAnalogOutputLimit;
    double Max = kTAnalogOutputLimit;
};

// What the channel's output can be: the input's measuring range in its unit without a
// conversion, that range converted by A and B or by the channel's table; a conversion whose
// output the configuration does not tell (a sensor characteristic, an unknown input, an empty
// table) gives the output limit.
TTAnalogNumberRange TAnalogOutputRange(const TTAnalogSetupShadow& shadow, int32_t ch);
// Whether the channel's output range reads the configuration memory (A and B, or a table's points)
// besides the channel's value object.
bool TAnalogOutputRangeReadsConfigMemory(const TTAnalogSetupShadow& shadow, int32_t ch);
// What a number field of the channel holds: the levels and the percent range lie within the
// output, the correction shifts it by at most its span, the hysteresis is a change of 0 up to
// the span; A and B only within the output limit.
TTAnalogNumberRange TAnalogNumberRange(const TTAnalogSetupShadow& shadow, int32_t ch, TTAnalogNumber n);

// The value a field of `range` keeps of a number: the nearest it holds, as a single.
float TAnalogNumberHeld(double typed, const TTAnalogNumberRange& range);
// A number typed into a field of `range`, as the device keeps it (an IEEE single): taken as
// typed, unreadable, or kept as the nearest value the field holds (outside the range, or with
// more digits than a single keeps). `value` is what the field holds then (unset when unreadable).
TTypedOutcome TakeTAnalogNumber(std::string_view text, const TTAnalogNumberRange& range, float& value);
