#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The languages the application setup dialog offers: one two-letter entry for every language
// file "XY.lng" (X and Y from A to Z) of the program's language folder, in alphabetical order.
std::vector<std::string> LanguageFileEntries();
// The entry of a packed language code (its two letters in bits 8-15 and 0-7), else "CZ";
// -1 when neither is in the list.
int32_t LanguageEntryToSelect(const std::vector<std::string>& entries, int32_t languageCode);
// The packed code of a chosen entry (first letter x 256 + second); without a two-letter entry
// (nothing was selectable) the code in use is kept.
int32_t LanguageCodeOfEntry(const std::string& entry, int32_t codeInUse);
