/*
 * Edits the state page's manual regulator command in place and turns commands into bytes. The view
 * decodes the entries for display, the set, take and step functions write them back within their
 * ranges, and LuvoComposedCmd narrows them to the bytes to send. No state is held here: the
 * caller's array carries everything between calls. The switch commands are built from constants
 * and leave that array alone.
 */
#include "core/devices/lightreg/luvo_state_cmds.h"

#include <algorithm>

#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo_pir_cfg.h"
#include "core/devices/lightreg/luvo_regli_cfg.h"
#include "core/devices/lightreg/luvo_state_view.h"
#include "core/model/device_floats.h"
#include "core/model/hex_texts.h"
#include "core/model/number_format.h"
#include "core/model/time_codes.h"

namespace {

constexpr size_t kButton = 2;
constexpr size_t kFunction = 5;
constexpr size_t kLux = 6;
constexpr size_t kOut = 7;
constexpr size_t kAction = 8;
constexpr size_t kLowTime = 10;
constexpr size_t kNormalTime = 11;
constexpr int32_t kUseLevel = 0x08;
constexpr int32_t kLuxMin = 16;
constexpr int32_t kLuxMax = 248;
constexpr int32_t kOutMax = 200;
constexpr int32_t kTimeCodeMax = 127;
constexpr uint8_t kSwitchHead[] = {12, 1, 0x18, 0xC5, 0};

std::string TimeText(int32_t code) {
    code &= 0x7F;
    return code == 0 ? "-" : std::to_string(DelphiRound(LuvoStateSeconds(code)));
}

std::string OutText(int32_t level) { return FloatToStrFixed(level / 2.0, 15, 1); }

// The entry is set before the range check, so a time outside the table still stores a code and the
// outcome names the value kept. Text that can't be read returns earlier and leaves the entry
// alone.
TTypedOutcome TypedTime(int32_t& entry, const std::string& text) {
    double seconds = 0;
    if (!TextToSeconds(text, seconds)) return LuvoValueNotRead();
    entry = (entry & 0x80) | PirTimeIndexOf(seconds);
    if (seconds < 0 || seconds > LuvoStateSeconds(kTimeCodeMax))
        return TypedKept(text, TimeText(0), TimeText(kTimeCodeMax), TimeText(entry));
    return {};
}

// Only the low seven bits are stepped and clamped, so 0xFF stays 0xFF on a step up instead of
// carrying into bit 7, and 0x80 stays 0x80 on a step down.
void StepTime(int32_t& entry, bool up) {
    entry = (entry & 0x80) | std::clamp((entry & 0x7F) + (up ? 1 : -1), 0, kTimeCodeMax);
}

}  // namespace

int32_t LuvoComboValue(const std::string& item, int32_t none) {
    if (item.size() < 5) return none;
    // The default of -1 can't come from two hex digits, so an item of 0x00 stays distinct from an
    // unreadable one.
    const int32_t v = HexStrToIntDef(item.substr(2, 2), -1, -1);
    return v < 0 ? none : v;
}

// Codes have to stay two hex digits right after 0x, since LuvoComboValue reads them from the text.
std::vector<std::string> LuvoFcItems() {
    return {"0x00 = REG2 + save", "0x10 = REG2",   "0x20 = REG1",      "0x30 = ON+OFF",       "0x40 = ON",
            "0x50 = OFF",         "0x60 = ON/OFF", "0x70 = ??? SCENE", "0x80 = ON pri OFF",   "0x90 = SLAVE"};
}

std::vector<std::string> LuvoButtonItems() {
    return {"0x18 = Short ON1", "0x14 = Short OFF1", "0x12 = Short ON2", "0x11 = Short OFF2"};
}

void LuvoControlCodes(TLuvoRegliCmd& cmd, const std::string& fcItem, const std::string& buttonItem) {
    cmd[kFunction] = LuvoComboValue(fcItem, kLuvoFcNone);
    cmd[kButton] = LuvoComboValue(buttonItem, kLuvoButtonNone);
}

TLuvoControlView LuvoControlView(const TLuvoRegliCmd& cmd) {
    TLuvoControlView v;
    // Bits 0-2 are the mode, bit 3 the level use, bits 4-5 the low action and bits 6-7 the normal
    // action: 0xCD gives mode 5, level used, low 0, normal 3.
    const int32_t a = cmd[kAction];
    v.Mode = a & 0x07;
    v.UseLevel = (a & kUseLevel) != 0;
    v.LowAction = (a >> 4) & 0x03;
    v.NormalAction = (a >> 6) & 0x03;
    v.LuxCode = cmd[kLux];
    v.LuxText = ByteFloatToStr(cmd[kLux]);
    v.OutText = OutText(cmd[kOut]);
    v.NormalTime = TimeText(cmd[kNormalTime]);
    v.LowTime = TimeText(cmd[kLowTime]);
    return v;
}

