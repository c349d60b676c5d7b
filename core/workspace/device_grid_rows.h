#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/workspace/grid_place_cells.h"
#include "core/workspace/grid_state_cells.h"

class TTOLKElement;
class TTOLKObject;

inline constexpr int kInfoGridColumns = 12;
inline constexpr int kSearchGridColumns = 6;
// Marker stored in cell (0, 0) once a grid's header is written.
inline constexpr int kGridHeaderMarker = 123456;

using TGridRow = std::vector<TGridCell>;

// What a row needs from the project besides its device: place list, user group names and
// how device groups are named.
struct TGridProjectTexts {
    std::vector<TProjectPlaceEntry> Places;
    std::array<std::string, 16> UserGroupNames;
    TPlaceCellWords Words;
};

// Heading texts and header hints of the two grids (keys of the language file, looked up).
std::vector<std::string> InfoGridHeadings();
std::vector<std::string> SearchGridHeadings();
std::vector<std::string> SearchGridHeaderHints();
// Column of the device-group heading icon.
int GridDeviceGroupColumn(TDeviceGridKind kind);

// Rows of the info grid for a device, and for an object (`treeHasDeviceBranch`: the project tree
// shows devices above their objects, so an object row carries no state cells).
TGridRow InfoGridDeviceRow(TTOLKElement& D, const TGridProjectTexts& project, const TGridStateOptions& opt);
TGridRow InfoGridObjectRow(TTOLKObject& O, bool treeHasDeviceBranch, const TGridProjectTexts& project,
                           const TGridStateOptions& opt);
// Rows of the search grid.
TGridRow SearchGridDeviceRow(TTOLKElement& D, const TGridStateOptions& opt);
TGridRow SearchGridObjectRow(TTOLKObject& O);
// A row of a node without data.
TGridRow GridNoDataRow(TDeviceGridKind kind);

// The project texts of the running program's main project (empty without one).
TGridProjectTexts GridProjectTextsNow();
