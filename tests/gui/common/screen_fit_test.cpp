/*
 * Checks that a window placed or grown beyond its screen ends up wholly inside the available area.
 * The first test only shows the dialog and waits for it to come back; the second calls
 * KeepOnScreen itself and checks at once.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QRect>
#include <QScreen>

#include "gui/common/screen_fit.h"
#include "tests/gui/support/event_loop.h"

namespace VORNA_UNITY_ID {

namespace {

bool OnScreen(const QWidget& window) {
    const QRect area = window.screen()->availableGeometry();
    // The frame geometry includes the title bar and borders, so a window whose frame sticks out
    // does not count as on screen.
    return area.contains(window.frameGeometry());
}

}  // namespace

// The test program installs the keeper as the program does.
TEST(ScreenKeeper, ADialogOpenedAboveOrLeftOfTheScreenComesBackOntoIt) {
    const struct {
        int x, y;
    } places[] = {{40, -300}, {-500, 20}, {100000, 100000}};
    for (const auto& p : places) {
        QDialog dialog;
        dialog.resize(300, 200);
        dialog.move(p.x, p.y);
        dialog.show();
        EXPECT_TRUE(RunUntil([&] { return OnScreen(dialog); }, 3000))
            << p.x << "," << p.y << " stays at " << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
    }
}

TEST(ScreenKeeper, AWindowWidenedPastTheScreenIsNarrowedAndMovedOntoIt) {
    QDialog dialog;
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(RunUntil([&] { return OnScreen(dialog); }, 3000));
    const QRect area = dialog.screen()->availableGeometry();
    dialog.move(area.left() + 50, area.top());
    // The dialog is now 400 wider than the area, so moving it is not enough: it must also be
    // narrowed.
    dialog.resize(area.width() + 400, 200);
    KeepOnScreen(dialog);
    EXPECT_TRUE(OnScreen(dialog)) << dialog.frameGeometry().width() << " wide at " << dialog.frameGeometry().x();
}

}  // namespace VORNA_UNITY_ID
