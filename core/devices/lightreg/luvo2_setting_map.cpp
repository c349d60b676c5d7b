// Where the second-generation regulator's setups (its own and the four-channel variant's) keep
// the settings they edit. The configuration memory holds configuration records (curves, the
// correction table) of their own lengths: no setting by setting there.
#include <vector>

#include "core/devices/change_sides.h"
#include "core/devices/device_setting_maps.h"
#include "core/devices/lightreg/element_luvo2.h"
#include "core/devices/lightreg/element_quvex.h"
#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo2_regli_cfg.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/devices/lightreg/regli_setup_shadows.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

// The four-channel regulator's own dialog: its PIR page keeps the reactions in the regulators only
// with their second layout, and its off-time list ends before index 32.
bool OwnDialogIsQuvex(const TTOLKElementLuvo2& e) { return dynamic_cast<const TTOLKElementQuvex*>(&e) != nullptr; }

// The place of a regulator among the device's regulators, in object order.
int32_t RegulatorIndex(const TTOLKElement& e, const TTOLKObject& regulator) {
    int32_t n = 0;
    for (const TTOLKObject* o = e.Objects.get(); o && o != &regulator; o = o->Next()) {
        const int32_t type = o->DejTyp(true);
        if (type == kRegliTypeRegli1 || type == kRegliTypeRegli2) ++n;
    }
    return n;
}

// Whether the read laid a switch to on only over the device's PIR, which switched on and off: its
// bytes before the lay-over are kept while the other channels are met.
bool PirSwitchedOnOnly(const TTOLKElement& e) {
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next())
        if (o->DejTyp(true) == kRegliTypePir)
            return !o->ConfigUnread.laidOver.empty() && PirSwitchesOnAndOff(o->ConfigUnread.laidOver) &&
                   !PirSwitchesOnAndOff(o->MemConfig);
    return false;
}

}  // namespace

TSettingMap TTOLKElementLuvo2::MemSettings(int32_t MemID) const {
    if (MemID != kMemBase) return {};
    return RegliDeviceBoxSettings(OwnDialogIsQuvex(*this) ? QuvexBm39OffTimeIndex : Luvo2Bm39OffTimeIndex);
}

TSettingMap TTOLKElementLuvo2::ConfigSettings(const TTOLKObject& Kanal) const {
    switch (Kanal.DejTyp(true)) {
    case kRegliTypeDaliAC: return DaliAcConfigSettings();
    case kRegliTypePir:
        return PirCfgSettings(OwnDialogIsQuvex(*this) ? Luvo2SecondLayout(*this) : Luvo2ReactionsInRegulators(*this));
    case kRegliTypeLight: return LightCfgSettings();
    case kRegliTypeRegli1:
    case kRegliTypeRegli2: {
        const std::vector<uint8_t>& base = BaseSide(Kanal.ConfigUnread, Kanal.MemConfig);
        const std::vector<uint8_t>& made = MadeSide(Kanal.ConfigUnread, Kanal.MemConfig);
        TSettingMap map = RegliCfgSettings(Luvo2SecondLayout(*this), RegulatorIndex(*this, Kanal), base, made);
        // The PIR page keeps its reactions here in both regulator layouts of the second light
        // layout (set as the page sets them: not while the device's PIR, as it stands when the
        // regulator is met, is in TMode), and in PIR bytes 6 and 7 before it.
        if (Luvo2ReactionsInRegulators(*this)) {
            const auto pirTMode = [this] {
                for (const TTOLKObject* o = Objects.get(); o; o = o->Next())
                    if (o->DejTyp(true) == kRegliTypePir) return PirTModeOn(o->MemConfig);
                return false;
            };
            map.Append(PirRegReactionSettings(pirTMode, base, made), 0);
            // Switching the PIR on only cleared the OFF reactions the change may have held already:
            // cleared here too where the device's PIR switched on and off before the read laid it.
            if (!Kanal.ConfigUnread.forced.empty() && PirSwitchedOnOnly(*this)) map.Forced(Kanal.ConfigUnread.forced);
        } else {
            map.EachByte(19, 3);
        }
        return map;
    }
    default: return {};
    }
}
