#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/model/cfg_record.h"

class ICfgRecEditorPort;
class TTOLKElement;

// The own-luminaire correction table of a second-generation regulator: for the outputs 0 %,
// 10 % .. 100 % the light its own luminaire adds at the sensor, as the pair (A, B) of 16-bit
// device floats whose difference B - A is the correction. It is the configuration record of
// type 2, index 1 (46 bytes, 44 data bytes, point i in bytes 4i..4i+3, each word low byte first).

struct TLuvo2CorrPoint {
    uint16_t A;
    uint16_t B;
};

inline constexpr int32_t kLuvo2CorrPoints = 11;
// Type 2, index 1, 46 bytes, as GetOrAddCfgRec reads it, and the mode it is asked with.
inline constexpr uint32_t kLuvo2CorrRecType = 0x2E0102;
inline constexpr int32_t kLuvo2CorrRecMode = 257;
// The correction at 100 % of the default table.
inline constexpr double kLuvo2DefaultCorrValue = 411.8;

// The table a luminaire of the usual kind gives (0.86/5.699 lx at 10 % up to 101.156/513 lx).
inline constexpr std::array<TLuvo2CorrPoint, kLuvo2CorrPoints> kLuvo2DefaultCorrTable{{
    {0x0000, 0x0000},
    {0x8DC2, 0xA366},
    {0x927A, 0xA766},
    {0x948F, 0xA968},
    {0x9DAE, 0xB0D5},
    {0xA48A, 0xB868},
    {0xABD4, 0xBF7F},
    {0xB30B, 0xC656},
    {0xB9F9, 0xCCC0},
    {0xC004, 0xD227},
    {0xC4A5, 0xD804},
}};

// Generators of the table: 1 linear, 2 exponential (the logarithmic dimming curve over the
// whole range), 3 the same curve from its level 54, 4 the default table, 5 the default table
// scaled to the value.
enum TLuvo2CorrGenType : int32_t {
    cgtLinear = 1,
    cgtExponential = 2,
    cgtExponential55 = 3,
    cgtDefault = 4,
    cgtParametric = 5,
};

// The pair of point i (0..10) that generator GenType makes for the correction Value at 100 %.
TLuvo2CorrPoint Luvo2CorrPoint(int32_t GenType, double Value, int32_t i);

struct TLuvo2CorrGenResult {
    // The record was added to the list (the caller marks its list changed and refreshes).
    bool RecordAdded = false;
    // Points written into the record.
    int32_t PointsWritten = 0;
};

// Fills the correction record of the caller's list from one value: nothing for GenType 0 or
// less or when the device does not have the new layout (IsNewLayout); the record is found or
// added (asking the user for room when the memory is full); the value is the number in Value
// up to its first blank (locale format), 411.8 for the default table, and nothing is written
// unless it is further than 0.001 from 0. Only the points that fit the record's data are written.
TLuvo2CorrGenResult GenerateCorrTable(ICfgRecEditorPort& editor, TTOLKElement* Prvek, TTOLKCfgRecord::Head& CfgRec,
                                      bool IsNewLayout, int32_t GenType, const std::string& Value);
