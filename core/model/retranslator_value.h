#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The 24-bit retranslator value of a device (base memory bytes 29-31): bits 22-23 01 on,
// 10 off; bits 16-17 its form; bits 5-15 the retranslator group; bits 3-4 the number
// (0..2, 3 none) and bits 0-2 the number's one-hot mark.
inline constexpr int32_t kRetrFactoryValue = 0x420000;
inline constexpr int32_t kRetrObjectType = 15;

// Bits 22-23 of the value are 01.
bool RetrIsOn(int32_t v);
// Switched on (or off) with a form of 01 or 10 but no group and number yet: these are
// completed from the device ID.
bool RetrIsEmpty(int32_t v);
// "group/number" of a value that is on; with names the number as its language text.
std::string RetrConfigToText(int32_t v, bool withNames);

// The group and number of a value as base bytes 30-31 hold them (and link records carry them):
// the group in bits 5-15 of the word, the number in bits 3-4 with its one-hot mark in bits 0-2.
// The groups a device may be set to:
inline constexpr int32_t kRetrGroupMin = 1;
inline constexpr int32_t kRetrGroupMax = 2047;

// A repeater setting: the group (1 to 2047) and the repeater within it (0 first, 1 second,
// 2 third).
struct TRetrSetting {
    int32_t Group = kRetrGroupMin;
    int32_t Repeater = 0;
    bool operator==(const TRetrSetting&) const = default;
};
// The word of bytes 30-31; none when both are zero (the device derives its setting from its ID).
std::optional<TRetrSetting> DecodeRetrSetting(uint8_t group, uint8_t slot);
// The two bytes of a setting; none gives $00 $00 (automatic). The group is kept in
// 1..2047 and the repeater in 0..2.
struct TRetrBytes {
    uint8_t Group = 0;
    uint8_t Slot = 0;
};
TRetrBytes EncodeRetrSetting(const std::optional<TRetrSetting>& setting);
// The setting a device derives from its ID when bytes 30-31 are zero.
TRetrSetting AutoRetrSetting(int32_t deviceId);
