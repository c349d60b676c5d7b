/*
 * Keeps the editing state of one shutter link between reading its record and writing it back.
 * Prepare sets up the output boxes and must come before Load, which ticks them and fills the
 * values; SensChanged then says which actions the transmitter allows. Changes of action, tab or
 * output end in ShowParams, which works out the visible groups and OK anew. The Param bits of the
 * current action steer loading, display and writing alike, while ZadaniPolohou decides whether
 * bytes 12 to 15 mean times or positions. Write does not ask CanApply, so that check belongs to
 * the caller.
 */
#include "core/devices/actors/shutter_sens_model.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/level_texts.h"
#include "core/model/link_record.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/time_codes.h"
#include "core/setup/link_editor_times.h"

namespace {

// Item, code, icon kind (0 one, 1 two, 2 three buttons, 3 percent), input kinds, Param.
const std::array<TSensSet, TRollSensModel::kItems> kActions = {{
    {0x31, 0, 1, 0xEE, 0xFF},   // Jal
    {0x32, 1, 2, 0xCC, 0xFF},   // Jal3
    {0x33, 2, 0, 0x11, 0x1F},   // Roll1
    {0x34, 3, 1, 0xEE, 0xFF},   // Roll
    {0x35, 4, 2, 0xCC, 0xFF},   // Roll3
    {0x38, 5, 0, 0x11, 0x7F},   // Open
    {0x39, 6, 0, 0x11, 0xBF},   // Close
    {0x30, 7, 0, 0x11, 0x00},   // Stop
    {0x3A, 8, 1, 0xEE, 0xFF},   // Open + Close
    {0x3B, 9, 2, 0xCC, 0xFF},   // Open + Close + Stop
    {0x3C, 10, 0, 0x11, 0x7F},  // Open / Stop
    {0x3D, 11, 0, 0x11, 0xBF},  // Close / Stop
    {0x3E, 12, 3, 0x300, 0x21}, // Direct
}};

// Load tells the two kinds of control apart by the low nibble alone: anything above 5 is by
// position, so 7 and 9 both read back that way.
constexpr uint8_t kModeByTime = 5;
constexpr uint8_t kModeByPosTwoButtons = 7;  // the up/down pairs
constexpr uint8_t kModeByPos = 9;
// Lies outside the low nibble, so it combines with a mode: 0x25 is by time with initial stepping.
constexpr uint8_t kModeSteps = 0x20;
constexpr int64_t kTicksPerSecond = 20;

bool Has(int32_t param, int32_t bit) { return (param & bit) != 0; }

// 0x33 falls into the range too, but its Param 0x1F lacks the by-position bit, so Write never gets
// as far as asking about it.
bool IsTwoButtonPair(uint8_t code) { return (code >= 0x31 && code <= 0x35) || code == 0x3A || code == 0x3B; }

bool IsTime(TRollSensModel::TParam p) {
    using enum TRollSensModel::TParam;
    return p == Time || p == ReversTime || p == Delay;
}

// The limits follow from the record's fields: the reverse run has one byte (255 counts, 12.75 s),
// the other times two (65535 counts, 3276.75 s).
int32_t TimeMax(TRollSensModel::TParam p) {
    return p == TRollSensModel::TParam::ReversTime ? TRollSensModel::kMaxRevers : TRollSensModel::kMaxTime;
}

// A typed duration in counts of 0.05 s, rounded half to even; exact, so "0.025" is a tie.
int64_t Twentieths(const TTypedSeconds& typed) {
    // Widened to 128 bits so that the multiplication cannot overflow.
    const __int128 n = static_cast<__int128>(typed.Nanos) * kTicksPerSecond;
    const __int128 unit = TTypedSeconds::kNanosPerSecond;
    // Rounding works on the magnitude, so negative times mirror positive ones. 0.025 s is half a
    // count and goes to the even 0; 0.075 s is one and a half and goes to 2.
    const bool negative = n < 0;
    const __int128 a = negative ? -n : n;
    __int128 q = a / unit;
    const __int128 r2 = (a % unit) * 2;
    if (r2 > unit || (r2 == unit && (q & 1) != 0)) ++q;
    const auto result = static_cast<int64_t>(q);
    return negative ? -result : result;
}

void Put16(uint8_t* d, int index, int32_t value) {
    d[index] = static_cast<uint8_t>(value >> 8);
    d[index + 1] = static_cast<uint8_t>(value);
}

}  // namespace

const std::array<TSensSet, TRollSensModel::kItems>& TRollSensModel::Actions() { return kActions; }

