#include "core/devices/device_setup_bytes.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/devices/unread_device_options.h"
#include "core/model/setting_map.h"
#include "core/setup/retr_choice.h"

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

namespace {

constexpr size_t kRetrAt = kBaseRetrActiveByte;
constexpr size_t kRetrBytes = 3;

// Bytes 29-31 as the one value the repeater box and list click on, most significant first.
std::optional<int32_t> RetrValue(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kRetrAt + kRetrBytes) return std::nullopt;
    return bytes[kRetrAt] << 16 | bytes[kRetrAt + 1] << 8 | bytes[kRetrAt + 2];
}

void SetRetrValue(std::vector<uint8_t>& bytes, int32_t value) {
    for (size_t i = 0; i < kRetrBytes; ++i) bytes[kRetrAt + i] = static_cast<uint8_t>(value >> (8 * (kRetrBytes - 1 - i)));
}

// The repeater list of a setup, filled with every group and repeater once it is first clicked.
using TRetrList = std::shared_ptr<std::optional<TRetrChoice>>;

TRetrChoice& Filled(const TRetrList& list) {
    if (!*list) {
        list->emplace();
        (*list)->Init({}, TRetrChoice::Rule::Hex);
        (*list)->FillAll();
    }
    return **list;
}

// The repeater box: on or off as the box shows it; clicked, it sets its own bits of byte 29.
TSettingControl RetrChoiceBox(const TRetrList& list) {
    return TSettingControl(
        [](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            if (!RetrValue(bytes)) return std::nullopt;
            return DecodeRetrActive(bytes[kRetrAt]) ? 1 : 0;
        },
        [list](std::vector<uint8_t>& bytes, int64_t on) {
            std::optional<int32_t> value = RetrValue(bytes);
            if (!value) return;
            Filled(list).Click(*value, TRetrChoice::Sender::ActiveBox, on != 0, -1);
            SetRetrValue(bytes, *value);
        });
}

// The repeater list: the entry of bytes 30-31 it shows; picked, the list's entry (which carries
// the form bits of byte 29 along). The list is disabled while the repeater is off: there it sets
// nothing.
TSettingControl RetrChoiceList(const TRetrList& list) {
    return TSettingControl(
        [](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            if (!RetrValue(bytes)) return std::nullopt;
            return bytes[kRetrAt + 1] << 8 | bytes[kRetrAt + 2];
        },
        [list](std::vector<uint8_t>& bytes, int64_t entry) {
            std::optional<int32_t> value = RetrValue(bytes);
            if (!value || !DecodeRetrActive(bytes[kRetrAt])) return;
            TRetrChoice& choice = Filled(list);
            const std::vector<TRetrChoice::Entry>& entries = choice.Entries();
            const int32_t wanted = TRetrChoice::kFactoryEntryValue | static_cast<int32_t>(entry & 0xFFFF);
            for (size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].value != wanted) continue;
                choice.Click(*value, TRetrChoice::Sender::List, false, static_cast<int32_t>(i));
                SetRetrValue(bytes, *value);
                return;
            }
        });
}

}  // namespace

TSettingMap BaseSetupSettings(TRetrWrite retr) {
    TSettingMap map;
    map.Bits(kBaseModeByte, kModeControlBits)
        .Bits(kBaseModeByte, kModeProgBits)
        .Bits(kBaseModeByte, kModeSpareBits)
        .Bits(kBaseModeByte, kModeSearchBits);
    if (retr == TRetrWrite::Choice) {
        const auto list = std::make_shared<std::optional<TRetrChoice>>();
        return map.Control(RetrChoiceBox(list)).Control(RetrChoiceList(list));
    }
    // Byte 29 read as one value, on or off, and written whole; the group and repeater as one.
    return map.Bytes(kBaseRetrActiveByte, 1).Bytes(kBaseRetrGroupByte, 2);
}
