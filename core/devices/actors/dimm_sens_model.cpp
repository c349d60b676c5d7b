/*
 * Keeps the values of a dimmer link between its 16-byte record and the editor's controls. Load
 * unpacks the record and the channel configuration but leaves the enabled states and edit texts
 * alone; SensChanged or UpdateActions must follow to derive them through the Show methods. The
 * handlers change a value and refresh what depends on it, and Write packs the result back. The
 * current action's Param bits decide which fields apply, since several values share the same
 * record bytes.
 */
#include "core/devices/actors/dimm_sens_model.h"

#include <algorithm>
#include <vector>

#include "core/devices/actors/add_time_coupling.h"
#include "core/devices/actors/dimm_time_lists.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/time_codes.h"
#include "core/setup/link_editor_times.h"

namespace {

constexpr int32_t kRamps = kDimmParamPresetRamp | kDimmParamUserRamp;
constexpr int32_t kLevelRamps = kDimmParamLevel | kRamps;                                    // 0xD0
constexpr int32_t kDelayed = kDimmParamDelay | kLevelRamps;                                   // 0xD2
constexpr int32_t kTimed = kDimmParamTimer | kDimmParamDelay | kDimmParamLevel2 | kLevelRamps;  // 0xF3
// Maximum and added time occupy the record bytes that timer and delay use in the other actions, so
// a set must not mix the two pairs.
constexpr int32_t kAdded = kDimmParamMaxTime | kDimmParamAddTime | kDimmParamLevel2 | kLevelRamps;  // 0xFC
constexpr int32_t kDirect = kDimmParamDelay | kDimmParamLevelKept | kRamps;                   // 0x1C2

// Index is the radio item and also the subscript into ItemEnabled, so it must stay unique and
// below kItems. An action is offered when its mask shares a bit with the transmitter's input
// kinds: kind 0x010 enables the rows with 0x011, but not those with 0x001 or 0x0EE.
const std::array<TSensSet, TDimmSensModel::kItems> kActions = {{
    {0x40, 0, 0, 0x001, kLevelRamps},
    {0x41, 1, 1, 0x0EE, kDelayed},
    {0x45, 2, 0, 0x011, kDelayed},
    {0x46, 3, 0, 0x011, kRamps},
    {0x47, 4, 0, 0x011, kDelayed},
    {0x48, 5, 0, 0x011, kTimed},
    {0x49, 6, 0, 0x011, kTimed},
    {0x4A, 7, 1, 0x0EE, kTimed},
    {0x4B, 8, 0, 0x011, kAdded},
    {0x4C, 9, 0, 0x001, kAdded},
    {0x4D, 10, 0, 0x011, kAdded},
    {0x4E, 11, 3, 0x300, kDirect},
}};

// Record bytes of the link.
constexpr int kFlagsByte = 3, kOutputsByte = 7, kCodeByte = 8, kLevelByte = 9, kWordByte = 10, kTimerByte = 12,
              kRampByte = 15;
constexpr uint8_t kUserRampBit = 0x80;
// These two bits share byte 12 with the top six bits of the timer. With the upper one clear, byte
// 15 is a reduced level; 0x80 makes it a user ramp.
constexpr uint8_t kLayoutBits = 0xC0;
// The channel configuration: the ramp byte and the low-level time.
constexpr size_t kCfgRamp = 3, kCfgTime2 = 5;

// Must cover the same codes as the kAdded rows: Load sorts the times by this range, while Write
// goes by the Param bits.
bool IsAddCode(int32_t code) { return code >= 0x4B && code <= 0x4D; }
std::string TimeText64(int64_t tenths) { return TDimmSensModel::TimeText(static_cast<int32_t>(tenths)); }

}  // namespace

const std::array<TSensSet, TDimmSensModel::kItems>& TDimmSensModel::Actions() { return kActions; }

const TSensSet* TDimmSensModel::ActionOfCode(int32_t code) {
    for (const TSensSet& s : kActions)
        if (s.FNC == code) return &s;
    return nullptr;
}

