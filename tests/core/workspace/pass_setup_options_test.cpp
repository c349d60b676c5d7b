// The rules of the device password dialog: its presets, what OK accepts, and which typed
// passwords the project can keep.
#include "core/workspace/pass_setup_options.h"

#include <gtest/gtest.h>

#include <string>

#include "core/model/language.h"
#include "core/model/radio_security.h"
#include "core/model/xml_helpers.h"

namespace VORNA_UNITY_ID {

namespace {

// A framed password of the given length in UTF-16 units: stored as typed.
std::string Framed(size_t length) { return "|9|" + std::string(length - 4, 'a') + "|"; }

TEST(PassSetupOptions, PresetsBecomeTheirOptionsAndPrompts) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    EXPECT_EQ(TPassOptions(64), TPassOptions{poDeviceSetPassword});
    EXPECT_EQ(TPassOptions(128), TPassOptions{poDeviceChangePassword});
    struct Case {
        TPassOptions given;
        std::string prompt;
        TPassOptions options;
        std::string shownPrompt;
    };
    const std::string setQuery = LngText(nullptr, "PopupMenu/PassSetQuery");
    const std::string changeQuery = LngText(nullptr, "PopupMenu/PassChangeQuery");
    const Case cases[] = {
        {TPassOptions(64), "", {poCurrentPass}, setQuery},
        {TPassOptions(64), "Mine", {poCurrentPass}, "Mine"},
        {TPassOptions(128), "", {poNewPass, poRepeatNewPass, poLabels}, changeQuery},
        {TPassOptions(128), "Mine", {poNewPass, poRepeatNewPass, poLabels}, "Mine"},
        // The enter preset wins over the change preset.
        {{poDeviceSetPassword, poDeviceChangePassword}, "", {poCurrentPass}, setQuery},
        {{poDefault}, "", {poNewPass, poLabels}, ""},
        {{poDefault}, "Mine", {poNewPass}, "Mine"},
        {{poCurrentPass, poCurrentCheck}, "", {poCurrentPass, poCurrentCheck}, ""},
    };
    for (const Case& c : cases) {
        const TPassSetupView view = ResolvePassSetup(c.given, c.prompt);
        EXPECT_EQ(view.options, c.options) << c.given.Value;
        EXPECT_EQ(view.prompt, c.shownPrompt) << c.given.Value;
    }
    EXPECT_NE(setQuery.find("password"), std::string::npos) << "the keys are in the language file";
}

TEST(PassSetupOptions, OkAcceptsMatchingEntriesThatFitTheProject) {
    using V = TPassSetupVerdict;
    const TPassOptions change{poNewPass, poRepeatNewPass, poLabels};
    const TPassOptions enter{poCurrentPass};
    const TPassOptions check{poCurrentPass, poCurrentCheck};
    struct Case {
        const char* what;
        TPassOptions options;
        TPassSetupTexts texts;
        V verdict;
    };
    const Case cases[] = {
        {"new twice", change, {"", "", "abc", "abc"}, V::Accept},
        {"repeat differs", change, {"", "", "abc", "abd"}, V::RepeatMismatch},
        {"two empty fields are equal", change, {"", "", "", ""}, V::Accept},
        {"entry not compared", enter, {"****", "anything", "", ""}, V::Accept},
        {"one wrong character", check, {"secret", "secreT", "", ""}, V::CurrentMismatch},
        {"the old password", check, {"secret", "secret", "", ""}, V::Accept},
        {"framed 65 new", change, {"", "", Framed(65), Framed(65)}, V::Accept},
        {"framed 66 new", change, {"", "", Framed(66), Framed(66)}, V::NewTooLong},
        {"mismatch before length", change, {"", "", Framed(66), Framed(65)}, V::RepeatMismatch},
        {"framed 65 entered", enter, {"", Framed(65), "", ""}, V::Accept},
        {"framed 66 entered", enter, {"", Framed(66), "", ""}, V::CurrentTooLong},
        // Without poNewPass the new field is not the result, whatever it holds.
        {"hidden new field", enter, {"", "x", Framed(66), ""}, V::Accept},
    };
    for (const Case& c : cases) EXPECT_EQ(PassSetupOkVerdict(c.options, c.texts), c.verdict) << c.what;
}

// Whatever is typed is either kept whole by the project file's scrambler or refused.
TEST(PassSetupOptions, TypedPasswordsAreStoredWholeOrRefused) {
    struct Case {
        std::string typed;
        bool storable;
    };
    const Case cases[] = {
        {"", true},
        {"heslo", true},
        {"\xC5\x99\xC3\xAD\xC5\xA1\xC5\xA5 \xC4\x8D\xC5\xAF\xC5\x88", true},  // Czech letters
        {"key\xF0\x9F\x94\x91!", true},                                     // a surrogate pair
        {std::string(1000, 'x'), true},                                      // plain: six bytes are kept
        {Framed(65), true},
        {Framed(66), false},
        // A framed text counts UTF-16 units: 61 + a pair is 65, 62 + a pair is 66.
        {"|9|" + std::string(59, 'a') + "\xF0\x9F\x94\x91" + "|", true},
        {"|9|" + std::string(60, 'a') + "\xF0\x9F\x94\x91" + "|", false},
        {"|9|" + std::string(200, 'z') + "|", false},
        {"|2|unusable|", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PassEntryStorable(c.typed), c.storable) << c.typed;
        if (!c.storable) continue;
        const std::string stored = StoredPassText(c.typed);
        TPassBytes storedBytes{}, convertedBytes{};
        PassTextToBytes(stored, storedBytes);
        PassTextToBytes(PassTextConvert(c.typed, 1), convertedBytes);
        EXPECT_EQ(storedBytes, convertedBytes) << c.typed;
        EXPECT_EQ(PassTextForm(stored), PassTextForm(PassTextConvert(c.typed, 1))) << c.typed;
        // The project file keeps no empty password.
        if (stored.empty()) continue;
        const std::string scrambled = ScramblePassText(stored, false);
        EXPECT_FALSE(scrambled.empty()) << c.typed;
        EXPECT_EQ(ScramblePassText(scrambled, true), stored) << c.typed;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
