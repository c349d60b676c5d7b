/*
 * Converts between bytes and hexadecimal text in both directions. Bulk reading goes through two
 * tables built from NibbleOf, one per character and one per pair, in which -1 marks a non-digit,
 * so several results can be ORed and tested once by sign. The string-building writers for byte
 * runs end in one BytesToHexAnsi, which clips the count to the data. DataTextToHex joins both
 * directions for texts whose hex digits may be mixed with "%" specifiers that pass through as
 * characters.
 */
#include "core/model/hex_texts.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/model/escaped_texts.h"
#include "core/model/program_context.h"
#include "core/platform/code_page.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kDataTextMaxBytes = 200;

constexpr int NibbleOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// NibbleOf of every character, for the loops over long texts.
constexpr std::array<int8_t, 256> kNibbles = [] {
    std::array<int8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<size_t>(c)] = static_cast<int8_t>(NibbleOf(static_cast<char>(c)));
    return table;
}();

// The cast keeps characters above 127 from becoming negative indexes where char is signed.
int FastNibble(char c) { return kNibbles[static_cast<unsigned char>(c)]; }

using PairTable = std::array<int16_t, 65536>;

// The byte of every pair of characters (the first in the low half of the index), -1 where
// either is no digit: a memory row's pairs read with one look-up each. Made on first use, not
// at compile time: the table is too big for every compiler's constant evaluation.
const PairTable& Pairs() {
    // Callers fetch the reference once before their loop, so the check that the static exists is
    // not repeated per pair. For "1F", '1' is 0x31 and 'F' is 0x46, so entry 0x4631 holds 0x1F.
    static const PairTable table = [] {
        PairTable t{};
        for (size_t i = 0; i < t.size(); ++i) {
            const int high = kNibbles[i & 0xFF];
            const int low = kNibbles[i >> 8];
            t[i] = static_cast<int16_t>((high | low) < 0 ? -1 : high << 4 | low);
        }
        return t;
    }();
    return table;
}

int PairAt(const PairTable& pairs, const unsigned char* p) {
    return pairs[static_cast<size_t>(p[0]) | static_cast<size_t>(p[1]) << 8];
}

// The 0-based index of a 1-based position, or -1 when it is out of range.
int IndexOf(std::string_view s, int pos) {
    const int length = static_cast<int>(s.size());
    // Positions below -1 count from the end: -2 in a text of 5 becomes 3, index 2. Both 0 and -1
    // are out of range.
    if (pos < -1) pos += length;
    return pos >= 1 && pos <= length ? pos - 1 : -1;
}

// Lower-case a to f do not count here, so HexTextToBytes skips them unless its caller raises them
// first, as DataTextToHex does.
bool IsHexTextDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'X' || c == 'x';
}

}  // namespace

const std::array<int8_t, 256> kHexDigitValues = kNibbles;

// Leaves b untouched on failure, which HexTextToBytes relies on. One "$" or "#" at the position is
// stepped over, so "$1F" at 1 gives 0x1F.
bool HexPairToByte(std::string_view s, uint8_t& b, int pos) {
    int i = IndexOf(s, pos);
    if (i < 0) return false;
    if (s[static_cast<size_t>(i)] == '$' || s[static_cast<size_t>(i)] == '#') ++i;
    if (static_cast<size_t>(i) + 2 > s.size()) return false;
    const int high = NibbleOf(s[static_cast<size_t>(i)]);
    const int low = NibbleOf(s[static_cast<size_t>(i) + 1]);
    if (high < 0 || low < 0) return false;
    b = static_cast<uint8_t>(high << 4 | low);
    return true;
}

bool HexCharToNibble(std::string_view s, uint8_t& b, int pos) {
    const int i = IndexOf(s, pos);
    if (i < 0) return false;
    const int nibble = NibbleOf(s[static_cast<size_t>(i)]);
    if (nibble < 0) return false;
    b = static_cast<uint8_t>(nibble);
    return true;
}

// Returns the number of pairs read, which may exceed out.size(): three good pairs with room for
// two give 3 when maxPairs allows it, and the third is not stored. Compare the result with the
// room before using it as a length.
size_t HexPairsToBytes(std::string_view s, std::span<uint8_t> out, size_t maxPairs) {
    size_t count = 0;
    // Plain digit pairs stored while there is room: the whole of a well-formed row.
    const size_t plain = std::min({s.size() / 2, maxPairs, out.size()});
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const PairTable& pairs = Pairs();
    for (; count + 2 <= plain; count += 2, p += 4) {
        const int first = PairAt(pairs, p);
        const int second = PairAt(pairs, p + 2);
        // The sign shows a bad digit in either pair; the next loop still stores the first pair if
        // that one is good.
        if ((first | second) < 0) break;
        out[count] = static_cast<uint8_t>(first);
        out[count + 1] = static_cast<uint8_t>(second);
    }
    for (; count < plain; ++count, p += 2) {
        const int byte = PairAt(pairs, p);
        if (byte < 0) break;
        out[count] = static_cast<uint8_t>(byte);
    }
    // The rest pair by pair, as HexPairToByte reads it ("$" and "#" skipped, counting on past
    // the room in `out`).
    for (size_t i = 2 * count; i + 1 < s.size() && count < maxPairs; i += 2, ++count) {
        size_t at = i;
        if (s[at] == '$' || s[at] == '#') ++at;
        if (at + 2 > s.size()) break;
        const int high = FastNibble(s[at]);
        const int low = FastNibble(s[at + 1]);
        if (high < 0 || low < 0) break;
        if (count < out.size()) out[count] = static_cast<uint8_t>(high << 4 | low);
    }
    return count;
}

