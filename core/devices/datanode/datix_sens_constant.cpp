/*
 * Converts the constant of a data-channel link between typed text and the bits its record stores.
 * The function code gives the kind, and the kind picks the format, range and width for both
 * directions. ReadConst does the parsing for DatixConstFromText, which drops the note of a clamped
 * number, and for DatixTakeConstText, which turns it into a message quoting the range. The
 * firmware version sets the scale of the fixed-point kind, so reading and showing a value need the
 * same version.
 */
#include "core/devices/datanode/datix_sens_constant.h"

#include <bit>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/number_format.h"
#include "core/model/text_helpers.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// "#" and 1..16 hex digits; false for anything else.
bool ParseHex(std::string_view s, uint64_t& bits, size_t& digits) {
    // Seventeen characters are the "#" and 16 digits, the most that fit 64 bits. A minus sign or a
    // "0x" prefix fails, as from_chars does not read either one as part of an unsigned number.
    if (s.size() < 2 || s[0] != '#' || s.size() > 17) return false;
    s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), bits, 16);
    digits = s.size();
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// An integer with an optional sign; one beyond the range of int64 gives its nearer end.
bool ParseInteger(std::string_view s, int64_t& v) {
    // from_chars does not accept a plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (r.ptr != s.data() + s.size()) return false;
    // On overflow from_chars leaves v alone but still points past the digits, so text after the
    // number was refused above and the sign alone picks the end.
    if (r.ec == std::errc::result_out_of_range) {
        v = s.front() == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        return true;
    }
    return r.ec == std::errc();
}

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A number clamped to lo..hi; `kept` notes when it lay beyond.
int64_t Fit(int64_t v, int64_t lo, int64_t hi, bool& kept) {
    const int64_t fitted = Clamp(v, lo, hi);
    // Values cut to the ends of int64 still lie beyond both integer kinds, so they are noted here
    // too.
    kept = kept || fitted != v;
    return fitted;
}

// Bit 15 becomes the sign: 0xFFFF gives -1.
int16_t Low16(uint32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

}  // namespace

TDatixConstKind DatixConstKindOf(uint8_t fnc) {
    switch (fnc) {
        case 0x84: return TDatixConstKind::Int16;
        case 0x85: return TDatixConstKind::Fixed16;
        case 0x88: return TDatixConstKind::Int32;
        case 0x89: return TDatixConstKind::Float32;
        case 0x8A: return TDatixConstKind::Bytes4;
        default: return TDatixConstKind::None;
    }
}

bool DatixConstIs32(TDatixConstKind kind) {
    return kind == TDatixConstKind::Int32 || kind == TDatixConstKind::Float32 || kind == TDatixConstKind::Bytes4;
}

// 1.5 is stored as 150 with the scale 100 and as 192 with 128.
int32_t DatixFixedScale(int32_t fwVer) { return fwVer >= kDatixFixedHundredthsFw ? 100 : 128; }

namespace {

// DatixConstFromText, noting in `kept` a number beyond the kind's range held as the nearest.
bool ReadConst(TDatixConstKind kind, int32_t fwVer, std::string_view text, uint32_t& value, bool& kept) {
    if (kind == TDatixConstKind::None) return false;
    const std::string_view s = Trim(text);
    uint64_t bits = 0;
    size_t digits = 0;
    if (!s.empty() && s.front() == '#') {
        if (!ParseHex(s, bits, digits)) return false;
        if (kind == TDatixConstKind::Bytes4) {
            // Hex pairs fill the bytes from the first one.
            if (digits % 2 != 0 || digits > 8) return false;
            // Two digits fill a byte, so "#4142" shifts 0x4142 left by 16 to 0x41420000; the
            // missing bytes at the end are 0.
            value = static_cast<uint32_t>(bits << (8 * (8 - digits) / 2));
            return true;
        }
        // Too many hex bits fail instead of being clamped, since they are stored bits and not a
        // number with a nearest value. Leading zeros do not count: "#00001234" fits a 16-bit kind.
        const uint64_t max = DatixConstIs32(kind) ? 0xFFFFFFFFull : 0xFFFFull;
        if (bits > max) return false;
        value = static_cast<uint32_t>(bits);
        return true;
    }
    switch (kind) {
        case TDatixConstKind::Int16:
        case TDatixConstKind::Int32: {
            int64_t v = 0;
            if (!ParseInteger(s, v)) return false;
            v = kind == TDatixConstKind::Int16 ? Fit(v, INT16_MIN, INT16_MAX, kept) : Fit(v, INT32_MIN, INT32_MAX, kept);
            // Going through the signed type and then the unsigned one of the same width keeps the
            // upper half clear: -1 is 0x0000FFFF as Int16.
            value = kind == TDatixConstKind::Int16 ? static_cast<uint16_t>(static_cast<int16_t>(v))
                                                   : static_cast<uint32_t>(static_cast<int32_t>(v));
            return true;
        }
        case TDatixConstKind::Fixed16: {
            double x = 0;
            if (!TryStrToFloat(s, x) || !std::isfinite(x)) return false;
            const double scaled = x * DatixFixedScale(fwVer);
            // Beyond the range by more than the rounding reaches: kept at the nearest end.
            kept = scaled < INT16_MIN - 0.5 || scaled > INT16_MAX + 0.5;
            // The ends are tested before rounding, so a huge number does not reach the integer
            // conversion. With scale 100, 327.7 gives 32770 and is held as 32767, noted in `kept`.
            const int64_t v = scaled <= INT16_MIN ? INT16_MIN : scaled >= INT16_MAX ? INT16_MAX
                                                                                      : Clamp(DelphiRound(scaled), INT16_MIN, INT16_MAX);
            value = static_cast<uint16_t>(static_cast<int16_t>(v));
            return true;
        }
        case TDatixConstKind::Float32: {
            double x = 0;
            if (!TryStrToFloat(s, x) || !std::isfinite(x)) return false;
            kept = x > FLT_MAX || x < -FLT_MAX;
            // The cut comes before the narrowing, as converting a double outside float's range is
            // undefined.
            if (x > FLT_MAX) x = FLT_MAX;
            if (x < -FLT_MAX) x = -FLT_MAX;
            value = std::bit_cast<uint32_t>(static_cast<float>(x));
            return true;
        }
        case TDatixConstKind::Bytes4: {
            // The untrimmed text is used, because spaces are characters here; the limit of four
            // applies to the converted bytes.
            const std::string bytes = DatixTextToAnsi(text);
            if (bytes.size() > 4) return false;
            uint32_t v = 0;
            // The first character lands in the top byte: "AB" gives 0x41420000. An empty text
            // gives 0.
            for (size_t i = 0; i < 4; ++i)
                v = (v << 8) | (i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0u);
            value = v;
            return true;
        }
        case TDatixConstKind::None: break;
    }
    return false;
}

}  // namespace

