/*
 * Turns typed durations into whole nanoseconds and then into the counts that time fields hold.
 * TakeTypedTime drives the path: ReadTypedSeconds checks the syntax and adds up the parts, the
 * caller's count function converts the result, and the count is fitted to the field's range. The
 * count functions differ in what they do with a remainder: TypedTenths drops it, RoundedTenths
 * goes to the nearest and TypedUnitsReaching goes up. Digits too fine for a nanosecond survive as
 * the Exact flag, which the latter two consult at their edges.
 */
#include "core/setup/link_editor_times.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/model/program_context.h"
#include "core/model/time_codes.h"

namespace {

constexpr int64_t kLimit = TTypedSeconds::kLimitNanos;

// Takes 128 bits because a running total at the limit times 60 is 6e19, more than int64_t can
// hold.
int64_t Clamp(__int128 v) {
    if (v > kLimit) return kLimit;
    if (v < -kLimit) return -kLimit;
    return static_cast<int64_t>(v);
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// One part that TryStrToFloat accepts ([sign] digits [separator digits] [e [sign] digits]),
// in nanoseconds.
TTypedSeconds ReadPart(std::string_view text, char separator) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string digits;
    int64_t scale = 9;  // power of ten that turns the digits into nanoseconds
    bool fraction = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // Leading zeros are not stored but still count as decimal places: "0.05" leaves the
            // digit 5 and scale 7, which makes 50,000,000 ns.
            if (!(digits.empty() && c == '0')) digits.push_back(c);
            if (fraction) --scale;
        } else if (c == separator && !fraction) {
            fraction = true;
        } else {
            break;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        int64_t exponent = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), 100'000);
        scale += expNegative ? -exponent : exponent;
    }
    TTypedSeconds part;
    if (digits.empty()) return part;
    // A negative scale means digits finer than a nanosecond. They are cut off, and Exact turns
    // false if one of them is not zero.
    if (scale < 0) {
        const size_t drop = static_cast<size_t>(std::min<int64_t>(-scale, static_cast<int64_t>(digits.size())));
        if (digits.find_first_not_of('0', digits.size() - drop) != std::string::npos) part.Exact = false;
        digits.resize(digits.size() - drop);
        scale = 0;
    }
    __int128 v = 0;
    for (const char c : digits) {
        v = v * 10 + (c - '0');
        if (v > kLimit) break;
    }
    // Stops once the limit is passed, so a large exponent can neither overflow v nor keep the loop
    // running.
    for (int64_t s = 0; s < scale && v != 0 && v <= kLimit; ++s) v *= 10;
    part.Nanos = Clamp(negative ? -v : v);
    return part;
}

}  // namespace

bool ReadTypedSeconds(std::string_view text, TTypedSeconds& value) {
    // The syntax is TextToSeconds's own; only the arithmetic is exact here.
    double checked = 0;
    if (!TextToSeconds(text, checked)) return false;
    if (const std::optional<std::string_view> number = SecondsBeforeUnit(text)) {
        value = ReadPart(*number, Ctx().decimalSeparator);
        return true;
    }
    // Left in place, the trailing colon would add an empty part and multiply the total by 60.
    if (!text.empty() && text.back() == ':') text.remove_suffix(1);
    TTypedSeconds total;
    for (;;) {
        const size_t colon = text.find(':');
        const TTypedSeconds part = ReadPart(text.substr(0, colon), Ctx().decimalSeparator);
        // Each further part moves the earlier ones up by 60: "1:02:03" goes through 1 and 62 to
        // 3723 seconds.
        total.Nanos = Clamp(static_cast<__int128>(total.Nanos) * 60 + part.Nanos);
        total.Exact = total.Exact && part.Exact;
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    value = total;
    return true;
}

int64_t TypedTenths(const TTypedSeconds& value, int64_t maxTenths) {
    const int64_t tenths = value.Tenths();
    if (tenths < 0) return 0;
    return tenths > maxTenths ? maxTenths : tenths;
}

int64_t RoundedTenths(const TTypedSeconds& value) {
    constexpr int64_t unit = TTypedSeconds::kNanosPerTenth;
    const bool negative = value.Nanos < 0;
    const int64_t a = negative ? -value.Nanos : value.Nanos;
    int64_t q = a / unit;
    // Doubling the remainder compares it with half a tenth without a fraction: 0.25 s leaves
    // 50,000,000 ns, so r2 equals unit and the even 2 stays.
    const int64_t r2 = (a % unit) * 2;
    // Digits dropped below a nanosecond put an apparent tie past it.
    if (r2 > unit || (r2 == unit && (!value.Exact || (q & 1) != 0))) ++q;
    return negative ? -q : q;
}

int64_t TypedUnitsReaching(const TTypedSeconds& value, int64_t unitNanos) {
    // For 0.12 s in units of 0.05 s the count is 2 with 20,000,000 ns left over, so the result is
    // 3.
    int64_t count = value.Nanos / unitNanos;
    const int64_t rest = value.Nanos % unitNanos;
    // Digits below a nanosecond were dropped towards zero: the value lies above what is held.
    if (rest > 0 || (rest == 0 && !value.Exact && value.Nanos >= 0)) ++count;
    return count;
}

TTypedOutcome TakeTypedTime(std::string_view typed, int64_t min, int64_t max,
                            const std::function<int64_t(const TTypedSeconds&)>& count,
                            const std::function<std::string(int64_t)>& text, int32_t& value) {
    TTypedSeconds read;
    if (!ReadTypedSeconds(typed, read)) return TypedNotRead(typed, true);
    const TFittedCount fitted = FitTypedCount(count(read), min, max);
    // Narrowed after the fitting, because the raw count can exceed 32 bits: the limit is 1e10
    // tenths.
    value = static_cast<int32_t>(fitted.Count);
    if (!fitted.Kept) return {};
    return TypedKept(typed, text(min), text(max), text(fitted.Count));
}
