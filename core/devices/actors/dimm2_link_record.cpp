/*
 * Translates between a dimmer link's working fields and the packed bytes of its record. Read picks
 * the layout from the record itself and then the meaning of the bytes from the function in byte 8,
 * touching only fields the record carries, so the caller must set defaults first. Write goes the
 * other way, guided by the row's parameter flags and the layout the caller chooses. The two must
 * be changed together, or a saved link will read back differently.
 */
#include "core/devices/actors/dimm2_link_record.h"

#include <algorithm>

#include "core/devices/actors/dimm2_link_actions.h"
#include "core/model/time_codes.h"

namespace {

constexpr uint8_t kLayoutMark = 0xC0;
// Stored in byte 15 when the reduced value's time comes from the channel setup; Read then leaves
// Time2Index at its default, which means the same.
constexpr uint8_t kUnusedTime = 0xFF;

bool IsAddTimer(uint8_t fnc) { return (fnc >= 0x4B && fnc <= 0x4D) || (fnc >= 0xCB && fnc <= 0xCD); }
bool IsDirect(uint8_t fnc) { return fnc == 0x4E || fnc == 0xCE; }
// For other functions Read ignores bit 0x04, and bSaveEN keeps its default of true.
bool KeepsOverwrite(uint8_t fnc) {
    switch (fnc) {
    case 0x41: case 0x42: case 0x4A: case 0xC1: case 0xC2: case 0xCA: return true;
    default: return false;
    }
}

// Delay and added time are read as table codes (bit 7 unused), the other times in mode 2, where
// 0x80..0xBF count tenths directly.
int32_t ShortTime(uint8_t code) { return TimeCodeToTenths(static_cast<uint8_t>(code & 0x7F), 1, 0); }
int32_t LongTime(uint8_t code) { return TimeCodeToTenths(code, 2, 0); }
uint8_t Code(int32_t tenths) { return TenthsToTimeCode(tenths, 1); }

}  // namespace

void TDimm2LinkFields::Read(const uint8_t* d) {
    const uint8_t fnc = d[8];
    if (Dimm2OlderLayout(d)) {
        ValIndex = d[9];
        if (fnc == 0x46 && ValIndex == 0) ValIndex = kDefaultValue;
        const int32_t first = (d[10] << 8) | d[11];
        // Bit 7 of byte 12 is the own-ramp flag, so only six bits join the time: 0x80, 0x8C, 0xA0
        // read as 36000 tenths, one hour.
        const int32_t second = ((d[12] & 0x3F) << 16) | (d[13] << 8) | d[14];
        // The colour add-timers share the level ones' layout, so that what OK writes reads back.
        if (IsAddTimer(fnc)) {
            MaxTimeIndex = second;
            AddTimeIndex = first;
        } else {
            TimeIndex = second;
            DelayIndex = first;
        }
        // Byte 15 holds either the own ramp or the reduced value, so an older record cannot carry
        // both; zero without the flag means neither.
        if (d[12] & 0x80) {
            bUserRamp = true;
            RiseIndex = d[15] >> 4;
            DecayIndex = d[15] & 0x0F;
        } else if (d[15] != 0) {
            Val2Index = d[15];
            bVal2 = true;
        }
        return;
    }
    if (IsDirect(fnc)) {
        ValDefIndex = d[9] | (d[11] << 8);
        // The direct value has 16 bits, low byte first in byte 9 and high byte in 11. Only 1..254
        // also serves as a level; otherwise ValIndex keeps its default.
        if (ValDefIndex >= 1 && ValDefIndex <= 254) ValIndex = ValDefIndex & 0xFF;
        Val2Index = d[10];
        DirectCfg = (d[12] << 8) | d[13];
        bVal2 = (d[12] & 0x08) != 0;
        TimeIndex = LongTime(d[14]);
        if (d[15] != kUnusedTime) Time2Index = LongTime(d[15]);
        return;
    }
    ValIndex = d[9];
    if ((fnc == 0x46 || fnc == 0xC6) && ValIndex == 0) ValIndex = kDefaultValue;
    ValDefIndex = d[9];
    Val2Index = d[10];
    if (d[12] & 0x20) {
        bUserRamp = true;
        RiseIndex = d[11] >> 4;
        DecayIndex = d[11] & 0x0F;
    }
    bLastOnVal = (d[12] & 0x10) != 0;
    bVal2 = (d[12] & 0x08) != 0;
    if (KeepsOverwrite(fnc)) bSaveEN = (d[12] & 0x04) != 0;
    SetOffMode(d[12] & 3);
    if (IsAddTimer(fnc)) {
        AddTimeIndex = ShortTime(d[13]);
        MaxTimeIndex = LongTime(d[14]);
    } else if ((fnc >= 0x45 && fnc <= 0x47) || (fnc >= 0xC5 && fnc <= 0xC7)) {
        DelayIndex = ShortTime(d[13]);
        // These functions carry no timer, so the reduced value is dropped here, before the check
        // of byte 15 below.
        bVal2 = false;
    } else {
        DelayIndex = ShortTime(d[13]);
        TimeIndex = LongTime(d[14]);
    }
    if (bVal2 && d[15] != kUnusedTime) Time2Index = LongTime(d[15]);
    // This function has fixed contents, so it comes last and overrides what was read above.
    if (fnc == 0xC6) {
        SetOffMode(0);
        ValIndex = kDefaultValue;
        Val2Index = 1;
    }
}

