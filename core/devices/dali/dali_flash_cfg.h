#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One DALI lamp-flashing pattern: two 32-bit words handed to the gateway as they stand.
struct TDaliFlashPattern {
    uint32_t Word1 = 0;
    uint32_t Word2 = 0;
    bool operator==(const TDaliFlashPattern&) const = default;
};

// The flashing pattern in use and the history of patterns used, most recent first.
struct TDaliFlashCfgRec {
    static constexpr size_t kHistorySize = 11;
    TDaliFlashPattern Current;
    std::vector<TDaliFlashPattern> History;  // at most kHistorySize entries
};

// Replaces the history with the 16-hex-digit groups of `text`, appends the built-in
// patterns while there is room and makes history entry 0 the current pattern.
void DaliFlashCfgLoadFromStr(TDaliFlashCfgRec& record, std::string_view text);
// The history as 8 + 8 hexadecimal digits per non-empty entry, without separators.
std::string DaliFlashCfgSaveToStr(const TDaliFlashCfgRec& record);
// Makes the pattern current and moves it to the head of the history.
void DaliFlashCfgSetCurrent(TDaliFlashCfgRec& record, uint32_t word1, uint32_t word2);
