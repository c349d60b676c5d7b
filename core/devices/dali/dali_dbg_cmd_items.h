#pragma once
#include <cstdint>
#include <string>
#include <vector>

class LanguageDocument;

// The lists of the DALI dialog's developer pages: the listing combos and presets of the driver
// command page, the lamp commands of the lamp-table page and the combos of the driver
// diagnostics page, with what the pages read back from the items.

struct TDaliComboItem {
    std::string text;
    uint32_t data = 0;
};

// ---- driver command page ----
std::vector<std::string> DbgCmdTypeItems();
// The type whose listing fills the record-kind combo.
inline constexpr int32_t kDbgCmdTypeWrRCache = 7;
// Record kinds 0..63 of a cache write, each followed by its "+ RCClear" twin (data 0x80 + kind).
std::vector<TDaliComboItem> DbgCmd1Items();
inline constexpr int32_t kDbgCmd1Default = 7;
// A record kind whose record indexes are listed: the forward-frame queue, cleared or not.
bool DbgCmd1ListsRecords(uint32_t kindData);
// Record indexes 0..255 of the forward-frame queue; above 191 the macro entries.
std::vector<TDaliComboItem> DbgCmd2Items();
inline constexpr uint32_t kDbgCmd2Default = 224;
inline constexpr uint32_t kDbgCmd2FirstMakro = 192;
// The frame kinds of a queue record: of a macro entry, or with the flags of a plain record.
std::vector<TDaliComboItem> DbgCmd7Items(bool makro);
// The 256 macro names; the default is "M:DT8".
std::vector<TDaliComboItem> DbgCmd4Items();
inline constexpr int32_t kDbgCmd4Default = 8;

// Prepared driver commands, each 24 hex digits + " - " + a description.
std::vector<std::string> DbgCmdHexPresets();
// The text before the first blank of a preset.
std::string DbgPresetHex(const std::string& preset);
// A driver command text: exactly 24 hex digits.
bool DbgCmdHexValid(const std::string& text);

// ---- lamp-table page: lamp commands (8 hex digits + " - " + a description, data the word) ----
std::vector<TDaliComboItem> DbgLampsGroupItems(const LanguageDocument* lng);
std::vector<TDaliComboItem> DbgLampsReplaceItems();
std::vector<TDaliComboItem> DbgLampsChangeItems();

// ---- driver diagnostics page ----
std::vector<std::string> DDiagResetItems();
std::vector<std::string> DDiagMeasureItems();
std::vector<std::string> DDiagTestItems();
std::vector<std::string> DDiagClearItems();
// The power-reset value of its item, 0 when it does not read.
uint32_t DDiagResetValue(const std::string& resetItem);
// The driver command word of the combos' items: a power reset when one is chosen, else the
// measurement, test and clear selection.
uint32_t DDiagCmdWord(const std::string& resetItem, const std::string& measureItem, const std::string& testItem,
                      const std::string& clearItem);
