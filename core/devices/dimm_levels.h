#pragma once
#include <cstdint>
#include <string>

// The logarithmic level curve of the dimmers: level 0..200 on a scale of 0..Max, where the
// device's own table runs from 0 to 800 (level 200). Levels of 200 and more give Max.
int DimmLogLevelScale(int Level, int Max);

// A level with the output voltage of a 0-10 V or 1-10 V channel. Kind is a text-kind word
// (DimmObjKind): bit 0 the percent text, bit 1 the output part, bit 2 "= " and bit 3 ">>   "
// before it; the channel's object type, family and characteristic choose the voltage (or, on a
// colour channel, the colour temperature).
std::string DimmLevelVoltText(int Level, uint32_t Kind);
