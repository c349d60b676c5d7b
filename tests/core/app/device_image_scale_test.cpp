#include "core/app/device_image_scale.h"

#include <gtest/gtest.h>

#include <string>

namespace VORNA_UNITY_ID {

namespace {

struct ScaleCase {
    int32_t srcWidth, srcHeight, nWidth, nHeight;
    bool made;
    TDeviceImageScale expected;
};

TEST(DeviceImageScale, SizesAspectAndCentring) {
    const ScaleCase cases[] = {
        // Wider than the target: full width, centred vertically on the corner colour.
        {200, 100, 128, 128, true, {128, 128, false, 0, 32, 128, 64}},
        // Higher than the target: full height, centred horizontally.
        {100, 200, 128, 128, true, {128, 128, false, 32, 0, 64, 128}},
        {3, 2, 300, 200, true, {300, 200, true, 0, 0, 300, 200}},
        {200, 100, 0, 0, true, {200, 100, true, 0, 0, 200, 100}},
        {200, 100, 0, 50, true, {100, 50, true, 0, 0, 100, 50}},
        {200, 100, 64, 0, true, {64, 32, true, 0, 0, 64, 32}},
        {300, 200, 100, -1, true, {100, 67, true, 0, 0, 100, 67}},  // (100000 + 500) / 1500
        // More than 1000 times higher than wide: the aspect is 0.
        {1, 2000, 128, 0, false, {}},
        {1, 2000, 128, 128, true, {128, 128, false, 64, 0, 0, 128}},
        {1, 2000, 0, 128, true, {0, 128, true, 0, 0, 0, 128}},
        // Sizes times 1000 overflow 32 bits; results that do not fit are refused.
        {1, 1, 2000000000, 0, true, {2000000000, 2000000000, true, 0, 0, 2000000000, 2000000000}},
        {100000, 1, 0, 2000000000, false, {}},
        // A source without pixels cannot be scaled.
        {0, 10, 128, 128, false, {}},
        {10, 0, 128, 128, false, {}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.srcWidth) + "x" + std::to_string(c.srcHeight) + " to " +
                     std::to_string(c.nWidth) + "x" + std::to_string(c.nHeight));
        const std::optional<TDeviceImageScale> s = CreateBitmapGeometry(c.srcWidth, c.srcHeight, c.nWidth, c.nHeight);
        ASSERT_EQ(s.has_value(), c.made);
        if (!s) continue;
        EXPECT_EQ(s->width, c.expected.width);
        EXPECT_EQ(s->height, c.expected.height);
        EXPECT_EQ(s->stretch, c.expected.stretch);
        EXPECT_EQ(s->drawX, c.expected.drawX);
        EXPECT_EQ(s->drawY, c.expected.drawY);
        EXPECT_EQ(s->drawWidth, c.expected.drawWidth);
        EXPECT_EQ(s->drawHeight, c.expected.drawHeight);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
