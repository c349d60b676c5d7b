#pragma once
#include <QGroupBox>

#include <functional>

// The frame of the transmitter panel: a group box that reports double clicks (they switch the
// link debug caption).
class TSensGroupBox final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
