/*
 * Checks how a size tag becomes window bounds: the tag is width times 10000 plus height, so
 * 10240720 means 1024 by 720, and the window keeps its position where it fits.
 */
#include "core/workspace/window_size_tag.h"

#include <gtest/gtest.h>

namespace VORNA_UNITY_ID {

namespace {

TEST(WindowSizeTag, TagsGiveSizesKeptOnTheScreen) {
    const TWindowBounds at{100, 50, 1000, 700};
    struct Case {
        int32_t tag;
        TWindowBounds expected;
    };
    const Case cases[] = {
        {8000560, {100, 50, 800, 560}},
        {10240720, {100, 50, 1024, 720}},
        {19201040, {0, 0, 1920, 1040}},  // beyond the 1920 x 1080 screen on both edges
        {13660720, {100, 50, 1366, 720}},
        {8000001, {100, 50, 800, 560}},  // never smaller than 800 x 560
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowBoundsForSizeTag(c.tag, at, 1920, 1080), c.expected) << c.tag;
    }
    // A tag with a zero height or width gives no bounds at all, unlike height 1, which is raised
    // to 560.
    EXPECT_FALSE(WindowBoundsForSizeTag(8000000, at, 1920, 1080));
    EXPECT_FALSE(WindowBoundsForSizeTag(0, at, 1920, 1080));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
