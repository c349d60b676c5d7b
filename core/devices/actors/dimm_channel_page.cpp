/*
 * Turns the shadow bytes of one output channel into a view struct that says which lists, groups
 * and texts its page shows, without changing the model. DimmChannelView fills one view and passes
 * it, with the channel's configuration bytes b, through Levels, PowerOn and Modes. Enabled has to
 * be set before these run, because they copy it into their lists. Levels has to come before the
 * ramp flags and Modes, since it sets Colour, which both read. The low seven bits of b[0] give the
 * channel kind, and the meaning of the option bits in b[2] depends on that kind.
 */
#include "core/devices/actors/dimm_channel_page.h"

#include <algorithm>

#include "core/devices/actors/dimm_setup_model.h"
#include "core/devices/dali_ac.h"
#include "core/devices/dimm_levels.h"
#include "core/devices/dimm_objects.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/mode_flags.h"
#include "core/model/number_format.h"
#include "core/model/text_helpers.h"

namespace {

constexpr int kAdvancedFunctions = 2;
constexpr int kFamilyPwm = 0x2D;
constexpr int kFamilySingle = 0x3E;
constexpr int kFamilyVoltage = 0x3F;
constexpr int kSlowingFirmware = 0x0412;
// A limit the list lacks (a maximum of 0, a level above 200) is shown as read, never as an empty box.
constexpr int kLevelListAndZero = dlfLevels | dlfLevel0 | dlfAddMissing;
constexpr int kLevelList = dlfLevels | dlfAddMissing;
constexpr int kColourList = dlfLevels | 0xC0 | dlfAddMissing;
constexpr int kTimeCodeMode = 0x81;
constexpr int kTenthsMode = 1;
constexpr int kLargestCode = 254;
constexpr int kLargestTenths = 65535;
constexpr int kPwmMinutesFrom = 128;

// The period chooser's items: its first item invites a choice and is selected again after one.
constexpr std::pair<const char*, int> kPwmPeriods[] = {
    {"800 ms", 1},   {"10 s", 13},    {"20 s", 25},    {"30 s", 37},    {"1 min", 129},
    {"2 min", 130},  {"3 min", 131},  {"5 min", 133},  {"10 min", 138}, {"15 min", 143},
    {"30 min", 158}, {"45 min", 173}, {"60 min", 188}, {"120 min", 248},
};

// Codes below 128 count steps of 0.8 s and are rounded to whole seconds, so 13 (10.4 s) gives "10
// s". From 128 on the excess is minutes, so 129 gives "1 min".
std::string PwmPeriodText(int code) {
    if (code < kPwmMinutesFrom) return " (" + std::to_string(DelphiRound(code * 0.8)) + " s)";
    return " (" + std::to_string(code - kPwmMinutesFrom) + " min)";
}

// A group built here is always visible; one that is never assigned keeps the struct's default and
// stays hidden.
TDimmModeGroup Group(const LanguageDocument* lng, const std::string& title, const std::string& item0,
                     const std::string& item1, int index) {
    return {true, LngText(lng, title), {LngText(lng, item0), LngText(lng, item1)}, index};
}

// Relies on v.Colour and v.Enabled being set already, so Levels calls it last.
void MinLevelMode(TDimmChannelView& v, const TDimmSetup2Model& m, const uint8_t* b, const LanguageDocument* lng) {
    const int min = b[4];
    // With a minimum of 0 or 1 there is no level from 1 to min - 1 for the choice to act on.
    v.MinMode.Visible = !v.Colour && min >= 2;
    // Fills the placeholders with the percent texts of the levels involved: for a minimum of 20
    // these are levels 0, 1, 19 and 20.
    const auto items = [&](const char* key) {
        std::string text = LngText(lng, key);
        text = StrReplace(text, "%0", LevelToPercentText(0), true);
        text = StrReplace(text, "%1", LevelToPercentText(1), true);
        text = StrReplace(text, "%2", LevelToPercentText(min - 1), true);
        return StrReplace(text, "%3", LevelToPercentText(min), true);
    };
    v.MinMode.Items = {{items("Dimm/Config/MinLevelSuppress"), 0}, {items("Dimm/Config/MinLevelIntensify"), 1}};
    // Bit 5 of b[2] carries this option only for kind 4 in the DefV3 layout. Other kinds use the
    // same bit for the PWM period or the load type, so for them the first item is selected and the
    // choice is disabled.
    const bool own = m.DefV3 && (b[0] & 0x7F) == 4;
    v.MinMode.Selected = own && (b[2] & 0x20) ? 1 : 0;
    v.MinModeEnabled = own && v.Enabled;
}

void Levels(TDimmChannelView& v, const TDimmSetup2Model& m, const uint8_t* b, const LanguageDocument* lng) {
    // The limits follow the channel object's own kind: a colour channel takes colour values.
    v.Colour = DimmObjIsColor(m.ChannelObject(v.Channel));
    if (v.Colour) {
        v.LevelTitle = LngText(lng, "Dimm/Control/ColorLevelTitle");
        v.MinLabel = LngText(lng, "Dimm/Config/ColorMinLevel");
        v.MaxLabel = LngText(lng, "Dimm/Config/ColorMaxLevel");
        v.LowLevelTitle = LngText(lng, "Dimm/Config/ColorLowLevelTime");
        v.Min = {b[4], kColourList, true, v.Enabled};
        v.Max = {b[5], kColourList, true, v.Enabled};
        v.LowLevel = {kTimeCodeMode, LngText(lng, "Control/TimeSettings/TimePermanently"), kLargestCode, b[6],
                      v.Enabled};
        v.DT8ButtonVisible = true;
    } else {
        v.LevelTitle = LngText(lng, "Dimm/Control/LevelTitle");
        v.MinLabel = LngText(lng, "Dimm/Config/MinLevel");
        v.MaxLabel = LngText(lng, "Regli/Config/MaxLevel");
        v.LowLevelTitle = LngText(lng, "Dimm/Config/LowLevelTime");
        v.Min = {b[4], kLevelListAndZero, true, v.Enabled};
        // The two layouts use b[5] differently: DefV3 keeps the maximum there and a one-byte time
        // code in b[6], while the other layout spends both bytes on the time.
        if (m.DefV3) {
            v.Max = {b[5], kLevelList, true, v.Enabled};
            v.LowLevel = {kTimeCodeMode, "-", kLargestCode, b[6], v.Enabled};
        } else {
            // No byte holds a maximum in this layout, so a fixed 200 is shown in a disabled list.
            v.Max = {200, dlfLevels, true, false};
            // The time is a 16-bit number with the high byte first: b[5] = 1 and b[6] = 44 give
            // 300. The limit 65535 is the largest value two bytes can hold.
            v.LowLevel = {kTenthsMode, "-", kLargestTenths, (b[5] << 8) | b[6], v.Enabled};
        }
    }
    MinLevelMode(v, m, b, lng);
}

// Packs the power-on setting into one list value: 0x200 for the box, 0x100 for a set level, and
// the level itself in the low byte. Flags of 0x8000 alone mean that this device offers no choice.
void PowerOn(TDimmChannelView& v, const TDimmSetup2Model& m, const uint8_t* b) {
    const int kind = b[0] & 0x7F;
    v.PwrOnBox = (b[1] & 0x20) != 0;
    int value = v.PwrOnBox ? 0x200 : 0;
    int flags = 0x8000;
    if (m.DefV3) {
        flags = 0xE001;
        if (kind == 4 && m.Prvek->FWVer >= 0x0503) flags |= dlfReg;
        if (m.IsColour(v.Channel)) flags |= 0xC0;
        // The level counts only while bit 4 is set. A b[7] of 200 then gives 0x1C8, or 0x3C8 with
        // the box ticked.
        if (b[2] & 0x10) value |= 0x100 | b[7];
    } else if (kind == 4 && m.Prvek->FWVer >= 0x0405) {
        flags = 0xA000;
        // b[7] is not read in this layout; the bit alone stands for level 200, written as 0x100 |
        // 200.
        if (b[2] & 0x10) value |= 0x1C8;
    }
    // The list gives way to the box when that is ticked, and it can be edited only if one of the
    // branches above replaced the initial flags.
    v.PwrOnLevel = {value, flags, (value & 0x200) == 0, v.Enabled && flags != 0x8000};
}

// Reached from Modes for kind 3 only. The PWM family returns early because its bits 5 and 6 select
// PWM options and it has no slowing setting.
void SlowingAndPwm(TDimmChannelView& v, const TDimmSetup2Model& m, const uint8_t* b, const LanguageDocument* lng) {
    const int family = m.Family();
    const bool advanced = DbgFcnTest(kAdvancedFunctions);
    if (family == kFamilyPwm) {
        // A channel that already has the bit set shows the group even without the advanced
        // functions, so a setting in use stays visible.
        if ((b[2] & 0x40) || advanced)
            v.Mode6 = Group(lng, "Dimm/Config/PWMMode", "Dimm/Config/PWMMode0", "Dimm/Config/PWMMode1", (b[2] >> 6) & 1);
        if ((b[2] & 0x20) || advanced) {
            v.Mode5 = {true,
                       LngText(lng, "Dimm/Config/PWMPer"),
                       {LngTextDef(lng, "Dimm/Config/PWMDef", "16 kHz (0,062 ms)"),
                        LngText(lng, "Dimm/Config/PWMSet") + PwmPeriodText(m.PwmPeriod())},
                       (b[2] >> 5) & 1};
        }
        // Unlike the group above, the chooser follows the bit alone: with the bit clear, the
        // advanced functions do not bring it up.
        v.PwmPeriod.Visible = (b[2] & 0x20) != 0;
        v.PwmPeriod.Items.push_back({LngText(lng, "Dimm/Config/PWMChange"), 37});
        for (const auto& [text, code] : kPwmPeriods) v.PwmPeriod.Items.push_back({text, code});
        // The selection does not follow the stored period; that one is shown in the text of the
        // second Mode5 item.
        v.PwmPeriod.Selected = 37;
        return;
    }
    v.Mode6 = family == kFamilyVoltage
                  ? Group(lng, "Dimm/Config/OutMode", "Dimm/Config/OutModeZ0", "Dimm/Config/OutModeZ1", (b[2] >> 6) & 1)
                  : Group(lng, "Dimm/Config/OutMode", "Dimm/Config/OutMode0", "Dimm/Config/OutMode1", (b[2] >> 6) & 1);
    // The comparison is strict: 0x0412 itself does not offer slowing, 0x0413 does.
    if (m.Prvek->FWVer > kSlowingFirmware) {
        v.SlowingVisible = true;
        v.SlowingChecked = (b[2] & 0x10) != 0;
        const int step = m.SlowStep();
        // The step list needs the box ticked and, outside debug and beta mode, a step other than
        // the default 0.
        v.SlowStep.Visible = v.SlowingChecked && (step > 0 || DbgFcnOn() || BetaFcnOn());
        v.SlowStep.Items.push_back({LngTextDef(lng, "Luvo/RxPir/Config/PIRSensDefault", "default"), 0});
        for (int s = 1; s <= 7; ++s) v.SlowStep.Items.push_back({std::to_string(s * 100) + " ms", s});
        v.SlowStep.Selected = step;
    }
}

// Lists the output voltage for a few sample levels from highest to lowest, with more samples for a
// colour channel. The break goes in front of each line but the first, so the text does not end in
// an empty line.
std::string VoltLines(uint32_t kind, bool colour) {
    std::string text;
    const auto line = [&](int level, const char* indent) {
        if (!text.empty()) text += "\n";
        text += indent + DimmLevelVoltText(level, kind);
    };
    if (colour) {
        for (const int level : {200, 180, 10, 1, 0}) line(level, "");
    } else {
        line(200, "");
        line(100, "");
        line(1, " ");
        line(0, " ");
    }
    return text;
}

void VoltPanel(TDimmChannelView& v, const TDimmSetup2Model& m, const uint8_t* b, const LanguageDocument* lng) {
    uint32_t kind = DimmObjKind(m.ChannelObject(v.Channel), 0);
    // Bits 8-15 come from shadow byte b[2] instead of the object, so the voltages follow edits
    // made on the page. Kind 0x1204 with b[2] = 0x40 becomes 0x4007.
    kind = (kind & ~0xFF00u) | (static_cast<uint32_t>(b[2]) << 8) | 3u;
    v.VoltVisible = true;
    if (v.Colour) {
        v.VoltTitle = LngText(lng, "Dimm/Config/D2ColorMode");
        v.VoltText = VoltLines(kind | 4, true);
    } else {
        v.VoltText = VoltLines(kind | 8, false);
    }
}

// Kinds other than 3, 4 and 5 match no branch and leave all groups hidden.
void Modes(TDimmChannelView& v, const TDimmSetup2Model& m, const uint8_t* b, const LanguageDocument* lng) {
    const int kind = b[0] & 0x7F;
    const int family = m.Family();
    const bool advanced = DbgFcnTest(kAdvancedFunctions);
    if (kind == 3) {
        // The single family hides this group once bit 7 is set, unless the advanced functions are
        // on.
        if (family != kFamilySingle || !(b[2] & 0x80) || advanced)
            v.Mode7 = Group(lng, "Dimm/Config/LogBox", "Dimm/Config/LogBox0", "Dimm/Config/LogBox1", (b[2] >> 7) & 1);
        SlowingAndPwm(v, m, b, lng);
        if (BetaFcnOn() && family != kFamilyPwm && family != kFamilySingle) VoltPanel(v, m, b, lng);
    } else if (kind == 4) {
        if (m.IsColour(v.Channel)) {
            // Bit 6 decides between the two displays: set, the voltage panel appears; clear, the
            // mode choice does.
            if (b[2] & 0x40)
                VoltPanel(v, m, b, lng);
            else
                v.Mode6 = Group(lng, "Dimm/Config/D2ColorMode", "Dimm/Config/D2ColorMode0", "Dimm/Config/D2ColorMode1",
                                (b[2] >> 6) & 1);
        } else {
            v.Mode6 = Group(lng, "Dimm/Config/OutMode", "Dimm/Config/D2OutMode0", "Dimm/Config/D2OutMode1",
                            (b[2] >> 6) & 1);
        }
        v.DaliAddressVisible = true;
    } else if (kind == 5) {
        v.Mode7 = Group(lng, "Dimm/Config/D3LogBox", "Dimm/Config/D3LogBox0", "Dimm/Config/D3LogBox1", (b[2] >> 7) & 1);
        v.Mode6 = Group(lng, "Dimm/Config/OutMode", "Dimm/Config/D3OutMode0", "Dimm/Config/D3OutMode1", (b[2] >> 6) & 1);
        // Both the shadow and the element's own memory must reach past byte 30. The size tests
        // come first so that the index is not read out of range.
        if (m.CfgMem.size() > 30 && m.Prvek->MemConfig.ByteCount() > 30 && m.CfgMem[30] == 1)
            v.Mode5 = Group(lng, "Dimm/Config/D3LoadType", "Dimm/Config/D3LoadType0", "Dimm/Config/D3LoadType1",
                            (b[2] >> 5) & 1);
    }
}

}  // namespace

