#pragma once
#include <string>
#include <string_view>

#include "core/setup/typed_value.h"

// The new-level controls of a dimmer channel's state group: a track bar 0..200 and an edit
// that shows the bar as a number (percent, or kelvin on a colour channel) and takes a typed one.

// The edit text of a bar position: percent with one decimal on a level channel; on a colour
// channel the colour temperature in kelvin with one decimal, or the "disabled" text at 0.
std::string DimmLevelEditText(int position, bool colour);

// The bar position for a typed number; false (level unchanged) when the text is no number.
// A level channel takes the smallest level whose half is not below the number (200 for anything
// above 100). A colour channel takes twice the number up to 100, the number itself up to 255
// (at most 200) and above that a colour temperature: the warmest level still at least that warm.
bool DimmEditTextToLevel(std::string_view text, bool colour, int& level);
// The same, saying what became of the text: no number, or one beyond the bar's ends (below 0,
// above 100 % on a level channel, colder than the coolest colour) that keeps the nearest end.
TTypedOutcome DimmTypedLevel(std::string_view text, bool colour, int& level);

// A spin step from `position`: up raises a level and lowers a colour position (towards cooler,
// never to 0), down the reverse; always within 0..200.
int DimmSpinStep(int position, bool up, bool colour);

// "reg" in any case (blanks around it allowed): the edit asks for the regulator level.
bool DimmEditIsReg(std::string_view text);
