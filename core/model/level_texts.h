#pragma once
#include <string>
#include <string_view>

// Dimmer level bytes: 0..200 in half percent; 252 "REG" and 254 "ACT". The kind byte
// that goes with a level: below $80 a brightness, $80..$BF and $C0..$FF two mired
// scales of a colour temperature.

// 0..199 as "49,5 %" with the context's decimal separator, 200 "100 %"; other
// values (REG, ACT ...) as the language's percent texts.
std::string LevelToPercentText(int level);
// A brightness as LevelToPercentText; a colour temperature as "3968 K", with its
// ends and special values as the language's texts.
std::string LevelToText(int level, int kind);
// Colour temperature in kelvin of a level on the mired scale of a colour kind.
int LevelToKelvin(int level, int kind);
// The level as a number: percent for a brightness, kelvin for a colour temperature.
double LevelToValue(int level, int kind);

// A percentage as a dimmer level: rounded 2 x percent, limited to 0..200.
int PercentToLevel(double percent);
// A percentage typed in the user's locale as a dimmer level; false (level
// unchanged) when the text is no number.
bool PercentTextToLevel(std::string_view text, int& level);
