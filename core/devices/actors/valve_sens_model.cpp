/*
 * Translates a valve link record of at least 16 bytes into editable fields and back. A table gives
 * each action code the input types that allow it and the parameters it takes. Load decodes the
 * record, SensChanged enables the actions that fit the input, and the edit handlers change one
 * value and let ShowParams rebuild what is displayed; Write encodes the result. CurSensSet, the
 * current action, decides how the shared level and time bytes are read. ParamsTag above 0 blocks
 * ShowParams, and Load leaves it at 100, so it must return to 0 before parameters are shown.
 */
#include "core/devices/actors/valve_sens_model.h"

#include <algorithm>

#include "core/devices/actors/add_time_coupling.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/time_codes.h"
#include "core/setup/link_editor_times.h"

namespace {

constexpr int32_t L = kValveParamLevel;
constexpr int32_t TIMED = kValveParamLevel | kValveParamTimer | kValveParamDelay | kValveParamLevel2 |
                          kValveParamLevel2Time;  // 0xC7
constexpr int32_t ADD = kValveParamLevel | kValveParamMaxTimer | kValveParamAddTime | kValveParamLevel2;  // 0x71
constexpr int32_t STEP = kValveParamLevelStep | kValveParamDelay;  // 0x0C

// Each row's position must equal its second value, the item index, because CaptionKey looks rows
// up by position and UpdateActions by that index. The order is therefore not that of the codes:
// 0x55 is item 11. The fourth value is the input mask; 0x300 in the last row shares no bit with
// the other rows, so that action is never enabled by an input type that fits only them.
const std::array<TSensSet, TValveSensModel::kItems> kActions = {{
    {0x50, 0, 0, 0xFF, L | kValveParamDelay},
    {0x51, 1, 1, 0xEE, L | kValveParamDelay},
    {0x52, 2, 1, 0xEE, L | kValveParamDelay},
    {0x53, 3, 0, 0xFF, L | kValveParamDelay},
    {0x54, 4, 0, 0xFF, 0},
    {0x58, 5, 0, 0xFF, TIMED},
    {0x59, 6, 0, 0xFF, TIMED},
    {0x5A, 7, 1, 0xEE, TIMED},
    {0x5B, 8, 0, 0xFF, ADD},
    {0x5C, 9, 0, 0x0F, ADD},
    {0x5D, 10, 0, 0xFF, ADD},
    {0x55, 11, 0, 0xFF, STEP},
    {0x56, 12, 0, 0xFF, STEP},
    {0x57, 13, 1, 0xEE, STEP},
    {0x5E, 14, 3, 0x300, TIMED},
}};

bool IsStepCode(int32_t code) { return code >= 0x55 && code <= 0x57; }
bool IsAddCode(int32_t code) { return code >= 0x5B && code <= 0x5D; }

// Gives the typed-time helpers a formatter with a 64-bit argument. The count is narrowed to 32
// bits, so it has to fit there.
std::string TimeText64(int64_t tenths) { return TValveSensModel::TimeText(static_cast<int32_t>(tenths)); }

}  // namespace

const std::array<TSensSet, TValveSensModel::kItems>& TValveSensModel::Actions() { return kActions; }

const TSensSet* TValveSensModel::ActionOfCode(int32_t code) {
    for (const TSensSet& s : kActions)
        if (s.FNC == code) return &s;
    return nullptr;
}

std::string TValveSensModel::CaptionKey(int item) {
    if (item < 0 || item >= kItems) return {};
    return "TxFnc" + IntToHexStrAnsi(kActions[static_cast<size_t>(item)].FNC, 2);
}

// Levels are in half percent, so 75 gives 37 and a remainder, shown as 37.5 % with the program's
// decimal separator.
std::string TValveSensModel::LevelText(int32_t level) {
    return std::to_string(level / 2) + Ctx().decimalSeparator + (level % 2 ? "5" : "0") + " %";
}

std::string TValveSensModel::TimeText(int32_t tenths) { return SecondsToTimeText(tenths * 0.1, 1, false); }

