#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/workspace/tx_rec_grid_setup.h"

class IniFile;

// Column and panel widths the main window keeps in the settings file. The views take
// them after the load pass and hand back what the user set before the save pass.
struct TMainWindowLayout {
    // [InfoGrid] "ColID" .. "ColGroups", [SearchGrid] "ColID" .. "ColDG".
    std::array<int32_t, 12> InfoGrid{70, 54, 59, 141, 260, 179, 80, 44, 44, 110, 58, 245};
    std::array<int32_t, 6> SearchGrid{70, 54, 100, 280, 260, 80};
    // [VazbyGrid] and [VazbyZpetGrid] "Col0".. .
    std::array<int32_t, 5> VazbyGrid{25, 120, 120, 300, 120};
    // The reverse-links grid's widths as they are, and as remembered: a column the user
    // narrowed to 0 or 1 keeps its last real width in the settings file.
    std::array<int32_t, 6> VazbyZpetGrid{25, 120, 120, 300, 120, 64};
    std::array<int32_t, 6> VazbyZpetGridWidth{25, 120, 120, 300, 120, 64};
    // [DCLinksIn] and [DCLinksOut] "Col0".."Col6": the device-copy page's link grids, by column type.
    TTOLKTxRecGridSetup::TWidths DCLinksIn = TTOLKTxRecGridSetup::kDefaultWidths;
    TTOLKTxRecGridSetup::TWidths DCLinksOut = TTOLKTxRecGridSetup::kDefaultWidths;
    // [ProjectTreeSetup] and [RightTreeSetup] "Width".
    int32_t LeftTreesPanelWidth = 210;
    int32_t RightTreesPanelWidth = 210;
    // Whether the settings file held them; a panel without a stored width fits its trees.
    bool LeftTreesPanelWidthStored = false;
    bool RightTreesPanelWidthStored = false;
    // [LogGrid] "ColWidth_0".. ; the defaults are the widths the log grid was given at show time.
    std::vector<int32_t> LogGrid{30, 60, 60, 50, 60, 160, 30, 30, 120};
};

// Reads the widths; a missing key keeps the width already there.
void LoadMainWindowLayout(const IniFile& ini, TMainWindowLayout& layout);
// Writes every width (the reverse-links grid's remembered widths, after taking each
// current width above 1).
void SaveMainWindowLayout(IniFile& ini, TMainWindowLayout& layout);

// The network identifier for the message layer: [Setup] "CFGI"; when that is 0 or missing
// [LogCFG] "CFGI"; when that is 0 too, an automatic one: -1 .. -254 at random.
int32_t LoadNetworkIdentifier(const IniFile& ini);
void SaveNetworkIdentifier(IniFile& ini, int32_t cfgi);
