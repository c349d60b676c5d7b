#pragma once
#include <cstdint>
#include <optional>

// Bounds of the main window in screen pixels.
struct TWindowBounds {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const TWindowBounds&) const = default;
};

// A window-size item of the developer menu carries width x 10000 + height ("800x600 (560)"
// is 8000560). The window's new bounds for such a tag: at least 800 by 560, moved to the
// screen's left or top edge where it would reach beyond the screen. Nothing for a tag of
// 8000000 or less.
std::optional<TWindowBounds> WindowBoundsForSizeTag(int32_t tag, const TWindowBounds& current, int32_t screenWidth,
                                                    int32_t screenHeight);