void TValveSensModel::Load(TTOLKElement& Prvek, const TTOLKTxRec& TxRec) {
    ParamsTag = 100;
    SensInputType = kStartInputType;
    SensBtns = kStartBtns;
    MinLevel = 0;
    MaxLevel = kMaxLevel;
    for (TLinkFlagBox& box : Outputs) box = {false, false, false};
    for (std::string& name : OutputNames) name.clear();
    const uint8_t* d = TxRec.Data();
    // A missing or shorter record still fills the outputs and the level range from the element,
    // but no output is checked and no action is selected. The level and time values then stay as
    // they were.
    const bool full = d && TxRec.Length() >= 16;
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        if (o->Index < 0 || o->Index >= kOutputs) continue;
        const auto i = static_cast<size_t>(o->Index);
        Outputs[i].Visible = true;
        Outputs[i].Enabled = o->MemConfig.size() > 2 && (o->MemConfig[1] & 0x80) != 0;
        // One bit per output, lowest first: 0x05 checks outputs 0 and 2.
        Outputs[i].Checked = full && ((d[7] >> i) & 1) != 0;
        OutputNames[i] = Prvek.Nazev(o->Index, true, false, false);
        if (o->Index == 0 && o->MemConfig.size() > 5) {
            MinLevel = o->MemConfig[4];
            MaxLevel = o->MemConfig[5];
        }
    }
    CurSensSet = nullptr;
    Selected = -1;
    if (!full) return;
    Flags.Load(d[3]);
    const int32_t code = d[8];
    CurSensSet = ActionOfCode(code);
    Selected = CurSensSet ? CurSensSet->Index : -1;

    // Byte 9 holds a step for codes 0x55 to 0x57 and a level for the others. The field it does not
    // belong to gets a default, so that switching to an action of the other kind starts from a
    // usable value. Code 0x54 has no level parameter, so its byte is replaced by the maximum.
    LevelIndex = LevelDeltaIndex = d[9];
    if (IsStepCode(code)) LevelIndex = kMaxLevel;
    else LevelDeltaIndex = kDefaultLevelStep;
    if (code == 0x54) LevelIndex = kMaxLevel;

    // The timer has 22 bits in tenths of a second, and bit 7 of byte 11 says that a second level
    // is used. Bytes 0x80, 0x02, 0x58 mean a timer of 600, or 60 s, with the second level.
    const int32_t timer = ((d[11] & 0x3F) << 16) | (d[12] << 8) | d[13];
    const int32_t word14 = (d[14] << 8) | d[15];
    const bool level2 = (d[11] & 0x80) != 0;
    Level2Used = level2;
    Level2Index = level2 ? d[10] : kDefaultLevel2;
    // Bytes 14 and 15 have three meanings: the added time for codes 0x5B to 0x5D, otherwise the
    // second level's time if that level is used, otherwise the delay. Values the record cannot
    // hold at the same time get defaults or 0.
    if (!IsAddCode(code)) {
        TimeIndex = timer;
        MaxTimeIndex = kDefaultMaxTimer;
        AddTimeIndex = kDefaultAddTime;
        if (level2) {
            DelayIndex = 0;
            // A zero time means the second level is kept without a time limit. The default put
            // into Time2Index is there for when a limit is switched on.
            Timer2Used = word14 != 0;
            Time2Index = word14 != 0 ? word14 : kDefaultTimer;
        } else {
            DelayIndex = word14;
            Time2Index = kDefaultTimer;
            Timer2Used = true;
        }
    } else {
        TimeIndex = kDefaultTimer;
        DelayIndex = 0;
        MaxTimeIndex = timer;
        AddTimeIndex = Time2Index = word14;
        Timer2Used = true;
    }
}

void TValveSensModel::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    SensInputType = ASensInputType;
    SensBtns = ASensBtns;
    Flags.SensSupport(SensInputType);
    UpdateActions();
}

// CurSensSet follows Selected only if the input type allows that action. Otherwise the former
// action stays current, and CanApply refuses because the selected item is disabled.
void TValveSensModel::UpdateActions() {
    for (const TSensSet& s : kActions) {
        const bool on = (s.SITMask & SensInputType) != 0;
        ItemEnabled[static_cast<size_t>(s.Index)] = on;
        if (on && s.Index == Selected) CurSensSet = &s;
    }
    ShowParams();
    // Set here as well because ShowParams returns early while ParamsTag is above 0.
    OKEnabled = CanApply();
}

bool TValveSensModel::CanApply() const {
    return CurSensSet && (CurSensSet->SITMask & SensInputType) != 0 && Selected >= 0 && Selected < kItems &&
           ItemEnabled[static_cast<size_t>(Selected)];
}

