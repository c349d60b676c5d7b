#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Number texts in the fixed formats the stored files and the device views expect,
// with the decimal separator of the program context.

// Nearest integer, halves to the even neighbour (the rounding the stored figures were made with).
int64_t DelphiRound(double x);

// The value rounded to `precision` significant digits and shown with `digits`
// digits after the decimal separator (missing digits are zeros); a value whose
// integer part needs more than `precision` digits is shown in scientific form
// ("1.23457E6"). Halves of the last kept digit round away from zero.
std::string FloatToStrFixed(double x, int precision, int digits);

// The shortest text of the value rounded to `precision` significant digits (no trailing
// zeros); scientific form ("1.5E-7", "1E20") when the integer part needs more than
// `precision` digits or the magnitude is below 0.00001.
std::string FloatToStrGeneral(double x, int precision);

// A stored single in the general format with at most `precision` significant digits: the
// fewest digits that read back as the same single, so a typed 0.3 shows as "0.3" and not with
// the noise of its binary form ("0.30000001").
std::string SingleToStrGeneral(float x, int precision);
// The text of a stored single for an edit, which must read back as the same value: the fewest
// digits up to `precision` that do, else the nine that always do (NaN and infinities as
// FloatToStrGeneral gives them).
std::string SingleToEditText(float x, int precision);

// Fixed formats chosen by the magnitude of the value.
std::string FloatToAutoStr(double x);
std::string FloatToAutoStrFine(double x);
std::string FloatToAutoStrTiny(double x);

// A number typed in the user's locale: optional blanks around it, a sign, digits
// with the context's decimal separator and an optional exponent. False (value
// unchanged) for anything else, also for a value beyond the double range.
bool TryStrToFloat(std::string_view text, double& value);

// A number typed into a field with the range min..max: an empty text counts as 0.
// A number within the range is taken (true); below or above it gives the nearer
// end (false). A text that is no number gives 0 when the range holds 0, else min (false).
bool FloatInRange(std::string_view text, double& value, double min, double max);
