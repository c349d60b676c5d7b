/*
 * Reads and edits the configuration bytes of one regulator, builds the choices for its page and
 * decides which controls are shown. Two byte layouts exist; Regli2Used selects one, and
 * RegliCfgBytes supplies the positions that differ between them. An edit goes through
 * RegliBoxWrite, which changes the shadow in place, after which RegliPageRules can be evaluated
 * again because many rules depend on the bytes. The list codes are the values RegliBoxWrite
 * expects. RegliCfgSettings splits the same bytes into separate settings and uses RegliBoxWrite as
 * well, so that a type change has the same effect there as on the page.
 */
#include "core/devices/lightreg/luvo2_regli_cfg.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "core/devices/lightreg/regli_combo_lists.h"
#include "core/devices/lightreg/regli_texts.h"
#include "core/model/device_floats.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/program_context.h"
#include "core/model/setting_map.h"

namespace {

// Element 0 is the byte count, hence the + 1. The number is not checked, so it must lie within the
// shadow.
uint8_t& At(TRegliShadow& s, int32_t cfgByte) { return s[static_cast<size_t>(cfgByte + 1)]; }

// The value must already stand at the mask's position; bits outside the mask are dropped. Writing
// 1 << 4 under mask 0x30 into 0xFF gives 0xDF.
void SetBits(uint8_t& b, uint8_t mask, int32_t value) {
    b = static_cast<uint8_t>((b & ~mask) | (value & mask));
}

// Here bit is a position from 0 to 7, not a mask.
void SetBit(uint8_t& b, int32_t bit, bool on) { SetBits(b, static_cast<uint8_t>(1u << bit), on ? 0xFF : 0); }

std::string Lng(const char* key) { return LngText(nullptr, key); }

// Writes a set-point; a bar of a regulation set-point snaps below 16 to 0 and above 248 to 248.
void WriteSetPoint(uint8_t& b, int32_t value, bool bar, int32_t type) {
    // A bar can stop at any position, whereas the list of RegliSetPointItems has just 0 and 16 to
    // 248. So 10 becomes 0, 16 stays and 250 becomes 248. Values from the box are stored
    // unchanged.
    if (bar && type == rtRegulation) value = value < 16 ? 0 : std::min(value, 248);
    b = static_cast<uint8_t>(value);
}

}  // namespace

// The numbers are assigned by position, so their order must follow the fields of TRegliCfgBytes.
// Bytes 1, 2 and 8 are used at the same place in both layouts and are addressed directly.
TRegliCfgBytes RegliCfgBytes(bool secondLayout) {
    if (secondLayout) return {7, 6, 5, 15, 14, 16, 17, 18, 10, 11};
    return {5, 4, 3, 10, 9, 11, 7, 6, 13, 12};
}

