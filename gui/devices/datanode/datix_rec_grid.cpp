/*
 * Builds read-only tables that select whole rows and fills them a row at a time; a new table has
 * no rows and filling adds none, so the caller sets the row count first.
 */
#include "gui/devices/datanode/datix_rec_grid.h"

#include <QHeaderView>
#include <QTableWidget>

#include "gui/common/grid_columns.h"

QTableWidget* NewDatixRecGrid(QWidget* parent, const QStringList& titles) {
    auto* grid = new QTableWidget(0, static_cast<int>(titles.size()), parent);
    grid->setHorizontalHeaderLabels(titles);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // With the grid as context object the connection ends when the grid is deleted, so the
    // captured pointer cannot outlive it.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, grid, [grid](int column) {
        const QTableWidgetItem* title = grid->horizontalHeaderItem(column);
        AutoSizeGridColumn(grid, column, 0, title ? title->text() : QString());
    });
    return grid;
}

void PutDatixRecRow(QTableWidget* grid, int row, const std::array<std::string, 4>& texts) {
    // Stops at the shorter side: a three-column grid takes texts 0 to 2 and drops the fourth.
    for (int c = 0; c < static_cast<int>(texts.size()) && c < grid->columnCount(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(QString::fromStdString(texts[static_cast<size_t>(c)])));
}