void TDimm2LinkFields::Write(uint8_t* d, const TSensSet& row, bool olderLayout) const {
    const int32_t p = row.Param;
    const bool value = (p & (kD2Value | kD2FixedValue)) != 0;
    const bool reduced = bVal2 && (p & kD2Reduced) != 0;
    // The row decides which field fills each time slot; a slot its flags do not name is written as
    // zero.
    const int32_t first = (p & kD2Delay) ? DelayIndex : (p & kD2AddTime) ? AddTimeIndex : 0;
    const int32_t second = (p & kD2Timer) ? TimeIndex : (p & kD2MaxTime) ? MaxTimeIndex : 0;
    if (olderLayout) {
        d[9] = static_cast<uint8_t>(value ? ValIndex : 0);
        const int32_t shortTime = std::clamp(first, 0, 0xFFFF);
        d[10] = static_cast<uint8_t>(shortTime >> 8);
        d[11] = static_cast<uint8_t>(shortTime);
        // The clamp keeps the top two bits of byte 12 clear. Even with the ramp flag it is at most
        // 0xBF, below the 0xC0 that marks the second-generation layout.
        const int32_t longTime = std::clamp(second, 0, kMaxOlderTimer);
        d[12] = static_cast<uint8_t>(longTime >> 16);
        d[13] = static_cast<uint8_t>(longTime >> 8);
        d[14] = static_cast<uint8_t>(longTime);
        if (bUserRamp && (p & kD2OwnRamp)) {
            d[12] |= 0x80;
            d[15] = static_cast<uint8_t>((RiseIndex << 4) | (DecayIndex & 0x0F));
        } else {
            d[15] = static_cast<uint8_t>(reduced ? Val2Index : 0);
        }
        return;
    }
    if (IsDirect(row.FNC)) {
        const int32_t direct = (p & kD2Direct) ? ValDefIndex : 0;
        d[9] = static_cast<uint8_t>(direct);
        d[10] = static_cast<uint8_t>(Val2Index);
        d[11] = static_cast<uint8_t>(direct >> 8);
        // The layout mark is added and the reduced-value bit cleared, to be set again only if it
        // applies: 0x2038 becomes 0xE038, or 0xE838 with a reduced value.
        int32_t w = (DirectCfg | 0xC000) & ~0x0800;
        const bool timed = (w & 0x2000) != 0;  // register 2 or 3
        if (reduced && timed) w |= 0x0800;
        d[12] = static_cast<uint8_t>(w >> 8);
        d[13] = static_cast<uint8_t>(w);
        d[14] = Code(timed && (p & kD2Timer) ? TimeIndex : 0);
        d[15] = timed && reduced && Time2Index != kTimeFromSetup ? Code(Time2Index) : kUnusedTime;
        return;
    }
    if (row.FNC == 0xC6) {
        // The bytes go to 9..15, so 0xC1 lands in byte 12: the layout mark with OFF mode 1.
        const uint8_t fixed[7] = {0, 0, 0, 0xC1, 0, 0, 0};
        std::copy(fixed, fixed + 7, d + 9);
        return;
    }
    d[9] = static_cast<uint8_t>(value ? ValIndex : 0);
    // Written even without a reduced value, because the OFF value uses the same field.
    d[10] = static_cast<uint8_t>(Val2Index);
    d[11] = static_cast<uint8_t>((RiseIndex << 4) | (DecayIndex & 0x0F));
    uint8_t b12 = kLayoutMark;
    if (bUserRamp && (p & kD2OwnRamp)) b12 |= 0x20;
    if (bLastOnVal && (p & kD2LastOn)) b12 |= 0x10;
    if (reduced) b12 |= 0x08;
    if (bSaveEN && (p & kD2Overwrite)) b12 |= 0x04;
    // With a reduced value and OFF mode 1 and no other flags, byte 12 becomes 0xC0 + 0x08 + 0x01 =
    // 0xC9.
    if (p & (kD2OffValue | kD2OffAfterTimer)) b12 |= static_cast<uint8_t>(OffMode());
    d[12] = b12;
    d[13] = Code(first);
    d[14] = Code(second);
    d[15] = reduced && Time2Index != kTimeFromSetup ? Code(Time2Index) : kUnusedTime;
}
