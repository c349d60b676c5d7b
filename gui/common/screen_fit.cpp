#include "gui/common/screen_fit.h"

#include <QScreen>
#include <QWidget>

QSize SizeOnScreen(const QWidget& window, QSize wanted) {
    if (const QScreen* shown = window.screen()) {
        const QSize frame = window.frameGeometry().size() - window.geometry().size();
        wanted = wanted.boundedTo(shown->availableGeometry().size() - frame);
    }
    return wanted;
}
