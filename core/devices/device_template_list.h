#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The program-wide list of device templates, kept in the settings file. An entry is
// "Template", the family code and the template number (2 hexadecimal digits each),
// ";" and the body that the family's setup dialog writes and reads.
struct TDeviceTemplateList {
    std::vector<std::string> Items;

    // "Template" and the family code: the start of every entry of that family.
    static std::string FamilyPrefix(uint8_t familyCode);
    // The entries of one family, in list order.
    std::vector<std::string> FamilyEntries(uint8_t familyCode) const;
    // The part of an entry shown to the user: from its 14th character on.
    static std::string DisplayText(std::string_view entry);
    // Replaces the family's entries by `bodies`, numbered 01, 02, ... in their order and put
    // at the front of the list; the other families' entries stay as they were.
    void ReplaceFamily(uint8_t familyCode, const std::vector<std::string>& bodies);
};
