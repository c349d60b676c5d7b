/*
 * Supplies the fixed texts and numbers of the splash and about windows and the update check from
 * two switch tables, and builds the version text from a compile-time macro.
 */
#include "core/model/brand_values.h"

#include <cstdio>

#include "core/model/language.h"

#ifndef VORNA_VERSION_TEXT
#define VORNA_VERSION_TEXT ""
#endif

namespace {

// This build's own web and support addresses.
constexpr const char* kWebAddress = "https://vorna.example.org";
constexpr const char* kSupportMail = "support@vorna.example.org";

}  // namespace

std::string GetExeFileVersion() {
    unsigned major = 0, minor = 0, release = 0, build = 0;
    // All four numbers must be there: "1.2.3" converts only three and gives an empty text.
    if (std::sscanf(VORNA_VERSION_TEXT, "%u.%u.%u.%u", &major, &minor, &release, &build) != 4) return {};
    char text[64];
    // Each part is kept to 16 bits, so 65537 would come out as 1.
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>(major & 0xFFFF), static_cast<int>(minor & 0xFFFF),
                  static_cast<int>(release & 0xFFFF), static_cast<int>(build & 0xFFFF));
    return text;
}

std::string BrandValueText(int index, bool translate) {
    std::string text;
    // Bits above the low seven are dropped, so 130 picks the same text as 2.
    switch (index & 127) {
        case 0: text = " "; break;
        // Handed out as an unfilled pattern; the caller puts the numbers in.
        case 1: text = "%d.%d.%d.%d"; break;
        case 2: text = GetExeFileVersion(); break;
        case 3: text = kWebAddress; break;
        case 4: text = kSupportMail; break;
        case 10: text = "verinfo.txt"; break;
        default: break;
    }
    if (translate && !text.empty()) text = LngGetText(nullptr, text);
    return text;
}

// Unlike the texts, the index is not masked here: 138 gives `def`, not the number of 10.
int32_t BrandValueInt(int index, int32_t def) {
    switch (index) {
        case 10: return 121;
        case 11: return 8;
        case 12: return 92;
        default: return def;
    }
}
