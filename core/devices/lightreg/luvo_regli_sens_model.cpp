/*
 * Holds a working copy of one regulator link record, works out what the dialog's controls show
 * from it, and writes the bytes back. Prepare comes first: it loads the copy and finds the table
 * row of its function code. A selected item or a new input type then picks the row again, and the
 * change handlers edit shadow bytes or remembered choices. Accepted changes end in ControlUpdate,
 * which forces the bytes some functions fix and then rebuilds the view. The handlers test view
 * fields left by the last refresh, so a change that skipped it would leave their guards stale.
 */
#include "core/devices/lightreg/luvo_regli_sens_model.h"

#include <algorithm>

#include "core/devices/lightreg/element_luvo.h"
#include "core/model/device_floats.h"
#include "core/model/hex_texts.h"
#include "core/model/level_texts.h"
#include "core/model/mode_flags.h"
#include "core/model/number_format.h"

namespace {

using M = TLuvoRegliSensModel;

// Searched in this order; the items show the rows by their index.
const std::array<TSensSet, M::kItems> kActions = {{
    {0x72, 0, 0, 0x001, 0x043},
    {0x71, 1, 1, 0x00E, 0x007},
    {0x78, 2, 0, 0x001, 0x143},
    {0x77, 3, 1, 0x00E, 0x107},
    {0x73, 4, 1, 0x0EE, 0x003},
    {0x74, 5, 0, 0x011, 0x021},
    {0x75, 6, 0, 0x011, 0x022},
    {0x76, 7, 0, 0x011, 0x043},
    {0x7E, 8, 4, 0xC00, 0x008},
    {0x7F, 9, 3, 0x300, 0x031},
    {0x70, 10, 2, 0x0FF, 0x081},
    {0x79, 11, 0, 0x0FF, 0x200},
}};

// Bytes 12 and 13 hold the mode in bits 0-2, the new-level flag in bit 3, the low time action in
// bits 4-5 and the normal time action in bits 6-7. So 13 is mode 5 with the flag and no time
// action, and 0x5C is mode 4 with the flag and action 1 for both times.
constexpr int32_t kDimmWithLevel = 13;  // dimm, with the link's levels
constexpr int32_t kLightOn = 0x5C;      // normal with the received level, both times reset
constexpr int32_t kDirectOn = 0x5D;     // dimm with the received level, both times reset
// Limits stepping down only; a typed illuminance can give a code below it.
constexpr int32_t kLightCodeMin = 16;
constexpr int32_t kLightCodeMax = 248;
constexpr int32_t kLevelMax = 200;
constexpr int32_t kTimeCodeMax = 127;

// Modes in which the link's levels mean something: automatic, normal and dimm.
bool TakesLevels(int32_t mode) { return mode == 1 || mode == 4 || mode == 5; }

// Gives the first code whose illuminance is not below lux, so a value between two codes takes the
// upper one. The negated comparison also ends the search at code 0 for NaN, and values above the
// range get the last code.
int32_t LightCodeOf(double lux) {
    for (int32_t code = 0; code < kLightCodeMax; ++code)
        if (!(ByteFloatToFloat(code) < lux)) return code;
    return kLightCodeMax;
}

// The start level as its edit shows it, in percent with one decimal.
std::string LevelText(int32_t halfPercent) { return FloatToStrFixed(halfPercent / 2.0, 15, 1); }

// Any edit other than NormalTime maps to byte 14, so call it for the two time edits only.
size_t TimeByte(M::TEdit edit) { return edit == M::TEdit::NormalTime ? 15 : 14; }

}  // namespace

const std::array<TSensSet, M::kItems>& TLuvoRegliSensModel::Actions() { return kActions; }

// Returns 0 both for "no requirement" and for a row outside the table; callers must check the row
// themselves.
int32_t TLuvoRegliSensModel::NeededVerzeMaster(int row) {
    if (row < 0 || row >= kItems) return 0;
    const uint8_t fnc = kActions[static_cast<size_t>(row)].FNC;
    if (fnc == 0x77 || fnc == 0x78) return kFirmwareDimm;
    if (fnc == 0x79) return kFirmwareSpecial;
    return 0;
}

