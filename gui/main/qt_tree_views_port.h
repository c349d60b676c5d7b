#pragma once
#include "core/workspace/tree_views_port.h"

class TDebugLine;
class TMiddlePages;
class TTreesPanel;

// Shows the page, trees and panels of a view mode in the main window, and the developer
// line's label of the clicked node.
class TQtTreeViewsPort final : public ITreeViewsPort {
public:
    TQtTreeViewsPort(TTreesPanel& left, TTreesPanel& right, TMiddlePages& middle, TDebugLine* debugLine)
        : left_(left), right_(right), middle_(middle), debugLine_(debugLine) {}

    void ShowViewLayout(const TTreeViewsLayout& layout) override;
    bool DebugInfoTopVisible() const override;
    void SetDebugInfoTop(const std::string& text) override;

private:
    TTreesPanel& left_;
    TTreesPanel& right_;
    TMiddlePages& middle_;
    TDebugLine* debugLine_;
};
