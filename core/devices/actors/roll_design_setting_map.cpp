// Where the design-frame shutter's setup keeps the settings it edits.
#include "core/devices/actors/element_roll_design.h"
#include "core/devices/actors/roll_design_buttons.h"
#include "core/devices/actors/roll_design_setup_model.h"
#include "core/devices/device_setting_maps.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

TSettingMap TTOLKElementRollDesign::MemSettings(int32_t MemID) const {
    switch (MemID) {
    case kMemBase: return ActorDevicePageSettings();
    case kMemConfig: return TRollDesignButtons::FunctionSettings();
    default: return {};
    }
}

// Its one channel's six timing values, a byte each; the dialog edits every object alike.
TSettingMap TTOLKElementRollDesign::ConfigSettings(const TTOLKObject&) const {
    TSettingMap map;
    for (const int32_t byte : TRollDesignSetupModel::kEditBytes) map.Bytes(static_cast<size_t>(byte), 1);
    return map;
}
