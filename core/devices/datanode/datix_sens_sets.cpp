/*
 * Finds the action of a data channel link in a fixed table and packs or unpacks the variable byte
 * of its record. Both lookups scan from the top and return the first match, so table order decides
 * between variants of one action. Byte 15 has two layouts told apart by bit 7, and its readers and
 * packer must agree on them.
 */
#include "core/devices/datanode/datix_sens_sets.h"

const std::array<TSensSet, kDatixSensSetCount>& DatixSensSets() {
    static const std::array<TSensSet, kDatixSensSetCount> sets{{
        {0x80, 0, 0, 0xFFFF, 0x608},
        {0x82, 1, 0, 0xF, 0x720},
        {0x8C, 2, 0, 0xF, 0x740},
        {0x81, 3, 1, 0xEE, 0x710},
        {0x8D, 4, 1, 0xE, 0x680},
        {0x83, 5, 0, 0xFF, 0x609},
        {0x83, 5, 0, 0x100, 0x609},
        {0x83, 5, 0, 0x200, 0x60D},
        {0x83, 5, 0, 0xC00, 0x609},
        {0x83, 5, 0, 0x2000, 0x609},
        {0x83, 5, 0, 0x4000, 0x609},
        {0x84, 6, 0, 0xFFFF, 0x60B},
        {0x85, 7, 0, 0xFFFF, 0x60B},
        {0x88, 8, 0, 0xFFFF, 0x20B},
        {0x89, 9, 0, 0xFFFF, 0x20B},
        {0x8A, 10, 0, 0xFFFF, 0x20B},
    }};
    return sets;
}

// Function $83 fills six entries, so this answers with the one of mask $FF; DatixSensSetOfItem
// picks among them by input type.
const TSensSet* DatixSensSetOfFnc(uint8_t fnc) {
    for (const TSensSet& set : DatixSensSets())
        if (set.FNC == fnc) return &set;
    return nullptr;
}

const TSensSet* DatixSensSetOfItem(int32_t item, int32_t sensInputType) {
    for (const TSensSet& set : DatixSensSets())
        if (set.Index == item && DatixSensSetApplies(set, sensInputType)) return &set;
    return nullptr;
}

int32_t DatixSensInputType(int32_t reported, int32_t transmitterId) {
    if (transmitterId != kDatixSpecialSensId) return reported;
    return (reported & ~0xF) | 0x10;
}

int32_t DatixByte15Var(uint8_t b15) { return (b15 & 0x80) ? (b15 & 0x1F) : (b15 & 0x3F); }

int32_t DatixByte15Op(uint8_t b15) { return (b15 & 0x80) ? (b15 & 0xC0) : (b15 & 0x40); }

// Bit 5 means rotate only beside bit 7: $A5 rotates variable 5, while $25 is plain variable 37.
bool DatixByte15Rotate(uint8_t b15) { return (b15 & 0xA0) == 0xA0; }

uint8_t DatixByte15(int32_t var, int32_t op, bool rotate) {
    if (op >= kDatixOpSub)
        return static_cast<uint8_t>((op & 0xC0) | (rotate ? 0x20 : 0) | (var & kDatixMaxVarStep));
    return static_cast<uint8_t>((op & 0x40) | (var & kDatixMaxVarSet));
}
