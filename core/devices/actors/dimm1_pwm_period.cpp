/*
 * Builds the items of the PWM period chooser and the caption text of a period code; both use one
 * scale, on which codes below 128 count 800 ms steps and higher ones count minutes.
 */
#include "core/devices/actors/dimm1_pwm_period.h"

#include <utility>

#include "core/model/language.h"
#include "core/model/number_format.h"

namespace {

constexpr int kMinutesFrom = 128;
constexpr int kLargestCode = 255;

constexpr std::pair<const char*, int> kPeriods[] = {
    {"800 ms", 1},   {"10 s", 13},    {"20 s", 25},    {"30 s", 37},    {"1 min", 129},
    {"2 min", 130},  {"3 min", 131},  {"5 min", 133},  {"10 min", 138}, {"15 min", 143},
    {"30 min", 158}, {"45 min", 173}, {"60 min", 188}, {"120 min", 248},
};

}  // namespace

std::vector<ComboListItem> DimmPwmPeriodItems(const LanguageDocument* lng) {
    std::vector<ComboListItem> items{{LngText(lng, "Dimm/Config/PWMChange"), kDimmPwmPeriodInvite}};
    for (const auto& [text, code] : kPeriods) items.push_back({text, code});
    return items;
}

std::string DimmPwmPeriodText(int code) {
    // Also covers the -1 that the model holds when the device has no period byte.
    if (code <= 0 || code > kLargestCode) return {};
    // Steps of 800 ms, shown in whole seconds.
    if (code < kMinutesFrom) return " (" + std::to_string(DelphiRound(code * 0.8)) + " s)";
    // Code 138 gives " (10 min)"; below the border, code 13 is 10.4 s and shows as " (10 s)".
    return " (" + std::to_string(code - kMinutesFrom) + " min)";
}
