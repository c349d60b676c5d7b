/*
 * Checks tick arithmetic across the 32-bit wrap and the manual clock.
 */
#include "core/platform/clock.h"

#include <gtest/gtest.h>

namespace VORNA_UNITY_ID {

TEST(Clock, TickComparisonsSurviveTheWrap) {
    EXPECT_EQ(TickElapsed(5u, 0xFFFFFFFBu), 10u);
    EXPECT_TRUE(TickReached(5u, 0xFFFFFFFBu));
    EXPECT_FALSE(TickReached(0xFFFFFFFBu, 5u));
    EXPECT_TRUE(TickReached(100u, 100u));
}

TEST(Clock, ManualClockMovesTickAndWallTimeTogether) {
    ManualClock clock(0xFFFFFF00u, 1.0);
    // The tick wraps, 0xFFFFFF00 + 0x200 = 0x100, while wall time simply gains 512 ms.
    clock.Advance(0x200);
    EXPECT_EQ(clock.TickMs(), 0x100u);
    EXPECT_NEAR(clock.Now(), 1.0 + 512.0 / kMsPerDay, 1e-12);
}

}  // namespace VORNA_UNITY_ID
