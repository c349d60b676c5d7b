// Where the valve setup keeps the settings it edits.
#include "core/devices/actors/element_valve.h"
#include "core/devices/actors/valve_setup_model.h"
#include "core/devices/device_setting_maps.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

TSettingMap TTOLKElementValve::MemSettings(int32_t MemID) const {
    return MemID == kMemBase ? ActorDevicePageSettings() : TSettingMap{};
}

TSettingMap TTOLKElementValve::ConfigSettings(const TTOLKObject& Kanal) const {
    using M = TValveSetupModel;
    TSettingMap map;
    if (Kanal.Index < 0 || Kanal.Index >= M::kChannels) return map;
    const auto at = [](int32_t byte) { return static_cast<size_t>(byte); };
    map.Bits(at(M::kFlagsByte), M::kPwrOn).Bits(at(M::kFlagsByte), M::kWdtMask);
    map.Bits(at(M::kModeByte), M::kBelowMask).Bits(at(M::kModeByte), M::kAboveMask);
    map.Bits(at(M::kModeByte), M::kLowMode);
    // The PWM period: the slow PWM bit with its period code, one value.
    map.Add(TSetting{{TSettingPart{at(M::kModeByte), M::kSlowPwm}, TSettingPart{at(M::kPwmByte), 0xFF}}});
    map.Bytes(at(M::kMinByte), 1).Bytes(at(M::kMaxByte), 1).Bytes(at(M::kLevelByte), 1);
    map.InOrder(at(M::kMinByte), at(M::kMaxByte));
    return map;
}
