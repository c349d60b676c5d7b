#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/setup/typed_value.h"

class TTOLKSubChannelCache;

// The settings of the IP gateway's register-map export: which parts of the table, which
// object types and which columns, with the one-line text form the element keeps (value-store
// entry -20) and the three fixed presets.

inline constexpr int32_t kMBExportColSlots = 20;
// Column types 1 .. 13 have a content; others give an empty cell.
inline constexpr int32_t kMBExportColTypeMax = 13;
// The column list takes a new column only below this many.
inline constexpr int32_t kMBExportColAddLimit = 19;

// Sections bits.
inline constexpr int32_t kMBExportSecApp = 1;
inline constexpr int32_t kMBExportSecConfig = 2;
inline constexpr int32_t kMBExportSecState = 3;
inline constexpr int32_t kMBExportSecAllObjects = 4;

struct TMBExportConfig {
    std::string FileFormat;
    // Placed after every cell; each backslash-t stands for a tab.
    std::string Delimiter;
    int32_t Sections = 0;
    // Bit k: object type k of the register map.
    int32_t OBJTypes = 0;
    // Column types in column order; the list ends at the first value of 0 or less.
    std::array<int32_t, kMBExportColSlots> ColType{};

    bool operator==(const TMBExportConfig&) const = default;
};

// Clears the config, then takes FF and DL when not empty, SC and OT as numbers ("#" hex),
// CT as pairs of hex digits (a pair that does not convert gives 0, an odd last digit is
// ignored, pairs beyond the twentieth too). Returns 0.
int32_t MBExportConfigFromText(TMBExportConfig& Config, const std::string& Text);
// A settings text typed by the user, read as MBExportConfigFromText reads it when the whole text
// is parts FF, DL, SC, OT and CT (name="value", each once, separated by blanks; FF "CSV") and
// every part it gives reads whole (SC and OT numbers, CT pairs of hexadecimal digits that fit the
// columns); a blank text changes nothing. Otherwise `Config` stays as it was: a text that is no
// such list of parts is said naming the part that does not read
// ("Gatix/Config/ExpSheet/PresetPartNotRead"), a value that does not read in the words of
// "Gatix/Config/ExpSheet/PresetNotRead".
TTypedOutcome TakeMBExportConfigText(TMBExportConfig& Config, const std::string& Typed);
// FF="..." DL="..." SC="#.." OT="#.." CT="...".
std::string MBExportConfigToText(const TMBExportConfig& Config);

// The number of columns: the types before the first of 0 or less.
int32_t MBExportColCount(const TMBExportConfig& Config);
// The delimiter as written: each backslash-t a tab.
std::string MBExportDelimiterText(const TMBExportConfig& Config);

// The fixed presets, entries 1 .. 3 of the preset list (entry 0 is the user's own settings).
inline constexpr int32_t kMBExportPresetCount = 3;
struct MBExportPreset {
    const char* Name;
    const char* Text;
};
const std::array<MBExportPreset, kMBExportPresetCount>& MBExportPresets();
// The preset entry (1 .. 3) whose text form equals the config's, the last one when several
// do; 0 when none does.
int32_t MBExportPresetOf(const TMBExportConfig& Config);

// The settings the export page starts with: the element's entry -20 when it has a text (the
// preset entry it equals, else the user entry), else the first preset.
struct MBExportStart {
    TMBExportConfig Config;
    int32_t PresetIndex = 1;
};
MBExportStart MBExportStoredStart(const TTOLKSubChannelCache& CfgPlus);

// The column list's edits, i the selected column (-1 for none). Each returns the column to
// select afterwards, -1 when nothing changed.
// Inserts the type after i (first for none); the last of the twenty drops out.
int32_t MBExportColInsert(TMBExportConfig& Config, int32_t i, int32_t type);
// Removes column i; the following move up and the last place becomes 0.
int32_t MBExportColDelete(TMBExportConfig& Config, int32_t i);
// Swaps column i with the one before / after it.
int32_t MBExportColUp(TMBExportConfig& Config, int32_t i);
int32_t MBExportColDown(TMBExportConfig& Config, int32_t i);

// Which of the column list's controls are offered.
struct MBExportColButtons {
    bool Add = false;
    bool Up = false;
    bool Down = false;
    bool Del = false;
};
MBExportColButtons MBExportColButtonsFor(int32_t count, int32_t selected);
