/*
 * Opens the quick search, view setup and filter of the device trees for the window core, with the
 * search panel's parent as owner of the two dialogs.
 */
#include "gui/main/qt_tree_tools_port.h"

#include "core/workspace/tree_setup.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/main_trees.h"
#include "gui/main/quick_search_panel.h"
#include "gui/main/tree_view_filter_setup_form.h"
#include "gui/main/tree_view_setup_form.h"

void TQtTreeToolsPort::ShowQuickSearch(TTOLKTreeSetup& setup) {
    // Tree indexes run from 0 to 3; outside them, or without a panel or tree, nothing opens.
    if (!panel_ || !setup.Tree || setup.TreeIndex < 0 || setup.TreeIndex > 3) return;
    TDeviceTreeView* view = trees_.View(setup.TreeIndex);
    if (view) panel_->TreeSearchShow(*setup.Tree, *view);
}

bool TQtTreeToolsPort::ShowTreeViewSetup(TTOLKTreeSetup& setup) {
    // Once the panel is deleted its pointer reads null, and the dialog opens without an owner.
    return ShowTreeViewSetupDialog(panel_ ? panel_->parentWidget() : nullptr, setup);
}

bool TQtTreeToolsPort::ShowTreeFilter(const std::string& caption, TTOLKElement* firstDevice, TTOLKTreeFilter& filter) {
    return ShowTreeFilterDialog(panel_ ? panel_->parentWidget() : nullptr, QString::fromStdString(caption), firstDevice,
                                filter);
}
