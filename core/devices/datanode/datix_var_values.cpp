/*
 * Converts variable values between their 32-bit encoding and text, supplies their presets and
 * checks their limits. The functions keep no state and choose by type code, so the same 32 bits
 * mean different things depending on the type passed along. Typed whole numbers and # texts go
 * through ParseInt64, other FLOAT texts through TryStrToFloat. DatixTextToVarValue puts a preset
 * in place of unreadable text, whereas DatixTakeVarValue leaves the value alone and reports what
 * happened.
 */
#include "core/devices/datanode/datix_var_values.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/model/hex_texts.h"
#include "core/model/number_format.h"

namespace {

// Keeps the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, not 1.
constexpr uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// One row per preset kind with a column per numeric type; the single is stored as a number and
// turned into bits on lookup.
struct PresetRow {
    int32_t kind;
    uint32_t uint32;
    uint32_t msgid;
    int32_t int32;
    float single;
};

// Looked up by kind and not by position, so the rows may stand in any order, but a kind must
// appear once because the first match wins.
constexpr std::array<PresetRow, 15> kPresets = {{
    {10, 0, 0, 0, 0.0f},
    {11, 1, 1, 1, 1.0f},
    {12, 10, 2, 5, 10.0f},
    {13, 32767, 3, 10, 100.0f},
    {14, 65535, 4, 100, -1.0f},
    {20, 0, 0, 0, 0.0f},
    {21, 1, 1, 1, -1.0f},
    {22, 10, 2, 10, -10.0f},
    {23, 100, 3, -10, -1000.0f},
    {24, 1000, 4, INT32_MIN, -100000.0f},
    {30, 4294967295u, 255, 2147483647, 10000.0f},
    {31, 2147483647, 1, 5, 1.0f},
    {32, 16777215, 10, 10, 10.0f},
    {33, 65535, 60, 100, 1000.0f},
    {34, 1000, 255, 1000, 100000.0f},
}};

// 0..15, or -1 for a character that is no hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// At most 64 bits of hex digits, kept as their two's-complement value (16 digits of F are -1).
std::optional<int64_t> ParseHex64(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : digits) {
        const int nibble = HexValue(c);
        // Tested before the shift, which would otherwise push the top digit out. Leading zeros do
        // not count towards the 64 bits, but a 17th significant digit fails.
        if (nibble < 0 || v > (UINT64_MAX >> 4)) return std::nullopt;
        v = (v << 4) | static_cast<uint64_t>(nibble);
    }
    return static_cast<int64_t>(v);
}

