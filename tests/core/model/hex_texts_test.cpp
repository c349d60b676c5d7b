/*
 * Checks the conversions between bytes, hex digits and escaped text. Reading is tested from the
 * smallest unit up: a digit, a pair at a 1-based position, then rows of pairs, where the pair
 * reader serves as the reference for the row reader. Writing, format specifiers and escapes
 * follow, and the last test runs the pieces combined through DataTextToHex. Several output buffers
 * are preset to known values, so that a byte the code must leave alone can be told from one it
 * wrote.
 */
#include "core/model/hex_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/escaped_texts.h"
#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Positions count from 1, and a "$" or "#" standing at the position is passed over: "$ff" at 1
// reads FF. Two digits must follow from there, so "AB" at 2, with only the B left, fails.
TEST(HexTexts, PairAtPosition) {
    const struct {
        const char* s;
        int pos;
        bool ok;
        uint8_t b;
    } cases[] = {
        {"1A", 1, true, 0x1A},   {"x1a", 2, true, 0x1A},  {"$ff", 1, true, 0xFF}, {"#7E", 1, true, 0x7E},
        {"ABCDEF", -2, true, 0xDE},  // counts from the end: -2 + 6 = 4
        {"AB", 2, false, 0x55},  {"AB", 0, false, 0x55},  {"AB", -1, false, 0x55}, {"AB", 3, false, 0x55},
        {"1G", 1, false, 0x55},  {"$", 1, false, 0x55},   {"", 1, false, 0x55},   {"AB", -9, false, 0x55},
    };
    for (const auto& c : cases) {
        // The failing rows expect this preset back: a read that fails must not touch its output.
        uint8_t b = 0x55;
        EXPECT_EQ(HexPairToByte(c.s, b, c.pos), c.ok) << c.s << " @" << c.pos;
        EXPECT_EQ(b, c.b) << c.s << " @" << c.pos;
        // The default -7 lies outside the range of a byte, so it cannot be mistaken for a decoded
        // value.
        EXPECT_EQ(HexPairToByteDef(c.s, -7, c.pos), c.ok ? c.b : -7);
    }
    uint8_t n = 0;
    EXPECT_TRUE(HexCharToNibble("x9c", n, 3));
    EXPECT_EQ(n, 12);
    // Position 1 holds the "x", which is no digit, and position 4 lies behind the last of the
    // three characters.
    EXPECT_FALSE(HexCharToNibble("x9c", n, 1));
    EXPECT_FALSE(HexCharToNibble("x9c", n, 4));
}