namespace {

// Byte 1: enabled, Tx, acknowledge, repeat (bit 5, restore, belongs to the power-on choice).
constexpr uint8_t kRegliFlagBits = 0x9C;
constexpr uint8_t kRestoreBit = 0x20;
// Byte 2: hysteresis, step, and the power-on code (second layout) or the transmit period and
// the power-on code (first layout).
constexpr uint8_t kHysteresisBits = 0xC0;
constexpr uint8_t kStepBits = 0x30;
constexpr uint8_t kPeriodBits = 0x0C;
constexpr uint8_t kPwrOnBits2 = 0x0F;
constexpr uint8_t kPwrOnBits1 = 0x03;
// Second layout byte 3: the control types and the automatic mode; byte 4: profile lock, start
// level adaptation, dimmer minimum, light source.
constexpr uint8_t kNormalTypeBits = 0xC0;
constexpr uint8_t kLowTypeBits = 0x30;
constexpr uint8_t kAutoModeBits = 0x07;
constexpr uint8_t kLockAdaptBits = 0xC0;
constexpr uint8_t kDMinBits = 0x30;
constexpr uint8_t kLightSourceBits = 0x0F;
// First layout: the automatic flags B (preload byte) and C (low-time byte), 7-bit time codes.
constexpr uint8_t kAutoFlag = 0x80;
constexpr uint8_t kCode7 = 0x7F;
constexpr uint8_t kRiseBits = 0x0F;
constexpr uint8_t kDecayBits = 0xF0;

// The PIR page's reactions lie in bytes 19-21; the shadow holds bytes 0..30.
constexpr size_t kReactionsStart = 19;
constexpr size_t kReactionsEnd = 22;
constexpr size_t kRegliShadowBytes = 31;

TSettingPart Part(int32_t byte, uint8_t mask) { return TSettingPart{static_cast<size_t>(byte), mask}; }

// A regulator shadow holding a configuration's bytes as the dialog's opening loads it.
TRegliShadow ShadowOf(const std::vector<uint8_t>& bytes) {
    TRegliShadow shadow{};
    // Element 0 keeps the configuration's length up to 255, even where the copy below is cut to
    // the shadow's size. Bytes the configuration lacks stay 0.
    shadow[0] = static_cast<uint8_t>(std::min<size_t>(bytes.size(), 255));
    std::copy_n(bytes.begin(), std::min(bytes.size(), shadow.size() - 1), shadow.begin() + 1);
    return shadow;
}

// The type list of the normal or low set-point as the page sets it: the set-point shown so far
// kept for its old type, the one last used with the new type (at first the dialog's presets for
// this regulator) shown.
TSettingControl TypeList(bool normal, int32_t regulator) {
    const TRegliCtl ctl = normal ? TRegliCtl::NormalType : TRegliCtl::LowType;
    const uint8_t bits = normal ? kNormalTypeBits : kLowTypeBits;
    return TSettingControl(
        [bits](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            // Shifting by the mask's trailing zeros yields the plain type: byte 3 = 0x90 gives 2
            // for the normal mask 0xC0 and 1 for the low mask 0x30.
            return (RegliCfgByte(ShadowOf(bytes), 3) & bits) >> std::countr_zero(unsigned{bits});
        },
        [ctl, regulator](std::vector<uint8_t>& bytes, int64_t value) {
            TRegliShadow shadow = ShadowOf(bytes);
            // The memory is built afresh for each pick, so a new type brings this regulator's
            // preset, while picking the type already set returns its present set-point. For
            // regulator 1 a change of the normal type to curve puts 2 in byte 6.
            TRegliPomocne remembered{};
            RegliPomocneInit(remembered, regulator);
            TLuvo2RegliCaps caps;
            caps.Regli2Used = true;
            RegliBoxWrite(shadow, remembered, caps, ctl, static_cast<int32_t>(value));
            // The result goes back without changing the vector's length; bytes beyond either array
            // are left out.
            for (size_t b = 1; b < bytes.size() && b + 1 < shadow.size(); ++b) bytes[b] = shadow[b + 1];
        },
        true);
}

// The set-point of a type list: a setting of its own unless the change chose it only by choosing
// the type (what the list sets on the bytes the change was made on).
void SetPoint(TSettingMap& map, bool normal, int32_t regulator, const std::vector<uint8_t>& base,
              const std::vector<uint8_t>& made) {
    const auto at = static_cast<size_t>(normal ? 6 : 5);
    const TSettingControl type = TypeList(normal, regulator);
    // The type is registered first, because choosing it rewrites the set-point byte and a
    // set-point of its own has to come after it.
    map.Control(type);
    const std::optional<int64_t> madeType = type.shows(made);
    // Only a changed type can explain a changed set-point, and both byte arrays must reach as far
    // as that byte.
    if (madeType && type.shows(base) != madeType && base.size() > at && made.size() > at) {
        // Repeats the type change on a copy of the base. If that alone yields the set-point found
        // in made, the byte is a mere consequence of the type. Going from regulation to a curve on
        // regulator 0 presets normal set-point 0, so a 0 in made adds nothing, whereas a 4 is a
        // setting of its own.
        std::vector<uint8_t> typed = base;
        type.picks(typed, *madeType);
        if (typed[at] == made[at]) return;
    }
    map.Bytes(at, 1);
}

}  // namespace

