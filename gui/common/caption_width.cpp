#include "gui/common/caption_width.h"

#include <QFontMetrics>
#include <QWidget>

namespace {

// The frame's icon and its close, minimise and maximise buttons beside the caption.
constexpr int kFrameButtonsWidth = 120;

}  // namespace

int CaptionFitWidth(const QWidget& window) {
    return window.fontMetrics().horizontalAdvance(window.windowTitle()) + kFrameButtonsWidth;
}