// The pointer leads into the static table and stays valid, so CurSensSet may keep it.
const TSensSet* TRollSensModel::ActionOfCode(uint8_t code) {
    for (const TSensSet& s : kActions)
        if (s.FNC == code) return &s;
    return nullptr;
}

// An item number indexes the table directly, which holds only while the entries stand in the order
// of their Index.
std::string TRollSensModel::CaptionKey(int item) {
    if (item < 0 || item >= kItems) return {};
    return "ObjRoll/TxFnc/TxFnc" + IntToHexStrAnsi(kActions[static_cast<size_t>(item)].FNC, 2);
}

// Everything is reset first so that no box or name of an earlier element stays. The reset also
// clears the ticks.
void TRollSensModel::Prepare(TTOLKElement& Prvek) {
    for (TLinkFlagBox& box : Outputs) box = {false, false, false};
    for (std::string& name : OutputNames) name.clear();
    ChCount = 0;
    // Counts objects beyond the four boxes too, so OneObject is true only when the element has
    // exactly one object in all.
    int objects = 0;
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        ++objects;
        if (o->Index < 0 || o->Index >= kOutputs) continue;
        const auto i = static_cast<size_t>(o->Index);
        Outputs[i].Visible = true;
        // Only a channel in use may be chosen.
        Outputs[i].Enabled = o->MemConfig.size() > 2 && (o->MemConfig[1] & 0x80) != 0;
        OutputNames[i] = Prvek.Nazev(o->Index, true, false, false);
        // The highest index plus one, not a count: objects 0 and 2 alone give 3.
        ChCount = std::max(ChCount, o->Index + 1);
    }
    OneObject = objects == 1;
}

void TRollSensModel::Load(const TTOLKTxRec& TxRec) {
    const uint8_t* d = TxRec.Data();
    // Bytes up to 15 are read below; a shorter record leaves the model as it was.
    if (!d || TxRec.Length() < 16) return;
    Flags.Load(d[3]);
    // An unknown code leaves no action and no selection, and CanApply refuses until the user picks
    // one.
    CurSensSet = ActionOfCode(d[8]);
    Selected = CurSensSet ? CurSensSet->Index : -1;
    for (size_t i = 0; i < Outputs.size(); ++i) Outputs[i].Checked = ((d[7] >> i) & 1) != 0;

    // Defaults come first because the Param bits may skip a value below, and the model may still
    // hold those of an earlier record.
    DelayIndex = 0;
    TimeIndex = kDefaultTime;
    ReversTimeIndex = 0;
    OpenPos = OpenIncl = kMaxLevel;
    ClosePos = CloseIncl = 0;
    ZadaniPolohou = false;
    StartStepBox.Checked = (d[9] & kModeSteps) != 0;
    // Read whatever the action. Write drops it again for Stop, whose Param is 0.
    DelayIndex = (d[10] << 8) | d[11];
    // Without a known action every part of the record is taken.
    const int32_t p = CurSensSet ? CurSensSet->Param : 0xFF;
    // Bytes 12 and 13 are one 16-bit time in one mode and two separate levels in the other, so the
    // mode must be known before they are read.
    if ((d[9] & 0x0F) > kModeByTime) {
        ZadaniPolohou = true;
        if (Has(p, kRollParamOpen)) OpenPos = d[12], OpenIncl = d[13];
        if (Has(p, kRollParamClose)) ClosePos = d[14], CloseIncl = d[15];
    } else {
        if (Has(p, kRollParamTime)) TimeIndex = (d[12] << 8) | d[13];
        if (Has(p, kRollParamRevers)) ReversTimeIndex = d[14];
    }
    // A device never holds more; a record from elsewhere may.
    for (int32_t* level : {&OpenPos, &OpenIncl, &ClosePos, &CloseIncl}) *level = std::min(*level, kMaxLevel);
}

void TRollSensModel::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    SensInputType = ASensInputType;
    SensBtns = ASensBtns;
    Flags.SensSupport(SensInputType);
    UpdateActions();
}

// The current action changes only when the selected item is enabled. If the transmitter rules it
// out, CurSensSet stays and CanApply refuses it: Jal's mask 0xEE and an input type of 0x11 share
// no bit.
void TRollSensModel::UpdateActions() {
    for (const TSensSet& s : kActions) {
        const bool on = (s.SITMask & SensInputType) != 0;
        ItemEnabled[static_cast<size_t>(s.Index)] = on;
        if (on && s.Index == Selected) CurSensSet = &s;
    }
    ShowParams();
}

// An item out of range deselects but does not clear CurSensSet; CanApply then refuses because of
// Selected.
void TRollSensModel::ActionGroupClick(int item) {
    Selected = item >= 0 && item < kItems ? item : -1;
    UpdateActions();
}

