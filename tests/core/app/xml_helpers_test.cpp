/*
 * Pins down the text forms that the XML helpers read and write, and the scrambling of password
 * texts. Reader tests put one text into a fresh node and pass a known default, so the result tells
 * whether the text was accepted; writer tests compare the serialized document. Scrambled output
 * varies from call to call, so its tests check length, header and round trip instead of fixed
 * text.
 */
#include "core/app/xml_helpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <sstream>

#include "core/model/program_context.h"
#include "core/platform/code_page.h"
#include "tests/support/test_context.h"

namespace {

class XmlHelpers : public ::testing::Test {
protected:
    // An element whose attribute "v" holds the text (or none when text is null).
    pugi::xml_node With(const char* text) {
        // Frees the former tree, so a node from an earlier With() must not be used after the next
        // call.
        doc.reset();
        pugi::xml_node node = doc.append_child("N");
        if (text) node.append_attribute("v").set_value(text);
        return node;
    }
    std::string Written() const {
        std::ostringstream out;
        doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
        return out.str();
    }
    pugi::xml_document doc;
};

TEST_F(XmlHelpers, IntegerReaderTable) {
    // 12 is decimal for the first reader but 0x12, or 18, for the second. 1F is no decimal number,
    // so the first reader falls back to hex. #FFFFFFFF fills 32 bits and comes out as -1. The last
    // entry is one above the largest int32_t and, taken as hex, ten digits long.
    const struct {
        const char* text;
        int32_t asInt;
        int32_t asHex;
    } cases[] = {
        {"12", 12, 18},      {"$1F", 31, 31},  {"#1F", 31, 31},  {"1F", 31, 31}, {"", -7, -7},
        {"XY", -7, -7},      {"-5", -5, -7},   {"#FFFFFFFF", -1, -1}, {"0", 0, 0},
        {"2147483648", -7, -7},  // beyond 32 bits both ways
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XmlAttrInt(With(c.text), "v", -7), c.asInt) << c.text;
        EXPECT_EQ(XmlAttrHex(With(c.text), "v", -7), c.asHex) << c.text;
    }
    EXPECT_EQ(XmlAttrInt(With(nullptr), "v", -7), -7);
    EXPECT_EQ(XmlAttrInt(pugi::xml_node(), "v", -7), -7);
    // An empty name reads the node's own text.
    doc.reset();
    pugi::xml_node node = XmlAddChildNode(doc, "ID", "#12AB");
    EXPECT_EQ(XmlAttrInt(node, "", 0), 0x12AB);
}

TEST_F(XmlHelpers, BooleanReader) {
    // "yes" stands under both defaults to show that an unknown text returns the default, not a
    // fixed value. "FALSEhood" reads as false, so letters after the word are ignored.
    const struct {
        const char* text;
        bool dflt;
        bool result;
    } cases[] = {
        {"1", false, true},    {"TRUE", false, true},  {"True", false, true},  {"10", false, true},
        {"0", true, false},    {"false", true, false}, {"FALSEhood", true, false},
        {"yes", false, false}, {"yes", true, true},    {"", true, true},
    };
    for (const auto& c : cases) EXPECT_EQ(XmlAttrBool(With(c.text), "v", c.dflt), c.result) << c.text;
    EXPECT_TRUE(XmlAttrBool(With(nullptr), "v", true));
}

// The text has two digits each for year, month, day, hour, minute and second. The short text below
// splits into 2402, 2912 and 15; the last block, read as the number 15, means minute 0 and second
// 15.
TEST_F(XmlHelpers, ReadableDates) {
    const TDateTime leap = CalendarToDateTime({2024, 2, 29, 23, 15, 59, 0});
    pugi::xml_node node = With(nullptr);
    XmlAddAttributeDate(node, "d", true, leap + 400.0 / kMsPerDay);  // milliseconds are dropped
    EXPECT_STREQ(node.attribute("d").value(), "240229231559");
    EXPECT_DOUBLE_EQ(XmlAttrDate(node, "d", -1), leap);
    EXPECT_EQ(XmlAttrDate(With("240230120000"), "v", -1), -1);  // 30 February
    EXPECT_EQ(XmlAttrDate(With("241301000000"), "v", -1), -1);
    // Read in blocks of four digits: a short text leaves the seconds.
    EXPECT_EQ(XmlAttrDate(With("2402291215"), "v", -1), CalendarToDateTime({2024, 2, 29, 12, 0, 15, 0}));
    EXPECT_EQ(XmlAttrDate(With("garbage"), "v", -1), -1);
    EXPECT_EQ(XmlAttrDate(With(nullptr), "v", -1), -1);
}

TEST_F(XmlHelpers, RawDates) {
    const TDateTime moment = 45351.968043981484;
    pugi::xml_node node = With(nullptr);
    // The false flag stores the bits of the double as # and 16 hex digits, 17 characters, which is
    // why the value returns exactly.
    XmlAddAttributeDate(node, "d", false, moment);
    const std::string text = node.attribute("d").value();
    ASSERT_EQ(text.size(), 17u);
    EXPECT_EQ(text.front(), '#');
    EXPECT_EQ(XmlAttrDate(node, "d", -1), moment);  // bit for bit
    // The exponent field 0x40E is 1038; less the bias of 1023 it is 15, and 2 to the 15th is
    // 32768. The next text differs only in the sign bit, giving -32768.
    EXPECT_EQ(XmlAttrDate(With("$40E0000000000000"), "v", -1), 32768.0);
    EXPECT_EQ(XmlAttrDate(With("#C0E0000000000000"), "v", -1), -1);  // negative
    EXPECT_EQ(XmlAttrDate(With("#7FF0000000000000"), "v", -1), -1);  // infinite
    EXPECT_EQ(XmlAttrDate(With("#7FF8000000000000"), "v", -1), -1);  // NaN
    EXPECT_EQ(XmlAttrDate(With("#12G4"), "v", -1), -1);
    EXPECT_EQ(XmlAttrDate(With("#"), "v", -1), -1);
}

