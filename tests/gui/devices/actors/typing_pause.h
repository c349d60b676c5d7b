#pragma once
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

// A dialog's typing pause runs out, as when the user stops typing and waits: its single-shot
// timer fires at once instead of after its interval, which it keeps.
inline void PauseRunsOut(QTimer& pause) {
    ASSERT_TRUE(pause.isActive()) << "no typed value waits for the pause";
    const int interval = pause.interval();
    pause.start(0);
    EXPECT_TRUE(QTest::qWaitFor([&pause] { return !pause.isActive(); }, 5000));
    pause.setInterval(interval);
}
