#include "core/devices/device_setting_maps.h"

#include <optional>
#include <utility>

#include "core/devices/actor_device_page.h"
#include "core/devices/dali_ac_config_fields.h"
#include "core/devices/dali_ac_power_on.h"
#include "core/devices/device_setup_bytes.h"

namespace {

// The power-on word lies in AC configuration bytes 8 (low) and 9 (high).
constexpr size_t kPowerOnLow = 8;
constexpr size_t kPowerOnHigh = kPowerOnLow + 1;
constexpr uint8_t kDaliAcPresenceFlags = 0xE0;  // byte 5 bits 7-5; bits 0-3 count the instances

}  // namespace

TSettingMap DeviceModeByteSettings() { return BaseModeSettings(); }

TSettingMap ActorDevicePageSettings() { return BaseSetupSettings(TRetrWrite::Whole); }

TSettingMap DaliAcConfigSettings() {
    TSettingMap map;
    const auto at = [](int32_t byte) { return static_cast<size_t>(byte); };
    map.Flags(at(kDaliAcCfgDevGroups), 0xFF);
    map.Bytes(at(kDaliAcCfgDevOpMode), 1);
    map.Bytes(at(kDaliAcCfgDevShortAddr), 1);
    map.Flags(at(kDaliAcCfgFlags), kDaliAcPresenceFlags);
    map.Flags(at(kDaliAcCfgDDActive), 0xFF);
    map.Bits(at(kDaliAcRepArc.byte), kDaliAcRepArc.mask);
    map.Bits(at(kDaliAcDDMap.byte), kDaliAcDDMap.mask);
    map.Bits(kPowerOnLow, static_cast<uint8_t>(kDaliPOnTimerMask));
    map.Bits(kPowerOnHigh, static_cast<uint8_t>(kDaliPOnModeMask >> 8));
    map.Bits(kPowerOnHigh, static_cast<uint8_t>(kDaliPOnOptionBit >> 8));
    return map;
}

namespace {

using TBytes = std::vector<uint8_t>;

// A setting of bits as one number, a byte of the number per part (no more than eight parts).
constexpr size_t kMostParts = 8;

std::optional<int64_t> PartsValue(const std::vector<TSettingPart>& parts, const TBytes& bytes) {
    int64_t value = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].at >= bytes.size()) return std::nullopt;
        value |= static_cast<int64_t>(bytes[parts[i].at] & parts[i].mask) << (8 * i);
    }
    return value;
}

void SetParts(const std::vector<TSettingPart>& parts, TBytes& bytes, int64_t value) {
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].at >= bytes.size()) continue;
        const auto bits = static_cast<uint8_t>((value >> (8 * i)) & parts[i].mask);
        bytes[parts[i].at] = static_cast<uint8_t>((bytes[parts[i].at] & ~parts[i].mask) | bits);
    }
}

}  // namespace

TSettingMap OnlyWhereShown(const TSettingMap& map, std::function<bool(const TBytes&)> shown) {
    TSettingMap wrapped;
    for (const TSetting& setting : map.Settings()) {
        TSettingControl control = setting.control;
        if (!control.shows) {
            if (setting.parts.size() > kMostParts) {
                wrapped.Add(setting);
                continue;
            }
            const std::vector<TSettingPart> parts = setting.parts;
            control = TSettingControl([parts](const TBytes& bytes) { return PartsValue(parts, bytes); },
                                      [parts](TBytes& bytes, int64_t value) { SetParts(parts, bytes, value); });
        }
        // Over a channel without a page the setting is not set, so read again it does not hold
        // what the change gave it: the change waits and the read says so.
        wrapped.Control(TSettingControl(
            control.shows,
            [shown, picks = control.picks](TBytes& bytes, int64_t value) {
                if (shown(bytes)) picks(bytes, value);
            },
            control.movesOthers));
    }
    for (const auto& [low, high] : map.Orders()) wrapped.InOrder(low, high);
    return wrapped;
}
