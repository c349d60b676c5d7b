/*
 * Moves the main window's column and panel widths between the settings file and one layout object,
 * and picks the network identifier. Loading passes the width already in the layout as the fallback
 * for its key, so the layout must hold its defaults first. Saving writes under the same sections
 * and keys that loading reads, which is what carries a width to the next run.
 */
#include "core/workspace/main_window_sections.h"

#include <span>
#include <string>

#include "core/model/program_context.h"
#include "core/platform/ini_file.h"

namespace {

// Paired with InfoGrid by position: entry 4, "ColDesc", goes with the default 260. Reordering
// either side alone would file widths under the wrong columns.
constexpr std::array<const char*, 12> kInfoKeys = {"ColID",  "ColRetr", "ColRSSI",  "ColType", "ColDesc", "ColNote",
                                                   "ColDG",  "ColSec",  "ColFloor", "ColRoom", "ColCol",  "ColGroups"};
// There is no "ColDesc" here, so positions differ from kInfoKeys: "ColNote" is entry 4 in this
// list and entry 5 in that one.
constexpr std::array<const char*, 6> kSearchKeys = {"ColID", "ColRetr", "ColRSSI", "ColType", "ColNote", "ColDG"};
constexpr const char* kWidthKey = "Width";
// Automatic identifiers are the negatives of 1 .. this.
constexpr uint32_t kAutoCfgiRange = 254;

std::string ColKey(size_t i) { return "Col" + std::to_string(i); }
std::string LogKey(size_t i) { return "ColWidth_" + std::to_string(i); }

template <size_t N>
void ReadNamed(const IniFile& ini, const char* section, const std::array<const char*, N>& keys,
               std::array<int32_t, N>& widths) {
    // The shared N means that keys and widths of different lengths do not compile.
    for (size_t i = 0; i < N; ++i) widths[i] = ini.ReadInteger(section, keys[i], widths[i]);
}

template <size_t N>
void WriteNamed(IniFile& ini, const char* section, const std::array<const char*, N>& keys,
                const std::array<int32_t, N>& widths) {
    for (size_t i = 0; i < N; ++i) ini.WriteInteger(section, keys[i], widths[i]);
}

void ReadNumbered(const IniFile& ini, const char* section, std::span<int32_t> widths) {
    for (size_t i = 0; i < widths.size(); ++i) widths[i] = ini.ReadInteger(section, ColKey(i), widths[i]);
}

void WriteNumbered(IniFile& ini, const char* section, std::span<const int32_t> widths) {
    for (size_t i = 0; i < widths.size(); ++i) ini.WriteInteger(section, ColKey(i), widths[i]);
}

}  // namespace

void LoadMainWindowLayout(const IniFile& ini, TMainWindowLayout& layout) {
    ReadNamed(ini, "InfoGrid", kInfoKeys, layout.InfoGrid);
    ReadNamed(ini, "SearchGrid", kSearchKeys, layout.SearchGrid);
    ReadNumbered(ini, "VazbyGrid", layout.VazbyGrid);
    ReadNumbered(ini, "VazbyZpetGrid", layout.VazbyZpetGrid);
    // The remembered widths start from what was loaded; otherwise a column stored as 90 and then
    // narrowed to 0 would be saved with its built-in default.
    layout.VazbyZpetGridWidth = layout.VazbyZpetGrid;
    TTOLKTxRecGridSetup::LoadWidths(&ini, "DCLinksIn", layout.DCLinksIn);
    TTOLKTxRecGridSetup::LoadWidths(&ini, "DCLinksOut", layout.DCLinksOut);
    layout.LeftTreesPanelWidth = ini.ReadInteger("ProjectTreeSetup", kWidthKey, layout.LeftTreesPanelWidth);
    layout.RightTreesPanelWidth = ini.ReadInteger("RightTreeSetup", kWidthKey, layout.RightTreesPanelWidth);
    // Asked separately because a stored 210 and the fallback 210 read the same.
    layout.LeftTreesPanelWidthStored = ini.ValueExists("ProjectTreeSetup", kWidthKey);
    layout.RightTreesPanelWidthStored = ini.ValueExists("RightTreeSetup", kWidthKey);
    for (size_t i = 0; i < layout.LogGrid.size(); ++i)
        layout.LogGrid[i] = ini.ReadInteger("LogGrid", LogKey(i), layout.LogGrid[i]);
}

void SaveMainWindowLayout(IniFile& ini, TMainWindowLayout& layout) {
    WriteNamed(ini, "InfoGrid", kInfoKeys, layout.InfoGrid);
    WriteNamed(ini, "SearchGrid", kSearchKeys, layout.SearchGrid);
    WriteNumbered(ini, "VazbyGrid", layout.VazbyGrid);
    // With 120 remembered, a current width of 1 leaves 120 to be written, while 90 replaces it.
    // This changes the layout, which is why it is not const.
    for (size_t i = 0; i < layout.VazbyZpetGrid.size(); ++i)
        if (layout.VazbyZpetGrid[i] > 1) layout.VazbyZpetGridWidth[i] = layout.VazbyZpetGrid[i];
    WriteNumbered(ini, "VazbyZpetGrid", layout.VazbyZpetGridWidth);
    TTOLKTxRecGridSetup::SaveWidths(&ini, "DCLinksIn", layout.DCLinksIn);
    TTOLKTxRecGridSetup::SaveWidths(&ini, "DCLinksOut", layout.DCLinksOut);
    ini.WriteInteger("ProjectTreeSetup", kWidthKey, layout.LeftTreesPanelWidth);
    ini.WriteInteger("RightTreeSetup", kWidthKey, layout.RightTreesPanelWidth);
    for (size_t i = 0; i < layout.LogGrid.size(); ++i) ini.WriteInteger("LogGrid", LogKey(i), layout.LogGrid[i]);
}

int32_t LoadNetworkIdentifier(const IniFile& ini) {
    int32_t cfgi = ini.ReadInteger("Setup", "CFGI", 0);
    if (cfgi == 0) cfgi = ini.ReadInteger("LogCFG", "CFGI", 0);
    // Adding 1 keeps the draw away from 0, which counts as not set: a draw of 0 gives -1 and 253
    // gives -254. Nothing is stored here, so a later load draws again unless the result was saved.
    if (cfgi == 0) cfgi = -static_cast<int32_t>(Ctx().Random(kAutoCfgiRange) + 1);
    return cfgi;
}

// Written where the load looks first, so a nonzero value wins over [LogCFG].
void SaveNetworkIdentifier(IniFile& ini, int32_t cfgi) { ini.WriteInteger("Setup", "CFGI", cfgi); }
