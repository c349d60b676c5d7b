#pragma once
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/workspace/dev_similar.h"

class QAbstractItemView;
class QObject;
class TDebugLine;
class TDeviceTreeView;
class TEIOClass;
class TMainWindowCore;
class TMiddlePages;
class TTOLKTreeSetup;
class TTreeToolPanel;
class TTreesPanel;
class TSearchPanel;

// The main window's four device trees wired to the window core: each view shows its core
// tree, each setup drives its panel's tool buttons, and the trees' events (selection, expand
// and collapse, clicks, keys, tool buttons, drag and drop) reach the core.
class TMainTrees {
public:
    TMainTrees(TMainWindowCore& core, TTreesPanel& left, TTreesPanel& right, TMiddlePages& middle,
               TDebugLine* debugLine = nullptr);
    // The views let go of the core's trees.
    ~TMainTrees();
    TMainTrees(const TMainTrees&) = delete;
    TMainTrees& operator=(const TMainTrees&) = delete;

    // The project tree takes the left panel, without a leading mark.
    void FirstShow();
    // The info and search grids' columns take the widths of the window's layout.
    void ApplyGridWidths();

    // A grid of the window from which entries may be dragged onto the trees; rowEntry gives
    // the entry of its current row (null for none).
    void AddDragSourceGrid(QAbstractItemView* grid, std::function<TEIOClass*()> rowEntry);
    // A control of the window as a drag sees it.
    TDragControl DragControlOf(QObject* control) const;
    TDeviceTreeView* View(int32_t treeIndex) const { return views_[static_cast<size_t>(treeIndex)]; }
    TSearchPanel* SearchPanel() const;

private:
    void WireEvents(size_t index);

    TMainWindowCore& core_;
    std::array<TDeviceTreeView*, 4> views_{};
    std::array<TTOLKTreeSetup*, 4> setups_{};
    std::array<TTreeToolPanel*, 2> panels_{};
    std::vector<std::pair<QPointer<QAbstractItemView>, std::function<TEIOClass*()>>> grids_;
    QPointer<TSearchPanel> searchPanel_;
};
