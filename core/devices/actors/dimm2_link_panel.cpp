/*
 * Turns the dimmer link model's chosen action and working fields into a plain plan that the dialog
 * can draw without knowing the rules. PlanDimm2Panel reads the row's parameter flags once, lets a
 * direct-value action build its own group through PlanDirect, then fills in ramp, value, times,
 * reduced value, OFF value and check boxes in turn. Planning is not read-only: it may switch the
 * record's layout and replace zero times in the model with defaults. Later steps rely on this,
 * since the OFF value looks at the timer after its default is set and the debug text comes last.
 */
#include "core/devices/actors/dimm2_link_panel.h"

#include <optional>

#include "core/devices/actors/dimm2_link_actions.h"
#include "core/devices/actors/dimm2_link_model.h"
#include "core/model/cfg_record.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/sens_panel.h"
#include "core/model/text_helpers.h"
#include "core/model/time_codes.h"

namespace {

constexpr int kValueFlagsV3 = 0x17;
constexpr int kValueFlagsOlder = 0x13;
constexpr int kOffFlags = 0x11F;
constexpr int kOffFlagsOlder = 0x111;
constexpr int32_t kFromSetup = TDimm2LinkFields::kTimeFromSetup;
// The older layout keeps the short time as plain tenths in 16 bits, so the list must stop at 65535
// tenths, about 1 h 49 min.
constexpr int32_t kOlderShortLargest = 0xFFFF;
// The older long time has 22 bits, the same limit as TDimm2LinkFields::kMaxOlderTimer; keep the
// two equal, or Write will clamp a time the list offered.
constexpr int32_t kOlderLongLargest = 0x3FFFFF;
constexpr int32_t kCurveRecordType = 1;
constexpr int32_t kCfgBaseAddr = 0;
constexpr int kCurveListDebug = 0x171;
constexpr int kCurveListFull = 0x71;
constexpr int kCurveListPlain = 1;
// This limit is decimal while the list levels are hexadecimal: 0x71 is 113 and 0x171 is 369, so
// both lie above it, and the plain level 1 lies below.
constexpr int kCurveListWithStates = 111;  // above: "none and OFF" and the "by state" items

// What the helpers share during one planning run. The document pointer is null when the model has
// no element, and v3 is a copy taken at the start.
struct TPanelContext {
    TDimm2LinkModel& m;
    const LanguageDocument* doc;
    bool v3;
    std::string Text(const char* key) const { return LngText(doc, key); }
};

// The ramp byte (configuration byte 3) the checked channels share: -1 none checked, -2 different.
int CommonRamp(const TDimm2LinkModel& m) {
    std::optional<int> common;
    for (int i = 0; i < TDimm2LinkModel::kOutputs; ++i) {
        const TLinkFlagBox& box = m.Outputs[static_cast<size_t>(i)];
        const TTOLKObject* o = m.Prvek ? m.Prvek->ObjectOfIndex(i) : nullptr;
        if (!box.Visible || !box.Checked || !o) continue;
        const int ramp = static_cast<int>(o->GetCfgValue(3, 1, 0xFF, 0));
        // One mismatch settles the answer. A ramp is a byte, 0..255, so -1 and -2 cannot be
        // mistaken for one: 0x25 and 0x25 give 0x25, 0x25 and 0x31 give -2.
        if (common && *common != ramp) return -2;
        common = ramp;
    }
    return common ? *common : -1;
}

// The channels' own time of the reduced value, as the label beside the "from setup" item shows it.
std::string SetupLowTimeText(const TPanelContext& c) {
    std::optional<int32_t> common;
    bool different = false;
    for (int i = 0; i < TDimm2LinkModel::kOutputs; ++i) {
        const TLinkFlagBox& box = c.m.Outputs[static_cast<size_t>(i)];
        const TTOLKObject* o = c.m.Prvek ? c.m.Prvek->ObjectOfIndex(i) : nullptr;
        if (!box.Visible || !box.Checked || !o) continue;
        // The second-generation setup holds a time code in byte 6, the older one plain tenths in
        // bytes 5 and 6; both become tenths here so that they can be compared.
        const int32_t t = c.v3 ? TimeCodeToTenths(static_cast<uint8_t>(o->GetCfgValue(6, 1, 0xFF, 0)), 1, 0)
                               : static_cast<int32_t>(o->GetCfgValue(5, 2, 0xFFFF, 0));
        // The flag stays set once two neighbouring channels differ, so it does not matter that
        // common ends up as the last channel's time.
        if (common && *common != t) different = true;
        common = t;
    }
    std::string text;
    // With no usable checked channel there is no time to name, and the text for different values
    // is used as well.
    if (!common || different) text = c.Text("Control/TimeSettings/DifferentValues");
    else if (*common == 0) text = c.Text("Control/TimeSettings/TimePermanently");
    else text = TimeComboText(*common);
    return "(" + text + ")";
}

// Data byte 1 of curve record n: 0 percent to percent, 1 and more lux to percent, -1 missing.
int CurveInputKind(const TDimm2LinkModel& m, int record) {
    return TTOLKCfgRecord::SearchCfgRecAndReadByte(m.Prvek, kCfgBaseAddr, kCurveRecordType, record, 1, -1);
}

int CurveListLevel(const TDimm2LinkModel& m) {
    // A set mode is selected through a "by state" item, which only the longer lists contain, so
    // this test must come first or the current choice would be absent from the list.
    if (m.CurveModeSet()) return kCurveListFull;
    if (DbgFcnOn()) return kCurveListDebug;
    if (BetaFcnOn() || GetDbgMode() != 0) {
        if (m.SensInputType & 0x300) return kCurveListFull;
        if (m.SensInputType & 0xC00) return kCurveListPlain;
        // Without either group of input bits, the full list needs all four button bits; a link
        // with fewer gets the plain one.
        return (m.SensBtns & 15) == 15 ? kCurveListFull : kCurveListPlain;
    }
    return kCurveListPlain;
}

std::vector<ComboListItem> CurveItems(const TPanelContext& c) {
    const int level = CurveListLevel(c.m);
    std::vector<ComboListItem> items{{c.Text("Control/FncDirect/SetCrvNone"), 0}};
    if (level > kCurveListWithStates) items.push_back({c.Text("Control/FncDirect/SetCrvNoneAndOFF"), 0x70});
    const int objects = c.m.Prvek ? c.m.Prvek->ObjNum : 1;
    // Curve numbers run 1, 8, 9 up to 15: number 1 is the "x" curve and 8..15 stand for outputs
    // 1..8. With ObjNum 4 the loop offers 1, 8, 9 and 10 and stops at 11, whose output 4 is out of
    // range. Without an element only curve 1 is offered.
    for (int curve = 1; curve <= 15; curve = curve == 1 ? 8 : curve + 1) {
        const int output = curve == 1 ? 0 : curve - 7;
        if (output >= objects) break;
        const std::string number = output == 0 ? "x" : std::to_string(output);
        std::string kind;
        if (output >= 1) {
            const int k = CurveInputKind(c.m, output);
            kind = k < 0 ? "   [-]" : k == 0 ? "   [% -> %]" : "   [lux -> %]";
        }
        const auto text = [&](const char* key) { return StrReplace(c.Text(key), "%", number, true); };
        // The item data is the low part of DirectCfg: the curve in bits 0-3 and its use in bits
        // 4-6. Curve 8 gives 0x08 for N, 0x18 for L and 0x78 for "by state".
        items.push_back({text("Control/FncDirect/SetCrvN") + kind, curve});
        items.push_back({text("Control/FncDirect/SetCrvL") + kind, curve + 0x10});
        if (level > kCurveListWithStates) items.push_back({text("Control/FncDirect/SetCrvByState"), curve + 0x70});
    }
    return items;
}

// The N and L names of a curve.
std::pair<std::string, std::string> CurveNames(const TPanelContext& c, int curve) {
    if (curve == 0) {
        const std::string none = c.Text("Control/FncDirect/SetCrvNone");
        return {none, none};
    }
    // CurveItems does not offer numbers 2..7, but a record may hold them; the marks make such a
    // value visible.
    if (curve >= 2 && curve <= 7) return {"!!!", "!!!"};
    const std::string number = curve == 1 ? "x" : std::to_string(curve - 7);
    return {StrReplace(c.Text("Control/FncDirect/CrvxNname"), "%", number, true),
            StrReplace(c.Text("Control/FncDirect/CrvxLname"), "%", number, true)};
}

// The curve uses of the four inputs (button 8, button 2, off, the remaining values) per mode:
// N, L, Z (0 %) or 0 (no curve).
constexpr std::array<const char*, 6> kModeUses = {"NNNL", "NNZL", "NLNN", "NLZN", "NLN0", "NLZ0"};

std::string UseText(const TPanelContext& c, char use, const std::string& n, const std::string& l) {
    switch (use) {
    case 'N': return n;
    case 'L': return l;
    case 'Z': return LevelToPercentText(0);
    default: return c.Text("Control/FncDirect/SetCrvNone");
    }
}

std::string ButtonText(const TDimm2LinkModel& m, int buttons) {
    // Without a reporting panel the button bits themselves are shown as a number.
    return m.UniSensGrafika ? m.UniSensGrafika->GetSensText(buttons) : std::to_string(buttons);
}

void PlanDirect(const TPanelContext& c, TDimm2PanelPlan& plan) {
    TDimm2LinkModel& m = c.m;
    const int32_t cfg = m.Fields.DirectCfg;
    const bool modeSet = m.CurveModeSet();
    const int curve = cfg & 0x0F;
    plan.DirectGroupVisible = true;
    plan.Register = m.Register();
    plan.CurveItems = CurveItems(c);
    plan.CurveVisible = plan.Register != 0;
    // Modes M1..M6 share one "by state" item, so their bits are raised to 0x70. DirectCfg 0x2038
    // is curve 8 in mode M2: 0x38 becomes 0x78, the data of that item.
    plan.CurveSelect = (cfg & 0x7F) | (modeSet ? 0x70 : 0);
    if (curve != 0 && plan.CurveVisible && (!modeSet || plan.Register == 0)) {
        // Curve 1 has no record of its own number here, so record 1 stands in for it; curve 8 also
        // uses record 1, curve 9 record 2.
        const int kind = CurveInputKind(m, curve == 1 ? 1 : curve - 7);
        const bool valueInputs = (m.SensInputType & 0xC00) != 0;
        if (kind < 0) plan.WarningText = c.Text("Control/FncDirect/UndefinedCrv");
        else if (valueInputs ? kind == 0 : kind >= 1) plan.WarningText = c.Text("Control/FncDirect/InvalidTypeCrv");
    }
    plan.ModeVisible = modeSet && plan.Register != 0;
    plan.ModeEnabled = curve != 0;
    auto [n, l] = CurveNames(c, curve);
    const std::string modeText = c.Text("Control/FncDirect/CrvModeX");
    for (size_t i = 0; i < kModeUses.size(); ++i) {
        const char* uses = kModeUses[i];
        std::string text = modeText + " M" + std::to_string(i + 1) + " (";
        for (int k = 0; k < 4; ++k) text += (k ? "/" : "") + UseText(c, uses[k], n, l);
        // Mode use bits start at 2, hence the 0x20: curve 8 with i = 1 gives 0x38, text "M2",
        // which ModeSelect matches directly.
        plan.ModeItems.push_back({text + ")", curve + 0x20 + 0x10 * static_cast<int>(i)});
    }
    plan.ModeSelect = cfg & 0x7F;
    // The rest needs a set mode. Otherwise the use bits are 0 or 1 and the index into kModeUses
    // below would be negative; with a mode they are 2..7 and the index is 0..5.
    if (!plan.ModeVisible) return;
    // Short names read better with the kind of curve before them.
    const std::string prefix = c.Text("Regli/Config/RegType1") + " ";
    if (n.size() == 2) n = prefix + n;
    if (l.size() == 2) l = prefix + l;
    // Inputs with any of the 0xF00 bits count as having all four button bits, so that every input
    // row can apply.
    const int B = (m.SensInputType & 0xF00) ? 15 : (m.SensBtns & 15);
    const int useIndex = ((cfg >> 4) & 7) - 2;
    const char* uses = kModeUses[static_cast<size_t>(useIndex)];
    // These button sets are fully covered by a single row above, or are empty. B = 10 (8 and 2)
    // fills the first two rows and still needs the remaining one; B = 5 is just the third row.
    const bool remaining = !(B == 0 || B == 1 || B == 2 || B == 4 || B == 5 || B == 8);
    const std::array<std::pair<bool, std::string>, 4> rows = {{
        {(B & 8) != 0, ButtonText(m, 8)},
        {(B & 2) != 0, ButtonText(m, 2)},
        {(B & 5) != 0, ButtonText(m, B & 5)},
        {remaining, c.Text("Control/FncDirect/RemainingValues")},
    }};
    for (size_t k = 0; k < rows.size(); ++k) {
        TDimm2InputRow& row = plan.InputRows[k];
        row.Caption = rows[k].second;
        row.Visible = rows[k].first && !row.Caption.empty();
        // Row k takes letter k of the mode's string, so the order of the rows must stay that of
        // the letters in kModeUses.
        row.Use = UseText(c, uses[k], n, l);
    }
}

std::string DebugText(const TDimm2LinkModel& m, int32_t p) {
    const TDimm2LinkFields& f = m.Fields;
    std::string text = "D=" + std::to_string(f.DelayIndex) + ",T=" + std::to_string(f.TimeIndex) +
                       ",V=" + IntToHexStrAnsi(static_cast<uint32_t>(f.ValIndex), 2) + "h";
    if (f.bVal2) text += "[V2use]";
    // The mask keeps the register, the OFF mode and the curve byte; bit 0x0800 is left out because
    // the reduced value's use is shown as [V2use].
    text += ",T2=" + std::to_string(f.Time2Index) + ",V2=" + IntToHexStrAnsi(static_cast<uint32_t>(f.Val2Index), 2) +
            "h,DC=" + IntToHexStrAnsi(static_cast<uint32_t>(f.DirectCfg & 0x33FF), 4) + "h";
    if (f.bUserRamp && (p & kD2OwnRamp)) text += "[UR]";
    if (f.bLastOnVal && (p & kD2LastOn)) text += "[LOV]";
    if (f.bSaveEN && (p & kD2Overwrite)) text += "[Save]";
    return text + (m.RecV2Used ? "[defV2]" : "[defV3]");
}

}  // namespace