// Assigns the configuration bits to settings, one call for each control or spare group. Bytes 19
// to 21 are left out because they belong to the PIR page, and byte 0 is not covered either.
TSettingMap RegliCfgSettings(bool second, int32_t regulator, const std::vector<uint8_t>& base,
                             const std::vector<uint8_t>& made) {
    const TRegliCfgBytes at = RegliCfgBytes(second);
    TSettingMap map;
    map.Flags(1, kRegliFlagBits);
    // RegliPwrOnCode combines the restore bit of byte 1 with the code in byte 2, so the two parts
    // make one setting.
    map.Add(TSetting{{Part(1, kRestoreBit), Part(2, second ? kPwrOnBits2 : kPwrOnBits1)}});
    map.Bits(2, kHysteresisBits).Bits(2, kStepBits);
    map.Bits(static_cast<size_t>(at.RiseDecay), kRiseBits).Bits(static_cast<size_t>(at.RiseDecay), kDecayBits);
    for (const int32_t byte : {at.DimmLevel, 8, at.OffLight, at.Offset}) map.Bytes(static_cast<size_t>(byte), 1);
    map.Bits(static_cast<size_t>(at.OffTime), kCode7);
    // What a template writes beside the page's controls: the spare bits of byte 1, bit 7 of the
    // switch-off time, the bytes between the controls and the reactions and those after them.
    map.Bits(1, static_cast<uint8_t>(~(kRegliFlagBits | kRestoreBit))).Bits(static_cast<size_t>(at.OffTime), 0x80);
    // Covers bytes 22 to 30, skipping the reactions in front of them.
    map.EachByte(kReactionsEnd, kRegliShadowBytes - kReactionsEnd);
    if (!second) {
        map.Bits(2, kPeriodBits);
        map.Bytes(static_cast<size_t>(at.NormalLevel), 1).Bytes(static_cast<size_t>(at.LowLevel), 1);
        // Bit 7 is kept apart from these times: in the preload and low-time bytes it is an
        // automatic flag.
        for (const int32_t byte : {at.NormalTime, at.LowTime, at.Preload}) map.Bits(static_cast<size_t>(byte), kCode7);
        // RegliAutoMode needs both flags to tell its modes apart, so they form a single setting.
        map.Add(TSetting{{Part(at.Preload, kAutoFlag), Part(at.LowTime, kAutoFlag)}});
        // Bit 7 of the normal time and bytes 14 to 18 have no control in the first layout but are
        // still carried along.
        map.Bits(static_cast<size_t>(at.NormalTime), 0x80).EachByte(14, kReactionsStart - 14);
        return map;
    }
    // A set-point means what its control type says: the type list before the set-point.
    SetPoint(map, true, regulator, base, made);
    SetPoint(map, false, regulator, base, made);
    // Bit 3 of byte 3 belongs neither to the automatic mode nor to a control type, so it is
    // registered separately.
    map.Bits(3, kAutoModeBits).Bits(3, 0x08);
    map.Flags(4, kLockAdaptBits).Bits(4, kDMinBits).Bits(4, kLightSourceBits);
    // The low seven bits hold the maximum level's code; bit 7 is separate, as RegliBoxWrite
    // preserves it.
    map.Bits(9, kCode7).Bits(9, 0x80);
    for (const int32_t byte : {12, 13, at.NormalTime, at.LowTime, at.Preload}) map.Bytes(static_cast<size_t>(byte), 1);
    return map;
}

uint8_t RegliCfgByte(const TRegliShadow& s, int32_t n) {
    // A number outside 0 to 30 reads as 0. The count in element 0 is not consulted, so a caller
    // that must know whether the byte was really supplied has to check it.
    return n >= 0 && n < 31 ? s[static_cast<size_t>(n + 1)] : 0;
}

int32_t RegliNormalType(const TRegliShadow& s, const TLuvo2RegliCaps& caps) {
    // The first layout stores no type and behaves as regulation throughout. In the second the two
    // bits can also read 3, a type the page does not offer.
    return caps.Regli2Used ? (RegliCfgByte(s, 3) >> 6) & 3 : rtRegulation;
}

int32_t RegliLowType(const TRegliShadow& s, const TLuvo2RegliCaps& caps) {
    return caps.Regli2Used ? (RegliCfgByte(s, 3) >> 4) & 3 : rtRegulation;
}

// The second layout stores the mode directly. The first derives it from two flags: B alone is 0,
// both are 4, neither is 1. C alone gives -1, which matches no item of RegliAutoModeItems.
int32_t RegliAutoMode(const TRegliShadow& s, const TLuvo2RegliCaps& caps) {
    if (caps.Regli2Used) return RegliCfgByte(s, 3) & 7;
    const bool b = (RegliCfgByte(s, 11) & 0x80) != 0;
    const bool c = (RegliCfgByte(s, 9) & 0x80) != 0;
    if (b) return c ? 4 : 0;
    return c ? -1 : 1;
}

bool RegliPwrOnEnabled(const TLuvo2RegliCaps& caps) { return caps.Regli2Used || caps.VerzeSlave > 66; }

int32_t RegliPwrOnCode(const TRegliShadow& s, const TLuvo2RegliCaps& caps) {
    // Where the power-on choice is not supported, the bytes are ignored and the result is rpOff.
    if (!RegliPwrOnEnabled(caps)) return rpOff;
    const int32_t restore = (RegliCfgByte(s, 1) & 0x20) ? rpRestore : 0;
    const int32_t b2 = RegliCfgByte(s, 2);
    if (caps.Regli2Used) return restore + (b2 & 15);
    // The first layout has its own two-bit numbering, translated here; RegliBoxWrite holds the
    // reverse, so 2 reads as rpLow and rpLow is written as 2.
    static constexpr int32_t kFirst[4] = {rpOff, rpAuto, rpLow, rpNormal};
    return restore + kFirst[b2 & 3];
}

// Caps a stored byte above 200, the same limit RegliBoxWrite applies when writing.
int32_t RegliMinLevel(const TRegliShadow& s) { return std::min<int32_t>(RegliCfgByte(s, 8), 200); }

