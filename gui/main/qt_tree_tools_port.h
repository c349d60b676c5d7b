#pragma once
#include <QPointer>

#include "core/workspace/tree_tools_port.h"

class TMainTrees;
class TQuickSearchPanel;

// The tree tool buttons' dialogs as the window core opens them. The panel belongs to the window.
class TQtTreeToolsPort final : public ITreeToolsPort {
public:
    TQtTreeToolsPort(TMainTrees& trees, TQuickSearchPanel& panel) : trees_(trees), panel_(&panel) {}
    bool ShowTreeFilter(const std::string& caption, TTOLKElement* firstDevice, TTOLKTreeFilter& filter) override;
    bool ShowTreeViewSetup(TTOLKTreeSetup& setup) override;
    void ShowQuickSearch(TTOLKTreeSetup& setup) override;

private:
    TMainTrees& trees_;
    QPointer<TQuickSearchPanel> panel_;
};
