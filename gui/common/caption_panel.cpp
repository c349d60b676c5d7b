/*
 * A framed panel that paints its caption itself; both setters store the value and call update, so
 * paintEvent draws it later.
 */
#include "gui/common/caption_panel.h"

#include <QPainter>

CaptionPanel::CaptionPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void CaptionPanel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void CaptionPanel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void CaptionPanel::paintEvent(QPaintEvent* event) {
    // The frame comes first, so the caption lies over it.
    QFrame::paintEvent(event);
    if (caption_.isEmpty()) return;
    QPainter painter(this);
    painter.drawText(contentsRect(), static_cast<int>(alignment_), caption_);
}
