/*
 * Turns a 16-byte link record into editable fields and back, and decides which actions the present
 * transmitter input permits. Prepare sets the item count and the visible outputs, SensChanged
 * supplies the input kinds and presses, Load reads the record, and Write stores the result.
 * UpdateActions ties these together: it recomputes the enabled items, drops a selection that is no
 * longer permitted and refreshes OKEnabled. The action table drives both the enabled time fields
 * and what Write does to the times.
 */
#include "core/devices/actors/relay_sens_model.h"

#include <utility>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/text_helpers.h"
#include "core/model/time_codes.h"
#include "core/setup/link_editor_times.h"

namespace {

using enum TRelayTimesOnOK;
constexpr int32_t T = kRelayParamTimer;
constexpr int32_t D = kRelayParamDelay;
constexpr int32_t A = kRelayParamAddTimer;

// PUSH and ADDTIMER/LTOFF act only on the transmitter's first four input kinds.
const std::array<TRelayAction, TRelaySensModel::kItemsMax> kActions = {{
    {{0x20, 0, 0, 0xFF, D}, ZeroTimer},
    {{0x21, 1, 1, 0xFF, D}, ZeroTimer},
    {{0x22, 2, 1, 0xFF, D}, ZeroTimer},
    {{0x23, 3, 0, 0xFF, D}, ZeroTimer},
    {{0x24, 4, 0, 0xFF, D}, ZeroTimer},
    {{0x25, 5, 0, 0x0F, 0}, ZeroTimerAndDelay},
    {{0x26, 6, 0, 0xFF, T | D}, DefaultTimer},
    {{0x27, 7, 0, 0xFF, T}, ZeroDelayDefaultTimer},
    {{0x28, 8, 1, 0xFF, T | D}, DefaultTimer},
    {{0x29, 9, 0, 0xFF, T | D | A}, DefaultTimer},
    {{0x2A, 10, 0, 0x0F, T | D | A}, DefaultTimer},
    {{0x2B, 11, 0, 0xFF, T | D | A}, DefaultTimer},
    {{0x2D, 12, 0, 0xFF, T}, FixedDelay1300},
    {{0x2E, 13, 1, 0xFF, T}, FixedDelay1300},
    {{0x2F, 14, 2, 0xFF, T}, FixedDelay4402},
}};

// Times are held as whole tenths of a second, so 6000 is converted to 600 seconds before
// formatting.
std::string TimeText(int64_t tenths) { return SecondsToTimeText(static_cast<double>(tenths) * 0.1, 1, false); }

}  // namespace

const std::array<TRelayAction, TRelaySensModel::kItemsMax>& TRelaySensModel::Actions() { return kActions; }

std::string TRelaySensModel::CaptionKey(int item) { return "Action/A" + std::to_string(item); }

// The firmware limit depends on the ID: at version 0x0367 the box is shown for 0x2E0000 but not
// for 0x200000, which needs 0x0407.
bool TRelaySensModel::OnlyHoldShown(int32_t maskedID, int32_t FWVer) {
    switch (maskedID) {
    case 0x200000:
    case 0x210000:
    case 0x220000:
    case 0x230000:
    case 0x260000:
    case 0x270000:
    case 0x2F0000:
    case 0xB10000: return FWVer >= 0x0407;
    case 0x2E0000: return FWVer >= 0x0367;
    default: return false;  // also every ID with bit 15 set
    }
}

void TRelaySensModel::Prepare(TTOLKElement& Prvek) {
    ItemCount = ((Prvek.GetFC(0xFF0000) >> 16) & 0xFF) == kFamilyWithExtraItems ? kItemsMax : kItemsAlways;
    // The refresh has to come before FWVer is read for the only-hold box below.
    Prvek.GetFWParams(true);
    OnlyHoldBox = {};
    OnlyHoldBox.Visible = OnlyHoldShown(Prvek.GetFC(0xFF8000), Prvek.FWVer);
    // Boxes and names are reset first because the loop below fills only the outputs it finds, and
    // values from an earlier element would otherwise remain.
    for (TLinkFlagBox& box : Outputs) box = {false, true, false};
    for (std::string& name : OutputNames) name.clear();
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        // Record byte 7 has one bit per output, which limits the index to 0 to 7.
        if ((o->ObjType != 1 && o->ObjType != 17) || o->Index < 0 || o->Index >= 8) continue;
        const auto i = static_cast<size_t>(o->Index);
        Outputs[i].Visible = true;
        OutputNames[i] = Prvek.Nazev(o->Index, true, false, false);
    }
}

