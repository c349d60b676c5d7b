#include "core/devices/change_sides.h"
#include "core/devices/counter_formats.h"
#include "core/devices/counter_setup_rows.h"
#include "core/devices/device_setup_bytes.h"
#include "core/devices/transmitters/element_counter.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

constexpr uint8_t ModeBits(int32_t F) { return static_cast<uint8_t>(F << kCntModeShift); }

int32_t ModeOf(const std::vector<uint8_t>& cfg) {
    return (SideByte(cfg, kCntCfgMode) >> kCntModeShift) & kCntModeBits;
}

}  // namespace

TSettingMap TTOLKElementCounter::MemSettings(int32_t MemID) const {
    if (MemID != kMemBase) return {};
    TSettingMap map = BaseSetupSettings();
    // The template's id and the lock bits it sets go together.
    map.Bytes(kCntBaseWizard, 2);
    return map;
}

TSettingMap TTOLKElementCounter::ConfigSettings(const TTOLKObject& Kanal) const {
    TSettingMap map;
    if (Kanal.ObjType != kCounterObjType) return map;
    const std::vector<uint8_t>& base = BaseSide(Kanal.ConfigUnread, Kanal.MemConfig);
    const std::vector<uint8_t>& made = MadeSide(Kanal.ConfigUnread, Kanal.MemConfig);
    map.Bits(kCntCfgFlags, kObjCfgRepeat).Bits(kCntCfgFlags, kObjCfgAck);
    // The transmission list switches transmission on together with a spacing, and off alone.
    if ((SideByte(made, kCntCfgFlags) & kCntTransmit) != 0) {
        TSetting on;
        on.parts = {{kCntCfgFlags, kCntTransmit}, {kCntCfgMode, kCntSpacingBits}};
        map.Add(on);
    } else {
        map.Bits(kCntCfgFlags, kCntTransmit).Bits(kCntCfgMode, kCntSpacingBits);
    }
    // The templates' bits of byte 1 that no control shows, and bits 0-1 of byte 2.
    map.Bits(kCntCfgFlags, static_cast<uint8_t>(~(kObjCfgRepeat | kObjCfgAck | kCntTransmit)))
        .Bits(kCntCfgMode, static_cast<uint8_t>(~(kCntSpacingBits | ModeBits(kCntModeBits))));
    // While it counts before and after the change, the gate, the counted input and the output
    // are the controls' own; a mode that did not count, or no longer does, is one value.
    if (CounterCounts(ModeOf(base)) && CounterCounts(ModeOf(made))) {
        map.Bits(kCntCfgMode, ModeBits(kCntModeGate))
            .Bits(kCntCfgMode, ModeBits(kCntModeOtherInput))
            .Bits(kCntCfgMode, ModeBits(kCntModeQuantity));
    } else {
        map.Bits(kCntCfgMode, ModeBits(kCntModeBits));
    }
    map.Bytes(kCntCfgRatio, 4)
        .Bits(kCntCfgUnit, kCntPrefixBits)
        .Bits(kCntCfgUnit, kCntUnitBits)
        .Bytes(kCntCfgPanel, 1);
    return map;
}
