#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One DALI lamp-flashing pattern: two 32-bit words handed to the gateway as they stand.
// A: bits 24-31 repeat count, 22-23 always set, 16-21 lock flags, 0-7 final command.
// B: bits 0-7 first and 8-15 second command of the repeated sequence, 16-29 step time in ms.
struct TDaliFlashPattern {
    uint32_t Word1 = 0;
    uint32_t Word2 = 0;
    bool operator==(const TDaliFlashPattern&) const = default;
};

// The flashing pattern in use and the history of patterns used, most recent first (the
// history's entry 1 is History[0]). The engine flashes with history entry 1.
struct TDaliFlashCfgRec {
    static constexpr size_t kHistorySize = 11;
    TDaliFlashPattern Current;
    std::vector<TDaliFlashPattern> History;  // at most kHistorySize entries
};

// Replaces the history with the 16-hex-digit groups of `text`, appends the built-in
// patterns while there is room and makes history entry 1 the current pattern (normalised).
void DaliFlashCfgLoadFromStr(TDaliFlashCfgRec& record, std::string_view text);
// The history as 8 + 8 hexadecimal digits per non-empty entry, without separators.
std::string DaliFlashCfgSaveToStr(const TDaliFlashCfgRec& record);
// Makes the pattern current and pushes it into the history.
void DaliFlashCfgSetCurrent(TDaliFlashCfgRec& record, uint32_t word1, uint32_t word2);
// Normalises the current pattern and puts it first in the history: the first equal entry is
// dropped, or the last one when none is equal.
void DaliFlashCfgPush(TDaliFlashCfgRec& record);
// Makes history entry `entry` (1..11) current, normalised; false for an entry that is not there.
bool DaliFlashCfgSelectEntry(TDaliFlashCfgRec& record, int32_t entry);
// A gets bits 22-23 set; unless the debug functions are on its lock flags become 1.
TDaliFlashPattern DaliFlashPatternNormalise(TDaliFlashPattern pattern);

// Text of a pattern; with withHex "0x" + 8 hex digits of A + ": " first.
std::string DaliFlashPatternText(const TDaliFlashPattern& pattern, bool withHex);
// Text of entry `index` of the record: -1 or 0 the current pattern, 1..11 the history; empty
// for an entry that is not there.
std::string DaliFlashPatternText(const TDaliFlashCfgRec& record, int32_t index, bool withHex);
// A command byte: "OFF", "MIN", "MAX" or "DAPC(v)".
std::string DaliFlashCommandText(uint32_t command);
// A step time: whole seconds + "," + tenths + " s" for a multiple of 100 ms, else ms + " ms".
std::string DaliFlashTimeText(uint32_t ms);
// The lock flags (bits 0-3 of the field) as before and after texts.
std::string DaliFlashLockText(uint32_t flags);

// The parameter fields of the pattern dialog: 1 count, 2 step time, 3 first command, 4 second
// command, 5 final command, 6 lock flags.
uint32_t DaliFlashFieldGet(const TDaliFlashPattern& pattern, int32_t field);
void DaliFlashFieldSet(TDaliFlashPattern& pattern, int32_t field, uint32_t value);
// The text of a field's value as its drop-down list shows it.
std::string DaliFlashFieldText(int32_t field, uint32_t value);
// The items (value, text) of a field's drop-down list, in the order shown.
std::vector<std::pair<uint32_t, std::string>> DaliFlashFieldItems(int32_t field, bool debugFcn);
