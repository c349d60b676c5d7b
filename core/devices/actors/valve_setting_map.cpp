// Where the valve setup keeps the settings it edits.
#include <optional>
#include <utility>
#include <vector>

#include "core/devices/actors/element_valve.h"
#include "core/devices/actors/valve_setup_model.h"
#include "core/devices/change_sides.h"
#include "core/devices/device_setting_maps.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

bool IsValveOutput(const std::vector<uint8_t>& config) {
    return !config.empty() && (config[0] & 0x7F) == TValveSetupModel::kValveOutput;
}

// A setting of valve outputs alone (the output mode, the watchdog): the setup sets it on a valve
// output only. Another kind of output shows the change's value, so nothing of it is laid there.
TSettingControl ValveOutputBits(size_t at, uint8_t mask, const std::vector<uint8_t>& made) {
    const std::optional<int64_t> madeBits =
        IsValveOutput(made) && at < made.size() ? std::optional<int64_t>(made[at] & mask) : std::nullopt;
    return TSettingControl(
        [at, mask, madeBits](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            if (!IsValveOutput(bytes)) return madeBits;
            return at < bytes.size() ? std::optional<int64_t>(bytes[at] & mask) : std::nullopt;
        },
        [at, mask](std::vector<uint8_t>& bytes, int64_t value) {
            if (IsValveOutput(bytes) && at < bytes.size())
                bytes[at] = static_cast<uint8_t>((bytes[at] & ~mask) | (value & mask));
        });
}

// A limit's bar. On the device's limits the setup binds the bar by the other limit; on the
// program's, never read, it does not: a limit set on the program's own limits is the change's
// as made, and a limit bound on the device's that is not the change's waits.
TSettingControl Limit(bool maximum, const std::vector<uint8_t>& base) {
    using M = TValveSetupModel;
    const auto at = static_cast<size_t>(maximum ? M::kMaxByte : M::kMinByte);
    const auto limits = [](const std::vector<uint8_t>& bytes) {
        const auto byte = [&bytes](int32_t i) { return static_cast<size_t>(i) < bytes.size() ? bytes[i] : -1; };
        return std::pair{byte(M::kMinByte), byte(M::kMaxByte)};
    };
    return TSettingControl(
        [at](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            return at < bytes.size() ? std::optional<int64_t>(bytes[at]) : std::nullopt;
        },
        [maximum, limits, own = limits(base)](std::vector<uint8_t>& bytes, int64_t position) {
            ValveChooseLimit(bytes, maximum, static_cast<int32_t>(position), limits(bytes) != own);
        });
}

}  // namespace

TSettingMap TTOLKElementValve::MemSettings(int32_t MemID) const {
    return MemID == kMemBase ? ActorDevicePageSettings() : TSettingMap{};
}

TSettingMap TTOLKElementValve::ConfigSettings(const TTOLKObject& Kanal) const {
    using M = TValveSetupModel;
    TSettingMap map;
    if (Kanal.Index < 0 || Kanal.Index >= M::kChannels) return map;
    const auto at = [](int32_t byte) { return static_cast<size_t>(byte); };
    const std::vector<uint8_t>& made = MadeSide(Kanal.ConfigUnread, Kanal.MemConfig);
    map.Bits(at(M::kFlagsByte), M::kPwrOn).Control(ValveOutputBits(at(M::kFlagsByte), M::kWdtMask, made));
    map.Bits(at(M::kModeByte), M::kBelowMask).Bits(at(M::kModeByte), M::kAboveMask);
    map.Control(ValveOutputBits(at(M::kModeByte), M::kLowMode, made));
    // The PWM period as its list shows and sets it: a period code sets slow PWM with it, 16 kHz
    // takes slow PWM and the low output mode off and leaves the device's period byte as it is.
    // Another kind of output has no list: it shows the change's period, and the setup's choice
    // leaves it as it is.
    const std::optional<int64_t> madePeriod =
        IsValveOutput(made) ? std::optional<int64_t>(ValvePwmPeriod(made)) : std::nullopt;
    map.Control(TSettingControl(
        [madePeriod](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            return IsValveOutput(bytes) ? ValvePwmPeriod(bytes) : madePeriod;
        },
        [](std::vector<uint8_t>& bytes, int64_t code) {
            if (IsValveOutput(bytes)) ValveChoosePwmPeriod(bytes, static_cast<int32_t>(code));
        },
        true));
    map.Control(Limit(false, BaseSide(Kanal.ConfigUnread, Kanal.MemConfig)))
        .Control(Limit(true, BaseSide(Kanal.ConfigUnread, Kanal.MemConfig)))
        .Bytes(at(M::kLevelByte), 1);
    map.InOrder(at(M::kMinByte), at(M::kMaxByte));
    // A channel not in use has no tab: a change of it waits.
    return OnlyWhereShown(map, [](const std::vector<uint8_t>& bytes) { return ValveChannelInUse(bytes); });
}