void TRelaySensModel::Load(const TTOLKTxRec& TxRec) {
    const uint8_t* d = TxRec.Data();
    // A missing or short record leaves all fields as they were.
    if (!d || TxRec.Length() < 16) return;
    Flags.Load(d[3]);
    // Times are stored high byte first: bytes 00 17 70 give 0x1770, which is 6000 tenths.
    TimeIndex = (d[9] << 16) | (d[10] << 8) | d[11];
    DelayIndex = (d[12] << 8) | d[13];
    ExtIndex = (d[14] << 8) | d[15];
    // Byte 15 is read twice: whole as the low half of ExtIndex, and by its upper four bits as the
    // only-hold mark, ticked when they equal 1.
    OnlyHoldBox.Checked = (d[15] >> 4) == 1;
    Selected = -1;
    // The function codes have a gap: 0x20 to 0x2B are items 0 to 11, 0x2D to 0x2F are items 12 to
    // 14, and 0x2C selects nothing.
    if (d[8] >= 0x20 && d[8] <= 0x2B) {
        Selected = d[8] - 0x20;
    } else if (d[8] >= 0x2D && d[8] <= 0x2F) {
        // The fixed delays of these actions are no time the user edits.
        Selected = d[8] - 0x2D + 12;
        DelayIndex = 0;
    }
    // An action from the extra items is dropped when the device offers only twelve.
    if (Selected >= ItemCount) Selected = -1;
    // A byte of 0x05 ticks outputs 0 and 2. Outputs that are not visible are ticked too, but
    // CanApply and Write ignore them.
    for (size_t i = 0; i < Outputs.size(); ++i) Outputs[i].Checked = (d[7] >> i) & 1;
    // This relies on the input kinds and presses already being set by SensChanged. With both still
    // zero every item is disabled and the selection just read would be lost.
    UpdateActions();
}

void TRelaySensModel::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    SensInputType = ASensInputType;
    SensBtns = ASensBtns;
    Flags.SensSupport(SensInputType);
    UpdateActions();
}

// Safe order matters here: enabled items first, then the selection, then the time fields, and
// OKEnabled last because CanApply reads the results of the earlier steps.
void TRelaySensModel::UpdateActions() {
    const int32_t K = SensInputType;
    const int32_t B = SensBtns;
    ItemEnabled.fill(false);
    if ((K & 0xFF) != 0 && (B & 0x0F) != 0) {
        // The presses form two pairs, 0x0A and 0x05, and this is true when each has at least one
        // bit set: 0x03 qualifies, 0x05 alone does not.
        const bool bothPairs = (B & 0x0A) != 0 && (B & 0x05) != 0;
        for (int i = 0; i < ItemCount; ++i) {
            bool on = false;
            if (bothPairs) {
                switch (i) {
                case 5:
                case 9:
                case 10:
                case 11:
                case 12: on = false; break;
                // Both bits of 0x0A are required, so presses 0x0B enable this item and 0x03 do
                // not.
                case 14: on = (B & 0x0A) == 0x0A; break;
                default: on = true;
                }
            } else {
                // Items 1, 2, 8, 13 and 14 need presses from both pairs; the others depend on the
                // input kinds through SensSetAllowed.
                switch (i) {
                case 1:
                case 2:
                case 8:
                case 13:
                case 14: on = false; break;
                default: on = SensSetAllowed(kActions[static_cast<size_t>(i)].Set, K);
                }
            }
            ItemEnabled[static_cast<size_t>(i)] = on;
        }
    }
    // A selection cleared here does not come back when its item is enabled again later.
    if (Selected >= 0 && (Selected >= ItemCount || !ItemEnabled[static_cast<size_t>(Selected)])) Selected = -1;
    if (Selected >= 0) {
        const int32_t p = kActions[static_cast<size_t>(Selected)].Set.Param;
        const bool add = (p & kRelayParamAddTimer) != 0;
        TimerLabelKey = add ? "Control/TimeSettings/TimerMax" : "Control/TimeSettings/Timer";
        DelayLabelKey = add ? "Control/TimeSettings/AddTime" : "Control/TimeSettings/Delay";
        TimerEnabled = (p & kRelayParamTimer) != 0;
        DelayEnabled = (p & kRelayParamDelay) != 0;
        // The field shows the timer OK stores, not a zero OK would turn into the default one.
        if (TimerEnabled && TimeIndex == 0 && ZeroTimerIsDefault()) TimeIndex = kDefaultTimer;
    }
    OKEnabled = CanApply();
}

// Needs at least one output that is both visible and ticked, plus a selected item that is
// currently enabled.
bool TRelaySensModel::CanApply() const {
    bool output = false;
    for (const TLinkFlagBox& box : Outputs) output = output || (box.Visible && box.Checked);
    return output && Selected >= 0 && Selected < ItemCount && ItemEnabled[static_cast<size_t>(Selected)];
}

