#pragma once
#include <QObject>

class QEvent;
class QWidget;

// How wide a window must be for its caption to show whole beside the frame's buttons.
int CaptionFitWidth(const QWidget& window);

// Installed on the application: every dialog keeps its caption whole, whatever device or text
// the caption names, when it is first laid out, shown or given another caption.
class TCaptionKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
