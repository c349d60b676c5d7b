#pragma once
#include <QSize>

class QWidget;

// The size a window asks for, but never past the screen it is on (its frame counted), where
// buttons at its bottom could not be reached.
QSize SizeOnScreen(const QWidget& window, QSize wanted);
