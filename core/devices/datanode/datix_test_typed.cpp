#include "core/devices/datanode/datix_test_typed.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/devices/datanode/datix_test_cmds.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/model/escaped_texts.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

namespace {

// More than any frame carries: enough to tell a cut.
constexpr int kHexReadMax = 200;
constexpr std::string_view kHexSeparators = " \t,;:-.";

std::string Say(const char* key, std::string_view typed) {
    return StrReplace(LngText(nullptr, key), "%s", typed, true);
}

std::string HexBytes(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::array<uint8_t, kHexReadMax> buf{};
    const int n = HexTextToBytes(upper, buf, true, kHexReadMax);
    return {buf.begin(), buf.begin() + std::max(n, 0)};
}

// The node's bytes of an escaped text; `ok` false when a character is none of its code page.
std::string TextBytes(std::string_view text, bool* ok = nullptr) {
    const std::string ansi = DatixTextToAnsi(text);
    // The conversion puts "?" for a character the code page lacks.
    if (ok) *ok = std::ranges::count(ansi, '?') == std::ranges::count(text, '?');
    return UnescapeText(ansi);
}

// Reads as the hex parser reads: digits, X, separators and format specifiers. `halfByte` is set
// when the text ends in a digit without its pair (the parser drops it).
bool HexReads(std::string_view text, bool& halfByte) {
    bool inSpec = false;
    bool pending = false;
    for (const char c : text) {
        if (inSpec) {
            inSpec = IsFormatSpecChar(c);
        } else if (c == '%') {
            inSpec = true;
            pending = false;
        } else if (HexDigitValue(c) >= 0 || c == 'X' || c == 'x') {
            pending = !pending;
        } else if (kHexSeparators.find(c) == std::string_view::npos) {
            return false;
        }
    }
    halfByte = pending;
    return true;
}

// The shortest start of the typed text that gives the kept bytes: the field keeps the user's own
// writing (escapes, quotes, blanks) up to the cut.
template <typename BytesOf>
std::string TypedStart(std::string_view text, const std::string& kept, BytesOf bytesOf) {
    for (size_t n = 0; n < text.size(); ++n) {
        if ((static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) continue;  // inside a UTF-8 character
        if (bytesOf(text.substr(0, n)).starts_with(kept)) return std::string(text.substr(0, n));
    }
    return std::string(text);
}

TTypedOutcome Cut(std::string_view typed, size_t had, size_t most, const std::string& shown) {
    std::string text = LngText(nullptr, "DATIX/ObjData/State/TypedCut");
    // The typed text goes in last, so that a '%' in it is never taken for a placeholder.
    text = StrReplace(text, "%2", std::to_string(had), true);
    text = StrReplace(text, "%3", std::to_string(most), true);
    text = StrReplace(text, "%4", shown, true);
    text = StrReplace(text, "%1", typed, true);
    return {TTypedTake::Kept, std::move(text), shown};
}

// Keeps at most `most` of the bytes; a cut is said with the start of the text that gives the rest.
template <typename BytesOf>
TTypedOutcome Keep(std::string_view text, std::string bytes, size_t most, std::vector<uint8_t>& out, BytesOf bytesOf) {
    const size_t had = bytes.size();
    bytes.resize(std::min(had, most));
    out.assign(bytes.begin(), bytes.end());
    if (had <= most) return {};
    return Cut(text, had, most, TypedStart(text, bytes, bytesOf));
}

}  // namespace

TTypedOutcome DatixTakeFrameText(std::string_view text, bool isHex, std::vector<uint8_t>& frame) {
    frame.clear();
    if (!isHex) {
        bool ok = true;
        std::string bytes = TextBytes(text, &ok);
        if (!ok) return {TTypedTake::Unreadable, Say("DATIX/ObjData/State/TextNotSent", text)};
        return Keep(text, std::move(bytes), kDatixCmdMaxData, frame, [](std::string_view t) { return TextBytes(t); });
    }
    bool halfByte = false;
    if (!HexReads(text, halfByte)) return {TTypedTake::Unreadable, Say("DATIX/ObjData/State/FrameNotHex", text)};
    const std::string bytes = HexBytes(text);
    TTypedOutcome outcome = Keep(text, bytes, kDatixCmdMaxData, frame, HexBytes);
    if (outcome.Take != TTypedTake::Taken || !halfByte) return outcome;
    if (bytes.empty()) return {TTypedTake::Unreadable, Say("DATIX/ObjData/State/FrameNotHex", text)};
    // A digit without its pair is no byte: the frame goes without it, and says so.
    const std::string shown = TypedStart(text, bytes, HexBytes);
    std::string said = LngText(nullptr, "DATIX/ObjData/State/HalfByte");
    said = StrReplace(said, "%2", shown, true);
    said = StrReplace(said, "%1", text, true);
    return {TTypedTake::Kept, std::move(said), shown};
}

TTypedOutcome DatixTakeNewValueText(std::string_view text, int32_t varType, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (DatixVarIsText(varType)) {
        bool ok = true;
        std::string typed = TextBytes(text, &ok);
        if (!ok) return {TTypedTake::Unreadable, Say("DATIX/ObjData/State/TextNotSent", text)};
        return Keep(text, std::move(typed), static_cast<size_t>(varType), bytes,
                    [](std::string_view t) { return TextBytes(t); });
    }
    if (!DatixVarIsNumeric(varType)) return {};
    uint32_t v = 0;
    TTypedOutcome outcome = DatixTakeVarValue(v, varType, text);
    if (outcome.Read())
        bytes = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                 static_cast<uint8_t>(v)};
    return outcome;
}
