#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Device passwords and the protection of radio message payloads.
//
// Password texts are counted in UTF-16 code units, as the stored texts and the devices
// count them; the functions take and give UTF-8 texts and convert inside.
//
// Password text forms (PassTextForm):
//   -1 empty; 0 "|0|" + twelve hexadecimal digits + "|"; 1 "|1|...|" six bytes scrambled;
//   9 "|9|...|" a text of any characters scrambled; 2..8 framed, not usable;
//   10 exactly twelve hexadecimal digits; 11 hexadecimal digits of another count;
//   12 other text with character codes up to 126; 20 text with a character above 126.

using TPassBytes = std::array<uint8_t, 6>;

int PassTextForm(std::string_view text);

// Fills the six password bytes of a text and returns the first of them; -1 (and zero bytes)
// for the unusable framed forms 2..8.
int PassTextToBytes(std::string_view text, TPassBytes& bytes);

// Scrambles a plain-text password's bytes (at most 256) in place; textLength is the length
// of the text they came from. Returns the first byte, -1 for no bytes.
int PassBytesScramble(std::span<uint8_t> bytes, int textLength);

// The password text in the requested form; framed and empty texts are returned unchanged.
std::string PassTextConvert(std::string_view text, int form);

// Turns a text into at most `maximum` bytes by a form (a negative form: the text's own) or a
// Windows code page (1000 and up); returns their number.
int PassTextDecode(int form, std::string_view text, std::vector<uint8_t>& bytes, int maximum);

// The inverse of PassTextDecode (at most 255 bytes are taken).
std::string PassTextEncode(int form, std::span<const uint8_t> bytes);

// Sets the payload key (Ctx().msgKeyText) to the message key of a key byte, a device ID
// and the password bytes; returns 1.
int MakeMsgKey(uint8_t keyByte, int32_t deviceID, const TPassBytes& passBytes);
int MakeMsgKeyFromPass(uint8_t keyByte, int32_t deviceID, std::string_view passText);
// Sets the payload key to the default key; returns 16.
int SetDefaultMsgKey();

// Enciphers data[first..last] in place with the payload key, block by block, the last block
// overlapping the one before it. Returns the number of bytes; a range shorter than one block,
// or one outside the data, is left unchanged and gives 0.
int EncryptMsgBytes(std::span<uint8_t> data, int first, int last);
// The inverse of EncryptMsgBytes.
int DecryptMsgBytes(std::span<uint8_t> data, int first, int last);
