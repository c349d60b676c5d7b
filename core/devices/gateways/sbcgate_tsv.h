#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Lines of the single-board gateway's configuration file: tab-separated fields, field 0
// naming the line's kind. Fields are written as they stand, empty ones too; a delimiter at
// the very end of a line is not counted as opening a field, so a line whose last field is
// empty counts one field less.
inline constexpr char kSbcgateDelim = '\t';

// 0 for an empty line, else 1 plus the delimiters among all characters but the last.
int32_t TSVFieldCount(std::string_view Line, char Delim);
// Starts a line with its kind; the field count.
int32_t TSVLineStart(std::string& Line, std::string_view First, char Delim);
// Replaces field Index, adding empty fields up to it; an Index below 0 appends the value
// after the last field. Returns Index. A delimiter or line break inside the value would
// split the field or the line, so each becomes a blank.
int32_t TSVSetField(std::string& Line, int32_t Index, std::string_view Value, char Delim);
int32_t TSVSetIntField(std::string& Line, int32_t Index, int64_t Value, char Delim);
// "0x" and the value in upper-case hexadecimal, at least Digits digits.
int32_t TSVSetHexField(std::string& Line, int32_t Index, uint32_t Value, char Delim, int32_t Digits);
// Field Index, or Default when the line has no such field (an empty field gives "").
std::string TSVGetField(std::string_view Line, int32_t Index, std::string_view Default, char Delim);
// Field Index as a 32-bit integer: "0x" and at most 9 hexadecimal digits, "$" and
// hexadecimal digits, or decimal. Hexadecimal values up to FFFFFFFF give that bit pattern.
// Default for a missing or empty field and for text that is no such number.
int32_t TSVGetIntField(std::string_view Line, int32_t Index, int32_t Default, char Delim);

// The first `count` characters of the text, counted in UTF-16 code units as the gateway's
// files count them.
std::string TSVLeftChars(std::string_view text, size_t count);
// The text with every carriage return and line feed turned into a blank.
std::string TSVOneLine(std::string_view text);
