#pragma once
#include <cstdint>

// View modes of the main window's middle pages.
enum : int32_t {
    kViewInfo = 1,
    kViewLinks = 2,
    kViewLog = 7,
    kViewSearch = 8,
    kViewRange = 9,
    kViewDeviceCopy = 10,
};

// Tree indexes of the main window's four device trees.
enum : int32_t {
    kTreeProject = 0,
    kTreeInputs = 1,
    kTreeOutputs = 2,
    kTreeSearch = 3,
};

// The views that show the project tree on the left.
inline constexpr bool ShowsProjectTree(int32_t mode) {
    return mode == kViewInfo || (mode >= kViewLog && mode <= kViewRange);
}
