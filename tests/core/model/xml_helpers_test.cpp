/*
 * Checks the helpers that read and write typed values in pugixml nodes, and the scrambling of
 * password texts. The readers take a default and return it when the node, the attribute or a
 * readable value is missing, so the tables pass defaults that differ from the valid results.
 * Writers are checked through the serialized document or by reading the value back. The scrambling
 * tests seed the random numbers of the program context first, then check the layout of the text,
 * its way back and what remains of damaged input.
 */
#include "core/model/xml_helpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

#include "core/model/program_context.h"
#include "core/platform/code_page.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Gives each test its own document. Nodes are only handles into it, so they are valid no longer
// than its present content.
class XmlHelpers : public ::testing::Test {
protected:
    // An element whose attribute "v" holds the text (or none when text is null).
    pugi::xml_node With(const char* text) {
        // The reset drops the previous tree, so a node from an earlier call must not be used after
        // the next one.
        doc.reset();
        pugi::xml_node node = doc.append_child("N");
        // Null leaves the attribute out, while "" creates it empty; the readers are tested on
        // both.
        if (text) node.append_attribute("v").set_value(text);
        return node;
    }
    std::string Written() const {
        std::ostringstream out;
        // Raw output without a declaration adds no line breaks or indents, so the result can be
        // compared as one exact string.
        doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
        return out.str();
    }
    pugi::xml_document doc;
};

// The integer reader tries decimal first and falls back to hex, so "12" is 12 but "1F" is 31. The
// hex reader takes "12" as 1 * 16 + 2 = 18 and refuses a sign. Eight hex digits fill all 32 bits,
// which is why "#FFFFFFFF" comes out as -1 and not as an overflow.
TEST_F(XmlHelpers, IntegerReaderTable) {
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
    // A null node counts as a missing attribute, so callers can pass the result of a failed search
    // straight on.
    EXPECT_EQ(XmlAttrInt(pugi::xml_node(), "v", -7), -7);
    // An empty name reads the node's own text.
    doc.reset();
    pugi::xml_node node = XmlAddChildNode(doc, "ID", "#12AB");
    EXPECT_EQ(XmlAttrInt(node, "", 0), 0x12AB);
}

