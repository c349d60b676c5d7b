#include "core/platform/date_time.h"

#include <cmath>

namespace {

// Days from 0001-01-01 (proleptic Gregorian) to the epoch 1899-12-30.
constexpr int64_t kEpochDayNumber = 693593;

int64_t DayNumber(int year, int month, int day) {
    // Days since 0001-01-01 for a valid date.
    static const int cumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int64_t y = year - 1;
    int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + cumulative[month - 1] + (day - 1);
    if (month > 2 && IsLeapYear(year)) ++n;
    return n;
}

void DayNumberToDate(int64_t n, int& year, int& month, int& day) {
    // n is days since 0001-01-01 (0-based).
    constexpr int64_t d400 = 146097, d100 = 36524, d4 = 1461;
    int64_t y = 1;
    y += (n / d400) * 400;
    n %= d400;
    int64_t c = n / d100;
    if (c == 4) c = 3;
    y += c * 100;
    n -= c * d100;
    y += (n / d4) * 4;
    n %= d4;
    int64_t q = n / 365;
    if (q == 4) q = 3;
    y += q;
    n -= q * 365;
    year = static_cast<int>(y);
    month = 1;
    while (n >= DaysInMonth(year, month)) {
        n -= DaysInMonth(year, month);
        ++month;
    }
    day = static_cast<int>(n) + 1;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

std::optional<int32_t> EncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return std::nullopt;
    return static_cast<int32_t>(DayNumber(year, month, day) - kEpochDayNumber);
}

std::optional<double> EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        return std::nullopt;
    const int64_t ms = ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return static_cast<double>(ms) / kMsPerDay;
}

std::optional<TDateTime> TryCalendarToDateTime(const CalendarTime& c) {
    const auto date = EncodeDate(c.year, c.month, c.day);
    const auto time = EncodeTime(c.hour, c.minute, c.second, c.millisecond);
    if (!date || !time) return std::nullopt;
    // Before the epoch the time of day is added away from zero.
    return *date >= 0 ? *date + *time : *date - *time;
}

TDateTime CalendarToDateTime(const CalendarTime& c) { return TryCalendarToDateTime(c).value_or(0.0); }

CalendarTime DateTimeToCalendar(TDateTime t) {
    CalendarTime c;
    // Only the years 0001..9999 have a calendar date; a value far outside (a damaged file) must
    // not reach the integer conversions below.
    if (!std::isfinite(t) || std::fabs(t) > 4.0e6) return c;
    // Milliseconds since the epoch, with the pre-epoch fraction counted forward from midnight.
    double whole = std::trunc(t);
    double frac = std::fabs(t - whole);
    int64_t msOfDay = static_cast<int64_t>(std::llround(frac * kMsPerDay));
    int64_t days = static_cast<int64_t>(whole);
    if (msOfDay >= static_cast<int64_t>(kMsPerDay)) {
        msOfDay -= static_cast<int64_t>(kMsPerDay);
        days += t >= 0 ? 1 : -1;
    }
    const int64_t dayNumber = days + kEpochDayNumber;
    if (dayNumber < 0 || dayNumber > 3652058) return c;  // outside 0001..9999
    DayNumberToDate(dayNumber, c.year, c.month, c.day);
    c.millisecond = static_cast<int>(msOfDay % 1000);
    msOfDay /= 1000;
    c.second = static_cast<int>(msOfDay % 60);
    msOfDay /= 60;
    c.minute = static_cast<int>(msOfDay % 60);
    c.hour = static_cast<int>(msOfDay / 60);
    return c;
}

int WeekDayFromMonday(TDateTime t) {
    // Through the calendar date, so that the day is the one the time is shown with; the
    // epoch 1899-12-30 was a Saturday.
    const CalendarTime c = DateTimeToCalendar(t);
    const int64_t day = EncodeDate(c.year, c.month, c.day).value_or(0);
    return static_cast<int>(((day + 5) % 7 + 7) % 7);
}

TDateTime UnixSecondsToDateTime(double unixSeconds) {
    // 1970-01-01 is day 25569.
    return 25569.0 + unixSeconds / 86400.0;
}

double DateTimeToUnixSeconds(TDateTime t) { return (t - 25569.0) * 86400.0; }
