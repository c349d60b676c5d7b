#pragma once
#include <array>
#include <cstdint>

class TDeviceTreeView;
class TMainWindowCore;
class TMiddlePages;
class TTOLKTreeSetup;
class TTreeToolPanel;
class TTreesPanel;

// The main window's four device trees wired to the window core: each view shows its core
// tree, each setup drives its panel's tool buttons, and tool clicks and tool keys reach the
// setup whose tree they belong to.
class TMainTrees {
public:
    TMainTrees(TMainWindowCore& core, TTreesPanel& left, TTreesPanel& right, TMiddlePages& middle);
    // The views let go of the core's trees.
    ~TMainTrees();
    TMainTrees(const TMainTrees&) = delete;
    TMainTrees& operator=(const TMainTrees&) = delete;

    // The project tree takes the left panel, without a leading mark.
    void FirstShow();
    // One step of the window's refresh: the project tree in step with the project, its tool
    // buttons with the selection and the transceiver.
    void RefreshTick();

    TTOLKTreeSetup* SetupOfGroupTag(int32_t groupTag) const;

private:
    TMainWindowCore& core_;
    std::array<TDeviceTreeView*, 4> views_{};
    std::array<TTOLKTreeSetup*, 4> setups_{};
    std::array<TTreeToolPanel*, 2> panels_{};
};
