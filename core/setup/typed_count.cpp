/*
 * Reads a whole number out of typed text and fits it into the caller's range. WholeNumber takes
 * off blanks, then one sign, then an optional hexadecimal prefix, and sums up the digits that
 * remain. TakeTypedCount passes the result through FitTypedCount and words the outcome; a text
 * that does not read returns before `count` is written.
 */
#include "core/setup/typed_count.h"

#include <optional>
#include <string>

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

int DigitOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 lies above both bases, so the single check `digit >= base` also refuses characters that
    // are no digit at all.
    return 99;
}

// The number of the text; one too long for 64 bits stops growing once it is beyond any range.
std::optional<int64_t> WholeNumber(std::string_view s, bool hexPrefixes) {
    s = Trim(s);
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    int base = 10;
    if (hexPrefixes && !s.empty() && (s.front() == '$' || s.front() == '#')) {
        base = 16;
        s.remove_prefix(1);
    } else if (hexPrefixes && s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return std::nullopt;
    constexpr int64_t kBeyondAnyRange = int64_t{1} << 56;
    int64_t value = 0;
    for (const char c : s) {
        const int digit = DigitOf(c);
        if (digit >= base) return std::nullopt;
        // Tested before the step: a value below 2^56 stays below 2^60 even in base 16, so neither
        // this nor the negation overflows. Later digits are still checked.
        if (value < kBeyondAnyRange) value = value * base + digit;
    }
    return negative ? -value : value;
}

}  // namespace

TTypedOutcome TakeTypedCount(std::string_view typed, int64_t min, int64_t max, int64_t& count, bool hexPrefixes) {
    const std::optional<int64_t> number = WholeNumber(typed, hexPrefixes);
    if (!number) return TypedNotRead(typed, false);
    const TFittedCount fitted = FitTypedCount(*number, min, max);
    count = fitted.Count;
    if (!fitted.Kept) return {};
    return TypedKept(typed, std::to_string(min), std::to_string(max), std::to_string(count));
}
