// Where the dimmer setups (both generations) keep the settings they edit.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/devices/actors/dimm1_setup_model.h"
#include "core/devices/actors/dimm_channel_layout.h"
#include "core/devices/actors/dimm_channel_page.h"
#include "core/devices/actors/dimm_setup_model.h"
#include "core/devices/actors/dimm_time_combos.h"
#include "core/devices/actors/element_dimm1.h"
#include "core/devices/change_sides.h"
#include "core/devices/device_setting_maps.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

using namespace dimm_cfg;

// Allocation kind from which the configuration memory holds a list of configuration records.
constexpr int32_t kConfigRecordMemory = 256;
constexpr int32_t kKindDimmer = 3;
// The item data of the rise and decay lists: the code in the byte's half, over these bases.
constexpr int32_t kRiseItem = 0xF00;
constexpr int32_t kDecayItem = 0xF000;
// Bit 7 of byte 2 of a DALI output: the channel sets a colour temperature.
constexpr uint8_t kColourBit = 0x80;

bool IsController(const TTOLKObject& o) { return o.DejTyp(true) == TTOLKElementDimm1::kDaliControllerType; }

bool HasController(const TTOLKElement& e) {
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next())
        if (IsController(*o)) return true;
    return false;
}

// The second-generation layout of the channel configurations: the second generation, or any
// channel configuration longer than the older layout (as the second-generation setup decides).
bool SecondGenerationLayout(const TTOLKElementDimm1& e) {
    if (e.isDimmDefineV3()) return true;
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next())
        if (o->Index >= 0 && o->Index < TDimm1SetupModel::kChannels && !IsController(*o) &&
            o->MemConfig.size() > kOlderLayoutBytes)
            return true;
    return false;
}

// The ramp byte as the channel page's lists show and set it. A channel of the second-generation
// setup offers fade times where the device has a DALI controller or the channel sets a colour
// temperature: the byte is then a fade-time code, shown by the fade list, or a rise and decay pair
// (above 15), shown by the rise and decay lists and by the fade list's preset item. Elsewhere the
// rise and decay lists alone show and set the byte's halves.
int RampFlags(const std::vector<uint8_t>& bytes, bool hasController) {
    const bool colour =
        bytes.size() > kModeByte && (bytes[kKindByte] & kKindMask) == kKindDali && (bytes[kModeByte] & kColourBit) != 0;
    return DimmRampListFlags(colour, hasController);
}

bool Fades(const std::vector<uint8_t>& bytes, bool hasController) {
    return (RampFlags(bytes, hasController) & kDimmRampFade) != 0;
}

// One list's item data in the ramp byte: the fade list's code, or the rise or decay code with
// the list's item base. Picking it is the setup's own choice: a rise or decay item keeps the other
// half, and over a fade code turns it into a pair.
TSettingControl RampList(bool hasController, int32_t itemBase, int32_t shift, bool fadeList) {
    return TSettingControl(
        [=](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            if (bytes.size() <= kRampByte) return std::nullopt;
            const int value = bytes[kRampByte];
            if (!fadeList) return itemBase | (((value >> shift) & 0x0F) << shift);
            const int flags = RampFlags(bytes, hasController);
            if ((flags & kDimmRampFade) == 0) return std::nullopt;
            return PlanDimmRampCombos(value, flags, 0).fade.select;
        },
        [=](std::vector<uint8_t>& bytes, int64_t item) {
            if (bytes.size() <= kRampByte || (fadeList && !Fades(bytes, hasController))) return;
            const int value = DimmRampComboValue(bytes[kRampByte], static_cast<int>(item));
            if (value >= 0) bytes[kRampByte] = static_cast<uint8_t>(value);
        },
        !fadeList);
}

void Ramp(TSettingMap& map, bool lists, bool hasController) {
    if (!lists) {
        map.Bits(kRampByte, kRiseMask).Bits(kRampByte, kDecayMask);
        return;
    }
    map.Control(RampList(hasController, 0, 0, true))
        .Control(RampList(hasController, kRiseItem, 4, false))
        .Control(RampList(hasController, kDecayItem, 0, false));
}

