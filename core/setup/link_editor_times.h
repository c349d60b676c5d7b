#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/setup/typed_value.h"

// A duration typed into a link editor, held as an exact decimal: a whole number of nanoseconds.
// Binary floating point cannot hold 0.3 s or 1.04 s, so "0.3" divided by 0.1 s gives 2.999...
// tenths and a truncation drops one; an exact value keeps every truncation and rounding rule right
// at its edges (1.04 s less 1 s is exactly 0.04 s).
struct TTypedSeconds {
    static constexpr int64_t kNanosPerSecond = 1'000'000'000;
    static constexpr int64_t kNanosPerTenth = 100'000'000;
    // Values beyond about 31 years are held at this bound (no device time comes near it).
    static constexpr int64_t kLimitNanos = 1'000'000'000'000'000'000;

    int64_t Nanos = 0;
    // False when digits below a nanosecond were typed; they are dropped towards zero.
    bool Exact = true;

    // Whole tenths of a second, truncated towards zero.
    int64_t Tenths() const { return Nanos / kNanosPerTenth; }
};

// Reads a duration with the syntax of TextToSeconds ("h:m:s", "m:s" or "s", each part a number
// in the user's locale, a trailing ":" changing nothing); false (value unchanged) when that
// syntax does not hold.
bool ReadTypedSeconds(std::string_view text, TTypedSeconds& value);

// Truncated tenths of a typed duration limited to 0..maxTenths.
int64_t TypedTenths(const TTypedSeconds& value, int64_t maxTenths);

// Tenths of a typed duration rounded to the nearest, ties to even ("0.25" is 2, "0.35" is 4);
// negative durations round the same way (to a negative count).
int64_t RoundedTenths(const TTypedSeconds& value);

// The smallest whole number of units that reaches a typed duration (a value above a whole unit
// counts one more), exact on the decimal text: "2.01" s is 41 units of 0.05 s. Negative
// durations give the count truncated towards zero.
int64_t TypedUnitsReaching(const TTypedSeconds& value, int64_t unitNanos);

// Takes a duration typed into a time field that holds a count within min..max: `count` makes the
// field's count of the value read (truncated, rounded or reaching tenths, as the field's rule
// says); a count beyond the range is kept at the nearest bound and said, each count written as the
// field shows it (`text`). A text that is no time leaves `value` as it is.
TTypedOutcome TakeTypedTime(std::string_view typed, int64_t min, int64_t max,
                            const std::function<int64_t(const TTypedSeconds&)>& count,
                            const std::function<std::string(int64_t)>& text, int32_t& value);