int TLuvoRegliSensModel::RowOfItem(int item) {
    for (size_t r = 0; r < kActions.size(); ++r)
        if (kActions[r].Index == item) return static_cast<int>(r);
    return -1;
}

// Item 0 is the row of 0x72, so its key ends in "TxFnc72"; an item without a row gets an empty
// key.
std::string TLuvoRegliSensModel::ItemCaptionKey(int item) {
    const int row = RowOfItem(item);
    if (row < 0) return {};
    return "ObjRegli/TxFnc/TxFnc" + IntToHexStrAnsi(kActions[static_cast<size_t>(row)].FNC, 2);
}

// Without a row this is 0, so every Param test fails and the groups fall back to their unused
// state.
int32_t TLuvoRegliSensModel::Param() const {
    return CurSensSet >= 0 ? kActions[static_cast<size_t>(CurSensSet)].Param : 0;
}

// LoadLink has to run first, because the remembered choices below are decoded from the shadow.
// Availability is worked out only here; later input reports change ItemEnabled but not
// ItemAvailable.
void TLuvoRegliSensModel::Prepare(TTOLKElement& Prvek, const TTOLKTxRec& TxRec) {
    LoadLink(Prvek, TxRec, TTOLKElementLuvo::kObjRegulator);
    DebugBoxes = GetDbgMode() != 0;
    const auto& s = ShadowTxRec;
    // The upper nibble of byte 9 carries the function's own option, the counterpart of
    // Byte9Action: 0x1F, for example, gives 1.
    RewriteNotAllowed = (s[9] >> 4) == 1;
    LightUseLCV = s[8] == 0x7E && (s[9] & 0x10) != 0;
    SpecialBits = s[8] == 0x79 ? s[10] : 0;
    for (int item = 0; item < kItems; ++item) ItemAvailable[static_cast<size_t>(item)] = RowUsable(RowOfItem(item));

    // The record's item is selected even if the firmware does not offer it. UpdateActions then
    // finds no applying row, and CanApply keeps OK disabled.
    CurSensSet = RowOfFunction(kActions, s[8]);
    Selected = CurSensSet >= 0 ? kActions[static_cast<size_t>(CurSensSet)].Index : -1;
    UpdateActions();
}

bool TLuvoRegliSensModel::RowUsable(int row) const {
    // A row without a requirement is usable also while the version is unknown.
    const int32_t needed = NeededVerzeMaster(row);
    // The row test is needed because NeededVerzeMaster also answers 0 for row -1.
    return row >= 0 && (needed == 0 || VerzeMaster >= needed);
}

bool TLuvoRegliSensModel::RowApplies(int row) const {
    // One shared bit is enough: mask 0x00E accepts input type 0x002 but not 0x001. With no input
    // type reported, no row applies.
    return RowUsable(row) && (kActions[static_cast<size_t>(row)].SITMask & SensInputType) != 0;
}

int TLuvoRegliSensModel::FirstApplyingRow(int item) const {
    for (size_t r = 0; r < kActions.size(); ++r)
        if (kActions[r].Index == item && RowApplies(static_cast<int>(r))) return static_cast<int>(r);
    return -1;
}

void TLuvoRegliSensModel::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    ReportSens(ASensInputType, ASensBtns);
    UpdateActions();
}

void TLuvoRegliSensModel::ActionGroupClick(int item) {
    // An item that is out of range or unavailable clears the selection, while CurSensSet keeps its
    // row; CanApply then refuses to write.
    Selected = item >= 0 && item < kItems && ItemAvailable[static_cast<size_t>(item)] ? item : -1;
    UpdateActions();
}

