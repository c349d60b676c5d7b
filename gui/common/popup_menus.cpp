/*
 * Builds menu entries and opens the menu without waiting for a choice, so the menu must outlive
 * the call.
 */
#include "gui/common/popup_menus.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "gui/common/control_tags.h"

QAction* AddPopupMenuItem(QMenu* menu, const QString& caption, bool enabled, int imageIndex, int tag,
                          std::function<void()> onClick) {
    if (menu == nullptr) return nullptr;
    QAction* item = menu->addAction(caption);
    item->setVisible(true);
    item->setEnabled(enabled);
    item->setProperty(kImageIndexProperty, imageIndex);
    SetControlTag(item, tag);
    // An empty handler is not connected, since calling it would throw. The item owns the
    // connection's lifetime as its context.
    if (onClick) QObject::connect(item, &QAction::triggered, item, [handler = std::move(onClick)] { handler(); });
    return item;
}

void PopupAtCursor(QMenu* menu) {
    if (menu != nullptr) menu->popup(QCursor::pos());
}
