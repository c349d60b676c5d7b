#pragma once
#include <array>
#include <cstdint>

// Fixed values that the program shares with the devices of the radio network and with the
// project and settings files it writes. The values below are this implementation's own
// choice; the program and the radio simulators of the tests use them alike. A real
// installation must use the values of its devices instead.

namespace radio_constants {

// ---- Payload security ------------------------------------------------------------------

// Key of the blocks protected without a device password.
inline constexpr std::array<uint8_t, 16> kDefaultMsgKey = {0x5A, 0x3C, 0x96, 0x0F, 0xE1, 0x2D, 0x78, 0xB4,
                                                           0x4B, 0xC3, 0x1E, 0x87, 0xD2, 0x69, 0xA5, 0xF0};

// Template of the message key; its first ten bytes are replaced by the key byte, the
// device ID and the password bytes, the last six stay.
inline constexpr std::array<uint8_t, 16> kMsgKeyTemplate = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                            0x00, 0x00, 0x36, 0x8D, 0x2B, 0xE4, 0x71, 0x9C};

// XORed onto every plaintext block before enciphering and after deciphering.
inline constexpr std::array<uint8_t, 16> kPayloadMask = {0xA7, 0x19, 0x64, 0xD3, 0x0B, 0x8E, 0x52, 0xF6,
                                                         0x2C, 0xB1, 0x7D, 0x45, 0xE8, 0x93, 0x3F, 0xCA};

// Stands for the byte before the first when a plain-text password is scrambled.
inline constexpr uint8_t kPassScrambleStart = 0x5C;

// Framed scrambled password form: the XOR constant that chains the running value, the one
// that masks each byte, and the character added to every nibble. With 'A' the sixteen
// nibble characters are "A".."P": printable, and safe in XML and INI files.
inline constexpr uint8_t kPassFrameChainXor = 0xA5;
inline constexpr uint8_t kPassFrameByteXor = 0x3B;
inline constexpr char16_t kPassFrameBaseChar = u'A';

// ---- Status messages of transmitters ---------------------------------------------------

// The two byte masks of the hash protection: the first hides the high counter byte behind
// the low hash byte, the second the low counter byte behind the high hash byte.
inline constexpr uint8_t kStatusHashMaskH = 0x6B;
inline constexpr uint8_t kStatusHashMaskL = 0xD4;

// ---- Device memories -------------------------------------------------------------------

// The two confirmation bytes every erase-memory request carries; a device erases a memory
// only when both match.
inline constexpr uint8_t kEraseMemConfirm1 = 0x5A;
inline constexpr uint8_t kEraseMemConfirm2 = 0xC3;

// ---- Project files ---------------------------------------------------------------------

// Mask and addend of the reversible scrambler that hides passwords in project files; a
// project file opens only in a program that uses the same pair.
inline constexpr uint16_t kPassTextScrambleMask = 0xB6E3;
inline constexpr uint16_t kPassTextScrambleAddend = 0x4A1D;

}  // namespace radio_constants
