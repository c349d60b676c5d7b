#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/date_time.h"

// Durations as texts, and the one-byte device time codes. A time code is 0 for
// "not set", 1..127 an entry of the device time table, and 128..255 either a
// table entry times ten or (mode 2) a direct count of tenths.

// Entry 0..127 of the device time table, in tenths of a second (0 outside the table).
int32_t TimeTableTenths(int index);

// Tenths of a second of a device time code; code 0 gives `defaultTenths`.
int32_t TimeCodeToTenths(uint8_t code, int mode, int32_t defaultTenths);
// The time code of a duration: the exact entry, else the nearer one (lossy).
uint8_t TenthsToTimeCode(int64_t tenths, int mode);

// "h:mm:ss.d" style text of a number of seconds.
std::string SecondsToTimeText(double seconds, int decimals, bool showUnit);
// The seconds alone in fixed format (4, decimals); "0" for 0 or less.
std::string SecondsToText(double seconds, int decimals);
// Days, hours, minutes, seconds and milliseconds of a duration, at most `maxParts` of them.
std::string TenthsToDurationText(int64_t tenths, bool compact, int maxParts);
// One step of a time spin control; the step grows with the value.
bool StepTimeValue(uint32_t& value, uint32_t unit, bool up);

// Milliseconds of the day of a time value.
int32_t TimeToMsOfDay(TDateTime time);
// The time value of seconds plus milliseconds (milliseconds of 1000 and more carry
// into the seconds); 0 for 24 hours or more, which a time of day cannot hold.
TDateTime SecMsToTime(int64_t seconds, int64_t ms);

// A duration typed as "h:m:s", "m:s" or "s" (each part a number in the user's
// locale; a trailing ":" changes nothing), or as seconds followed by their unit, the
// form the program shows a short time in ("10 s", "10s", "0,5 S"), in seconds; false
// (seconds unchanged) when a part is no number, there are more than three, or the
// unit follows a form with ":".
bool TextToSeconds(std::string_view text, double& seconds);

// The number of a duration typed with the seconds unit ("s" or "S", blanks around it
// dropped); none for a text without it.
std::optional<std::string_view> SecondsBeforeUnit(std::string_view text);
