/*
 * Checks the macros that begin with a percent sign inside a message text, from reading them to
 * editing them. ParseMakro splits the text into type, width, precision, extra and variable in a
 * TDatixMakro, and BuildMakro and DatixMakroWithPart turn such parts back into text in one fixed
 * order. DatixMakroAtCaret finds the macro to edit and works on the one-byte-per-position string
 * that DatixMakroChars makes from the edit text. The list tests check which choices are offered
 * for a type and which parts are shown.
 */
#include "core/devices/datanode/datix_makro.h"

#include <gtest/gtest.h>

#include <string>

#include "core/devices/datanode/datix_makro_lists.h"

namespace VORNA_UNITY_ID {

namespace {

// The length is the number of characters the macro takes up, 0 if the text does not begin with
// one. A type of 0 means that the text ended before a type character.
struct ParseCase {
    std::string text;
    int32_t length;
    char type;
    int32_t width, precision, extra, variable;
};

}  // namespace

TEST(DatixMakro, ParseTakesEachPartWhateverItsOrder) {
    // The mark in front of a number decides its part, not its place: "." is precision, ";" extra,
    // ":" variable, and no mark means width. In "%3;7.2:4X%d" that gives 3, 7, 2 and 4, and the
    // macro ends at X after 9 characters, before the next percent sign. A number that cannot be
    // read counts as 0, but its characters still belong to the macro.
    const ParseCase cases[] = {
        {"%d", 2, 'd', 0, 0, 0, 0},
        {"%5d tail", 3, 'd', 5, 0, 0, 0},
        {"%-5s", 4, 's', -5, 0, 0, 0},
        {"%.2:5f", 6, 'f', 0, 2, 0, 5},
        {"%:4;7.2 3X", 8, ' ', 0, 2, 7, 4},  // the blank is the type: the macro ends there
        {"%3;7.2:4X%d", 9, 'X', 3, 2, 7, 4},
        {"%%", 2, '%', 0, 0, 0, 0},
        {"%5", 2, 0, 5, 0, 0, 0},  // no type character: the whole text
        {"%.3:", 4, 0, 0, 3, 0, 0},
        {"%", 1, 0, 0, 0, 0, 0},
        {"%5-3d", 5, 'd', 0, 0, 0, 0},          // not a number
        {"%99999999999d", 13, 'd', 0, 0, 0, 0},  // too big for one
        {"%:d", 3, 'd', 0, 0, 0, 0},             // an empty number counts 0
        {"%\xE8", 2, '\xE8', 0, 0, 0, 0},
        {"d%5d", 0, 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        TDatixMakro m;
        m.Width = 77;  // stale parts must not survive
        EXPECT_EQ(ParseMakro(c.text, m), c.length) << c.text;
        // The cast is needed because '\xE8' is negative where char is signed, while Type holds the
        // byte as 0xE8.
        EXPECT_EQ(m.Type, static_cast<uint8_t>(c.type)) << c.text;
        EXPECT_EQ(m.Width, c.width) << c.text;
        EXPECT_EQ(m.Precision, c.precision) << c.text;
        EXPECT_EQ(m.Extra, c.extra) << c.text;
        EXPECT_EQ(m.Variable, c.variable) << c.text;
    }
}

TEST(DatixMakro, BuildWritesTheCanonicalOrderAndLeavesZerosOut) {
    // The arguments are type, width, precision, variable, extra, but the text puts extra before
    // variable: variable 4 and extra 7 come out as ";7:4".
    EXPECT_EQ(BuildMakro('f', 0, 2, 5, 0), "%.2:5f");
    EXPECT_EQ(BuildMakro('X', 3, 2, 4, 7), "%3.2;7:4X");
    EXPECT_EQ(BuildMakro('d', -5, 0, 0, 0), "%-5d");
    EXPECT_EQ(BuildMakro('%', 0, 0, 0, 0), "%%");
    EXPECT_EQ(BuildMakro(0, 5, 2, 1, 0), "") << "type 0 is no macro";

    // Parsing and building again puts the parts in the fixed order without losing one. A negative
    // precision survives, and so does the case of the type character.
    TDatixMakro m;
    ASSERT_EQ(ParseMakro("%:4;7.-2X", m), 9);
    EXPECT_EQ(BuildMakro(m.Type, m.Width, m.Precision, m.Variable, m.Extra), "%.-2;7:4X");
    ASSERT_EQ(ParseMakro("%:4;7.2x", m), 8);
    EXPECT_EQ(BuildMakro(m.Type, m.Width, m.Precision, m.Variable, m.Extra), "%.2;7:4x");
}

// Each call gives a new text and leaves m alone: the width 6 of the first call is not in the
// result of the second.
TEST(DatixMakro, ChangingOnePartRewritesTheMacroCanonically) {
    TDatixMakro m;
    ParseMakro("%.2:5f", m);
    EXPECT_EQ(DatixMakroWithPart(m, TDatixMakroPart::Width, 6), "%6.2:5f");
    EXPECT_EQ(DatixMakroWithPart(m, TDatixMakroPart::Variable, 0), "%.2f");
    EXPECT_EQ(DatixMakroWithPart(m, TDatixMakroPart::Precision, 3), "%.3:5f");
    EXPECT_EQ(DatixMakroWithPart(m, TDatixMakroPart::Type, 'F'), "%.2:5F");
    EXPECT_EQ(DatixMakroWithPart(m, TDatixMakroPart::Type, 0), "") << "choosing no type removes the macro";

    // A macro typed without its type yet keeps its specifier.
    ParseMakro("%5", m);
    // BuildMakro returns an empty text for type 0, so a missing type has to be handled separately
    // here: the other parts are written without one, and the text vanishes only when type 0 is
    // chosen as the new part.
    EXPECT_EQ(DatixMakroWithPart(m, TDatixMakroPart::Width, 6), "%6");
    EXPECT_EQ(DatixMakroWithPart(m, TDatixMakroPart::Variable, 2), "%5:2");
    EXPECT_EQ(DatixMakroWithPart(m, TDatixMakroPart::Type, 'u'), "%5u");
}

// A caret counts the characters before it. It belongs to a macro when it stands after the percent
// sign and before the end of the macro.
TEST(DatixMakro, FindsTheMacroAtTheCaret) {
    struct Case {
        std::string text;
        int32_t caret;
        int32_t start;  // -1: none
        int32_t length;
    };
    // In "41 %.2:5f 43" the macro covers positions 3 to 8, so carets 4 to 8 find it. "%%" is taken
    // as a whole and not offered for editing, which is why in "%%%d" the macro starts at 2. At the
    // end of the text a macro of two characters is still found, so "AB%d" matches at caret 4 but
    // "AB%5d" does not at 5.
    const Case cases[] = {
        {"41 %.2:5f 43", 4, 3, 6},    // just after the "%"
        {"41 %.2:5f 43", 8, 3, 6},    // before the type character
        {"41 %.2:5f 43", 3, -1, 0},   // before the "%"
        {"41 %.2:5f 43", 9, -1, 0},   // after the type character
        {"%%", 1, -1, 0},
        {"%%%d", 3, 2, 2},
        {"AB%d", 4, 2, 2},            // at the end: back into a macro just typed
        {"AB%", 3, -1, 0},
        {"AB%5", 4, 2, 2},            // a macro without its type yet
        {"AB%5d", 5, -1, 0},          // at the end behind a longer macro: none
        {"", 0, -1, 0},
        {"%d", 99, 0, 2},             // a caret past the end counts as the end
        {"%d", -3, -1, 0},
    };
    for (const Case& c : cases) {
        const std::optional<TDatixMakroAt> at = DatixMakroAtCaret(c.text, c.caret);
        // Checks found or not found first, so that the rows without a macro can be skipped before
        // the result is dereferenced.
        ASSERT_EQ(at.has_value(), c.start >= 0) << c.text << " @" << c.caret;
        if (!at) continue;
        EXPECT_EQ(at->Start, c.start) << c.text << " @" << c.caret;
        EXPECT_EQ(at->Length, c.length) << c.text << " @" << c.caret;
    }
}

TEST(DatixMakroLists, ListsAndTheirVisibilityFollowTheType) {
    EXPECT_EQ(DatixMakroTypeItems(nullptr, true).size(), 13u);
    const std::vector<ComboListItem> rx = DatixMakroTypeItems(nullptr, false);
    ASSERT_EQ(rx.size(), 15u);
    // The first entry has data 0, the choice of no type, which DatixMakroWithPart answers with an
    // empty text.
    EXPECT_EQ(rx[0].data, 0);
    EXPECT_EQ(rx[2].data, 'd');
    EXPECT_EQ(rx[2].text.substr(0, 2), "d ");
    EXPECT_EQ(rx.back().data, '*');

    struct Case {
        char type;
        size_t widths, precisions;
        bool variable, width, precision;
    };
    // A size of 1 means that the type has no real choice for that part. The flags are what is
    // shown while the part is still 0.
    const Case cases[] = {
        {'d', 20, 1, true, true, false}, {'m', 4, 1, true, true, false}, {'f', 20, 9, true, true, true},
        {'*', 20, 11, false, true, true}, {'c', 1, 4, false, false, true}, {'%', 1, 1, false, false, false},
        {'?', 1, 1, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DatixMakroWidthItems(nullptr, c.type).size(), c.widths) << c.type;
        EXPECT_EQ(DatixMakroPrecisionItems(nullptr, c.type).size(), c.precisions) << c.type;
        TDatixMakro m;
        m.Type = static_cast<uint8_t>(c.type);
        EXPECT_EQ(DatixMakroVariableShown(m), c.variable) << c.type;
        EXPECT_EQ(DatixMakroWidthShown(m), c.width) << c.type;
        EXPECT_EQ(DatixMakroPrecisionShown(m), c.precision) << c.type;
        // With all three parts in use, even "%" and the unknown type "?" must show them, or a
        // value already in the text would be hidden from the user.
        m.Variable = m.Width = m.Precision = 1;
        EXPECT_TRUE(DatixMakroVariableShown(m) && DatixMakroWidthShown(m) && DatixMakroPrecisionShown(m))
            << "a part in use is always shown";
    }
    EXPECT_EQ(DatixMakroWidthItems(nullptr, 'm').back().data, 4);
    EXPECT_EQ(DatixMakroPrecisionItems(nullptr, 'f')[3].text, ".3 - 3   (0.123)");
    EXPECT_EQ(DatixMakroPrecisionItems(nullptr, 'F')[8].text, ".8 - 8   (0.12345678)");
    EXPECT_EQ(DatixMakroTypeMissingText('q'), "\"q\" ???");
    EXPECT_EQ(DatixMakroWidthMissingText(-5), "-5!");
    EXPECT_EQ(DatixMakroPrecisionMissingText(12), ".12 !!!");
}

TEST(DatixMakro, EditPositionsCountUtf16Units) {
    // Each UTF-16 unit becomes exactly one byte, so a caret position from the edit field can be
    // used as an index without conversion. Characters outside the code page become "?" and still
    // keep their position.
    EXPECT_EQ(DatixMakroChars(u"č%5d"), "\xE8%5d");
    EXPECT_EQ(DatixMakroChars(u"\U0001F600%d"), "??%d") << "a surrogate pair takes two positions";
    EXPECT_EQ(DatixMakroChars(u"Ж"), "?");
    // The macro starts at 1 and its type is the last character, so caret 3 is the end of the text
    // and the two-character rule applies.
    const std::optional<TDatixMakroAt> at = DatixMakroAtCaret(DatixMakroChars(u"ř%\u010D"), 3);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->Makro.Type, 0xE8) << "the type character as the node's byte";
}

}  // namespace VORNA_UNITY_ID
