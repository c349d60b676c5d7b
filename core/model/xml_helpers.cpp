/*
 * Writes and reads the values in XML nodes and attributes, and scrambles or restores pass texts.
 * Writers check the name, format the value and go through XmlAddAttribute. Most typed readers go
 * through FromSource, which fetches the text and hands it to a parser together with the default,
 * so missing or unreadable data ends in the caller's default. The number and date parsers accept
 * several notations, among them the "#" forms that the writers here produce.
 */
#include "core/model/xml_helpers.h"

#include <array>
#include <bit>
#include <charconv>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/model/hex_texts.h"
#include "core/model/program_context.h"
#include "core/model/radio_constants.h"
#include "core/model/text_helpers.h"
#include "core/platform/code_page.h"

namespace {

// Bytes from 0x80 up count as name characters, so multi-byte UTF-8 letters pass without being
// decoded.
constexpr bool IsNameStartChar(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_' || ch == ':' || ch >= 0x80;
}

constexpr bool IsNameChar(unsigned char ch) {
    return IsNameStartChar(ch) || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
}

// IsNameChar of every byte: every node and attribute written is checked.
constexpr std::array<bool, 256> kNameChars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<size_t>(c)] = IsNameChar(static_cast<unsigned char>(c));
    return table;
}();

bool IsXmlName(std::string_view name) {
    if (name.empty() || !IsNameStartChar(static_cast<unsigned char>(name.front()))) return false;
    for (const char c : name)
        if (!kNameChars[static_cast<unsigned char>(c)]) return false;
    return true;
}

// A string_view need not end in a NUL, but pugixml takes names as terminated strings, hence the
// copy.
std::string NameZ(std::string_view name) { return std::string(name); }

// The first attribute named `name` (what node.attribute() finds, without a terminated copy
// of the name).
pugi::xml_attribute FindAttribute(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute())
        if (XmlNameIs(attr.name(), name)) return attr;
    return {};
}

// The attribute's text, or the node's own text for an empty name; nothing when missing.
// `scratch` holds the text when the node's text comes in pieces.
bool SourceText(pugi::xml_node node, std::string_view name, std::string& scratch, std::string_view& text) {
    // The resulting view points into the document or into `scratch`, so both must stay unchanged
    // while it is used.
    if (!node) return false;
    if (name.empty()) {
        text = XmlNodeTextView(node, scratch);
        return true;
    }
    const pugi::xml_attribute attr = FindAttribute(node, name);
    if (!attr) return false;
    text = attr.value();
    return true;
}

