#include "core/setup/typed_byte_texts.h"

#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

namespace {

bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
bool IsKeepMark(char c) { return c == 'X' || c == 'x'; }

// Bytes of the UTF-8 character that starts at i (1 for a broken sequence).
size_t CharLength(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return i + n <= s.size() ? n : 1;
}

// An ASCII character is held by every code page the bytes are kept in.
bool Held(const TTypedCharHeld& held, std::string_view oneChar) {
    if (oneChar.size() == 1 && static_cast<unsigned char>(oneChar[0]) < 0x80) return true;
    return held && held(oneChar);
}

}  // namespace

TTypedHexScan ScanTypedHexText(std::string_view text, bool withFormat, const TTypedCharHeld& held) {
    TTypedHexScan scan;
    std::optional<size_t> pending;  // the first digit of a pair
    bool inMakro = false;
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharLength(text, i);
        const char c = text[i];
        const size_t at = i;
        i += length;
        if (inMakro) {
            // A specifier character keeps the macro open; any other character is its type.
            if (!Held(held, text.substr(at, length))) return {at, scan.Bytes};
            ++scan.Bytes;
            inMakro = length == 1 && IsFormatSpecChar(c);
            continue;
        }
        if (withFormat && c == '%') {
            // The reader drops a digit left before a macro.
            if (pending) return {*pending, scan.Bytes};
            ++scan.Bytes;
            inMakro = true;
            continue;
        }
        if (length == 1 && IsBlankChar(c)) continue;
        if (length > 1 || (!IsUpperHexDigit(c) && !IsKeepMark(c))) return {at, scan.Bytes};
        if (!pending) {
            pending = at;
            continue;
        }
        // "XX" keeps a byte, two digits make one; a digit beside an "X" is neither.
        if (IsKeepMark(text[*pending]) != IsKeepMark(c)) return {*pending, scan.Bytes};
        ++scan.Bytes;
        pending.reset();
    }
    if (pending) scan.Fault = pending;
    return scan;
}

std::optional<TTypedEscFault> ScanTypedEscText(std::string_view text, const TTypedCharHeld& held, bool zeroRefused) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharLength(text, i);
        if (length > 1) {
            if (!Held(held, text.substr(i, length))) return TTypedEscFault{i, length, TTypedEscFaultKind::NotHeld};
            i += length;
            continue;
        }
        if (text[i] != '\\' || i + 1 >= text.size()) {
            ++i;
            continue;
        }
        if (text[i + 1] != 'x') {
            // Any other escaped character stands for itself (itself checked as a character).
            ++i;
            if (CharLength(text, i) == 1) ++i;
            continue;
        }
        const bool pair = i + 3 < text.size() && HexDigitValue(text[i + 2]) >= 0 && HexDigitValue(text[i + 3]) >= 0;
        if (!pair) {
            size_t end = i + 2;
            while (end < text.size() && end < i + 4 && !IsBlankChar(text[end]) && text[end] != '\\')
                end += CharLength(text, end);
            return TTypedEscFault{i, end - i, TTypedEscFaultKind::Escape};
        }
        if (zeroRefused && HexDigitValue(text[i + 2]) == 0 && HexDigitValue(text[i + 3]) == 0)
            return TTypedEscFault{i, 4, TTypedEscFaultKind::Zero};
        i += 4;
    }
    return std::nullopt;
}

std::string TypedWordAt(std::string_view text, size_t at) {
    size_t start = at;
    while (start > 0 && !IsBlankChar(text[start - 1])) --start;
    size_t end = at;
    while (end < text.size() && !IsBlankChar(text[end])) ++end;
    return std::string(text.substr(start, end - start));
}

TTypedOutcome TypedPieceNotRead(const char* key, std::string_view piece) {
    // The typed piece goes in last, so that a "%" in it is never taken for a placeholder.
    return {TTypedTake::Unreadable, StrReplace(LngText(nullptr, key), "%s", piece, true)};
}
