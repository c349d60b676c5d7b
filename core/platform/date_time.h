#pragma once
#include <cstdint>
#include <optional>

// Wall time as the files and texts of the system store it: days since
// 1899-12-30 00:00 as a double; the fraction is the time of day. For days
// before the epoch the fraction still counts forward from midnight
// (-1.25 is 1899-12-29 06:00), as the stored files expect.
using TDateTime = double;

inline constexpr double kMsPerDay = 86400000.0;

struct CalendarTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const CalendarTime&) const = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Whole days from the epoch for a calendar date; nullopt for an invalid date.
std::optional<int32_t> EncodeDate(int year, int month, int day);
// Fraction of a day; nullopt for an invalid time.
std::optional<double> EncodeTime(int hour, int minute, int second, int millisecond);

// Calendar time to TDateTime (an invalid calendar time gives nullopt).
std::optional<TDateTime> TryCalendarToDateTime(const CalendarTime& c);
// As above, 0 for an invalid calendar time.
TDateTime CalendarToDateTime(const CalendarTime& c);
// TDateTime to calendar time, rounded to the nearest millisecond.
CalendarTime DateTimeToCalendar(TDateTime t);
// The day of the week, counted from Monday: 0 = Monday .. 6 = Sunday.
int WeekDayFromMonday(TDateTime t);

// Seconds since 1970-01-01 00:00 UTC treated as a plain calendar clock (no zone applied).
TDateTime UnixSecondsToDateTime(double unixSeconds);
double DateTimeToUnixSeconds(TDateTime t);