std::string TDimmSensModel::CaptionKey(int item) {
    for (const TSensSet& s : kActions)
        if (s.Index == item) return "ObjDimm/TxFnc/TxFnc" + IntToHexStrAnsi(s.FNC, 2);
    return {};
}

// Half percents are split with integers: level 75 gives 37 and an odd remainder, hence 37.5 %.
std::string TDimmSensModel::LevelText(int32_t level) {
    level = std::clamp(level, 0, kMaxLevel);
    return std::to_string(level / 2) + Ctx().decimalSeparator + (level % 2 ? "5" : "0") + " %";
}

std::string TDimmSensModel::Level2Text(int32_t level) { return level < 1 ? "- %" : LevelText(level); }

std::string TDimmSensModel::TimeText(int32_t tenths) { return SecondsToTimeText(tenths * 0.1, 1, false); }

std::string TDimmSensModel::RampText(int code) {
    // The dimmer's ramp list without its unit: the lists here stand under their own captions.
    std::string text = DimmRampTimeText(code);
    if (text.size() > 2 && text.ends_with(" s")) text.resize(text.size() - 2);
    return text;
}

// The objects are walked before the record is decoded, because a record with the preset layout
// copies the channel's ramp into RiseIndex and DecayIndex.
void TDimmSensModel::Load(TTOLKElement& Prvek, const TTOLKTxRec& TxRec) {
    SensInputType = kStartInputType;
    SensBtns = kStartBtns;
    for (TLinkFlagBox& box : Outputs) box = {false, false, false};
    for (std::string& name : OutputNames) name.clear();
    const uint8_t* d = TxRec.Data();
    // Byte 15 is the last one read, so anything shorter than 16 bytes counts as no record.
    const bool full = d && TxRec.Length() >= 16;
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        if (o->Index < 0 || o->Index >= kOutputs) continue;
        const auto i = static_cast<size_t>(o->Index);
        const std::vector<uint8_t>& cfg = o->MemConfig;
        Outputs[i].Visible = true;
        Outputs[i].Enabled = cfg.size() > 2 && (cfg[1] & 0x80) != 0;
        Outputs[i].Checked = full && ((d[kOutputsByte] >> i) & 1) != 0;
        OutputNames[i] = Prvek.Nazev(o->Index, true, false, false);
        // The preset ramp and the low-level time come from the first channel alone, whichever
        // outputs the link drives.
        if (o->Index != 0) continue;
        if (cfg.size() > kCfgRamp) {
            PresetRise = cfg[kCfgRamp] >> 4;
            PresetDecay = cfg[kCfgRamp] & 0x0F;
        }
        if (cfg.size() > kCfgTime2 + 1) Time2Index = (cfg[kCfgTime2] << 8) | cfg[kCfgTime2 + 1];
    }
    CurSensSet = nullptr;
    Selected = -1;
    // Without a full record the outputs stay unticked and no action is chosen, but times, levels
    // and ramp choice keep their former values.
    if (!full) return;
    Flags.Load(d[kFlagsByte]);
    const int32_t code = d[kCodeByte];
    CurSensSet = ActionOfCode(code);
    Selected = CurSensSet ? CurSensSet->Index : -1;

    LevelPosition = d[kLevelByte];
    // A zero level under a code above 0x45 is remembered as 100 %, so changing to an action with a
    // level starts at full. Up to 0x45 the zero stays, and ShowLevel raises an editable level to
    // 1.
    LevelRemembered = d[kLevelByte] == 0 && code > 0x45 ? kMaxLevel : d[kLevelByte];

    // The timer is 22 bits, high byte first, with the layout bits masked off: 00 07 08 gives 1800
    // tenths, which is three minutes.
    const int32_t timer = ((d[kTimerByte] & 0x3F) << 16) | (d[kTimerByte + 1] << 8) | d[kTimerByte + 2];
    const int32_t word = (d[kWordByte] << 8) | d[kWordByte + 1];
    if (IsAddCode(code)) {
        MaxTimeIndex = timer;
        AddTimeIndex = word;
    } else {
        TimeIndex = timer;
        DelayIndex = word;
    }

    UserRamp = PresetRamp = Level2Checked = false;
    const uint8_t layout = d[kTimerByte] & kLayoutBits;
    if ((layout & kUserRampBit) == 0) {
        RiseIndex = PresetRise;
        DecayIndex = PresetDecay;
        Level2Index = d[kRampByte];
        Level2Checked = d[kRampByte] != 0;
        PresetRamp = true;
    } else if (layout == kUserRampBit) {
        // Rise is the high half of the byte and decay the low half: 0x5A gives rise 5 and decay
        // 10.
        RiseIndex = d[kRampByte] >> 4;
        DecayIndex = d[kRampByte] & 0x0F;
        Level2Index = kDefaultLevel2;
        UserRamp = true;
    }
    // A record in another layout chooses neither ramp: the user picks one, or OK writes none.
}

