#pragma once
#include <QObject>
#include <QSize>

class QEvent;

class QWidget;

// The size a window asks for, but never past the screen it is on (its frame counted), where
// buttons at its bottom could not be reached.
QSize SizeOnScreen(const QWidget& window, QSize wanted);

// Moves a shown window back onto its screen (shrinking it to the screen first where it is
// larger), so that a window that widened or grew keeps its title bar and buttons reachable.
void KeepOnScreen(QWidget& window);

// Installed on the application: every window, once shown and framed by the window manager, and
// whenever it grows, is moved back onto its screen. A dialog centred over a smaller parent can open with its title bar
// above the screen's top, where it could not be grabbed, or its buttons below the bottom.
class TScreenKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
