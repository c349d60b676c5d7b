#include "core/devices/actors/add_time_coupling.h"

#include <algorithm>

#include "core/model/time_codes.h"

int32_t StepLinkTenths(int32_t tenths, bool up) {
    uint32_t v = static_cast<uint32_t>(std::max(tenths, 0));
    StepTimeValue(v, 10, up);
    return static_cast<int32_t>(std::min<uint32_t>(v, INT32_MAX));
}

void KeepAddTimeBelowMax(int32_t& addTime, int32_t maxTime) {
    if (addTime >= maxTime) addTime = StepLinkTenths(maxTime, false);
}

void KeepMaxTimeAboveAdd(int32_t& maxTime, int32_t addTime, int32_t maxLimit) {
    if (addTime >= maxTime) maxTime = std::min(StepLinkTenths(addTime, true), maxLimit);
}
