#pragma once
#include <cstdint>

class TMainWindowCore;
class TTOLKTreeSetup;

// The menu of the trees' " G " tool buttons: its tag is 1 when the outputs tree's button
// opened it, else 0.
enum : int32_t {
    kGeneralMenuExpandAll = 50,
    kGeneralMenuExpandSelected = 51,
    kGeneralMenuCollapse = 52,
    kGeneralMenuCollapseOther = 53,
};

// The tree the menu acts on: the outputs tree for tag 1, else the inputs tree in the links
// view, else the project tree.
TTOLKTreeSetup& TreeGeneralMenuTarget(TMainWindowCore& core, int32_t menuTag);
// Runs a node command (kGeneralMenu...) on that tree's selected node.
void TreeGeneralMenuItemClick(TMainWindowCore& core, int32_t menuTag, int32_t command);
