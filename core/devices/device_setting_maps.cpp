#include "core/devices/device_setting_maps.h"

#include "core/devices/actor_device_page.h"
#include "core/devices/dali_ac_config_fields.h"
#include "core/devices/dali_ac_power_on.h"

namespace {

// Byte 27: visibility index + 1 in bits 6-7, manual programming in bits 2-3, manual control in
// bits 0-1 (each 01 allowed, 10 not allowed).
constexpr uint8_t kVisibilityBits = 0xC0;
constexpr uint8_t kManualProgBits = 0x0C;
constexpr uint8_t kManualControlBits = 0x03;

// The power-on word lies in AC configuration bytes 8 (low) and 9 (high).
constexpr size_t kPowerOnLow = 8;
constexpr size_t kPowerOnHigh = kPowerOnLow + 1;
constexpr uint8_t kDaliAcPresenceFlags = 0xE0;  // byte 5 bits 7-5; bits 0-3 count the instances

}  // namespace

TSettingMap DeviceModeByteSettings() {
    TSettingMap map;
    const auto at = static_cast<size_t>(TActorDevicePage::kModeByte);
    map.Bits(at, kVisibilityBits).Bits(at, kManualProgBits).Bits(at, kManualControlBits);
    return map;
}

TSettingMap ActorDevicePageSettings() {
    TSettingMap map = DeviceModeByteSettings();
    map.Bytes(static_cast<size_t>(TActorDevicePage::kRetrActiveByte), 1);
    map.Bytes(static_cast<size_t>(TActorDevicePage::kRetrGroupByte), 2);
    return map;
}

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
