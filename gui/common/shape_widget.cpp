/*
 * Paints one of several figures fitted to the widget's current size. Each setter stores its value
 * and schedules a repaint, which reads all three.
 */
#include "gui/common/shape_widget.h"

#include <QPainter>
#include <algorithm>

ShapeWidget::ShapeWidget(QWidget* parent) : QWidget(parent) {}

void ShapeWidget::setBrush(const QBrush& brush) {
    brush_ = brush;
    update();
}

void ShapeWidget::setPen(const QPen& pen) {
    pen_ = pen;
    update();
}

void ShapeWidget::setKind(Kind kind) {
    kind_ = kind;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(pen_);
    painter.setBrush(brush_);
    // Keep the outline inside the widget.
    const int inset = std::max(1, pen_.width()) / 2;
    // The far edges give up one more pixel because drawRect's outline reaches one past the size: a
    // 40 x 20 widget with a pen of 4 leaves 35 x 15 at (2, 2).
    QRect r = rect().adjusted(inset, inset, -inset - 1, -inset - 1);
    if (kind_ == Kind::Square || kind_ == Kind::RoundSquare || kind_ == Kind::Circle) {
        // The largest square that fits, centred: in that 35 x 15 it is 15 wide at x 12.
        const int side = std::min(r.width(), r.height());
        r = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    }
    switch (kind_) {
    case Kind::Rectangle:
    case Kind::Square: painter.drawRect(r); break;
    case Kind::RoundRect:
    case Kind::RoundSquare: painter.drawRoundedRect(r, 25, 25, Qt::RelativeSize); break;
    case Kind::Ellipse:
    case Kind::Circle: painter.drawEllipse(r); break;
    }
}
