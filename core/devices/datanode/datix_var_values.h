#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/setup/typed_value.h"

// Variable types of the data node (bits 0-4 of a variable record's type byte); 1 to 19
// are texts of that many characters. Values of the numeric types are held as 32 bits in
// the variable's own encoding: unsigned for UINT32 and MSGID, signed for INT32, the IEEE
// single bits for FLOAT. On the wire they travel most significant byte first.
inline constexpr int32_t kDatixVarNone = 0;
inline constexpr int32_t kDatixVarTextMax = 19;
inline constexpr int32_t kDatixVarUINT32 = 28;
inline constexpr int32_t kDatixVarMSGID = 29;
inline constexpr int32_t kDatixVarINT32 = 30;
inline constexpr int32_t kDatixVarFLOAT = 31;

// Kinds of preset values: the default power-on value, minimum and maximum; the four
// shortcuts of each follow their default (11..14, 21..24, 31..34).
inline constexpr int32_t kDatixPresetInit = 10;
inline constexpr int32_t kDatixPresetMin = 20;
inline constexpr int32_t kDatixPresetMax = 30;

// Colours of a value edit (Windows colours): the system window colour, and light red
// for a value outside its range.
inline constexpr int32_t kDatixColorWindow = static_cast<int32_t>(0xFF000005u);
inline constexpr int32_t kDatixColorRangeBad = 0x00C0C0FF;

bool DatixVarIsText(int32_t varType);
bool DatixVarIsNumeric(int32_t varType);
// Bytes a value of the type takes in the node: the length of a text type, 1 for MSGID,
// 4 for the other numbers, 0 for anything else.
int32_t DatixVarValueLen(int32_t varType);

// The preset of a kind (see above) for a numeric type; 0 for every other type or kind.
uint32_t DatixVarPresetValue(int32_t varType, int32_t kind);

// The text of a value held in `bytes` (most significant first): "?" when the bytes are
// fewer than the type needs or the type has no values; with `asHex` the needed bytes as
// blank-separated hex; a text type shows a zero byte as "!".
std::string DatixVarValueToText(int32_t varType, std::span<const uint8_t> bytes, bool asHex);
std::string DatixVarValue32ToText(uint32_t value, int32_t varType, bool asHex);

// Parses a typed value ("#" and hex digits: the raw 32 bits; FLOAT in the context's
// decimal separator); a text that is no number gives the preset of `kind`, a number out
// of the type's range its nearer end. True for the numeric types (value always set),
// false for the others (value untouched).
bool DatixTextToVarValue(uint32_t& value, int32_t varType, std::string_view text, int32_t kind);
// A value typed into the variable editor, as the editor takes it: a number of the type's range
// is taken; one beyond it is kept as the nearer end and said; a text that is no number (or a
// type without values) is refused, the value untouched. Types 28..31 only; others take 0.
TTypedOutcome DatixTakeVarValue(uint32_t& value, int32_t varType, std::string_view text);
// Whether DatixTextToVarValue takes the text as it stands for a numeric type: it reads as a
// number (no preset stands in) inside the type's range (it is not clamped).
bool DatixTextIsVarValue(int32_t varType, std::string_view text);

// which = 0: minimum <= value <= maximum; any other which: minimum <= maximum. Compared
// unsigned for UINT32 and MSGID, signed for INT32 and as floats for FLOAT (a NaN fails);
// other types fail.
bool DatixVarRangeOk(int32_t varType, uint32_t value, uint32_t minimum, int32_t which, uint32_t maximum);
int32_t DatixVarRangeColor(int32_t varType, uint32_t value, uint32_t minimum, int32_t which, uint32_t maximum);