// The text has to be non-null and zero-terminated, since its length is measured.
size_t HexPairsToBytes(const char* text, std::span<uint8_t> out) {
    // Measured first: the length lets the digits be read two pairs at a time.
    const std::string_view s(text);
    // A whole memory row with room for it, the text nearly every row has: its pairs are read
    // with one test for all of them, and stored only when all read.
    constexpr size_t kRowPairs = 16;
    if (s.size() == 2 * kRowPairs && out.size() >= kRowPairs) {
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        const PairTable& pairs = Pairs();
        std::array<uint8_t, kRowPairs> row;
        int bad = 0;
        for (size_t i = 0; i < kRowPairs; ++i) {
            const int byte = PairAt(pairs, p + 2 * i);
            // -1 has all bits set, so one bad pair keeps this negative whatever follows, while 0
            // to 255 never touch the sign.
            bad |= byte;
            row[i] = static_cast<uint8_t>(byte);
        }
        if (bad >= 0) {
            std::copy(row.begin(), row.end(), out.begin());
            return kRowPairs;
        }
    }
    return HexPairsToBytes(s, out);
}

int HexPairToByteDef(std::string_view s, int defaultValue, int pos) {
    uint8_t b = 0;
    return HexPairToByte(s, b, pos) ? b : defaultValue;
}

int32_t HexStrToIntDef(std::string_view s, int32_t defaultValue, int start) {
    // Any start but -1 reads a single byte at that position; -1 reads up to four pairs from the
    // front.
    if (start != -1) return HexPairToByteDef(s, defaultValue, start);
    size_t i = !s.empty() && (s[0] == '#' || s[0] == '$') ? 1 : 0;
    uint32_t value = 0;
    for (int pairs = 0; pairs < 4 && i + 2 <= s.size(); ++pairs, i += 2) {
        uint8_t b = 0;
        // Most significant pair first: "#0102" gives 0x0102, 258. HexPairToByte would step over a
        // marker among the digits, hence the extra test. A text without a full pair never gets
        // here and gives 0, not defaultValue; "FFFFFFFF" gives -1.
        if (!HexPairToByte(s, b, static_cast<int>(i) + 1) || s[i] == '$' || s[i] == '#')
            return defaultValue;
        value = value << 8 | b;
    }
    return static_cast<int32_t>(value);
}

std::string ByteToHex2(uint8_t b) {
    return {kHexDigits[b >> 4], kHexDigits[b & 15]};
}

// Writes two characters per byte and no terminator, so `out` needs that much room. The returned
// end lets a caller go on writing there.
char* BytesToHexChars(std::span<const uint8_t> data, char* out) {
    for (const uint8_t b : data) {
        *out++ = kHexDigits[b >> 4];
        *out++ = kHexDigits[b & 15];
    }
    return out;
}

// Returns 1 when the byte starts the text and 0 when it was added to existing text; an empty s
// counts as a start even with append set.
int AppendByteHex2(uint8_t b, std::string& s, bool append) {
    if (append && !s.empty()) {
        s += ByteToHex2(b);
        return 0;
    }
    s = ByteToHex2(b);
    return 1;
}

std::string IntToHexStrAnsi(uint32_t value, int digits) {
    // These widths are exact and drop higher digits: 0x1234 in 2 gives "34". Other widths are
    // minimums: 0x1234 in 3 gives "1234", and 5 in 3 gives "005".
    if (digits == 2 || digits == 4 || digits == 6 || digits == 8) {
        std::string s(static_cast<size_t>(digits), '0');
        for (size_t k = s.size(); k-- > 0; value >>= 4) s[k] = kHexDigits[value & 15];
        return s;
    }
    std::string s;
    do {
        s.insert(s.begin(), kHexDigits[value & 15]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    return s;
}

std::string BytesToHexAnsi(std::span<const uint8_t> data, int count, std::string_view sep) {
    // A negative count gives an empty text; the clamp comes before the cast, which would turn it
    // into a huge size.
    const size_t n = std::min(data.size(), static_cast<size_t>(std::max(count, 0)));
    if (sep.empty()) {
        std::string s(2 * n, '\0');
        BytesToHexChars(data.first(n), s.data());
        return s;
    }
    std::string s;
    s.reserve(n * (2 + sep.size()));
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) s += sep;
        s += kHexDigits[data[i] >> 4];
        s += kHexDigits[data[i] & 15];
    }
    return s;
}