// The pairs of a row read as HexPairToByte reads them at positions 1, 3, 5, ... one by one.
TEST(HexTexts, PairsOfARowReadAsPairByPair) {
    const char* texts[] = {"",         "1",         "0A1b2C",   "0A1b2",  "0AZZ11",   "12$34",  "#1234",
                           "12#3456",  "$",         "12$",      "1 2 ",   "00FF80x1", "abcdef01", "12$$34"};
    // Whole rows with one character that is no digit at each place in turn: every neighbour of
    // the digit ranges and a byte above 7F.
    std::vector<std::string> rows = {"0123456789ABCDEFabcdef9876543210FEDCBA", "00FF00FF00FF00FF00FF00FF00FF00FF"};
    // A "$" at the start of a pair does not end the row, since the pair reader passes over it:
    // with "$" at index 2 the text "01$345" gives 01, then 34 from "$34", then 45, because the
    // reading still advances by two characters.
    for (const char bad : {'/', ':', '@', 'G', '`', 'g', '\xC3', '$', ' '})
        for (size_t at = 0; at < 32; ++at) {
            std::string row = rows[0].substr(0, 32);
            row[at] = bad;
            rows.push_back(row);
        }
    // These are views into the strings of rows, so rows has to be complete before this and must
    // not change afterwards.
    std::vector<std::string_view> all(std::begin(texts), std::end(texts));
    all.insert(all.end(), rows.begin(), rows.end());
    for (const std::string_view text : all) {
        std::vector<uint8_t> expected;
        // Written as i + 1 < size because size() - 1 would wrap around for the empty text. A lone
        // last character is not tried as a pair.
        for (size_t i = 0; i + 1 < text.size(); i += 2) {
            uint8_t b = 0;
            if (!HexPairToByte(text, b, static_cast<int>(i) + 1)) break;
            expected.push_back(b);
        }
        // The longest text has 38 characters, that is 19 pairs, so 24 bytes hold every result and
        // the count cannot exceed the room.
        std::array<uint8_t, 24> out{};
        ASSERT_EQ(HexPairsToBytes(text, out), expected.size()) << text;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin())) << text;
        std::array<uint8_t, 24> terminated{};
        // A string_view promises no closing zero, so the overload for terminated text gets a copy;
        // the temporary string lives until the end of this statement.
        EXPECT_EQ(HexPairsToBytes(std::string(text).c_str(), terminated), expected.size()) << text;
        // The whole arrays are compared, so the bytes behind the last pair must agree as well.
        EXPECT_EQ(terminated, out) << text;
    }
    // Every pair of characters, alone and twice over (the pairs are read two at a time).
    for (int first = 0; first < 256; ++first)
        for (int second = 0; second < 256; ++second) {
            // The two characters carry no terminator and may be zero themselves, hence the
            // explicit length of 2 wherever they are used.
            const char pair[] = {static_cast<char>(first), static_cast<char>(second)};
            uint8_t b = 0;
            const bool reads = HexPairToByte(std::string_view(pair, 2), b, 1);
            // With the pair doubled, a readable one must count 2 and an unreadable one must stop
            // the reading at 0: "41" gives 41 41, "1G" gives nothing.
            const std::string twice = std::string(pair, 2) + std::string(pair, 2);
            std::array<uint8_t, 2> out{};
            ASSERT_EQ(HexPairsToBytes(twice, out), reads ? 2u : 0u) << first << " " << second;
            if (reads) {
                EXPECT_EQ(out, (std::array<uint8_t, 2>{b, b})) << first << " " << second;
            }
        }
    // Pairs beyond the room are counted, not stored; maxPairs stops the reading.
    std::array<uint8_t, 2> small{};
    EXPECT_EQ(HexPairsToBytes("0102030405", small), 5u);
    EXPECT_EQ(small, (std::array<uint8_t, 2>{0x01, 0x02}));
    EXPECT_EQ(HexPairsToBytes("0102030405", small, 3), 3u);
    // The second pair starts at the "$" in position 3 and reads 02; only one character is left at
    // position 5. An empty span thus serves to count pairs without storing them.
    EXPECT_EQ(HexPairsToBytes("01$02", std::span<uint8_t>()), 2u);
    // A terminated text reads the same, whatever room there is.
    const char* more[] = {"0102030405", "010203040", "01020304ZZ", "0102$0304", "ab", "a"};
    for (const std::string_view text : texts)
        for (const size_t room : {size_t{0}, size_t{2}, size_t{8}}) {
            // Both arrays are larger than the room offered, so a byte that only one of the two
            // forms stores beyond its room shows up in the comparison.
            std::array<uint8_t, 8> viewed{}, terminated{};
            const std::string copy(text);
            EXPECT_EQ(HexPairsToBytes(copy.c_str(), std::span<uint8_t>(terminated).first(room)),
                      HexPairsToBytes(text, std::span<uint8_t>(viewed).first(room)))
                << text << " in " << room;
            EXPECT_EQ(terminated, viewed) << text << " in " << room;
        }
    // Whole rows, the text a terminated row is read at once from, with room for less than a row.
    for (const std::string& row : rows)
        for (const size_t room : {size_t{0}, size_t{15}, size_t{16}}) {
            std::array<uint8_t, 16> viewed{}, terminated{};
            EXPECT_EQ(HexPairsToBytes(row.c_str(), std::span<uint8_t>(terminated).first(room)),
                      HexPairsToBytes(std::string_view(row), std::span<uint8_t>(viewed).first(room)))
                << row << " in " << room;
            EXPECT_EQ(terminated, viewed) << row << " in " << room;
        }
    for (const char* text : more) {
        std::array<uint8_t, 2> viewed{}, terminated{};
        EXPECT_EQ(HexPairsToBytes(text, std::span<uint8_t>(terminated)),
                  HexPairsToBytes(std::string_view(text), std::span<uint8_t>(viewed)))
            << text;
        EXPECT_EQ(terminated, viewed) << text;
    }

    // Two characters per byte and no terminator: the returned pointer marks the end, and its
    // distance from the start is the length.
    char chars[6];
    const std::array<uint8_t, 3> bytes{0x00, 0xA5, 0x1F};
    EXPECT_EQ(std::string_view(chars, static_cast<size_t>(BytesToHexChars(bytes, chars) - chars)), "00A51F");
}

