#include "gui/common/caption_width.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QWidget>

namespace {

// The frame's icon and its close, minimise and maximise buttons beside the caption.
constexpr int kFrameButtonsWidth = 120;

}  // namespace

int CaptionFitWidth(const QWidget& window) {
    return window.fontMetrics().horizontalAdvance(window.windowTitle()) + kFrameButtonsWidth;
}

void KeepCaptionWhole(QWidget& window) {
    const int width = CaptionFitWidth(window);
    if (auto* box = qobject_cast<QBoxLayout*>(window.layout());
        box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop))
        box->addStrut(width);
    else
        window.setMinimumWidth(width);
}
