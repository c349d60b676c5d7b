#include "core/devices/unread_device_options.h"

#include <array>

#include "core/devices/actor_device_page.h"

namespace {

constexpr size_t kModeByte = TActorDevicePage::kModeByte;
constexpr size_t kActiveByte = TActorDevicePage::kRetrActiveByte;
constexpr size_t kGroupByte = TActorDevicePage::kRetrGroupByte;
constexpr size_t kSlotByte = TActorDevicePage::kRetrSlotByte;

// The options of byte 27 with what a setup reads of each: the visibility (bits 6-7), manual
// programming (bit 2 of bits 2-3), manual control (bit 0 of bits 0-1) and bits 4-5, which no
// setup shows.
struct ModeField {
    uint8_t mask;
    uint8_t read;
};
constexpr std::array<ModeField, 4> kModeFields{{{0xC0, 0xC0}, {0x0C, 0x04}, {0x03, 0x01}, {0x30, 0x00}}};

// The repeater switch as a setup reads it.
bool RetrActive(uint8_t b) { return (b & 0xC3) == 0x42; }

// The repeater setting as a setup reads it: automatic, or a group and one of three repeaters.
struct RetrSetting {
    bool automatic;
    int32_t group;
    int32_t repeater;
    bool operator==(const RetrSetting&) const = default;
};
RetrSetting RetrOf(uint8_t group, uint8_t slot) {
    if (group == 0 && slot == 0) return {true, 0, 0};
    const int32_t index = (slot >> 3) & 3;
    return {false, (group << 3) | (slot >> 5), index == 3 ? 0 : index};
}

bool Holds(const std::vector<uint8_t>& bytes, size_t at) { return at < bytes.size(); }

}  // namespace

void KeepOptionsLeft(const std::vector<uint8_t>& before, std::vector<uint8_t>& after) {
    if (Holds(before, kModeByte) && Holds(after, kModeByte)) {
        uint8_t& mode = after[kModeByte];
        for (const ModeField& field : kModeFields)
            if ((before[kModeByte] & field.read) == (mode & field.read))
                mode = static_cast<uint8_t>((mode & ~field.mask) | (before[kModeByte] & field.mask));
    }
    if (Holds(before, kActiveByte) && Holds(after, kActiveByte) &&
        RetrActive(before[kActiveByte]) == RetrActive(after[kActiveByte]))
        after[kActiveByte] = before[kActiveByte];
    if (Holds(before, kSlotByte) && Holds(after, kSlotByte) &&
        RetrOf(before[kGroupByte], before[kSlotByte]) == RetrOf(after[kGroupByte], after[kSlotByte])) {
        after[kGroupByte] = before[kGroupByte];
        after[kSlotByte] = before[kSlotByte];
    }
}
