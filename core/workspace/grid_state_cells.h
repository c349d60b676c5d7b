#pragma once
#include <cstdint>
#include <string>

#include "core/platform/date_time.h"

class TTOLKElement;

// Which of the two device grids a row belongs to: they place and word the state cells apart.
enum class TDeviceGridKind { Info, Search };

// Text of a grid cell and the number drawn with it (signal image indexes, one per byte); its hint
// where the short text needs words (empty: the text itself is the hint).
struct TGridCell {
    std::string Text;
    uint32_t Value = 0;
    std::string Hint;
    bool operator==(const TGridCell&) const = default;
};

// The retranslator, signal and note cells of one grid row.
struct TGridStateCells {
    TGridCell Retr;
    TGridCell Rssi;
    TGridCell Note;
};

// What the cells depend on besides the device.
struct TGridStateOptions {
    TDateTime Now = 0;        // "old" values are measured against this
    bool DebugFcn = false;    // debug functions on
    bool Kalderuno = false;   // Kalderuno mode of the main window
    bool FWView = false;      // firmware versions shown
};

// Column of each state cell in the grid.
struct TGridStateColumns {
    int Retr = 1;
    int Rssi = 2;
    int Note = 5;
};
TGridStateColumns GridStateColumns(TDeviceGridKind kind);

// The signal cell from a device's history: texts of the slots joined by ";", image indexes
// stored from the lowest byte up (at most four), three blanks per image ahead of the text. Its
// hint says, a line per value, who heard whom and how long ago the value is.
TGridCell GridRssiCell(const TTOLKElement& D, const TGridStateOptions& opt);
// The retranslator cell: the repeater setting of a device in normal mode, else empty.
TGridCell GridRetrCell(TTOLKElement& D);
// The note cell of the grid's kind.
TGridCell GridNoteCell(TDeviceGridKind kind, TTOLKElement& D, const TGridStateOptions& opt);
// All three; a null device empties them.
TGridStateCells GridSetStateCells(TDeviceGridKind kind, TTOLKElement* D, const TGridStateOptions& opt);
// The device whose state an object row shows: in the info grid its own device, but only while
// the project tree has no device branch (objects stand directly in the tree); none otherwise.
TTOLKElement* GridObjectStateDevice(TDeviceGridKind kind, TTOLKElement* objectDevice, bool treeHasDeviceBranch);
// The options of the running program (clock, debug functions, modes).
TGridStateOptions GridStateOptionsNow();
