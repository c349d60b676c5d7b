/*
 * Draws the small pictures of the link grids' function column with QPainter at run time.
 * LinkFcnIcon turns an image index into a picture: the low indices give the state, lock and
 * disabled marks, and two later runs of four give the function pictures, first in colour and then
 * in grey. LinkFcnIcons calls it for each index in order, so a picture's place in the list equals
 * its index, and the grid delegate relies on that. Each picture starts from the same transparent
 * square, so several can be laid on top of each other.
 */
#include "gui/main/link_fcn_icons.h"

#include <QPainter>

namespace {

constexpr int kReadMark = 1;
constexpr int kChangedMark = 2;
constexpr int kLockMark = 3;
constexpr int kDisabledMark = 4;
constexpr int kFirstFunction = 6;
// Added to a function's index for a disabled record: link 6 becomes 14 and special 9 becomes 17.
constexpr int kDisabledOffset = 8;
constexpr int kFunctionKinds = 4;

// The order belongs to the index scheme: LinkFcnIcon casts the distance from the first function
// index to this type, so 8 - 6 = 2 gives Retransmission.
enum class TFunction { Link, Destination, Retransmission, Special };

QColor Ink(TFunction kind, bool disabled) {
    // Disabled wins over the kind, so the grey pictures differ by shape only.
    if (disabled) return QColor(0x9A, 0x9A, 0x9A);
    switch (kind) {
    case TFunction::Link: return QColor(0x1E, 0x5A, 0xB4);
    case TFunction::Destination: return QColor(0x1E, 0x8C, 0x5A);
    case TFunction::Retransmission: return QColor(0x78, 0x46, 0xAA);
    case TFunction::Special: return QColor(0xC8, 0x64, 0x14);
    }
    return Qt::black;
}

// An arrow from a transmitter dot to the receiver, the ordinary link.
void DrawLink(QPainter& p, const QColor& ink) {
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink);
    p.drawEllipse(QPointF(3.5, 8), 2, 2);
    p.drawLine(QPointF(5.5, 8), QPointF(12, 8));
    p.drawPolygon(QPolygonF({QPointF(9.5, 5), QPointF(13.5, 8), QPointF(9.5, 11)}));
}

// An arrow into a target: a link that names its destination.
void DrawDestination(QPainter& p, const QColor& ink) {
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10.5, 8), 4, 4);
    p.setBrush(ink);
    p.drawEllipse(QPointF(10.5, 8), 1.5, 1.5);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(1.5, 8), QPointF(7, 8));
}

// A mast that sends on what it hears.
void DrawRetransmission(QPainter& p, const QColor& ink) {
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(8, 7), QPointF(8, 14.5));
    p.drawLine(QPointF(5, 14.5), QPointF(11, 14.5));
    // QPainter counts angles in sixteenths of a degree, counter-clockwise from three o'clock: a
    // start of -50 with a span of 100 degrees opens to the right, a start of 130 to the left.
    p.drawArc(QRectF(4.5, 2.5, 7, 7), -50 * 16, 100 * 16);
    p.drawArc(QRectF(4.5, 2.5, 7, 7), 130 * 16, 100 * 16);
    p.drawArc(QRectF(1.5, -0.5, 13, 13), -45 * 16, 90 * 16);
    p.drawArc(QRectF(1.5, -0.5, 13, 13), 135 * 16, 90 * 16);
    p.setBrush(ink);
    p.drawEllipse(QPointF(8, 6), 1.3, 1.3);
}

// Three rising steps: a priority or another special function of the receiver.
void DrawSpecial(QPainter& p, const QColor& ink) {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int i = 0; i < 3; ++i) {
        // Heights are 4, 8 and 12; measuring them up from 14.5 keeps the feet on one line.
        const qreal h = 4 + 4 * i;
        p.drawRect(QRectF(2 + 4.5 * i, 14.5 - h, 3, h));
    }
}

QPixmap Blank() {
    QPixmap pm(kLinkFcnIconSize, kLinkFcnIconSize);
    // A new QPixmap has undefined pixels, so it must be filled before anything is drawn.
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap FunctionIcon(TFunction kind, bool disabled) {
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = Ink(kind, disabled);
    switch (kind) {
    case TFunction::Link: DrawLink(p, ink); break;
    case TFunction::Destination: DrawDestination(p, ink); break;
    case TFunction::Retransmission: DrawRetransmission(p, ink); break;
    case TFunction::Special: DrawSpecial(p, ink); break;
    }
    return pm;
}

// The state marks sit in the bottom right corner, the lock in the top right one.
QPixmap StateMark(bool read) {
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = read ? QColor(0x2A, 0xA0, 0x3C) : QColor(0xE6, 0x8C, 0x00);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(fill);
    p.drawEllipse(QPointF(12.5, 12.5), 3, 3);
    return pm;
}

QPixmap LockMark() {
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x50, 0x50, 0x50);
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    // The upper half of this ellipse ends at y = 0.5 + 5 / 2 = 3, exactly where the body drawn
    // below begins.
    p.drawArc(QRectF(10.5, 0.5, 4, 5), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD2, 0xA0, 0x1E));
    p.drawRect(QRectF(9.5, 3, 6, 4.5));
    return pm;
}

// A red stroke through the whole square: the record is switched off.
QPixmap DisabledMark() {
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xC8, 0x1E, 0x1E), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2, 14), QPointF(14, 2));
    return pm;
}

}  // namespace

QPixmap LinkFcnIcon(int index) {
    switch (index) {
    case kReadMark: return StateMark(true);
    case kChangedMark: return StateMark(false);
    case kLockMark: return LockMark();
    case kDisabledMark: return DisabledMark();
    default: break;
    }
    // Tries 6..9, then 14..17. Index 15 misses the first run, and 15 - 14 = 1 gives the grey
    // Destination picture. Other values, negative ones included, end at the null pixmap.
    for (const bool disabled : {false, true}) {
        const int first = kFirstFunction + (disabled ? kDisabledOffset : 0);
        if (index >= first && index < first + kFunctionKinds) return FunctionIcon(TFunction(index - first), disabled);
    }
    return {};
}

std::vector<QPixmap> LinkFcnIcons() {
    std::vector<QPixmap> icons;
    // Null pixmaps are pushed too; leaving them out would shift the later icons.
    for (int i = 0; i < kLinkFcnIconCount; ++i) icons.push_back(LinkFcnIcon(i));
    return icons;
}
