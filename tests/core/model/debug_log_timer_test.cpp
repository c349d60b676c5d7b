/*
 * Checks a log that stamps each entry with the total time and the time since the previous entry,
 * using a test clock moved by hand.
 */
#include "core/model/debug_log_timer.h"

#include <gtest/gtest.h>

#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(DebugLogTimer, FinRewritesEveryLineWithItsTimes) {
    TDEBUGLOGTIMER log;
    EXPECT_EQ(log.LogTimeFin("x"), 0);  // nothing logged yet
    log.LogTime("", true);
    TestCtx().clock->Advance(15);
    log.LogTime("a", false);
    TestCtx().clock->Advance(25);
    log.LogTime("b", false);
    TestCtx().clock->Advance(1);
    EXPECT_EQ(log.LogTimeFin(""), 41);
    // The second number is the step from the line before: 15, then 40 - 15 = 25, then 41 - 40 = 1.
    EXPECT_EQ(log.LogTimeToStr("Head", 0),
              "Head\r\n[0 ms] +0 ms >> Start\r\n[15 ms] +15 ms >> a\r\n[40 ms] +25 ms >> b\r\n"
              "[41 ms] +1 ms >> Hotovo");
}

TEST(DebugLogTimer, FirstLineRestartsAndDisplayFinishesOnlyOnce) {
    TDEBUGLOGTIMER log;
    TestCtx().clock->Advance(500);
    log.LogTime("first", false);  // the first line starts the log
    EXPECT_EQ(log.Lines().front().elapsedMs, 0);
    log.FinishForDisplay();
    log.FinishForDisplay();
    // One logged line and one closing line: the second finish adds nothing, so a display can
    // request it repeatedly.
    EXPECT_EQ(log.Lines().size(), 2u);
    log.LogTimeShowMessage("Start", 0);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, log.LogTimeToStr("Start", 0));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
