/*
 * Checks how language files become list entries and how an entry and a language code lead to each
 * other. The fixture makes a temporary folder the program folder, so Use has to run before
 * LanguageFileEntries reads it. The entries then go to LanguageEntryToSelect, whose result is an
 * index or -1.
 */
#include "core/workspace/language_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

class LanguageEntriesTest : public testing::Test {
protected:
    void Use(std::initializer_list<const char*> files) {
        Ctx().programFolder = folder.Path().string();
        for (const char* name : files) TempFolder::WriteFile(folder / (std::string("lang/") + name), "<Language/>");
    }
    TempFolder folder;
};

TEST_F(LanguageEntriesTest, LanguageFilesAreListedInAlphabeticalOrder) {
    // Two-letter names ending in .lng count; C, CZE and ZZ.txt are left out.
    Use({"EN.lng", "DE.lng", "CZ.lng", "C.lng", "CZE.lng", "ZZ.txt"});
    const std::vector<std::string> entries = LanguageFileEntries();
    EXPECT_EQ(entries, (std::vector<std::string>{"CZ", "DE", "EN"}));
    EXPECT_EQ(LanguageEntryToSelect(entries, LngStrToCode("EN")), 2);
    EXPECT_EQ(LanguageEntryToSelect(entries, LngStrToCode("HU")), 0) << "CZ stands in";
}

TEST_F(LanguageEntriesTest, WithoutTheWorkingLanguageAndCzechTheCodeInUseIsKept) {
    Use({"EN.lng"});
    const std::vector<std::string> entries = LanguageFileEntries();
    const int32_t german = LngStrToCode("DE");
    const int32_t selected = LanguageEntryToSelect(entries, german);
    EXPECT_EQ(selected, -1);
    // With nothing to select, an empty entry is passed and the fallback code comes back unchanged.
    EXPECT_EQ(LanguageCodeOfEntry(selected < 0 ? std::string() : entries[0], german), german);
    EXPECT_EQ(LanguageCodeOfEntry("EN", german), kLngCodeEnglish);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
