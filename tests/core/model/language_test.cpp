/*
 * Checks the texts of the user interface: language codes, loading of language files and look-up of
 * keys in the loaded document. A key is a path into the document, and the marker answers tell a
 * missing text from an invalid path. Look-ups without a document use the one in the program
 * context, which LoadLngFile sets. The later tests cover what is built on the look-up: joined
 * texts, day and minute names, percent texts and message boxes. Tests of loading use a program
 * folder of their own, while others read a fixture or the program's English file.
 */
#include "core/model/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "core/model/plain_caption.h"
#include "core/model/program_context.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

const std::string kFixture = SourceDir() + "/tests/core/model/fixtures/lookup.lng";

// EXPECT is used because ASSERT needs a function without a return value; the callers that go on to
// use the document assert it themselves.
std::unique_ptr<LanguageDocument> Fixture() {
    auto doc = LanguageDocument::FromFile(kFixture);
    EXPECT_NE(doc, nullptr);
    return doc;
}

// A program folder of its own, with the given language files in lang/.
class TempProgramFolder {
public:
    // Pointing the program folder here makes LoadLngFile see just the files a test has written, so
    // the fallbacks can be tried one at a time.
    TempProgramFolder() {
        std::filesystem::create_directories(folder_.Path() / "lang");
        Ctx().programFolder = folder_.Path().string();
    }
    void Write(const std::string& name, const std::string& content) const {
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete when the method returns.
        std::ofstream(folder_.Path() / "lang" / name, std::ios::binary) << content;
    }

private:
    TempFolder folder_;
};

// The smallest document that answers the key Dlg/Title. The title goes in unescaped and must not
// contain markup characters.
std::string Lng(const std::string& title) { return "<Lang><Dlg><Title>" + title + "</Title></Dlg></Lang>"; }

}  // namespace

TEST(LanguageCode, PacksAndUnpacks) {
    struct Case {
        const char* text;
        int32_t code;
    };
    // Each letter takes one byte, the last one lowest: "EN" is 45 4E. A star after the letters
    // sets the top byte to 01. Reading ends at the fourth letter or at a character that is no
    // letter, so "E N" gives just the E.
    const Case toCode[] = {
        {"EN", 0x0000454E},    {"en", 0x0000454E},    {"CZ", 0x0000435A},   {"MOR", 0x004D4F52},
        {"EN *", 0x0100454E},  {"MOR *", 0x014D4F52}, {"EN*", 0x0100454E},  {"*EN", 0},
        {"E*", 0x45},          {"", 0},               {"ABCDE", 0x41424344}, {"E N", 0x45},
    };
    for (const Case& c : toCode) EXPECT_EQ(LngStrToCode(c.text), c.code) << c.text;

    // The way back drops the star mark, raises letters to upper case and passes over a byte that
    // is no letter, as the 20 in the last case.
    const Case toText[] = {
        {"EN", 0x0000454E}, {"CZ", 0x0000435A}, {"MOR", 0x004D4F52}, {"EN", 0x0100454E},
        {"MOR", 0x014D4F52}, {"", 0},           {"EN", 0x0000656E},  {"E", 0x00200045},
    };
    for (const Case& c : toText) EXPECT_EQ(LngCodeToStr(c.code), c.text) << std::hex << c.code;
}

// The star variant uses the same file as the plain code. A code without a file, or without any
// letters, gives an empty name, so callers need no check of their own that the file exists.
TEST(LanguageFile, NamesOnlyExistingFiles) {
    EXPECT_EQ(LngFileName(kLngCodeEnglish), Ctx().programFolder + "/lang/EN.lng");
    EXPECT_EQ(LngFileName(0x0100454E), Ctx().programFolder + "/lang/EN.lng");
    EXPECT_EQ(LngFileName(0x5858), "");
    EXPECT_EQ(LngFileName(0), "");
    EXPECT_EQ(LngFileName(0x01000000), "");
}