int32_t RegliMaxCode(const TRegliShadow& s, const TLuvo2RegliCaps& caps) {
    // The first layout has no maximum setting; 127 stands for the highest level, 200.
    return caps.Regli2Used ? RegliCfgByte(s, 9) & 0x7F : 127;
}

namespace {
constexpr int32_t kMaxLevelBase = 73;
constexpr int32_t kMaxLevelCodeMask = 0x7F;
}  // namespace

// Seven bits cover levels 73 to 200: code 0 is 73 and code 127 is 200.
int32_t RegliMaxLevelOfCode(int32_t code) { return (code & kMaxLevelCodeMask) + kMaxLevelBase; }

// The inverse for levels 73 to 200. Levels below are raised to code 0, so 50 comes back as 73.
int32_t RegliMaxCodeOfLevel(int32_t level) { return std::clamp(level - kMaxLevelBase, 0, kMaxLevelCodeMask); }

int32_t RegliOffsetBarPos(int32_t code) {
    // Bit 7 of the code is the minus sign. Minus values take positions 1 to 100 and plus values
    // 101 to 200: code 30 gives 131 and code 158, which is minus 30, gives 70. Magnitudes above
    // 99, including the special codes 253 to 255, stop at the bar's end.
    const int32_t m = std::min(code & 127, 99);
    return (code & 0x80) ? 100 - m : m + 101;
}