void TValveSensModel::ShowParams() {
    if (ParamsTag > 0) return;
    // Handlers that test ParamsTag ignore changes while the fields are being rebuilt. It is reset
    // at the very end, so an early return added in between would leave them blocked.
    ParamsTag = 100;
    // Level bar.
    LevelCaptionKey = "Valve/Control/Level";
    LevelRangeMarked = true;
    if (Has(kValveParamLevel)) {
        LevelBarPosition = LevelIndex;
        LevelBarEnabled = true;
    } else if (Has(kValveParamLevelStep)) {
        LevelBarPosition = LevelDeltaIndex;
        LevelBarEnabled = true;
        LevelCaptionKey = "Valve/Control/LevelDelta";
        LevelRangeMarked = false;
    } else {
        LevelBarPosition = 0;
        LevelBarEnabled = false;
    }
    // Timer edit.
    TimerEdit = {};
    TimerEdit.CaptionKey = "Control/TimeSettings/Timer";
    if (Has(kValveParamTimer)) {
        // Showing can change the stored value: a timer of 0 is replaced by the default, which
        // Write then saves.
        if (TimeIndex == 0) TimeIndex = kDefaultTimer;
        TimerEdit = {true, true, TimeText(TimeIndex), "Control/TimeSettings/Timer"};
    } else if (Has(kValveParamMaxTimer)) {
        if (MaxTimeIndex == 0) MaxTimeIndex = kDefaultMaxTimer;
        TimerEdit = {true, true, TimeText(MaxTimeIndex), "Control/TimeSettings/TimerMax"};
    }
    // Delay edit: the delay, or the added time of the ADDTIMER actions.
    DelayEdit = {};
    DelayEdit.CaptionKey = "Control/TimeSettings/Delay";
    DelaySpinVisible = false;
    if (DelayIsDelay()) {
        DelayEdit = {true, true, TimeText(DelayIndex), "Control/TimeSettings/Delay"};
        DelaySpinVisible = true;
    } else if (Has(kValveParamAddTime)) {
        if (AddTimeIndex == 0) AddTimeIndex = kDefaultAddTime;
        DelayEdit = {true, true, TimeText(AddTimeIndex), "Control/TimeSettings/AddTime"};
        DelaySpinVisible = true;
    }
    // The edit stays visible even for an action with neither a delay nor an added time; only its
    // spin button is hidden.
    DelayEdit.Visible = true;
    // Reduced level.
    Time2Edit = {};
    Time2Edit.CaptionKey = "Valve/Control/LowTimer";
    Level2UseVisible = Level2KeepVisible = Level2KeepEnabled = Level2KeepChecked = Level2PanelVisible = false;
    if (Has(kValveParamLevel2)) {
        Level2UseVisible = true;
        Level2KeepVisible = Level2Used;
        if (Has(kValveParamAddTime)) {
            // The added time is the reduced level's duration: shown, not edited here.
            Level2KeepEnabled = false;
            Level2KeepChecked = false;
            Time2Edit.Enabled = false;
            Time2Edit.Text = TimeText(AddTimeIndex);
        } else {
            Level2KeepEnabled = Level2Used;
            // The box means keeping the level without a time, the reverse of Timer2Used, and
            // checking it hides the time edit below.
            Level2KeepChecked = !Timer2Used;
            Time2Edit.Enabled = Timer2Used && Level2Used;
            if (Time2Edit.Enabled) {
                if (Time2Index < kMinTime2) Time2Index = kDefaultTimer;
                Time2Edit.Text = TimeText(Time2Index);
            }
        }
        Time2Edit.Visible = !Level2KeepChecked;
        Level2PanelVisible = Level2Used;
    }
    OKEnabled = CanApply();
    ParamsTag = 0;
}

TTypedOutcome TValveSensModel::TakeTimer(std::string_view text) {
    if (!CurSensSet || ParamsTag > 0 || !TimerEdit.Enabled) return {};
    TTypedOutcome outcome;
    if (Has(kValveParamTimer)) {
        // Zero or less would be no timer at all: the shortest one.
        outcome = TakeTypedTime(text, 1, kMaxTimer, RoundedTenths, TimeText64, TimeIndex);
    } else if (Has(kValveParamMaxTimer)) {
        outcome = TakeTypedTime(text, kMinMaxTimer, kMaxTimer, RoundedTenths, TimeText64, MaxTimeIndex);
        // The maximum was just typed, so the added time is the one to give way. DelaySpin does the
        // reverse and adjusts the maximum to the added time.
        KeepAddTimeBelowMax(AddTimeIndex, MaxTimeIndex);
    }
    // Rebuilds the edit's text from the stored value, also when the typed text was not taken.
    ShowParams();
    return outcome;
}

TTypedOutcome TValveSensModel::TakeDelay(std::string_view text) {
    if (!CurSensSet || ParamsTag > 0 || !DelayEdit.Enabled) return {};
    TTypedOutcome outcome;
    if (DelayIsDelay()) {
        outcome = TakeTypedTime(text, 0, kMax16, RoundedTenths, TimeText64, DelayIndex);
    } else if (Has(kValveParamAddTime)) {
        outcome = TakeAddTime(text, kMinAddTime, kMax16, MaxTimeIndex, TimeText64, AddTimeIndex);
    }
    ShowParams();
    return outcome;
}

TTypedOutcome TValveSensModel::TakeTime2(std::string_view text) {
    // Actions with an added time lack kValveParamLevel2Time, so their time shown here can be
    // changed only through the delay edit.
    if (!CurSensSet || ParamsTag > 0 || !Time2Edit.Enabled || !Has(kValveParamLevel2Time)) return {};
    const TTypedOutcome outcome = TakeTypedTime(text, kMinTime2, kMax16, RoundedTenths, TimeText64, Time2Index);
    ShowParams();
    return outcome;
}

