/*
 * Translates stored regulator codes into display texts. RegliLevelText works out from the mode
 * byte what kind of value it has and sends output levels on to RegliOutLevelText, which names the
 * special code ranges; both take curve names from CurveName. RegliTimeText is a separate path that
 * tries the "set" choices first and falls through to the time code. The functions hold no state of
 * their own.
 */
#include "core/devices/lightreg/regli_texts.h"

#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/device_floats.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/time_codes.h"

namespace {

// "Curve 1" style name of curve `number` (1-based): every "1" of the text stands for it.
std::string CurveName(bool odd, int32_t number) {
    std::string text = LngText(nullptr, odd ? "Regli/Config/Curve1L" : "Regli/Config/Curve1N");
    const std::string digits = std::to_string(number);
    std::string out;
    // Digits go to a separate string, so a "1" that belongs to an inserted number such as 12 is
    // not replaced again.
    for (char c : text) {
        if (c == '1') out += digits;
        else out += c;
    }
    return out;
}

std::string EntryText(int32_t index, int32_t factor, bool showUnit) {
    // The table gives tenths of a second, hence the division; a factor of 10 stretches the same
    // table for the long codes.
    return SecondsToTimeText(TimeTableTenths(index) * factor / 10.0, 0, showUnit);
}

// The choice of a "set" item by its selector bits: 0 none, 1 or 2 one of the two, 3 neither.
int32_t SelectorOf(int32_t bits) {
    // Takes one bit of a pair, or the same bit of all four pairs at once (0x5500, 0xAA00). Other
    // mixtures, such as 0x0500, count as neither.
    switch (bits) {
        case 0x0100: case 0x0400: case 0x1000: case 0x4000: case 0x5500: return 1;
        case 0x0200: case 0x0800: case 0x2000: case 0x8000: case 0xAA00: return 2;
        default: return 3;
    }
}

}  // namespace

std::string RegliOutLevelText(int32_t Value, bool Special) {
    if (Special) {
        // The special ranges start at multiples of 8, so the low three bits are the position
        // within them: bit 0 picks the variant, bits 1 and 2 the number. 213 gives number 3 and
        // the odd text, "[3] " with Out2.
        const int32_t number = ((Value >> 1) & 3) + 1;
        const bool odd = (Value & 1) != 0;
        if (Value >= 208 && Value <= 215)
            return "[" + std::to_string(number) + "] " + LngText(nullptr, odd ? "Regli/State/Out2" : "Regli/State/Out1");
        if (Value >= 216 && Value <= 223) return CurveName(odd, number);
        if (Value >= 232 && Value <= 239) return CurveName(odd, number) + "ext";
    }
    return LevelToPercentText(Value);
}

std::string RegliLevelText(int32_t ModeByte, int32_t Which, int32_t Value, uint32_t Features) {
    int32_t kind;
    switch (Which) {
        case 0: return "-";
        // Mode byte 0x90 makes the first value a curve (bits 4-5 are 1) and the second an output
        // level (bits 6-7 are 2).
        case 1: kind = (ModeByte >> 4) & 3; break;
        case 2: kind = (ModeByte >> 6) & 3; break;
        case 3: kind = 2; break;
        default: return "?";
    }
    switch (kind) {
        case 0: return ByteFloatToStr(Value) + " lx";
        // Curves come in pairs, so value 5 is the odd one of curve 3.
        case 1: return CurveName((Value & 1) != 0, Value / 2 + 1);
        case 2: return RegliOutLevelText(Value, (Features & lf2R29) != 0);
        default: return std::to_string(Value);
    }
}

std::string RegliTimeText(int32_t Value, int32_t Flags, bool Ext) {
    if ((Flags & 3) != 0) return LngText(nullptr, "Regli/Control/SetXXXTime" + std::to_string(Value & 3));
    if ((Flags & 0xFF00) != 0) {
        // Only bits set in both value and flags count. None means choice 0; a mixture that
        // SelectorOf cannot place falls through and is read as a time code.
        const int32_t chosen = Value & Flags & 0xFF00;
        if (chosen == 0) return LngText(nullptr, "Regli/Control/SetXXXTime0");
        const int32_t selector = SelectorOf(chosen);
        if (selector != 3) return LngText(nullptr, "Regli/Control/SetXXXTime" + std::to_string(selector));
    }
    int32_t code;
    if (Ext && (Flags & 0x20) != 0) {
        code = Value & 0xFF;
    } else {
        code = Value & 0x7F;
        // With a seven-bit code, bit 5 has to be cleared too, because case 127 below tests it to
        // tell the two code widths apart.
        Flags &= ~0x60;
    }
    const bool more = (Flags & 0x80) != 0;
    switch (code) {
        case 0: return "- s";
        case 21: return "1 min";
        case 118: return "1 h";
        case 127:
            // A seven-bit code ends at 127, so with bit 7 flagged it means "longer than entry
            // 126". With whole-byte codes 127 is an ordinary entry.
            if ((Flags & 0x20) == 0 && more) return "> " + EntryText(126, 1, false);
            return EntryText(127, 1, true);
        case 255:
            if (more) return "> " + EntryText(126, 10, false);
            return LngText(nullptr, "Regli/Config/TimePermanently");
        default:
            if (code < 127) return EntryText(code, 1, true);
            // Codes 128 to 254 reuse the table at ten times the time: 138 is ten times entry 10.
            return EntryText(code & 0x7F, 10, true);
    }
}
