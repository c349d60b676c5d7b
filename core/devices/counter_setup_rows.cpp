/*
 * Edits a counter object's configuration in a detached row and moves the related setup bytes to
 * and from the device's base memory. TCounterRow::Of copies the bytes, ApplyCounterControl changes
 * them for one control, CounterObjView derives the controls from them, and WriteCounterRow puts
 * them back and marks the object changed. Control values are the configuration bits in their own
 * positions, so the same numbers pass both ways without shifting.
 */
#include "core/devices/counter_setup_rows.h"

#include <algorithm>

#include "core/devices/counter_formats.h"
#include "core/devices/device_setup_bytes.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"

namespace {

// Bits outside the mask are dropped from the new value and kept from the old one. Setting prefix
// 0x40 in 0x25 gives 0x45, and 0xFF sets just the masked flag.
uint8_t WithBits(uint8_t value, uint8_t mask, int32_t bits) {
    return static_cast<uint8_t>((value & ~mask) | (bits & mask));
}

}  // namespace

TCounterRow TCounterRow::Of(const std::vector<uint8_t>& cfg) {
    TCounterRow row;
    // Longer configurations are cut at kMaxBytes; Length remembers how many bytes are real, which
    // WriteCounterRow relies on.
    row.Length = static_cast<uint8_t>(std::min(cfg.size(), kMaxBytes));
    std::copy_n(cfg.begin(), row.Length, row.Cfg.begin());
    return row;
}

void ApplyCounterControl(TCounterRow& row, int32_t control, int32_t v, bool checked) {
    int32_t F = row.Mode();
    switch (control) {
    case ccMode:
        if (v < 0) return;
        if (v > 3) {
            // Coming from a mode that does not count, F starts at 4. Only the other-input bit is
            // then replaced, so gate and quantity survive: F 13 with v 6 becomes 15, and F 1 with
            // v 6 becomes 6.
            if (F < 4) F = 4;
            F = (F & ~kCntModeOtherInput) | (v & kCntModeOtherInput);
        } else {
            F = v;
        }
        row.SetMode(F);
        break;
    case ccGate:
        // A gate value of 0 would clear both bits and take F below 4, out of counting, so it is
        // ignored. F 5 with v 8 becomes 9.
        if (v > 3) row.SetMode((F & ~kCntModeGate) | (v & kCntModeGate));
        break;
    case ccOutput:
        if (v >= 0) row.SetMode((F & ~kCntModeQuantity) | (v & kCntModeQuantity));
        break;
    case ccPrefix:
        if (v >= 0) row.Set(kCntCfgUnit, WithBits(row.At(kCntCfgUnit), kCntPrefixBits, v));
        break;
    case ccUnit:
        if (v >= 0) row.Set(kCntCfgUnit, WithBits(row.At(kCntCfgUnit), kCntUnitBits, v));
        break;
    case ccTransmission:
        if (v < 0) return;
        // The value carries the transmit bit beside the spacing, so spacing 0 arrives as 0x10 and
        // differs from off. The mask keeps that bit out of the mode byte, and switching off leaves
        // the stored spacing alone.
        if (v != 0) {
            row.Set(kCntCfgFlags, row.At(kCntCfgFlags) | kCntTransmit);
            row.Set(kCntCfgMode, WithBits(row.At(kCntCfgMode), kCntSpacingBits, v));
        } else {
            row.Set(kCntCfgFlags, static_cast<uint8_t>(row.At(kCntCfgFlags) & ~kCntTransmit));
        }
        break;
    case ccRepeat:
        row.Set(kCntCfgFlags, WithBits(row.At(kCntCfgFlags), kObjCfgRepeat, checked ? 0xFF : 0));
        break;
    case ccAck:
        row.Set(kCntCfgFlags, WithBits(row.At(kCntCfgFlags), kObjCfgAck, checked ? 0xFF : 0));
        break;
    default:
        break;
    }
}

std::string CounterInputName(int32_t input) { return "IN" + std::to_string(input); }

int32_t CounterOwnInput(int32_t obj) { return obj == 0 ? 1 : 2; }

int32_t CounterCountedInput(int32_t obj, int32_t F) {
    const int32_t own = CounterOwnInput(obj);
    // Inputs are 1 and 2, so subtracting from 3 gives the other one. Object 0 in mode 6 counts
    // IN2, which leaves IN1 as its gate.
    return (F & 2) ? 3 - own : own;
}

int32_t CounterGateInput(int32_t obj, int32_t F) { return 3 - CounterCountedInput(obj, F); }

