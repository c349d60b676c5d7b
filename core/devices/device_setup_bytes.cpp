#include "core/devices/device_setup_bytes.h"

#include <algorithm>

namespace {

constexpr uint8_t kModeBase = 0x45;     // control on, programming on, search item 0
constexpr uint8_t kModeProgOff = 0x04;  // programming 1 -> 2
constexpr uint8_t kRetrOn = 0x42;
constexpr uint8_t kRetrOff = 0x82;
constexpr uint8_t kRetrActiveMask = 0xC3;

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
    mode.SearchItem = value / 64 - 1;
    return mode;
}

uint8_t EncodeModeByte(bool manualProg, int32_t searchItem) {
    const int32_t item = std::clamp(searchItem, -1, kSearchItems - 1);
    return static_cast<uint8_t>(kModeBase + (manualProg ? 0 : kModeProgOff) + 64 * item);
}

uint8_t EncodeModeByte(bool manualControl, bool manualProg, int32_t searchItem) {
    const int32_t item = std::clamp(searchItem, -1, kSearchItems - 1);
    return static_cast<uint8_t>((manualControl ? 1 : 2) | (manualProg ? 1 : 2) << 2 | (item + 1) << 6);
}

bool DecodeRetrActive(uint8_t value) { return (value & kRetrActiveMask) == kRetrOn; }

uint8_t EncodeRetrActive(bool active) { return active ? kRetrOn : kRetrOff; }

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
