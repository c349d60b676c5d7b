#include "gui/devices/dali/dali_debug_pages.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "core/devices/dali/dali_search.h"
#include "gui/devices/dali/dali_text_grid.h"

namespace {

TDaliTextGrid* AddGrid(QWidget* parent, const char* name) {
    auto* layout = new QVBoxLayout(parent);
    auto* grid = new TDaliTextGrid(parent);
    grid->setObjectName(name);
    layout->addWidget(grid);
    return grid;
}

}  // namespace

TDaliDebugPages::TDaliDebugPages(QWidget* cachePage, QWidget* lampsPage, QWidget* diagPage) {
    auto* cache = new QVBoxLayout(cachePage);
    dbgRCacheGroup = new QGroupBox(cachePage);
    dbgRCacheGroup->setObjectName("dbgRCacheGroup");
    cache->addWidget(dbgRCacheGroup);
    dbgRCacheGrid = AddGrid(dbgRCacheGroup, "dbgRCacheGrid");
    dbgLampsGrid = AddGrid(lampsPage, "dbgLampsGrid");
    DDiagDataGrid = AddGrid(diagPage, "DDiagDataGrid");
}

void TDaliDebugPages::Refresh(TDALISEARCH& engine) {
    if (dbgRCacheGrid->isVisible()) {
        engine.RCShowInGrid(texts_);
        dbgRCacheGrid->Show(texts_);
        std::string caption;
        engine.GetDbgStateStr(0, caption);
        if (caption != cacheCaption_) {
            cacheCaption_ = caption;
            dbgRCacheGroup->setTitle(QString::fromStdString(caption));
        }
    }
    if (dbgLampsGrid->isVisible()) {
        engine.LampsToGrid(texts_, 0xFFFF);
        dbgLampsGrid->Show(texts_);
    }
    if (DDiagDataGrid->isVisible()) {
        engine.dDiagGridUpdate(texts_);
        DDiagDataGrid->Show(texts_);
    }
}
