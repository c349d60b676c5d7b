#include "core/devices/datanode/datix_ansi_text.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "core/model/program_context.h"
#include "core/platform/code_page.h"

namespace {

// The UTF-8 form of the code point 0x00..0xFF.
std::string Latin1Char(uint8_t b) {
    if (b < 0x80) return std::string(1, static_cast<char>(b));
    return {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
}

// The code point 0x80..0xFF that a UTF-8 character stands for, else -1.
int Latin1Code(std::string_view utf8Char) {
    if (utf8Char.size() != 2) return -1;
    const auto lead = static_cast<uint8_t>(utf8Char[0]);
    const auto trail = static_cast<uint8_t>(utf8Char[1]);
    if ((lead != 0xC2 && lead != 0xC3) || (trail & 0xC0) != 0x80) return -1;
    return ((lead & 0x03) << 6) | (trail & 0x3F);
}

// Byte length of the UTF-8 character starting at i (1 for a broken sequence).
size_t CharLength(std::string_view s, size_t i) {
    const auto lead = static_cast<uint8_t>(s[i]);
    size_t n = 1;
    if (lead >= 0xF0 && lead < 0xF5) n = 4;
    else if (lead >= 0xE0) n = 3;
    else if (lead >= 0xC2) n = 2;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

bool ByteDefined(uint8_t b, const std::string& codePage) {
    bool ok = false;
    CodePageToUtf8(std::string_view(reinterpret_cast<const char*>(&b), 1), codePage, &ok);
    return ok;
}

// The bytes of one character that is not ASCII: its code-page form, the byte an undefined
// byte was read as, or "?".
std::string CharToBytes(std::string_view utf8Char, const std::string& codePage) {
    bool converted = false;
    std::string bytes = Utf8ToCodePage(utf8Char, codePage, &converted);
    if (converted) return bytes;
    const int code = Latin1Code(utf8Char);
    if (code >= 0 && !ByteDefined(static_cast<uint8_t>(code), codePage)) return std::string(1, static_cast<char>(code));
    return "?";
}

}  // namespace

std::string DatixAnsiToText(std::string_view bytes) {
    const std::string& codePage = Ctx().ansiCodePage;
    bool ok = false;
    std::string text = CodePageToUtf8(bytes, codePage, &ok);
    if (ok) return text;
    // Some byte is undefined: go byte by byte (each high byte converted once) and keep
    // such bytes as their own code point.
    std::array<std::optional<std::string>, 256> converted;
    text.clear();
    for (const char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (b < 0x80) {
            text += c;
            continue;
        }
        std::optional<std::string>& known = converted[b];
        if (!known) {
            bool defined = false;
            std::string one = CodePageToUtf8(std::string_view(&c, 1), codePage, &defined);
            known = defined ? one : Latin1Char(b);
        }
        text += *known;
    }
    return text;
}

std::string DatixTextToAnsi(std::string_view text) {
    const std::string& codePage = Ctx().ansiCodePage;
    bool ok = false;
    std::string bytes = Utf8ToCodePage(text, codePage, &ok);
    if (ok) return bytes;
    std::map<std::string_view, std::string> converted;
    bytes.clear();
    for (size_t i = 0; i < text.size();) {
        const size_t n = CharLength(text, i);
        const std::string_view one = text.substr(i, n);
        i += n;
        if (n == 1 && static_cast<uint8_t>(one[0]) < 0x80) {
            bytes += one[0];
            continue;
        }
        auto known = converted.find(one);
        if (known == converted.end()) known = converted.emplace(one, CharToBytes(one, codePage)).first;
        bytes += known->second;
    }
    return bytes;
}
