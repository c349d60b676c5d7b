/*
 * Turns time codes into display text: each lookup checks the code against its table, copies the
 * entry and swaps the decimal comma for the separator held in the program context. The manual-time
 * text has no table of its own and builds on the ramp lookup.
 */
#include "core/devices/actors/dimm_time_lists.h"

#include <array>
#include <string_view>

#include "core/model/program_context.h"

namespace {

constexpr std::array<std::string_view, kDimmRampCodes> kRampTimes = {
    "<0,5 s", "0,5 s", "1 s", "2 s", "5 s", "10 s", "15 s", "30 s",
    "45 s",   "1:00",  "1:30", "1:55", "2:20", "2:55", "4:05", "5:00",
};
// Index 0 is the fade code 0, which has no time of its own.
constexpr std::array<std::string_view, kDimmFadeCodes> kFadeTimes = {
    "",     "700 ms", "1 s",    "1,4 s", "2 s",    "2,8 s",  "4 s",    "5,7 s",
    "8 s",  "11,3 s", "16 s",   "22,6 s", "32 s",  "45,3 s", "64 s",   "90,5 s",
};
// Codes 0..3 are parenthesised, so code 3 gives "(2 s)" and code 4 plain "5 s".
constexpr int kParenthesisedManualTimes = 4;

// The lists are written with a decimal comma; shown with the user's separator.
std::string Localised(std::string_view text) {
    std::string s(text);
    // Every comma is replaced, so a table entry may use one only as its decimal mark.
    for (char& ch : s)
        if (ch == ',') ch = Ctx().decimalSeparator;
    return s;
}

bool InList(int code, int count) { return code >= 0 && code < count; }

}  // namespace

std::string DimmRampTimeText(int code) {
    return InList(code, kDimmRampCodes) ? Localised(kRampTimes[static_cast<size_t>(code)]) : std::string{};
}

std::string DimmManualTimeText(int code) {
    const std::string text = DimmRampTimeText(code);
    return code >= 0 && code < kParenthesisedManualTimes ? "(" + text + ")" : text;
}

std::string DimmFadeTimeText(int code) {
    return code > 0 && InList(code, kDimmFadeCodes) ? Localised(kFadeTimes[static_cast<size_t>(code)]) : std::string{};
}
