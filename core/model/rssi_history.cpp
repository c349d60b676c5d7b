#include "core/model/rssi_history.h"

#include <cmath>

int64_t RssiAgeMs(TDateTime now, TDateTime time) {
    const double ms = (now - time) * kMsPerDay;
    // Ages beyond a day only ever read as "old".
    if (!(ms < kMsPerDay)) return static_cast<int64_t>(kMsPerDay);
    if (!(ms > -kMsPerDay)) return -static_cast<int64_t>(kMsPerDay);
    return std::llround(ms);
}

int RssiAgeDigit(TDateTime now, TDateTime time) {
    const int64_t ms = RssiAgeMs(now, time);
    if (ms <= 0) return 0;
    // Whole minutes, halves to even; counted in milliseconds so that the rounding of the
    // day fraction cannot tip a half either way.
    int64_t minutes = ms / 60000;
    const int64_t rest = ms % 60000;
    if (rest > 30000 || (rest == 30000 && (minutes & 1))) ++minutes;
    return minutes > 15 ? 15 : static_cast<int>(minutes);
}

TDateTime RssiImportBaseTime() { return CalendarToDateTime(CalendarTime{2020, 1, 1, 0, 0, 0, 0}); }
