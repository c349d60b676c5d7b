#pragma once
#include <QPixmap>
#include <QStyledItemDelegate>
#include <utility>
#include <vector>

// Paints the link grids: the row colour (column 2's value) laid over each cell with an AND
// raster operation, and in column 3 the stacked icons of the image value, one per non-zero
// byte from the lowest. Every link grid uses it; a grid whose columns lie elsewhere names them.
class TLinkGridDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kValueRole = Qt::UserRole + 1;
    static constexpr int kColourColumn = 2;
    static constexpr int kImageColumn = 3;

    explicit TLinkGridDelegate(QObject* parent = nullptr, std::vector<QPixmap> icons = {});
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The columns of the row colour and of the icons; -1 for none.
    void SetColumns(int colourColumn, int imageColumn);
    void SetIcons(std::vector<QPixmap> icons) { icons_ = std::move(icons); }

private:
    std::vector<QPixmap> icons_;
    int colourColumn_ = kColourColumn;
    int imageColumn_ = kImageColumn;
};
