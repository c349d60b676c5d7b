/*
 * Translates between the raw configuration shadows and 32-bit profile codes for the PIR, for a
 * regulator's reaction to it and for a regulator's control of its outputs. A code is computed from
 * shadow bytes, a list of items with ready codes is built beside it, and the chosen item's bits
 * are written back. In every shadow used here element 0 holds the byte count and configuration
 * byte n lies at element n + 1. The functions that take the setup model also set its change flags;
 * those that take a bare shadow leave that to the caller.
 */
#include "core/devices/lightreg/luvo2_profiles.h"

#include <algorithm>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/device_floats.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/mode_flags.h"

namespace {

constexpr int32_t kMinPirBytes = 6;        // a PIR shadow shorter than this has no profile
constexpr int32_t kMinRegliBytes = 22;     // nor a regulator shadow shorter than this
constexpr uint32_t kLockItem = 0x80000000u;
constexpr uint32_t kLowValue = 0x10000000u;    // the low set-point is part of the code
constexpr uint32_t kNormalValue = 0x20000000u; // the normal set-point is part of the code

std::string Lng(const char* key) { return LngText(nullptr, key); }

// There is no range or length check here: ChoosePirControl, for one, tests RegliLongEnough before
// it writes bytes 19 to 21 through this.
uint8_t& At(TRegliShadow& s, int32_t n) { return s[static_cast<size_t>(n + 1)]; }

int32_t PirByte(const TLuvo2SetupModel& m, int32_t n) { return m.NastaveniPIR[static_cast<size_t>(n + 1)]; }

// Element 0 is the byte count. Bytes are numbered from 0, so a count of 22 is what it takes for
// byte 21, the highest one a profile reads, to be present.
bool RegliLongEnough(const TRegliShadow& s) { return s[0] >= kMinRegliBytes; }

// The parameter bit is a mask, not a position, and may cover several bits: ChoosePirProfile clears
// 0x90 in one call.
void SetBit(uint8_t& b, uint8_t bit, bool on) { b = static_cast<uint8_t>(on ? (b | bit) : (b & ~bit)); }

// The first character of a text (UTF-8), for the curve names "1N", "2L".
std::string FirstLetter(const std::string& text) {
    if (text.empty()) return {};
    // The first byte is taken as it is and the loop adds its continuation bytes, those of the form
    // 10xxxxxx. A letter stored as C4 8C comes back as both bytes instead of being cut in half.
    size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    return text.substr(0, n);
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains the pattern
    // itself is not replaced again. The pattern must not be empty: it would be found at every
    // position and the loop would not end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Lux and Percent look at the lowest byte alone, so a caller can pass a whole profile code shifted
// right by 8 or 16.
std::string Lux(uint32_t code) { return ByteFloatToStr(static_cast<int32_t>(code & 0xFF)) + " lx"; }
std::string Percent(uint32_t level) { return LevelToPercentText(static_cast<int>(level & 0xFF)); }

// "1N", "2L": the curve index of a set-point byte and the first letter of its level.
std::string CurveName(uint32_t setPoint) {
    // Bit 0 of the set-point selects low or normal and the bits above it hold the index, shown
    // from 1. Set-point 3 gives index 1 and the low letter, so the name starts with "2".
    const uint32_t index = (setPoint >> 1) & 0x0F;
    return std::to_string(index + 1) +
           FirstLetter(Lng((setPoint & 1) != 0 ? "Luvo/Regli/Config/Low" : "Luvo/Regli/Config/Normal"));
}

// The set-point byte 6 (normal) or 5 (low) gets when the level changes to a type.
uint8_t NormalSetPointOfType(uint32_t type) {
    switch (type) {
    case rtRegulation: return 248;
    case rtCurve: return 1;
    case rtFixed: return 200;
    default: return 0;
    }
}

}  // namespace

int32_t ProfileItemIndex(const std::vector<TProfileItem>& items, std::initializer_list<uint32_t> codes) {
    // Callers list the codes from the most exact to the loosest, so the codes form the outer loop:
    // an exact item near the end of the list wins over a looser one near its start.
    for (uint32_t code : codes) {
        const auto it = std::find_if(items.begin(), items.end(), [code](const TProfileItem& i) { return i.Code == code; });
        if (it != items.end()) return static_cast<int32_t>(it - items.begin());
    }
    return -1;
}

// ---- PIR profile ----

uint32_t PirProfileCode(const TLuvo2SetupModel& m) {
    const int32_t b1 = PirByte(m, 1);
    if (m.NastaveniPIR[0] < kMinPirBytes || (b1 & 0x80) == 0) return 0;
    uint32_t code = ppEnabled;
    if ((b1 & 0x10) != 0) code |= ppTx;
    code |= static_cast<uint32_t>(PirByte(m, 2) & 0xF8) << 8;  // bits 3-7 to bits 11-15
    const TRegliShadow& first = m.NastaveniRegLi[0];
    // The first regulator's reactions fill bits the PIR bytes leave free: the low half of byte 19
    // goes to bits 0-3, byte 20 to bits 16-23 and byte 21 to bits 24-31. Bit 3 of bytes 20 and 21
    // is masked out. With a short regulator shadow these parts stay 0.
    if (RegliLongEnough(first)) {
        code |= RegliCfgByte(first, 19) & 0x0Fu;
        code |= static_cast<uint32_t>(RegliCfgByte(first, 20) & 0xF7) << 16;
        code |= static_cast<uint32_t>(RegliCfgByte(first, 21) & 0xF7) << 24;
    }
    // Without switch-on-and-off mode the mask drops bits 0, 1 and 24-31, so leftovers of byte 21
    // and of the two lowest bits of byte 19 do not influence the code.
    if ((code & ppOnOff) == 0) code &= 0xFFFFFC;
    return code;
}

std::vector<TProfileItem> PirProfileItems(uint32_t features) {
    const std::string makro = Lng("Luvo/RxPir/Config/ProfileMakro");
    // Fills the three placeholders of one translated pattern: %m takes the mode, %t the
    // transmission and %p the parameter text.
    const auto item = [&makro](const char* mode, const char* t, const char* p, uint32_t code) {
        std::string text = Replace(makro, "%m", Lng(mode));
        text = Replace(text, "%t", Lng(t));
        return TProfileItem{Replace(text, "%p", Lng(p)), code};
    };
    constexpr const char* kA = "Luvo/RxPir/Config/PIRModeA";
    constexpr const char* kB = "Luvo/RxPir/Config/PIRModeB";
    constexpr const char* kT0 = "Luvo/RxPir/Config/ProfileMakroT0";
    constexpr const char* kT1 = "Luvo/RxPir/Config/ProfileMakroT1";
    constexpr const char* kTrim = "Luvo/RxPir/Config/ProfileMakroPTrim";
    constexpr const char* kDefine = "Luvo/RxPir/Config/ProfileMakroPDefine";
    constexpr const char* kOther = "Luvo/RxPir/Config/ProfileMakroPOther";
    // The codes are sums of the pp bits. 0x7100 is ppEnabled, ppTrim, ppOnOff and ppPowerUp;
    // 0x7300 adds ppTx. The mode A items carry ppOnOff and the mode B items do not.
    const bool trim = (features & lf2TRIM) != 0;
    std::vector<TProfileItem> items{{Lng("Luvo/RxPir/Config/ProfileDisable"), 0}};
    if (trim) items.push_back(item(kA, kT0, kTrim, 0x7100));
    items.push_back(item(kA, kT0, kDefine, 0x6100));
    items.push_back(item(kA, kT0, kOther, 0x2500));
    if (trim) items.push_back(item(kA, kT1, kTrim, 0x7300));
    items.push_back(item(kA, kT1, kDefine, 0x6300));
    items.push_back(item(kA, kT1, kOther, 0x2700));
    items.push_back(item(kB, kT0, kDefine, 0x4100));
    items.push_back(item(kB, kT0, kOther, 0x4500));
    items.push_back(item(kB, kT1, kDefine, 0x4300));
    items.push_back(item(kB, kT1, kOther, 0x4700));
    return items;
}

int32_t PirProfileIndex(const std::vector<TProfileItem>& items, uint32_t pirCode) {
    // A device code of 0xE100 has no exact item, since no item carries ppSensOnDevice. The second
    // try turns it into 0x2100 | ppOther = 0x2500, the "other" item of mode A without
    // transmission. Code 0 matches the disable item at the first try.
    return ProfileItemIndex(items, {pirCode & 0xF300, (pirCode & 0x2300) | ppOther, pirCode & 0x2500});
}

bool ChoosePirProfile(TLuvo2SetupModel& m, uint32_t code) {
    if (m.NastaveniPIR[0] < kMinPirBytes) return false;
    // Elements 2 and 3 are PIR bytes 1 and 2, because element 0 is the count.
    uint8_t& b1 = m.NastaveniPIR[2];
    uint8_t& b2 = m.NastaveniPIR[3];
    if ((code & ppEnabled) != 0) {
        SetBit(b1, 0x80, true);
        SetBit(b1, 0x10, (code & ppTx) != 0);
        SetBit(b2, 0x20, (code & ppOnOff) != 0);
        // An "other" item keeps the trimmer, power-up and sensitivity choices of the device.
        if ((code & ppOther) == 0) {
            SetBit(b2, 0x10, (code & ppTrim) != 0);
            SetBit(b2, 0x40, (code & ppPowerUp) != 0);
            SetBit(b2, 0x80, (code & ppSensOnDevice) != 0);
        }
    } else {
        // Switching off also clears the transmission bit. Byte 2 stays as it is, so its trimmer,
        // power-up and sensitivity choices survive until the PIR is enabled again.
        SetBit(b1, 0x90, false);
    }
    m.ChangeObjPIR = true;
    return true;
}

// ---- PIR-control profile ----

uint32_t PirControlCode(const TLuvo2SetupModel& m, int32_t r) {
    // Keeps the PIR part of the profile code and strips the first regulator's reactions from it,
    // so that those of regulator r can take their place. An r out of range leaves the reactions at
    // 0.
    uint32_t code = PirProfileCode(m) & 0xFFF0;
    if (r >= 0 && r < TLuvo2SetupModel::kRegulators) {
        const TRegliShadow& s = m.NastaveniRegLi[static_cast<size_t>(r)];
        if (RegliLongEnough(s)) {
            code |= RegliCfgByte(s, 19) & 0x0Fu;
            code |= (static_cast<uint32_t>(RegliCfgByte(s, 20)) << 16) & 0xF70000;
            code |= static_cast<uint32_t>(RegliCfgByte(s, 21) & 0xF7) << 24;
        }
    }
    if ((code & ppOnOff) == 0) code &= 0xFFFFFC;
    return code;
}

std::vector<TProfileItem> PirControlItems(int32_t r, uint32_t code, uint32_t features) {
    const std::string other = Lng("Luvo/RxPir/Config/ProfileMakroPOther");
    // The trimmer mode is one bit in the PIR shadow, shared by the regulators and changed through
    // the first one. The others therefore get this single item while it is on.
    if (r >= 1 && (code & ppTMode) != 0) return {{Lng("Luvo/Regli/Control/ProfileTrimMode"), 0x2900}};
    switch (code & (ppOnOff | ppEnabled)) {
    case ppEnabled:  // switch on only: no deactivation
        // The reactions stand above bit 15: 0x40100 means 0x04 in byte 20 and 0 in byte 21, under
        // a PIR that is enabled.
        return {{Lng("Luvo/Regli/Control/ProfileNone"), 0x100},
                {Lng("Luvo/Regli/Control/ProfileSetTimeN"), 0x800100},
                {Lng("Luvo/Regli/Control/ProfileSetTimeL"), 0x200100},
                {Lng("Luvo/Regli/Control/ProfileSetTimeNL"), 0xA00100},
                {Lng("Luvo/Regli/Control/ProfileNormal"), 0x40100},
                {Lng("Luvo/Regli/Control/ProfileLow"), 0x30100},
                {Lng("Luvo/Regli/Control/ProfileAutoSetTime"), 0xA10100},
                {other, 0x500}};
    case ppOnOff | ppEnabled: {
        std::vector<TProfileItem> items{{Lng("Luvo/Regli/Control/ProfileNone"), 0x2100}};
        if ((code & ppTMode) != 0 || (features & lf2TC) != 0)
            items.push_back({Lng("Luvo/Regli/Control/ProfileTrimMode"), 0x2900});
        // 0x2042100 writes 0x04 to byte 20 and 0x02 to byte 21; its low bits 0x2100 are ppOnOff
        // and ppEnabled.
        items.push_back({Lng("Luvo/Regli/Control/ProfileNormOFF"), 0x2042100});
        items.push_back({Lng("Luvo/Regli/Control/ProfileNormLow"), 0x3042100});
        items.push_back({Lng("Luvo/Regli/Control/ProfileOFFOFF"), 0x2002100});
        items.push_back({other, 0x2500});
        return items;
    }
    default:
        return {};
    }
}

int32_t PirControlIndex(const std::vector<TProfileItem>& items, uint32_t code) {
    // In trimmer mode the reactions do not count. Otherwise transmission, trimmer, power-up and
    // sensitivity are masked out, since the items do not carry them. A code of 0x2042101 differs
    // from 0x2042100 in bit 0, so it falls back to the "other" item 0x2500.
    const uint32_t value = (code & ppTMode) != 0 ? code & 0x2900 : code & 0xF7F7290F;
    return ProfileItemIndex(items, {value, (value & 0x2100) | ppOther, value & 0x2500});
}

bool ChoosePirControl(TLuvo2SetupModel& m, int32_t r, uint32_t code) {
    if (m.NastaveniPIR[0] < kMinPirBytes || r < 0 || r >= TLuvo2SetupModel::kRegulators) return false;
    if ((code & ppOther) == 0) {
        if (r == 0) SetBit(m.NastaveniPIR[3], 0x08, (code & ppTMode) != 0);
        TRegliShadow& s = m.NastaveniRegLi[static_cast<size_t>(r)];
        if (RegliLongEnough(s)) {
            // The upper half of byte 19 is no part of the code and is preserved, while bytes 20
            // and 21 are replaced whole.
            At(s, 19) = static_cast<uint8_t>((At(s, 19) & 0xF0) | (code & 0x0F));
            At(s, 20) = static_cast<uint8_t>(code >> 16);
            At(s, 21) = static_cast<uint8_t>(code >> 24);
            m.ChangeObjRegLiX[static_cast<size_t>(r)] = true;
        }
    }
    m.ChangeObjPIR = true;
    return true;
}

// ---- regulator profile ----

TLuvo2RegliCaps RegliCapsOf(const TLuvo2SetupModel& m) {
    // The profile functions work on a bare shadow plus these capabilities, without the model.
    // DbgMode and BetaFcn come from program-wide functions rather than from the model.
    TLuvo2RegliCaps caps;
    caps.Regli2Used = m.Regli2Used;
    caps.Regli29Used = m.Regli29Used;
    caps.RegliWithDALI = m.RegliWithDALI;
    caps.RegliWithDALI215 = m.RegliWithDALI215;
    caps.NewLayout = m.IsNewLayout(false);
    caps.VerzeSlave = m.VerzeSlave;
    caps.DeviceFeatures = m.DeviceFeatures;
    caps.DbgMode = GetDbgMode() != 0;
    caps.BetaFcn = BetaFcnOn();
    caps.PocetRegli = m.PocetRegli;
    return caps;
}

uint32_t RegliProfileCode(const TRegliShadow& s, const TLuvo2RegliCaps& caps) {
    const uint32_t b1 = RegliCfgByte(s, 1);
    if (!RegliLongEnough(s) || (b1 & 0x80) == 0) return 0;
    uint32_t code = 0x40;
    // With DALI both bits are set whatever byte 1 says, so the profile texts, which compare with
    // 0x70, do not depend on the transmission mode chosen with the DALI button.
    if ((b1 & 0x10) != 0 || caps.RegliWithDALI) code |= 0x30;
    if ((b1 & 0x04) != 0) code |= 0x10;
    // The first layout has neither control types nor a lock, so its code ends here with a value
    // from 0x40 to 0x70.
    if (!caps.Regli2Used) return code;
    const uint32_t b3 = RegliCfgByte(s, 3);
    const uint32_t b4 = RegliCfgByte(s, 4);
    const uint32_t lowType = (b3 >> 4) & 3;
    const uint32_t normalType = (b3 >> 6) & 3;
    code |= b4 & 0x8F;  // light source and profile lock
    // A curve set-point is a curve index: the bits above it mean nothing.
    code |= (lowType == rtCurve ? RegliCfgByte(s, 5) & 0x1Fu : RegliCfgByte(s, 5)) << 8;
    code |= (normalType == rtCurve ? RegliCfgByte(s, 6) & 0x1Fu : RegliCfgByte(s, 6)) << 16;
    code |= lowType << 24;
    code |= normalType << 26;
    // Both flags tell that the set-points in the code are real. Bytes 1 = 0x94, 3 = 0x50, 4 =
    // 0x84, 5 = 1 and 6 = 0 give 0x350001F4, which equals the first internal-sensor curve item of
    // RegliProfileItems.
    return code | kLowValue | kNormalValue;
}

TProfileItem SetRegliProfileItem(uint32_t code) {
    // Bit 31 merely selects the text and is removed from the stored code; bit 7 then tells lock
    // from unlock.
    if ((code & kLockItem) != 0)
        return {Lng((code & 0x80) != 0 ? "Base/Config/ProfileLock" : "Base/Config/ProfileUnlock"), code & ~kLockItem};
    const bool values = (code & (kLowValue | kNormalValue)) != 0;
    std::string text;
    // The masks compare the two control types (bits 24-27) and bits 4-6. The fixed and regulating
    // profiles, except the one with both outputs fixed, also require light source bits 0 and 1 to
    // be 0; the curve profile ignores them in the comparison and names the source in its text.
    if ((code & 0x40) == 0) {
        text = Lng("Luvo/Regli/Config/ProfileDisable");
    } else if ((code & 0x0F000073) == 0x70) {
        text = Lng("Luvo/Regli/Config/ProfileFeedBackControl");
        if (values) text += " (" + Lux(code >> 16) + "; " + Lux(code >> 8) + ")";
    } else if ((code & 0x0F000073) == 0x2000070) {
        text = Lng("Luvo/Regli/Config/ProfileFeedBackAndFix");
        if (values) text += " (" + Lux(code >> 16) + "; " + Percent(code >> 8) + ")";
    } else if ((code & 0x0F000070) == 0x5000070) {
        text = Lng("Luvo/Regli/Config/ProfileUseCurves");
        if ((code & kNormalValue) != 0) text += " " + CurveName(code >> 16);
        if ((code & kLowValue) != 0) text += "/" + CurveName(code >> 8);
        if ((code & 3) == 0) text += "; " + Lng("Luvo/Regli/Config/ProfileInternalLS");
        else if ((code & 3) == 1) text += "; " + Lng("Luvo/Regli/Config/ProfileExternalLS");
    } else if ((code & 0x0F000070) == 0xA000070) {
        text = Lng("Luvo/Regli/Config/ProfileFixOutputs");
        if (values) text += " (" + Percent(code >> 16) + "; " + Percent(code >> 8) + ")";
    } else {
        text = Lng("Luvo/Regli/Config/ProfileOther");
    }
    return {text, code};
}

std::vector<TProfileItem> RegliProfileItems(const TRegliShadow& s, int32_t r, const TLuvo2RegliCaps& caps,
                                            bool templateCombo) {
    const uint32_t code = RegliProfileCode(s, caps);
    // Without the two value flags the text shows no set-points, and choosing the item leaves the
    // stored ones alone.
    std::vector<TProfileItem> items{SetRegliProfileItem(templateCombo ? code & ~(kLowValue | kNormalValue) : code)};
    if ((code & 0x40) != 0) {
        // The lock item repeats the current code with bit 7 set, so applying it keeps the current
        // settings. A locked regulator gets an unlock item in debug mode alone.
        if ((code & 0x80) == 0) items.push_back(SetRegliProfileItem(code | kLockItem | 0x80));
        else if (caps.DbgMode) items.push_back(SetRegliProfileItem((code & ~0x80u) | kLockItem));
        items.push_back(SetRegliProfileItem(0));
    }
    // These regulate by measured light, which is left to the first regulator. 0xF4 has no value
    // flags and so keeps or presets the set-points; 0x30B0A0F4 brings 0xB0 as the normal and 0xA0
    // as the low one.
    if (r == 0)
        for (uint32_t c : {0xF4u, 0x30B0A0F4u, 0x30A094F4u}) items.push_back(SetRegliProfileItem(c));
    if (caps.Regli2Used) {
        if (r == 0) items.push_back(SetRegliProfileItem(0x32B03CF4));
        items.push_back(SetRegliProfileItem(0x3AC83CF4));
        const int32_t regulators = std::clamp(caps.PocetRegli, 0, TLuvo2SetupModel::kRegulators);
        for (uint32_t b = 0; b < static_cast<uint32_t>(regulators); ++b) {
            // Each step of b adds 2 to both set-point bytes, the next pair of curves: b = 1 gives
            // 0x350203F5, normal curve 2 and low curve 3. The final 5 or 4 differs in bit 0, the
            // external or internal light source.
            items.push_back(SetRegliProfileItem(0x350001F5 + b * 0x20200));
            items.push_back(SetRegliProfileItem(0x350001F4 + b * 0x20200));
        }
    }
    return items;
}

void ApplyRegliProfile(TRegliShadow& s, int32_t pos, uint32_t code, const TLuvo2RegliCaps& caps) {
    if (!caps.Regli2Used) return;
    // The replacement must come before the test of bit 7, or a disable would be taken for an
    // unlock and leave the regulator enabled.
    if (code == 0) code = 0x84;  // disable: locked, nothing enabled, own light sensor
    uint8_t& b1 = At(s, 1);
    uint8_t& b3 = At(s, 3);
    uint8_t& b4 = At(s, 4);
    if ((code & 0x80) == 0) {  // an unlock item
        SetBit(b4, 0x80, false);
        return;
    }
    SetBit(b4, 0x80, true);
    SetBit(b1, 0x80, (code & 0x40) != 0);
    // With DALI the code has bits 4 and 5 set regardless of the device, so writing them back would
    // change the transmission the user chose.
    if (!caps.RegliWithDALI) {
        SetBit(b1, 0x10, (code & 0x20) != 0);
        SetBit(b1, 0x04, (code & 0x10) != 0);
    }
    if (pos >= 1) {
        // Only the first regulator has the light sensor to regulate by: the others use curves.
        if (((code >> 26) & 3) == rtRegulation) code = (code & 0xF900FFFF) | 0x4000000;
        if (((code >> 24) & 3) == rtRegulation) code &= 0xFEFF00FF;
    }
    // The upper half of byte 4 stays, including the lock bit set just above.
    b4 = static_cast<uint8_t>((b4 & 0xF0) | (code & 0x0F));
    // A disabled regulator keeps its types and set-points for the next time it is enabled.
    if ((code & 0x40) == 0) return;
    const uint32_t normalType = (code >> 26) & 3;
    // A changed type makes the old set-point meaningless, so a preset replaces it first; the
    // comparison has to precede the write to b3. Code 0xF4 applied over a curve type puts 248 in
    // byte 6, but leaves the byte alone if the type was already regulation.
    if (normalType != ((b3 >> 6) & 3u)) At(s, 6) = NormalSetPointOfType(normalType);
    b3 = static_cast<uint8_t>((b3 & 0x3F) | (normalType << 6));
    // A set-point carried by the code overrides the preset, so this must follow the type change.
    if ((code & kNormalValue) != 0) At(s, 6) = static_cast<uint8_t>(code >> 16);
    const uint32_t lowType = (code >> 24) & 3;
    // The write above left bits 4 and 5 of b3 untouched, so they still hold the old low type.
    if (lowType != ((b3 >> 4) & 3u)) At(s, 5) = lowType == rtFixed ? 60 : 0;
    b3 = static_cast<uint8_t>((b3 & 0xCF) | (lowType << 4));
    if ((code & kLowValue) != 0) At(s, 5) = static_cast<uint8_t>(code >> 8);
}

void ApplyRegliProfile(TLuvo2SetupModel& m, int32_t pos, uint32_t code) {
    // A position outside the regulators is ignored and marks nothing as changed.
    if (pos < 0 || pos >= TLuvo2SetupModel::kRegulators) return;
    ApplyRegliProfile(m.NastaveniRegLi[static_cast<size_t>(pos)], pos, code, RegliCapsOf(m));
    m.ChangeObjRegLiX[static_cast<size_t>(pos)] = true;
}

// ---- DALI transmission button ----

TTxModeButton UpdateTxModeButton(const TRegliShadow& s) {
    TTxModeButton button;
    // The caption shows the present state and the tag the state after a click: with byte 1 at 0x80
    // the tag is 144 = 0x90, so TxModeButtonClick switches bit 4 on, and at 0x90 the tag 128
    // switches it off. A disabled regulator gets a dead button.
    switch (RegliCfgByte(s, 1) & 0x90) {
    case 0x80:
        button = {LngTextDef(nullptr, "Regli/Config/ProfileOnlyDALI", "DALI"),
                  Lng("Regli/Config/TxOnlyDALIHint"), 144, true};
        break;
    case 0x90:
        button = {LngTextDef(nullptr, "Regli/Config/ProfileDALIRF", "D+RF"), Lng("Regli/Config/TxDALIRFHint"),
                  128, true};
        break;
    default:
        button = {"---", "", 144, false};
        break;
    }
    return button;
}

void TxModeButtonClick(TRegliShadow& s, int32_t tag) { SetBit(At(s, 1), 0x10, (tag & 0x10) != 0); }
