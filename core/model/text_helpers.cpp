/*
 * Splits attribute lists into name and value pairs and writes them back, reads integers with a
 * fallback, picks bracketed items by bit mask, replaces text and supplies unit signs. Both
 * attribute lookups go through GetAttrValue, which parses the whole list again on each call. The
 * routines share no state, so they can be called in any order.
 */
#include "core/model/text_helpers.h"

#include <charconv>
#include <vector>

namespace {

struct Attribute {
    std::string name;
    std::string value;
};

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
// count as blanks.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// Each round takes at least one character, so the loop ends even on a lone "=" (an attribute with
// an empty name). The text a="x y" b=1 c gives a with "x y", b with "1" and c with an empty value.
// Quoted values have no escape for a quote.
std::vector<Attribute> ParseAttributes(std::string_view text) {
    std::vector<Attribute> list;
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        Attribute a;
        while (i < text.size() && !IsBlank(text[i]) && text[i] != '=') a.name += text[i++];
        if (i < text.size() && text[i] == '=') {
            ++i;
            if (i < text.size() && text[i] == '"') {
                const size_t close = text.find('"', i + 1);
                // An unclosed quote takes the rest of the text as its value.
                const size_t end = close == std::string_view::npos ? text.size() : close;
                a.value = std::string(text.substr(i + 1, end - i - 1));
                i = close == std::string_view::npos ? text.size() : close + 1;
            } else {
                while (i < text.size() && !IsBlank(text[i])) a.value += text[i++];
            }
        }
        list.push_back(std::move(a));
    }
    return list;
}

// UTF-16 code units of a UTF-8 text, the way lengths of texts are counted.
int Utf16Length(std::string_view s) {
    int n = 0;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) add nothing, so a two-byte letter counts 1 and a four-byte
        // character 2.
        if ((u & 0xC0) != 0x80) ++n;
        if (u >= 0xF0) ++n;  // a surrogate pair
    }
    return n;
}

}  // namespace

int32_t StrToIntDefHash(std::string_view s, int32_t defaultValue) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && (s[i] == '$' || s[i] == '#')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    const char* first = s.data() + i;
    const char* last = s.data() + s.size();
    // A prefix without digits ("$") or a second sign ("$-5") gives the default.
    if (first == last || *first == '-' || *first == '+') return defaultValue;
    uint64_t magnitude = 0;
    const auto res = std::from_chars(first, last, magnitude, base);
    // The digits must reach the end of the text: "12 " and "12a" give the default.
    if (res.ec != std::errc() || res.ptr != last) return defaultValue;
    if (base == 16) {
        // Hexadecimal texts give the 32 bits as they stand ("$FFFFFFFF" is -1).
        if (magnitude > 0xFFFFFFFFu) return defaultValue;
        const auto bits = static_cast<uint32_t>(magnitude);
        // Negated as unsigned, where wrapping is defined: "-$1" becomes 0xFFFFFFFF, which is -1.
        return static_cast<int32_t>(negative ? 0u - bits : bits);
    }
    // The negative side reaches one further, so -2147483648 passes while 2147483648 gives the
    // default.
    if (magnitude > (negative ? 2147483648u : 2147483647u)) return defaultValue;
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
}

void GetAttrValue(std::string_view text, int& index, std::string& name, std::string& value) {
    const auto list = ParseAttributes(text);
    value.clear();
    // Names compare case-sensitively and the first of duplicates wins. In the lookup by position
    // below, an index out of range leaves `name` and `value` empty.
    if (!name.empty()) {
        index = -1;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].name == name) {
                index = static_cast<int>(i) + 1;
                value = list[i].value;
                return;
            }
        }
        return;
    }
    if (index >= 1 && static_cast<size_t>(index) <= list.size()) {
        name = list[static_cast<size_t>(index) - 1].name;
        value = list[static_cast<size_t>(index) - 1].value;
    }
}

std::string GetAttrValueByName(std::string_view text, std::string_view name) {
    // An empty name would switch GetAttrValue to lookup by position.
    if (name.empty()) return {};
    int index = 0;
    std::string n(name);
    std::string value;
    GetAttrValue(text, index, n, value);
    return value;
}

int AddAttrText(std::string& s, std::string_view name, std::string_view value) {
    if (!s.empty()) s += ' ';
    s.append(name);
    s += "=\"";
    s.append(value);
    s += '"';
    return Utf16Length(s);
}

std::string FilterBracketItems(uint32_t mask, std::string_view text) {
    std::string out;
    size_t start = 0;
    for (unsigned bit = 0; start < text.size(); ++bit) {
        const size_t close = text.find(']', start);
        if (close == std::string_view::npos) break;
        // The bit test comes first because shifting by 32 or more is undefined; items after the
        // 32nd are dropped. Mask 5 over "[a][b][c]" gives "[a][c]".
        if (bit < 32 && (mask >> bit & 1u) != 0) out.append(text.substr(start, close - start + 1));
        start = close + 1;
    }
    return out;
}

std::string StrReplace(std::string_view source, std::string_view pattern, std::string_view replacement,
                       bool all) {
    // An empty pattern would match at `start` forever without moving it on.
    if (pattern.empty()) return std::string(source);
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t hit = source.find(pattern, start);
        if (hit == std::string_view::npos) break;
        out.append(source.substr(start, hit - start));
        out.append(replacement);
        start = hit + pattern.size();
        if (!all) break;
    }
    out.append(source.substr(start));
    return out;
}

std::string OhmSignText() {
    return "\u03A9";
}

std::string MicroSignText() {
    return "\u00B5";
}

std::string MiredUnitText() {
    return "\u00B5rd";
}
