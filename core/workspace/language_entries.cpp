/*
 * Probes the letter pairs AA to ZZ for language files and converts between the resulting entries
 * and packed codes, first letter in the high byte, so "CZ" is 0x43 * 256 + 0x5A = 0x435A.
 */
#include "core/workspace/language_entries.h"

#include <algorithm>

#include "core/model/language.h"

namespace {

constexpr int32_t kLetterShift = 256;

}  // namespace

std::vector<std::string> LanguageFileEntries() {
    std::vector<std::string> entries;
    for (char first = 'A'; first <= 'Z'; ++first)
        for (char second = 'A'; second <= 'Z'; ++second) {
            const std::string code{first, second};
            if (!LngFileName(LngStrToCode(code)).empty()) entries.push_back(code);
        }
    return entries;
}

int32_t LanguageEntryToSelect(const std::vector<std::string>& entries, int32_t languageCode) {
    const std::string wanted{static_cast<char>((languageCode >> 8) & 0xFF), static_cast<char>(languageCode & 0xFF)};
    for (const std::string& entry : {wanted, std::string("CZ")}) {
        const auto it = std::find(entries.begin(), entries.end(), entry);
        if (it != entries.end()) return static_cast<int32_t>(it - entries.begin());
    }
    return -1;
}

int32_t LanguageCodeOfEntry(const std::string& entry, int32_t codeInUse) {
    if (entry.size() != 2) return codeInUse;
    // The unsigned casts keep a character above 127 from counting as negative where char is
    // signed, which would spoil the sum.
    return static_cast<unsigned char>(entry[0]) * kLetterShift + static_cast<unsigned char>(entry[1]);
}
