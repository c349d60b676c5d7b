/*
 * Translates four bytes of a device's base memory image, covering mode, repeater activity and
 * repeater setting, into setup values and back. The decode and encode functions work on plain
 * values, and ReadBaseSetup and WriteBaseSetup join them to the image through range-checked byte
 * access. An index outside the image reads as 0, so a short image still decodes.
 */
#include "core/devices/transmitters/device_setup_bytes.h"

#include <algorithm>

namespace {

constexpr uint8_t kModeBase = 0x45;     // control on, programming on, search item 0
constexpr uint8_t kModeProgOff = 0x04;  // programming 1 -> 2
constexpr uint8_t kRetrOn = 0x42;
constexpr uint8_t kRetrOff = 0x82;
constexpr uint8_t kRetrActiveMask = 0xC3;
// Low bits of byte 31 for the first, second and third repeater.
constexpr uint8_t kSlotCodes[] = {1, 10, 20};

}  // namespace

uint8_t BaseByte(const TTOLKMem& base, int32_t index) {
    if (index < 0 || index >= base.ByteCount()) return 0;
    return base.Mem[static_cast<size_t>(index)];
}

bool SetBaseByte(TTOLKMem& base, int32_t index, uint8_t value) {
    if (index < 0 || index >= base.ByteCount()) return false;
    base.Mem[static_cast<size_t>(index)] = value;
    return true;
}

TModeByte DecodeModeByte(uint8_t value) {
    TModeByte mode;
    mode.ManualControl = (value & 0x01) != 0;
    mode.ManualProg = (value & 0x04) != 0;
    // A byte without search bits (never set) reads as the first item rather than none.
    mode.SearchItem = std::clamp(value / 64 - 1, 0, kSearchItems - 1);
    return mode;
}

// The search item is stored plus one in bits 6 and 7, which DecodeModeByte undoes. Adding 4 for
// programming off clears bit 2 and carries into bit 3: 0x45 becomes 0x49.
uint8_t EncodeModeByte(bool manualProg, int32_t searchItem) {
    const int32_t item = std::clamp(searchItem, 0, kSearchItems - 1);
    return static_cast<uint8_t>(kModeBase + (manualProg ? 0 : kModeProgOff) + 64 * item);
}

// Bits 2 to 5 are ignored; only the two top and two bottom bits must match.
bool DecodeRetrActive(uint8_t value) { return (value & kRetrActiveMask) == kRetrOn; }

uint8_t EncodeRetrActive(bool active) { return active ? kRetrOn : kRetrOff; }

std::optional<TRetrSetting> DecodeRetrSetting(uint8_t group, uint8_t slot) {
    if (group == 0 && slot == 0) return std::nullopt;
    TRetrSetting s;
    // The group's low three bits sit at the top of the slot byte: group byte 1 with slot 0x4A
    // gives 8 + 2 = 10.
    s.Group = group * 8 + (slot >> 5);
    const int32_t code = (slot >> 3) & 3;
    s.Repeater = code == 3 ? 0 : code;
    return s;
}

// Group 10 with repeater 1 becomes bytes 1 and 64 + 10 = 74. The smallest slot code is 1, so an
// encoded setting can't be read back as none.
TRetrBytes EncodeRetrSetting(const std::optional<TRetrSetting>& setting) {
    if (!setting) return {};
    const int32_t group = std::clamp(setting->Group, kRetrGroupMin, kRetrGroupMax);
    const int32_t repeater = std::clamp(setting->Repeater, 0, 2);
    return {static_cast<uint8_t>(group >> 3),
            static_cast<uint8_t>(((group * 32) & 0xFF) + kSlotCodes[repeater])};
}

// Derives a setting from the ID alone: 0x2A0005 gives group 5 * 8 + 2 = 42 and repeater 1. A
// repeater value of 3 is lowered to 2.
TRetrSetting AutoRetrSetting(int32_t deviceId) {
    TRetrSetting s;
    s.Group = (deviceId & 0xFF) * 8 + ((deviceId >> 16) & 7);
    s.Repeater = std::min((deviceId >> 19) & 3, 2);
    return s;
}

TBaseSetup ReadBaseSetup(const TTOLKMem& base) {
    TBaseSetup setup;
    setup.Mode = DecodeModeByte(BaseByte(base, kBaseModeByte));
    setup.RetrActive = DecodeRetrActive(BaseByte(base, kBaseRetrActiveByte));
    setup.Retr = DecodeRetrSetting(BaseByte(base, kBaseRetrGroupByte), BaseByte(base, kBaseRetrSlotByte));
    return setup;
}

void WriteBaseSetup(TTOLKMem& base, bool manualProg, int32_t searchItem, bool retrActive,
                    const std::optional<TRetrSetting>& retr) {
    // An image too short for byte 27 gets nothing and is not marked: there is nothing to send.
    if (!SetBaseByte(base, kBaseModeByte, EncodeModeByte(manualProg, searchItem))) return;
    SetBaseByte(base, kBaseRetrActiveByte, EncodeRetrActive(retrActive));
    const TRetrBytes bytes = EncodeRetrSetting(retr);
    SetBaseByte(base, kBaseRetrGroupByte, bytes.Group);
    SetBaseByte(base, kBaseRetrSlotByte, bytes.Slot);
    base.State = msChange;
}
