/*
 * Tests how the shell port changes the application's style, tooltip delays and screen sizes, and
 * how a finished time log is shown in a list box. The port works on the one style the whole
 * application shares, so its steps build on each other in order.
 */
#include "gui/app/qt_app_shell_port.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QProxyStyle>
#include <QStyle>

#include "core/model/debug_log_timer.h"
#include "gui/app/debug_log_list.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

TEST(QtAppShellPort, StylesHintsAndScreens) {
    QtAppShellPort port;
    const QString before = QApplication::style()->name();
    EXPECT_TRUE(port.ApplyStyle("Windows"));  // the plain look: nothing changes
    EXPECT_EQ(QApplication::style()->name(), before);
    // An unknown style name is refused with false.
    EXPECT_FALSE(port.ApplyStyle("Windows10 SlateGray"));
    EXPECT_TRUE(port.ApplyStyle("Fusion"));
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");

    port.SetHintTiming(500, 50, 5000);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay), 50);
    // The look stays the one applied before.
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    // The delays are answered by a proxy wrapped around the current style.
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->baseStyle()->name().toLower(), "fusion");

    const TScreenMetrics screens = port.Screens();
    EXPECT_GT(screens.primaryWidth, 0);
    // The desktop can span several screens, so it is at least as wide as the primary one.
    EXPECT_GE(screens.desktopWidth, screens.primaryWidth);
}

TEST(DebugLogList, ShowsTheFinishedLogAndFoldsOnDoubleClick) {
    TDEBUGLOGTIMER log;
    QListWidget list;
    LogTimeToLB(log, list, true);  // nothing logged: nothing shown
    EXPECT_EQ(list.count(), 0);
    log.LogTime("", true);
    // The test clock moves by hand, so the log shows exactly 7 ms.
    TestCtx().clock->Advance(7);
    LogTimeToLB(log, list, true);
    LogTimeToLB(log, list, true);  // finished once only
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), "[7 ms] +7 ms >> Hotovo");
    EXPECT_FALSE(list.isHidden());

    list.resize(100, 10);
    // The first double click enlarges the list, the second hides it.
    LogTimeLBDblClick(list);
    EXPECT_EQ(list.height(), 330);
    EXPECT_EQ(list.width(), 290);
    LogTimeLBDblClick(list);
    EXPECT_TRUE(list.isHidden());
}

}  // namespace VORNA_UNITY_ID
