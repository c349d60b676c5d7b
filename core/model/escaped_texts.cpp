/*
 * Turns raw bytes into printable C-style escapes and back. Both directions make one pass that
 * appends to a string, and they meet in the two-digit \x form, written through ByteToHex2 and read
 * through NibbleOf. Reading is lenient: a malformed escape still yields characters, so the caller
 * gets no error signal.
 */
#include "core/model/escaped_texts.h"

#include "core/model/hex_texts.h"

namespace {

int NibbleOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string EscapeAnsiText(std::string_view s, int maxChar) {
    std::string out;
    out.reserve(s.size());
    for (const char ch : s) {
        const auto code = static_cast<unsigned char>(ch);
        switch (ch) {
            case '\b': out += "\\b"; continue;
            case '\t': out += "\\t"; continue;
            case '\n': out += "\\n"; continue;
            case '\v': out += "\\v"; continue;
            case '\f': out += "\\f"; continue;
            case '\r': out += "\\r"; continue;
            case '"':
            case '\'':
            case '\\': out += '\\'; out += ch; continue;
            default: break;
        }
        // The unsigned value is compared because a plain char may be negative above 127. With
        // maxChar 126, byte 0xE9 becomes \xE9.
        if (code < 32 || code > maxChar) out += "\\x" + ByteToHex2(code);
        else out += ch;
    }
    return out;
}

std::string UnescapeText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        switch (c) {
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'v': out += '\v'; break;
            case 'x':
                if (i + 2 < s.size()) {
                    const int high = NibbleOf(s[i + 1]);
                    const int low = NibbleOf(s[i + 2]);
                    // A bad first digit counts as 2 and a bad second one as 1: \x4G gives 0x41 and
                    // \xG5 gives 0x25.
                    const int value = (high < 0 ? 0x20 : high << 4) | (low < 0 ? 1 : low);
                    out += value == 0 ? '?' : static_cast<char>(value);
                    i += 2;
                } else {
                    out += c;  // too short for a pair: the "x" stands for itself
                }
                break;
            default: out += c; break;
        }
    }
    return out;
}
