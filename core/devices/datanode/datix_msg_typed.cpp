#include "core/devices/datanode/datix_msg_typed.h"

#include <optional>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/devices/datanode/datix_msg_forms.h"
#include "core/model/escaped_texts.h"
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

// Whether the node's code page holds the character (an ASCII one always does).
bool HeldByCodePage(std::string_view oneChar) {
    if (oneChar.size() == 1 && static_cast<unsigned char>(oneChar[0]) < 0x80) return true;
    return DatixTextToAnsi(oneChar) != "?";
}

// The blank-separated word of the text around `at`, which is what the user reads as the fault.
std::string WordAt(std::string_view text, size_t at) {
    size_t start = at;
    while (start > 0 && !IsBlankChar(text[start - 1])) --start;
    size_t end = at;
    while (end < text.size() && !IsBlankChar(text[end])) ++end;
    return std::string(text.substr(start, end - start));
}

TTypedOutcome NotRead(const char* key, std::string_view piece) {
    // The typed piece goes in last, so that a "%" in it is never taken for a placeholder.
    return {TTypedTake::Unreadable, StrReplace(LngText(nullptr, key), "%s", piece, true)};
}

// Bytes beyond a template's length: the first ones are kept and said; `shown` is the field's text of them.
TTypedOutcome KeptFirstBytes(std::string shown) {
    std::string text = StrReplace(LngText(nullptr, "ObjData/Msgs/DataTooLong"), "%1",
                                  std::to_string(kDatixMsgMaxData), true);
    return {TTypedTake::Kept, std::move(text), std::move(shown)};
}

struct THexScan {
    std::optional<size_t> Fault;  // where the text stops reading
    size_t Bytes = 0;             // the bytes the whole text gives
};

// Walks the hex form as DatixMsgFromHexForm reads it, without its length limit, and notes the
// first character that reading would skip or misread.
THexScan ScanHexForm(std::string_view text) {
    THexScan scan;
    std::optional<size_t> pending;  // the first digit of a pair
    bool inMakro = false;
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharLength(text, i);
        const char c = text[i];
        const size_t at = i;
        i += length;
        if (inMakro) {
            // A specifier character keeps the macro open; any other character is its type.
            if (length > 1 && !HeldByCodePage(text.substr(at, length))) return {at, scan.Bytes};
            ++scan.Bytes;
            inMakro = length == 1 && IsFormatSpecChar(c);
            continue;
        }
        if (c == '%') {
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

// The first escape of the text form that does not read, else the first character the node's
// code page cannot hold; nothing when the whole text reads.
struct TTextFault {
    size_t At = 0;
    size_t Length = 0;
    bool Escape = false;
};
std::optional<TTextFault> ScanTextForm(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharLength(text, i);
        if (length > 1) {
            if (!HeldByCodePage(text.substr(i, length))) return TTextFault{i, length, false};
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
            return TTextFault{i, end - i, true};
        }
        i += 4;
    }
    return std::nullopt;
}

}  // namespace

TTypedOutcome TakeDatixMsgHexForm(std::string_view typed, std::string& data) {
    const THexScan scan = ScanHexForm(typed);
    if (scan.Fault) return NotRead("ObjData/Msgs/DataHexNotRead", WordAt(typed, *scan.Fault));
    data = DatixMsgFromHexForm(typed, data);
    if (scan.Bytes <= static_cast<size_t>(kDatixMsgMaxData)) return {};
    return KeptFirstBytes(DatixMsgHexForm(data));
}

TTypedOutcome TakeDatixMsgTextForm(std::string_view typed, std::string& data) {
    if (const std::optional<TTextFault> fault = ScanTextForm(typed)) {
        const std::string_view piece = typed.substr(fault->At, fault->Length);
        if (fault->Escape) return NotRead("ObjData/Msgs/DataTextEscapeNotRead", piece);
        return NotRead("ObjData/Msgs/DataTextCharNotHeld", piece);
    }
    const std::string bytes = UnescapeText(DatixTextToAnsi(typed));
    data = DatixMsgFromTextForm(typed);
    if (bytes.size() <= static_cast<size_t>(kDatixMsgMaxData)) return {};
    bool hasZero = false;
    return KeptFirstBytes(DatixMsgTextForm(data, hasZero));
}
