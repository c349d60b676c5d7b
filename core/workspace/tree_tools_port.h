#pragma once
#include <string>

class TTOLKElement;
class TTOLKTreeFilter;
class TTOLKTreeSetup;

// The dialogs of a tree's tool buttons: filter, tree view setup and quick search. The
// defaults do nothing (and answer as cancelled), for runs without those dialogs.
class ITreeToolsPort {
public:
    virtual ~ITreeToolsPort() = default;
    // The tree filter dialog over the project's devices from firstDevice; true on OK.
    virtual bool ShowTreeFilter(const std::string& /*caption*/, TTOLKElement* /*firstDevice*/,
                                TTOLKTreeFilter& /*filter*/) {
        return false;
    }
    // The tree view setup dialog for the setup; true on OK.
    virtual bool ShowTreeViewSetup(TTOLKTreeSetup& /*setup*/) { return false; }
    // The quick search over the setup's tree, placed over the tree.
    virtual void ShowQuickSearch(TTOLKTreeSetup& /*setup*/) {}
};
