#include "gui/common/caption_width.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QVariant>
#include <QWidget>

namespace {

// The frame's icon and its close, minimise and maximise buttons beside the caption.
constexpr int kFrameButtonsWidth = 120;

// The widest caption width a window's box layout already holds a strut for.
constexpr const char* kStrutProperty = "captionStrut";

}  // namespace

int CaptionFitWidth(const QWidget& window) {
    return window.fontMetrics().horizontalAdvance(window.windowTitle()) + kFrameButtonsWidth;
}

namespace {

// Keeps the window at least as wide as its present caption needs. A box layout takes the width
// itself, since a layout that fixes the window's size would override a minimum set on it.
void KeepCaptionWhole(QWidget& window) {
    const int width = CaptionFitWidth(window);
    QLayout* layout = window.layout();
    if (auto* box = qobject_cast<QBoxLayout*>(layout);
        box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
        // Struts add up to the widest one, so only a wider caption needs another.
        if (window.property(kStrutProperty).toInt() >= width) return;
        window.setProperty(kStrutProperty, width);
        box->addStrut(width);
        return;
    }
    // A minimum set on the window replaces the one its layout would set, so it is set only when
    // the caption is wider than everything the layout holds.
    if (layout && layout->totalMinimumSize().width() >= width) return;
    if (window.minimumWidth() < width) window.setMinimumWidth(width);
}

}  // namespace

bool TCaptionKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Polish || type == QEvent::Show || type == QEvent::WindowTitleChange) {
        // A dialog still being built gets its layout later; its first show comes after that.
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow() && dialog->layout())
            KeepCaptionWhole(*dialog);
    }
    return QObject::eventFilter(watched, event);
}