// The second argument is the answer for unreadable text. The third is -1 to read the whole text,
// or the 1-based position of a single pair: position 3 of "11223344" gives 22, while position 8
// has only one digit left.
TEST(HexTexts, StrToIntDef) {
    EXPECT_EQ(HexStrToIntDef("#1A2B", 0, -1), 0x1A2B);
    EXPECT_EQ(HexStrToIntDef("$1a2b3", 0, -1), 0x1A2B) << "a trailing single digit is ignored";
    EXPECT_EQ(HexStrToIntDef("1G", 5, -1), 5);
    // FFFFFFFF is -1 in the signed result, which the default of 5 keeps apart from a failure.
    EXPECT_EQ(HexStrToIntDef("FFFFFFFF99", 5, -1), -1) << "at most four bytes";
    EXPECT_EQ(HexStrToIntDef("12$4", 5, -1), 5);
    EXPECT_EQ(HexStrToIntDef("11223344", 5, 3), 0x22);
    EXPECT_EQ(HexStrToIntDef("11223344", 5, 8), 5);
}

TEST(HexTexts, Writing) {
    EXPECT_EQ(ByteToHex2(0x0A), "0A");
    std::string s;
    // The result tells whether the text was started afresh (1) or extended (0); an empty text
    // counts as started afresh even when appending is asked for.
    EXPECT_EQ(AppendByteHex2(0xAB, s, true), 1) << "an empty text is replaced";
    EXPECT_EQ(AppendByteHex2(0x01, s, true), 0);
    EXPECT_EQ(s, "AB01");
    EXPECT_EQ(AppendByteHex2(0xFF, s, false), 1);
    EXPECT_EQ(s, "FF");

    // The digit count is not simply a minimum: 2 and 6 cut the value to its low digits, while 1
    // and 3 leave a longer value whole.
    EXPECT_EQ(IntToHexStrAnsi(0x12345678, 2), "78");
    EXPECT_EQ(IntToHexStrAnsi(0x12345678, 6), "345678");
    EXPECT_EQ(IntToHexStrAnsi(0xABC, 8), "00000ABC");
    EXPECT_EQ(IntToHexStrAnsi(0xABC, 1), "ABC");
    EXPECT_EQ(IntToHexStrAnsi(0xABC, 5), "00ABC");
    EXPECT_EQ(IntToHexStrAnsi(0xFFFFFFFF, 3), "FFFFFFFF");

    const std::vector<uint8_t> data{0x00, 0x7F, 0xA5};
    EXPECT_EQ(BytesToHexAnsi(data, 2, " "), "00 7F");
    EXPECT_EQ(BytesToHexAnsi(data, 9, ""), "007FA5") << "never past the data";
    EXPECT_EQ(BytesToHexAnsi(data, -1, " "), "");
    EXPECT_EQ(BytesToHexStr(std::string("\x01\xFE", 2), 2, ", "), "01, FE");
    EXPECT_EQ(BytesToHexAnsiAll(data, "-"), "00-7F-A5");
}

// A pair containing an "x" stores nothing but still takes up its place, so later pairs land behind
// it and the returned count includes it.
TEST(HexTexts, TextToBytesKeepsTheByteOfAPairThatIsNoHex) {
    std::array<uint8_t, 6> buf{1, 2, 3, 4, 5, 6};
    // Lower-case letters other than "x" are no digits: the pairs are 0A, XX and 1C.
    EXPECT_EQ(HexTextToBytes("0A XX ff 1b-C", buf, false, 6), 3);
    EXPECT_EQ(buf, (std::array<uint8_t, 6>{0x0A, 2, 0x1C, 4, 5, 6}));

    buf = {1, 2, 3, 4, 5, 6};
    // One "x" is enough to keep the whole byte: "3x" leaves the 3 in place and does not write its
    // first digit.
    EXPECT_EQ(HexTextToBytes("0A XX 3x FF 11", buf, false, 6), 5);
    EXPECT_EQ(buf, (std::array<uint8_t, 6>{0x0A, 2, 3, 0xFF, 0x11, 6}));

    buf = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(HexTextToBytes("112233445566778", buf, false, 3), 3) << "at most MaxLen";
    EXPECT_EQ(buf, (std::array<uint8_t, 6>{0x11, 0x22, 0x33, 4, 5, 6}));
    EXPECT_EQ(HexTextToBytes("1122334455667788", buf, false, 100), 6) << "never past the buffer";
    // A negative limit is answered with -1, apart from the 0 of an empty text.
    EXPECT_EQ(HexTextToBytes("11", buf, false, -1), -1);
    EXPECT_EQ(HexTextToBytes("", buf, false, 6), 0);
}

