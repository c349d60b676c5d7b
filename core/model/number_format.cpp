/*
 * Turns floating-point values into text and typed text back into numbers. ToDecimal does the
 * rounding once, into a digit string and a decimal exponent, and the fixed and general formats
 * only lay those digits out. The automatic formats choose a precision and decimals by magnitude,
 * while the single-precision ones try digit counts until the text reads back as the same value.
 * Writing and reading both take the decimal separator from the program context, so a text is only
 * readable again while that separator stays the same.
 */
#include "core/model/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "core/model/program_context.h"

namespace {

constexpr int kMaxPrecision = 18;

// Decimal digits of a value: 0.d1d2d3... x 10^exponent; no digits for zero.
struct DecimalDigits {
    std::string digits;
    // For a value of 1 or more this is the number of integer digits: 150 is 0.15 x 10^3, so 3.
    int exponent = 0;
    bool negative = false;
};

// 18 significant digits first, then rounded half away from zero to the
// precision or the decimals, whichever keeps fewer digits.
DecimalDigits ToDecimal(double x, int precision, int decimals) {
    // The 18 digits show what the double really holds, so an apparent half may round down: 2.675
    // is held as 2.67499999999999982 and gives 2.67 with two decimals.
    DecimalDigits d;
    d.negative = std::signbit(x);
    const double magnitude = std::fabs(x);
    if (magnitude == 0.0) return d;

    // The longest text here, 18 digits with point and exponent, takes well under 64 characters, so
    // the conversion cannot run out of room.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                   kMaxPrecision - 1);
    const std::string text(buf, res.ptr);
    const auto ePos = text.find('e');
    for (size_t i = 0; i < ePos; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    d.exponent = std::atoi(text.c_str() + ePos + 1) + 1;

    // Digits down to the last decimal wanted: 12.345 has exponent 2, so one decimal keeps 2 + 1 =
    // 3 digits unless the precision is smaller.
    const int keep = std::min(precision, d.exponent + decimals);
    // The value is below a tenth of the last decimal's unit and cannot round up to it: 0.004 with
    // one decimal gives -2 + 1 = -1. A keep of 0 goes on, because 0.07 must still become 0.1.
    if (keep < 0) {
        d.digits.clear();
        return d;
    }
    if (keep < static_cast<int>(d.digits.size())) {
        const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
        d.digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
                d.digits[static_cast<size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++d.digits[static_cast<size_t>(i)];
            } else {
                // Every kept digit was a 9, or none was kept, so the carry makes a new leading
                // digit: 99.5 without decimals turns 99 into 100 and the exponent from 2 into 3.
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            }
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Positions outside the stored digits read as zero, which supplies both the zeros after the
// separator in 0.05 and the trailing zeros that ToDecimal removed.
char DigitAt(const DecimalDigits& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(index)]
                                                                    : '0';
}

// Needs at least one digit, so callers deal with zero first. The exponent drops by one because the
// point moves behind the first digit.
std::string Scientific(const DecimalDigits& d, char separator) {
    std::string s = d.negative ? "-" : "";
    s += d.digits[0];
    if (d.digits.size() > 1) {
        s += separator;
        s.append(d.digits, 1);
    }
    s += 'E';
    s += std::to_string(d.exponent - 1);
    return s;
}

}  // namespace

// Halves go to even in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The value must be
// finite and fit into 64 bits, as the conversion is undefined otherwise.
int64_t DelphiRound(double x) {
    return static_cast<int64_t>(std::nearbyint(x));
}

std::string FloatToStrFixed(double x, int precision, int digits) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    precision = std::clamp(precision, 1, kMaxPrecision);
    digits = std::clamp(digits, 0, kMaxPrecision);
    const char separator = Ctx().decimalSeparator;

    DecimalDigits d = ToDecimal(x, precision, digits);
    if (d.digits.empty()) d.negative = false;  // no "-0"
    // Tested after rounding, which can add an integer digit: 9999.6 with precision 4 and no
    // decimals becomes 1E4.
    if (!d.digits.empty() && d.exponent > precision) return Scientific(d, separator);

    std::string s = d.negative ? "-" : "";
    if (d.digits.empty() || d.exponent <= 0) {
        s += '0';
    } else {
        for (int i = 0; i < d.exponent; ++i) s += DigitAt(d, i);
    }
    if (digits > 0) {
        s += separator;
        const int first = d.digits.empty() ? 0 : d.exponent;
        // A negative index yields the zeros before the first digit: 0.05 has exponent -1, so three
        // decimals read positions -1, 0 and 1 and give 0.050.
        for (int i = 0; i < digits; ++i) s += d.digits.empty() ? '0' : DigitAt(d, first + i);
    }
    return s;
}

std::string FloatToStrGeneral(double x, int precision) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    precision = std::clamp(precision, 1, kMaxPrecision);
    const char separator = Ctx().decimalSeparator;

    // Decimals enough that only the precision limits the digits kept.
    constexpr int kAllDecimals = 400;
    const DecimalDigits d = ToDecimal(x, precision, kAllDecimals);
    if (d.digits.empty()) return "0";
    // 0.00001 has exponent -4 and is still written out; 0.000009 has -5 and becomes 9E-6.
    if (d.exponent > precision || d.exponent < -4) return Scientific(d, separator);

    std::string s = d.negative ? "-" : "";
    const int digitCount = static_cast<int>(d.digits.size());
    if (d.exponent <= 0) {
        s += '0';
    } else {
        for (int i = 0; i < d.exponent; ++i) s += DigitAt(d, i);
    }
    if (digitCount > d.exponent) {
        s += separator;
        // Zeros between the separator and the first digit: 0.0015 has exponent -2 and gets two of
        // them.
        for (int i = std::min(d.exponent, 0); i < 0; ++i) s += '0';
        for (int i = std::max(d.exponent, 0); i < digitCount; ++i) s += DigitAt(d, i);
    }
    return s;
}