// A plain decimal of at most nine digits, with an optional minus: the one form the files
// write for numbers, read without the general rules below (which give the same value).
bool PlainDecimal(std::string_view s, int32_t& value) {
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    // Nine digits reach at most 999999999, so the sum below cannot overflow. A lone "-" is empty
    // by now and is refused.
    if (s.empty() || s.size() > 9) return false;
    int32_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

// Integer text the way the stored files were written: decimal, or hexadecimal after "$".
bool TryStrToInt(std::string_view s, int32_t& value) {
    const int32_t a = StrToIntDefHash(s, INT32_MIN);
    // A result of INT32_MIN may be the default or a real value. A second run with another default
    // tells them apart: only a failed conversion returns both defaults.
    if (a == INT32_MIN && StrToIntDefHash(s, INT32_MAX) == INT32_MAX) return false;
    value = a;
    return true;
}

// All of the text as hexadecimal digits (either case), as std::from_chars reads it: false when
// empty, for any other character, or past 64 bits.
bool TryHexToUInt64(std::string_view s, uint64_t& value) {
    if (s.empty()) return false;
    uint64_t v = 0;
    for (const char c : s) {
        const int digit = HexDigitValue(c);
        // Once the top four bits are in use, another shift would lose them. Leading zeros do not
        // count towards this limit.
        if (digit < 0 || (v >> 60) != 0) return false;
        v = v << 4 | static_cast<uint64_t>(digit);
    }
    value = v;
    return true;
}

// Computes the next 16-bit key from the last key and the last plain character, wrapping at 65536.
// Scramble and Restore must run the same steps, or stored texts can no longer be read.
uint16_t ChainStep(uint16_t previous, uint16_t previousChar) {
    return static_cast<uint16_t>(((previous ^ radio_constants::kPassTextScrambleMask) +
                                  radio_constants::kPassTextScrambleAddend + previousChar) &
                                 0xFFFF);
}

std::u16string Scramble(const std::u16string& plain) {
    const auto n = static_cast<uint32_t>(plain.size());
    // The header carries the length in its thousands and a random part below 500: two characters
    // give 2000 to 2499. With 16 bits it can hold lengths up to 65 (at most 65499), so callers
    // must limit the text first.
    const auto header = static_cast<uint16_t>(Ctx().Random(65535) % 500 + 1000 * n);
    std::string out = IntToHexStrAnsi(header, 4);
    uint16_t chain = header;
    uint16_t previousChar = 0;
    // Texts under six characters are padded with spaces. The header keeps the real length, so "ab"
    // becomes 28 digits, of which Restore reads the first 12.
    for (size_t i = 0; i < 6 || i < plain.size(); ++i) {
        const uint16_t ch = i < plain.size() ? plain[i] : u' ';
        const uint16_t e = ChainStep(chain, previousChar);
        out += IntToHexStrAnsi(static_cast<uint16_t>(e ^ ch), 4);
        chain = e;
        previousChar = ch;
    }
    return std::u16string(out.begin(), out.end());
}

std::u16string Restore(const std::u16string& scrambled) {
    auto hex4 = [&](size_t pos, uint16_t& value) {
        uint64_t v = 0;
        // Reading past the end fails here, which lets Restore stop at a cut-off text.
        if (pos + 4 > scrambled.size()) return false;
        std::string digits;
        for (size_t i = pos; i < pos + 4; ++i) {
            // Without this test the narrowing below would turn U+0131 into the digit "1".
            if (scrambled[i] > 0x7F) return false;
            digits += static_cast<char>(scrambled[i]);
        }
        if (!TryHexToUInt64(digits, v)) return false;
        value = static_cast<uint16_t>(v);
        return true;
    };
    uint16_t header = 0;
    // Scramble makes no header with a remainder of 500 or more, so 2700, for example, marks a text
    // that did not come from it.
    if (!hex4(0, header) || header % 1000 >= 500) return {};
    const int n = header / 1000;
    std::u16string plain;
    uint16_t chain = header;
    uint16_t previousChar = 0;
    size_t pos = 4;
    for (int i = 0; i < n; ++i, pos += 4) {
        uint16_t c = 0;
        // A damaged or shortened text yields the characters restored up to that point.
        if (!hex4(pos, c)) break;
        const uint16_t e = ChainStep(chain, previousChar);
        const auto ch = static_cast<char16_t>(e ^ c);
        plain += ch;
        // The next key depends on the plain character just found, so decoding has to run from left
        // to right.
        previousChar = ch;
        chain = e;
    }
    return plain;
}

}  // namespace

pugi::xml_node XmlAddChildNode(pugi::xml_node parent, std::string_view name, std::string_view text) {
    // A null parent or a bad name gives an empty node and leaves the document unchanged. Callers
    // can test the result.
    if (!parent || !IsXmlName(name)) return {};
    pugi::xml_node node = parent.append_child(NameZ(name).c_str());
    // A text is written up to a NUL it may hold, as a terminated copy of it would be.
    if (node && !text.empty()) node.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
    return node;
}

pugi::xml_attribute XmlAddAttribute(pugi::xml_node node, std::string_view name, std::string_view value) {
    if (!node || node.type() != pugi::node_element || !IsXmlName(name)) return {};
    // An existing attribute is overwritten, because XML allows a name once per element.
    pugi::xml_attribute attr = FindAttribute(node, name);
    if (!attr) attr = node.append_attribute(NameZ(name).c_str());
    if (attr) attr.set_value(value.data(), value.size());
    return attr;
}

