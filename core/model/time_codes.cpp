/*
 * Maps durations in tenths of a second to one-byte codes and back through a table computed at
 * compile time, and turns durations into text and typed text into seconds. Encoding and decoding
 * read the same table, and a code has its meaning only together with the mode it was made for. The
 * text and time-of-day routines do not use the table. Nothing here changes shared state.
 */
#include "core/model/time_codes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/model/number_format.h"

namespace {

constexpr int kTableSize = 128;
// Must equal ComputeEntry(127), 39000 + 3000 * 8, as TenthsToTimeCode chooses between plain and
// tenfold entries by it.
constexpr int32_t kLastEntry = 63000;
constexpr int32_t kLastEntryTimesTen = kLastEntry * 10;

// Entries in tenths, in runs whose steps widen from 10 to 3000; index 40 gives 1950, or 195 s.
// Values must keep rising with the index, since NearestEntry stops at the first one not below its
// value.
constexpr int32_t ComputeEntry(int i) {
    if (i == 0) return 5;
    if (i <= 10) return 10 * i;
    if (i == 11) return 120;
    if (i == 12) return 150;
    if (i <= 33) return 200 + 50 * (i - 13);
    if (i <= 39) return 1300 + 100 * (i - 34);
    if (i <= 63) return 1950 + 150 * (i - 40);
    if (i <= 85) return 5700 + 300 * (i - 64);
    if (i <= 111) return 12600 + 600 * (i - 86);
    if (i <= 118) return 28800 + 1200 * (i - 112);
    return 39000 + 3000 * (i - 119);
}

constexpr std::array<int32_t, kTableSize> kTable = [] {
    std::array<int32_t, kTableSize> t{};
    for (int i = 0; i < kTableSize; ++i) t[static_cast<size_t>(i)] = ComputeEntry(i);
    return t;
}();

int32_t Entry(int i, int32_t scale) { return kTable[static_cast<size_t>(i)] * scale; }

// Index of the entry (from `first`, scaled) exactly at the value, else the nearer of the
// first entry above it and the one before; the one before only when strictly nearer.
// The second member tells whether the match was exact.
std::pair<int, bool> NearestEntry(int64_t value, int first, int32_t scale) {
    // The loop stops at the last index, so a value past the table yields 127. At scale 1, 134 lies
    // nearer to 120 (index 11), while 135 is a tie with 150 and takes index 12.
    int i = first;
    while (i < kTableSize - 1 && Entry(i, scale) < value) ++i;
    if (Entry(i, scale) == value) return {i, true};
    if (i > first && value - Entry(i - 1, scale) < Entry(i, scale) - value) return {i - 1, false};
    return {i, false};
}

}  // namespace

int32_t TimeTableTenths(int index) {
    return index >= 0 && index < kTableSize ? kTable[static_cast<size_t>(index)] : 0;
}

// Codes from 128 up depend on the mode. Code 138 is entry 10 in mode 0 (100 tenths), ten times
// that in mode 1 (1000), and a direct count of 10 in mode 2. Code 200 lies past the direct counts,
// so mode 2 reads it as entry 72 times ten, 81000.
int32_t TimeCodeToTenths(uint8_t code, int mode, int32_t defaultTenths) {
    if (code == 0) return defaultTenths;
    if (code < 128) return kTable[code];
    const int index = code & 127;
    if (mode == 0) return Entry(index, 1);
    if (mode == 2 && code < 192) return code & 63;
    return Entry(index, 10);
}

uint8_t TenthsToTimeCode(int64_t tenths, int mode) {
    if (tenths <= 0) return 0;
    if (tenths <= kLastEntry) {
        const auto [index, exact] = NearestEntry(tenths, 0, 1);
        // Durations below 64 fit the six bits of a direct count, so mode 2 keeps 37 tenths exactly
        // as code 165. Exact table entries keep their plain code.
        if (!exact && mode >= 2 && tenths < 64) return static_cast<uint8_t>(128 + tenths);
        return static_cast<uint8_t>(index);
    }
    // Mode 0 decodes without the factor of ten, so 127 is the longest duration it can express.
    if (mode == 0) return 127;
    if (tenths > kLastEntryTimesTen) return 255;
    // Searching from entry 64 keeps the code at 192 or more, clear of the direct counts of mode 2.
    // For 100000 tenths the nearest is entry 78 (99000), giving code 206.
    return static_cast<uint8_t>(128 + NearestEntry(tenths, 64, 10).first);
}

std::string SecondsToTimeText(double seconds, int decimals, bool showUnit) {
    std::string s;
    // Beyond any real duration the whole-second counts below would overflow.
    double rest = std::isfinite(seconds) ? std::clamp(seconds, -1e15, 1e15) : 0.0;
    bool written = false;

    const int64_t hours = static_cast<int64_t>(std::trunc(rest)) / 3600;
    if (hours > 0) {
        s += std::to_string(hours) + ":";
        rest -= static_cast<double>(hours) * 3600;
        written = true;
    }
    const int64_t minutes = static_cast<int64_t>(std::trunc(rest)) / 60;
    if (minutes > 0) {
        s += (written && minutes < 10 ? "0" : "") + std::to_string(minutes) + ":";
        rest -= static_cast<double>(minutes) * 60;
        written = true;
    } else if (written) {
        // Zero minutes after hours still hold their place: 3605 s starts with "1:00:".
        s += "00:";
    }
    if (written) {
        showUnit = false;
        // A remainder of whole seconds keeps "1:02:05" free of ".00".
        if (rest - std::trunc(rest) < 0.008) decimals = 0;
    }
    // Zero, negative and non-finite input has no hours or minutes and ends up as a plain "0", with
    // the unit if asked for.
    if (rest > 0) {
        if (written && rest < 10) s += '0';
        s += FloatToStrFixed(rest, 4, decimals);
    } else {
        s += written ? "0" + FloatToStrFixed(0, 4, decimals) : "0";
    }
    if (showUnit) s += " s";
    return s;
}

