#pragma once
#include <QSize>

class QWidget;

// The size a window asks for, but never past the screen it is on (its frame counted), where
// buttons at its bottom could not be reached.
QSize SizeOnScreen(const QWidget& window, QSize wanted);

// Moves a shown window back onto the screen it is on, its frame counted: shortened to the
// screen's height when taller (down to its minimum), then moved so that its title bar and, as far
// as its width allows, its right edge are on the screen.
void KeepOnScreen(QWidget& window);
