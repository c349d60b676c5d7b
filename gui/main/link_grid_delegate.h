#pragma once
#include <QPixmap>
#include <QStyledItemDelegate>
#include <vector>

// Paints the link grids: the row colour (column 2's value) laid over each cell with an AND
// raster operation, and in column 3 the stacked icons of the image value, one per non-zero
// byte from the lowest. Every link grid uses it.
class TLinkGridDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kValueRole = Qt::UserRole + 1;
    static constexpr int kColourColumn = 2;
    static constexpr int kImageColumn = 3;

    explicit TLinkGridDelegate(QObject* parent = nullptr, std::vector<QPixmap> icons = {});
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::vector<QPixmap> icons_;
};
