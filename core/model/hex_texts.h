#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Hexadecimal texts of byte data, always written in upper case. Positions in byte
// strings are 1-based; a position below -1 counts from the end (position + length).

// The value of every character as a hexadecimal digit (either case), -1 for the others.
extern const std::array<int8_t, 256> kHexDigitValues;
// One look-up, for loops over long texts.
inline int HexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }

// Two hexadecimal digits at `pos` (a "$" or "#" there is skipped first); false and
// `b` unchanged when the position is out of range or a digit is invalid.
bool HexPairToByte(std::string_view s, uint8_t& b, int pos);
// One hexadecimal digit at `pos` as 0..15.
bool HexCharToNibble(std::string_view s, uint8_t& b, int pos);
int HexPairToByteDef(std::string_view s, int defaultValue, int pos);
// Reads pairs from the start of `s` as HexPairToByte does at positions 1, 3, 5, ... (the text
// of a memory row), until a pair does not read or `maxPairs` are read. The first out.size()
// bytes are stored; returns the number of pairs read, which may exceed out.size().
size_t HexPairsToBytes(std::string_view s, std::span<uint8_t> out, size_t maxPairs = SIZE_MAX);
// The same of a terminated text (a memory row of the project file, straight from the document).
size_t HexPairsToBytes(const char* text, std::span<uint8_t> out);
// start -1: up to eight digits from the start after an optional "#" or "$", most
// significant first; another start: the byte at that position. Default on a bad pair.
int32_t HexStrToIntDef(std::string_view s, int32_t defaultValue, int start);

std::string ByteToHex2(uint8_t b);
// Writes the two digits of each byte to `out` (room for 2 * data.size() characters) and
// returns the end of what was written.
char* BytesToHexChars(std::span<const uint8_t> data, char* out);
// Appends the two digits to `s` (0), or replaces `s` when not appending or `s` is empty (1).
int AppendByteHex2(uint8_t b, std::string& s, bool append);
// 2, 4, 6 and 8 digits from the low 8..32 bits; other widths at least `digits` digits.
std::string IntToHexStrAnsi(uint32_t value, int digits);

// `count` bytes (at most the data's size) as two-digit hexadecimal separated by `sep`.
std::string BytesToHexAnsi(std::span<const uint8_t> data, int count, std::string_view sep);
std::string BytesToHexAnsi(std::string_view data, int count, std::string_view sep);
std::string BytesToHexStr(std::span<const uint8_t> data, int count, std::string_view sep);
std::string BytesToHexStr(std::string_view data, int count, std::string_view sep);
std::string BytesToHexAnsiAll(std::span<const uint8_t> data, std::string_view sep);
std::string BytesToHexAnsiAll(std::string_view data, std::string_view sep);

// Bytes from a hexadecimal text into `buf`, at most `maxLen` (and the buffer's size).
// Only 0-9, A-F, X and x count as digits; everything else is skipped. A pair that is
// not hexadecimal ("XX") leaves its byte of `buf` as it was but still counts, so a
// text can say "keep this byte". With `withFormat`, "%" format specifiers are stored
// as they stand. Returns the number of bytes, -1 for a negative `maxLen`.
int HexTextToBytes(std::string_view text, std::span<uint8_t> buf, bool withFormat, int maxLen);

bool IsFormatSpecChar(char ch);
// The position of the "%" that opens a format specifier ending at `pos`, else 0.
int FormatSpecStart(std::string_view s, int pos);

// The data text of a message template (hexadecimal digits with format specifiers, or
// an escaped text) as at most 200 bytes of hexadecimal separated by `sep`.
std::string DataTextToHex(std::string_view text, bool isHex, std::string_view sep);
