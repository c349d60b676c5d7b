/*
 * Paints small pictures of inputs and analyser times into transparent pixmaps. The kind and state
 * pictures read their index as three bits and share one routine for the contact or push button,
 * while the analyser picture draws a level step with a marked duration. An index outside a
 * function's range gives a blank pixmap of the usual size.
 */
#include "gui/devices/transmitters/octin_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kInk(40, 40, 40);
const QColor kActive(220, 60, 60);
const QColor kNormal(60, 160, 60);

// A contact (two terminals and a blade) or a push button in a cell of the picture; closed
// draws the blade down.
void DrawInput(QPainter& p, const QRectF& cell, bool button, bool closed, const QColor& colour) {
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    // The terminals sit below the middle to leave room for a raised blade. In a 64 x 32 cell y is
    // 16 + 4.8 = 20.8, and the terminals are at x = 9.6 and 54.4.
    const qreal y = cell.center().y() + cell.height() * 0.15;
    const qreal left = cell.left() + cell.width() * 0.15;
    const qreal right = cell.right() - cell.width() * 0.15;
    p.drawLine(QPointF(cell.left() + 2, y), QPointF(left, y));
    p.drawLine(QPointF(right, y), QPointF(cell.right() - 2, y));
    p.setBrush(colour);
    p.drawEllipse(QPointF(left, y), 2.5, 2.5);
    p.drawEllipse(QPointF(right, y), 2.5, 2.5);
    p.setBrush(Qt::NoBrush);
    if (button) {
        // The bar stays 4 pixels above the terminals when closed; open lifts it by another fifth
        // of the cell height.
        const qreal lift = closed ? 0 : cell.height() * 0.2;
        p.drawLine(QPointF(left, y - 4 - lift), QPointF(right, y - 4 - lift));
        p.drawLine(QPointF(cell.center().x(), y - 4 - lift), QPointF(cell.center().x(), cell.top() + 3));
        p.drawLine(QPointF(cell.center().x() - 6, cell.top() + 3), QPointF(cell.center().x() + 6, cell.top() + 3));
    } else {
        // An open blade ends 35 % of the cell height higher, at 20.8 - 11.2 = 9.6 in a cell 32
        // high.
        const qreal endY = closed ? y : y - cell.height() * 0.35;
        p.drawLine(QPointF(left, y), QPointF(right, endY));
    }
}

// "NC" in the upper corner marks a normally closed input.
void DrawNcMark(QPainter& p, const QRectF& area) {
    // Changes the painter's pen and font without restoring them, so callers draw the mark last.
    p.setPen(kInk);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(area.adjusted(0, 1, -2, 0), Qt::AlignRight | Qt::AlignTop, "NC");
}

QPixmap Blank(int w, int h) {
    QPixmap pixmap(w, h);
    // A new pixmap has undefined content until it is filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap OctinInputKindPicture(int index) {
    QPixmap pixmap = Blank(64, 64);
    if (index < 0 || index > 7) return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Bit 0 means normally closed, bit 1 push button, bit 2 two inputs. Index 5 = 4 + 1 gives two
    // closed contacts with the NC mark.
    const bool nc = index & 1;
    const bool button = index & 2;
    const bool pair = index & 4;
    if (pair) {
        DrawInput(p, QRectF(0, 0, 64, 32), button, nc, kInk);
        DrawInput(p, QRectF(0, 32, 64, 32), button, nc, kInk);
    } else {
        DrawInput(p, QRectF(0, 8, 64, 48), button, nc, kInk);
    }
    if (nc) DrawNcMark(p, QRectF(0, 0, 64, 64));
    return pixmap;
}

QPixmap OctinStatePicture(int index) {
    QPixmap pixmap = Blank(64, 32);
    if (index < 0 || index > 7) return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Here bit 2 is the active level. Index 5 = 4 + 1 is an active normally closed contact, drawn
    // open in the active colour.
    const bool nc = index & 1;
    const bool button = index & 2;
    const bool active = index & 4;
    // A normally open input is closed when active, a normally closed one open.
    DrawInput(p, QRectF(0, 0, 64, 32), button, active != nc, active ? kActive : kNormal);
    if (nc) DrawNcMark(p, QRectF(0, 0, 64, 32));
    return pixmap;
}

QPixmap OctinAnalyserPicture(int index) {
    QPixmap pixmap = Blank(64, 32);
    if (index < 0 || index > 3) return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool active = index == 1 || index == 3;
    const bool longTime = index >= 2;
    // The input's level over time with the part that must last marked.
    const qreal high = 6;
    const qreal low = 26;
    // The trace starts at the opposite level and then changes to the one being timed. Pixmap y
    // grows downwards, so the high level has the smaller value.
    const qreal from = active ? low : high;
    const qreal to = active ? high : low;
    const qreal step = longTime ? 14 : 24;
    QPainterPath level;
    level.moveTo(2, from);
    level.lineTo(step, from);
    level.lineTo(step, to);
    level.lineTo(62, to);
    p.setPen(QPen(active ? kActive : kNormal, 2));
    p.drawPath(level);
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    // The dashed mark runs from the step to here: 24 to 40 for a filter time, 14 to 58 for a long
    // time.
    const qreal end = longTime ? 58 : 40;
    p.drawLine(QPointF(step, 16), QPointF(end, 16));
    p.drawLine(QPointF(end, 10), QPointF(end, 22));
    return pixmap;
}
