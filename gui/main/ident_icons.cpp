/*
 * Draws the icons in code and returns them as a list in which a picture's position is its icon
 * number. The list builder asks for each number in turn, and a switch picks a shape helper with
 * its colours or level. Numbers without a shape stay as transparent pictures, so the later ones
 * keep their positions.
 */
#include "gui/main/ident_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSize = 24;
constexpr int kCount = 16;
// The first grid columns are narrow: every picture keeps to the left 20 pixels.
const QColor kInk(40, 70, 120);

// The level is a fraction from 0 to 1 of the 11 pixel inner width: 0.3 fills 3.3 pixels. A larger
// value would run over the outline.
void Battery(QPainter& p, const QColor& fill, double level) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 7.5, 14, 9));
    p.fillRect(QRectF(17, 10, 2, 4), kInk);
    p.fillRect(QRectF(4, 9, 11 * level, 6), fill);
}

// Heights are 4, 8, 12 and 16, all standing on y = 20; level 2 fills the two shortest and outlines
// the others.
void Bars(QPainter& p, int level) {
    for (int bar = 0; bar < 4; ++bar) {
        const int h = 4 + 4 * bar;
        const QRect r(2 + bar * 4, 20 - h, 3, h);
        if (bar < level) p.fillRect(r, QColor(30, 120, 40));
        else {
            p.setPen(QColor(170, 170, 170));
            p.setBrush(Qt::NoBrush);
            // A one pixel pen draws an outline one pixel larger than its rectangle, so shrinking
            // it matches the filled bars.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
}

void Device(QPainter& p, const QColor& fill) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(4.5, 4.5, 11, 15), 2, 2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(10, 12), 2.5, 2.5);
}

void Mast(QPainter& p, const QColor& ink) {
    p.setPen(QPen(ink, 1.5));
    p.drawLine(QPointF(10, 9), QPointF(10, 20));
    p.drawLine(QPointF(6, 20), QPointF(14, 20));
    p.setBrush(ink);
    p.drawEllipse(QPointF(10, 8), 1.8, 1.8);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock: this
    // spans -60 to 60 on the right, the next 120 to 240 on the left.
    p.drawArc(QRectF(5, 3, 10, 10), -60 * 16, 120 * 16);
    p.drawArc(QRectF(5, 3, 10, 10), 120 * 16, 120 * 16);
    p.drawArc(QRectF(1, -1, 18, 18), -50 * 16, 100 * 16);
    p.drawArc(QRectF(1, -1, 18, 18), 130 * 16, 100 * 16);
}

void Letters(QPainter& p, const QString& text, const QColor& fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, 5, 19, 14), 3, 3);
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 5, 19, 14), Qt::AlignCenter, text);
}

QPixmap Picture(int index) {
    QPixmap picture(kSize, kSize);
    // A new pixmap's contents are undefined, so it is cleared before painting.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 1: Battery(p, QColor(40, 160, 60), 1.0); break;
    case 2: Battery(p, QColor(210, 40, 40), 0.3); break;
    case 3: Battery(p, kInk, 0.6); break;
    case 4: Bars(p, 4); break;
    case 5: Bars(p, 3); break;
    case 6: Bars(p, 2); break;
    case 7: Bars(p, 1); break;
    case 8: Device(p, QColor(240, 200, 90)); break;
    case 9: Device(p, QColor(120, 180, 240)); break;
    case 10: {
        Device(p, QColor(200, 200, 200));
        p.setPen(QPen(QColor(210, 40, 40), 2));
        p.drawLine(QPointF(3, 3), QPointF(17, 21));
        break;
    }
    case 12: Letters(p, "Tx", QColor(60, 110, 180)); break;
    case 13: Letters(p, "ACK", QColor(90, 140, 60)); break;
    case 14: Mast(p, kInk); break;
    case 15: Mast(p, QColor(90, 90, 90)); break;
    // Numbers 0 and 11 end here and stay blank.
    default: break;
    }
    p.end();
    return picture;
}

}  // namespace

std::vector<QPixmap> IdentIconsList() {
    std::vector<QPixmap> list;
    list.reserve(kCount);
    for (int i = 0; i < kCount; ++i) list.push_back(Picture(i));
    return list;
}
