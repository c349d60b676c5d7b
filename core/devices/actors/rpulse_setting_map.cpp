// Where the pulse relay's setup keeps the settings it edits.
#include "core/devices/actors/element_rpulse.h"
#include "core/devices/actors/rpulse_setup_model.h"
#include "core/devices/device_setting_maps.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

// Only the base memory has settings here; other memory numbers give an empty map.
TSettingMap TTOLKElementRPulse::MemSettings(int32_t MemID) const {
    return MemID == kMemBase ? ActorDevicePageSettings() : TSettingMap{};
}

TSettingMap TTOLKElementRPulse::ConfigSettings(const TTOLKObject& Kanal) const {
    TSettingMap map;
    // An object outside the edited channels gets an empty map; the others name one byte for the
    // width and one for the delay.
    if (Kanal.Index < 0 || Kanal.Index >= TRPulseSetupModel::kChannels) return map;
    return map.Bytes(TRPulseSetupModel::kWidthByte, 1).Bytes(TRPulseSetupModel::kDelayByte, 1);
}