TEST(HexTexts, TextToBytesWithFormatSpecifiers) {
    std::array<uint8_t, 16> buf{};
    // With the format flag set, a specifier goes into the buffer as its own characters: "%02D"
    // becomes 25 30 32 44, and the hex pairs around it are read as usual.
    const int n = HexTextToBytes("41 %02D 42 %% 43", buf, true, 16);
    EXPECT_EQ(BytesToHexAnsi(buf, n, " "), "41 25 30 32 44 42 25 25 43");
    EXPECT_EQ(HexTextToBytes("%1.5", buf, true, 16), 4) << "an open specifier runs to the end";
    EXPECT_EQ(HexTextToBytes("41%D", buf, false, 16), 1) << "without format the % is skipped";
}

TEST(HexTexts, FormatSpecifiers) {
    for (char c : std::string("0123456789:;,-.")) EXPECT_TRUE(IsFormatSpecChar(c)) << c;
    for (char c : std::string("dxs% a")) EXPECT_FALSE(IsFormatSpecChar(c)) << c;
    // Asks whether the character at a 1-based position ends a specifier and answers with the
    // position of its "%", or 0. In "%%%d" the first two signs cancel each other, so the specifier
    // begins at 3.
    EXPECT_EQ(FormatSpecStart("ab%5.2fc", 7), 3);
    EXPECT_EQ(FormatSpecStart("ab%fc", 4), 3);
    EXPECT_EQ(FormatSpecStart("ab%%c", 4), 0);
    EXPECT_EQ(FormatSpecStart("%%d", 3), 0);
    EXPECT_EQ(FormatSpecStart("%%%d", 4), 3);
    EXPECT_EQ(FormatSpecStart("a5d", 3), 0);
    EXPECT_EQ(FormatSpecStart("%d", 9), 0);
}

TEST(EscapedTexts, EscapeAndBack) {
    EXPECT_EQ(EscapeAnsiText("\t\"", 255), "\\t\\\"");
    // The length is given because the text is taken as 11 raw bytes; with 126 as the highest plain
    // character, 7F and FF are written as \x escapes.
    EXPECT_EQ(EscapeAnsiText(std::string("a\b\n\v\f\r'\\\x01\x7F\xFF", 11), 126),
              "a\\b\\n\\v\\f\\r\\'\\\\\\x01\\x7F\\xFF");
    EXPECT_EQ(UnescapeText("\\x41"), "A");
    EXPECT_EQ(UnescapeText("\\x00"), "?");
    EXPECT_EQ(UnescapeText("\\xG1"), "!") << "a first character that is no digit counts as $20";
    EXPECT_EQ(UnescapeText("\\x4Z"), "A") << "a second one sets bit 0";
    EXPECT_EQ(UnescapeText("\\q\\\\\\\"x"), "q\\\"x");
    EXPECT_EQ(UnescapeText("a\\x4"), "ax4") << "too short for a pair";
    EXPECT_EQ(UnescapeText("a\\"), "a\\");

    std::string all;
    // Starts at 1, since a zero byte comes back as "?" and could not survive the round trip.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    for (int maxChar : {126, 254, 255}) EXPECT_EQ(UnescapeText(EscapeAnsiText(all, maxChar)), all) << maxChar;
    EXPECT_EQ(UnescapeText(EscapeAnsiText(std::string("a\0b", 3), 255)), "a?b") << "a zero byte is lost";
}

TEST(HexTexts, DataTextToHex) {
    // HexTextToBytes takes no lower-case digits, so the text is raised to upper case first; this
    // also turns the "d" of the specifier into 44.
    EXPECT_EQ(DataTextToHex("0a 1b %d", true, " "), "0A 1B 25 44");
    EXPECT_EQ(DataTextToHex("xx41", true, ""), "0041") << "an unchanged byte of a fresh buffer is 0";
    EXPECT_EQ(DataTextToHex("A\\tB\\x00", false, ":"), "41:09:42:3F");
    // Must be set before the call: the UTF-8 bytes C5 A0 are one letter, which is the single byte
    // 8A in windows-1250.
    Ctx().ansiCodePage = "windows-1250";
    EXPECT_EQ(DataTextToHex("\xC5\xA0", false, ""), "8A") << "text in the program's code page";
    // The output ends at 200 bytes, 400 digits, whether the input would give 250 bytes as hex or
    // 500 as text.
    EXPECT_EQ(DataTextToHex(std::string(500, '1'), true, "").size(), 400u);
    EXPECT_EQ(DataTextToHex(std::string(500, 'z'), false, "").size(), 400u);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
