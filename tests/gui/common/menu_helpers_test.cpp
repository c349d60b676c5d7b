/*
 * Checks that a popup menu item made in one call carries its text, state, tag, image index and
 * click handler, and that a menu bar entry and its submenu item can be opened by position. The
 * second test shows a real window and runs pending events before it looks at the menus.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "gui/common/control_tags.h"
#include "gui/common/keyboard_helpers.h"
#include "gui/common/popup_menus.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(PopupMenus, ItemCarriesItsStateTagAndHandler) {
    QMenu menu;
    int clicks = 0;
    QAction* item = AddPopupMenuItem(&menu, "Rename", false, 4, 17, [&clicks] { ++clicks; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Rename");
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(ControlTag(item), 17);
    EXPECT_EQ(item->property(kImageIndexProperty).toInt(), 4);
    // A disabled action ignores trigger(), so the item is enabled first; otherwise clicks would
    // stay 0.
    item->setEnabled(true);
    item->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(AddPopupMenuItem(nullptr, "x", true, 0, 0, nullptr), nullptr);
    EXPECT_NE(AddPopupMenuItem(&menu, "No handler", true, -1, 0, nullptr), nullptr);
}

TEST(KeyboardHelpers, OpensTheMenuEntryAndItsSubmenuItem) {
    QMainWindow window;
    window.menuBar()->addMenu("File")->addAction("Open");
    QMenu* edit = window.menuBar()->addMenu("Edit");
    edit->addAction("Undo");
    QMenu* sub = edit->addMenu("Insert");
    sub->addAction("Row");
    QAction* column = sub->addAction("Column");
    window.show();
    QApplication::processEvents();

    // Positions count from 1: entry 2 is Edit, its item 2 is Insert, and item 2 of that submenu is
    // Column.
    OpenMenuByKeys(window.menuBar(), 2, 2, 2);
    QApplication::processEvents();
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->activeAction(), sub->menuAction());
    EXPECT_EQ(sub->activeAction(), column);
    sub->close();
    edit->close();

    // The bar has two entries, so 0 and 9 both miss and Edit stays closed.
    OpenMenuByKeys(window.menuBar(), 0, 2, 2);
    OpenMenuByKeys(window.menuBar(), 9, 2, 2);
    QApplication::processEvents();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_FALSE(IsKeyDown(Qt::Key_A));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
