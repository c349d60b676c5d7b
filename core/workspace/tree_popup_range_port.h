#pragma once
#include <array>
#include <cstdint>
#include <functional>

// What the tree popup menu needs from the radio-range view. The view fills it when it is
// built; while a member is empty the items that need it stay hidden or do nothing.
struct TTreePopupRangePort {
    // The device IDs shown in the view's slots 0..4 (0: empty slot).
    std::function<std::array<int32_t, 5>()> SlotIDs;
    // The view's add button of its last slot: takes the trees' selected device into the view,
    // with its route when withRoute (the window's DosahInputWithRoute is set meanwhile too).
    std::function<void(bool withRoute)> DosahRF4AddBtn;
};