// Case does not matter and a matching start is enough: "FALSEhood" reads as false. Texts that are
// neither, such as "yes" or an empty one, give the default, so "yes" is listed with both defaults.
TEST_F(XmlHelpers, BooleanReader) {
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

// The readable form is two digits each for year, month, day, hour, minute and second. Each block
// of four is one number split by 100: "1559" gives 15 minutes and 59 seconds, but a last block cut
// to "15" gives 15 / 100 = 0 minutes and 15 seconds.
TEST_F(XmlHelpers, ReadableDates) {
    const TDateTime leap = CalendarToDateTime({2024, 2, 29, 23, 15, 59, 0});
    pugi::xml_node node = With(nullptr);
    XmlAddAttributeDate(node, "d", true, leap + 400.0 / kMsPerDay);  // milliseconds are dropped
    EXPECT_STREQ(node.attribute("d").value(), "240229231559");
    EXPECT_DOUBLE_EQ(XmlAttrDate(node, "d", -1), leap);
    // The digits are readable here, but the calendar has no such day, so the default comes back
    // instead of a date shifted into March.
    EXPECT_EQ(XmlAttrDate(With("240230120000"), "v", -1), -1);  // 30 February
    EXPECT_EQ(XmlAttrDate(With("241301000000"), "v", -1), -1);
    // Read in blocks of four digits: a short text leaves the seconds.
    EXPECT_EQ(XmlAttrDate(With("2402291215"), "v", -1), CalendarToDateTime({2024, 2, 29, 12, 0, 15, 0}));
    EXPECT_EQ(XmlAttrDate(With("garbage"), "v", -1), -1);
    EXPECT_EQ(XmlAttrDate(With(nullptr), "v", -1), -1);
}

// The raw form is "#" and the 64 bits of the double as 16 hex digits, hence 17 characters. It
// keeps the value exactly, which the readable form cannot. For 40E0000000000000 the exponent field
// 0x40E is 1038, and 1038 - 1023 = 15 gives 2 to the power of 15, or 32768.
TEST_F(XmlHelpers, RawDates) {
    const TDateTime moment = 45351.968043981484;
    pugi::xml_node node = With(nullptr);
    XmlAddAttributeDate(node, "d", false, moment);
    const std::string text = node.attribute("d").value();
    ASSERT_EQ(text.size(), 17u);
    EXPECT_EQ(text.front(), '#');
    EXPECT_EQ(XmlAttrDate(node, "d", -1), moment);  // bit for bit
    EXPECT_EQ(XmlAttrDate(With("$40E0000000000000"), "v", -1), 32768.0);
    // Well-formed bits are not enough: the sign bit makes this -32768, and the reader accepts no
    // negative, infinite or NaN date.
    EXPECT_EQ(XmlAttrDate(With("#C0E0000000000000"), "v", -1), -1);  // negative
    EXPECT_EQ(XmlAttrDate(With("#7FF0000000000000"), "v", -1), -1);  // infinite
    EXPECT_EQ(XmlAttrDate(With("#7FF8000000000000"), "v", -1), -1);  // NaN
    EXPECT_EQ(XmlAttrDate(With("#12G4"), "v", -1), -1);
    EXPECT_EQ(XmlAttrDate(With("#"), "v", -1), -1);
    // The digits are read as a 64-bit number: either case, leading zeros, nothing past 64 bits.
    EXPECT_EQ(XmlAttrDate(With("#40e0000000000000"), "v", -1), 32768.0);
    EXPECT_EQ(XmlAttrDate(With("#000040E0000000000000"), "v", -1), 32768.0);
    // Seventeen digits with a leading 1 need 65 bits, so this fails, while the extra zeros in the
    // line before add nothing to the number.
    EXPECT_EQ(XmlAttrDate(With("#140E0000000000000"), "v", -1), -1);
    EXPECT_EQ(XmlAttrDate(With("#40E000000000000 "), "v", -1), -1);
}

TEST_F(XmlHelpers, WritersAndFinders) {
    pugi::xml_node root = XmlAddChildNode(doc, "Root");
    pugi::xml_node a = XmlAddChildNode(root, "Item", "one & <two>");
    XmlAddAttributeInt(a, "Dec", false, -12);
    // Hex values are written without leading zeros, and a negative one as its 32-bit pattern, so
    // -1 becomes eight F digits.
    XmlAddAttributeInt(a, "Hex", true, 0x00AB0C);
    XmlAddAttributeInt(a, "Neg", true, -1);
    XmlAddAttributeBool(a, "B", true);
    // The attribute keeps its place as the first one; only its value changes from -12 to 5.
    XmlAddAttribute(a, "Dec", "5");  // sets the existing attribute
    XmlAddChildNode(root, "Other");
    XmlAddChildNode(root, "Item", "three");
    EXPECT_EQ(Written(),
              "<Root><Item Dec=\"5\" Hex=\"#AB0C\" Neg=\"#FFFFFFFF\" B=\"1\">one &amp; &lt;two&gt;</Item>"
              "<Other/><Item>three</Item></Root>");

    std::string text = "unchanged";
    // A failed search leaves the caller's text alone, so a default can be put there beforehand.
    EXPECT_FALSE(XmlFindChildText(root, "Missing", text));
    EXPECT_EQ(text, "unchanged");
    pugi::xml_node first = XmlFindChildText(root, "Item", text);
    EXPECT_EQ(text, "one & <two>");
    // The search goes on from the given node and skips the element "Other" in between.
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
    // The document node itself cannot carry attributes, only elements can.
    EXPECT_FALSE(XmlAddAttribute(doc, "a", "x"));
    // Still the three children added above: a refused name must not leave a half-made element
    // behind.
    EXPECT_EQ(std::distance(root.children().begin(), root.children().end()), 3);
}

// A document read with embedded texts keeps an element's leading text in the element itself;
// the readers give the same texts as for one read without.
TEST_F(XmlHelpers, EmbeddedTextsReadAsSeparateOnes) {
    const char* xml = "<R><Id>#12AB</Id><Mixed>a<B>b</B>c<![CDATA[d]]></Mixed><Empty/><Ws>  </Ws>"
                      "<Late><B/>x</Late><Deep>a<B>b<C>c<D/></C>d</B><E>e</E>f</Deep><Flag>TRUE</Flag></R>";
    // The second set of flags makes pugixml store leading text as the value of the element and not
    // as a child node, so a reader that looked only at text children would miss it. In both sets,
    // text of blanks alone is kept where it is the only child, as in Ws.
    for (const unsigned flags : {pugi::parse_default | pugi::parse_ws_pcdata_single,
                                 pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata}) {
        ASSERT_TRUE(doc.load_string(xml, flags));
        const pugi::xml_node r = doc.child("R");
        // One buffer serves all cases and starts with old content, so anything left over from an
        // earlier text would show up in the comparison.
        std::string scratch = "old";
        // The text of an element is that of all its descendants in document order. Deep checks the
        // way back up after each level: a, b, c, then d after C closes, e, and f after E closes.
        const struct {
            const char* name;
            const char* text;
        } cases[] = {{"Id", "#12AB"}, {"Mixed", "abcd"}, {"Empty", ""}, {"Ws", "  "}, {"Late", "x"},
                     {"Deep", "abcdef"}};
        for (const auto& c : cases) {
            EXPECT_EQ(XmlNodeText(r.child(c.name)), c.text) << c.name << " " << flags;
            EXPECT_EQ(XmlNodeTextView(r.child(c.name), scratch), c.text) << c.name << " " << flags;
        }
        EXPECT_STREQ(r.child("Id").text().get(), "#12AB");
        EXPECT_STREQ(r.child_value("Id"), "#12AB");
        EXPECT_EQ(XmlAttrInt(r.child("Id"), "", 0), 0x12AB);
        EXPECT_EQ(XmlAttrHex(r.child("Id"), "", 0), 0x12AB);
        EXPECT_TRUE(XmlAttrBool(r.child("Flag"), "Missing", true));
    }
}

TEST_F(XmlHelpers, TextOfADeeplyNestedFileIsReadWithoutRecursion) {
    // A hostile file nested far deeper than any stack allows for a walk by recursion.
    constexpr int kDepth = 300000;
    std::string xml;
    for (int i = 0; i < kDepth; ++i) xml += "<a>";
    xml += "x";
    for (int i = 0; i < kDepth; ++i) xml += "</a>";
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    std::string text;
    // The only text sits below 300,000 elements, so the search has to go all the way down to find
    // it.
    EXPECT_TRUE(XmlFindChildText(doc, "a", text));
    EXPECT_EQ(text, "x");
}

TEST_F(XmlHelpers, AttributesFoundInOnePass) {
    ASSERT_TRUE(doc.load_string("<N b=\"2\" a=\"1\" b=\"3\" Date=\"#40E0000000000000\"/>"));
    const pugi::xml_node n = doc.child("N");
    // Results come in the order of the names asked for, not in that of the document, where b
    // stands before a. A name not found gives an empty attribute, which the readers answer with
    // the default.
    const auto [a, b, c, date] = XmlFindAttributes<"a", "b", "c", "Date">(n);
    EXPECT_STREQ(a.value(), "1");
    EXPECT_STREQ(b.value(), "2") << "the first of a name, as node.attribute() finds it";
    EXPECT_FALSE(c);
    EXPECT_EQ(XmlAttrInt(c, -7), -7);
    EXPECT_EQ(XmlAttrInt(b, -7), 2);
    EXPECT_EQ(XmlAttrDate(date, -1), 32768.0);
    EXPECT_EQ(XmlAttrDate(c, -1), -1);
    EXPECT_TRUE(XmlNameIs("Mem0A", "Mem0A"));
    // Names must match over their whole length; a common start is not enough, whichever of the two
    // is longer. The template form below has to follow the same rule.
    EXPECT_FALSE(XmlNameIs("Mem0A", "Mem0"));
    EXPECT_FALSE(XmlNameIs("Mem0", "Mem0A"));
    EXPECT_TRUE(XmlNameIs("", ""));
    EXPECT_TRUE(XmlNameIs<"Mem0A">("Mem0A"));
    EXPECT_FALSE(XmlNameIs<"Mem0A">("Mem0"));
    EXPECT_FALSE(XmlNameIs<"Mem0">("Mem0A"));
    EXPECT_FALSE(XmlNameIs<"Mem0">(""));
}

// Plain decimals of up to nine digits are read directly; longer or other texts by the
// general rules, with the same results.
TEST_F(XmlHelpers, DecimalsOfEveryLength) {
    // The cases lie on both sides of the nine-digit limit and at both ends of the 32-bit range.
    // "12A" is no decimal and falls back to hex, 0x12A = 298, while "-1F" fails both ways because
    // hex takes no sign.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"000000012", 12},          {"123456789", 123456789},      {"-987654321", -987654321},
                 {"1234567890", 1234567890}, {"-2147483648", INT32_MIN},    {"2147483647", INT32_MAX},
                 {"-0", 0},                  {"-", -7},                     {"+5", 5},
                 {" 5", 5},                  {"12A", 0x12A},                {"-1F", -7}};
    for (const auto& c : cases) EXPECT_EQ(XmlAttrInt(With(c.text), "v", -7), c.value) << c.text;
}

