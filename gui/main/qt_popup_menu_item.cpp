/*
 * Passes caption and visibility on to a menu action, and does nothing once the action is gone.
 */
#include "gui/main/qt_popup_menu_item.h"

#include <QAction>
#include <QString>

QtPopupMenuItem::QtPopupMenuItem(QAction* action) : action_(action) {}

void QtPopupMenuItem::SetCaption(const std::string& caption) {
    if (action_) action_->setText(QString::fromStdString(caption));
}

void QtPopupMenuItem::SetVisible(bool visible) {
    if (action_) action_->setVisible(visible);
}
