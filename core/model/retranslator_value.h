#pragma once
#include <cstdint>
#include <string>

// The 24-bit retranslator value of a device (base memory bytes 29-31): bits 22-23 01 on,
// 10 off; bits 16-17 its form; bits 5-15 the retranslator group; bits 3-4 the number
// (0..2, 3 none) and bits 0-2 the number's one-hot mark.
inline constexpr int32_t kRetrFactoryValue = 0x420000;
inline constexpr int32_t kRetrObjectType = 15;

// Bits 22-23 of the value are 01.
bool RetrIsOn(int32_t v);
// Switched on (or off) with a form of 01 or 10 but no group and number yet: these are
// completed from the device ID.
bool RetrIsEmpty(int32_t v);
// "group/number" of a value that is on; with names the number as its language text.
std::string RetrConfigToText(int32_t v, bool withNames);
