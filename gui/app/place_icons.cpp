#include "gui/app/place_icons.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

constexpr int kSize = 16;
constexpr int kPerSet = 8;
constexpr int kSets = 3;

// One tint per set, so the three sets can be told apart.
QColor SetColour(int set) {
    switch (set) {
    case 1: return QColor(0x2E, 0x7D, 0x32);
    case 2: return QColor(0xE6, 0x7E, 0x22);
    default: return QColor(0x1F, 0x5F, 0xB4);
    }
}

void Draw(QPainter& p, int kind, const QColor& colour) {
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    switch (kind) {
    case 0:  // root: a house
        p.drawPolygon(QPolygon({QPoint(1, 8), QPoint(8, 1), QPoint(15, 8)}));
        p.drawRect(3, 8, 10, 6);
        break;
    case 1:  // delete: a red cross
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(3, 3, 12, 12);
        p.drawLine(12, 3, 3, 12);
        break;
    case 2:  // section: a tall block
        p.drawRect(3, 1, 10, 14);
        p.setPen(QPen(Qt::white, 1));
        for (int y = 4; y < 14; y += 3) p.drawLine(5, y, 10, y);
        break;
    case 3:  // floor: a slab
        p.drawRect(1, 6, 14, 4);
        break;
    case 4:  // room: a door
        p.setBrush(Qt::NoBrush);
        p.drawRect(2, 2, 12, 12);
        p.setBrush(colour);
        p.drawRect(6, 6, 4, 8);
        break;
    case 5:  // cabinet: a box with a shelf
        p.drawRect(3, 2, 10, 12);
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(4, 8, 12, 8);
        break;
    default:
        break;
    }
}

}  // namespace

QIcon PlaceIcon(int index) {
    if (index < 0 || index >= kSets * kPerSet) return {};
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, index % kPerSet, SetColour(index / kPerSet));
    painter.end();
    return QIcon(pixmap);
}
