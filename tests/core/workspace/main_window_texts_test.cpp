/*
 * Checks the table that gives each control of the main window its text from the language file. A
 * row names a control, the part to fill and up to two language keys, and MainWindowTextOf turns it
 * into text using the document held in Ctx(). Each test therefore loads its document first. One
 * uses a tiny document to force the fallbacks, the other tries the table's keys against the real
 * English file.
 */
#include "core/workspace/main_window_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "core/model/language.h"
#include "core/model/language_document.h"
#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Searches by control and part together, since a control can have a row for its caption and
// another for its hint. A name without a row throws, so a misspelled control fails the test with
// its name.
const TMainWindowText& Row(std::string_view control, TMainTextPart part = TMainTextPart::Caption) {
    for (const TMainWindowText& row : MainWindowTexts())
        if (row.control == control && row.part == part) return row;
    throw std::runtime_error("no row for " + std::string(control));
}

// A language file that lacks the first keys of the fallback rows.
constexpr const char* kTinyLanguage = R"(<?xml version="1.0" encoding="utf-8"?>
<Language code="EN">
  <MainMenu><Communication><Write>Write</Write><WriteAll>Everything</WriteAll></Communication></MainMenu>
  <PopupMenu><Read>Read</Read><RouteSet>New route</RouteSet></PopupMenu>
  <TreePanel><StateButton>State</StateButton></TreePanel>
</Language>)";

TEST(MainWindowTexts, FallbackKeysDefaultsAndSuffixes) {
    Ctx().lngDocument = LanguageDocument::FromText(kTinyLanguage);
    ASSERT_NE(Ctx().lngDocument, nullptr);
    struct Case {
        const char* control;
        TMainTextPart part;
        std::string text;
    };
    // ToolWrite falls back to its second key, and TreePopupRouteMenu finds nothing in the document
    // and takes its built-in default. A shortcut is appended after the lookup: "Read" becomes
    // "Read     (Ctrl+R)".
    const Case cases[] = {
        {"ToolWrite", TMainTextPart::Caption, "Write"},          // WriteChanges missing
        {"pmnuWriteAll", TMainTextPart::Caption, "Everything"},  // its own key is there
        {"TreePopupRouteMenu", TMainTextPart::Caption, "Route to device"},
        {"TreePopupRouteNew", TMainTextPart::Caption, "New route"},
        {"TreePopupReadAll", TMainTextPart::Caption, "Read     (Ctrl+R)"},
        {"RightTreeToolStateButton", TMainTextPart::Hint, "State     (F5)"},
        {"MenuFileNew", TMainTextPart::Caption, "???"},  // a plain lookup shows the missing-key mark
    };
    for (const Case& c : cases) EXPECT_EQ(MainWindowTextOf(Row(c.control, c.part)), c.text) << c.control;
}

TEST(MainWindowTexts, EveryKeyOfTheTableIsInTheEnglishFile) {
    // Stops unless English itself was loaded, because the checks below would otherwise judge
    // another document.
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    std::set<std::string> controls;
    for (const TMainWindowText& row : MainWindowTexts()) {
        ASSERT_NE(row.control, nullptr);
        controls.insert(row.control);
        // Brand hints are not looked up here; only their column is checked, which must be 6, 7 or
        // 8.
        if (row.part == TMainTextPart::BrandHint) {
            EXPECT_TRUE(row.column >= 6 && row.column <= 8) << row.control;
            continue;
        }
        // Both keys are looked up directly and not through MainWindowTextOf, where a working
        // second key would hide a missing first one. A null key means that the row has none.
        for (const char* key : {row.key, row.altKey}) {
            if (!key) continue;
            const std::string text = LngText(nullptr, key);
            EXPECT_NE(text, "???") << row.control << ": " << key;
            EXPECT_NE(text, "!!!") << row.control << ": " << key;
        }
    }
    // Both trees' buttons, the pages and the three link-grid style headings are in it.
    for (const char* control : {"LeftTreeToolSearchButton", "RightTreeToolSearchButton", "DevCopyTab", "KomTab",
                                "VazbyZpetGrid", "LogGrid", "MenuNapDatasheetsPage"})
        EXPECT_TRUE(controls.contains(control)) << control;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
