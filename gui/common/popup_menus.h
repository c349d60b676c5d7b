#pragma once
#include <QString>
#include <functional>

class QAction;
class QMenu;

// The property that keeps the image index of a menu item, for the owner's pictures.
inline constexpr const char* kImageIndexProperty = "imageIndex";

// Adds a visible item with the caption, enabled state, image index, tag and click
// handler to the menu; the item, nullptr without a menu.
QAction* AddPopupMenuItem(QMenu* menu, const QString& caption, bool enabled, int imageIndex, int tag,
                          std::function<void()> onClick);
// Shows the menu at the mouse cursor.
void PopupAtCursor(QMenu* menu);
