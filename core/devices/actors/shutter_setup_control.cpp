// The manual control and the state polling of the shutter setup dialog's model.
#include <algorithm>

#include "core/devices/actors/shutter_setup_model.h"
#include "core/devices/object_state_follow.h"
#include "core/model/mode_flags.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/time_codes.h"
#include "core/setup/link_editor_times.h"

namespace {

using M = TRollSetupModel;

// A command or its reply still under way: a read request would overwrite it.
constexpr int32_t kObjStateCmdSent = 128;
// The first due round asks for a fresh reading and the second takes it, so the image that came
// with the command is not used as the result.
constexpr int32_t kReadsAfterCommand = 2;
// State byte 0.
constexpr uint8_t kMoving = 0x40;
// Means something only together with kMoving: 0x50 is up, 0x40 down, and 0x10 alone is at rest.
constexpr uint8_t kMovingUp = 0x10;
constexpr size_t kDebugStateBytes = 9;
constexpr int32_t kMeasuredMs = 50;
constexpr int64_t kNanosPerSecond = TTypedSeconds::kNanosPerSecond;

// Limits in units of the field, with the length of one unit in billionths of what the user types.
struct TControlRange {
    int32_t Min;
    int32_t Max;
    int64_t UnitNanos;
};

TControlRange RangeOf(int32_t tag) {
    if (tag == M::kGoTimeTag) return {M::kGoTimeMin, M::kGoTimeMax, kNanosPerSecond / 20};
    // Percent goes through the same reader as seconds, so half a "second" is half a percent: 75.5
    // becomes level 151.
    return {0, M::kLevelMax, kNanosPerSecond / 2};
}

int32_t Get(const TRollObj& slot, int32_t tag) {
    if (tag == M::kGoTimeTag) return slot.GoTimer;
    return tag == M::kActPosTag ? slot.ActPos : slot.ActIncl;
}

// The casts narrow without checking, so callers fit the value to its range first. An unknown tag
// changes nothing.
void Set(TRollObj& slot, int32_t tag, int32_t value) {
    if (tag == M::kGoTimeTag) slot.GoTimer = static_cast<uint16_t>(value);
    else if (tag == M::kActPosTag) slot.ActPos = static_cast<uint8_t>(value);
    else if (tag == M::kActInclTag) slot.ActIncl = static_cast<uint8_t>(value);
}

bool IsControlTag(int32_t tag) {
    return std::find(M::kControlTags.begin(), M::kControlTags.end(), tag) != M::kControlTags.end();
}

// The smallest whole g for which the typed value less g units is at most 0.4 unit, counted
// exactly on the decimal text ("1.02" s is 20 units of 0.05 s, where binary floating point
// makes 20.4000...01 of it and takes 21).
int64_t UnitsWithin(const TTypedSeconds& typed, int64_t unitNanos) {
    // Both sides are scaled by ten so that 0.4 unit stays a whole number. For 1.02 s and 50 ms
    // units this is 10,000,000,000 over 500,000,000, exactly 20; 1.03 s gives 20.2 and goes up to
    // 21.
    const __int128 numerator = static_cast<__int128>(typed.Nanos) * 10 - static_cast<__int128>(unitNanos) * 4;
    const __int128 denominator = static_cast<__int128>(unitNanos) * 10;
    // Division truncates toward zero, which already rounds a negative quotient up; only a positive
    // rest needs the extra step.
    __int128 g = numerator / denominator;
    const __int128 rest = numerator % denominator;
    // Digits below a nanosecond were dropped: the value lies just above what is held.
    if (rest > 0 || (rest == 0 && !typed.Exact && typed.Nanos >= 0)) ++g;
    // Keeps the result within 64 bits while leaving it far outside any field, so the range check
    // still sees it as too large or too small.
    constexpr __int128 kBound = static_cast<__int128>(1) << 40;
    return static_cast<int64_t>(std::clamp<__int128>(g, -kBound, kBound));
}

// A byte missing from a short state image reads as 0, so such an image looks like a drive at rest.
uint8_t StateByte(const TTOLKObject& o, size_t index) { return index < o.MemState.size() ? o.MemState[index] : 0; }

}  // namespace

