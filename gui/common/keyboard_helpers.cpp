/*
 * Reads the modifier keys and walks a menu bar with made-up key events. The events are sent, not
 * posted, so each press is handled before the next step looks at the menu's active entry.
 */
#include "gui/common/keyboard_helpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

void PressKey(QWidget* target, Qt::Key key) {
    // sendEvent does not take ownership, so both events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

}  // namespace

bool IsKeyDown(Qt::Key key) {
    // Asks the window system for the state now; keyboardModifiers() would give the state as of the
    // last event received.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
    case Qt::Key_Shift: return modifiers.testFlag(Qt::ShiftModifier);
    case Qt::Key_Control: return modifiers.testFlag(Qt::ControlModifier);
    case Qt::Key_Alt: return modifiers.testFlag(Qt::AltModifier);
    case Qt::Key_Meta: return modifiers.testFlag(Qt::MetaModifier);
    default: return false;
    }
}

void OpenMenuByKeys(QMenuBar* menuBar, int menuIndex, int itemCount, int subCount) {
    if (menuBar == nullptr || menuIndex <= 0 || itemCount <= 0) return;
    const QList<QAction*> entries = menuBar->actions();
    if (menuIndex > entries.size()) return;
    QAction* entry = entries[menuIndex - 1];
    QMenu* menu = entry->menu();
    if (menu == nullptr) return;
    menuBar->setActiveAction(entry);
    for (int i = 0; i < itemCount; ++i) PressKey(menu, Qt::Key_Down);
    if (subCount <= 0) return;
    // Taken before Right is sent, so that the submenu belongs to the entry the Down presses
    // reached.
    QAction* current = menu->activeAction();
    PressKey(menu, Qt::Key_Right);
    QMenu* sub = current != nullptr ? current->menu() : nullptr;
    if (sub == nullptr) return;
    for (int i = 1; i < subCount; ++i) PressKey(sub, Qt::Key_Down);
}
