#include "gui/common/screen_fit.h"

#include <QScreen>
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
    if (frame.height() > area.height()) {
        window.resize(window.width(),
                      std::max(window.minimumHeight(), area.height() - (frame.height() - window.height())));
        frame = window.frameGeometry();
    }
    const int x = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top()) window.move(x, y);
}
