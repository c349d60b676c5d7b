// Where the relay setup keeps the settings it edits.
#include "core/devices/actors/element_relay8.h"
#include "core/devices/actors/relay_setup_model.h"
#include "core/devices/device_setting_maps.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

TSettingMap TTOLKElementRelay8::MemSettings(int32_t MemID) const {
    return MemID == kMemBase ? ActorDevicePageSettings() : TSettingMap{};
}

TSettingMap TTOLKElementRelay8::ConfigSettings(const TTOLKObject& Kanal) const {
    TSettingMap map;
    if (Kanal.Index < 0 || Kanal.Index >= TRelaySetupModel::kChannels) return map;
    const auto at = static_cast<size_t>(TRelaySetupModel::kCfgByte);
    return map.Bits(at, TRelaySetupModel::kCfgPwrOn).Bits(at, TRelaySetupModel::kCfgWdt);
}