void TDimmSensModel::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    SensInputType = ASensInputType;
    SensBtns = ASensBtns;
    Flags.SensSupport(SensInputType);
    UpdateActions();
}

void TDimmSensModel::UpdateActions() {
    ItemEnabled.fill(false);
    for (const TSensSet& s : kActions) {
        const bool on = (s.SITMask & SensInputType) != 0;
        ItemEnabled[static_cast<size_t>(s.Index)] = on;
        // A selected action that the inputs don't allow leaves CurSensSet on the previous one, so
        // the fields keep their look while CanApply refuses.
        if (on && s.Index == Selected) CurSensSet = &s;
    }
    ShowTimes();
    ShowLevel();
    ShowLevel2AndRamps();
    // Comes last, as CanApply needs the fresh ItemEnabled and CurSensSet. It is also why a click
    // on an output box has to end in UpdateActions.
    OKEnabled = CanApply();
}

bool TDimmSensModel::CanApply() const {
    if (!CurSensSet || (CurSensSet->SITMask & SensInputType) == 0) return false;
    // Tested apart from CurSensSet, which can still be an earlier, allowed action while the
    // selected item is a disabled one.
    if (Selected < 0 || Selected >= kItems || !ItemEnabled[static_cast<size_t>(Selected)]) return false;
    return std::any_of(Outputs.begin(), Outputs.end(), [](const TLinkFlagBox& b) { return b.Visible && b.Checked; });
}

void TDimmSensModel::ShowTimes() {
    if (Has(kDimmParamTimer)) {
        // The default replaces the stored zero, not just the shown text, so Write puts it into the
        // record. A delay of 0 is left as it is, being a valid value.
        if (TimeIndex == 0) TimeIndex = kDefaultTimer;
        TimerEdit = {true, TimeText(TimeIndex), "Control/TimeSettings/Timer"};
    } else if (Has(kDimmParamMaxTime)) {
        if (MaxTimeIndex == 0) MaxTimeIndex = kDefaultMaxTime;
        TimerEdit = {true, TimeText(MaxTimeIndex), "Control/TimeSettings/TimerMax"};
    } else {
        TimerEdit = {false, TimeText(TimeIndex), "Control/TimeSettings/Timer"};
    }
    if (Has(kDimmParamDelay)) {
        DelayEdit = {true, TimeText(DelayIndex), "Control/TimeSettings/Delay"};
    } else if (Has(kDimmParamAddTime)) {
        if (AddTimeIndex == 0) AddTimeIndex = kDefaultAddTime;
        DelayEdit = {true, TimeText(AddTimeIndex), "Control/TimeSettings/AddTime"};
    } else {
        DelayEdit = {false, TimeText(DelayIndex), "Control/TimeSettings/Delay"};
    }
}

void TDimmSensModel::ShowLevel() {
    if (Has(kDimmParamLevel) || Has(kDimmParamLevelKept)) {
        LevelEnabled = Has(kDimmParamLevel);
        // An action without a level zeroes the position but not LevelRemembered: level 150 drops
        // to 0 under 0x46 and returns to 150 under 0x41.
        if (LevelPosition == 0 && LevelRemembered != 0) LevelPosition = LevelRemembered;
        // An editable level is at least 1: a switch-on link at 0 % would switch nothing on.
        if (LevelEnabled && LevelPosition == 0) LevelPosition = 1;
    } else {
        LevelEnabled = false;
        LevelPosition = 0;
    }
}

