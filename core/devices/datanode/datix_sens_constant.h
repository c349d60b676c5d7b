#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/setup/typed_value.h"

// The constant of a data-channel link, by function code: $84 a signed 16-bit integer, $85 a
// signed 16-bit fixed-point number, $88 a 32-bit integer, $89 an IEEE single, $8A four data
// bytes. The value is held as the bits the record stores (16-bit kinds in the low half).
enum class TDatixConstKind { None, Int16, Fixed16, Int32, Float32, Bytes4 };

TDatixConstKind DatixConstKindOf(uint8_t fnc);
// Whether the kind fills bytes 11-14 (else bytes 13-14).
bool DatixConstIs32(TDatixConstKind kind);

// Scale of the fixed-point kind: the node counts 1/128 below firmware 275, 1/100 from 275.
inline constexpr int32_t kDatixFixedHundredthsFw = 275;
int32_t DatixFixedScale(int32_t fwVer);

// Reads a typed constant: "#" and hex digits are the stored bits; otherwise a number of the
// kind (in the context's decimal separator), rounded and clamped to the kind's range, or for
// four data bytes up to four characters (missing ones 0). False, and the value untouched, for
// a text that is no number of the kind (also an empty one), hex beyond the kind's width, or
// more than four characters.
bool DatixConstFromText(TDatixConstKind kind, int32_t fwVer, std::string_view text, uint32_t& value);
// Takes a typed constant as DatixConstFromText reads it; a number beyond the kind's range is kept
// at the nearest value it holds and said, a text that is no constant of the kind leaves `value` as
// it is and is said ("DATIX/SensForm/ConstNotRead").
TTypedOutcome DatixTakeConstText(TDatixConstKind kind, int32_t fwVer, std::string_view text, uint32_t& value);
// The constant as the edit shows it: integers in decimal, the fixed-point kind with two
// decimals, the single in general format with 8 digits, data bytes as their characters up to
// the first zero byte.
std::string DatixConstToText(TDatixConstKind kind, int32_t fwVer, uint32_t value);
// "#" and the stored bits in hex: 4 digits for the 16-bit kinds, 8 for the others.
std::string DatixConstHexText(TDatixConstKind kind, uint32_t value);
// The step through an enumeration: 1 for the integers, one unit of the fixed-point kind, 1.0
// for the single. False for the kinds without a step.
bool DatixConstStep(TDatixConstKind kind, int32_t fwVer, uint32_t& value);
