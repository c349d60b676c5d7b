#include "gui/common/screen_fit.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QResizeEvent>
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

// Whether a resize made the window larger: pages or panels that widen it as they fill.
bool Grown(const QEvent& event) {
    const auto& resize = static_cast<const QResizeEvent&>(event);
    const QSize before = resize.oldSize();
    return before.isValid() && (resize.size().width() > before.width() || resize.size().height() > before.height());
}

}  // namespace

bool TScreenKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Resize) && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (IsPlacedWindow(*window) && (type == QEvent::Show || (window->isVisible() && Grown(*event)))) {
            const QPointer<QWidget> placed(window);
            const auto keep = [placed] {
                if (placed) KeepOnScreen(*placed);
            };
            // Once the window system has taken the new size; after a show, once more when framed.
            QTimer::singleShot(0, window, keep);
            if (type == QEvent::Show) QTimer::singleShot(kFramedMs, window, keep);
        }
    }
    return QObject::eventFilter(watched, event);
}
