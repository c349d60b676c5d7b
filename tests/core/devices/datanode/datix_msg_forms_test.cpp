/*
 * Checks the two ways a message template is shown for editing and read back. The hex form writes
 * plain bytes as pairs of digits and macros as text, and can carry zero bytes; its reader also
 * takes the old bytes, from which "XX" keeps the one at the same position. The text form uses
 * escapes and shows a zero byte as "_", which cannot be undone, so it reports this through a flag.
 * Both readers stop at 230 bytes.
 */
#include "core/devices/datanode/datix_msg_forms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace VORNA_UNITY_ID {

namespace {

// Appends the values one by one, so zero bytes become part of the string instead of ending it as
// they would in a plain literal.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// Byte strings the forms must carry: every byte, zero bytes, macros cut off, percent runs.
std::vector<std::string> AwkwardTemplates() {
    // The explicit length 5 keeps the zero byte and the x behind it in the last string.
    std::vector<std::string> all{"", std::string(1, '\0'), "%", "AB%", "AB%5", "%%", std::string(230, '%'),
                                 Bytes({0xFF, 0x25, 0xFF, 0x25, 0x00, 0x81}), "%5.2:3\x81", std::string("%-3\0x", 5)};
    std::string every;
    // Gives the values 26 to 255 once each, exactly the 230 bytes that a template holds.
    for (int b = 0; b < 230; ++b) every += static_cast<char>(b + 26);
    all.push_back(every);
    // The fixed start value makes the strings the same in each run, so a failure can be repeated.
    // The first length is 12345 % 231 = 102.
    uint32_t seed = 12345;
    for (int n = 0; n < 200; ++n) {
        std::string s;
        const size_t length = seed % 231;
        for (size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Many percent signs and specifier characters, so macros are common.
            const uint8_t pick = static_cast<uint8_t>(seed >> 16);
            // Picks below 40 become "%", those from 40 to 79 one of the 15 specifier characters
            // (41 % 15 = 11 gives ":"), and the rest stand for themselves.
            s += pick < 40 ? '%' : pick < 80 ? static_cast<char>("0123456789.:;-,"[pick % 15]) : static_cast<char>(pick);
        }
        all.push_back(s);
    }
    return all;
}

}  // namespace

// A plain byte and a complete macro are each followed by a blank; a macro cut off by the end of
// the text is not, since a blank would be read back as its type.
TEST(DatixMsgForms, HexFormShowsBytesAndMacros) {
    EXPECT_EQ(DatixMsgHexForm("AB%3:2dC"), "41 42 %3:2d 43 ");
    EXPECT_EQ(DatixMsgHexForm("%%\r"), "%% 0D ");
    EXPECT_EQ(DatixMsgHexForm("A%"), "41 %") << "a macro cut off at the end";
    EXPECT_EQ(DatixMsgHexForm("%5"), "%5");
    EXPECT_EQ(DatixMsgHexForm(Bytes({0, 0xFF})), "00 FF ");
    EXPECT_EQ(DatixMsgHexForm("%\xE8"), "%č ") << "a type character stands in the node's code page";
}

TEST(DatixMsgForms, HexFormReadsPairsMacrosAndKeptBytes) {
    struct Case {
        std::string text, old, bytes;
    };
    // In "41 XX 43" the second pair takes 0x02 from the old bytes. One X is enough, so "X1" keeps
    // a byte too. The expected literals are split before "C" and "B" because these are hex digits
    // and would otherwise be read as part of the escape.
    const Case cases[] = {
        {"41 42 %3:2d 43", "", "AB%3:2dC"},
        {"4a", "", ""},                       // lower case is skipped, a lone digit makes no pair
        {"4A", "", "J"},
        {"414", "", "A"},
        {"41 XX 43", "\x01\x02\x03", "A\x02" "C"},
        {"X1 xX", "Q", std::string("Q\0", 2)},  // a kept byte past the old end is 0
        {"%%41", "", "%%A"},
        {"%5", "", "%5"},
        {"G H $41#42", "", "AB"},
        {"41 %\xC4\x8D 42", "", "A%\xE8" "B"},  // "č" back to its byte
    };
    for (const Case& c : cases) EXPECT_EQ(DatixMsgFromHexForm(c.text, c.old), c.bytes) << c.text;

    std::string long231;
    for (int i = 0; i < 231; ++i) long231 += "41 ";
    EXPECT_EQ(DatixMsgFromHexForm(long231, ""), std::string(230, 'A'));
}

TEST(DatixMsgForms, TextFormEscapesAndZeroBytesMakeItReadOnly) {
    // Starts as true so that the check also proves that the call clears the flag.
    bool hasZero = true;
    EXPECT_EQ(DatixMsgTextForm("LAMP?\r\n", hasZero), "LAMP?\\r\\n");
    EXPECT_FALSE(hasZero);
    // Quotes, the backslash and byte 1 are escaped, and so is 0xFF, while 0x7F passes through
    // unchanged and 0xFE is shown as its code page letter.
    EXPECT_EQ(DatixMsgTextForm(Bytes({'"', '\'', '\\', 1, 0x7F, 0xFE, 0xFF}), hasZero), "\\\"\\'\\\\\\x01\x7F" "ţ\\xFF");
    EXPECT_FALSE(hasZero);
    EXPECT_EQ(DatixMsgTextForm(Bytes({'A', 0, 'B', 0}), hasZero), "A_B_");
    EXPECT_TRUE(hasZero);

    EXPECT_EQ(DatixMsgFromTextForm("LAMP?\\r\\n"), "LAMP?\r\n");
    EXPECT_EQ(DatixMsgFromTextForm("a\\x00b"), "a?b") << "no zero byte can be typed";
    EXPECT_EQ(DatixMsgFromTextForm("Příliš"), "P\xF8\xED" "li\x9A");
    EXPECT_EQ(DatixMsgFromTextForm(std::string(300, 'z')), std::string(230, 'z'));
    // 231 escapes are 462 typed characters but 231 bytes: the limit counts the bytes after
    // decoding.
    std::string tabs;
    for (int i = 0; i < 231; ++i) tabs += "\\t";
    EXPECT_EQ(DatixMsgFromTextForm(tabs), std::string(230, '\t'));
}

TEST(DatixMsgForms, EveryTemplateSurvivesBothForms) {
    for (const std::string& bytes : AwkwardTemplates()) {
        const std::string hex = DatixMsgHexForm(bytes);
        // The old bytes are empty, so the whole result must come from the shown text.
        EXPECT_EQ(DatixMsgFromHexForm(hex, ""), bytes) << hex;
        bool hasZero = false;
        const std::string text = DatixMsgTextForm(bytes, hasZero);
        EXPECT_EQ(hasZero, bytes.find('\0') != std::string::npos);
        // The text form cannot bring zero bytes back, so the expected text has "_" in their place;
        // the other bytes must return unchanged.
        std::string expected = bytes;
        for (char& c : expected)
            if (c == '\0') c = '_';
        EXPECT_EQ(DatixMsgFromTextForm(text), expected) << text;
    }
}

}  // namespace VORNA_UNITY_ID
