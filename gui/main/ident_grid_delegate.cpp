/*
 * Lets the standard delegate draw the cell, then adds the tint and icon that the cell's own data
 * roles ask for.
 */
#include "gui/main/ident_grid_delegate.h"

#include <QPainter>

TIdentGridDelegate::TIdentGridDelegate(QObject* parent, std::vector<QPixmap> icons)
    : QStyledItemDelegate(parent), icons_(std::move(icons)) {}

void TIdentGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QColor colour = index.data(kColourRole).value<QColor>();
    const int icon = index.data(kIconRole).toInt();
    // A cell with neither role set yields an invalid colour and 0, so it leaves before the
    // painter's state is touched.
    if (!colour.isValid() && icon <= 0) return;
    painter->save();
    painter->setClipRect(option.rect.adjusted(-2, 0, 0, 0));
    if (colour.isValid()) {
        // ANDing keeps black text black and turns a white background into the colour; normal
        // drawing must return before the icon.
        painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter->fillRect(option.rect.adjusted(-2, 0, 0, 0), colour);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (icon > 0 && static_cast<size_t>(icon) < icons_.size())
        painter->drawPixmap(option.rect.topLeft(), icons_[static_cast<size_t>(icon)]);
    painter->restore();
}
