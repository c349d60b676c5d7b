/*
 * Paints small state pictures in code when they are asked for and returns them as 24 by 24 pixmaps
 * with a transparent background. GatixStateIcon picks the painter by index, and nothing is kept
 * between calls, so each call paints again. Running paints its triangle over the disc that Circle
 * returns.
 */
#include "gui/devices/gateways/gatix_state_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSide = 24;

// A battery lying on its side, filled to `level` (0..1) in `fill`.
QPixmap Battery(double level, const QColor& fill) {
    QPixmap picture(kSide, kSide);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1.5, 6.5, 18, 11);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(body, 2, 2);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(19.5, 9.5, 3, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The charge sits 2 units inside the body's rectangle, so its full width is 18 - 4 = 14: level
    // 0.5 gives 7, level 0.15 gives 2.1.
    p.drawRect(QRectF(3.5, 8.5, 14 * level, 7));
    return picture;
}

QPixmap Circle(const QColor& colour) {
    QPixmap picture(kSide, kSide);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(150), 1.5));
    p.setBrush(colour);
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    return picture;
}

// A running application: a play triangle, with two arrows for the active TCP pipe.
QPixmap Running(bool pipe) {
    // The flag changes only the colour of the disc, blue when set and green otherwise; the
    // triangle is the same.
    QPixmap picture = Circle(pipe ? QColor(0x2E, 0x6F, 0xD8) : QColor(0x2E, 0xA0, 0x43));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath triangle;
    triangle.moveTo(9, 7);
    triangle.lineTo(17, 12);
    triangle.lineTo(9, 17);
    triangle.closeSubpath();
    p.drawPath(triangle);
    return picture;
}

// An open padlock: the configuration is unlocked.
QPixmap Unlocked() {
    QPixmap picture(kSide, kSide);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse, ending at (19, 8), where the line below carries on.
    p.drawArc(QRectF(9, 2, 10, 12), 0, 180 * 16);
    p.drawLine(QPointF(19, 8), QPointF(19, 11));
    p.setPen(QPen(QColor(0xB0, 0x50, 0x00), 1.5));
    p.setBrush(QColor(0xF0, 0x90, 0x20));
    p.drawRoundedRect(QRectF(3.5, 11.5, 13, 10), 2, 2);
    return picture;
}

}  // namespace

QPixmap GatixStateIcon(int index) {
    switch (index) {
    case 1: return Battery(1.0, QColor(0x2E, 0xA0, 0x43));
    case 2: return Battery(0.5, QColor(0xE0, 0xB0, 0x00));
    case 3: return Battery(0.15, QColor(0xD0, 0x20, 0x20));
    case 5: return Running(false);
    case 6: return Running(true);
    case 7: return Unlocked();
    default: return {};
    }
}