// Moves CurSensSet only when the selected item has an applying row. Otherwise the old row and its
// bytes stay, so a passing change of input type loses no parameters.
void TLuvoRegliSensModel::UpdateActions() {
    for (int i = 0; i < kItems; ++i) ItemEnabled[static_cast<size_t>(i)] = FirstApplyingRow(i) >= 0;
    const int row = Selected >= 0 ? FirstApplyingRow(Selected) : -1;
    if (row >= 0 && row != CurSensSet) {
        // Must be read before CurSensSet changes, since Param looks up the current row. Going from
        // 0x78 to 0x72, both bytes hold 13, so they become 4 and 2, which also drops the level
        // flag.
        const bool leavingDimm = (Param() & kDimm) != 0;
        CurSensSet = row;
        if (leavingDimm && (Param() & kDimm) == 0) {
            // Dimming belongs to the dimm functions: their actions become normal and off.
            if ((ShadowTxRec[12] & 7) == 5) ShadowTxRec[12] = 4;
            if ((ShadowTxRec[13] & 7) == 5) ShadowTxRec[13] = 2;
        }
    }
    ControlUpdate();
}

void TLuvoRegliSensModel::OnGroup(int32_t P) {
    const int32_t b = ShadowTxRec[12];
    TModeGroup& g = On;
    g.Visible = true;
    // Dimm, direct and light-value functions have their ON byte fixed by ControlUpdate, so the
    // group shows it but takes no change.
    g.Enabled = (P & kOn) != 0 && (P & (kSpecial | kLightValue | kDirect | kDimm)) == 0;
    // With kCommands the buttons choose the mode, so only the time actions stay editable.
    g.ModeEnabled = g.Enabled && (P & kCommands) == 0;
    g.Mode = g.NormalTime = g.LowTime = -1;
    g.NewLevel = {false, false, true};
    g.NewLevelKey = "Regli/Control/UseRecLevel";
    if ((P & kOn) != 0) {
        if ((P & kCommands) == 0) g.Mode = b & 7;
        // Three bits can hold 6 and 7, which have no mode entry; they show as nothing selected.
        if (g.Mode >= kModes) g.Mode = -1;
        g.NormalTime = (b >> 6) & 3;
        g.LowTime = (b >> 4) & 3;
        if ((P & (kDimm | kDirect | kLightValue)) != 0) g.NewLevel = {true, false, true};
        else if (TakesLevels(b & 7) || (P & kCommands) != 0) g.NewLevel = {(b & 8) != 0, true, true};
    } else if ((P & kLightValue) != 0) {
        // Reached by 0x7E, which has no kOn bit: the fixed mode 4 is shown with a locked tick and
        // no time action selected.
        g.Mode = 4;
        g.NewLevel = {true, false, true};
    }
}

void TLuvoRegliSensModel::OffGroup(int32_t P) {
    const int32_t b = ShadowTxRec[13];
    TModeGroup& g = Off;
    // The allowed modes and the special requests take the OFF group's place.
    g.Visible = (P & (kCommands | kSpecial)) == 0;
    g.Enabled = false;
    g.Mode = g.NormalTime = g.LowTime = -1;
    g.NewLevel = {false, false, true};
    g.NewLevelKey = (P & kDimm) != 0 ? "Regli/Control/UseZeroLevel" : "Regli/Control/UseRecLevel";
    if ((P & kOff) != 0) {
        g.Mode = (b & 7) < kModes ? b & 7 : -1;
        g.NormalTime = (b >> 6) & 3;
        g.LowTime = (b >> 4) & 3;
        if ((P & kDimm) != 0) {
            // ControlUpdate has already set the byte to 13 here, so the tick shows as set and
            // locked.
            g.NewLevel = {(b & 8) != 0, false, true};
        } else {
            g.Enabled = true;
            if (TakesLevels(b & 7)) g.NewLevel = {(b & 8) != 0, true, true};
        }
    } else if ((P & kLightValue) != 0) {
        // Shows the byte 2 that Write stores for 0x7E: mode 2, no flag, both time actions 0.
        g.Mode = 2;
        g.NormalTime = g.LowTime = 0;
    }
    g.ModeEnabled = g.Enabled;
}

