#include "core/platform/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

struct IconvCloser {
    void operator()(iconv_t* cd) const {
        iconv_close(*cd);
        delete cd;
    }
};
using IconvHandle = std::unique_ptr<iconv_t, IconvCloser>;

IconvHandle OpenIconv(std::string_view to, std::string_view from) {
    iconv_t cd = iconv_open(std::string(to).c_str(), std::string(from).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return IconvHandle(new iconv_t(cd));
}

// Opening a converter loads the code page's tables, which costs far more than converting a
// short name; converters are kept per thread (a descriptor holds conversion state, so the
// driver thread and the user-interface thread never share one) and reset before each use.
iconv_t* CachedIconv(std::string_view to, std::string_view from) {
    struct Entry {
        std::string to, from;
        IconvHandle cd;
    };
    thread_local std::vector<Entry> cache;
    for (Entry& e : cache) {
        if (e.to == to && e.from == from) {
            iconv(*e.cd, nullptr, nullptr, nullptr, nullptr);
            return e.cd.get();
        }
    }
    IconvHandle cd = OpenIconv(to, from);
    if (!cd) return nullptr;
    cache.push_back({std::string(to), std::string(from), std::move(cd)});
    return cache.back().cd.get();
}

// Runs iconv over the whole input; an input sequence that cannot be converted is
// skipped (one byte, or one UTF-8 character when the source is UTF-8) and
// `replacement` is written in its place.
std::string Convert(std::string_view input, std::string_view from, std::string_view to,
                    std::string_view replacement, bool fromUtf8, bool* ok,
                    size_t unitSize = 1) {
    if (ok) *ok = true;
    iconv_t* cd = CachedIconv(to, from);
    if (!cd) {
        if (ok) *ok = false;
        return std::string();
    }
    std::string out;
    out.reserve(input.size() * 2 + 8);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[1024];
    while (true) {
        char* outPtr = buffer;
        size_t outLeft = sizeof(buffer);
        const size_t r = iconv(*cd, inLeft ? &in : nullptr, inLeft ? &inLeft : nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (r != static_cast<size_t>(-1)) {
            if (inLeft == 0) {
                // Flush any shift state (UTF-7).
                outPtr = buffer;
                outLeft = sizeof(buffer);
                iconv(*cd, nullptr, nullptr, &outPtr, &outLeft);
                out.append(buffer, static_cast<size_t>(outPtr - buffer));
                break;
            }
            continue;
        }
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: skip the offending sequence.
        if (ok) *ok = false;
        size_t skip = unitSize;
        if (fromUtf8) {
            const unsigned char lead = static_cast<unsigned char>(*in);
            if (lead >= 0xF0 && lead < 0xF8) skip = 4;
            else if (lead >= 0xE0) skip = 3;
            else if (lead >= 0xC0) skip = 2;
            // Only skip the whole character when its continuation bytes are there.
            for (size_t i = 1; i < skip; ++i) {
                if (i >= inLeft || (static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) {
                    skip = i;
                    break;
                }
            }
        }
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
        // The replacement goes through the same converter so stateful targets stay consistent.
        char* rep = const_cast<char*>(replacement.data());
        size_t repLeft = replacement.size();
        outPtr = buffer;
        outLeft = sizeof(buffer);
        iconv(*cd, &rep, &repLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (inLeft == 0) {
            outPtr = buffer;
            outLeft = sizeof(buffer);
            iconv(*cd, nullptr, nullptr, &outPtr, &outLeft);
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            break;
        }
    }
    return out;
}

// The UTF-8 of each byte of a code page of one byte per character; kNoChar for a byte the
// code page leaves undefined.
struct ByteChar {
    uint8_t size = 0;
    std::array<char, 3> utf8{};
};
constexpr uint8_t kNoChar = 0xFF;
using ByteTable = std::array<ByteChar, 256>;

// The Windows code pages that iconv converts byte by byte, without state (1255 and 1258 are
// left out: iconv joins their accents to the letter before them).
bool IsByteTableCodePage(std::string_view codePage) {
    constexpr std::array<std::string_view, 7> kNames = {"windows-1250", "windows-1251", "windows-1252", "windows-1253",
                                                        "windows-1254", "windows-1256", "windows-1257"};
    for (const std::string_view name : kNames)
        if (codePage == name) return true;
    return false;
}

// The table of one such code page, made once per thread from iconv's own conversion of each
// byte, so that a text converts exactly as through iconv without a call per text (every
// device's names are decoded on load). Null when iconv lacks the code page.
const ByteTable* CachedByteTable(std::string_view codePage) {
    struct Entry {
        std::string name;
        ByteTable table;
    };
    thread_local std::vector<std::unique_ptr<Entry>> cache;
    for (const std::unique_ptr<Entry>& e : cache)
        if (e->name == codePage) return &e->table;
    auto entry = std::make_unique<Entry>();
    entry->name = std::string(codePage);
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        bool ok = false;
        const std::string utf8 = Convert(std::string_view(&byte, 1), codePage, "UTF-8", "?", false, &ok);
        ByteChar& c = entry->table[static_cast<size_t>(b)];
        if (!ok && utf8 == "?") {
            c.size = kNoChar;
        } else if (ok && utf8.size() <= c.utf8.size()) {
            c.size = static_cast<uint8_t>(utf8.size());
            std::copy(utf8.begin(), utf8.end(), c.utf8.begin());
        } else {
            return nullptr;  // no converter, or a byte this table cannot stand for
        }
    }
    cache.push_back(std::move(entry));
    return &cache.back()->table;
}

std::string ConvertByTable(std::string_view bytes, const ByteTable& table, bool* ok) {
    if (ok) *ok = true;
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const ByteChar& c = table[static_cast<uint8_t>(byte)];
        if (c.size == kNoChar) {
            out += '?';
            if (ok) *ok = false;
        } else {
            out.append(c.utf8.data(), c.size);
        }
    }
    return out;
}

}  // namespace

std::string CodePageName(int windowsCodePage) {
    if (windowsCodePage >= 1250 && windowsCodePage <= 1258)
        return "windows-" + std::to_string(windowsCodePage);
    if (windowsCodePage == 65001) return "UTF-8";
    if (windowsCodePage == 65000) return "UTF-7";
    return std::string();
}

std::string CodePageToUtf8(std::string_view bytes, std::string_view codePage, bool* ok) {
    if (IsByteTableCodePage(codePage))
        if (const ByteTable* table = CachedByteTable(codePage)) return ConvertByTable(bytes, *table, ok);
    // The replacement is given in the source code page, which holds '?' as ASCII.
    return Convert(bytes, codePage, "UTF-8", "?", false, ok);
}

std::string Utf8ToCodePage(std::string_view utf8, std::string_view codePage, bool* ok) {
    return Convert(utf8, "UTF-8", codePage, "?", true, ok);
}

bool Utf8FitsCodePage(std::string_view utf8, std::string_view codePage) {
    bool ok1 = false, ok2 = false;
    const std::string bytes = Utf8ToCodePage(utf8, codePage, &ok1);
    if (!ok1) return false;
    return CodePageToUtf8(bytes, codePage, &ok2) == utf8 && ok2;
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    const std::string bytes = Convert(utf8, "UTF-8", "UTF-16LE", "?", true, nullptr);
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string bytes(utf16.size() * 2, '\0');
    for (size_t i = 0; i < utf16.size(); ++i) {
        bytes[2 * i] = static_cast<char>(utf16[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(utf16[i] >> 8);
    }
    // A lone surrogate cannot be converted; it becomes "?" (two bytes, as UTF-16LE input).
    return Convert(bytes, "UTF-16LE", "UTF-8", std::string_view("?\0", 2), false, nullptr, 2);
}
