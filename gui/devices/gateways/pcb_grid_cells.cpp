/*
 * Makes the table widgets of the gateway dialog's pages and refills them in place. A grid gets its
 * titles before its cells, since the titles fix the column count and filling drops whatever lies
 * beyond it. Refills reuse the items already present and keep the current cell while its row still
 * exists.
 */
#include "gui/devices/gateways/pcb_grid_cells.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

#include "gui/devices/gateways/modbus_combo.h"
#include "gui/devices/gateways/pcb_setup_form.h"

QTableWidget* NewPageGrid(QWidget* parent, const char* name) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

void SetPageGridTitleTexts(QTableWidget* grid, const std::vector<std::string>& titles) {
    grid->setColumnCount(static_cast<int>(titles.size()));
    QStringList labels;
    for (const std::string& title : titles) labels << QString::fromStdString(title);
    grid->setHorizontalHeaderLabels(labels);
}

void SetPageGridRowHeight(QTableWidget* grid, const TPCBSetupForm& form) {
    // Lowered first, so the header's own minimum can't hold rows taller than the list.
    // form.ModbusCombo must already exist here.
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(form.ModbusCombo->sizeHint().height());
}

void FillPageGrid(QTableWidget* grid, const std::vector<std::vector<GatixGridCell>>& rows,
                  const std::vector<QString>& samples) {
    // Silences only the grid's own signals, such as a change of current cell; its model still
    // tells the view to repaint.
    const QSignalBlocker blocker(grid);
    const int current = grid->currentRow();
    const int currentColumn = grid->currentColumn();
    grid->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            const bool has = r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[static_cast<size_t>(r)].size());
            const GatixGridCell cell = has ? rows[static_cast<size_t>(r)][static_cast<size_t>(c)] : GatixGridCell{};
            QTableWidgetItem* item = grid->item(r, c);
            if (!item) grid->setItem(r, c, item = new QTableWidgetItem);
            const QString text = QString::fromStdString(cell.Text);
            if (item->text() != text) item->setText(text);
            // An unset role also reads as 0, so without the validity test a new item would never
            // get its object 0 stored.
            if (item->data(Qt::UserRole).toInt() != cell.Object || !item->data(Qt::UserRole).isValid())
                item->setData(Qt::UserRole, cell.Object);
        }
    }
    grid->resizeColumnsToContents();
    const QFontMetrics metrics = grid->fontMetrics();
    for (int c = 0; c < grid->columnCount() && c < static_cast<int>(samples.size()); ++c) {
        const QString& sample = samples[static_cast<size_t>(c)];
        if (sample.isEmpty()) continue;
        // Two average characters of padding: a 40-pixel sample with 6-pixel characters asks for
        // 52.
        const int wanted = metrics.horizontalAdvance(sample) + 2 * metrics.averageCharWidth();
        if (grid->columnWidth(c) < wanted) grid->setColumnWidth(c, wanted);
    }
    if (current < 0 && !rows.empty()) grid->setCurrentCell(0, 1);
    else if (current >= grid->rowCount()) grid->setCurrentCell(grid->rowCount() - 1, std::max(currentColumn, 0));
}
