/*
 * Fills a read-only table by comparing the engine's texts with a copy of what was last written, so
 * that unchanged cells are left alone. Show is the way in: it sets up the columns when their
 * number differs, then writes headers, row count and cells, and last widens the columns whose
 * texts changed. headers_ and cells_ have to mirror the table, or a difference goes unseen.
 */
#include "gui/devices/dali/dali_text_grid.h"

#include <QHeaderView>

#include <algorithm>

#include "core/devices/dali/dali_engine_grids.h"

TDaliTextGrid::TDaliTextGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void TDaliTextGrid::SetColumns(const TDaliGridText& texts) {
    const auto columns = static_cast<int>(texts.headers.size());
    setColumnCount(columns);
    headers_.assign(texts.headers.size(), std::string("\n"));  // differs from every header text
    // Emptied together with clearContents(): a text still remembered here would compare as
    // unchanged and its cell would stay blank.
    for (auto& row : cells_) row.assign(texts.headers.size(), std::string());
    clearContents();
    bool rest = false;
    for (int c = 0; c < columns && c < static_cast<int>(texts.widths.size()); ++c) {
        const int32_t w = texts.widths[static_cast<size_t>(c)];
        // Of three columns, a rest width at index 2 turns stretching on; at index 0 it just leaves
        // that column's width as it is.
        if (w == kGridRestWidth) rest = c == columns - 1;
        else setColumnWidth(c, w);
    }
    // The last column takes the rest of the grid's width.
    horizontalHeader()->setStretchLastSection(rest);
}

void TDaliTextGrid::Show(const TDaliGridText& texts) {
    if (columnCount() != static_cast<int>(texts.headers.size())) SetColumns(texts);
    const size_t columns = texts.headers.size();
    for (size_t c = 0; c < columns; ++c) {
        if (headers_[c] == texts.headers[c]) continue;
        headers_[c] = texts.headers[c];
        setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(QString::fromStdString(headers_[c])));
    }
    if (rowCount() != static_cast<int>(texts.rows.size())) {
        setRowCount(static_cast<int>(texts.rows.size()));
        // New rows start as empty strings, matching table cells that have no item yet, so an empty
        // text creates none.
        cells_.resize(texts.rows.size(), std::vector<std::string>(columns));
    }
    std::vector<bool> changed(columns, false);
    for (size_t r = 0; r < texts.rows.size(); ++r) {
        const std::vector<std::string>& row = texts.rows[r];
        for (size_t c = 0; c < columns && c < row.size(); ++c) {
            if (cells_[r][c] == row[c]) continue;
            cells_[r][c] = row[c];
            changed[c] = true;
            const QString text = QString::fromStdString(row[c]);
            if (QTableWidgetItem* cell = item(static_cast<int>(r), static_cast<int>(c))) cell->setText(text);
            else setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(text));
        }
    }
    // A text that does not fit widens its column; the stretched last column fills the rest.
    const int last = horizontalHeader()->stretchLastSection() ? static_cast<int>(columns) - 1 : -1;
    for (size_t c = 0; c < columns; ++c) {
        const int col = static_cast<int>(c);
        if (!changed[c] || col == last) continue;
        const int need = sizeHintForColumn(col);
        if (need > columnWidth(col)) setColumnWidth(col, need);
    }
}