std::string TRelaySensModel::TimerText() const { return TimeText(TimeIndex); }
std::string TRelaySensModel::DelayText() const { return TimeText(DelayIndex); }

bool TRelaySensModel::ZeroTimerIsDefault() const {
    if (Selected < 0 || Selected >= ItemCount) return false;
    const TRelayTimesOnOK onOK = kActions[static_cast<size_t>(Selected)].OnOK;
    return onOK == DefaultTimer || onOK == ZeroDelayDefaultTimer;
}

// A step never reaches a zero timer that OK would turn into the default one.
int32_t TRelaySensModel::ShortestTimer() const { return ZeroTimerIsDefault() ? 1 : 0; }

// Where the action replaces a zero timer, typing 0 leaves TimeIndex at 6000 and returns a message
// naming both the typed and the kept time. Other actions keep the zero.
TTypedOutcome TRelaySensModel::TakeTimer(std::string_view text) {
    TTypedOutcome outcome = TakeTypedTime(text, 0, kMaxTimer, &TTypedSeconds::Tenths, TimeText, TimeIndex);
    if (!outcome.Read() || TimeIndex != 0 || !ZeroTimerIsDefault()) return outcome;
    // OK stores the default timer for a zero one: the field shows it at once, and says so.
    TimeIndex = kDefaultTimer;
    const std::string shown = TimeText(kDefaultTimer);
    std::string said = LngText(nullptr, "Control/TimeSettings/ZeroTimerDefault");
    // The typed text goes in last, so that a '%' in it is never taken for a placeholder.
    said = StrReplace(said, "%2", shown, true);
    said = StrReplace(said, "%1", text, true);
    return {TTypedTake::Kept, std::move(said), shown};
}

TTypedOutcome TRelaySensModel::TakeDelay(std::string_view text) {
    return TakeTypedTime(text, 0, kMaxDelay, &TTypedSeconds::Tenths, TimeText, DelayIndex);
}

// One step is a tenth of a second. For actions with a default timer the way down ends at 1, for
// the others at 0.
void TRelaySensModel::TimerSpin(bool up) {
    if (up && TimeIndex < kMaxTimer) ++TimeIndex;
    else if (!up && TimeIndex > ShortestTimer()) --TimeIndex;
}

void TRelaySensModel::DelaySpin(bool up) {
    if (up && DelayIndex < kMaxDelay) ++DelayIndex;
    else if (!up && DelayIndex > 0) --DelayIndex;
}

// Also changes TimeIndex, DelayIndex and ExtIndex to the values stored, so the fields agree with
// the record afterwards. Without a valid selection nothing is written.
void TRelaySensModel::Write(uint8_t* d) {
    if (!d || Selected < 0 || Selected >= ItemCount) return;
    d[3] = Flags.Store(d[3], TLinkFlagWrite::AsTheyStand);
    uint8_t outputs = 0;
    for (size_t i = 0; i < Outputs.size(); ++i)
        if (Outputs[i].Visible && Outputs[i].Checked) outputs = static_cast<uint8_t>(outputs | (1u << i));
    d[7] = outputs;
    const TRelayAction& action = kActions[static_cast<size_t>(Selected)];
    d[8] = action.Set.FNC;
    switch (action.OnOK) {
    case ZeroTimer: TimeIndex = 0; break;
    case ZeroTimerAndDelay: TimeIndex = 0, DelayIndex = 0; break;
    // The delay is cleared here, and the fall through then applies the same zero-timer rule as
    // DefaultTimer.
    case ZeroDelayDefaultTimer: DelayIndex = 0; [[fallthrough]];
    case DefaultTimer:
        if (TimeIndex == 0) TimeIndex = kDefaultTimer;
        break;
    case FixedDelay1300: DelayIndex = 0x1300; break;
    case FixedDelay4402:
        DelayIndex = 0x4402;
        ExtIndex = 0xFF02;
        break;
    }
    d[9] = static_cast<uint8_t>(TimeIndex >> 16);
    d[10] = static_cast<uint8_t>(TimeIndex >> 8);
    d[11] = static_cast<uint8_t>(TimeIndex);
    d[12] = static_cast<uint8_t>(DelayIndex >> 8);
    d[13] = static_cast<uint8_t>(DelayIndex);
    d[14] = static_cast<uint8_t>(ExtIndex >> 8);
    d[15] = static_cast<uint8_t>(ExtIndex);
    // Has to follow the ExtIndex bytes, as it replaces the upper half of byte 15. After
    // FixedDelay4402 that byte is 0x02, and a ticked box makes it 0x12.
    if (OnlyHoldBox.Visible) d[15] = static_cast<uint8_t>((d[15] & 0x0F) | (OnlyHoldBox.Checked ? 0x10 : 0));
}
