#include <algorithm>
#include <optional>

#include "core/devices/change_sides.h"
#include "core/devices/counter_formats.h"
#include "core/devices/counter_setup_rows.h"
#include "core/devices/device_setup_bytes.h"
#include "core/devices/transmitters/counter_templates.h"
#include "core/devices/transmitters/element_counter.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

constexpr uint8_t ModeBits(int32_t F) { return static_cast<uint8_t>(F << kCntModeShift); }

// What the mode, gate or output list of object `obj` shows of its row. The gate and output lists,
// which a mode that does not count disables, show there what choosing a counting mode starts
// them with: choosing such a mode is no choice of them.
std::optional<int64_t> Shown(int32_t obj, int32_t control, TCounterRow row) {
    if (control != ccMode && !CounterCounts(row.Mode())) ApplyCounterControl(row, ccMode, 4, false);
    const TCounterObjView view = CounterObjView(obj, row, 0);
    switch (control) {
    case ccMode: return view.Mode.Data;
    case ccGate: return view.Gate.Data;
    case ccOutput: return view.Output.Data;
    default: return std::nullopt;
    }
}

// The mode, gate or output list as the setup sets it in the row. The gate and output lists are
// reached over a mode that does not count as the user reaches them: choosing the counting mode
// `counting` first. What a list sets moves the other parts of the mode along.
TSettingControl RowControl(int32_t obj, int32_t control, int32_t counting) {
    return TSettingControl(
        [obj, control](const std::vector<uint8_t>& bytes) { return Shown(obj, control, TCounterRow::Of(bytes)); },
        [control, counting](std::vector<uint8_t>& bytes, int64_t value) {
            TCounterRow row = TCounterRow::Of(bytes);
            if (row.Length <= kCntCfgMode) return;
            if (control != ccMode && !CounterCounts(row.Mode())) ApplyCounterControl(row, ccMode, counting, false);
            ApplyCounterControl(row, control, static_cast<int32_t>(value), false);
            std::copy_n(row.Cfg.begin(), std::min(bytes.size(), static_cast<size_t>(row.Length)), bytes.begin());
        },
        true);
}

// The template of the list whose bytes object `obj`'s row holds (its data, the first of those
// that load the same bytes), -1 for none.
int64_t TemplateHeld(int32_t obj, const std::vector<uint8_t>& bytes) {
    if (obj < 0 || obj >= kCounterObjects) return -1;
    const TCounterRow held = TCounterRow::Of(bytes);
    for (const TCounterTemplate& t : CounterTemplates()) {
        TCounterRows rows;
        rows[static_cast<size_t>(obj)] = held;
        ApplyCounterTemplate(rows, t);
        if (*(obj == 0 ? t.Cfg0 : t.Cfg1) != 0 && rows[static_cast<size_t>(obj)].Bytes() == held.Bytes()) return t.Data;
    }
    return -1;
}

// The template list, as it loads a template's bytes into the row; every other setting of the row
// moves with it.
TSettingControl TemplateControl(int32_t obj) {
    return TSettingControl([obj](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> { return TemplateHeld(obj, bytes); },
                           [obj](std::vector<uint8_t>& bytes, int64_t data) {
                               const TCounterTemplate* t = CounterTemplateOfId(static_cast<int32_t>(data & 0xFF));
                               if (!t) return;
                               TCounterRows rows;
                               rows[static_cast<size_t>(obj)] = TCounterRow::Of(bytes);
                               ApplyCounterTemplate(rows, *t);
                               const TCounterRow& row = rows[static_cast<size_t>(obj)];
                               std::copy_n(row.Cfg.begin(), std::min(bytes.size(), static_cast<size_t>(row.Length)), bytes.begin());
                           },
                           true);
}

}  // namespace

TSettingMap TTOLKElementCounter::MemSettings(int32_t MemID) const {
    if (MemID != kMemBase) return {};
    TSettingMap map = BaseSetupSettings(TRetrWrite::Choice);
    // The template's id and the lock bits it sets go together; a template loaded sets them whatever
    // the base held, as it sets the rows.
    if (MemBase.Unread.preset) return map.Preset(kCntBaseWizard, 2);
    return map.Bytes(kCntBaseWizard, 2);
}

TSettingMap TTOLKElementCounter::ConfigSettings(const TTOLKObject& Kanal) const {
    TSettingMap map;
    if (Kanal.ObjType != kCounterObjType) return map;
    // A template the setup loaded into the row sets each of its bytes whatever the row held, and
    // what the user chose after it is chosen on those same bytes: over the device's row the
    // setup leaves them as it left the program's, also where the program's held the template
    // already and so changed nothing there.
    if (Kanal.ConfigUnread.preset) return map.Preset(kCntCfgFlags, kCntCfgPanel - kCntCfgFlags + 1);
    const std::vector<uint8_t>& base = BaseSide(Kanal.ConfigUnread, Kanal.MemConfig);
    const std::vector<uint8_t>& made = MadeSide(Kanal.ConfigUnread, Kanal.MemConfig);
    // A template chosen loads all its bytes: over the device's as over the program's.
    const int64_t chosen = TemplateHeld(Kanal.Index, made);
    if (chosen >= 0 && TemplateHeld(Kanal.Index, base) != chosen) map.Control(TemplateControl(Kanal.Index));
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
    // depends on the mode the device counts in, not on the program's. Over a device whose input
    // does not count, a gate or output is reached by choosing the change's counting mode.
    const std::optional<int64_t> madeMode = Shown(Kanal.Index, ccMode, TCounterRow::Of(made));
    const auto counting = static_cast<int32_t>(madeMode && CounterCounts(static_cast<int32_t>(*madeMode)) ? *madeMode : 4);
    map.Control(RowControl(Kanal.Index, ccMode, counting))
        .Control(RowControl(Kanal.Index, ccGate, counting))
        .Control(RowControl(Kanal.Index, ccOutput, counting));
    map.Bytes(kCntCfgRatio, 4)
        .Bits(kCntCfgUnit, kCntPrefixBits)
        .Bits(kCntCfgUnit, kCntUnitBits)
        .Bytes(kCntCfgPanel, 1);
    return map;
}