// Applies one control's value to the shadow and returns false when the control does not exist in
// this layout or the value is unusable. True means the value was accepted, not that a byte
// differs. The lock is not tested here; RegliPageRules expresses it through the enabled states.
bool RegliBoxWrite(TRegliShadow& s, TRegliPomocne& h, const TLuvo2RegliCaps& caps, TRegliCtl ctl, int32_t value) {
    const bool second = caps.Regli2Used;
    const TRegliCfgBytes at = RegliCfgBytes(second);
    // For a check box any value from 0 up means checked and a negative one unchecked, so passing 0
    // ticks the box.
    const bool checked = value >= 0;
    // Check boxes write their unchecked state too; everything else needs a value.
    switch (ctl) {
        case TRegliCtl::InitAdapt: case TRegliCtl::PwrOnDimmTime: case TRegliCtl::PwrOnNormalTime:
        case TRegliCtl::PwrOnLowTime: case TRegliCtl::Tx: case TRegliCtl::Repeat: case TRegliCtl::Ack:
            break;
        default:
            if (value < 0) return false;
    }
    switch (ctl) {
        case TRegliCtl::NormalType:
        case TRegliCtl::LowType: {
            if (!second || value > rtFixed) return false;
            // This must run before the type bits change, because RegliPomocneStore files the
            // set-point under the type it reads from byte 3. With normal regulation at 120,
            // choosing fixed saves 120 and shows the remembered fixed value; going back restores
            // 120.
            RegliPomocneStore(h, s, caps);  // the set-point shown so far stays with its type
            const bool normal = ctl == TRegliCtl::NormalType;
            SetBits(At(s, 3), normal ? 0xC0 : 0x30, value << (normal ? 6 : 4));
            // The memory holds the low types from index 0 and the normal types from index 4.
            At(s, normal ? 6 : 5) = h[static_cast<size_t>((normal ? 4 : 0) + value)];
            return true;
        }
        case TRegliCtl::DimmLevel: At(s, at.DimmLevel) = static_cast<uint8_t>(value); return true;
        case TRegliCtl::NormalLevel:
        case TRegliCtl::NormalLevelBar:
            WriteSetPoint(At(s, at.NormalLevel), value, ctl == TRegliCtl::NormalLevelBar, RegliNormalType(s, caps));
            return true;
        case TRegliCtl::LowLevel:
        case TRegliCtl::LowLevelBar:
            WriteSetPoint(At(s, at.LowLevel), value, ctl == TRegliCtl::LowLevelBar, RegliLowType(s, caps));
            return true;
        case TRegliCtl::DimmTime:
            if (!second) return false;
            At(s, 13) = static_cast<uint8_t>(value);
            return true;
        case TRegliCtl::NormalTime:
        case TRegliCtl::LowTime:
        case TRegliCtl::Preload: {
            const int32_t n = ctl == TRegliCtl::NormalTime ? at.NormalTime
                              : ctl == TRegliCtl::LowTime  ? at.LowTime
                                                           : at.Preload;
            // The first layout keeps its automatic flags in bit 7 of these bytes.
            if (second) At(s, n) = static_cast<uint8_t>(value);
            else SetBits(At(s, n), 0x7F, value);
            return true;
        }
        case TRegliCtl::AutoMode:
            if (second) {
                // In the second layout the list code is the stored mode.
                SetBits(At(s, 3), 0x07, value);
            } else {
                // Mode 0 sets B alone, 4 and above set both flags, and 1 to 3 clear both, which
                // RegliAutoMode reads back as 1.
                SetBit(At(s, 11), 7, value == 0 || value >= 4);  // flag B
                SetBit(At(s, 9), 7, value >= 4);                  // flag C
            }
            return true;
        case TRegliCtl::Hysteresis: SetBits(At(s, 2), 0xC0, value << 6); return true;
        case TRegliCtl::Step: SetBits(At(s, 2), 0x30, value << 4); return true;
        case TRegliCtl::Period:
            // In the second layout these two bits are part of the four-bit power-on code, so
            // writing a period would damage it.
            if (second) return false;
            SetBits(At(s, 2), 0x0C, value << 2);
            return true;
        case TRegliCtl::LightSource:
            if (!second) return false;
            // The list offers 0 to 3, while bit 2 is set on every write, so source 1 is stored as
            // 5. The profile codes carry the same bit in their last digit, 4 or 5.
            SetBits(At(s, 4), 0x0F, (value & 3) | 4);
            return true;
        case TRegliCtl::Rise: SetBits(At(s, at.RiseDecay), 0x0F, value); return true;
        case TRegliCtl::Decay: SetBits(At(s, at.RiseDecay), 0xF0, value << 4); return true;
        case TRegliCtl::MinLevel: At(s, 8) = static_cast<uint8_t>(std::min(value, 200)); return true;
        case TRegliCtl::DMinLevel:
            if (!second) return false;
            // The list codes already stand at bits 4 and 5, so no shift is needed. Without
            // Regli29Used any choice clears the field.
            SetBits(At(s, 4), 0x30, caps.Regli29Used ? value : 0);
            return true;
        case TRegliCtl::InitAdapt:
            if (!second) return false;
            SetBit(At(s, 4), 6, checked);
            return true;
        case TRegliCtl::OffTime: SetBits(At(s, at.OffTime), 0x7F, value); return true;
        case TRegliCtl::OffLight: At(s, at.OffLight) = static_cast<uint8_t>(value); return true;
        case TRegliCtl::MaxLevel:
            if (!second) return false;
            SetBits(At(s, 9), 0x7F, value);
            return true;
        case TRegliCtl::Offset: At(s, at.Offset) = static_cast<uint8_t>(value); return true;
        case TRegliCtl::OffsetBar:
            // The reverse of RegliOffsetBarPos: position 70 becomes 30 | 0x80 = 158 and position
            // 131 becomes 30. Position 100 is minus zero and 101 plus zero.
            At(s, at.Offset) = static_cast<uint8_t>(value < 101 ? (100 - value) | 0x80 : value - 101);
            return true;
        case TRegliCtl::InitLevel:
            if (!second) return false;
            At(s, 12) = static_cast<uint8_t>(value);
            return true;
        case TRegliCtl::PwrOn: {
            if (!RegliPwrOnEnabled(caps)) return false;
            // The first layout's two bits have no code for the dimming level.
            if (!second && value == rpDimm) return false;
            // The restore choice lives in byte 1, apart from the code in byte 2, and any choice
            // below rpRestore clears it.
            SetBit(At(s, 1), 5, value >= rpRestore);
            if (second) {
                int32_t code = value & 15;
                // Automatic keeps the time boxes checked so far.
                const int32_t old = RegliPwrOnCode(s, caps) & 15;
                if (value == rpAuto && old >= rpAuto) code = old;
                SetBits(At(s, 2), 0x0F, code);
            } else {
                // Anything not named here, the restore choice included, is stored as code 0.
                const int32_t code = value == rpLow ? 2 : value == rpNormal ? 3 : value == rpAuto ? 1 : 0;
                SetBits(At(s, 2), 0x03, code);
            }
            return true;
        }
        case TRegliCtl::PwrOnDimmTime:
        case TRegliCtl::PwrOnNormalTime:
        case TRegliCtl::PwrOnLowTime: {
            if (!second) return false;
            const int32_t bit = ctl == TRegliCtl::PwrOnDimmTime ? 4 : ctl == TRegliCtl::PwrOnNormalTime ? 2 : 1;
            const int32_t old = RegliCfgByte(s, 2) & 15;
            // Ticking a time box also selects the automatic choice: from a code below rpAuto no
            // times are taken over, so checking the low time gives 8 + 1 = 9. From 8, checking the
            // normal time gives 10, and unchecking it returns to 8.
            int32_t times = old >= rpAuto ? old & 7 : 0;
            times = checked ? times | bit : times & ~bit;
            SetBits(At(s, 2), 0x0F, 8 + times);
            return true;
        }
        case TRegliCtl::Tx: SetBit(At(s, 1), 4, checked); return true;
        case TRegliCtl::Repeat: SetBit(At(s, 1), 2, checked); return true;
        case TRegliCtl::Ack: SetBit(At(s, 1), 3, checked); return true;
        case TRegliCtl::TxOnlyDALI: SetBit(At(s, 1), 4, false); return true;
        case TRegliCtl::TxDALIRF: SetBit(At(s, 1), 4, true); return true;
    }
    return false;
}

