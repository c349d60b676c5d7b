/*
 * Checks the conversions between calendar fields, day numbers and Unix seconds, and the weekday
 * taken from a day number. A day number counts days from 30 December 1899, with the time of day as
 * its fraction. One table is run in both directions; other tests cover leap years, values out of
 * range and rounding.
 */
#include "core/platform/date_time.h"

#include <gtest/gtest.h>

namespace VORNA_UNITY_ID {

namespace {

struct DateTimeCase {
    CalendarTime calendar;
    TDateTime value;
};

// Before the epoch the whole part counts back but the fraction still counts forward: -1.25 is one
// day back, then a quarter day on, so 6:00 on the 29th.
const DateTimeCase kCases[] = {
    {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
    {{1899, 12, 31, 0, 0, 0, 0}, 1.0},
    {{1899, 12, 29, 6, 0, 0, 0}, -1.25},
    {{1900, 1, 1, 12, 0, 0, 0}, 2.5},
    {{1970, 1, 1, 0, 0, 0, 0}, 25569.0},
    {{2024, 2, 28, 0, 0, 0, 0}, 45350.0},
    {{2024, 2, 29, 18, 0, 0, 0}, 45351.75},
    {{2024, 3, 1, 0, 0, 0, 0}, 45352.0},
    {{2023, 3, 1, 0, 0, 0, 0}, 44986.0},
    {{2026, 12, 12, 23, 59, 59, 999}, 46368.0 + 86399999.0 / 86400000.0},
};

TEST(DateTime, CalendarConversionsBothWays) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_NEAR(CalendarToDateTime(c.calendar), c.value, 1e-9);
        EXPECT_EQ(DateTimeToCalendar(c.value), c.calendar);
    }
}

TEST(DateTime, LeapDaysFollowTheGregorianRules) {
    EXPECT_TRUE(EncodeDate(2024, 2, 29).has_value());
    EXPECT_TRUE(EncodeDate(2000, 2, 29).has_value());
    // 1900 divides by 100 but not by 400, so it is no leap year, while 2000 is.
    EXPECT_FALSE(EncodeDate(1900, 2, 29).has_value());
    EXPECT_FALSE(EncodeDate(2023, 2, 29).has_value());
    EXPECT_EQ(*EncodeDate(2024, 3, 1) - *EncodeDate(2024, 2, 28), 2);
}

TEST(DateTime, InvalidInputGivesNoValue) {
    EXPECT_FALSE(TryCalendarToDateTime({2024, 13, 1, 0, 0, 0, 0}).has_value());
    EXPECT_FALSE(TryCalendarToDateTime({2024, 1, 1, 24, 0, 0, 0}).has_value());
    EXPECT_EQ(DateTimeToCalendar(1e300), CalendarTime{}) << "out of range falls back to the epoch";
    // Beyond the 64-bit range a conversion to whole days would be undefined (a damaged save date).
    for (const TDateTime far : {2.30601e+91, -1e300, 9.3e18, -9.3e18, 4.0e6, -694000.0, 2958466.0})
        EXPECT_EQ(DateTimeToCalendar(far), CalendarTime{}) << far;
    // Day 2958465 is the last one accepted; 2958466, in the list above, is already refused.
    EXPECT_EQ(DateTimeToCalendar(2958465.5), (CalendarTime{9999, 12, 31, 12, 0, 0, 0})) << "the last day stays";
}

TEST(DateTime, FractionsRoundToMilliseconds) {
    const TDateTime t = 45351.0 + (3600.0 * 13 + 60 * 7 + 9.4996) / 86400.0;
    EXPECT_EQ(DateTimeToCalendar(t), (CalendarTime{2024, 2, 29, 13, 7, 9, 500}));
    // Only about 9 microseconds are missing to midnight, so rounding fills the day and must carry
    // into the date, here from 29 February to 1 March.
    EXPECT_EQ(DateTimeToCalendar(45351.9999999999), (CalendarTime{2024, 3, 1, 0, 0, 0, 0}));
    // Day 25569 is 1 January 1970, and two and a half days more give 25571.5.
    EXPECT_NEAR(UnixSecondsToDateTime(86400.0 * 2 + 43200.0), 25571.5, 1e-12);
    EXPECT_NEAR(DateTimeToUnixSeconds(25571.5), 86400.0 * 2 + 43200.0, 1e-6);
}

}  // namespace

// Monday is 0 and day 0 was a Saturday, 5, so day 2 gives (2 + 5) mod 7 = 0, the Monday of 1
// January 1900.
TEST(DateTime, WeekDayCountsFromMonday) {
    struct Case {
        CalendarTime calendar;
        int weekDay;
    };
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 5},       // the epoch: a Saturday
        {{1899, 12, 29, 6, 0, 0, 0}, 4},       // before the epoch the fraction still counts forward
        {{1900, 1, 1, 0, 0, 0, 0}, 0},
        {{2024, 2, 29, 23, 59, 59, 999}, 3},   // a Thursday to its last millisecond
        {{2024, 3, 3, 12, 0, 0, 0}, 6},        // a Sunday
        {{2024, 3, 4, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weekDay);
        EXPECT_EQ(WeekDayFromMonday(CalendarToDateTime(c.calendar)), c.weekDay);
    }
    EXPECT_EQ(WeekDayFromMonday(1e300), 5) << "a damaged time counts as the epoch, never as an overflow";
}

}  // namespace VORNA_UNITY_ID
