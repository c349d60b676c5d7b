/*
 * Checks which language file is loaded at start and what the user is told when the wanted one is
 * missing or damaged. Each test writes language files into a temporary program folder, sets the
 * command line and the stored language in the context, and calls LoadLNG. The choice is then read
 * back from the stored language, a loaded caption and the messages shown. A command-line parameter
 * goes before the stored setting, and English, then Czech, stand in when the wanted file cannot be
 * had.
 */
#include <gtest/gtest.h>

#include "core/app/app_setup.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A language code is its letters packed as ASCII bytes, first letter highest: D is $44 and E is
// $45, which gives $4445. Three letters fill three bytes, as in ENG.
constexpr int32_t kDE = 0x4445;
constexpr int32_t kENG = 0x454E47;

// A program folder holding language files of the given codes; each file's caption is its code.
class LoadLngTest : public testing::Test {
protected:
    // With an empty list no file is written, but the program folder still moves to the empty
    // temporary one, so no other language files are found.
    void WithFiles(std::initializer_list<const char*> codes) {
        for (const char* code : codes)
            TempFolder::WriteFile(folder / (std::string("lang/") + code + ".lng"),
                                  std::string("<L><MainForm><Caption>") + code + "</Caption></MainForm></L>");
        Ctx().programFolder = folder.Path().string();
    }
    std::string LoadedCaption() const { return LngText(nullptr, "MainForm/Caption"); }
    TempFolder folder;
};

TEST_F(LoadLngTest, TheFirstLanguageParameterChoosesTheLanguage) {
    struct Case {
        std::vector<std::string> params;
        int32_t fromSettings;
        int32_t loaded;
        const char* caption;
    };
    // The value after the equals sign may be in any case and is cut to three letters, so ENGLISH
    // loads ENG rather than EN. Other parameters are skipped, and of two language parameters the
    // first counts.
    const std::vector<Case> cases = {
        {{}, 0, kLngCodeEnglish, "EN"},
        {{}, kDE, kDE, "DE"},
        {{"language=de"}, 0, kDE, "DE"},
        {{"language=ENGLISH"}, kDE, kENG, "ENG"},
        {{"x.z9c", "language=CZ", "language=DE"}, 0, kLngCodeCzech, "CZ"},
        {{"Language=DE"}, 0, kLngCodeEnglish, "EN"},      // the exact case is required
        {{"language=XX"}, kDE, kLngCodeEnglish, "EN"},    // no such file: English stands in (and says so)
        {{"language="}, kDE, kLngCodeEnglish, "EN"},      // nothing after "=" is no language: English
    };
    WithFiles({"EN", "CZ", "DE", "ENG"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // A new setup object for each case, so that the status and error checked below come from
        // this call.
        TTOLKAPPSETUP setup(Ctx().appSetup);
        Ctx().commandLineParams = c.params;
        Ctx().appSetup.Language = c.fromSettings;
        EXPECT_TRUE(setup.LoadLNG(true));
        EXPECT_EQ(Ctx().appSetup.Language, c.loaded);
        EXPECT_EQ(setup.IniStatus, 1);
        EXPECT_FALSE(setup.isInitError());
        EXPECT_EQ(LoadedCaption(), c.caption);
    }
    // The messages add up over all cases, so this also shows that an empty language= falls back to
    // English without a word.
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "only the missing XX is told";
}

// A chosen language without its file (language=CZ beside English only, or the settings' choice)
// is said at start, in the language that stands in, with the language files there are.
TEST_F(LoadLngTest, AChosenLanguageWithoutItsFileIsSaid) {
    WithFiles({"EN", "DE"});
    // Replaces the EN file just written with one that has the message text: %l takes the missing
    // language, %u the one used and %s the files found.
    TempFolder::WriteFile(folder / "lang/EN.lng",
                          "<L><MainForm><Caption>EN</Caption></MainForm><Messages><LanguageFileMissing>"
                          "%l missing, %u used, files: %s</LanguageFileMissing></Messages></L>");
    struct Case {
        std::vector<std::string> params;
        int32_t fromSettings;
        const char* told;  // nullptr: nothing
    };
    // In the third case the stored CZ has no file either, but the parameter overrules it and DE
    // exists, so nothing is said.
    const Case cases[] = {
        {{"language=CZ"}, 0, "CZ missing, EN used, files: DE, EN"},
        {{}, kLngCodeCzech, "CZ missing, EN used, files: DE, EN"},
        {{"language=DE"}, kLngCodeCzech, nullptr},
        {{}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told ? c.told : "nothing");
        TestCtx().messages->shown.clear();
        Ctx().commandLineParams = c.params;
        Ctx().appSetup.Language = c.fromSettings;
        // The notice about the missing file appears even with false, unlike the abort message in
        // NoLanguageFileFails.
        EXPECT_TRUE(AppSetupObject().LoadLNG(false));
        if (!c.told) {
            EXPECT_TRUE(TestCtx().messages->shown.empty());
            continue;
        }
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        EXPECT_EQ(TestCtx().messages->shown[0].text, c.told);
        EXPECT_EQ(Ctx().appSetup.Language, kLngCodeEnglish);
    }
}

TEST_F(LoadLngTest, WithoutEnglishCzechIsChosen) {
    WithFiles({"CZ"});
    EXPECT_TRUE(AppSetupObject().LoadLNG(false));
    EXPECT_EQ(Ctx().appSetup.Language, kLngCodeCzech);
}

TEST_F(LoadLngTest, NoLanguageFileFails) {
    WithFiles({});
    // With false the failure is only returned. This call comes first so that the empty message
    // list can be checked before the call with true adds the abort message.
    EXPECT_FALSE(AppSetupObject().LoadLNG(false));
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    EXPECT_FALSE(AppSetupObject().LoadLNG(true));
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_TRUE(TestCtx().messages->shown[0].text.starts_with("Invalid language file! Start application aborted!"));
    // No language is left chosen after the failure.
    EXPECT_EQ(Ctx().appSetup.Language, 0);
    EXPECT_TRUE(AppSetupObject().isInitError());
}

TEST_F(LoadLngTest, BrokenLanguageFileIsReportedAndFails) {
    // The elements are never closed, so the file exists but its content is invalid.
    TempFolder::WriteFile(folder / "lang/EN.lng", "<L><MainForm>broken");
    Ctx().programFolder = folder.Path().string();
    EXPECT_FALSE(AppSetupObject().LoadLNG(true));
    // The first message names the damaged file, the second is the general abort message; their
    // order is checked below.
    ASSERT_EQ(TestCtx().messages->shown.size(), 2u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Neplatný obsah souboru \"EN.lng\"!\rInvalid file \"EN.lng\"!");
    EXPECT_TRUE(TestCtx().messages->shown[1].text.starts_with("Invalid language file!"));
    EXPECT_TRUE(AppSetupObject().isInitError());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
