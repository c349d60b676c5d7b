#include "gui/main/main_trees.h"

#include "core/workspace/main_window_core.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/middle_pages.h"
#include "gui/main/tree_panels.h"
#include "gui/main/tree_tool_panel.h"

TMainTrees::TMainTrees(TMainWindowCore& core, TTreesPanel& left, TTreesPanel& right, TMiddlePages& middle)
    : core_(core) {
    views_ = {left.Tree("ProjectTreeView"), left.Tree("LeftTreeView"), right.Tree("RightTreeView"),
              middle.SearchTreeView()};
    setups_ = {&core.ProjectTreeSetup, &core.LeftTreeSetup, &core.RightTreeSetup, &core.SearchTreeSetup};
    TTreeToolPanel* panels[] = {left.TopPanel(), left.TopPanel(), right.TopPanel(), nullptr};
    for (size_t i = 0; i < views_.size(); ++i) {
        TTOLKTreeSetup& setup = *setups_[i];
        views_[i]->Bind(setup.Tree);
        setup.TreeTopPanel = panels[i];
        views_[i]->IsToolKey = [](int32_t key, uint32_t /*shift*/) { return TTOLKTreeSetup::ttpShortcutCheck(key, 0); };
        views_[i]->OnToolKey = [&setup](int32_t key, uint32_t shift) { setup.ttpShortcut(key, shift); };
    }
    panels_ = {left.TopPanel(), right.TopPanel()};
    for (TTreeToolPanel* panel : panels_) {
        panel->OnToolClick = [this](int32_t groupTag) {
            if (TTOLKTreeSetup* setup = SetupOfGroupTag(groupTag)) setup->ttpEIOCmd(groupTag % 100, nullptr);
        };
    }
}

TMainTrees::~TMainTrees() {
    for (size_t i = 0; i < views_.size(); ++i) {
        views_[i]->Bind(nullptr);
        views_[i]->IsToolKey = nullptr;
        views_[i]->OnToolKey = nullptr;
        setups_[i]->TreeTopPanel = nullptr;
    }
    for (TTreeToolPanel* panel : panels_) panel->OnToolClick = nullptr;
}

TTOLKTreeSetup* TMainTrees::SetupOfGroupTag(int32_t groupTag) const {
    const int32_t index = TTOLKTreeSetup::ttpTagToTreeIndex(groupTag);
    return index >= 0 && index < static_cast<int32_t>(setups_.size()) ? setups_[static_cast<size_t>(index)] : nullptr;
}

void TMainTrees::FirstShow() {
    core_.ProjectTreeSetup.ttpSetActive(true, true);
    core_.ProjectTreeSetup.ttpSetMaster(false, "");
    core_.ProjectTreeSetup.ttpAllUpdate(nullptr, true, core_.RFInterfaceReady);
}

void TMainTrees::RefreshTick() {
    core_.RefreshTreeSetup(core_.ProjectTreeSetup);
    core_.ProjectTreeSetup.ttpAllUpdate(nullptr, true, core_.RFInterfaceReady);
}
