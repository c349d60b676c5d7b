#pragma once
#include <cstdint>

// Forms of a 24-bit device ID. Full form: bits 16-23 family code, bit 15 a family
// variant bit, bits 12-14 a sub-type digit in some families. Virtual (planned) form:
// bits 20-23 $C, bits 8-19 bits 12-23 of the full ID, bits 0-7 kept.

inline constexpr bool IsVirtualID(int32_t aID) { return ((aID >> 20) & 0xF) == 0xC; }

inline constexpr int32_t ConvertIDtoVirtual(int32_t fullID) {
    if (IsVirtualID(fullID)) return fullID;
    return 0xC00000 | ((fullID >> 4) & 0xFFF00) | (fullID & 0xFF);
}

// Bits 8-11 of the full ID, lost in the virtual form, come back as $F.
inline constexpr int32_t ConvertVirtualIDtoFull(int32_t virtID) {
    if (!IsVirtualID(virtID)) return virtID;
    return ((virtID << 4) & 0xFFF000) | (virtID & 0xFF) | 0xF00;
}

// First ID of the block that a device of nIdNum consecutive IDs occupies.
inline constexpr int32_t BaseID(int32_t nID, int32_t nIdNum) {
    if (nIdNum <= 1) return nID;
    int32_t bits = 8;
    if (nIdNum == 2) bits = 1;
    else if (nIdNum <= 4) bits = 2;
    else if (nIdNum <= 8) bits = 3;
    else if (nIdNum <= 16) bits = 4;
    else if (nIdNum <= 32) bits = 5;
    else if (nIdNum <= 64) bits = 6;
    else if (nIdNum <= 128) bits = 7;
    return nID & ~((1 << bits) - 1);
}

// Family code (bits 16-23) of an ID in either form.
inline constexpr int32_t FamilyCodeOf(int32_t id) { return (ConvertVirtualIDtoFull(id) >> 16) & 0xFF; }

// Object address of object nIndex of a device: ((index or $40) shl 24) or device ID.
inline constexpr int32_t ObjectAddress(int32_t deviceID, int32_t nIndex) {
    return static_cast<int32_t>((static_cast<uint32_t>(nIndex | 0x40) << 24) | (static_cast<uint32_t>(deviceID) & 0xFFFFFF));
}
