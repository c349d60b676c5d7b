#include "core/devices/device_setup_bytes.h"

#include <algorithm>
#include <functional>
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
// What the setups read of the two switches of byte 27, and how they write each (bits 0-1; bits
// 2-3 the same shifted).
constexpr uint8_t kModeControlRead = 0x01;
constexpr uint8_t kModeProgRead = 0x04;
constexpr uint8_t kModeSwitchOn = 0x01;
constexpr uint8_t kModeSwitchOff = 0x02;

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
    KeepOptionsLeft(before, base.Mem);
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

// A setup writes an option in its own form and then gives every option the user left as it
// reads back its device bits (KeepOptionsLeft); a control sets an option the same way.
void SetOption(std::vector<uint8_t>& bytes, TOptionsWrite how, const std::function<void(std::vector<uint8_t>&)>& write) {
    const std::vector<uint8_t> before = bytes;
    write(bytes);
    if (how == TOptionsWrite::KeepingOthers) KeepOptionsLeft(before, bytes);
}

// A switch of byte 27 as the setups read it (`read`, one bit of `mask`) and write it: `on` or
// `off` over the whole field.
TSettingControl ModeSwitch(uint8_t mask, uint8_t read, uint8_t on, uint8_t off) {
    return TSettingControl(
        [read](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            if (bytes.size() <= kBaseModeByte) return std::nullopt;
            return (bytes[kBaseModeByte] & read) != 0 ? 1 : 0;
        },
        [mask, on, off](std::vector<uint8_t>& bytes, int64_t value) {
            if (bytes.size() <= kBaseModeByte) return;
            SetOption(bytes, TOptionsWrite::KeepingOthers, [&](std::vector<uint8_t>& b) {
                b[kBaseModeByte] = static_cast<uint8_t>((b[kBaseModeByte] & ~mask) | (value != 0 ? on : off));
            });
        });
}

// The repeater's group and number as the setups read bytes 30-31, in the form they write it
// (automatic as 0).
std::optional<int64_t> RetrShown(const std::vector<uint8_t>& bytes) {
    if (!RetrValue(bytes)) return std::nullopt;
    const TRetrBytes form = EncodeRetrSetting(DecodeRetrSetting(bytes[kBaseRetrGroupByte], bytes[kBaseRetrSlotByte]));
    return form.Group << 8 | form.Slot;
}

// Byte 29 read as on or off and written as the setups write it.
TSettingControl RetrWholeBox() {
    return TSettingControl(
        [](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            if (!RetrValue(bytes)) return std::nullopt;
            return DecodeRetrActive(bytes[kRetrAt]) ? 1 : 0;
        },
        [](std::vector<uint8_t>& bytes, int64_t on) {
            if (!RetrValue(bytes)) return;
            SetOption(bytes, TOptionsWrite::KeepingOthers,
                      [on](std::vector<uint8_t>& b) { b[kRetrAt] = EncodeRetrActive(on != 0); });
        });
}

// Bytes 30-31 as one group and repeater, written in the setups' form.
TSettingControl RetrWholeSetting() {
    return TSettingControl(RetrShown, [](std::vector<uint8_t>& bytes, int64_t form) {
        if (!RetrValue(bytes)) return;
        SetOption(bytes, TOptionsWrite::KeepingOthers, [form](std::vector<uint8_t>& b) {
            b[kBaseRetrGroupByte] = static_cast<uint8_t>(form >> 8);
            b[kBaseRetrSlotByte] = static_cast<uint8_t>(form);
        });
    });
}

// The repeater box: on or off as the box shows it; clicked, it sets its own bits of byte 29.
TSettingControl RetrChoiceBox(const TRetrList& list, TOptionsWrite how) {
    return TSettingControl(
        [](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            if (!RetrValue(bytes)) return std::nullopt;
            return DecodeRetrActive(bytes[kRetrAt]) ? 1 : 0;
        },
        [list, how](std::vector<uint8_t>& bytes, int64_t on) {
            std::optional<int32_t> value = RetrValue(bytes);
            if (!value) return;
            SetOption(bytes, how, [&](std::vector<uint8_t>& b) {
                Filled(list).Click(*value, TRetrChoice::Sender::ActiveBox, on != 0, -1);
                SetRetrValue(b, *value);
            });
        });
}

// The repeater list: the entry of bytes 30-31 it shows; picked, the list's entry (which carries
// the form bits of byte 29 along). The list is disabled while the repeater is off: there it sets
// nothing.
TSettingControl RetrChoiceList(const TRetrList& list, TOptionsWrite how) {
    return TSettingControl(RetrShown, [list, how](std::vector<uint8_t>& bytes, int64_t entry) {
        std::optional<int32_t> value = RetrValue(bytes);
        if (!value || !DecodeRetrActive(bytes[kRetrAt])) return;
        TRetrChoice& choice = Filled(list);
        const std::vector<TRetrChoice::Entry>& entries = choice.Entries();
        const int32_t wanted = TRetrChoice::kFactoryEntryValue | static_cast<int32_t>(entry & 0xFFFF);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].value != wanted) continue;
            SetOption(bytes, how, [&](std::vector<uint8_t>& b) {
                choice.Click(*value, TRetrChoice::Sender::List, false, static_cast<int32_t>(i));
                SetRetrValue(b, *value);
            });
            return;
        }
    });
}

}  // namespace

TSettingMap BaseModeSettings(TOptionsWrite how) {
    TSettingMap map;
    if (how == TOptionsWrite::KeepingOthers)
        map.Control(ModeSwitch(kModeControlBits, kModeControlRead, kModeSwitchOn, kModeSwitchOff))
            .Control(ModeSwitch(kModeProgBits, kModeProgRead, kModeSwitchOn << 2, kModeSwitchOff << 2));
    else
        map.Bits(kBaseModeByte, kModeControlBits).Bits(kBaseModeByte, kModeProgBits);
    return map.Bits(kBaseModeByte, kModeSpareBits).Bits(kBaseModeByte, kModeSearchBits);
}

TSettingMap BaseSetupSettings(TRetrWrite retr, TOptionsWrite how) {
    TSettingMap map = BaseModeSettings(how);
    if (retr == TRetrWrite::Choice) {
        const auto list = std::make_shared<std::optional<TRetrChoice>>();
        return map.Control(RetrChoiceBox(list, how)).Control(RetrChoiceList(list, how));
    }
    // Byte 29 read as one value, on or off, and written whole; the group and repeater as one.
    return map.Control(RetrWholeBox()).Control(RetrWholeSetting());
}
