// Where the second-generation regulator's setups (its own and the four-channel variant's) keep
// the settings they edit. The configuration memory holds configuration records (curves, the
// correction table) of their own lengths: no setting by setting there.
#include "core/devices/device_setting_maps.h"
#include "core/devices/lightreg/element_luvo2.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo2_regli_cfg.h"
#include "core/devices/lightreg/regli_setup_shadows.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

// The second regulator layout: the device has it, or any of its regulators is of that type.
bool SecondLayout(const TTOLKElement& e) {
    if (Luvo2Features(&e, lf2R2) != 0) return true;
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next())
        if (o->DejTyp(true) == kRegliTypeRegli2) return true;
    return false;
}

}  // namespace

TSettingMap TTOLKElementLuvo2::MemSettings(int32_t MemID) const {
    return MemID == kMemBase ? RegliDeviceBoxSettings() : TSettingMap{};
}

TSettingMap TTOLKElementLuvo2::ConfigSettings(const TTOLKObject& Kanal) const {
    switch (Kanal.DejTyp(true)) {
    case kRegliTypeDaliAC: return DaliAcConfigSettings();
    case kRegliTypePir: return PirCfgSettings();
    case kRegliTypeLight: return LightCfgSettings();
    case kRegliTypeRegli1:
    case kRegliTypeRegli2: {
        const bool second = SecondLayout(*this);
        TSettingMap map = RegliCfgSettings(second);
        if (second) map.Append(PirRegReactionSettings(), 0);
        return map;
    }
    default: return {};
    }
}