void LuvoControlSet(TLuvoRegliCmd& cmd, int32_t mode, bool useLevel, int32_t normalAction, int32_t lowAction,
                    int32_t luxCode) {
    // The masks keep a value from spilling into its neighbours. Normal 3, low 0 and mode 5 with
    // the level used give 192 + 0 + 5 + 8 = 205, which the view decodes back from 0xCD.
    cmd[kAction] = ((normalAction & 0x03) << 6) + ((lowAction & 0x03) << 4) + (mode & 0x07) + (useLevel ? kUseLevel : 0);
    cmd[kLux] = std::clamp(luxCode, kLuxMin, kLuxMax);
}

TTypedOutcome LuvoControlTake(TLuvoRegliCmd& cmd, TLuvoControlField field, const std::string& text) {
    double x = 0;
    switch (field) {
    case TLuvoControlField::Out:
        if (!TryStrToFloat(text, x)) return LuvoValueNotRead();
        cmd[kOut] = LuvoInitLevelOf(x);
        // The entry counts half percents, so its limit of 200 is 100 in the typed unit.
        if (x < 0 || x > kOutMax / 2.0) return TypedKept(text, OutText(0), OutText(kOutMax), OutText(cmd[kOut]));
        return {};
    case TLuvoControlField::Lux:
        // A text that still shows the entry keeps it: the shown value is rounded.
        if (text == ByteFloatToStr(cmd[kLux])) return {};
        if (!TryStrToFloat(text, x)) return LuvoValueNotRead();
        cmd[kLux] = std::clamp(LuvoRegliLevelCodeOf(x), kLuxMin, kLuxMax);
        // The typed number is tested, since the clamped code no longer shows that it was out of
        // range.
        if (x < ByteFloatToFloat(kLuxMin) || x > ByteFloatToFloat(kLuxMax))
            return TypedKept(text, ByteFloatToStr(kLuxMin), ByteFloatToStr(kLuxMax), ByteFloatToStr(cmd[kLux]));
        return {};
    case TLuvoControlField::LowTime: return TypedTime(cmd[kLowTime], text);
    case TLuvoControlField::NormalTime: return TypedTime(cmd[kNormalTime], text);
    }
    return {};
}

std::optional<TLuvoControlField> LuvoControlApply(TLuvoRegliCmd& cmd, const TLuvoControlTyped& typed) {
    // One view serves all four fields, because taking them leaves entry 8, which holds the use bit
    // and both actions, unchanged.
    const TLuvoControlView v = LuvoControlView(cmd);
    std::optional<TLuvoControlField> failed;
    const auto take = [&](bool used, TLuvoControlField field, const std::string& text) {
        // The take runs before failed is tested, so later fields are still stored after one fails,
        // and the first failure is the one returned.
        if (used && !LuvoControlTake(cmd, field, text).Read() && !failed) failed = field;
    };
    take(v.UseLevel, TLuvoControlField::Out, typed.Out);
    take(v.UseLevel, TLuvoControlField::Lux, typed.Lux);
    take(v.NormalAction == 3, TLuvoControlField::NormalTime, typed.NormalTime);
    take(v.LowAction == 3, TLuvoControlField::LowTime, typed.LowTime);
    return failed;
}

void LuvoControlStep(TLuvoRegliCmd& cmd, TLuvoControlField field, bool up) {
    const int32_t d = up ? 1 : -1;
    switch (field) {
        case TLuvoControlField::Out: cmd[kOut] = std::clamp(cmd[kOut] + d, 0, kOutMax); break;
        case TLuvoControlField::Lux: cmd[kLux] = std::clamp(cmd[kLux] + d, kLuxMin, kLuxMax); break;
        case TLuvoControlField::LowTime: StepTime(cmd[kLowTime], up); break;
        case TLuvoControlField::NormalTime: StepTime(cmd[kNormalTime], up); break;
    }
}

std::vector<uint8_t> LuvoComposedCmd(const TLuvoRegliCmd& cmd) {
    std::vector<uint8_t> bytes;
    for (const int32_t e : cmd) bytes.push_back(static_cast<uint8_t>(e));
    return bytes;
}

std::vector<uint8_t> LuvoSwitchCmd(TLuvoSwitch which) {
    uint8_t fc = 0x38;
    switch (which) {
        case TLuvoSwitch::PirRegOff: fc = 0x38; break;
        case TLuvoSwitch::PirRegOn: fc = 0x34; break;
        case TLuvoSwitch::OffsetOn: fc = 0x31; break;
        case TLuvoSwitch::OffsetOff: fc = 0x32; break;
    }
    std::vector<uint8_t> bytes(std::begin(kSwitchHead), std::end(kSwitchHead));
    bytes.push_back(fc);
    // Five head bytes, the code and seven zeros make 13 bytes, matching the head's count of 12
    // that follow.
    bytes.resize(13, 0);
    return bytes;
}
