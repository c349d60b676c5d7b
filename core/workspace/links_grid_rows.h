#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TTOLKElement;
class TTOLKElements;
class TTOLKObject;
class TTOLKTxRec;

// One data row of the links grid or the reverse-links grid. A row names its record by owner
// and address only: the record list changes under the view, so the record is looked up again.
struct TLinksGridRow {
    TTOLKElement* owner = nullptr;
    int32_t address = 0;
    std::array<std::string, 6> cells;
    int32_t txObjectID = 0;     // column 1 value (reverse grid)
    int32_t colour = 0;         // column 2 value: row background, 0 or $1FFFFFFF none
    uint32_t image = 0;         // column 3 value: stacked icon indexes, one per byte
    int32_t addressValue = 0;   // column 4 value: address AND $FFF0, plus the output index
    int32_t ownerID = 0;        // column 5 value (reverse grid)
};

// What the used-memory bar shows.
enum class TUsedBarState { Normal, Paused, Error };

struct TLinksGridFill {
    std::vector<TLinksGridRow> rows;
    int32_t currentRow = -1;  // index into rows to select, -1 none
    int32_t usedBlocks = 0;
    int32_t sizeBlocks = 0;
};

// Error when the memory is full, paused with three blocks or fewer left.
TUsedBarState UsedBarState(int32_t usedBlocks, int32_t sizeBlocks);
std::string UsedBarText(int32_t usedBlocks, int32_t sizeBlocks);

// The record a row stands for, looked up in its owner's list; null once it left the list.
TTOLKTxRec* LinksRowRecord(const TLinksGridRow& row);

// The transmitter object of a receiver's record, null when it has none in the project.
TTOLKObject* LinksTxObject(TTOLKElement& receiver, const TTOLKTxRec& rec, const TTOLKElements* project);

// Rows of a receiver's links (normal direction). outputObject limits them to the records it
// takes part in; indexSelected (address div 16) names the row to make current.
TLinksGridFill VazbyGridRows(TTOLKElement& receiver, TTOLKObject* outputObject, const TTOLKElements* project,
                             int32_t indexSelected, const std::string& prefix);

// Rows of every project record naming one of the inputs (reverse direction); with separate
// outputs each driven output of a record gets a row of its own.
TLinksGridFill VazbyZpetGridRows(const std::vector<TTOLKObject*>& inputs, const TTOLKElements& project,
                                 bool separateOutputs, const std::string& prefix);

// Which reverse-grid columns 1 and 2 show for k objects of l devices in the selection.
struct TZpetColumns {
    bool showTxObject = true;
    bool showTxDevice = true;
};
TZpetColumns VazbyZpetColumns(int32_t objects, int32_t devices, bool leftTreeHasDevices);

// The grid row (1-based, row 0 the header) to select after a refill.
int32_t VazbyZpetGridSelect(const std::vector<TLinksGridRow>& rows, int32_t txID, int32_t ownerID, int32_t row,
                            int32_t address);