void TDimmSensModel::ShowLevel2AndRamps() {
    Level2BoxEnabled = Has(kDimmParamLevel2);
    // The tick is lost when the action has no reduced level, but Level2Index survives, so ticking
    // again later brings the old level back.
    if (!Level2BoxEnabled) Level2Checked = false;
    if (Level2Checked) {
        if (Level2Index == 0) Level2Index = kDefaultLevel2;
        Level2Position = Level2Index;
    } else {
        Level2Position = 0;
    }
    Level2Enabled = Level2Checked;
    Time2Text = Level2Checked && Time2Index != 0 ? TimeText(Time2Index) : "-";
    PresetRampEnabled = Has(kDimmParamPresetRamp);
    UserRampEnabled = Has(kDimmParamUserRamp) && !Level2Checked;
    // Byte 15 holds either the reduced level or the user ramp: a reduced level takes the
    // channel's ramp. Without an action the radios only show what the record holds.
    if (CurSensSet && UserRamp && !UserRampEnabled) {
        UserRamp = false;
        PresetRamp = true;
    }
    ShowRamps();
}

void TDimmSensModel::ShowRamps() {
    RampListsEnabled = UserRamp && UserRampEnabled;
    // Only the shown codes switch to the channel's; RiseIndex and DecayIndex keep the user's
    // choice for when that radio is chosen again.
    RiseShown = UserRamp ? RiseIndex : PresetRise;
    DecayShown = UserRamp ? DecayIndex : PresetDecay;
}

TTypedOutcome TDimmSensModel::TakeTimer(std::string_view text) {
    if (!CurSensSet || !TimerEdit.Enabled) return {};
    TTypedOutcome outcome;
    if (Has(kDimmParamTimer)) {
        // A timer of 0 would be no timer at all: the shortest one.
        outcome = TakeTypedTime(text, 1, kMaxTimer, RoundedTenths, TimeText64, TimeIndex);
    } else if (Has(kDimmParamMaxTime)) {
        outcome = TakeTypedTime(text, kMinMaxTime, kMaxTimer, RoundedTenths, TimeText64, MaxTimeIndex);
        // The added time depends on the maximum, so the pair is brought into order again after
        // each change of the maximum.
        KeepAddTimeBelowMax(AddTimeIndex, MaxTimeIndex);
    }
    // Runs even when the text could not be read, so the edit returns to the stored time.
    ShowTimes();
    return outcome;
}

TTypedOutcome TDimmSensModel::TakeDelay(std::string_view text) {
    if (!CurSensSet || !DelayEdit.Enabled) return {};
    TTypedOutcome outcome;
    if (Has(kDimmParamDelay)) {
        outcome = TakeTypedTime(text, 0, kMax16, RoundedTenths, TimeText64, DelayIndex);
    } else if (Has(kDimmParamAddTime)) {
        outcome = TakeAddTime(text, kMinAddTime, kMax16, MaxTimeIndex, TimeText64, AddTimeIndex);
    }
    ShowTimes();
    return outcome;
}

void TDimmSensModel::TimeSpin(bool up) {
    if (Has(kDimmParamTimer)) {
        TimeIndex = std::clamp(StepLinkTenths(TimeIndex, up), 1, kMaxTimer);
    } else if (Has(kDimmParamMaxTime)) {
        MaxTimeIndex = std::clamp(StepLinkTenths(MaxTimeIndex, up), kMinMaxTime, kMaxTimer);
        KeepAddTimeBelowMax(AddTimeIndex, MaxTimeIndex);
    } else {
        return;
    }
    ShowTimes();
}

void TDimmSensModel::DelaySpin(bool up) {
    if (Has(kDimmParamDelay)) {
        DelayIndex = std::min(StepLinkTenths(DelayIndex, up), kMax16);
    } else if (Has(kDimmParamAddTime)) {
        AddTimeIndex = std::clamp(StepLinkTenths(AddTimeIndex, up), kMinAddTime, kMax16);
        // Here the added time is what the user moved, so the maximum is adjusted to it, within the
        // 22 bits the record has.
        KeepMaxTimeAboveAdd(MaxTimeIndex, AddTimeIndex, kMaxTimer);
    } else {
        return;
    }
    ShowTimes();
}