TEST(LanguageLookup, AnswersEveryMarker) {
    const auto doc = Fixture();
    ASSERT_NE(doc, nullptr);
    struct Case {
        const char* key;
        const char* answer;
    };
    const Case cases[] = {
        {"Dlg/Title", "Dialog"},
        {"Title", "Dialog"},
        {"Lang/Dlg/Title", "Dialog"},
        {"Config/Channel", "Channel"},
        {"Dlg/Missing", "???"},
        {"Dlg/MissingHint", ""},
        {"Dlg/Hint/Missing", ""},
        {"Dlg/hint", "???"},
        {"Dlg/Untranslated", "??" "?(Zdrojový text)"},
        {"Dlg/Blank", ""},
        {"", ""},
        {"Hello world", "Hello world"},
        {"Dlg/Title ", "Dlg/Title "},
        {"Dlg/", "Dlg/"},
        {"Dlg/a[", "!!!"},
        {"Dlg/1x", "!!!"},
        {"Dlg/*[1]", "Dialog"},
        {"Dlg/Title[2]", "???"},
        {"Dlg/Title = 1", "Dlg/Title = 1"},
        {"Dlg/Title=1", "!!!"},
        {"Dlg/Escaped", "Line\\nNext\\tTab"},
    };
    for (const Case& c : cases) EXPECT_EQ(LngGetText(doc.get(), c.key), c.answer) << c.key;
}

TEST(LanguageLookup, FollowsRedirections) {
    const auto doc = Fixture();
    ASSERT_NE(doc, nullptr);
    struct Case {
        const char* key;
        const char* answer;
    };
    // At most four look-ups are made. Chain1 uses three redirections and is answered by the
    // fourth; a chain longer by one, or a loop, ends as a missing text.
    const Case cases[] = {
        {"Dlg/Rel", "Dialog"},               // relative: Dlg/Title
        {"Dlg/Abs", "Channel"},              // absolute
        {"Ab/R", "Channel"},                 // "/" before position 5: no path kept, plain "Channel"
        {"Abcd/R", "T under Abcd"},          // "/" at position 5: path kept
        {"Dlg/Chain1", "Dialog"},            // three redirections: the fourth look-up answers
        {"Dlg/Long1", "???"},                // the fourth look-up still redirects
        {"Dlg/Loop", "???"},                 // a loop ends
        {"Dlg/BadTarget", "!!!"},            // the target is no valid path
        {"Dlg/ToMissingHint", ""},           // the redirected key decides the Hint rule
    };
    for (const Case& c : cases) EXPECT_EQ(LngGetText(doc.get(), c.key), c.answer) << c.key;
}

TEST(LanguageLookup, UsesTheProgramDocumentWhenGivenNone) {
    // No document is loaded yet, and the missing text rules still apply, including the empty
    // answer for a hint.
    EXPECT_EQ(LngGetText(nullptr, "Dlg/Title"), "???");
    EXPECT_EQ(LngGetText(nullptr, "Dlg/TitleHint"), "");
    Ctx().lngDocument = Fixture();
    EXPECT_EQ(LngGetText(nullptr, "Dlg/Title"), "Dialog");
    const auto other = LanguageDocument::FromText(Lng("Other"));
    // A document passed in takes precedence over the one of the program, which still says
    // "Dialog".
    EXPECT_EQ(LngText(other.get(), "Dlg/Title"), "Other");
}

TEST(LanguageLookup, AlternativesDefaultsAndComposition) {
    const auto doc = Fixture();
    ASSERT_NE(doc, nullptr);
    // The second key steps in for a missing text and for an invalid path alike.
    EXPECT_EQ(LngGetTextAlt(doc.get(), "Dlg/Missing", "Dlg/Title"), "Dialog");
    EXPECT_EQ(LngGetTextAlt(doc.get(), "Dlg/a[", "Dlg/Title"), "Dialog");
    // An untranslated text begins with the marker but also carries the source text, so it counts
    // as an answer and the alternative is not used.
    EXPECT_EQ(LngTextAlt(doc.get(), "Dlg/Untranslated", "Dlg/Title"), "??" "?(Zdrojový text)");
    EXPECT_EQ(LngGetTextDef(doc.get(), "Dlg/Missing", "def"), "def");
    EXPECT_EQ(LngGetTextDef(doc.get(), "Dlg/a[", "def"), "def");
    EXPECT_EQ(LngTextDef(doc.get(), "Dlg/Title", "def"), "Dialog");
    EXPECT_EQ(LngGetTextDef(doc.get(), "Dlg/Missing", {}), "");

    // Replacements are not scanned again.
    EXPECT_EQ(LngGetTextRepl(doc.get(), "Dlg/Repl", "%i", "%i!"), "Device %i! of %i!");
    EXPECT_EQ(LngGetTextRepl(doc.get(), "Dlg/Repl", "", "x"), "Device %i of %i");

    // With an empty marker the whole tail is appended after a space. Otherwise the tail is taken
    // from the first place the marker occurs, and left out if it does not occur.
    EXPECT_EQ(LngGetTextJoin(doc.get(), "Dlg/Title", "", "tail"), "Dialog tail");
    EXPECT_EQ(LngGetTextJoin(doc.get(), "Dlg/Title", "ID", "abc ID 12 ID 3"), "Dialog ID 12 ID 3");
    EXPECT_EQ(LngGetTextJoin(doc.get(), "Dlg/Title", "ID", "abc"), "Dialog");
    // At most 200 characters from the marker on, counted as UTF-16 units.
    const std::string longText = "ID" + std::string(150, 'x') + std::string(100, 'y');
    EXPECT_EQ(LngGetTextJoin(doc.get(), "Dlg/Title", "ID", longText), "Dialog " + longText.substr(0, 200));
    // This text has 152 units in 302 bytes and must stay whole, whereas a limit counted in bytes
    // would cut it.
    std::string wide = "ID";
    for (int i = 0; i < 150; ++i) wide += "\xC5\xA1";  // "š", one unit in two bytes
    EXPECT_EQ(LngGetTextJoin(doc.get(), "Dlg/Title", "ID", wide), "Dialog " + wide.substr(0, 2 + 198 * 2));

    EXPECT_EQ(LngUnescape(LngGetText(doc.get(), "Dlg/Escaped"), false), "Line\rNext\tTab");
    // The doubled backslash is not taken as a pair: the first stays as it is and the second forms
    // a line break with the "n". A single one at the end stays too.
    EXPECT_EQ(LngUnescape("a\\\\nb\\", true), "a\\\rb\\");
}

