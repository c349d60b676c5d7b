#include "core/devices/actors/dimm_link_text.h"

#include <cstdint>

#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/link_record.h"

namespace {

constexpr int kColourKind = 0xC0;
constexpr int kLevelReg = 252;
constexpr int kLevelAct = 254;

std::string FunctionKey(uint32_t code) { return "TxFnc" + IntToHexStrAnsi(code, 2); }

// A hold action without a timer reads as the plain ON+OFF action. The timer is byte 14 in the
// second-generation layout (byte 12 from 0xC0), the 22 bits of bytes 12-14 in the older one.
bool IsPlainHold(uint32_t b12, uint32_t b13, uint32_t b14) {
    return b14 == 0 && ((b12 & 0xC0) == 0xC0 || ((b12 & 0x3F) == 0 && b13 == 0));
}

std::string ActionKey(uint32_t code, uint32_t b12, uint32_t b13, uint32_t b14) {
    switch (code) {
    case 0x4A: return IsPlainHold(b12, b13, b14) ? "TxFnc21" : FunctionKey(code);
    case 0xCA: return IsPlainHold(b12, b13, b14) ? "TxFncCAT0" : FunctionKey(code);
    case 0x4E:
    case 0xCE: return (b12 & 0xC0) == 0xC0 ? "TxFnc4E2" : FunctionKey(code);
    default: return FunctionKey(code);
    }
}

// The colour levels of a colour action: the level, the second level when byte 12 bit 3 asks
// for it, and the level it returns to (byte 12 bits 0-1 and 6-7).
std::string ColourValues(const TTOLKTxRec& rec, uint32_t code) {
    auto b = [&rec](int32_t i) { return static_cast<int>(rec.GetRecData(i, 0xFF)); };
    std::string text;
    if (code != 0xC6) {
        text = " (" + LevelToText(b(9), kColourKind);
        if (b(12) & 0x08) text += ", V2: " + LevelToText(b(10), kColourKind);
    }
    int second = 1;
    switch (b(12) & 0xC3) {
    case 0xC1: second = b(10); break;
    case 0xC2: second = kLevelReg; break;
    case 0xC3: second = kLevelAct; break;
    default: break;
    }
    if (code == 0xC6) text += " (" + LevelToText(second, kColourKind);
    else if (code != 0xC5) text += ", " + LevelToText(second, kColourKind);
    return text + ")";
}

std::string DirectValueText(uint32_t b12, const LanguageDocument* doc) {
    switch (b12 & 0xF0) {
    case 0xC0: return " (?)";
    case 0xD0: return " (" + LngText(doc, "Control/FncDirect/SetValue1") + ")";
    case 0xE0: return " (" + LngText(doc, "Control/FncDirect/SetValue2") + ")";
    case 0xF0: return " (" + LngText(doc, "Control/FncDirect/SetValue3") + ")";
    default: return {};
    }
}

}  // namespace

std::string DimmFunctionText(const TTOLKTxRec& Snimac, const LanguageDocument* doc) {
    const uint32_t code = Snimac.GetRecData(8, 0xFF);
    const uint32_t b12 = Snimac.GetRecData(12, 0xFF);
    std::string text = LngText(doc, ActionKey(code, b12, Snimac.GetRecData(13, 0xFF), Snimac.GetRecData(14, 0xFF)));
    if (code >= 0x40 && code <= 0x4D)
        text += " (V: " + LevelToText(static_cast<int>(Snimac.GetRecData(9, 0xFF)), 0) + ")";
    else if (code >= 0xC0 && code <= 0xCD)
        text += ColourValues(Snimac, code);
    else if (code == 0x4E || code == 0xCE)
        text += DirectValueText(b12, doc);
    return text;
}