// Uses the ticks and time actions that OnGroup and OffGroup have just set, so it must run after
// both.
void TLuvoRegliSensModel::Levels(int32_t P) {
    const auto& s = ShadowTxRec;
    const int32_t onMode = s[12] & 7;
    const int32_t offMode = s[13] & 7;
    const bool onTicked = On.NewLevel.Checked;
    const bool offTicked = Off.NewLevel.Checked;
    // Both groups share one illuminance and one start level. Mode 5 needs no illuminance: with
    // both bytes at 13 only the start level is enabled.
    LightEnabled = (onTicked && onMode != 5) || (offTicked && offMode != 5);
    InitEnabled = onTicked || offTicked;
    LightText = LightEnabled ? ByteFloatToStr(s[10]) : std::string();
    InitText = InitEnabled ? LevelText(s[11]) : std::string();
    LightVisible = (P & (kLightValue | kDirect)) == 0;
    InitVisible = (P & kLightValue) == 0;
    SourceVisible = (P & kLightValue) != 0;

    // A disabled box shows unticked, but RewriteNotAllowed is left alone, so the choice returns
    // with a mode that takes levels.
    if ((P & kSaveBox) == 0) SaveBox = {false, false, false};
    else if (TakesLevels(onMode)) SaveBox = {!RewriteNotAllowed, true, true};
    else SaveBox = {false, false, true};

    // Each time has one byte for both groups, so its edit opens as soon as either group asks for a
    // new time.
    NormalTimeEnabled = On.NormalTime == kNewTime || Off.NormalTime == kNewTime;
    LowTimeEnabled = On.LowTime == kNewTime || Off.LowTime == kNewTime;
    NormalTimeText = LuvoTimeCodeText(s[15]);
    LowTimeText = LuvoTimeCodeText(s[14]);
}

void TLuvoRegliSensModel::ControlUpdate() {
    const int32_t P = Param();
    auto& s = ShadowTxRec;
    // Forcing comes before the groups are built, because they decode these bytes. It overwrites
    // what was chosen before for another function.
    if ((P & kDimm) != 0) s[12] = s[13] = kDimmWithLevel;
    if ((P & kLightValue) != 0) s[12] = kLightOn;
    if ((P & kDirect) != 0) s[12] = kDirectOn;

    OnGroup(P);
    OffGroup(P);
    // The first match wins, so the order matters: 0x72 has kOn, kOff and kOnOff and must get the
    // on/off caption, not the plain one.
    if ((P & kLightValue) != 0) {
        On.CaptionKey = "Regli/Control/SetLightPos";
        Off.CaptionKey = "Regli/Control/SetLightNeg";
    } else if ((P & kUni) != 0) {
        On.CaptionKey = Off.CaptionKey = "Regli/Control/SetUni";
    } else if ((P & kOnOff) != 0) {
        // The key ends in the mode number, so mode 4 gives "SetOnOff4" and the caption follows
        // each mode change.
        On.CaptionKey = "Regli/Control/SetOnOff" + std::to_string(s[12] & 7);
        Off.CaptionKey = "Regli/Control/SetOnOffElse";
    } else if ((P & kSpecial) != 0) {
        On.CaptionKey.clear();
        Off.CaptionKey.clear();
    } else {
        On.CaptionKey = "Regli/Control/SetOn";
        Off.CaptionKey = "Regli/Control/SetOff";
    }

    // The transmitter's buttons that can choose each mode.
    const int32_t btn = SensBtns;
    CommandsVisible = (P & kCommands) != 0;
    // Order is automatic, off, low, normal, dimm. Buttons 0x0A allow automatic, low and normal;
    // off needs 0x01 or 0x04, and dimm needs all four.
    Commands = {(btn & 0x0A) == 0x0A, (btn & 0x05) != 0, (btn & 0x02) != 0, (btn & 0x08) != 0, (btn & 0x0F) == 0x0F};
    SpecialVisible = (P & kSpecial) != 0;
    for (int i = 0; i < 8; ++i) {
        // Box 0 is bit 7 and box 7 is bit 0. Bits 5-0 are hidden without debug mode but keep their
        // values, and Write still stores them.
        const int bit = 7 - i;
        SpecialBoxes[static_cast<size_t>(i)] = {((SpecialBits >> bit) & 1) != 0, true, bit >= 6 || DebugBoxes};
    }
    Levels(P);
    ShowSwitches();
    OKEnabled = CanApply();
}