void TDimmSensModel::LevelBarChange(int32_t position) {
    if (!LevelEnabled) return;
    LevelPosition = std::clamp(position, 1, kMaxLevel);
    // Remembered so that the level outlives a change to an action without one.
    LevelRemembered = LevelPosition;
}

void TDimmSensModel::Level2BarChange(int32_t position) {
    if (!Level2Enabled) return;
    Level2Index = Level2Position = std::clamp(position, 0, kMaxLevel);
}

void TDimmSensModel::Level2CheckBoxClick(bool checked) {
    if (!Level2BoxEnabled) return;
    Level2Checked = checked;
    // The tick also decides whether a user ramp is possible: setting it moves a chosen user ramp
    // to the preset one, and clearing it does not move it back.
    ShowLevel2AndRamps();
}

void TDimmSensModel::RampRadioClick(bool user) {
    if (user ? !UserRampEnabled : !PresetRampEnabled) return;
    UserRamp = user;
    PresetRamp = !user;
    ShowRamps();
}

void TDimmSensModel::RiseChange(int code) {
    // Each code must fit four bits, because Write packs rise and decay into one byte.
    if (!RampListsEnabled || code < 0 || code >= kRampCodes) return;
    RiseIndex = RiseShown = code;
}

void TDimmSensModel::DecayChange(int code) {
    if (!RampListsEnabled || code < 0 || code >= kRampCodes) return;
    DecayIndex = DecayShown = code;
}

// With a timer of 1800 and a reduced level of 40, bytes 12-15 become 00 07 08 28; with user ramp 5
// and 10 instead, they become 80 07 08 5A.
void TDimmSensModel::Write(uint8_t* d) const {
    if (!d || !CurSensSet) return;
    // The flags byte is the one place where the record's old content is passed on; the other bytes
    // written here are built from the fields alone.
    d[kFlagsByte] = Flags.Store(d[kFlagsByte], TLinkFlagWrite::ClearDisabled);
    uint8_t outputs = 0;
    for (size_t i = 0; i < Outputs.size(); ++i)
        if (Outputs[i].Checked) outputs = static_cast<uint8_t>(outputs | (1u << i));
    d[kOutputsByte] = outputs;
    d[kCodeByte] = CurSensSet->FNC;
    d[kLevelByte] = static_cast<uint8_t>(Has(kDimmParamLevel) || Has(kDimmParamLevelKept) ? LevelPosition : 0);
    const int32_t word = Has(kDimmParamDelay) ? DelayIndex : Has(kDimmParamAddTime) ? AddTimeIndex : 0;
    d[kWordByte] = static_cast<uint8_t>(word >> 8);
    d[kWordByte + 1] = static_cast<uint8_t>(word);
    const int32_t timer = Has(kDimmParamTimer) ? TimeIndex : Has(kDimmParamMaxTime) ? MaxTimeIndex : 0;
    // The mask leaves the layout bits clear, which means the preset layout until the user ramp
    // sets its bit below.
    d[kTimerByte] = static_cast<uint8_t>((timer >> 16) & 0x3F);
    d[kTimerByte + 1] = static_cast<uint8_t>(timer >> 8);
    d[kTimerByte + 2] = static_cast<uint8_t>(timer);
    uint8_t ramp = 0;
    // With neither radio chosen, both branches are skipped and byte 15 is 0, which Load reads back
    // as the preset ramp without a reduced level.
    if (PresetRamp) {
        if (Level2Checked && Level2BoxEnabled) ramp = static_cast<uint8_t>(Level2Index);
    } else if (UserRamp && UserRampEnabled) {
        d[kTimerByte] = static_cast<uint8_t>(d[kTimerByte] | kUserRampBit);
        ramp = static_cast<uint8_t>((RiseIndex << 4) | DecayIndex);
    }
    d[kRampByte] = ramp;
}
