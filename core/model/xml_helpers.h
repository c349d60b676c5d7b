#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

#include "core/platform/date_time.h"

// Building and reading the project file's XML. A null node or attribute stands for "none";
// none of these throws. The writers do nothing and give a null result when the node or the
// name is missing or the name is not a valid XML name.

// Creates the element `name` under `parent`, with a text node when `text` is not empty.
pugi::xml_node XmlAddChildNode(pugi::xml_node parent, std::string_view name, std::string_view text = {});
// Sets the attribute `name` of the element `node` to `value`.
pugi::xml_attribute XmlAddAttribute(pugi::xml_node node, std::string_view name, std::string_view value);
// Decimal, or with `hex` "#" and the hexadecimal digits without leading zeros.
pugi::xml_attribute XmlAddAttributeInt(pugi::xml_node node, std::string_view name, bool hex, int32_t value);
// "1" or "0".
pugi::xml_attribute XmlAddAttributeBool(pugi::xml_node node, std::string_view name, bool value);
// Readable "yymmddhhnnss", or raw "#" and the 64 bits of the date value as 16 hexadecimal digits.
pugi::xml_attribute XmlAddAttributeDate(pugi::xml_node node, std::string_view name, bool readable,
                                        TDateTime value);

// Whether the terminated name `stored` (of a node or attribute) is `name` (up to a NUL in it,
// as a terminated copy of it would be), without measuring `stored` first.
inline bool XmlNameIs(const char* stored, std::string_view name) {
    for (const char c : name) {
        if (c == '\0') break;
        if (*stored != c) return false;
        ++stored;
    }
    return *stored == '\0';
}

// The same for a terminated `name`, without measuring it first.
inline bool XmlNameIs(const char* stored, const char* name) {
    for (; *name; ++name, ++stored)
        if (*stored != *name) return false;
    return *stored == '\0';
}

// All text below the node, in document order (with an element's own value: the leading text
// of a document read with pugi::parse_embed_pcdata).
std::string XmlNodeText(pugi::xml_node node);
// The same text without a copy when it is one piece of the document; otherwise it is put
// together in `scratch`. The view lasts as long as the document and `scratch`.
std::string_view XmlNodeTextView(pugi::xml_node node, std::string& scratch);
// The first direct child element named `name` and its text; a null node and `text`
// unchanged when there is none.
pugi::xml_node XmlFindChildText(pugi::xml_node node, std::string_view name, std::string& text);
// The next following sibling element named `name` and its text; a null node when none.
pugi::xml_node XmlNextSiblingText(pugi::xml_node node, std::string_view name, std::string& text);

// The attribute's text; the default when the node or the attribute is missing.
std::string XmlAttrStr(pugi::xml_node node, std::string_view name, std::string_view defaultValue);
// A name fixed in the code, as a template argument: compared with the stored names character by
// character against constants, with nothing to measure or to load.
template <size_t L>
struct XmlFixedName {
    char text[L];
    constexpr XmlFixedName(const char (&name)[L]) {  // NOLINT(google-explicit-constructor): written as a literal
        for (size_t i = 0; i < L; ++i) text[i] = name[i];
    }
};

// Whether the terminated name `stored` is the fixed name. Stops at the first character that
// differs (the terminator of a shorter `stored` among them), so it never reads past `stored`.
template <XmlFixedName Name>
inline bool XmlNameIs(const char* stored) {
    constexpr size_t length = sizeof(Name.text) - 1;
    for (size_t i = 0; i < length; ++i)
        if (stored[i] != Name.text[i]) return false;
    return stored[length] == '\0';
}

namespace xml_helpers_detail {
template <XmlFixedName Name, size_t I, size_t N>
inline bool TakeIfNamed(const char* stored, pugi::xml_attribute attr, std::array<pugi::xml_attribute, N>& found,
                        uint32_t& missing) {
    if (!(missing >> I & 1u) || !XmlNameIs<Name>(stored)) return false;
    found[I] = attr;
    missing &= ~(1u << I);
    return true;
}

template <XmlFixedName... Names, size_t... I>
inline std::array<pugi::xml_attribute, sizeof...(Names)> FindAttributes(pugi::xml_node node,
                                                                        std::index_sequence<I...>) {
    constexpr size_t n = sizeof...(Names);
    std::array<pugi::xml_attribute, n> found{};
    // One bit per name still looked for: testing a found attribute would cost a call each time.
    uint32_t missing = (1u << n) - 1;
    for (pugi::xml_attribute attr = node.first_attribute(); attr && missing != 0; attr = attr.next_attribute()) {
        const char* stored = attr.name();
        (TakeIfNamed<Names, I>(stored, attr, found, missing) || ...);
    }
    return found;
}
}  // namespace xml_helpers_detail

// The first attribute of each of the names, found in one pass over the node's attributes
// (what node.attribute() finds for each name); null attributes for names the node lacks.
template <XmlFixedName... Names>
std::array<pugi::xml_attribute, sizeof...(Names)> XmlFindAttributes(pugi::xml_node node) {
    static_assert(sizeof...(Names) > 0 && sizeof...(Names) < 32);
    return xml_helpers_detail::FindAttributes<Names...>(node, std::make_index_sequence<sizeof...(Names)>{});
}

// Decimal, or hexadecimal after "$" or "#", or hexadecimal when it is no decimal ("1F" is 31);
// with an empty `name` the node's own text. The default when nothing reads.
int32_t XmlAttrInt(pugi::xml_node node, std::string_view name, int32_t defaultValue);
// The general rules of XmlAttrInt for a terminated text.
int32_t XmlIntOfGeneralText(const char* text, int32_t defaultValue);
// The same of a terminated text. Plain decimals, what the files write, are read here, straight
// from the document's text: it is called for every number of a project.
inline int32_t XmlIntOfText(const char* text, int32_t defaultValue) {
    const char* p = text + (*text == '-' ? 1 : 0);
    int32_t value = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 9; ++p, ++digits) value = value * 10 + (*p - '0');
    if (*p == '\0' && digits > 0) return *text == '-' ? -value : value;
    return XmlIntOfGeneralText(text, defaultValue);
}
// The same of an attribute found before (the default for a null one).
inline int32_t XmlAttrInt(pugi::xml_attribute attr, int32_t defaultValue) {
    return attr ? XmlIntOfText(attr.value(), defaultValue) : defaultValue;
}
// Always hexadecimal ("12" is 18), with or without "$" or "#".
int32_t XmlAttrHex(pugi::xml_node node, std::string_view name, int32_t defaultValue);
// "1..." and "true..." (any case) are true, "0..." and "false..." false; else the default.
bool XmlAttrBool(pugi::xml_node node, std::string_view name, bool defaultValue);
// Either form of XmlAddAttributeDate; with an empty `name` the node's text. The default for
// an invalid date, a negative or non-finite raw value, or a missing attribute.
TDateTime XmlAttrDate(pugi::xml_node node, std::string_view name, TDateTime defaultValue);
TDateTime XmlAttrDate(pugi::xml_attribute attr, TDateTime defaultValue);

// Longest password text (in UTF-16 units) whose length the scrambler's header can hold;
// a longer text is refused where it is entered.
inline constexpr size_t kScramblePassMaxChars = 65;
bool ScramblePassTextFits(std::string_view text);

// Scrambles a password for the project file (decode false), differently each time, or
// restores it (decode true). A text too long for the header scrambles to an empty text,
// never to one that cannot be restored; a damaged text restores to an empty or short one.
std::string ScramblePassText(std::string_view text, bool decode);