std::vector<ComboListItem> Dimm2RegisterItems() {
    // The item data are the register bits of DirectCfg as Register() returns them, and the first
    // item is the one a fresh set of fields holds.
    return {{LngText(nullptr, "Control/FncDirect/SetValue2"), 0x2000},
            {LngText(nullptr, "Control/FncDirect/SetValue1"), 0x1000},
            {LngText(nullptr, "Control/FncDirect/SetValue3"), 0x3000}};
}

TDimm2PanelPlan PlanDimm2Panel(TDimm2LinkModel& m) {
    TPanelContext c{m, m.Prvek ? m.Prvek->lngSoubor : nullptr, m.DefV3};
    TDimm2PanelPlan plan;
    plan.Colour = m.IsDimm2Color;
    const TSensSet* row = m.Row();
    const int32_t p = m.Param();
    TDimm2LinkFields& f = m.Fields;
    const bool v3 = m.DefV3;

    if (p & kD2Direct) {
        plan.TimeGroupVisible = false;
        // The layout is settled before PlanDirect reads DirectCfg and the register.
        m.SecondGeneration();
        PlanDirect(c, plan);
    } else {
        plan.TimeGroupVisible = !row || row->FNC != 0xC6;
        const bool olderDirect = row && (row->FNC == 0x4E || row->FNC == 0xCE);
        // While the record's own function is still chosen, drawing leaves the layout alone. The
        // functions 0x4E and 0xCE are excluded too when they come without the direct flag.
        if (m.IsDimm2Color && row && row->FNC != m.RecFunction && !olderDirect) m.SecondGeneration();
    }

    // Ramp.
    plan.RampRadiosEnabled = (p & kD2OwnRamp) != 0;
    // The user's choice stays in bUserRamp even when this action cannot use it, so it returns with
    // an action that can.
    plan.OwnRamp = f.bUserRamp && plan.RampRadiosEnabled;
    if (plan.OwnRamp) {
        // Same form as the channels' ramp byte: rise 3 and decay 5 give 0x35.
        plan.RampValue = (f.RiseIndex << 4) | (f.DecayIndex & 0x0F);
        plan.RampFlags = v3 ? (m.IsDimm2Color ? 0x3F : 0x36) : (m.IsDimm2Color ? 0x3C : 0x33);
    } else {
        plan.RampValue = CommonRamp(m);
        plan.RampFlags = v3 ? (m.IsDimm2Color ? 0x2F : 0x26) : (m.IsDimm2Color ? 0x2C : 0x23);
    }

    // Value.
    const int valueFlags = v3 ? kValueFlagsV3 : kValueFlagsOlder;
    plan.Value.Flags = valueFlags;
    if (p & kD2Value) plan.Value = {valueFlags, true, true, f.ValIndex};
    else if (p & kD2FixedValue) plan.Value = {valueFlags, true, false, f.ValIndex};

    // Delay or added time.
    const int32_t shortLargest = v3 ? TimeCodeToTenths(255, 0, 0) : kOlderShortLargest;
    // Delay and added time share one control; an action with neither leaves it visible, disabled
    // and empty.
    plan.Delay = {"Control/TimeSettings/Delay", true, false, 0, -1, "", "", shortLargest};
    if (p & kD2Delay) {
        plan.Delay.Enabled = true;
        plan.Delay.Value = f.DelayIndex;
        // Zero is a valid delay and gets its own item, unlike the added time, where zero is
        // replaced below.
        plan.Delay.ExtraText = "0";
    } else if (p & kD2AddTime) {
        // The default goes into the model, not just the plan, so OK writes the time the user sees:
        // 9000 tenths, 15 minutes.
        if (f.AddTimeIndex == 0) f.AddTimeIndex = TDimm2LinkFields::kDefaultAddTime;
        plan.Delay.LabelKey = "Control/TimeSettings/AddTime";
        plan.Delay.Enabled = true;
        plan.Delay.Value = f.AddTimeIndex;
    }

    // Timer or largest time.
    const int32_t longLargest = v3 ? TimeCodeToTenths(255, 1, 0) : kOlderLongLargest;
    plan.Timer = {"Control/TimeSettings/Timer", true, false, 1, -1, "", "", longLargest};
    if (p & kD2Timer) {
        // A zero timer becomes 1800 tenths, 3 minutes. This must happen before the OFF value is
        // planned, which tests TimeIndex for zero.
        if (f.TimeIndex == 0) f.TimeIndex = TDimm2LinkFields::kDefaultTimer;
        plan.Timer.Enabled = true;
        plan.Timer.Value = f.TimeIndex;
    } else if (p & kD2MaxTime) {
        if (f.MaxTimeIndex == 0) f.MaxTimeIndex = TDimm2LinkFields::kDefaultMaxTime;
        plan.Timer.LabelKey = "Control/TimeSettings/TimerMax";
        plan.Timer.Enabled = true;
        plan.Timer.Value = f.MaxTimeIndex;
    }

    // Reduced value with its time.
    const bool reducedShown = f.bVal2 && (p & kD2Reduced);
    plan.ReducedBox = {f.bVal2, (p & kD2Reduced) != 0, true};
    plan.Reduced = {valueFlags, reducedShown, reducedShown, f.Val2Index};
    // The time can be changed only on a second-generation device, because the older record has no
    // byte for it.
    plan.ReducedTime = {m.IsDimm2Color ? "Control/TimeSettings/ColorLowTimer" : "Control/TimeSettings/LowTimer",
                        reducedShown,
                        reducedShown && v3,
                        1,
                        f.Time2Index,
                        c.Text("Control/TimeSettings/TimePermanently"),
                        c.Text("Control/TimeSettings/FromSetup"),
                        v3 ? TimeCodeToTenths(255, 1, 0) : kOlderShortLargest};
    plan.ReducedSetupVisible = reducedShown && f.Time2Index == kFromSetup;
    if (plan.ReducedSetupVisible) plan.ReducedSetupText = SetupLowTimeText(c);

    // OFF value.
    const bool offEnabled = (p & kD2OffValue) ||
                            ((p & kD2OffAfterTimer) && f.TimeIndex != 0 && (!f.bVal2 || f.Time2Index != 0));
    if (p & kD2FixedOff) plan.Off = {kOffFlags, true, false, 0x100};
    else if (offEnabled && v3) plan.Off = {kOffFlags, true, true, (f.Val2Index & 0xFF) | (f.OffMode() << 8)};
    else if (offEnabled) plan.Off = {kOffFlagsOlder, true, false, 0};
    else plan.Off = {kOffFlags, true, false, -1};

    // Last on-value: it can only be cleared.
    plan.LastOnBox = {f.bLastOnVal, (p & kD2LastOn) && v3, f.bLastOnVal};
    const bool locked = m.Flags.LockBox.Checked;
    // Neither an older device nor a record in the older layout has a bit for overwriting, so the
    // box shows it as set. The lock box wins over both: it clears and disables this one.
    plan.OverwriteBox = {(f.bSaveEN || !v3 || m.RecV2Used) && !locked, v3 && !locked,
                         (p & kD2Overwrite) && (m.SensInputType & 0x0E)};

    // Built last so that it shows the fields after the defaults and any change of layout.
    plan.DebugText = DebugText(m, p);
    return plan;
}
