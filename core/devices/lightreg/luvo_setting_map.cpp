// Where the first-generation sensor's setup keeps the settings it edits.
#include "core/devices/device_setting_maps.h"
#include "core/devices/lightreg/element_luvo.h"
#include "core/devices/lightreg/luvo_pir_cfg.h"
#include "core/devices/lightreg/luvo_regli_cfg.h"
#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/devices/lightreg/luvo_tx_boxes.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

// The setup's objects by index.
constexpr int32_t kPirObject = 0;
constexpr int32_t kLightObject = 1;
constexpr int32_t kRegliObject = 2;

}  // namespace

TSettingMap TTOLKElementLuvo::MemSettings(int32_t MemID) const {
    return MemID == kMemBase ? DeviceModeByteSettings() : TSettingMap{};
}

TSettingMap TTOLKElementLuvo::ConfigSettings(const TTOLKObject& Kanal) const {
    switch (Kanal.Index) {
    case kPirObject: return LuvoPirSettings();
    case kLightObject: return LuvoLightSettings();
    // The regulator page's boxes offer what the sensor's firmware has: the version the
    // configuration memory holds now (the device's, once read).
    case kRegliObject: return LuvoRegliSettings(LuvoVerzeSlave(*this));
    default: return {};
    }
}
