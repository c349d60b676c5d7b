#pragma once
#include <Qt>

class QMenuBar;

// True while the key is held down. Qt reports the state of the modifier keys
// only (Shift, Control, Alt, Meta); any other key answers false.
bool IsKeyDown(Qt::Key key);

// Opens an entry of the menu bar as the keyboard would: menu `menuIndex` (1-based),
// Down `itemCount` times in it, then with `subCount` above 0 Right into the submenu
// and Down subCount - 1 times. Nothing for a menu index or item count of 0 or less.
void OpenMenuByKeys(QMenuBar* menuBar, int menuIndex, int itemCount, int subCount);
