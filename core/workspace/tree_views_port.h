#pragma once
#include <cstdint>
#include <string>

// Which page, trees and panels the window shows for a view mode.
struct TTreeViewsLayout {
    // The view mode whose middle page shows (1 info, 2 links, 7 communication, 8 search, 9 radio range).
    int32_t Page = 0;
    bool ProjectTree = false;
    bool InputsTree = false;
    bool OutputsTree = false;
    // The panel below the left trees.
    bool BottomPanel = false;
    // The side panels with their splitters.
    bool LeftPanel = false;
    bool RightPanel = false;
    bool operator==(const TTreeViewsLayout&) const = default;
};

// What the window core asks of the window that shows its trees. The defaults do nothing, for
// runs without a window.
class ITreeViewsPort {
public:
    virtual ~ITreeViewsPort() = default;
    virtual void ShowViewLayout(const TTreeViewsLayout& /*layout*/) {}
    // The developer line's label of the clicked node's tree-cache text.
    virtual bool DebugInfoTopVisible() const { return false; }
    virtual void SetDebugInfoTop(const std::string& /*text*/) {}
};
