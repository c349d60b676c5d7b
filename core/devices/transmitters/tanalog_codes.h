#pragma once
#include <cstdint>
#include <span>
#include <string>

class LanguageDocument;

// Codes of the analog input transmitter's configuration: object types, the input type code
// (bits 0-7 the input byte without its invert bit, bits 8-11 the transform it fixes), the
// transform, the transmission mode and the transmission period.

inline constexpr int32_t kTAnalogValueObjType = 84;    // value of a channel, an IEEE single
inline constexpr int32_t kTAnalogPercentObjType = 88;  // percentage of a channel
inline constexpr int32_t kTAnalogChannelCount = 2;     // channel k: value object k, percent object k + 2

// Measured quantity of an input type code (bits 0-2).
enum TTAnalogQuantity : int32_t {
    aqVoltage = 1,
    aqCurrent = 2,
    aqResistanceHigh = 3,
    aqResistanceLow = 4,
};

// What one raw count of a quantity is worth (volts, milliamperes or ohms), and the raw reading
// of the input's full scale; 0 and 65535 for a code without a known quantity.
struct TTAnalogRawScale {
    double UnitsPerCount = 0;
    int32_t FullScale = 0xFFFF;
};
TTAnalogRawScale TAnalogRawScale(int32_t inputType);

// Transform codes (bits 0-3 of configuration byte 3).
enum TTAnalogTransform : int32_t {
    atrNone = 0,
    atrPT1000 = 1,
    atrNI1000 = 2,
    atrFunction = 3,  // A * x + B
    atrTable1 = 4,
    atrTable2 = 5,
};

// Transmission modes as ((byte 1 AND $14) shl 8) OR (mode byte AND $0C).
enum TTAnalogTxMode : int32_t {
    atmNone = 8,
    atmAsync = 0x1400,
    atmSync = 0x1408,
    atmStatic = 0x1404,
};

// A code with the language key of its name; a code whose name is a fixed text has no key.
struct TTAnalogCodeName {
    int32_t Code;
    const char* Key;
    const char* FixedText;
};

// The named input types in the order the setup dialog lists them (the test type only while
// the debug mode is on), the transforms 0-5, and the modes None, Async, Sync, Static.
std::span<const TTAnalogCodeName> TAnalogInputTypes();
std::span<const TTAnalogCodeName> TAnalogTransforms();
std::span<const TTAnalogCodeName> TAnalogTxModes();
inline constexpr int32_t kTAnalogTestInputType = 0xE1;

// The name of a code of one of the lists (fixed text or the key's text); empty for a code the
// list does not hold.
std::string TAnalogCodeText(std::span<const TTAnalogCodeName> list, int32_t code, const LanguageDocument* doc);

// Text of a transmission period code 0-15 ("5 s" .. "15:00"); empty for another code.
std::string TAnalogPeriodText(int32_t code);
inline constexpr int32_t kTAnalogPeriodCount = 16;
