#include "gui/common/screen_fit.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

QSize SizeOnScreen(const QWidget& window, QSize wanted) {
    if (const QScreen* shown = window.screen()) {
        const QSize frame = window.frameGeometry().size() - window.geometry().size();
        wanted = wanted.boundedTo(shown->availableGeometry().size() - frame);
    }
    return wanted;
}

void KeepOnScreen(QWidget& window) {
    const QScreen* shown = window.screen();
    if (!shown || !window.isVisible()) return;
    const QRect area = shown->availableGeometry();
    QRect frame = window.frameGeometry();
    if (frame.width() > area.width() || frame.height() > area.height()) {
        const QSize fitted = SizeOnScreen(window, window.size());
        window.resize(fitted.expandedTo(window.minimumSize()));
        frame = window.frameGeometry();
    }
    const int x = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top()) window.move(x, y);
}

namespace {

// The frame comes a moment after the show; the window is placed again once it has it.
constexpr int kFramedMs = 300;

bool IsPlacedWindow(const QWidget& widget) {
    const Qt::WindowType type = widget.windowType();
    return widget.isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

}  // namespace

bool TScreenKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (IsPlacedWindow(*window)) {
            const QPointer<QWidget> shown(window);
            const auto keep = [shown] {
                if (shown) KeepOnScreen(*shown);
            };
            QTimer::singleShot(0, window, keep);
            QTimer::singleShot(kFramedMs, window, keep);
        }
    }
    return QObject::eventFilter(watched, event);
}
