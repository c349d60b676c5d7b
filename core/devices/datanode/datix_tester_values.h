#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The test values and macros of the data node tester and how their texts become the 32-bit
// value a value test writes.

// The value edit: exactly four bytes as eight hexadecimal digits (blanks between them allowed),
// most significant first; none for anything else.
std::optional<uint32_t> DatixTesterEditValue(std::string_view text);
// A test value of the list: a text that reads as a 64-bit integer (decimal with a sign, or
// hexadecimal after "$" or "0x") gives its low 32 bits; any other text is read as a
// floating-point number, 1.0 when it is none either, and gives its single-precision bits.
uint32_t DatixTesterListValue(std::string_view text);
// Eight hexadecimal digits, as the value edit shows a value.
std::string DatixTesterValueText(uint32_t value);

// The test values of the list, the last an empty line.
const std::vector<std::string>& DatixTesterValues();
// The macro presets: "n - caption" and the macros separated by "/".
struct TDatixTesterPreset {
    std::string Caption;
    std::string Makros;
};
const std::vector<TDatixTesterPreset>& DatixTesterPresets();
// The macros of a preset, split at "/".
std::vector<std::string> DatixTesterSplitMakros(std::string_view makros);
