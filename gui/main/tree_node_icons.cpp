/*
 * Paints the icons of tree nodes from plain shapes and keeps them for reuse. Icon packs the three
 * indexes of a look into one key and paints a picture only when that key is not in the cache yet.
 * The state goes into the left square, the node image into the right one, and the overlay on top
 * of the node image. The shapes set their own pen and brush, so none depends on what was painted
 * before it.
 */
#include "gui/main/tree_node_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "core/workspace/device_tree.h"

namespace {

constexpr int kSize = 16;
constexpr int kGap = 2;
// Two squares and the gap: 16 + 2 + 16 = 34 pixels.
constexpr int kWidth = kSize + kGap + kSize;

void House(QPainter& p, const QColor& fill, const QColor& line) {
    QPainterPath path;
    path.moveTo(2, 8);
    path.lineTo(8, 2);
    path.lineTo(14, 8);
    path.lineTo(12, 8);
    path.lineTo(12, 14);
    path.lineTo(4, 14);
    path.lineTo(4, 8);
    path.closeSubpath();
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawPath(path);
}

void Device(QPainter& p, const QColor& fill) {
    p.setPen(QPen(fill.darker(160), 1));
    p.setBrush(fill);
    // The half-pixel edges let the 1-pixel outline, centred on the path, fill whole pixels; on
    // whole coordinates antialiasing would blur it over two.
    p.drawRoundedRect(QRectF(2.5, 3.5, 11, 9), 2, 2);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(10, 8), 1.6, 1.6);
}

void Dot(QPainter& p, const QColor& fill, double radius = 4.5) {
    p.setPen(QPen(fill.darker(170), 1));
    p.setBrush(fill);
    p.drawEllipse(QPointF(8, 8), radius, radius);
}

void DrawImage(QPainter& p, int index) {
    switch (index) {
    case 16: House(p, QColor(0x6A, 0x9F, 0xD4), QColor(0x2F, 0x5F, 0x90)); break;
    case 17: House(p, QColor(0xE4, 0xE4, 0xE4), QColor(0x90, 0x90, 0x90)); break;
    case 19: Device(p, QColor(0x2A, 0x9D, 0x8F)); break;
    case 21: Device(p, QColor(0x3D, 0x6F, 0xC4)); break;
    case 32: Device(p, QColor(0x4C, 0xAF, 0x50)); break;
    case 33: Device(p, QColor(0xE0, 0xC0, 0x30)); break;
    case 34: Device(p, QColor(0xF0, 0x90, 0x30)); break;
    case 35: Device(p, QColor(0xD0, 0x50, 0x40)); break;
    case 36: Device(p, QColor(0x90, 0x60, 0xB0)); break;
    case 3: Dot(p, QColor(0xB0, 0xB0, 0xB0), 3.5); break;
    case 40: Dot(p, QColor(0x4C, 0xAF, 0x50)); break;
    case 41: Dot(p, QColor(0xC8, 0xC8, 0xC8)); break;
    case 42: Dot(p, QColor(0x3D, 0x6F, 0xC4)); break;
    // An index without a picture of its own gets a grey square, so the node still shows an icon.
    default:
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        p.setBrush(QColor(0xF0, 0xF0, 0xF0));
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        break;
    }
}

void DrawState(QPainter& p, int index) {
    switch (index) {
    case 0: Dot(p, QColor(0xE8, 0xE8, 0xE8), 3.5); break;
    case 1:
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
        break;
    case 2: Dot(p, QColor(0x4C, 0xAF, 0x50), 3.5); break;
    case 3: Dot(p, QColor(0xF2, 0xD0, 0x30), 3.5); break;
    case 4: Dot(p, QColor(0x90, 0xA4, 0xAE), 3.5); break;
    case 5: Dot(p, QColor(0xF0, 0x80, 0x20), 3.5); break;
    case 6: Dot(p, QColor(0xD0, 0x30, 0x30), 3.5); break;
    case 9: Dot(p, QColor(0x8E, 0x44, 0xAD), 3.5); break;
    case 10: Dot(p, QColor(0x20, 0xB0, 0xD0), 3.5); break;
    case 11:
        Dot(p, QColor(0x90, 0x20, 0x20), 3.5);
        // The dash needs its pen set after Dot, which leaves its own darker pen in the painter.
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(6, 8), QPointF(10, 8));
        break;
    case 14: Dot(p, QColor(0xF8, 0xE8, 0x90), 3.5); break;
    case 15: Dot(p, QColor(0xF8, 0xC0, 0x90), 3.5); break;
    // An unlisted state such as 7 paints nothing, and the left square stays transparent.
    default: break;
    }
}

// Fills the triangle (16, 9), (16, 16), (9, 16), the lower right corner of the square the painter
// is currently moved to.
void DrawOverlay(QPainter& p) {
    QPainterPath corner;
    corner.moveTo(kSize, kSize - 7);
    corner.lineTo(kSize, kSize);
    corner.lineTo(kSize - 7, kSize);
    corner.closeSubpath();
    p.fillPath(corner, QColor(0xD0, 0x30, 0x30));
}

// Each index takes 16 bits. The cast through uint16_t keeps a negative index from spreading its
// sign bits over the other fields: -1 becomes 0xFFFF. Image 19, state 2 and overlay -1 give
// 0xFFFF00020013. Indexes that differ by a multiple of 65536 would share a key.
quint64 Key(const TTreeNodeLook& look) {
    const auto part = [](int32_t v) { return static_cast<quint64>(static_cast<uint16_t>(v)); };
    return part(look.ImageIndex) | (part(look.StateIndex) << 16) | (part(look.OverlayIndex) << 32);
}

}  // namespace

QSize TTreeNodeIcons::IconSize() { return {kWidth, kSize}; }

QIcon TTreeNodeIcons::Icon(const TTreeNodeLook& look) const {
    // With neither image nor state the result is a null icon, even if an overlay is set.
    if (look.ImageIndex < 0 && look.StateIndex < 0) return {};
    const quint64 key = Key(look);
    if (auto it = cache_.constFind(key); it != cache_.constEnd()) return *it;
    QPixmap picture(kWidth, kSize);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the icon is made from the pixmap it paints on.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        if (look.StateIndex >= 0) DrawState(p, look.StateIndex);
        if (look.ImageIndex >= 0) {
            // Moves the origin to x = 18, so the image and overlay functions can draw in 0 to 16
            // coordinates.
            p.translate(kSize + kGap, 0);
            DrawImage(p, look.ImageIndex);
            if (look.OverlayIndex >= 0) DrawOverlay(p);
        }
    }
    QIcon icon(picture);
    cache_.insert(key, icon);
    return icon;
}
