#pragma once
#include <QPixmap>
#include <QStyledItemDelegate>

#include <vector>

// Paints the identification window's grids as the link grids are painted: the row colour
// laid over the cell with an AND raster operation (widened 2 pixels to the left), then the
// cell's icon of the window's image list at the cell's top left corner.
class TIdentGridDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kIconRole = Qt::UserRole + 1;    // int, 0 or below: none
    static constexpr int kColourRole = Qt::UserRole + 2;  // QColor, invalid: none

    TIdentGridDelegate(QObject* parent, std::vector<QPixmap> icons);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::vector<QPixmap> icons_;
};
