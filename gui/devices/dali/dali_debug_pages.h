#pragma once
#include <string>

#include "core/devices/dali/dali_engine_grids.h"

class QGroupBox;
class QWidget;
class TDALISEARCH;
class TDaliTextGrid;

// The developer pages of the DALI configuration dialog as grids of the engine's texts: the mirror
// of the driver's record cache (its group captioned with the engine's debug line), the engine's
// lamp table and the driver's diagnostic records. The grids are children of the pages they are
// given; a grid is refreshed only while it can be seen.
class TDaliDebugPages final {
public:
    TDaliDebugPages(QWidget* cachePage, QWidget* lampsPage, QWidget* diagPage);

    void Refresh(TDALISEARCH& engine);

    QGroupBox* dbgRCacheGroup = nullptr;
    TDaliTextGrid* dbgRCacheGrid = nullptr;
    TDaliTextGrid* dbgLampsGrid = nullptr;
    TDaliTextGrid* DDiagDataGrid = nullptr;

private:
    TDaliGridText texts_;
    std::string cacheCaption_;
};
