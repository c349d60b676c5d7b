/*
 * Decodes a packed size tag into window bounds that keep the current position where the new size
 * fits the screen.
 */
#include "core/workspace/window_size_tag.h"

#include <algorithm>

namespace {

constexpr int32_t kSmallestTag = 8000000;
constexpr int32_t kTagFactor = 10000;
constexpr int32_t kMinWidth = 800;
constexpr int32_t kMinHeight = 560;

}  // namespace

std::optional<TWindowBounds> WindowBoundsForSizeTag(int32_t tag, const TWindowBounds& current, int32_t screenWidth,
                                                    int32_t screenHeight) {
    if (tag <= kSmallestTag) return std::nullopt;
    TWindowBounds bounds = current;
    // Tag 12800500 splits into 1280 and 500, and the height is then raised to 560.
    bounds.width = std::max(tag / kTagFactor, kMinWidth);
    bounds.height = std::max(tag % kTagFactor, kMinHeight);
    // Only the position changes: a window larger than the screen keeps its size.
    if (bounds.left + bounds.width > screenWidth) bounds.left = 0;
    if (bounds.top + bounds.height > screenHeight) bounds.top = 0;
    return bounds;
}