TEST(ScramblePassText, RestoresTextsOfEveryAllowedLength) {
    Ctx().SeedRandom(1234);
    std::u16string longest;
    for (int i = 0; i < 65; ++i) longest += static_cast<char16_t>(u'A' + i % 26);
    // Letters outside ASCII make the number of UTF-8 bytes differ from the number of UTF-16 units,
    // and the scrambled length counts the units.
    longest[10] = u'Ř';
    longest[20] = u'€';
    for (const std::string& plain : {std::string(), std::string("abc"), Utf16ToUtf8(longest)}) {
        const size_t n = Utf8ToUtf16(plain).size();
        const std::string scrambled = ScramblePassText(plain, false);
        // Four hex digits of header come first, then four per UTF-16 unit, with at least six
        // blocks, so that short passwords do not show their length: "abc" gives 4 + 4 * 6 = 28
        // characters and 65 units give 264.
        EXPECT_EQ(scrambled.size(), 4 + 4 * std::max<size_t>(n, 6)) << plain;
        EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        const int header = std::stoi(scrambled.substr(0, 4), nullptr, 16);
        // The header is the length times 1000 plus a number below 500, so dividing by 1000 gives
        // the length back.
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
        // With length 0 the header is just the number below 500, at most 499 or 0x1F3, whatever
        // the seed.
        EXPECT_LE(std::stoi(s.substr(0, 4), nullptr, 16), 0x1F3);
    }
    const std::string good = ScramblePassText("abc", false);
    EXPECT_EQ(ScramblePassText("01F4" + good.substr(4), true), "");  // header mod 1000 is 500
    EXPECT_EQ(ScramblePassText("XYZW", true), "");
    EXPECT_EQ(ScramblePassText("0B", true), "");
    // Twelve characters are the header and two blocks. The header still says three units, but the
    // reader returns what it has.
    EXPECT_EQ(ScramblePassText(good.substr(0, 12), true), "ab");  // cut short
    std::string bad = good;
    // Blocks start at 4, 8 and 12, so index 13 lies in the third. Reading stops there and keeps
    // the two units before it.
    bad[13] = 'Q';  // the third block does not read
    EXPECT_EQ(ScramblePassText(bad, true), "ab");
}

TEST(ScramblePassText, TooLongForTheHeaderIsRefused) {
    // The header has four hex digits, at most 65535. A length of 65 needs no more than 65499, but
    // 66 would start at 66000.
    const std::string tooLong(66, 'x');
    EXPECT_FALSE(ScramblePassTextFits(tooLong));
    EXPECT_TRUE(ScramblePassTextFits(std::string(65, 'x')));
    EXPECT_EQ(ScramblePassText(tooLong, false), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
