#pragma once
#include <cstdint>
#include <functional>

// The fills of the views beside the device trees, as the views register them on the window
// core. The trees call them when a view is shown or a tree's selection changes; a step no
// view registered is skipped.
struct TTreeViewSteps {
    // Info view: refill its grid; the grid's top row (the project tree follows its scrolling).
    std::function<void()> InfoGridUpdate;
    std::function<int32_t()> InfoGridTopRow;
    // Links view: show the links grid or the reverse-links grid (with its check box) for the
    // direction; refill the header, the grids and the tool buttons.
    std::function<void(bool reverse)> VazbyGridsArrange;
    std::function<void()> VazbyHeadUpdate;
    std::function<void()> VazbyGridUpdate;
    std::function<void(bool reverse)> VazbyZpetGridUpdate;
    std::function<void()> VazbyToolRefresh;
    // Search view: refill its grid.
    std::function<void()> SearchGridUpdate;
    // Radio range view: refill it.
    std::function<void(bool force)> DosahViewUpdate;
};

// Runs a registered step with its arguments; nothing when none is registered.
template <typename Step, typename... Args>
void RunViewStep(const Step& step, Args&&... args) {
    if (step) step(std::forward<Args>(args)...);
}
