/*
 * Refreshes the trees, looks for the node whose data pointer is the given device, and sends a
 * synthetic mouse click to the middle of its row.
 */
#pragma once
#include <QApplication>
#include <QPoint>
#include <QTest>

#include "core/workspace/main_window_core.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/main_form.h"
#include "gui/main/tree_panels.h"

class TTOLKElement;

// Right-clicks the device's node in the project tree, as a user opens its popup menu.
inline void RightClickInProjectTree(TMainForm& form, TTOLKElement* device) {
    TMainWindowCore* core = form.Core();
    core->RefreshTrees();
    core->ProjectTreeSetup.NodeCmd(50, nullptr);
    TDeviceTreeView* view = form.LeftTreesPanel()->Tree("ProjectTreeView");
    QPoint at;
    for (TTreeNode* n = view->Tree()->GetFirstNode(); n; n = n->GetNext())
        if (n->Data() == device) {
            // Scrolls first, since visualRect is in viewport coordinates and changes with the
            // scroll position; if several nodes hold the device, the last one wins.
            view->scrollTo(view->IndexOf(n));
            at = view->visualRect(view->IndexOf(n)).center();
        }
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    QApplication::processEvents();
}
