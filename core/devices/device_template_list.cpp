/*
 * Finds and replaces a family's templates by string prefix alone: an entry belongs to the family
 * whose "Template" and two hex digits it starts with, and the rest is never parsed. Lookup and
 * replacement both take the prefix from FamilyPrefix, so what one writes the other finds.
 */
#include "core/devices/device_template_list.h"

#include <cstdio>

#include "core/platform/code_page.h"

std::string TDeviceTemplateList::FamilyPrefix(uint8_t familyCode) {
    char code[3];
    std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(familyCode));
    return std::string("Template") + code;
}

std::vector<std::string> TDeviceTemplateList::FamilyEntries(uint8_t familyCode) const {
    const std::string prefix = FamilyPrefix(familyCode);
    std::vector<std::string> entries;
    for (const std::string& item : Items)
        if (item.starts_with(prefix)) entries.push_back(item);
    return entries;
}

// Drops "Template" (8), family (2), number (2) and ";" (1); an entry of 13 characters or fewer
// gives an empty text.
std::string TDeviceTemplateList::DisplayText(std::string_view entry) {
    const std::u16string chars = Utf8ToUtf16(entry);
    return chars.size() > 13 ? Utf16ToUtf8(std::u16string_view(chars).substr(13)) : std::string();
}

void TDeviceTemplateList::ReplaceFamily(uint8_t familyCode, const std::vector<std::string>& bodies) {
    const std::string prefix = FamilyPrefix(familyCode);
    std::erase_if(Items, [&prefix](const std::string& item) { return item.starts_with(prefix); });
    std::vector<std::string> entries;
    entries.reserve(bodies.size());
    for (size_t n = 0; n < bodies.size(); ++n) {
        char number[3];
        // Only the low byte is printed: the 255th body gets FF, the 256th 00.
        std::snprintf(number, sizeof number, "%02X", static_cast<unsigned>((n + 1) & 0xFF));
        entries.push_back(prefix + number + ";" + bodies[n]);
    }
    Items.insert(Items.begin(), entries.begin(), entries.end());
}