std::vector<uint8_t> TRollSetupModel::CommandBytes(TRollButton button, const TRollObj& slot) {
    return TRollControlState::CommandBytes(button, slot.GoTimer, slot.ActPos, slot.ActIncl);
}

void TRollSetupModel::ActButtonsClick(TRollButton button) {
    TRollObj* slot = Shown();
    // StateInit is set while ObjReadTimerTimer runs, so a click raised during that update sends
    // nothing.
    if (!Online || StateInit != 0 || !slot || !slot->Z9Object) return;
    TTOLKObject& o = *slot->Z9Object;
    if (button == TRollButton::ReadState) {
        // A command on its way is left alone; ReadCnt still makes the timer evaluate the image
        // that follows.
        if (o.MemStateState != kObjStateCmdPending && o.MemStateState != kObjStateCmdSent) o.MemStateState = kObjStateReadRq;
        slot->ReadCnt = 1;
    } else {
        o.MemCMD = CommandBytes(button, *slot);
        o.MemStateState = kObjStateCmdPending;
        slot->ReadCnt = kReadsAfterCommand;
    }
    // Starts a new round, so the timer does not evaluate this slot before more than kRoundMs has
    // passed.
    ObjReadTag = 0;
}

void TRollSetupModel::ReadAllStateButtonClick() {
    if (!Online) return;
    for (TRollObj& slot : RollObj) {
        if (!slot.Z9Object) continue;
        TTOLKObject& o = *slot.Z9Object;
        if (o.MemStateState != kObjStateCmdPending && o.MemStateState != kObjStateCmdSent) o.MemStateState = kObjStateReadRq;
        // One evaluation is enough at rest. If the drive proves to be moving, the timer raises the
        // count.
        slot.ReadCnt = 1;
    }
}

TTypedOutcome TRollSetupModel::ApplyControlEdit(int32_t tag, std::string_view text) {
    TRollObj* slot = Shown();
    if (!slot || !IsControlTag(tag)) return {};
    TTypedSeconds typed;
    // A text that does not read leaves the slot's value as it was.
    if (!ReadTypedSeconds(text, typed)) return TypedNotRead(text, tag == kGoTimeTag);
    const TControlRange range = RangeOf(tag);
    const TFittedCount count = FitTypedCount(UnitsWithin(typed, range.UnitNanos), range.Min, range.Max);
    Set(*slot, tag, static_cast<int32_t>(count.Count));
    if (!count.Kept) return {};
    return TypedKept(text, ControlValueText(tag, range.Min), ControlValueText(tag, range.Max),
                     ControlValueText(tag, static_cast<int32_t>(count.Count)));
}

void TRollSetupModel::StepControlValue(int32_t tag, bool up) {
    TRollObj* slot = Shown();
    if (!slot || !IsControlTag(tag)) return;
    const TControlRange range = RangeOf(tag);
    int32_t value = Get(*slot, tag);
    if (up && value < range.Max) ++value;
    else if (!up && value > range.Min) --value;
    // The clamp also brings back a value that already lay outside the range, even when no step was
    // taken.
    Set(*slot, tag, std::clamp(value, range.Min, range.Max));
}

void TRollSetupModel::ActPosBarChange(int32_t tag, int32_t position) {
    TRollObj* slot = Shown();
    if (!slot || (tag != kActPosTag && tag != kActInclTag)) return;
    // The bar runs against the value, as in BarPosition; its top end is the highest level.
    Set(*slot, tag, kLevelMax - std::clamp(position, 0, kLevelMax));
}

std::string TRollSetupModel::ControlText(int32_t tag) const {
    const TRollObj* slot = Shown();
    if (!slot || !IsControlTag(tag)) return {};
    return ControlValueText(tag, Get(*slot, tag));
}

