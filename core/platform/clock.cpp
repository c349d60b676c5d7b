/*
 * Reads the steady clock for ticks and the system clock for local calendar time, keeping no state
 * between calls.
 */
#include "core/platform/clock.h"

#include <chrono>
#include <ctime>

uint32_t RealClock::TickMs() const {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so 4294967296 ms reads as 0.
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TDateTime RealClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Seconds and milliseconds both come from this one count, so they agree: 1500 gives 1 and 500.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    CalendarTime c;
    c.year = local.tm_year + 1900;
    c.month = local.tm_mon + 1;
    c.day = local.tm_mday;
    c.hour = local.tm_hour;
    c.minute = local.tm_min;
    c.second = local.tm_sec;
    c.millisecond = static_cast<int>(ms % 1000);
    return CalendarToDateTime(c);
}