// Leading blanks, an optional sign and decimal digits that fit 64 bits.
std::optional<int64_t> ParseDecimal64(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A second sign, or a blank after the sign, ends here.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    uint64_t magnitude = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The digits must reach the end of the text, so 12a and a number with a trailing blank are
    // refused.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    // The negative side reaches one further, to 2^63. That magnitude has no positive int64_t to
    // negate, so INT64_MIN is returned directly below.
    const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(INT64_MAX);
    if (magnitude > limit) return std::nullopt;
    if (negative) return magnitude == limit ? INT64_MIN : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

// A "#" text is hexadecimal (the first 20 characters after it), any other decimal.
std::optional<int64_t> ParseInt64(std::string_view text) {
    // A # alone leaves no digits and counts as unreadable.
    if (!text.empty() && text.front() == '#') return ParseHex64(text.substr(1, 20));
    return ParseDecimal64(text);
}

uint32_t ToUint32(std::string_view text, uint32_t preset) {
    const int64_t v = ParseInt64(text).value_or(-1);
    if (v < 0) return preset;
    return v > int64_t{UINT32_MAX} ? UINT32_MAX : static_cast<uint32_t>(v);
}

// Needs at least four bytes, which the caller checks. The bytes are widened before shifting so
// that the top one cannot run into the sign bit of an int.
uint32_t Get32(std::span<const uint8_t> b) {
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

// a <= b in the type's encoding; nullopt for a type without order.
std::optional<bool> LessOrEqual(int32_t varType, uint32_t a, uint32_t b) {
    // The type decides the order of equal bits: 0xFFFFFFFF is the largest UINT32 but lies below 0
    // as an INT32.
    switch (varType) {
        case kDatixVarUINT32:
        case kDatixVarMSGID: return a <= b;
        case kDatixVarINT32: return static_cast<int32_t>(a) <= static_cast<int32_t>(b);
        case kDatixVarFLOAT: return std::bit_cast<float>(a) <= std::bit_cast<float>(b);
        default: return std::nullopt;
    }
}

}  // namespace

bool DatixVarIsText(int32_t varType) { return varType >= 1 && varType <= kDatixVarTextMax; }

bool DatixVarIsNumeric(int32_t varType) { return varType >= kDatixVarUINT32 && varType <= kDatixVarFLOAT; }

int32_t DatixVarValueLen(int32_t varType) {
    if (DatixVarIsText(varType)) return varType;
    if (varType == kDatixVarMSGID) return 1;
    return DatixVarIsNumeric(varType) ? 4 : 0;
}

uint32_t DatixVarPresetValue(int32_t varType, int32_t kind) {
    // An unknown kind runs through the table and ends at the 0 below.
    for (const PresetRow& row : kPresets) {
        if (row.kind != kind) continue;
        switch (varType) {
            case kDatixVarUINT32: return row.uint32;
            case kDatixVarMSGID: return row.msgid;
            case kDatixVarINT32: return static_cast<uint32_t>(row.int32);
            case kDatixVarFLOAT: return Bits(row.single);
            default: return 0;
        }
    }
    return 0;
}

std::string DatixVarValueToText(int32_t varType, std::span<const uint8_t> bytes, bool asHex) {
    // DatixVarValueLen does not serve here: it gives 1 for an MSGID, which these functions hold in
    // four bytes like the other numbers.
    const int32_t needed = DatixVarIsText(varType) ? varType : DatixVarIsNumeric(varType) ? 4 : 0;
    if (needed == 0 || bytes.size() < static_cast<size_t>(needed)) return "?";
    const std::span<const uint8_t> value = bytes.first(static_cast<size_t>(needed));
    if (asHex) return BytesToHexAnsi(value, needed, " ");
    switch (varType) {
        case kDatixVarUINT32:
        case kDatixVarMSGID: return std::to_string(Get32(value));
        case kDatixVarINT32: return std::to_string(static_cast<int32_t>(Get32(value)));
        case kDatixVarFLOAT: return FloatToAutoStrTiny(std::bit_cast<float>(Get32(value)));
        default: break;
    }
    // Only text types get this far, with value already cut to the length of the type.
    std::string chars;
    for (uint8_t b : value) chars += b == 0 ? '!' : static_cast<char>(b);
    return DatixAnsiToText(chars);
}

std::string DatixVarValue32ToText(uint32_t value, int32_t varType, bool asHex) {
    // Laid out in the order Get32 reads. Only four bytes exist, so a text type longer than 4
    // characters shows as "?".
    const std::array<uint8_t, 4> bytes = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                                          static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return DatixVarValueToText(varType, bytes, asHex);
}

bool DatixTextToVarValue(uint32_t& value, int32_t varType, std::string_view text, int32_t kind) {
    const uint32_t preset = DatixVarPresetValue(varType, kind);
    switch (varType) {
        case kDatixVarMSGID: {
            const std::optional<int64_t> v = ParseInt64(text);
            // Unreadable text takes the preset, while a readable number is clamped: 300 becomes
            // 255 and -5 becomes 0.
            if (!v) value = preset;
            else value = static_cast<uint32_t>(std::clamp<int64_t>(*v, 0, 255));
            return true;
        }
        case kDatixVarUINT32: value = ToUint32(text, preset); return true;
        case kDatixVarINT32: {
            const std::optional<int64_t> v = ParseInt64(text);
            if (!v) value = preset;
            else value = static_cast<uint32_t>(static_cast<int32_t>(std::clamp<int64_t>(*v, INT32_MIN, INT32_MAX)));
            return true;
        }
        case kDatixVarFLOAT: {
            // After # come the bits of the single, not its value: #3F800000 stands for 1.0.
            if (!text.empty() && text.front() == '#') {
                value = ToUint32(text, preset);
                return true;
            }
            // A NaN fails the range comparison as well and so takes the preset.
            double d = 0;
            // A number beyond the single range is no single either.
            if (TryStrToFloat(text, d) && std::fabs(d) <= FLT_MAX) value = Bits(static_cast<float>(d));
            else value = preset;
            return true;
        }
        default: return false;
    }
}

// Works through the small functions below: integer parses the text, fitted brings the number into
// range and encodes it, and shown writes values for the message. An empty outcome means that the
// number was taken as typed.
TTypedOutcome DatixTakeVarValue(uint32_t& value, int32_t varType, std::string_view text) {
    const auto shown = [varType](uint32_t v) { return DatixVarValue32ToText(v, varType, false); };
    // A whole number, also one too long for 64 bits: its sign says which end it is beyond.
    const auto beyond = [](std::string_view t) -> std::optional<bool> {
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        // Asked only after ParseInt64 has failed, so plain digits here mean a number too large and
        // not a malformed one.
        const bool negative = !t.empty() && t.front() == '-';
        if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
        if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
        return negative;
    };
    const auto fitted = [&](int64_t v, int64_t min, int64_t max, auto encode) -> TTypedOutcome {
        const TFittedCount fit = FitTypedCount(v, min, max);
        // Set before the message is built, because the message shows the value that was kept.
        value = encode(fit.Count);
        if (!fit.Kept) return {};
        return TypedKept(text, shown(encode(min)), shown(encode(max)), shown(value));
    };
    const auto integer = [&](int64_t min, int64_t max, auto encode) -> TTypedOutcome {
        if (const std::optional<int64_t> v = ParseInt64(text)) return fitted(*v, min, max, encode);
        // Beyond 64 bits: the nearer end.
        if (const std::optional<bool> negative = beyond(text)) return fitted(*negative ? min - 1 : max + 1, min, max, encode);
        return TypedNotRead(text, false);
    };
    const auto unsignedBits = [](int64_t v) { return static_cast<uint32_t>(v); };
    switch (varType) {
        case kDatixVarMSGID: return integer(0, 255, unsignedBits);
        case kDatixVarUINT32: return integer(0, int64_t{UINT32_MAX}, unsignedBits);
        case kDatixVarINT32:
            return integer(INT32_MIN, INT32_MAX, [](int64_t v) { return static_cast<uint32_t>(static_cast<int32_t>(v)); });
        case kDatixVarFLOAT: {
            // The number is a bit pattern here, so its range is that of 32 bits and not that of
            // the float.
            if (!text.empty() && text.front() == '#') return integer(0, int64_t{UINT32_MAX}, unsignedBits);
            double d = 0;
            // A NaN has no nearer end and is unequal even to itself, so it must be turned away
            // before the clamp and the comparison with d.
            if (!TryStrToFloat(text, d) || std::isnan(d)) return TypedNotRead(text, false);
            // Clamped and compared as a double, so only leaving the single range is reported; the
            // rounding of 0.1 to a single is not.
            const double kept = std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
            value = Bits(static_cast<float>(kept));
            if (kept == d) return {};
            return TypedKept(text, shown(Bits(-FLT_MAX)), shown(Bits(FLT_MAX)), shown(value));
        }
        default: value = 0; return {};
    }
}

bool DatixTextIsVarValue(int32_t varType, std::string_view text) {
    const bool hex = !text.empty() && text.front() == '#';
    // A FLOAT text with # passes on to the integer parse below, where it only has to fit 32 bits.
    if (varType == kDatixVarFLOAT && !hex) {
        double d = 0;
        return TryStrToFloat(text, d) && std::fabs(d) <= FLT_MAX;
    }
    const std::optional<int64_t> v = ParseInt64(text);
    if (!v) return false;
    // These ranges must stay in step with the clamps in DatixTextToVarValue, or a text accepted
    // here could be changed there.
    switch (varType) {
        case kDatixVarMSGID: return *v >= 0 && *v <= 255;
        case kDatixVarUINT32:
        case kDatixVarFLOAT: return *v >= 0 && *v <= int64_t{UINT32_MAX};
        case kDatixVarINT32: return *v >= INT32_MIN && *v <= INT32_MAX;
        default: return false;
    }
}

bool DatixVarRangeOk(int32_t varType, uint32_t value, uint32_t minimum, int32_t which, uint32_t maximum) {
    if (which == 0) {
        // With INT32 limits -10 and 100 the value 5 passes; compared unsigned, -10 would be
        // 0xFFFFFFF6 and the value would fail. A type without order counts as out of range.
        const std::optional<bool> low = LessOrEqual(varType, minimum, value);
        const std::optional<bool> high = LessOrEqual(varType, value, maximum);
        return low.value_or(false) && high.value_or(false);
    }
    return LessOrEqual(varType, minimum, maximum).value_or(false);
}

int32_t DatixVarRangeColor(int32_t varType, uint32_t value, uint32_t minimum, int32_t which, uint32_t maximum) {
    // Takes the same which as the check, so a limit field can be coloured by minimum against
    // maximum alone.
    return DatixVarRangeOk(varType, value, minimum, which, maximum) ? kDatixColorWindow : kDatixColorRangeBad;
}