// The power-on list as the channel page shows it (0x100 | level while a level is set, 0 for none)
// and sets it: a level drops the state kept after a power failure.
TSettingControl PwrOnLevelList(const TTOLKElementDimm1& e, bool defV3) {
    const int32_t fw = e.FWVer;
    return TSettingControl(
        [defV3](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            if (bytes.size() <= (defV3 ? kPwrOnLevelByte : kModeByte)) return std::nullopt;
            if ((bytes[kModeByte] & kOptionBit) == 0) return 0;
            return defV3 ? 0x100 | bytes[kPwrOnLevelByte] : 0x100;
        },
        [defV3, fw](std::vector<uint8_t>& bytes, int64_t data) {
            DimmChoosePwrOnLevel(bytes, static_cast<int32_t>(data), defV3, fw);
        },
        true);
}

// The power-on level of a kind-3 channel, whose bit 4 of byte 2 is the slowing-changes box as
// well: the level's byte, picked as the list picks a level.
TSettingControl PwrOnLevelByte(const TTOLKElementDimm1& e) {
    const int32_t fw = e.FWVer;
    return TSettingControl(
        [](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            if (bytes.size() <= kPwrOnLevelByte) return std::nullopt;
            return bytes[kPwrOnLevelByte];
        },
        [fw](std::vector<uint8_t>& bytes, int64_t level) {
            DimmChoosePwrOnLevel(bytes, static_cast<int32_t>(0x100 | (level & 0xFF)), true, fw);
        },
        true);
}

// The disabled box: off clears bit 6 with bit 7, on sets bit 7 alone.
TSettingControl Enabled() {
    return TSettingControl(
        [](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            if (bytes.size() <= kFlagsByte) return std::nullopt;
            return (bytes[kFlagsByte] & kEnabled) != 0 ? 1 : 0;
        },
        [](std::vector<uint8_t>& bytes, int64_t on) {
            if (bytes.size() > kFlagsByte) DimmSetEnabled(bytes[kFlagsByte], on != 0);
        },
        true);
}

// A level limit of the second-generation setup. On the device's limits the other limit follows
// the one chosen; on the program's, never read, it does not. A limit set on the program's own
// limits is laid as the change made it; one that would move the device's other limit waits, as a
// pair nobody set.
TSettingControl Limit(bool maximum, bool defV3, const std::vector<uint8_t>& base) {
    const size_t at = maximum ? kMaxLevelByte : kMinLevelByte;
    const auto limits = [](const std::vector<uint8_t>& bytes) {
        const auto byte = [&bytes](size_t i) { return i < bytes.size() ? bytes[i] : -1; };
        return std::pair{byte(kMinLevelByte), byte(kMaxLevelByte)};
    };
    return TSettingControl(
        [at](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            return at < bytes.size() ? std::optional<int64_t>(bytes[at]) : std::nullopt;
        },
        [maximum, defV3, limits, own = limits(base)](std::vector<uint8_t>& bytes, int64_t level) {
            DimmChooseLimit(bytes, maximum, static_cast<int32_t>(level), defV3, limits(bytes) != own);
        });
}

// Whether the setup shows a channel's page: a channel of some kind that is enabled, or any where
// "Advance" is offered; the second generation shows the first channel always.
std::function<bool(const std::vector<uint8_t>&)> PageShown(const TTOLKElementDimm1& e, int32_t index) {
    const TTOLKObject* first = e.Objects.get();
    while (first && first->Index != 0) first = first->Next();
    const int32_t kind0 = first && !first->MemConfig.empty() ? first->MemConfig[kKindByte] & kKindMask : 0;
    const bool advance = DimmAdvanceOffered(kind0, e.Family() == kFamilyPwm);
    const bool always = e.OpensSetup2() && index == 0;
    return [advance, always](const std::vector<uint8_t>& bytes) {
        if (always) return true;
        const bool kind = !bytes.empty() && (bytes[kKindByte] & kKindMask) != 0;
        return kind && (advance || (bytes.size() > kFlagsByte && (bytes[kFlagsByte] & kEnabled) != 0));
    };
}