TCounterObjView CounterObjView(int32_t obj, const TCounterRow& row, int32_t locks) {
    TCounterObjView view;
    const int32_t F = row.Mode();
    const auto unlocked = [locks](int bit) { return (locks & (1 << bit)) == 0; };
    if (CounterCounts(F)) {
        view.Mode = {(F & 2) | 4, unlocked(0), true};
        view.GateInput = CounterGateInput(obj, F);
        view.Gate = {F & 12, unlocked(1), true};
        view.Output = {F & 1, unlocked(2), true};
        // Item 0 of the ratio combo holds the current ratio; without conversion it is hidden.
        const bool converting = (F & 1) != 0;
        // The ratio shares lock bit 2 with the output choice, as prefix and unit share bit 3.
        view.Ratio = {converting ? 0 : -1, converting && unlocked(2), converting};
        view.Prefix = {row.At(kCntCfgUnit) & 0xE0, unlocked(3), true};
        view.Unit = {row.At(kCntCfgUnit) & 0x1F, unlocked(3), true};
    } else {
        view.Mode = {F, unlocked(0), true};
        view.Gate = view.Output = view.Ratio = view.Prefix = view.Unit = {-1, false, true};
    }
    const uint8_t flags = row.At(kCntCfgFlags);
    const bool transmits = (flags & (kCntEnabled | kCntTransmit)) == (kCntEnabled | kCntTransmit);
    // Transmission shows as on only with both the enable and the transmit flag set. Flags 0x90
    // with mode byte 0x94 give 0x90, the form ApplyCounterControl takes back.
    view.Transmission = {transmits ? (row.At(kCntCfgMode) & 0xC0) | kCntTransmit : 0, true, true};
    view.Repeat = (flags & kObjCfgRepeat) != 0;
    view.Ack = (flags & kObjCfgAck) != 0;
    view.TxBoxesVisible = transmits;
    view.RatioValue = CounterRatio(row.Bytes());
    return view;
}

void WriteCounterRow(TTOLKObject& object, const TCounterRow& row) {
    // The shorter length wins: the object's configuration never grows, and its bytes beyond the
    // row stay as they were.
    const size_t n = std::min(object.MemConfig.size(), static_cast<size_t>(row.Length));
    std::copy_n(row.Cfg.begin(), n, object.MemConfig.begin());
    object.MemConfigState = msChange;
    // The preset mark goes only onto a change held aside for a read, which non-empty base bytes
    // show.
    if (row.Preset && !object.ConfigUnread.base.empty()) object.ConfigUnread.preset = true;
}

uint16_t ReadCounterWizard(const TTOLKMem& base) {
    return static_cast<uint16_t>(BaseByte(base, kCntBaseWizard) | BaseByte(base, kCntBaseWizard + 1) << 8);
}

int32_t ReadRetrCfgData(const TTOLKMem& base) {
    // Bytes 1, 2 and 3 pack into 0x010203; WriteCounterBase splits the number in the same order,
    // so both must change together.
    return BaseByte(base, kBaseRetrActiveByte) << 16 | BaseByte(base, kBaseRetrGroupByte) << 8 |
           BaseByte(base, kBaseRetrSlotByte);
}

void WriteCounterBase(TTOLKMem& base, bool manualControl, bool manualProg, int32_t searchItem, int32_t retrCfgData,
                      uint16_t wizard, bool templateLoaded) {
    // An image too short for byte 27 gets nothing and is not marked: there is nothing to send.
    const std::vector<uint8_t> before = base.Mem;
    if (!SetBaseByte(base, kBaseModeByte, EncodeModeByte(manualControl, manualProg, searchItem))) return;
    SetBaseByte(base, kBaseRetrActiveByte, static_cast<uint8_t>(retrCfgData >> 16));
    SetBaseByte(base, kBaseRetrGroupByte, static_cast<uint8_t>(retrCfgData >> 8));
    SetBaseByte(base, kBaseRetrSlotByte, static_cast<uint8_t>(retrCfgData));
    SetBaseByte(base, kCntBaseWizard, static_cast<uint8_t>(wizard));
    SetBaseByte(base, kCntBaseWizard + 1, static_cast<uint8_t>(wizard >> 8));
    // The copy has to date from before the first byte was set, since it is passed here as the
    // earlier image beside the changed one.
    MarkBaseSetupWritten(base, before);
    // The program's word may be the template's already: on the device's base it is written all the same.
    if (templateLoaded && !base.Unread.base.empty()) {
        base.Unread.preset = true;
        base.State = msChange;
    }
}
