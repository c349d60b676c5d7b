#include "core/devices/dali/dali_flash_cfg.h"

#include <algorithm>
#include <cstdio>

#include "core/platform/code_page.h"

namespace {

constexpr TDaliFlashPattern kBuiltInPatterns[] = {
    {0x0AC00003u, 0x05DC0301u},
    {0x0AC00001u, 0x05DC0302u},
    {0xC8C00001u, 0x13880302u},
};

// Eight characters read as one hexadecimal word; anything else reads as 0.
uint32_t HexWordOrZero(std::u16string_view group) {
    uint32_t value = 0;
    for (const char16_t c : group) {
        uint32_t digit;
        if (c >= u'0' && c <= u'9') digit = static_cast<uint32_t>(c - u'0');
        else if (c >= u'A' && c <= u'F') digit = static_cast<uint32_t>(c - u'A' + 10);
        else if (c >= u'a' && c <= u'f') digit = static_cast<uint32_t>(c - u'a' + 10);
        else return 0;
        value = (value << 4) | digit;
    }
    return value;
}

}  // namespace

void DaliFlashCfgLoadFromStr(TDaliFlashCfgRec& record, std::string_view text) {
    record.History.clear();
    // The text is counted in characters, as it was written.
    const std::u16string chars = Utf8ToUtf16(text);
    std::u16string_view rest(chars);
    while (record.History.size() < TDaliFlashCfgRec::kHistorySize && rest.size() >= 16) {
        record.History.push_back({HexWordOrZero(rest.substr(0, 8)), HexWordOrZero(rest.substr(8, 8))});
        rest.remove_prefix(16);
    }
    for (const TDaliFlashPattern& builtIn : kBuiltInPatterns)
        if (record.History.size() < TDaliFlashCfgRec::kHistorySize) record.History.push_back(builtIn);
    record.Current = record.History.front();
}

std::string DaliFlashCfgSaveToStr(const TDaliFlashCfgRec& record) {
    std::string text;
    for (size_t i = 0; i < record.History.size() && i < TDaliFlashCfgRec::kHistorySize; ++i) {
        const TDaliFlashPattern& p = record.History[i];
        if (p.Word1 == 0 && p.Word2 == 0) continue;
        char group[17];
        std::snprintf(group, sizeof group, "%08X%08X", static_cast<unsigned>(p.Word1), static_cast<unsigned>(p.Word2));
        text += group;
    }
    return text;
}

void DaliFlashCfgSetCurrent(TDaliFlashCfgRec& record, uint32_t word1, uint32_t word2) {
    const TDaliFlashPattern pattern{word1, word2};
    record.Current = pattern;
    std::erase(record.History, pattern);
    record.History.insert(record.History.begin(), pattern);
    if (record.History.size() > TDaliFlashCfgRec::kHistorySize) record.History.resize(TDaliFlashCfgRec::kHistorySize);
}
