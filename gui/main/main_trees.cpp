/*
 * Ties four device tree views to the window core: views_ and setups_ run in parallel, so one index
 * names a view and the core setup it shows. The constructor binds them, hooks the view and tool
 * panel callbacks to core calls, adds the grid columns and gives the core a port built on the same
 * widgets. Events then flow from view to core, and DragControlOf turns the widgets of a drag into
 * what the core compares. The destructor still uses the core, views and tool panels, so they have
 * to outlive this object.
 */
#include "gui/main/main_trees.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QLabel>
#include <QTableView>

#include <memory>

#include "core/model/language.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/search_view.h"
#include "core/workspace/tree_tool_panel.h"
#include "gui/main/device_grid_columns.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/middle_pages.h"
#include "gui/main/qt_tree_views_port.h"
#include "gui/main/search_panel.h"
#include "gui/main/tree_panels.h"
#include "gui/main/tree_tool_panel.h"

namespace {

// Index of the search tree in views_ and setups_; it must follow the order in which the
// constructor fills both.
constexpr size_t kSearchTree = 3;

// Buttons other than left and right, such as back and forward, count as Middle.
TTreeMouseButton MouseButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return TTreeMouseButton::Left;
    case Qt::RightButton: return TTreeMouseButton::Right;
    default: return TTreeMouseButton::Middle;
    }
}

}  // namespace

TMainTrees::TMainTrees(TMainWindowCore& core, TTreesPanel& left, TTreesPanel& right, TMiddlePages& middle,
                       TDebugLine* debugLine)
    : core_(core) {
    views_ = {left.Tree("ProjectTreeView"), left.Tree("LeftTreeView"), right.Tree("RightTreeView"),
              middle.SearchTreeView()};
    setups_ = {&core.ProjectTreeSetup, &core.LeftTreeSetup, &core.RightTreeSetup, &core.SearchTreeSetup};
    // The project and left trees share one tool panel; the search tree has none, so its
    // TreeTopPanel is null.
    TTreeToolPanel* panels[] = {left.TopPanel(), left.TopPanel(), right.TopPanel(), nullptr};
    for (size_t i = 0; i < views_.size(); ++i) {
        TTOLKTreeSetup& setup = *setups_[i];
        views_[i]->Bind(setup.Tree);
        setup.TreeTopPanel = panels[i];
        // The shift state is left out of this test, which gets 0 whatever is held; the OnToolKey
        // hooks pass the real state on.
        views_[i]->IsToolKey = [](int32_t key, uint32_t /*shift*/) { return TTOLKTreeSetup::ttpShortcutCheck(key, 0); };
        WireEvents(i);
    }
    panels_ = {left.TopPanel(), right.TopPanel()};
    // The links view's leading marks switch its direction; their hints say to what.
    left.TopPanel()->OnMasterClick = [this] { core_.LeftTreeMasterPanelClick(); };
    right.TopPanel()->OnMasterClick = [this] { core_.RightTreeMasterPanelClick(); };
    left.TopPanel()->MasterPanel()->setToolTip(QString::fromStdString(LngText(nullptr, "ControlTab/MasterInputsHint")));
    right.TopPanel()->MasterPanel()->setToolTip(QString::fromStdString(LngText(nullptr, "ControlTab/MasterOutputsHint")));
    for (TTreeToolPanel* panel : panels_) {
        panel->OnToolClick = [this](int32_t groupTag) {
            // The last two decimal digits of the tag choose the handler, so 203 and 503 go the
            // same way; the core gets the whole tag.
            if (groupTag % 100 >= ttpFilterButton) core_.TreeToolCmdClick(groupTag);
            else core_.TreeToolEIOCmdClick(groupTag);
        };
    }
    InstallDeviceGridColumns(core, *views_[0], *views_[kSearchTree]);
    // Index 0 puts the panel above the search tree already in that layout. The cast needs a box
    // layout. Without a tab or layout searchPanel_ stays null, which later uses must check.
    if (QWidget* tab = middle.SearchTab(); tab && tab->layout()) {
        searchPanel_ = new TSearchPanel(core, tab);
        static_cast<QBoxLayout*>(tab->layout())->insertWidget(0, searchPanel_);
    }
    core.SetTreeViewsPort(std::make_unique<TQtTreeViewsPort>(left, right, middle, debugLine));
}

