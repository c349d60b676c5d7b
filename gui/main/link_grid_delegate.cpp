/*
 * Paints a link grid cell in layers: the ordinary Qt cell first, then the row's colour and, in the
 * image column, the stacked icons. Colour and icon codes come from the cells' kValueRole data,
 * which whoever fills the grid must set.
 */
#include "gui/main/link_grid_delegate.h"

#include <QPainter>

namespace {
// A row with this colour value, like one with 0, is left untinted.
constexpr qint64 kNoColour = 0x1FFFFFFF;

// The stored colours are in the device files' blue-green-red order.
QColor FromBgr(qint64 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
}  // namespace

TLinkGridDelegate::TLinkGridDelegate(QObject* parent, std::vector<QPixmap> icons)
    : QStyledItemDelegate(parent), icons_(std::move(icons)) {}

void TLinkGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (index.column() < 1) return;
    const qint64 colour = colourColumn_ < 0 ? 0 : index.siblingAtColumn(colourColumn_).data(kValueRole).toLongLong();
    painter->save();
    if (colour != 0 && colour != kNoColour) {
        // The AND keeps black text black and turns a white background into the row colour, so it
        // can follow the text.
        painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter->fillRect(option.rect.adjusted(-2, 0, 0, 0), FromBgr(colour));
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (index.column() == imageColumn_) {
        quint32 image = index.data(kValueRole).toUInt();
        for (; image != 0; image >>= 8) {
            // With 0x0306 the low byte 6 draws the link first, then 3 puts the lock over it.
            const quint32 icon = image & 0xFF;
            if (icon != 0 && icon < icons_.size())
                painter->drawPixmap(option.rect.left(), option.rect.top() + 1, icons_[icon]);
        }
    }
    painter->restore();
}

void TLinkGridDelegate::SetColumns(int colourColumn, int imageColumn) {
    colourColumn_ = colourColumn;
    imageColumn_ = imageColumn;
}
