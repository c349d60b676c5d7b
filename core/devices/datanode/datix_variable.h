#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TTOLKCfgRecord;

// Type byte of a variable record (its first header data byte): the type in bits 0-4
// and which values follow it in the header.
inline constexpr uint8_t kDatixVarTypeMask = 0x1F;
inline constexpr uint8_t kDatixVarHasInit = 0x80;
inline constexpr uint8_t kDatixVarHasMin = 0x40;
inline constexpr uint8_t kDatixVarHasMax = 0x20;
// An enumeration holds 1 to 31 values; a first data byte outside that range starts the name.
inline constexpr int32_t kDatixMaxEnumCount = 31;

// A variable of the data node as its record (type 3) holds it. Values are 32 bits in the
// variable's own encoding; a value the record does not store is its type's preset
// (kinds 10, 20, 30). The name is program text.
struct TDatixVariable {
    int32_t VarType = 0;
    uint32_t InitValue = 0;
    uint32_t MinValue = 0;
    uint32_t MaxValue = 0;
    std::vector<uint32_t> Enum;
    std::string Name;

    // A variable of the type with the type's default values, no enumeration and no name
    // (what a new variable record holds: the type byte alone).
    static TDatixVariable New(int32_t varType);
};

// The variable of a record. Values the flags announce but the header lacks, and
// enumeration values past the data, are not taken: the presets stand, the name is empty.
TDatixVariable DatixDecodeVariable(const TTOLKCfgRecord& rec);

// Writes the variable into the record (type 3; its disabled bit stays): only values of a
// numeric type that differ from their preset, no limits with an enumeration, enumeration
// values only for numeric types (one byte each for MSGID). Leading control characters of
// a name without enumeration are dropped, as the node would read them as an enumeration
// count. False, and the record unchanged, for more than 31 values or a record that would
// pass the record length limit.
bool DatixEncodeVariable(const TDatixVariable& var, TTOLKCfgRecord& rec);

// The type of a variable record (0 when it has no type byte) and its name.
int32_t DatixVarTypeOf(const TTOLKCfgRecord& rec);
std::string DatixVarName(const TTOLKCfgRecord& rec);