void RegliPomocneInit(TRegliPomocne& h, int32_t r) {
    // Indexes 0 to 2 are the low presets for regulation, curve and fixed, 4 to 6 the normal ones.
    // Curve indexes come in pairs, even for normal and odd for low: regulator 1 gets 2 and 3.
    // Indexes 3 and 7 give a slot to the unused type 3.
    h = {0, static_cast<uint8_t>(2 * r + 1), 40, 0, 248, static_cast<uint8_t>(2 * r), 200, 0, 0, 0};
}

void RegliPomocneStore(TRegliPomocne& h, const TRegliShadow& s, const TLuvo2RegliCaps& caps) {
    // The first layout has no types to file set-points under, so the memory stays untouched.
    if (!caps.Regli2Used) return;
    h[static_cast<size_t>(RegliLowType(s, caps))] = RegliCfgByte(s, 5);
    h[static_cast<size_t>(4 + RegliNormalType(s, caps))] = RegliCfgByte(s, 6);
}

int32_t RegliCurveParam(const TRegliShadow& s, const TLuvo2RegliCaps& caps, bool normal) {
    const TRegliCfgBytes at = RegliCfgBytes(caps.Regli2Used);
    const int32_t index = RegliCfgByte(s, normal ? at.NormalLevel : at.LowLevel) & 15;
    // Each regulator contributes two curves; an index beyond them has none and gives -1.
    if (index >= 2 * caps.PocetRegli) return -1;
    // Packs three numbers into one: the curve index, the minimum level times 256 and, in the new
    // layout, the maximum level times 65536. Index 3, minimum 20 and maximum code 127 give 3 +
    // 5120 + 13107200 = 13112323.
    int32_t param = index + 256 * RegliCfgByte(s, 8);
    if (caps.NewLayout) param += 65536 * ((RegliCfgByte(s, 9) & 127) + 73);
    return param;
}

bool RegliCurveRecordExists(const TTOLKCfgRecord::Head& CfgRec, int32_t setPoint) {
    // Shifting out bit 0 makes the normal and low curve of a pair share a record: set-points 2 and
    // 3 both look for number 2. A record counts as present once it holds more than 3 data bytes.
    const TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(CfgRec, 1, ((setPoint >> 1) & 7) + 1);
    return rec && rec->GetDataLen() > 3;
}

std::vector<ComboListItem> RegliTypeItems() {
    std::vector<ComboListItem> items;
    // Type 3 fits the two stored bits but is not offered, and RegliBoxWrite refuses it too.
    for (int32_t t = 0; t <= 2; ++t) items.push_back({LngText(nullptr, "Regli/Config/RegType" + std::to_string(t)), t});
    return items;
}

std::vector<ComboListItem> RegliSetPointItems(int32_t type, const TLuvo2RegliCaps& caps) {
    std::vector<ComboListItem> items;
    if (type == rtRegulation) {
        // Codes 1 to 15 and those above 248 are not offered, in line with the snapping of the bar.
        for (int32_t code = 248; code >= 16; --code) items.push_back({ByteFloatToStr(code) + " lx", code});
        items.push_back({"0 lx", 0});
    } else if (type == rtCurve) {
        // Two curves for each regulator. The text function takes level codes starting at 216,
        // while the item keeps the plain index that is stored in the byte.
        for (int32_t c = 0; c < 2 * std::clamp(caps.PocetRegli, 0, 4); ++c)
            items.push_back({RegliOutLevelText(216 + c, true), c});
    } else {
        FillRegliLevelCombo(items, 7, caps.DeviceFeatures);
    }
    return items;
}

std::string RegliMissingLightText(int32_t code) { return "(" + ByteFloatToStr(code) + " lx)"; }
// The lux list runs from 248 down to 16 and ends with 0, so the codes it lacks are 1 to 15 and 249
// to 255. The limit separates the two groups: 250 gives true and 10 gives false.
bool RegliMissingLightFirst(int32_t code) { return code >= 128; }

// The halves carry the program's decimal separator, as every number the program shows.
std::vector<ComboListItem> RegliHysteresisItems(const TLuvo2RegliCaps& caps) {
    // The stored codes 0 to 3 are the same in both cases; just their meaning differs. A VerzeSlave
    // of 0 is treated like one above 80.
    if (caps.Regli2Used || caps.VerzeSlave == 0 || caps.VerzeSlave > 80)
        return {{" 20 %", 3}, {" 10 %", 2}, {"  5 %", 1}, {std::string("2") + Ctx().decimalSeparator + "5 %", 0}};
    return {{"64 lx", 3}, {"32 lx", 2}, {"16 lx", 1}, {" 8 lx", 0}};
}

