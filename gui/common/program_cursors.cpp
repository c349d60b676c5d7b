/*
 * Paints the drag-copy cursor in code and keeps cursors in a map by number. The constructor fills
 * the map, and lookups return pointers into it, valid while the object lives. Pixmaps need a
 * QGuiApplication, so one must exist first.
 */
#include "gui/common/program_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 32;

}  // namespace

QPixmap DragCopyCursorPicture() {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The arrow, its tip at the hot spot (0, 0).
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(10, 19);
    arrow.lineTo(7, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    // The plus box of a copy.
    const QRect box(14, 16, 11, 11);
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    // The box spans x 14 to 24 and y 16 to 26, so the strokes cross at its centre (19, 21).
    painter.drawLine(box.left() + 3, box.center().y(), box.right() - 2, box.center().y());
    painter.drawLine(box.center().x(), box.top() + 3, box.center().x(), box.bottom() - 2);
    return pixmap;
}

// The hot spot is given because Qt would otherwise take the picture's centre.
TProgramCursors::TProgramCursors() { cursors_.emplace(crDragCopy, QCursor(DragCopyCursorPicture(), 0, 0)); }

const QCursor* TProgramCursors::Cursor(int number) const {
    const auto it = cursors_.find(number);
    return it == cursors_.end() ? nullptr : &it->second;
}