std::string BytesToHexAnsi(std::string_view data, int count, std::string_view sep) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    return BytesToHexAnsi(std::span<const uint8_t>(bytes, data.size()), count, sep);
}

std::string BytesToHexStr(std::span<const uint8_t> data, int count, std::string_view sep) {
    return BytesToHexAnsi(data, count, sep);
}

std::string BytesToHexStr(std::string_view data, int count, std::string_view sep) {
    return BytesToHexAnsi(data, count, sep);
}

std::string BytesToHexAnsiAll(std::span<const uint8_t> data, std::string_view sep) {
    return BytesToHexAnsi(data, static_cast<int>(data.size()), sep);
}

std::string BytesToHexAnsiAll(std::string_view data, std::string_view sep) {
    return BytesToHexAnsi(data, static_cast<int>(data.size()), sep);
}

// Returns the bytes written, or -1 for a negative maxLen. Other characters are passed over, and a
// last digit without a partner is dropped. With withFormat, "41%2D42" gives 0x41, the characters
// "%2D", then 0x42.
int HexTextToBytes(std::string_view text, std::span<uint8_t> buf, bool withFormat, int maxLen) {
    if (maxLen < 0) return -1;
    const size_t limit = std::min(buf.size(), static_cast<size_t>(maxLen));
    size_t count = 0;
    char pending = 0;  // first digit of a pair, 0 when none
    bool inSpec = false;
    for (size_t i = 0; i < text.size() && count < limit; ++i) {
        const char c = text[i];
        if (inSpec) {
            buf[count++] = static_cast<uint8_t>(c);
            // The first character outside the specifier set is still copied and ends the
            // specifier, so "%%" closes at once.
            inSpec = IsFormatSpecChar(c);
            continue;
        }
        if (withFormat && c == '%') {
            buf[count++] = static_cast<uint8_t>(c);
            inSpec = true;
            pending = 0;
            continue;
        }
        if (!IsHexTextDigit(c)) continue;
        if (pending == 0) {
            pending = c;
            continue;
        }
        const std::array<char, 2> pair{pending, c};
        // A pair with an X does not convert, so the byte keeps what the buffer held, yet its place
        // is counted. DataTextToHex passes a zeroed buffer, so "4X" comes out as 00.
        uint8_t b = buf[count];
        if (HexPairToByte(std::string_view(pair.data(), pair.size()), b, 1)) buf[count] = b;
        ++count;
        pending = 0;
    }
    return static_cast<int>(count);
}

bool IsFormatSpecChar(char ch) {
    return (ch >= '0' && ch <= '9') || ch == ':' || ch == ';' || ch == ',' || ch == '-' || ch == '.';
}

// Gives the 1-based position of the "%" whose specifier reaches pos, or 0. In "a%02d", position 5
// walks back over "2" and "0" and gives 2.
int FormatSpecStart(std::string_view s, int pos) {
    if (pos < 1 || pos > static_cast<int>(s.size())) return 0;
    int i = pos - 1;  // 1-based position before the end
    while (i >= 1 && IsFormatSpecChar(s[static_cast<size_t>(i) - 1])) --i;
    if (i < 1 || s[static_cast<size_t>(i) - 1] != '%') return 0;
    if (i == pos - 1 && s[static_cast<size_t>(pos) - 1] == '%') return 0;  // "%%"
    // A "%" that is itself the second of a "%%" opens nothing.
    int run = 0;
    // Only an odd run opens a specifier: "%%d" at 3 gives 0, "%%%d" at 4 gives 3.
    for (int j = i; j >= 1 && s[static_cast<size_t>(j) - 1] == '%'; --j) ++run;
    return run % 2 == 1 ? i : 0;
}

std::string DataTextToHex(std::string_view text, bool isHex, std::string_view sep) {
    std::array<uint8_t, kDataTextMaxBytes> buf{};
    if (isHex) {
        std::string upper(text);
        for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const int n = HexTextToBytes(upper, buf, true, kDataTextMaxBytes);
        return BytesToHexAnsi(buf, std::max(n, 0), sep);
    }
    // Templates hold the text; the radio carries it in the program's 8-bit code page.
    const std::string bytes = UnescapeText(Utf8ToCodePage(text, Ctx().ansiCodePage));
    // Unescaping comes after the code page conversion, so bytes made by \x escapes are not taken
    // for UTF-8. The result is cut at 200 bytes, the same limit as for hex input.
    return BytesToHexAnsi(bytes, kDataTextMaxBytes, sep);
}
