#pragma once
#include <cstdint>
#include <string>

// Texts of durations, analog values and measuring units as the device views show them.

// "h:mm:ss,mmm", with the hours only above one hour and the minutes only when hours were
// written or more than a minute remains ("1:01,234", "5,000", "60:00,000").
std::string MsToTimeStr(uint32_t ms);

// Analog value types of a device message.
inline constexpr int32_t kAnalogInteger = 5;  // 32-bit signed integer
inline constexpr int32_t kAnalogSingle = 6;   // IEEE single in the 32 bits

// The value of type 5 or 6 as a number text; empty for other types.
std::string AnalogValueToStr(uint32_t AValue, int32_t AType);

// Flags of UnitCodeToStr.
inline constexpr int32_t kUnitTextUnit = 0x1;
inline constexpr int32_t kUnitTextPrefix = 0x2;

// The unit byte (decimal prefix in bits 5-7, unit in bits 0-4) as text: with flag bit 1
// the prefix ("k", "M", ... "u"), with bit 0 the unit ("%", "°C", ...).
std::string UnitCodeToStr(int32_t AUnit, int32_t AFlags);
