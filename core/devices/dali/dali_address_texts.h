#pragma once
#include <cstdint>
#include <string>

// Texts of DALI addresses: lamp slots, address bytes, group masks and the addresses of
// 24-bit frames (IEC 62386-103 control devices).

// The command address byte of short address `index` (index * 2 + 1) for 0..63, else 0.
int32_t LampIndexToShortAddr(int32_t index);

// "A<n>" for a short-address byte (below 0x80), "G<n>" for a group byte (0x80..0x9F),
// "MASK" for 0xFF, empty for the rest.
std::string DaliAddrByteToText(uint32_t addressByte);

// The mask in four hexadecimal digits (withHex) and the names of its groups "G<i>" joined
// by "," (withNames), with a blank between the two; " --" when no group is set.
void DaliGroupMaskToText(uint16_t mask, bool withHex, bool withNames, std::string& text);

// The address of a 24-bit frame ("A<n>", "DG<n>", "BrUnaddr", "Broadcast") followed by its
// instance ("/I<n>", "/FINL<n>", ...); empty for an address byte of another form.
void DaliFwd24AddrToText(uint32_t frame, std::string& text);