// When the file asked for is missing, English is tried and then Czech. The result is the code
// actually loaded, or 0, so the caller learns which language is in use. Missing files show no
// message.
TEST(LanguageLoad, LoadsTheCodeOrFallsBack) {
    TempProgramFolder folder;
    EXPECT_EQ(LoadLngFile(0x4445), 0);  // nothing there yet
    EXPECT_EQ(LngDocument(), nullptr);

    folder.Write("CZ.lng", Lng("Czech"));
    EXPECT_EQ(LoadLngFile(0x4445), kLngCodeCzech);
    EXPECT_EQ(LngText(nullptr, "Dlg/Title"), "Czech");

    folder.Write("EN.lng", Lng("English"));
    EXPECT_EQ(LoadLngFile(0x4445), kLngCodeEnglish);
    EXPECT_EQ(LngText(nullptr, "Dlg/Title"), "English");

    folder.Write("MOR.lng", Lng("Moravian"));
    EXPECT_EQ(LoadLngFile(0x014D4F52), 0x014D4F52);  // the source variant names the same file
    EXPECT_EQ(LngText(nullptr, "Dlg/Title"), "Moravian");
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

// A file that exists but cannot be read is treated differently from a missing one: there is a
// message, no fallback, and the result is 0.
TEST(LanguageLoad, BrokenFileKeepsTheTextsInUse) {
    TempProgramFolder folder;
    folder.Write("EN.lng", Lng("English"));
    folder.Write("DE.lng", "<Lang><Dlg><Title>kaputt</Dlg></Lang>");
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);

    EXPECT_EQ(LoadLngFile(0x4445), 0);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "Neplatn\xC3\xBD obsah souboru \"DE.lng\"!\rInvalid file \"DE.lng\"!");
    EXPECT_FALSE(TestCtx().messages->shown[0].centreOnScreen);
    // The document is replaced only after a successful load, so the interface keeps its texts.
    ASSERT_NE(LngDocument(), nullptr);
    EXPECT_EQ(LngText(nullptr, "Dlg/Title"), "English");

    // An empty file counts as broken, not as missing, and brings up a second message.
    folder.Write("XX.lng", "");
    EXPECT_EQ(LoadLngFile(0x5858), 0);
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u);
    EXPECT_EQ(LngText(nullptr, "Dlg/Title"), "English");
}

