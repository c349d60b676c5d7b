#pragma once
#include <string>

// Dimmer level bytes: 0..200 in half percent; 252 "REG" and 254 "ACT". The kind byte
// that goes with a level: below $80 a brightness, $80..$BF and $C0..$FF two mired
// scales of a colour temperature.

// Colour temperature in kelvin of a level on the mired scale of a colour kind.
int LevelToKelvin(int level, int kind);
// The level as a number: percent for a brightness, kelvin for a colour temperature.
double LevelToValue(int level, int kind);
