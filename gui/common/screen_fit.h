#pragma once
#include <QSize>

class QWidget;

// The size a window asks for, but never past the screen it is on (its frame counted), where
// buttons at its bottom could not be reached.
QSize SizeOnScreen(const QWidget& window, QSize wanted);

// Moves a shown window back onto its screen (shrinking it to the screen first where it is
// larger), so that a window that widened or grew keeps its title bar and buttons reachable.
void KeepOnScreen(QWidget& window);
