/*
 * Formats a date and time in day-first order with zero-padded fields, so 5 March begins "05.03.".
 */
#include "core/platform/date_time_text.h"

#include <cstdio>

std::string DottedDateTimeText(TDateTime t) {
    const CalendarTime c = DateTimeToCalendar(t);
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", c.day, c.month, c.year, c.hour, c.minute,
                  c.second);
    return text;
}