bool TRollSensModel::CanApply() const {
    if (!CurSensSet || (CurSensSet->SITMask & SensInputType) == 0) return false;
    // Selected and CurSensSet can differ after a click on a disabled item, so both are checked.
    if (Selected < 0 || Selected >= kItems || !ItemEnabled[static_cast<size_t>(Selected)]) return false;
    bool output = false;
    // A tick loaded from the record for a channel the element lacks does not count, since its box
    // is not visible.
    for (const TLinkFlagBox& box : Outputs) output = output || (box.Visible && box.Checked);
    if (!output) return false;
    // An action that moves only by time cannot be written from the position tab.
    return (CurSensSet->Param & (kRollParamByTime | kRollParamByPos)) != kRollParamByTime || !ZadaniPolohou;
}

void TRollSensModel::ShowParams() {
    if (!CurSensSet) {
        TabsVisible = false;
        OKEnabled = CanApply();
        return;
    }
    const int32_t p = CurSensSet->Param;
    TabsVisible = true;
    // 0x1F (Roll1) leaves only time, 0x21 (Direct) only position, 0xFF (Jal) both. Stop has
    // neither bit, so its tabs are hidden and ZadaniPolohou keeps its value.
    switch (p & (kRollParamByTime | kRollParamByPos)) {
    case kRollParamByTime:
        TabCount = 1, TabTag = 0, TabIndex = 0;
        ZadaniPolohou = false;
        break;
    case kRollParamByPos:
        TabCount = 1, TabTag = 1, TabIndex = 0;
        ZadaniPolohou = true;
        break;
    case kRollParamByTime | kRollParamByPos:
        TabCount = 2, TabTag = 0, TabIndex = ZadaniPolohou ? 1 : 0;
        break;
    default: TabsVisible = false;
    }
    // Must come after the switch, which may have forced ZadaniPolohou to the only mode the action
    // has.
    const bool byTime = !ZadaniPolohou;
    TimeGroupVisible = Has(p, kRollParamByTime) && byTime;
    StartStepBox.Visible = StartStepBox.Enabled = byTime && Has(p, kRollParamSteps);
    OpenGroupVisible = !byTime && Has(p, kRollParamOpen);
    CloseGroupVisible = !byTime && Has(p, kRollParamClose);
    OKEnabled = CanApply();
}

bool TRollSensModel::ParamUsed(TParam p) const {
    if (!CurSensSet) return false;
    const int32_t param = CurSensSet->Param;
    const bool byTime = !ZadaniPolohou;
    switch (p) {
    case TParam::Time: return byTime && Has(param, kRollParamTime);
    case TParam::ReversTime: return byTime && Has(param, kRollParamRevers);
    // The delay applies in both modes, so the tab does not matter here.
    case TParam::Delay: return Has(param, kRollParamDelay);
    case TParam::OpenPos:
    case TParam::OpenIncl: return !byTime && Has(param, kRollParamOpen);
    case TParam::ClosePos:
    case TParam::CloseIncl: return !byTime && Has(param, kRollParamClose);
    }
    return false;
}

int32_t& TRollSensModel::Ref(TParam p) {
    switch (p) {
    case TParam::Time: return TimeIndex;
    case TParam::ReversTime: return ReversTimeIndex;
    case TParam::Delay: return DelayIndex;
    case TParam::OpenPos: return OpenPos;
    case TParam::OpenIncl: return OpenIncl;
    case TParam::ClosePos: return ClosePos;
    case TParam::CloseIncl: break;
    }
    return CloseIncl;
}

// The cast is harmless because Ref only picks a field; sharing it keeps one mapping from parameter
// to field.
int32_t TRollSensModel::Value(TParam p) const { return const_cast<TRollSensModel*>(this)->Ref(p); }

std::string TRollSensModel::ParamText(TParam p) const {
    const int32_t v = Value(p);
    if (IsTime(p)) return SecondsToTimeText(v * 0.05, 2, false);
    return FloatToStrFixed(v * 0.5, 5, 1);
}