std::string SecondsToText(double seconds, int decimals) {
    if (seconds <= 0) return "0";
    return FloatToStrFixed(seconds, 4, decimals);
}

// Takes the largest nonzero unit first and cuts what exceeds `maxParts` without rounding: 36610
// tenths, compact, with two parts give "1h1m". The spaced form puts a blank before each part, the
// first included.
std::string TenthsToDurationText(int64_t tenths, bool compact, int maxParts) {
    if (tenths <= 0) return {};
    const std::array<int64_t, 5> values{tenths / 864000, tenths / 36000 % 24, tenths / 600 % 60,
                                        tenths / 10 % 60, tenths % 10 * 100};
    static constexpr std::array<const char*, 5> kUnits{"d", "h", "m", "s", "ms"};
    maxParts = std::max(maxParts, 1);

    std::string s;
    int written = 0;
    for (size_t i = 0; i < values.size() && written < maxParts; ++i) {
        // Only leading zeros are skipped; later ones are written and count as parts, so 36000
        // tenths with three parts give "1h0m0s".
        if (written == 0 && values[i] == 0) continue;
        if (compact) s += std::to_string(values[i]) + kUnits[i];
        else s += " " + std::to_string(values[i]) + " " + kUnits[i];
        ++written;
    }
    return s;
}

bool StepTimeValue(uint32_t& value, uint32_t unit, bool up) {
    uint32_t step = 60 * unit;
    if (value < 30 * unit) step = 1;
    else if (value < 60 * unit) step = unit;
    else if (value < 120 * unit) step = 2 * unit;
    else if (value < 900 * unit) step = 5 * unit;
    else if (value < 1800 * unit) step = 15 * unit;
    else if (value < 3600 * unit) step = 30 * unit;
    if (step == 0) step = 1;  // a unit of 0 would divide by zero below

    // Unsigned values would wrap below zero, so stepping down stops at 0.
    if (up) value += step;
    else value = value > step ? value - step : 0;
    // Snaps down to a multiple of the step: with unit 1, 127 steps up by 5 to 132 and lands on
    // 130.
    value = value / step * step;
    return true;
}

int32_t TimeToMsOfDay(TDateTime time) {
    const double ms = std::fabs(time) * kMsPerDay;
    if (!std::isfinite(ms)) return 0;
    // Rounding comes before the remainder, so a time that rounds up to a full day gives 0 and not
    // kMsPerDay. With the sign dropped above, -1.25 and 1.25 both give a quarter of a day.
    return static_cast<int32_t>(std::fmod(std::nearbyint(ms), kMsPerDay));
}

TDateTime SecMsToTime(int64_t seconds, int64_t ms) {
    if (seconds < 0 || ms < 0) return 0;
    const int64_t total = seconds + ms / 1000;
    // Tested after the carry: 86399 s plus 1000 ms is a full day and gives 0.
    if (total >= 86400) return 0;
    const auto t = EncodeTime(static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60),
                              static_cast<int>(total % 60), static_cast<int>(ms % 1000));
    return t.value_or(0);
}

// The result is a view into `text` and must not outlive its characters. For "s" alone it is an
// empty view, not nullopt.
std::optional<std::string_view> SecondsBeforeUnit(std::string_view text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::string_view number = text;
    while (!number.empty() && blank(number.back())) number.remove_suffix(1);
    if (number.empty() || (number.back() != 's' && number.back() != 'S')) return std::nullopt;
    number.remove_suffix(1);
    while (!number.empty() && blank(number.back())) number.remove_suffix(1);
    return number;
}

bool TextToSeconds(std::string_view text, double& seconds) {
    // Seconds with their unit, as the program shows a time below a minute.
    if (const std::optional<std::string_view> number = SecondsBeforeUnit(text)) {
        double value = 0;
        if (number->find(':') != std::string_view::npos || !TryStrToFloat(*number, value)) return false;
        seconds = value;
        return true;
    }
    if (!text.empty() && text.back() == ':') text.remove_suffix(1);
    double parts[3] = {};
    int count = 0;
    for (;;) {
        const size_t colon = text.find(':');
        // Checked before parsing, so a fourth part never writes past `parts`.
        if (count == 3) return false;
        if (!TryStrToFloat(text.substr(0, colon), parts[count])) return false;
        ++count;
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    double total = 0;
    // Each further part shifts the earlier ones up by 60: "1:02:05" runs 1, 62, 3725.
    for (int i = 0; i < count; ++i) total = total * 60 + parts[i];
    seconds = total;
    return true;
}