void TLuvoRegliSensModel::ModeChange(bool on, int mode) {
    const TModeGroup& g = on ? On : Off;
    if (mode < 0 || mode >= kModes || !g.ModeEnabled) return;
    int32_t& b = ShadowTxRec[on ? 12 : 13];
    // Only the mode bits change: 0x5C with mode 1 becomes 0x59.
    b = (b & ~7) | mode;
    ControlUpdate();
}

void TLuvoRegliSensModel::NormalTimeChange(bool on, int action) {
    if (action < 0 || action >= kTimeActions || !(on ? On : Off).Enabled) return;
    int32_t& b = ShadowTxRec[on ? 12 : 13];
    // Keeps bits 0-5: 0x5C with action 3 becomes 0xDC.
    b = (b & 0x3F) | (action << 6);
    ControlUpdate();
}

void TLuvoRegliSensModel::LowTimeChange(bool on, int action) {
    if (action < 0 || action >= kTimeActions || !(on ? On : Off).Enabled) return;
    int32_t& b = ShadowTxRec[on ? 12 : 13];
    // 0xCF clears bits 4-5 only: 0x5C with action 3 becomes 0x7C.
    b = (b & 0xCF) | (action << 4);
    ControlUpdate();
}

void TLuvoRegliSensModel::NewLevelChange(bool on, bool checked) {
    if (!(on ? On : Off).NewLevel.Enabled) return;
    int32_t& b = ShadowTxRec[on ? 12 : 13];
    b = checked ? b | 8 : b & ~8;
    ControlUpdate();
}

void TLuvoRegliSensModel::SaveBoxChange(bool checked) {
    if (!SaveBox.Enabled) return;
    RewriteNotAllowed = !checked;
    ControlUpdate();
}

void TLuvoRegliSensModel::LevelSourceChange(bool useLCV) {
    LightUseLCV = useLCV;
    ControlUpdate();
}

void TLuvoRegliSensModel::SpecialBoxChange(int bit, bool checked) {
    if (bit < 0 || bit > 7) return;
    SpecialBits = checked ? SpecialBits | (1 << bit) : SpecialBits & ~(1 << bit);
    ControlUpdate();
}

void TLuvoRegliSensModel::Spin(TEdit edit, bool up) {
    auto& s = ShadowTxRec;
    switch (edit) {
        case TEdit::NormalTime:
        case TEdit::LowTime: {
            if (!(edit == TEdit::NormalTime ? NormalTimeEnabled : LowTimeEnabled)) return;
            int32_t& b = s[TimeByte(edit)];
            // Bit 7 is kept and the lower seven bits stop at 0 and 127, so a step never carries
            // into bit 7.
            b = (b & 0x80) | std::clamp((b & 0x7F) + (up ? 1 : -1), 0, kTimeCodeMax);
            break;
        }
        case TEdit::Light:
            if (!LightEnabled) return;
            if (up && s[10] < kLightCodeMax) ++s[10];
            if (!up && s[10] > kLightCodeMin) --s[10];
            break;
        case TEdit::InitLevel:
            if (!InitEnabled) return;
            if (up && s[11] < kLevelMax) ++s[11];
            if (!up && s[11] > 0) --s[11];
            break;
    }
    ControlUpdate();
}