std::string SingleToStrGeneral(float x, int precision) {
    if (!std::isfinite(x)) return FloatToStrGeneral(x, precision);
    precision = std::clamp(precision, 1, kMaxPrecision);
    constexpr int kAllDecimals = 400;
    // Goes up from one digit, so the first text that reads back as the same single is the
    // shortest; if none does, the full precision is used below.
    for (int p = 1; p < precision; ++p) {
        // The digits this precision shows, read back in the C form.
        const DecimalDigits d = ToDecimal(x, p, kAllDecimals);
        const std::string text = (d.negative ? "-0." : "0.") + (d.digits.empty() ? std::string("0") : d.digits) +
                                 "e" + std::to_string(d.exponent);
        float back = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), back);
        if (res.ec != std::errc() || back != x) continue;
        // Those digits in the general format of the whole precision: 10 stays "10", not "1E1".
        double shortest = 0;
        std::from_chars(text.data(), text.data() + text.size(), shortest);
        return FloatToStrGeneral(shortest, precision);
    }
    return FloatToStrGeneral(x, precision);
}

std::string SingleToEditText(float x, int precision) {
    // Nine significant digits tell every single from its neighbours.
    constexpr int kSingleDigits = 9;
    const std::string text = SingleToStrGeneral(x, precision);
    double back = 0;
    // With precision 7, 16777216 becomes 1.677722E7, which reads back as 16777220, so the
    // nine-digit form is used and gives 16777216.
    if (!std::isfinite(x) || (TryStrToFloat(text, back) && static_cast<float>(back) == x)) return text;
    return SingleToStrGeneral(x, kSingleDigits);
}

// The limits lie just above the round values so that these keep the finer format: 100 shows as
// 100.0, but 100.2 as 100. NaN fails every comparison and reaches the last line.
std::string FloatToAutoStr(double x) {
    const double a = std::fabs(x);
    if (a < 0.001) return FloatToStrFixed(x, 4, 0);
    if (a < 0.1) return FloatToStrFixed(x, 4, 4);
    if (a < 1.01) return FloatToStrFixed(x, 4, 3);
    if (a < 10.01) return FloatToStrFixed(x, 4, 2);
    if (a < 100.1) return FloatToStrFixed(x, 4, 1);
    return FloatToStrFixed(x, 6, 0);
}

// Shows more decimals than FloatToAutoStr but still rounds to four significant digits below
// 10000.1, so 5.4321 gives 5.4320.
std::string FloatToAutoStrFine(double x) {
    const double a = std::fabs(x);
    if (a < 0.001) return FloatToStrFixed(x, 4, 0);
    if (a < 0.1) return FloatToStrFixed(x, 4, 6);
    if (a < 1.01) return FloatToStrFixed(x, 4, 5);
    if (a < 10.01) return FloatToStrFixed(x, 4, 4);
    if (a < 100.1) return FloatToStrFixed(x, 4, 3);
    if (a < 1000.1) return FloatToStrFixed(x, 4, 2);
    if (a < 10000.1) return FloatToStrFixed(x, 4, 1);
    return FloatToStrFixed(x, 6, 0);
}

// Stays in fixed form down to 1e-7, so 0.0000015 gives 0.00000150.
std::string FloatToAutoStrTiny(double x) {
    const double a = std::fabs(x);
    if (a < 1e-7) return FloatToStrFixed(x, 7, 0);
    if (a < 1e-5) return FloatToStrFixed(x, 7, 8);
    if (a < 1e-4) return FloatToStrFixed(x, 7, 7);
    if (a < 0.001) return FloatToStrFixed(x, 7, 6);
    if (a < 0.1) return FloatToStrFixed(x, 7, 4);
    if (a < 100.1) return FloatToStrFixed(x, 7, 3);
    if (a < 1000.1) return FloatToStrFixed(x, 7, 2);
    if (a < 10000.1) return FloatToStrFixed(x, 7, 1);
    return FloatToStrFixed(x, 15, 0);
}

bool TryStrToFloat(std::string_view text, double& value) {
    const char separator = Ctx().decimalSeparator;
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    if (text.empty()) return false;

    std::string number;
    number.reserve(text.size());
    for (const char c : text) {
        if (c == separator) {
            number.push_back('.');
        } else if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E') {
            number.push_back(c);
        } else {
            // Only the locale's separator marks decimals; "inf", "nan" and hex are no numbers here.
            return false;
        }
    }
    // from_chars takes no leading plus; a second sign after it must still fail.
    size_t start = 0;
    if (number[0] == '+') {
        start = 1;
        if (number.size() == 1 || number[1] == '-' || number[1] == '+') return false;
    }
    double parsed = 0;
    const char* first = number.data() + start;
    const char* last = number.data() + number.size();
    const auto res = std::from_chars(first, last, parsed, std::chars_format::general);
    // The whole text must be used up: a second separator or a sign in the middle stops the parser
    // early and is refused here.
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool FloatInRange(std::string_view text, double& value, double min, double max) {
    double x = 0;
    if (!text.empty() && !TryStrToFloat(text, x)) {
        // Zero is the fallback only if both ends lie more than 0.001 away from it; a range of 0 to
        // 10 takes min, which is zero as well.
        value = min < -0.001 && max > 0.001 ? 0.0 : min;
        return false;
    }
    // An empty text arrives here as 0 and is still held to the range: with a minimum of 5 it gives
    // 5 and false.
    if (x < min) {
        value = min;
        return false;
    }
    if (x > max) {
        value = max;
        return false;
    }
    value = x;
    return true;
}