std::vector<ComboListItem> RegliStepItems() {
    // Each code doubles the one below it, from half a second at 0 to 4 seconds at 3.
    return {{"   4 s", 3}, {"   2 s", 2}, {"   1 s", 1}, {std::string("0") + Ctx().decimalSeparator + "5 s", 0}};
}

std::vector<ComboListItem> RegliPeriodItems() { return {{"1", 0}, {"2", 1}, {"5", 2}, {"10", 3}}; }

std::vector<ComboListItem> RegliAutoModeItems(const TLuvo2RegliCaps& caps) {
    const bool second = caps.Regli2Used;
    std::vector<ComboListItem> items{{Lng("Regli/Config/AutoFull"), 0}, {Lng("Regli/Config/AutoLeave"), 1}};
    if (second) items.push_back({Lng("Regli/Config/AutoLeaveN"), 2});
    if (caps.Regli29Used) items.push_back({Lng("Regli/Config/AutoDimm"), 3});
    else if (second && caps.DbgMode) items.push_back({"AOFF = 011 = reserve", 3});
    // In the first layout this is the one mode that needs both flags, and it is offered under the
    // same condition as the power-on choice.
    if (second || caps.VerzeSlave > 66) items.push_back({Lng("Regli/Config/AutoOff"), 4});
    if (second) {
        items.push_back({Lng("Regli/Config/AutoOffLow"), 5});
        items.push_back({Lng("Regli/Config/AutoOffNormal"), 6});
        items.push_back({Lng("Regli/Config/AutoOffDimm"), 7});
    }
    return items;
}

std::vector<ComboListItem> RegliLightSourceItems(const TLuvo2RegliCaps& caps) {
    // The codes lack bit 2, which is set when one is written, so the stored field must be masked
    // with 3 before it is looked up here.
    std::vector<ComboListItem> items{{Lng("Regli/Config/LightSensLocal"), 0}, {Lng("Regli/Config/LightSensRF"), 1}};
    if (caps.DbgMode) {
        items.push_back({" Rezerva02", 2});
        items.push_back({Lng("Regli/Config/LightSensAuto"), 3});
    }
    return items;
}

std::vector<ComboListItem> RegliDMinItems() {
    // The codes are the field's bits in place, 48 = 0x30 down to 0, not the numbers 3 to 0.
    return {{LevelToPercentText(20), 48},
            {LevelToPercentText(2), 32},
            {LevelToPercentText(0), 16},
            {Lng("Regli/Config/DMinLevelEQ"), 0}};
}

std::vector<ComboListItem> RegliOffsetItems(const TLuvo2RegliCaps& caps) {
    std::vector<ComboListItem> items;
    if (caps.Regli29Used) {
        // The codes 253 to 255 have meanings of their own. They cannot clash with the ordinary
        // offsets, whose largest code is 128 + 100 = 228.
        items.push_back({"Fix: " + LevelToPercentText(0), 255});
        items.push_back({"Fix: " + Lng("Regli/Config/MinLevel"), 254});
    }
    if (caps.RegliWithDALI215) items.push_back({Lng("Regli/Config/OffsetDGState"), 253});
    for (int32_t level = 100; level >= 0; --level) items.push_back({"+" + LevelToPercentText(level), level});
    for (int32_t level = 0; level <= 100; ++level) items.push_back({"-" + LevelToPercentText(level), 128 + level});
    return items;
}

std::vector<ComboListItem> RegliRampItems(const TLuvo2RegliCaps& caps) {
    const int32_t factor = caps.Regli2Used ? 50 : 51;
    // The factor is tenths of a second for each code step, and the + 5 rounds to whole seconds.
    // Code 15 gives 75 s with factor 50 and 77 s with 51.
    auto seconds = [factor](int32_t code) { return std::to_string((code * factor + 5) / 10); };
    std::vector<ComboListItem> items;
    for (int32_t code = 15; code >= 1; --code) items.push_back({" " + seconds(code) + " s", code});
    items.push_back({" <" + seconds(1) + " s", 0});
    return items;
}

std::vector<ComboListItem> RegliOffLightItems() {
    std::vector<ComboListItem> items;
    for (int32_t code = 255; code >= 0; --code) items.push_back({"> " + ByteFloatToStr(code) + " lx", code});
    return items;
}

std::vector<ComboListItem> RegliMinLevelItems() {
    std::vector<ComboListItem> items;
    FillRegliLevelCombo(items, 3, 0);
    return items;
}