// Text that is not a number returns before the byte is touched. A number out of range is stored at
// the limit first, so that the outcome can name the value kept.
TTypedOutcome TLuvoRegliSensModel::Take(TEdit edit, std::string_view text) {
    auto& s = ShadowTxRec;
    TTypedOutcome outcome;
    switch (edit) {
        case TEdit::NormalTime:
        case TEdit::LowTime:
            if (!(edit == TEdit::NormalTime ? NormalTimeEnabled : LowTimeEnabled)) return {};
            outcome = TakeLuvoTimeCode(text, 0, s[TimeByte(edit)]);
            break;
        case TEdit::Light: {
            // The text the edit shows keeps its code: the shown illuminance is rounded.
            if (!LightEnabled || text == LightText) return {};
            double lux = 0;
            if (!TryStrToFloat(text, lux)) return TypedNotRead(text, false);
            s[10] = LightCodeOf(lux);
            if (lux < ByteFloatToFloat(0) || lux > ByteFloatToFloat(kLightCodeMax))
                outcome = TypedKept(text, ByteFloatToStr(0), ByteFloatToStr(kLightCodeMax), ByteFloatToStr(s[10]));
            break;
        }
        case TEdit::InitLevel: {
            if (!InitEnabled) return {};
            double percent = 0;
            if (!TryStrToFloat(text, percent)) return TypedNotRead(text, false);
            // The byte counts half percents, so level 100 shows as 50.0 and the top level 200 as
            // 100.0.
            s[11] = PercentToLevel(percent);
            if (percent < 0 || percent > kLevelMax / 2.0)
                outcome = TypedKept(text, LevelText(0), LevelText(kLevelMax), LevelText(s[11]));
            break;
        }
    }
    ControlUpdate();
    return outcome;
}

bool TLuvoRegliSensModel::CanApply() const {
    // The row must also belong to the selected item, because UpdateActions leaves the former row
    // in place when the new item has none that applies.
    return CurSensSet >= 0 && RowApplies(CurSensSet) && Selected >= 0 && ItemEnabled[static_cast<size_t>(Selected)] &&
           kActions[static_cast<size_t>(CurSensSet)].Index == Selected && OutputWritable();
}

// Gives the upper nibble of byte 9. For 0x73 to 0x76 it is the last digit of the code, 3 to 6.
int32_t TLuvoRegliSensModel::Byte9Action(int32_t fnc) const {
    switch (fnc) {
        case 0x72: case 0x78: return 2;
        case 0x71: case 0x77: return SaveBox.Enabled && !SaveBox.Checked ? 1 : 0;
        case 0x73: case 0x74: case 0x75: case 0x76: return fnc - 0x70;
        case 0x7E: return LightUseLCV ? 1 : 0;
        case 0x70:
            // Byte 9 has no bit for the off mode.
            return (Commands[0] ? 1 : 0) | (Commands[2] ? 2 : 0) | (Commands[3] ? 4 : 0) | (Commands[4] ? 8 : 0);
        case 0x79: return 0xA;
        default: return 0;
    }
}

// Checks everything before the first byte is written, and updates the shadow along with the data
// so both hold the same link.
bool TLuvoRegliSensModel::Write(uint8_t* data) {
    if (!data || !CanApply()) return false;
    auto& s = ShadowTxRec;
    const int32_t fnc = kActions[static_cast<size_t>(CurSensSet)].FNC;
    WriteFlagsAndOutput(data);
    data[8] = static_cast<uint8_t>(fnc);
    s[8] = fnc;
    // The lower nibble is carried over: 0x25 written for 0x74 becomes 0x45.
    s[9] = (s[9] & 0x0F) | (Byte9Action(fnc) << 4);
    switch (fnc) {
        case 0x77:
        case 0x78: s[12] = s[13] = kDimmWithLevel; break;
        case 0x79:
            s[10] = SpecialBits;
            for (size_t i = 11; i < 16; ++i) s[i] = 0;
            break;
        case 0x7E:
            // Replaces the 0x5C set by ControlUpdate: 12 is mode 4 with the level flag but without
            // time actions.
            s[12] = 12;
            s[13] = 2;
            break;
        case 0x7F: s[12] |= 8; break;
        default: break;
    }
    for (size_t i = 9; i < 16; ++i) data[i] = static_cast<uint8_t>(s[i]);
    ShowTxRecDebug(data);
    return true;
}
