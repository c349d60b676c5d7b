/*
 * Checks that popup commands reach real menu entries through their wrappers. With one command
 * added, entry 0 takes its text and is shown, while entry 1 has no command and is hidden. A
 * wrapper may outlive its action.
 */
#include "gui/main/qt_popup_menu_item.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

TEST(QtPopupMenuItem, PopupCommandsDriveTheMenuEntries) {
    QMenu menu;
    TTOLKPopupObjCmd poc;
    poc.AddCmd("Blink", "80", nullptr);
    QAction* first = menu.addAction("x");
    QAction* second = menu.addAction("y");
    QtPopupMenuItem firstItem(first);
    QtPopupMenuItem secondItem(second);
    poc.MenuItemUpdate(firstItem, 0);
    poc.MenuItemUpdate(secondItem, 1);
    EXPECT_EQ(first->text().toStdString(), "Blink");
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());

    delete second;
    poc.MenuItemUpdate(secondItem, 0);  // an entry gone with its menu is not touched
}

}  // namespace VORNA_UNITY_ID