TSettingMap ChannelSettings(const TTOLKElementDimm1& e, const TTOLKObject& channel) {
    TSettingMap map;
    const int32_t kind = channel.MemConfig.empty() ? 0 : channel.MemConfig[kKindByte] & kKindMask;
    map.Control(Enabled()).Bits(kFlagsByte, kKeepState);
    map.Bits(kModeByte, kManualTimeMask).Flags(kModeByte, kModeBits);
    const bool setup2 = e.OpensSetup2();
    const bool hasController = HasController(e);
    Ramp(map, setup2 && (hasController || kind == kKindDali), hasController);
    const bool defV3 = setup2 && SecondGenerationLayout(e);
    const std::vector<uint8_t>& base = BaseSide(channel.ConfigUnread, channel.MemConfig);
    if (setup2) map.Control(Limit(false, defV3, base));
    else map.Bytes(kMinLevelByte, 1);
    if (defV3) {
        // Bit 4 of byte 2 says whether the power-on level of byte 7 holds; on a kind-3 channel it
        // is the slowing-changes box too, which sets the bit alone.
        if (kind == kKindDimmer) map.Bits(kModeByte, kOptionBit).Control(PwrOnLevelByte(e));
        else map.Control(PwrOnLevelList(e, true));
        map.Control(Limit(true, true, base)).Bytes(kLowLevelCodeByte, 1);
        map.InOrder(kMinLevelByte, kMaxLevelByte);
    } else {
        // The slowing-changes box of a kind-3 channel, or the power-on level of a DALI output.
        if (setup2 && kind == kKindDali) map.Control(PwrOnLevelList(e, false));
        else map.Bits(kModeByte, kOptionBit);
        map.Bytes(kLowLevelTimeByte, kLowLevelTimeBytes);
    }
    // A change over a channel whose page the setup does not show waits.
    return OnlyWhereShown(map, PageShown(e, channel.Index));
}

TSettingMap BaseSettings(const TTOLKElementDimm1& e) {
    TSettingMap map = ActorDevicePageSettings();
    const auto at = static_cast<size_t>(kOptionBaseByte);
    if (e.Family() == kFamilyPwm) map.Bytes(at, 1);
    else map.Bits(at, kPowerOnActionBits).Bits(at, kSlowStepMask);
    return map;
}

// The DALI channels' flags and addresses of the older gateways. A memory of configuration records
// (curves of the second generation) holds records of their own lengths: no setting by setting.
TSettingMap ConfigMemorySettings(const TTOLKElementDimm1& e) {
    TSettingMap map;
    if (e.MemConfig.DataAllocType >= kConfigRecordMemory) return map;
    for (int32_t n = 0; n < TDimm1SetupModel::kChannels; ++n) {
        map.Bits(static_cast<size_t>(TDimm1SetupModel::DaliFlagsByte(n)), kDaliChannelOn);
        map.Bytes(static_cast<size_t>(TDimm1SetupModel::DaliAddressByte(n)), 1);
    }
    // A DALI channel's box switches it in the memory whatever the memory held: in the device's
    // memory where the device's channel is a DALI output, as the box there does.
    const std::vector<uint8_t>& forced = e.MemConfig.Unread.forced;
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
        if (o->Index < 0 || o->Index >= TDimm1SetupModel::kChannels || o->MemConfig.empty()) continue;
        const auto at = static_cast<size_t>(TDimm1SetupModel::DaliFlagsByte(o->Index));
        if (at >= forced.size() || forced[at] == 0 || (o->MemConfig[0] & kKindMask) != TDimm1SetupModel::kKindDali) continue;
        std::vector<uint8_t> bit(at + 1, 0);
        bit.back() = forced[at];
        map.Forced(bit);
    }
    return map;
}

}  // namespace

TSettingMap TTOLKElementDimm1::MemSettings(int32_t MemID) const {
    switch (MemID) {
    case kMemBase: return BaseSettings(*this);
    case kMemConfig: return ConfigMemorySettings(*this);
    default: return {};
    }
}

TSettingMap TTOLKElementDimm1::ConfigSettings(const TTOLKObject& Kanal) const {
    if (IsController(Kanal)) return DaliAcConfigSettings();
    if (Kanal.Index < 0 || Kanal.Index >= TDimm1SetupModel::kChannels) return {};
    return ChannelSettings(*this, Kanal);
}
