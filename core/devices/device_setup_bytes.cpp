#include "core/devices/device_setup_bytes.h"

#include <algorithm>

#include "core/devices/unread_device_options.h"
#include "core/model/setting_map.h"

namespace {

constexpr uint8_t kModeBase = 0x45;     // control on, programming on, search item 0
constexpr uint8_t kModeProgOff = 0x04;  // programming 1 -> 2
constexpr uint8_t kRetrOn = 0x42;
constexpr uint8_t kRetrOff = 0x82;
constexpr uint8_t kRetrActiveMask = 0xC3;
// Fields of byte 27 and of byte 29 as the setups write them.
constexpr uint8_t kModeControlBits = 0x03;
constexpr uint8_t kModeProgBits = 0x0C;
constexpr uint8_t kModeSpareBits = 0x30;
constexpr uint8_t kModeSearchBits = 0xC0;
constexpr uint8_t kRetrOnOffBits = 0xC0;
constexpr uint8_t kRetrFormBits = 0x03;
constexpr uint8_t kRetrKeptBits = 0x3C;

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
    const std::vector<uint8_t> before = base.Mem;
    // An image too short for byte 27 gets nothing and is not marked: there is nothing to send.
    if (!SetBaseByte(base, kBaseModeByte, EncodeModeByte(manualProg, searchItem))) return;
    SetBaseByte(base, kBaseRetrActiveByte, EncodeRetrActive(retrActive));
    const TRetrBytes bytes = EncodeRetrSetting(retr);
    SetBaseByte(base, kBaseRetrGroupByte, bytes.Group);
    SetBaseByte(base, kBaseRetrSlotByte, bytes.Slot);
    MarkBaseSetupWritten(base, before);
}

void MarkBaseSetupWritten(TTOLKMem& base, const std::vector<uint8_t>& before) {
    KeepOptionsLeft(base, before, base.Mem);
    // Options written as they were loaded are nothing to send, nor to lay over a memory never read.
    if (base.Mem != before) base.State = msChange;
}

TSettingMap BaseSetupSettings() {
    TSettingMap map;
    map.Bits(kBaseModeByte, kModeControlBits)
        .Bits(kBaseModeByte, kModeProgBits)
        .Bits(kBaseModeByte, kModeSpareBits)
        .Bits(kBaseModeByte, kModeSearchBits)
        .Bits(kBaseRetrActiveByte, kRetrOnOffBits)
        .Bits(kBaseRetrActiveByte, kRetrFormBits)
        .Bits(kBaseRetrActiveByte, kRetrKeptBits)
        .Bytes(kBaseRetrGroupByte, 2);
    return map;
}