TTypedOutcome TRollSensModel::TakeParam(TParam p, std::string_view text) {
    int32_t& value = Ref(p);
    // Formats any count as the edit would show it, by placing it in the field for a moment and
    // putting the held value back. ParamText reads the field itself, so the swap is needed.
    const auto shown = [this, p, &value](int64_t count) {
        const int32_t held = value;
        value = static_cast<int32_t>(count);
        std::string text = ParamText(p);
        value = held;
        return text;
    };
    if (IsTime(p)) {
        // A travel time of zero is not accepted from typing; the delay and the reverse run may be
        // zero.
        const int32_t min = p == TParam::Time ? 1 : 0;
        return TakeTypedTime(text, min, TimeMax(p), Twentieths, shown, value);
    }
    double percent = 0;
    if (!TryStrToFloat(text, percent)) return TypedNotRead(text, false);
    const int level = PercentToLevel(percent);
    // Rounded as the level is, but not limited: whether the typed percent lies beyond the field.
    const int64_t typed = DelphiRound(std::clamp(percent * 2, -1.0, 2.0 * kMaxLevel + 1));
    value = level;
    // A typed 75.5 gives 151 both ways and is taken silently. 120 gives 240, beyond the 200 a
    // level can hold, so the user is told what was kept.
    if (typed == level) return {};
    return TypedKept(text, shown(0), shown(kMaxLevel), shown(level));
}

void TRollSensModel::Spin(TParam p, bool up) {
    if (!ParamUsed(p)) return;
    int32_t& value = Ref(p);
    if (!IsTime(p)) {
        value = std::clamp(value + (up ? 1 : -1), 0, kMaxLevel);
        return;
    }
    // Negative values are raised to zero before the unsigned step, and the result is cut to the
    // field's maximum afterwards. The travel time also stays at one count or more, as in
    // TakeParam.
    auto v = static_cast<uint32_t>(std::max(value, 0));
    StepTimeValue(v, kTicksPerSecond, up);
    value = static_cast<int32_t>(std::min<uint32_t>(v, static_cast<uint32_t>(TimeMax(p))));
    if (p == TParam::Time && value < 1) value = 1;
}

void TRollSensModel::BarChanged(TParam p, int32_t position) {
    if (IsTime(p)) return;
    // The bar runs against the value: position 0 is level 200, fully open.
    Ref(p) = std::clamp(kMaxLevel - position, 0, kMaxLevel);
}

void TRollSensModel::TabChanged(int tabIndex) {
    // The sum is 1 for the second of two tabs (1 + 0) and for a lone position tab (0 + 1), but 0
    // for a time tab.
    ZadaniPolohou = tabIndex + TabTag == 1;
    ShowParams();
}

// On a one-object element, unticking the box is undone at once.
void TRollSensModel::OutputClick(int box, bool checked) {
    if (box >= 0 && box < kOutputs) Outputs[static_cast<size_t>(box)].Checked = checked;
    // A one-channel device's link always moves its channel.
    if (OneObject) Outputs[0].Checked = true;
    ShowParams();
}

void TRollSensModel::Write(uint8_t* d) const {
    if (!d || !CurSensSet) return;
    const int32_t p = CurSensSet->Param;
    d[3] = Flags.Store(d[3], TLinkFlagWrite::ClearDisabled);
    uint8_t outputs = 0;
    for (size_t i = 0; i < Outputs.size(); ++i)
        if (Outputs[i].Checked) outputs = static_cast<uint8_t>(outputs | (1u << i));
    d[7] = outputs;
    d[8] = CurSensSet->FNC;
    // Cleared before the parts are filled in, so nothing of an earlier action or mode remains.
    // Stop writes its code and leaves all of these at zero.
    std::fill(d + 9, d + 16, uint8_t{0});
    if (Has(p, kRollParamDelay)) Put16(d, 10, DelayIndex);
    const uint8_t steps = Has(p, kRollParamSteps) && StartStepBox.Checked ? kModeSteps : 0;
    if (Has(p, kRollParamByTime) && !ZadaniPolohou) {
        d[9] = static_cast<uint8_t>(kModeByTime | steps);
        if (Has(p, kRollParamTime)) Put16(d, 12, TimeIndex);
        if (Has(p, kRollParamRevers)) d[14] = static_cast<uint8_t>(ReversTimeIndex);
    }
    if (Has(p, kRollParamByPos) && ZadaniPolohou) {
        // Jal by position with stepping ticked becomes 0x27, Open by position without it 0x09.
        d[9] = static_cast<uint8_t>((IsTwoButtonPair(CurSensSet->FNC) ? kModeByPosTwoButtons : kModeByPos) | steps);
        const bool open = Has(p, kRollParamOpen);
        const bool close = Has(p, kRollParamClose);
        // A side the action does not use gets its end position: Open writes 0 into bytes 14 and
        // 15, Close writes 200 into bytes 12 and 13.
        d[12] = static_cast<uint8_t>(open ? OpenPos : kMaxLevel);
        d[13] = static_cast<uint8_t>(open ? OpenIncl : kMaxLevel);
        d[14] = static_cast<uint8_t>(close ? ClosePos : 0);
        d[15] = static_cast<uint8_t>(close ? CloseIncl : 0);
    }
}
