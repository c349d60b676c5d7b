#pragma once
#include <string>

// The time lists of the dimmer dialogs, with the program's decimal separator.

// Entries of the ramp code list (rise and decay codes 0..15); the manual-time list is the same
// list with its four shortest entries in parentheses.
inline constexpr int kDimmRampCodes = 16;
// Codes of the fade-time list (the DALI fade times), 1..15; 0 is "Auto" or none.
inline constexpr int kDimmFadeCodes = 16;

// "<0,5 s" .. "5:00"; empty outside 0..15.
std::string DimmRampTimeText(int code);
// "(<0,5 s)" .. "(2 s)", then as the ramp list; empty outside 0..15.
std::string DimmManualTimeText(int code);
// "700 ms" .. "90,5 s" for 1..15; empty otherwise.
std::string DimmFadeTimeText(int code);
