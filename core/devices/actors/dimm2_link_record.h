#pragma once
#include <cstdint>

struct TSensSet;

// The working fields of a second-generation dimmer link (times in tenths of a second) and how
// they stand in bytes 7..15 of the link record, in the older layout (byte 12 below 0xC0) and in
// the second-generation one.
struct TDimm2LinkFields {
    static constexpr int32_t kTimeFromSetup = 0xFFFFFF;  // reduced value's time as in the channel setup
    static constexpr int32_t kDefaultValue = 200;
    static constexpr int32_t kDefaultReduced = 40;
    static constexpr int32_t kDefaultTimer = 1800;
    static constexpr int32_t kDefaultAddTime = 9000;
    static constexpr int32_t kDefaultMaxTime = 36000;
    static constexpr int32_t kMaxOlderTimer = 0x3FFFFF;

    int32_t ValIndex = kDefaultValue;
    int32_t ValDefIndex = kDefaultValue;  // value of a direct-value function (16 bits)
    int32_t Val2Index = kDefaultReduced;  // reduced value, also the OFF value
    bool bVal2 = false;
    int32_t Time2Index = kTimeFromSetup;
    bool bUserRamp = false;
    int32_t RiseIndex = 0;
    int32_t DecayIndex = 0;
    bool bLastOnVal = false;
    bool bSaveEN = true;
    int32_t DirectCfg = 0x2000;  // bits 8-9 also the OFF-value mode
    int32_t DelayIndex = 0;
    int32_t TimeIndex = kDefaultTimer;
    int32_t AddTimeIndex = kDefaultAddTime;
    int32_t MaxTimeIndex = kDefaultMaxTime;

    int32_t OffMode() const { return (DirectCfg >> 8) & 3; }
    void SetOffMode(int32_t mode) { DirectCfg = (DirectCfg & ~0x300) | ((mode & 3) << 8); }

    // Reads bytes 8..15 of a 16-byte record into the fields (which hold their defaults, the
    // ramp the first channel's).
    void Read(const uint8_t* d);
    // Writes bytes 9..15 for the action in the layout chosen (bytes 7 and 8 are the editor's).
    void Write(uint8_t* d, const TSensSet& row, bool olderLayout) const;
};