std::string TRollSetupModel::ControlValueText(int32_t tag, int32_t value) {
    if (tag == kGoTimeTag) return SecondsToTimeText(value / 20.0, 2, false);
    return FloatToStrFixed(value * 0.5, 5, 1);
}

int32_t TRollSetupModel::BarPosition(int32_t tag) const {
    const TRollObj* slot = Shown();
    return slot ? kLevelMax - Get(*slot, tag) : kLevelMax;
}

// Taking the clock here keeps the first tick from counting time that passed before polling began.
void TRollSetupModel::StartObjRead() {
    ObjReadTag = 0;
    lastTickMs_ = Ctx().clock().TickMs();
}

// Changes only what is displayed; the slot's target values stay until a reading is taken over by
// the timer.
void TRollSetupModel::ShowState(const TTOLKObject& o) {
    PosSelStart = kLevelMax - StateByte(o, 1);
    InclSelStart = kLevelMax - StateByte(o, 2);
    const uint8_t flags = StateByte(o, 0);
    const bool moving = (flags & kMoving) != 0;
    UpArrow = moving && (flags & kMovingUp) != 0;
    DownArrow = moving && (flags & kMovingUp) == 0;
    DebugText.clear();
    if (o.MemState.size() >= kDebugStateBytes) {
        // Low byte first here: 0x2C in byte 5 and 0x01 in byte 6 make 300 counts, or 15000 ms.
        const int32_t position = (StateByte(o, 6) << 8 | StateByte(o, 5)) * kMeasuredMs;
        DebugText = "Pos/Incl/Hyst[ms]=" + std::to_string(position) + "/" +
                    std::to_string(StateByte(o, 7) * kMeasuredMs) + "/" + std::to_string(StateByte(o, 8) * kMeasuredMs);
    }
    DebugVisible = GetDbgMode() != 0;
}

void TRollSetupModel::ObjReadTimerTimer() {
    // The time since the last tick, from the program's clock: a late tick counts in full.
    const uint32_t now = Ctx().clock().TickMs();
    // Unsigned subtraction gives the right difference even when the tick counter wraps between two
    // ticks.
    ObjReadTag += now - lastTickMs_;
    lastTickMs_ = now;
    TargetsMoved = false;
    // Decided once before the loop, so every slot is judged in the same round.
    const bool due = ObjReadTag > kRoundMs;
    if (ShownIndex < 0) return;
    StateInit = 1;
    for (int32_t i = 0; i < kSlots; ++i) {
        TRollObj& slot = RollObj[static_cast<size_t>(i)];
        // A state image not taken from the device says nothing of the drive now.
        if (!slot.Z9Object || slot.Z9Object->MemStateState != kObjStateRead || !slot.Z9Object->StateTaken()) continue;
        TTOLKObject& o = *slot.Z9Object;
        // The display follows on each tick, while the counting below waits for a due round.
        if (i == ShownIndex) ShowState(o);
        if (!due || slot.ReadCnt <= 0) continue;
        // While the drive moves it is read again; the first reading at rest takes its place.
        if (StateByte(o, 0) & kMoving) slot.ReadCnt = kReadsAfterCommand;
        // A moving drive goes from 2 to 1 each round and is asked again. At rest the 1 drops to 0
        // and the reading is taken over.
        --slot.ReadCnt;
        if (slot.ReadCnt > 0) {
            // Leaving kObjStateRead also makes the loop skip this slot until a new reading has
            // arrived.
            o.MemStateState = kObjStateReadRq;
            continue;
        }
        slot.ReadCnt = 0;
        // The controls start from where the drive really stopped, so the next command builds on
        // its actual position and tilt.
        slot.ActPos = StateByte(o, 1);
        slot.ActIncl = StateByte(o, 2);
        if (i == ShownIndex) TargetsMoved = true;
    }
    if (due) ObjReadTag = 0;
    StateInit = 0;
}
