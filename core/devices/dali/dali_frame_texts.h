#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Texts of DALI forward frames and arc power levels for the commissioning engine, the
// DALI dialogs and the lamp grids. None of them fails: a code without a meaning gives
// "reserved", "?" or an empty text.

// Which dialog the texts are for. The older configuration dialog reads opcodes 224..254
// in the device type as given (no folding), always names 255 "EXTENDED VERSION NUMBER",
// names 151 "VERSION NUMBER" and the device-type-6 queries without "DT6: ", and shows a
// level as one percentage.
enum class DaliTextVariant { Standard, OlderDialog };

// Opcode 224..255 read in device type 6 is kDaliDt6Code + opcode.
inline constexpr int32_t kDaliDt6Code = 6 << 16;

// Opcodes 224..255 are read in a device type: the code is the device type << 16 | opcode
// (so the device-type-6 queries are 0x600E0 + n); other opcodes stay as they are. The
// device type is folded first: 0xF0 and above give 6, or 8 for odd values with bit 1
// clear. A device type outside 0..255 counts as none.
int32_t DaliOpcodeInDeviceType(int32_t opcode, int32_t deviceType,
                               DaliTextVariant variant = DaliTextVariant::Standard);

// The text of a 16-bit forward frame: address text + ": " (withAddress), "QUERY " for the
// queries (withQueryPrefix), then the command's name (withCommand). Returns the decoded
// opcode (see DaliOpcodeInDeviceType), 0x100 + (address byte >> 1) for a special command,
// -1 for a direct arc power frame.
int32_t DaliCmdToText(std::string& text, int32_t deviceType, uint32_t frame, bool withAddress,
                      bool withQueryPrefix, bool withCommand,
                      DaliTextVariant variant = DaliTextVariant::Standard);

// An arc power level as a percentage: the logarithmic curve of IEC 62386-102, or
// level * 100 / 255 when linear, followed by " % arc power"; with `both`, the logarithmic
// and the linear (level * 100 / 254) percentage. Level 255 is "mask".
void DaliArcToText(int32_t level, bool linear, bool both, std::string& text,
                   DaliTextVariant variant = DaliTextVariant::Standard);

// The names of the set bits 0..7 of the value joined by ",", each as "Bit<n>=<name>"
// with bit numbers.
void DaliBitsToText(uint32_t value, bool withBitNumbers, const std::array<std::string_view, 8>& names,
                    std::string& text);