pugi::xml_attribute XmlAddAttributeInt(pugi::xml_node node, std::string_view name, bool hex, int32_t value) {
    char buf[16];
    if (!hex) {
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        return XmlAddAttribute(node, name, std::string_view(buf, static_cast<size_t>(end - buf)));
    }
    buf[0] = '#';
    // The unsigned cast writes negative numbers as their 32-bit pattern: -1 becomes "#FFFFFFFF"
    // and 255 becomes "#FF".
    const auto [end, ec] = std::to_chars(buf + 1, buf + sizeof buf, static_cast<uint32_t>(value), 16);
    for (char* c = buf + 1; c < end; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return XmlAddAttribute(node, name, std::string_view(buf, static_cast<size_t>(end - buf)));
}

pugi::xml_attribute XmlAddAttributeBool(pugi::xml_node node, std::string_view name, bool value) {
    return XmlAddAttribute(node, name, value ? "1" : "0");
}

pugi::xml_attribute XmlAddAttributeDate(pugi::xml_node node, std::string_view name, bool readable,
                                        TDateTime value) {
    char buf[32];
    if (readable) {
        const CalendarTime c = DateTimeToCalendar(value);
        // The double remainder keeps the year within 00 to 99 even when negative: -1 gives 99.
        // Century and milliseconds are dropped, so this form is less exact than the one below.
        std::snprintf(buf, sizeof buf, "%02d%02d%02d%02d%02d%02d", ((c.year % 100) + 100) % 100, c.month, c.day,
                      c.hour, c.minute, c.second);
    } else {
        // "#" and the 16 upper-case hexadecimal digits of the bits.
        uint64_t bits = std::bit_cast<uint64_t>(static_cast<double>(value));
        buf[0] = '#';
        // Filled from the last digit backwards, so small values keep their leading zeros and the
        // length stays 17 characters.
        for (int i = 16; i >= 1; --i, bits >>= 4) buf[i] = "0123456789ABCDEF"[bits & 15];
        buf[17] = '\0';
    }
    return XmlAddAttribute(node, name, buf);
}

std::string XmlNodeText(pugi::xml_node node) {
    // An element read with embedded texts holds its leading text as its own value.
    std::string text = node.type() == pugi::node_element ? node.value() : "";
    // Walked without recursion: a file nested a million deep is read, never a stack overflow.
    pugi::xml_node cur = node.first_child();
    while (cur) {
        const pugi::xml_node_type type = cur.type();
        // Comments and processing instructions add nothing to the text.
        if (type == pugi::node_pcdata || type == pugi::node_cdata) text += cur.value();
        if (type == pugi::node_element) {
            text += cur.value();
            if (cur.first_child()) {
                // Going down before moving on keeps document order: "x", a child holding "y", then
                // "z" gives "xyz".
                cur = cur.first_child();
                continue;
            }
        }
        while (cur != node && !cur.next_sibling()) cur = cur.parent();
        // Having climbed back to the starting node means the whole subtree is done. Its own
        // siblings are not visited.
        cur = cur == node ? pugi::xml_node() : cur.next_sibling();
    }
    return text;
}

// Avoids a copy when the text lies in one piece in the document; otherwise the pieces are joined
// in `scratch`. The view ends with whichever of the two holds it, so neither may change while it
// is in use.
std::string_view XmlNodeTextView(pugi::xml_node node, std::string& scratch) {
    const pugi::xml_node child = node.first_child();
    const bool element = node.type() == pugi::node_element;
    if (element && !child) return node.value();
    if (element && !*node.value() && !child.next_sibling() &&
        (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata))
        return child.value();
    scratch = XmlNodeText(node);
    return scratch;
}

pugi::xml_node XmlFindChildText(pugi::xml_node node, std::string_view name, std::string& text) {
    if (!node) return {};
    const pugi::xml_node child = node.child(NameZ(name).c_str());
    // When no child is found, `text` keeps its former content, so callers must test the returned
    // node.
    if (child) text = XmlNodeText(child);
    return child;
}

// Continues a walk begun with XmlFindChildText: pass the last returned node and the same name
// until the result is empty. `text` is untouched at the end of the walk.
pugi::xml_node XmlNextSiblingText(pugi::xml_node node, std::string_view name, std::string& text) {
    if (!node) return {};
    const pugi::xml_node next = node.next_sibling(NameZ(name).c_str());
    if (next) text = XmlNodeText(next);
    return next;
}

std::string XmlAttrStr(pugi::xml_node node, std::string_view name, std::string_view defaultValue) {
    if (!node) return std::string(defaultValue);
    const pugi::xml_attribute attr = FindAttribute(node, name);
    // An attribute that is present but empty gives an empty string, not the default. The number,
    // flag and date readers treat empty text differently.
    return attr ? std::string(attr.value()) : std::string(defaultValue);
}

namespace {

int32_t IntOfText(std::string_view text, int32_t defaultValue) {
    if (text.empty()) return defaultValue;
    int32_t value = 0;
    if (PlainDecimal(text, value)) return value;
    // "#" stands for "$"; StrToIntDefHash takes either.
    if (text.front() == '#' || text.front() == '$') return StrToIntDefHash(text, defaultValue);
    if (TryStrToInt(text, value)) return value;
    // Last attempt, as hexadecimal without a marker: "1A" fails as decimal and gives 26 here,
    // while "10" was already taken as ten.
    return StrToIntDefHash("$" + std::string(text), defaultValue);
}

int32_t HexOfText(std::string_view text, int32_t defaultValue) {
    if (text.empty()) return defaultValue;
    if (text.front() == '#' || text.front() == '$') return StrToIntDefHash(text, defaultValue);
    // Unmarked digits are hexadecimal here, so "10" gives 16, where IntOfText gives 10.
    return StrToIntDefHash("$" + std::string(text), defaultValue);
}

// The prefix must be given in lower case, since only the text is folded.
bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (size_t i = 0; i < lowerPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lowerPrefix[i]) return false;
    return true;
}

bool BoolOfText(std::string_view text, bool defaultValue) {
    if (text.empty()) return defaultValue;
    // The first character decides, so "10" is true. Words other than those beginning with "true"
    // or "false", such as "yes", give the default.
    if (text.front() == '1') return true;
    if (text.front() == '0') return false;
    if (StartsWithNoCase(text, "true")) return true;
    if (StartsWithNoCase(text, "false")) return false;
    return defaultValue;
}

TDateTime DateOfText(std::string_view text, TDateTime defaultValue) {
    if (!text.empty() && (text.front() == '#' || text.front() == '$')) {
        uint64_t bits = 0;
        // Bits with the sign set, meaning a negative date value, are refused along with unreadable
        // digits.
        if (!TryHexToUInt64(text.substr(1), bits) || static_cast<int64_t>(bits) < 0) return defaultValue;
        const double value = std::bit_cast<double>(bits);
        // A damaged file must not put an infinite or NaN date into the model.
        return std::isfinite(value) ? value : defaultValue;
    }
    // Groups of four digits that are missing or unreadable count as 0.
    auto part = [&](size_t pos) { return pos < text.size() ? StrToIntDefHash(text.substr(pos, 4), 0) : 0; };
    const int32_t first = part(0);
    const int32_t second = part(4);
    const int32_t third = part(8);
    // The groups hold year and month, day and hour, minute and second: 2403 gives year 2024, month
    // 3. Two-digit years are placed in 2000 to 2099, so an older date written in this form comes
    // back in that century.
    const CalendarTime c{2000 + first / 100, first % 100, second / 100, second % 100, third / 100, third % 100, 0};
    return TryCalendarToDateTime(c).value_or(defaultValue);
}

// The text of the attribute, or of the node for an empty name, as `read` gives it; the
// default when it is missing.
template <typename T, typename Read>
T FromSource(pugi::xml_node node, std::string_view name, T defaultValue, Read read) {
    // `scratch` has to live until `read` returns, as `text` may point into it. The parsers return
    // plain values, so no view outlives this call.
    std::string scratch;
    std::string_view text;
    return SourceText(node, name, scratch, text) ? read(text, defaultValue) : defaultValue;
}

}  // namespace