void TValveSensModel::TimerSpin(bool up) {
    if (!TimerEdit.Enabled) return;
    if (Has(kValveParamTimer)) {
        TimeIndex = std::clamp(StepLinkTenths(TimeIndex, up), 1, kMaxTimer);
    } else if (Has(kValveParamMaxTimer)) {
        MaxTimeIndex = std::clamp(StepLinkTenths(MaxTimeIndex, up), kMinMaxTimer, kMaxTimer);
        KeepAddTimeBelowMax(AddTimeIndex, MaxTimeIndex);
    }
    ShowParams();
}

void TValveSensModel::DelaySpin(bool up) {
    if (!DelayEdit.Enabled) return;
    if (DelayIsDelay()) {
        DelayIndex = std::min(StepLinkTenths(DelayIndex, up), kMax16);
    } else if (Has(kValveParamAddTime)) {
        AddTimeIndex = std::clamp(StepLinkTenths(AddTimeIndex, up), kMinAddTime, kMax16);
        KeepMaxTimeAboveAdd(MaxTimeIndex, AddTimeIndex, kMaxTimer);
    }
    ShowParams();
}

void TValveSensModel::Time2Spin(bool up) {
    if (!Time2Edit.Enabled) return;
    Time2Index = std::clamp(StepLinkTenths(Time2Index, up), kMinTime2, kMax16);
    ShowParams();
}

void TValveSensModel::LevelBarChange(int32_t position) {
    if (ParamsTag > 0 || !LevelBarEnabled) return;
    position = std::clamp(position, 0, kMaxLevel);
    // Has to test in the same order as ShowParams, so that the bar changes the value it displays.
    if (Has(kValveParamLevel)) LevelIndex = position;
    else if (Has(kValveParamLevelStep)) LevelDeltaIndex = position;
    else return;
    ShowParams();
}

void TValveSensModel::Level2BarChange(int32_t position) {
    if (ParamsTag > 0 || !Has(kValveParamLevel2)) return;
    Level2Index = std::clamp(position, 0, kMaxLevel);
    ShowParams();
}

void TValveSensModel::Level2CheckBoxClick(bool checked) {
    if (ParamsTag > 0 || !Has(kValveParamLevel2)) return;
    Level2Used = checked;
    ShowParams();
}

void TValveSensModel::Level2notimeCheckBoxClick(bool checked) {
    if (ParamsTag > 0 || !Has(kValveParamLevel2)) return;
    Timer2Used = !checked;
    ShowParams();
}

// The caller must provide at least 16 bytes, since the length is not checked. Byte 3 is merged
// with its old content, bytes 7 to 15 are replaced and the rest stay. Without a current action
// nothing is written.
void TValveSensModel::Write(uint8_t* d) const {
    if (!d || !CurSensSet) return;
    d[3] = Flags.Store(d[3], TLinkFlagWrite::ClearDisabled);
    uint8_t outputs = 0;
    for (size_t i = 0; i < Outputs.size(); ++i)
        if (Outputs[i].Checked) outputs = static_cast<uint8_t>(outputs | (1u << i));
    d[7] = outputs;
    d[8] = CurSensSet->FNC;
    d[9] = static_cast<uint8_t>(Has(kValveParamLevel) ? LevelIndex : Has(kValveParamLevelStep) ? LevelDeltaIndex : 0);
    const bool level2 = Level2InUse();
    d[10] = static_cast<uint8_t>(level2 ? Level2Index : 0);
    const int32_t timer = Has(kValveParamTimer) ? TimeIndex : Has(kValveParamMaxTimer) ? MaxTimeIndex : 0;
    // Mirrors Load: a timer of 600 with the second level gives 0x80, 0x02, 0x58. Bits of the timer
    // above the 22nd would be lost.
    d[11] = static_cast<uint8_t>(((timer >> 16) & 0x3F) | (level2 ? 0x80 : 0));
    d[12] = static_cast<uint8_t>(timer >> 8);
    d[13] = static_cast<uint8_t>(timer);
    int32_t word14 = 0;
    // The order matters because one pair of bytes serves all three values. The added time comes
    // first, even with a second level in use. For other actions the second level's time displaces
    // the delay, and 0 stands for no time limit: a time of 5 s is 50, stored as 0x00, 0x32.
    if (Has(kValveParamAddTime)) word14 = AddTimeIndex;
    else if (level2) word14 = Timer2Used ? Time2Index : 0;
    else if (Has(kValveParamDelay)) word14 = DelayIndex;
    d[14] = static_cast<uint8_t>(word14 >> 8);
    d[15] = static_cast<uint8_t>(word14);
}
