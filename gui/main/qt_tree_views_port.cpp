#include "gui/main/qt_tree_views_port.h"

#include <QLabel>
#include <QSignalBlocker>

#include "gui/main/debug_line.h"
#include "gui/main/device_grid_columns.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/middle_pages.h"
#include "gui/main/tree_panels.h"

namespace {

void ShowIf(QWidget* widget, bool visible) {
    if (widget && widget->isVisibleTo(widget->parentWidget()) != visible) widget->setVisible(visible);
}

}  // namespace

void TQtTreeViewsPort::ShowViewLayout(const TTreeViewsLayout& layout) {
    if (QWidget* page = middle_.PageOfMode(layout.Page); page && middle_.currentWidget() != page) {
        // The page follows the view; it is no choice of the user's.
        const QSignalBlocker quiet(&middle_);
        middle_.setCurrentWidget(page);
    }
    // In the info view the project tree with its info columns fills the info page; the tree
    // column keeps the width the panel had beside the pages.
    const bool infoPage = layout.Page == 1 && layout.LeftPanel;
    const bool wasHeld = middle_.HoldsTreesPanel();
    middle_.HoldTreesPanel(left_, infoPage);
    ShowIf(left_.Tree("ProjectTreeView"), layout.ProjectTree);
    if (TDeviceTreeView* project = left_.Tree("ProjectTreeView")) {
        ShowDeviceGridColumns(*project, layout.Page == 1);
        if (infoPage && !wasHeld) project->setColumnWidth(0, middle_.HeldTreesPanelWidth());
    }
    ShowIf(left_.Tree("LeftTreeView"), layout.InputsTree);
    ShowIf(right_.Tree("RightTreeView"), layout.OutputsTree);
    ShowIf(left_.BottomPanel(), layout.BottomPanel);
    // A splitter keeps a hidden panel's place and shows it again at its edge.
    ShowIf(&left_, layout.LeftPanel);
    ShowIf(&right_, layout.RightPanel);
}

bool TQtTreeViewsPort::DebugInfoTopVisible() const {
    return debugLine_ && debugLine_->isVisible() && debugLine_->InfoTopLabel()->isVisible();
}

void TQtTreeViewsPort::SetDebugInfoTop(const std::string& text) {
    if (!debugLine_) return;
    // The line is cut at the window's edge; the whole of it shows on hovering.
    const QString shown = QString::fromStdString(text);
    debugLine_->InfoTopLabel()->setText(shown);
    debugLine_->InfoTopLabel()->setToolTip(shown);
}
