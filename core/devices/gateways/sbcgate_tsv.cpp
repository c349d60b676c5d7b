/*
 * Edits and reads a single delimited text line held in a plain string. Writers split the line into
 * fields, replace one and join it again, while readers walk the delimiters in place. Counting
 * treats a final delimiter as closing the last field: "a", tab, "b", tab counts two fields
 * although splitting gives three pieces. Nothing is kept between calls, and the number parsers
 * report failure so that the caller's default can take over.
 */
#include "core/devices/gateways/sbcgate_tsv.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "core/platform/code_page.h"

namespace {

// Every field between the delimiters, an empty one after a closing delimiter included.
std::vector<std::string> SplitFields(std::string_view Line, char Delim) {
    std::vector<std::string> fields;
    if (Line.empty()) return fields;
    size_t start = 0;
    for (size_t end = Line.find(Delim); end != std::string_view::npos; end = Line.find(Delim, start)) {
        fields.emplace_back(Line.substr(start, end - start));
        start = end + 1;
    }
    fields.emplace_back(Line.substr(start));
    return fields;
}

bool ParseHex(std::string_view digits, int32_t& value) {
    if (digits.empty()) return false;
    uint64_t v = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
    // The whole text must be consumed. 100000000 needs 33 bits and fails the range test, while
    // FFFFFFFF passes and becomes -1.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || v > 0xFFFFFFFFu) return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

bool ParseDecimal(std::string_view text, int32_t& value) {
    // from_chars accepts no plus sign, so one is dropped first; the inner test keeps "+-5" from
    // being read as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('+') || text.starts_with('-')) return false;
    }
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

int32_t TSVFieldCount(std::string_view Line, char Delim) {
    if (Line.empty()) return 0;
    return 1 + static_cast<int32_t>(std::count(Line.begin(), Line.end() - 1, Delim));
}

int32_t TSVLineStart(std::string& Line, std::string_view First, char Delim) {
    Line.clear();
    TSVSetField(Line, 0, First, Delim);
    return TSVFieldCount(Line, Delim);
}

int32_t TSVSetField(std::string& Line, int32_t Index, std::string_view Value, char Delim) {
    std::vector<std::string> fields = SplitFields(Line, Delim);
    std::string value = TSVOneLine(Value);
    std::replace(value.begin(), value.end(), Delim, ' ');
    // Appending writes the field after the last one the line counts.
    const size_t at = static_cast<size_t>(Index < 0 ? TSVFieldCount(Line, Delim) : Index);
    // Index 4 on a two-field line grows it to five fields, the new ones empty.
    if (fields.size() <= at) fields.resize(at + 1);
    fields[at] = std::move(value);
    Line.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) Line += Delim;
        Line += fields[i];
    }
    return Index;
}

int32_t TSVSetIntField(std::string& Line, int32_t Index, int64_t Value, char Delim) {
    return TSVSetField(Line, Index, std::to_string(Value), Delim);
}

int32_t TSVSetHexField(std::string& Line, int32_t Index, uint32_t Value, char Delim, int32_t Digits) {
    char digits[16];
    // The clamp limits the text to "0x", eight digits and the terminator, 11 characters, which
    // fits the buffer.
    std::snprintf(digits, sizeof digits, "0x%0*X", std::clamp(Digits, 0, 8), static_cast<unsigned>(Value));
    return TSVSetField(Line, Index, digits, Delim);
}

std::string TSVGetField(std::string_view Line, int32_t Index, std::string_view Default, char Delim) {
    if (Index < 0 || Index >= TSVFieldCount(Line, Delim)) return std::string(Default);
    size_t start = 0;
    // An Index below the field count guarantees that this many delimiters exist, so find cannot
    // give npos here; npos + 1 would wrap to 0.
    for (int32_t i = 0; i < Index; ++i) start = Line.find(Delim, start) + 1;
    const size_t end = Line.find(Delim, start);
    return std::string(Line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

int32_t TSVGetIntField(std::string_view Line, int32_t Index, int32_t Default, char Delim) {
    const std::string field = TSVGetField(Line, Index, "", Delim);
    const std::string_view text = field;
    int32_t value = Default;
    bool ok = false;
    if (text.starts_with("0x")) ok = ParseHex(text.substr(2, 9), value);
    else if (text.starts_with("$")) ok = ParseHex(text.substr(1), value);
    else ok = ParseDecimal(text, value);
    // ParseDecimal can store a partial number before it fails ("12a" leaves 12 in value), so
    // Default is chosen again here.
    return ok ? value : Default;
}

std::string TSVLeftChars(std::string_view text, size_t count) {
    if (text.size() <= count) return std::string(text);  // never more characters than bytes
    const std::u16string chars = Utf8ToUtf16(text);
    if (chars.size() <= count) return std::string(text);
    size_t keep = count;
    // A cut between the halves of a surrogate pair would leave half a character.
    if (keep > 0 && chars[keep - 1] >= 0xD800 && chars[keep - 1] <= 0xDBFF) --keep;
    // With count 1 and a text that begins with a surrogate pair, keep has dropped to 0 and the
    // result is empty.
    return Utf16ToUtf8(std::u16string_view(chars).substr(0, keep));
}

std::string TSVOneLine(std::string_view text) {
    std::string line(text);
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}