// The search tree is a drag source only; its clicks belong to the search view.
void TMainTrees::WireEvents(size_t index) {
    TDeviceTreeView* view = views_[index];
    TTOLKTreeSetup& setup = *setups_[index];
    // Capturing setup by reference is valid after this method returns, because it refers to the
    // core's own object and not to a local.
    view->OnChange = [this, &setup] { core_.TreeViewChange(setup); };
    view->OnExpCol = [this, &setup](TTreeNode* node) { core_.TreeViewExpCol(setup, node); };
    if (index == kSearchTree) {
        view->OnToolKey = [&setup](int32_t key, uint32_t shift) { setup.ttpShortcut(key, shift); };
        view->OnMouseUp = [this](Qt::MouseButton button, QPoint pos) {
            // The panel is tested at click time, since it may never have been made or may already
            // be gone.
            if (searchPanel_) searchPanel_->View().SearchTreeViewMouseUp(button == Qt::LeftButton, pos.x(), pos.y());
        };
        return;
    }
    view->OnToolKey = [this, &setup](int32_t key, uint32_t shift) { core_.TreeViewKeyUp(setup, key, shift); };
    view->OnDblClick = [this, &setup] { core_.TreeViewDblClick(setup); };
    view->OnMouseUp = [this, &setup](Qt::MouseButton button, QPoint pos) {
        core_.TreeViewMouseUp(setup, MouseButtonOf(button), pos.x(), pos.y());
    };
    view->setAcceptDrops(true);
    // Both ends are looked up at each call, target first and source second, so a grid's current
    // row is read at that moment.
    view->OnDragDrop = [this, view](QObject* source, QPoint pos, bool drop) {
        return core_.TreeDragDropProcess(DragControlOf(view), DragControlOf(source), drop, pos.x(), pos.y());
    };
}

TMainTrees::~TMainTrees() {
    // Replacing the port first keeps core calls during the teardown from going through the one
    // built on these widgets.
    core_.SetTreeViewsPort(std::make_unique<ITreeViewsPort>());
    RemoveDeviceGridColumns(core_, *views_[0], *views_[kSearchTree]);
    // The QPointer is null if the tab has already destroyed the panel, so it is not deleted twice.
    delete searchPanel_.data();
    for (size_t i = 0; i < views_.size(); ++i) {
        TDeviceTreeView& view = *views_[i];
        view.Bind(nullptr);
        view.IsToolKey = nullptr;
        view.OnToolKey = nullptr;
        view.OnChange = nullptr;
        view.OnExpCol = nullptr;
        view.OnDblClick = nullptr;
        view.OnMouseUp = nullptr;
        view.OnDragDrop = nullptr;
        setups_[i]->TreeTopPanel = nullptr;
    }
    for (TTreeToolPanel* panel : panels_) panel->OnToolClick = nullptr;
}

void TMainTrees::AddDragSourceGrid(QAbstractItemView* grid, std::function<TEIOClass*()> rowEntry) {
    if (grid) grids_.emplace_back(grid, std::move(rowEntry));
}

// Tries the cases in order: null gives an empty result, a device tree gives its tree, a registered
// grid gives its current row's entry, and another table view counts as a grid without an entry.
TDragControl TMainTrees::DragControlOf(QObject* control) const {
    TDragControl result;
    if (!control) return result;
    result.Name = control->objectName().toStdString();
    if (auto* view = qobject_cast<TDeviceTreeView*>(control)) {
        result.Tree = view->Tree();
        return result;
    }
    // A destroyed grid leaves a null QPointer, which cannot match because control is not null
    // here.
    for (const auto& [grid, rowEntry] : grids_) {
        if (grid != control) continue;
        result.Grid = true;
        result.RowEntry = rowEntry ? rowEntry() : nullptr;
        return result;
    }
    result.Grid = qobject_cast<QTableView*>(control) != nullptr;
    return result;
}

TSearchPanel* TMainTrees::SearchPanel() const { return searchPanel_.data(); }

void TMainTrees::FirstShow() {
    core_.ProjectTreeSetup.ttpSetActive(true, true);
    core_.ProjectTreeSetup.ttpSetMaster(false, "");
    core_.ProjectTreeSetup.ttpAllUpdate(nullptr, true, core_.RFInterfaceReady);
}


void TMainTrees::ApplyGridWidths() {
    // The info grid's columns sit on the project tree's view, so its widths go there.
    ApplyDeviceGridWidths(*views_[0], core_.Layout.InfoGrid);
    ApplyDeviceGridWidths(*views_[kSearchTree], core_.Layout.SearchGrid);
}
