#pragma once
#include <QObject>

class QEvent;
class QWidget;

// How wide a window must be for its caption to show whole beside the frame's buttons.
int CaptionFitWidth(const QWidget& window);

// Keeps the window at least as wide as its present caption needs. A box layout takes the width
// itself, since a layout that fixes the window's size would override a minimum set on it.
void KeepCaptionWhole(QWidget& window);

// Installed on the application: every dialog keeps its caption whole, whatever device or text
// the caption names, when it is first laid out, shown or given another caption.
class TCaptionKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