std::vector<ComboListItem> RegliMaxLevelItems() {
    std::vector<ComboListItem> items;
    // The text shows the level, but the item carries its seven-bit code, the form RegliBoxWrite
    // stores.
    for (int32_t code = 127; code >= 0; --code) items.push_back({LevelToPercentText(RegliMaxLevelOfCode(code)), code});
    return items;
}

std::vector<ComboListItem> RegliDimmTimeItems(const TLuvo2RegliCaps& caps) {
    std::vector<ComboListItem> items;
    FillRegliTimeCombo(items, 0x70, caps.Regli2Used);
    return items;
}

std::vector<ComboListItem> RegliPreloadItems(const TLuvo2RegliCaps& caps) {
    std::vector<ComboListItem> items;
    FillRegliTimeCombo(items, 0x34, caps.Regli2Used);
    return items;
}

std::vector<ComboListItem> RegliOffTimeItems(const TLuvo2RegliCaps& caps) {
    std::vector<ComboListItem> items;
    FillRegliTimeCombo(items, 0x10, caps.Regli2Used);
    return items;
}

std::string RegliServiceText(int32_t n, const TRegliShadow& s) {
    // The limit of 31 keeps the span inside the shadow when element 0 holds more. One extra byte
    // is printed because the count itself comes first: a count of 22 shows 23 bytes.
    const int32_t len = std::min<int32_t>(s[0], 31);
    return "RegCfg[" + std::to_string(n) + "]: \r" +
           BytesToHexAnsi(std::span<const uint8_t>(s.data(), static_cast<size_t>(len + 1)), len + 1, " ");
}

// Derives the state of the page's controls from the shadow and the capabilities alone. Nothing is
// remembered, so the result is valid until one of them changes.
TRegliPageRules RegliPageRules(const TRegliShadow& s, const TLuvo2RegliCaps& caps) {
    const bool second = caps.Regli2Used;
    TRegliPageRules r;
    r.Groups = (RegliCfgByte(s, 1) & 0x80) != 0;
    r.Locked = second && (RegliCfgByte(s, 4) & 0x80) != 0;
    r.TypeVisible = second;
    r.TypeEnabled = second && !r.Locked;
    r.DimmTimeVisible = second;
    const int32_t mode = RegliAutoMode(s, caps);
    // In the first layout bit 7 is automatic flag B, so a byte of 0x80 means a preload of 0 and
    // must not make the control appear.
    const int32_t preload = RegliCfgByte(s, RegliCfgBytes(second).Preload) & (second ? 0xFF : 0x7F);
    // A stored preload is shown whatever the mode, so that it does not act unseen.
    r.PreloadVisible = preload != 0 || (caps.DbgMode && mode != 1 && mode != 2);
    r.LightSourceVisible = second;
    r.LightSourceEnabled = second && !r.Locked;
    r.PwrOnEnabled = RegliPwrOnEnabled(caps);
    r.PwrOnDimmVisible = second;
    const int32_t pwrOn = RegliPwrOnCode(s, caps);
    // The upper limit hides the time boxes while the restore bit is set, even if the lower bits
    // hold an automatic code.
    r.PwrOnTimesVisible = second && pwrOn >= rpAuto && pwrOn < rpRestore;
    const int32_t minimum = RegliCfgByte(s, 8);
    r.OffTimeVisible = minimum > 0;
    const int32_t dmin = RegliCfgByte(s, 4) & 0x30;
    // A dimmer minimum already stored stays visible even without Regli29Used or with a minimum
    // level of 0, so that it can still be cleared.
    r.DMinVisible = second && ((minimum > 0 && caps.Regli29Used) || dmin != 0);
    r.MaxVisible = second;
    r.InitLevelVisible = second;
    // Follows the same rule: a bit that is set is shown, and otherwise the device and the beta
    // functions must both allow it.
    r.InitAdaptVisible = second && ((RegliCfgByte(s, 4) & 0x40) != 0 || (caps.Regli29Used && caps.BetaFcn));
    r.RampManualCaption = second || caps.VerzeSlave == 0 || caps.VerzeSlave > 65;
    const int32_t b1 = RegliCfgByte(s, 1);
    r.TxDaliRadios = caps.RegliWithDALI;
    r.TxEnabled = r.Groups && !r.Locked;
    // Repeat and acknowledge need the regulator enabled (bit 7) and transmitting (bit 4).
    r.RepeatAckEnabled = (b1 & 0x90) == 0x90;
    r.RepeatAckVisible = !caps.RegliWithDALI || (b1 & 0x10) != 0;
    // The period additionally needs repeat: byte 1 = 0x94 has bits 4 and 2 and can show it, 0x90
    // cannot.
    r.PeriodVisible = !second && caps.VerzeSlave >= 68 && (b1 & 0x14) == 0x14;
    return r;
}
