// Where the design-frame relay's setup keeps the settings it edits.
#include "core/devices/actors/element_relay_design.h"
#include "core/devices/actors/relay_design_buttons.h"
#include "core/devices/actors/relay_design_setup_model.h"
#include "core/devices/device_setting_maps.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

TSettingMap TTOLKElementRelayDesign::MemSettings(int32_t MemID) const {
    switch (MemID) {
    case kMemBase: return ActorDevicePageSettings();
    case kMemConfig: return TRelayDesignButtons::FunctionSettings();
    default: return {};
    }
}

TSettingMap TTOLKElementRelayDesign::ConfigSettings(const TTOLKObject& Kanal) const {
    TSettingMap map;
    if (Kanal.Index < 0 || Kanal.Index >= TRelayDesignSetupModel::kChannels) return map;
    // Tx (bit 4) is written back as it was loaded: no control sets it.
    return map.Bits(static_cast<size_t>(TRelayDesignSetupModel::kCfgByte), TRelayDesignSetupModel::kCfgPwrOn);
}
