/*
 * Copies a dimmer's diagnostic block into a table and, for the controller, its state bits into a
 * list of check items. Each entry point gets the decoded rows from the core and stops before
 * touching any widget when there are none. FillGrid then sets up the columns on first use, matches
 * the row count and updates the cells, writing only differences so that repeated calls cause
 * little redrawing.
 */
#include "gui/common/dimmer_diag_grids.h"

#include <QListWidget>
#include <QTableWidget>

#include <array>

#include "core/radio/dimmer_diag_rows.h"
#include "gui/common/control_tags.h"

namespace {

constexpr int kPreparedTag = 100;
constexpr int kStateFlags = 16;

void PrepareGrid(QTableWidget* grid, int valueWidth) {
    // The tag marks a grid that is already set up, so widths the user has changed survive later
    // updates. It also means that valueWidth counts only on the first filling.
    if (ControlTag(grid) == kPreparedTag) return;
    grid->setColumnCount(5);
    const std::array<int, 5> widths = {50, 50, 120, valueWidth, 300};
    for (int col = 0; col < 5; ++col) grid->setColumnWidth(col, widths[col]);
    SetControlTag(grid, kPreparedTag);
}

void SetCell(QTableWidget* grid, int row, int col, const std::string& text) {
    const QString value = QString::fromStdString(text);
    QTableWidgetItem* item = grid->item(row, col);
    // A cell has no item until one is set; the table takes ownership of the new item.
    if (!item) grid->setItem(row, col, new QTableWidgetItem(value));
    else if (item->text() != value) item->setText(value);
}

void FillGrid(QTableWidget* grid, const TDiagBlock& block, int valueWidth) {
    PrepareGrid(grid, valueWidth);
    const int rows = static_cast<int>(block.Rows.size());
    if (grid->rowCount() != rows) grid->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const TDiagRow& r = block.Rows[static_cast<size_t>(row)];
        SetCell(grid, row, 0, r.Address);
        SetCell(grid, row, 1, r.Raw);
        SetCell(grid, row, 2, r.Name);
        SetCell(grid, row, 3, r.Value);
        SetCell(grid, row, 4, r.Description);
    }
}

}  // namespace

void DimmControllerDiagToGrid(const TTOLKElement* APrvek, QTableWidget* AGrid, QListWidget* ABox) {
    if (!APrvek || !AGrid) return;
    const auto block = DimmControllerDiagRows(*APrvek);
    if (!block) return;
    FillGrid(AGrid, *block, 200);
    if (!ABox || !block->StateBits) return;
    for (int i = 0; i < kStateFlags && i < ABox->count(); ++i) {
        // Bit i belongs to item i, so state bits of 0x0005 tick items 0 and 2 and clear the others
        // in range.
        const Qt::CheckState state = (*block->StateBits >> i) & 1 ? Qt::Checked : Qt::Unchecked;
        QListWidgetItem* item = ABox->item(i);
        // Setting a state makes the list report a changed item, so items already in the right
        // state are left alone.
        if (item->checkState() != state) item->setCheckState(state);
    }
}

void DimmRadioCpuDiagToGrid(const TTOLKElement* APrvek, QTableWidget* AGrid, QListWidget* ABox) {
    if (!APrvek || !AGrid) return;
    const auto block = DimmRadioCpuDiagRows(*APrvek);
    if (!block) return;
    FillGrid(AGrid, *block, 120);
    if (ABox) ABox->hide();
}