bool DatixConstFromText(TDatixConstKind kind, int32_t fwVer, std::string_view text, uint32_t& value) {
    bool kept = false;
    return ReadConst(kind, fwVer, text, value, kept);
}

TTypedOutcome DatixTakeConstText(TDatixConstKind kind, int32_t fwVer, std::string_view text, uint32_t& value) {
    bool kept = false;
    if (!ReadConst(kind, fwVer, text, value, kept))
        return {TTypedTake::Unreadable, StrReplace(LngText(nullptr, "DATIX/SensForm/ConstNotRead"), "%s", text, true)};
    if (!kept) return {};
    uint32_t min = 0;
    uint32_t max = 0;
    // The range ends are given as stored bits so that DatixConstToText writes them in the kind's
    // own format: 0x8000 reads -32768 as Int16 and -327.68 as Fixed16 with scale 100. Bytes4 does
    // not get here, since it leaves `kept` false.
    switch (kind) {
        case TDatixConstKind::Int16:
        case TDatixConstKind::Fixed16:
            min = 0x8000;
            max = 0x7FFF;
            break;
        case TDatixConstKind::Int32:
            min = 0x80000000u;
            max = 0x7FFFFFFFu;
            break;
        case TDatixConstKind::Float32:
            min = std::bit_cast<uint32_t>(-FLT_MAX);
            max = std::bit_cast<uint32_t>(FLT_MAX);
            break;
        default: break;
    }
    return TypedKept(text, DatixConstToText(kind, fwVer, min), DatixConstToText(kind, fwVer, max),
                     DatixConstToText(kind, fwVer, value));
}

std::string DatixConstToText(TDatixConstKind kind, int32_t fwVer, uint32_t value) {
    switch (kind) {
        case TDatixConstKind::Int16: return std::to_string(Low16(value));
        case TDatixConstKind::Fixed16:
            return FloatToStrFixed(static_cast<double>(Low16(value)) / DatixFixedScale(fwVer), 15, 2);
        case TDatixConstKind::Int32: return std::to_string(static_cast<int32_t>(value));
        case TDatixConstKind::Float32: {
            const float f = std::bit_cast<float>(value);
            // Bits that are no finite number stay readable and typeable as hex.
            if (!std::isfinite(f)) return DatixConstHexText(kind, value);
            return FloatToStrGeneral(f, 8);
        }
        case TDatixConstKind::Bytes4: {
            std::string bytes;
            for (int shift = 24; shift >= 0; shift -= 8) {
                const char c = static_cast<char>((value >> shift) & 0xFF);
                // Bytes behind a zero are not shown: 0x41004200 shows "A", and reading that back
                // gives 0x41000000.
                if (c == 0) break;
                bytes.push_back(c);
            }
            return DatixAnsiToText(bytes);
        }
        case TDatixConstKind::None: break;
    }
    return {};
}

std::string DatixConstHexText(TDatixConstKind kind, uint32_t value) {
    if (kind == TDatixConstKind::None) return {};
    if (DatixConstIs32(kind)) return "#" + IntToHexStrAnsi(value, 8);
    return "#" + IntToHexStrAnsi(value & 0xFFFF, 4);
}

bool DatixConstStep(TDatixConstKind kind, int32_t fwVer, uint32_t& value) {
    switch (kind) {
        case TDatixConstKind::Int16:
        case TDatixConstKind::Int32: value = 1; return true;
        case TDatixConstKind::Fixed16: value = static_cast<uint32_t>(DatixFixedScale(fwVer)); return true;
        case TDatixConstKind::Float32: value = std::bit_cast<uint32_t>(1.0f); return true;
        default: return false;
    }
}
