/*
 * Sizes table columns by measuring texts in the grid's font. Both column setters share one scan
 * over the rows and ignore a null grid or a column out of range; they differ in whether they may
 * narrow the column. The sample width reads no cells.
 */
#include "gui/common/grid_columns.h"

#include <QFontMetrics>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int kColumnRoom = 10;
// Room for a cell's margins and a heading's sort and resize marks beside a sample text.
constexpr int kSampleMargin = 12;

int WidestCellText(const QTableWidget* grid, int col, int fromRow, const QString& extraText) {
    const QFontMetrics metrics(grid->font());
    int widest = extraText.isEmpty() ? 0 : metrics.horizontalAdvance(extraText);
    const int rows = grid->rowCount();
    int first = fromRow;
    // With 5 rows, -1 starts at row 4 and -3 at row 0. In an empty grid -1 gives -1 again, which
    // the loop lifts to 0, so no row is read.
    if (fromRow == -1) first = rows - 1;
    else if (fromRow < 0) first = 0;
    for (int row = std::max(first, 0); row < rows; ++row) {
        // A cell that was never given an item is null and counts as no text.
        if (const QTableWidgetItem* item = grid->item(row, col))
            widest = std::max(widest, metrics.horizontalAdvance(item->text()));
    }
    return widest;
}

bool ValidColumn(const QTableWidget* grid, int col) {
    return grid != nullptr && col >= 0 && col < grid->columnCount();
}

}  // namespace

void AutoSizeGridColumn(QTableWidget* grid, int col, int fromRow, const QString& extraText) {
    if (!ValidColumn(grid, col)) return;
    const int widest = WidestCellText(grid, col, fromRow, extraText);
    if (widest > 0) grid->setColumnWidth(col, widest + kColumnRoom);
}

void GrowGridColumn(QTableWidget* grid, int col, int fromRow) {
    if (!ValidColumn(grid, col)) return;
    // Without any text this is only the room, so a column already wider stays as it is.
    const int width = WidestCellText(grid, col, fromRow, QString()) + kColumnRoom;
    if (width > grid->columnWidth(col)) grid->setColumnWidth(col, width);
}

int SampleTextWidth(const QWidget& grid, const QString& sample) {
    return grid.fontMetrics().horizontalAdvance(sample) + kSampleMargin;
}
