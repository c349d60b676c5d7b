#include <algorithm>
#include <optional>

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

// A control of an object's settings group as the setup shows and sets it in the row.
TSettingControl RowControl(int32_t control, std::optional<int64_t> (*shows)(int32_t F), bool movesOthers = false) {
    return TSettingControl(
        [shows](const std::vector<uint8_t>& bytes) { return shows(TCounterRow::Of(bytes).Mode()); },
        [control, shows](std::vector<uint8_t>& bytes, int64_t value) {
            TCounterRow row = TCounterRow::Of(bytes);
            // A control the mode leaves without a meaning is disabled: it sets nothing.
            if (!shows(row.Mode())) return;
            ApplyCounterControl(row, control, static_cast<int32_t>(value), false);
            std::copy_n(row.Cfg.begin(), std::min(bytes.size(), static_cast<size_t>(row.Length)), bytes.begin());
        },
        movesOthers);
}

// The mode list: counting its own or the other input, or a mode that does not count. A mode that
// starts counting starts its gate and output afresh; one that stops drops them.
std::optional<int64_t> ModeShown(int32_t F) { return CounterCounts(F) ? (F & kCntModeOtherInput) | 4 : F; }
std::optional<int64_t> GateShown(int32_t F) {
    return CounterCounts(F) ? std::optional<int64_t>(F & kCntModeGate) : std::nullopt;
}
std::optional<int64_t> OutputShown(int32_t F) {
    return CounterCounts(F) ? std::optional<int64_t>(F & kCntModeQuantity) : std::nullopt;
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
    // The mode, the gate and the output as their lists show and set them: what a gate means
    // depends on the mode the device counts in, not on the program's.
    map.Control(RowControl(ccMode, ModeShown, true))
        .Control(RowControl(ccGate, GateShown))
        .Control(RowControl(ccOutput, OutputShown));
    map.Bytes(kCntCfgRatio, 4)
        .Bits(kCntCfgUnit, kCntPrefixBits)
        .Bits(kCntCfgUnit, kCntUnitBits)
        .Bytes(kCntCfgPanel, 1);
    return map;
}