// Colour takes precedence over the controller. Its 0x2F holds all bits of 0x26 and 0x23 and adds
// 0x08.
int DimmRampListFlags(bool colour, bool hasDaliAC) { return colour ? 0x2F : hasDaliAC ? 0x26 : 0x23; }

TDimmChannelView DimmChannelView(const TDimmSetup2Model& m, int channel) {
    TDimmChannelView v;
    // A channel number out of range falls back to the nearest valid one, and v.Channel reports the
    // number actually used.
    channel = std::clamp(channel, 0, TDimmSetup2Model::kChannels - 1);
    v.Channel = channel;
    const LanguageDocument* lng = m.Prvek ? m.Prvek->lngSoubor : nullptr;
    const uint8_t* b = m.ChannelCfgShadow[static_cast<size_t>(channel)].data();
    v.Enabled = (b[1] & 0x80) != 0;

    v.Name = m.JmenoKanalu[static_cast<size_t>(channel)];
    // An unnamed colour channel borrows the name of the channel before it plus a suffix. Channel
    // 0, or one whose predecessor is unnamed too, gets the default channel name and, if there is
    // one, its DALI address.
    if (m.IsColour(channel) && v.Name.empty()) {
        const std::string before = channel > 0 ? m.JmenoKanalu[static_cast<size_t>(channel - 1)] : std::string();
        if (!before.empty()) {
            v.DerivedName = before + TDALIAC::GetColorOrDAPCString(true, 3);
        } else {
            v.DerivedName = LngChannelName(channel);
            const std::string address = m.DaliAC ? m.DaliAC->GetDAbyAppCh(channel, 0) : std::string();
            if (!address.empty()) v.DerivedName += " - " + address;
        }
    }

    Levels(v, m, b, lng);
    v.CurveVisible = m.DefV3;
    v.CurveTag = channel * 2;

    int flags = DimmRampListFlags(v.Colour, m.HasDaliAC());
    if (v.Enabled) flags |= 0x10;
    v.ManualCode = b[2] & 0x0F;
    // The manual list takes the same flags without bit 0: an enabled colour channel has 0x3F for
    // the ramps and 0x3E here.
    v.ManualFlags = flags & 0xFFFE;
    v.RampValue = b[3];
    v.RampFlags = flags;

    PowerOn(v, m, b);
    v.DisabledChecked = !v.Enabled;
    // Channel 0 shows the box only while it is disabled, so from here it can be enabled again but
    // not switched off.
    v.DisabledVisible = channel > 0 || !v.Enabled;
    Modes(v, m, b, lng);
    return v;
}