int32_t XmlAttrInt(pugi::xml_node node, std::string_view name, int32_t defaultValue) {
    if (name.empty()) return FromSource(node, name, defaultValue, IntOfText);
    return XmlAttrInt(node ? FindAttribute(node, name) : pugi::xml_attribute(), defaultValue);
}

// The text must not be null, because it is turned into a string_view, which measures its length.
int32_t XmlIntOfGeneralText(const char* text, int32_t defaultValue) { return IntOfText(text, defaultValue); }

int32_t XmlAttrHex(pugi::xml_node node, std::string_view name, int32_t defaultValue) {
    return FromSource(node, name, defaultValue, HexOfText);
}

bool XmlAttrBool(pugi::xml_node node, std::string_view name, bool defaultValue) {
    // An empty name gives the default here and does not select the node's own text, unlike in the
    // integer, hexadecimal and date readers.
    return name.empty() ? defaultValue : FromSource(node, name, defaultValue, BoolOfText);
}

TDateTime XmlAttrDate(pugi::xml_node node, std::string_view name, TDateTime defaultValue) {
    return FromSource(node, name, defaultValue, DateOfText);
}

TDateTime XmlAttrDate(pugi::xml_attribute attr, TDateTime defaultValue) {
    return attr ? DateOfText(attr.value(), defaultValue) : defaultValue;
}

// Counts UTF-16 units, as the scrambling does, so a character outside the basic plane counts
// twice. Ask this first, because ScramblePassText answers an overlong text with an empty one.
bool ScramblePassTextFits(std::string_view text) { return Utf8ToUtf16(text).size() <= kScramblePassMaxChars; }

std::string ScramblePassText(std::string_view text, bool decode) {
    const std::u16string chars = Utf8ToUtf16(text);
    // Decoding has no length check of its own: the header states how many characters to read, and
    // the loop stops at the end of the text.
    if (decode) return Utf16ToUtf8(Restore(chars));
    if (chars.size() > kScramblePassMaxChars) return {};
    // The random header seeds the key chain, so scrambling the same text again can give a
    // different result. Compare restored texts, not scrambled ones.
    return Utf16ToUtf8(Scramble(chars));
}
