/*
 * Routes a tool-button menu command to one of three trees and runs it there. The outputs tag is
 * tested before the view mode, and commands outside 50 to 53 are dropped.
 */
#include "core/workspace/tree_popup_general_menu.h"

#include "core/workspace/main_window_core.h"

namespace {
constexpr int32_t kOutputsTreeTag = 1;
constexpr int32_t kViewLinks = 2;
}  // namespace

TTOLKTreeSetup& TreeGeneralMenuTarget(TMainWindowCore& core, int32_t menuTag) {
    if (menuTag == kOutputsTreeTag) return core.RightTreeSetup;
    if (core.ViewMode == kViewLinks) return core.LeftTreeSetup;
    return core.ProjectTreeSetup;
}

void TreeGeneralMenuItemClick(TMainWindowCore& core, int32_t menuTag, int32_t command) {
    if (command < kGeneralMenuExpandAll || command > kGeneralMenuCollapseOther) return;
    TreeGeneralMenuTarget(core, menuTag).ttpEIOCmd(command, nullptr);
}
