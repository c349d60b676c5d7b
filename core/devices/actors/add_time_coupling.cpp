/*
 * Keeps an added time below the timer's maximum by moving whichever value was not just edited, or
 * the typed one itself, by one spin step.
 */
#include "core/devices/actors/add_time_coupling.h"

#include <algorithm>

#include "core/model/time_codes.h"
#include "core/setup/link_editor_times.h"

int32_t StepLinkTenths(int32_t tenths, bool up) {
    uint32_t v = static_cast<uint32_t>(std::max(tenths, 0));
    StepTimeValue(v, 10, up);
    // Capped before the cast, so a large unsigned result cannot turn negative.
    return static_cast<int32_t>(std::min<uint32_t>(v, INT32_MAX));
}

void KeepAddTimeBelowMax(int32_t& addTime, int32_t maxTime) {
    if (addTime >= maxTime) addTime = StepLinkTenths(maxTime, false);
}

void KeepMaxTimeAboveAdd(int32_t& maxTime, int32_t addTime, int32_t maxLimit) {
    if (addTime >= maxTime) maxTime = std::min(StepLinkTenths(addTime, true), maxLimit);
}

TTypedOutcome TakeAddTime(std::string_view typed, int32_t min, int32_t max, int32_t maxTime,
                          const std::function<std::string(int64_t)>& text, int32_t& addTime) {
    TTypedOutcome outcome = TakeTypedTime(typed, min, max, RoundedTenths, text, addTime);
    // Remembered after the range check, so a difference below can only come from the maximum time.
    // The message then names the lowered value as the upper limit.
    const int32_t taken = addTime;
    KeepAddTimeBelowMax(addTime, maxTime);
    if (outcome.Read() && addTime != taken) outcome = TypedKept(typed, text(min), text(addTime), text(addTime));
    return outcome;
}
