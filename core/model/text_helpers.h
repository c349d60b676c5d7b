#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Small text routines shared by the whole program: integer texts, attribute lists,
// bracketed item lists, replacement and the unit signs.

// Decimal, or hexadecimal after "$", "0x" or "#" ("#1A" is 26); `defaultValue` when none.
int32_t StrToIntDefHash(std::string_view s, int32_t defaultValue);

// Attribute lists: blank-separated name=value, name="value with blanks" or name alone.
// With `name` given, `index` becomes its 1-based position (-1 when missing) and `value`
// its value; with `name` empty, `name` and `value` of the attribute at `index`.
void GetAttrValue(std::string_view text, int& index, std::string& name, std::string& value);
std::string GetAttrValueByName(std::string_view text, std::string_view name);
// Appends name="value" (after a blank when `s` is not empty); returns the new length in characters.
int AddAttrText(std::string& s, std::string_view name, std::string_view value);

// Of items that each end with "]", those whose bit (0..31) is set in `mask`, in order.
std::string FilterBracketItems(uint32_t mask, std::string_view text);

// Replaces the first occurrence of `pattern`, or all of them, left to right; inserted
// text is not scanned again.
std::string StrReplace(std::string_view source, std::string_view pattern, std::string_view replacement,
                       bool all);

// Unit signs (UTF-8).
std::string OhmSignText();
std::string MicroSignText();
std::string MiredUnitText();