TEST_F(XmlHelpers, WritersAndFinders) {
    pugi::xml_node root = XmlAddChildNode(doc, "Root");
    pugi::xml_node a = XmlAddChildNode(root, "Item", "one & <two>");
    XmlAddAttributeInt(a, "Dec", false, -12);
    // Leading zeros are dropped, and the -1 below is written as its 32-bit pattern, #FFFFFFFF.
    XmlAddAttributeInt(a, "Hex", true, 0x00AB0C);
    XmlAddAttributeInt(a, "Neg", true, -1);
    XmlAddAttributeBool(a, "B", true);
    XmlAddAttribute(a, "Dec", "5");  // sets the existing attribute
    XmlAddChildNode(root, "Other");
    XmlAddChildNode(root, "Item", "three");
    EXPECT_EQ(Written(),
              "<Root><Item Dec=\"5\" Hex=\"#AB0C\" Neg=\"#FFFFFFFF\" B=\"1\">one &amp; &lt;two&gt;</Item>"
              "<Other/><Item>three</Item></Root>");

    std::string text = "unchanged";
    EXPECT_FALSE(XmlFindChildText(root, "Missing", text));
    EXPECT_EQ(text, "unchanged");
    pugi::xml_node first = XmlFindChildText(root, "Item", text);
    EXPECT_EQ(text, "one & <two>");
    pugi::xml_node second = XmlNextSiblingText(first, "Item", text);
    EXPECT_EQ(text, "three");
    EXPECT_FALSE(XmlNextSiblingText(second, "Item", text));
    EXPECT_EQ(XmlAttrStr(first, "Hex", "d"), "#AB0C");
    EXPECT_EQ(XmlAttrStr(first, "None", "d"), "d");

    // Missing node or bad names: nothing written, a null result.
    EXPECT_FALSE(XmlAddChildNode(pugi::xml_node(), "X"));
    EXPECT_FALSE(XmlAddChildNode(root, ""));
    EXPECT_FALSE(XmlAddChildNode(root, "1bad"));
    EXPECT_FALSE(XmlAddAttribute(root, "a b", "x"));
    EXPECT_FALSE(XmlAddAttribute(doc, "a", "x"));
    EXPECT_EQ(std::distance(root.children().begin(), root.children().end()), 3);
}

TEST(ScramblePassText, RestoresTextsOfEveryAllowedLength) {
    Ctx().SeedRandom(1234);
    std::u16string longest;
    for (int i = 0; i < 65; ++i) longest += static_cast<char16_t>(u'A' + i % 26);
    // These two letters take more than one byte in UTF-8: lengths count UTF-16 units, 65 here
    // against 68 bytes.
    longest[10] = u'Ř';
    longest[20] = u'€';
    for (const std::string& plain : {std::string(), std::string("abc"), Utf16ToUtf8(longest)}) {
        const size_t n = Utf8ToUtf16(plain).size();
        const std::string scrambled = ScramblePassText(plain, false);
        // Four digits of header and four per unit, with at least six units: empty and abc both
        // give 28, the longest 264.
        EXPECT_EQ(scrambled.size(), 4 + 4 * std::max<size_t>(n, 6)) << plain;
        EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        const int header = std::stoi(scrambled.substr(0, 4), nullptr, 16);
        // The header is the length times 1000 plus a number below 500, so abc gives 3000 to 3499.
        EXPECT_EQ(header / 1000, static_cast<int>(n));
        EXPECT_LT(header % 1000, 500);
        EXPECT_EQ(ScramblePassText(scrambled, true), plain);
        EXPECT_NE(ScramblePassText(plain, false), scrambled) << "differs from one save to the next";
    }
}

TEST(ScramblePassText, EmptyPasswordAndDamagedTexts) {
    for (uint32_t seed = 0; seed < 20; ++seed) {
        Ctx().SeedRandom(seed);
        const std::string s = ScramblePassText("", false);
        ASSERT_EQ(s.size(), 28u);
        EXPECT_LE(std::stoi(s.substr(0, 4), nullptr, 16), 0x1F3);
    }
    const std::string good = ScramblePassText("abc", false);
    EXPECT_EQ(ScramblePassText("01F4" + good.substr(4), true), "");  // header mod 1000 is 500
    EXPECT_EQ(ScramblePassText("XYZW", true), "");
    EXPECT_EQ(ScramblePassText("0B", true), "");
    // Twelve characters are the header and two blocks, which decode without the third.
    EXPECT_EQ(ScramblePassText(good.substr(0, 12), true), "ab");  // cut short
    std::string bad = good;
    bad[13] = 'Q';  // the third block does not read
    EXPECT_EQ(ScramblePassText(bad, true), "ab");
}

// At 65 units the header reaches 65499 at most and fits four hex digits; 66 would need 66000,
// above 65535. The empty result cannot be mistaken for an empty password, which scrambles to 28
// characters.
TEST(ScramblePassText, TooLongForTheHeaderIsRefused) {
    const std::string tooLong(66, 'x');
    EXPECT_FALSE(ScramblePassTextFits(tooLong));
    EXPECT_TRUE(ScramblePassTextFits(std::string(65, 'x')));
    EXPECT_EQ(ScramblePassText(tooLong, false), "");
}

}  // namespace