TEST(LanguageTexts, ComposedTexts) {
    // No language is loaded yet, so this is the built-in text. Channels count from 0 in the
    // program and from 1 in the name.
    EXPECT_EQ(LngChannelName(0), "Kanal 1");
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);  // the program's EN.lng
    EXPECT_EQ(LngChannelName(0), "Channel 1");
    EXPECT_EQ(LngChannelName(15), "Channel 16");

    struct Minutes {
        int minutes;
        bool longForm;
        const char* text;
    };
    // Zero and negative times give a dash in either form.
    const Minutes minutes[] = {
        {0, true, "-"},           {-5, false, "-"},         {1, true, "1 minute"},  {3, true, "3 minutes"},
        {7, true, "7 minutes"},   {1, false, "1 min."},     {90, false, "90 min."},
    };
    for (const Minutes& m : minutes) EXPECT_EQ(LngMinutesText(m.minutes, m.longForm), m.text) << m.minutes;

    // Day 1 is Monday, and 0 and 7 name the same day. Number 8 is the whole week, and anything
    // outside 0 to 8 gives a question mark.
    EXPECT_EQ(LngDayName(1, false), "Monday");
    EXPECT_EQ(LngDayName(7, false), LngDayName(0, false));
    EXPECT_EQ(LngDayName(3, true), "We");
    EXPECT_EQ(LngDayName(8, false), "Week");
    EXPECT_EQ(LngDayName(9, false), "?");
    EXPECT_EQ(LngDayName(-1, true), "?");
}

// A menu caption quoted in a running text shows no mark of its Alt letter.
TEST(LanguageTexts, PlainCaptionDropsTheAltLetterMark) {
    // A single "&" disappears, even at the end, while a doubled one stands for a real "&" and
    // leaves one behind.
    const std::pair<const char*, const char*> cases[] = {
        {"Sa&ve", "Save"},           {"&New project", "New project"}, {"Save &as...", "Save as..."},
        {"R&&D &tools", "R&D tools"}, {"Plain", "Plain"},              {"ends &", "ends "},
        {"", ""},
    };
    for (const auto& [caption, plain] : cases) EXPECT_EQ(LngPlainCaption(caption), plain) << caption;
}

TEST(LanguageTexts, PercentTextsAreLookedUpOnce) {
    TempProgramFolder folder;
    // Just two texts are in the file, under names ending in the value in hex: FC is 252 and C8 is
    // 200. The other answers must come from built-in texts.
    folder.Write("EN.lng",
                 "<L><Base><Config><PercentValues><PercFC>Reg</PercFC><ColorC8>Warm</ColorC8>"
                 "</PercentValues></Config></Base></L>");
    // The file has to be loaded before the first percent text is asked for, since that look-up
    // settles the texts for good.
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    struct Case {
        uint8_t value;
        int flags;
        const char* text;
    };
    // The same value can read differently from flags 192 on: 200 is "100 %" below and "Warm"
    // there. Values without a meaning appear in hex, so 37 gives "#25".
    const Case cases[] = {
        {0, 0, "0 %"},      {1, 191, "1.0 %"},     {200, 0, "100 %"},    {0, 192, "Disabled"},
        {1, 255, "Coolest"}, {200, 192, "Warm"},   {252, 0, "Reg"},      {252, 192, "Reg"},
        {254, 7, "ACT"},     {37, 0, "#25"},       {37, 192, "#25"},     {255, 0, "#FF"},
        {10, 0, "#0A"},
    };
    for (const Case& c : cases) EXPECT_EQ(LngPercentText(c.value, c.flags), c.text) << int(c.value);

    // Another language later does not change them.
    folder.Write("EN.lng", "<L><Base><Config><PercentValues><PercFC>Other</PercFC></PercentValues></Config></Base></L>");
    // The reload itself must succeed, otherwise the old text below would prove nothing.
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    EXPECT_EQ(LngPercentText(252, 0), "Reg");
}

TEST(LanguageMessages, BoxesTakeTheirTextsFromKeys) {
    Ctx().lngDocument = Fixture();
    // The test's message service gives these answers in turn, one per box, so their order must
    // match the calls.
    TestCtx().messages->answers = {mrCancel, mrYes, mrNo};
    EXPECT_EQ(LngMsgBox("7", "Msg/Text", "Msg/Caption", MB_OKCANCEL | MB_ICONWARNING), mrCancel);
    // The value put in place of "%i" is "%i" itself, which must appear once and not be replaced
    // again.
    EXPECT_TRUE(LngQueryYesNo("%i", "Msg/Text", "Msg/Caption"));
    EXPECT_FALSE(LngQueryYesNo("x", "Msg/Text", "Msg/Caption"));

    const auto& shown = TestCtx().messages->shown;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Device 7 failed");
    // The first argument goes into the caption as well as the text.
    EXPECT_EQ(shown[0].caption, "Error 7");
    EXPECT_EQ(shown[0].buttons, unsigned(mbtOk | mbtCancel));
    EXPECT_EQ(shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(shown[1].text, "Device %i failed");
    EXPECT_EQ(shown[1].buttons, unsigned(mbtYes | mbtNo));
    EXPECT_EQ(shown[2].caption, "Error x");
}

}  // namespace VORNA_UNITY_ID
