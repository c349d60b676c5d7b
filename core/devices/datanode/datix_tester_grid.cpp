/*
 * Holds the cell texts in fixed-width rows that grow on demand; a write to a negative row or a bad
 * column is dropped without raising the revision.
 */
#include "core/devices/datanode/datix_tester_grid.h"

#include <algorithm>

namespace {

// Cell returns a reference, so its out-of-range answer needs an object that outlives the call.
const std::string kEmpty;

}  // namespace

void TDatixTesterGrid::Set(int32_t row, int32_t col, std::string text) {
    if (row < 0 || col < 0 || col >= kCols) return;
    if (row >= RowCount()) rows_.resize(static_cast<size_t>(row) + 1);
    rows_[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::move(text);
    // Counted even when the new text equals the old one.
    ++revision_;
}

const std::string& TDatixTesterGrid::Cell(int32_t row, int32_t col) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= kCols) return kEmpty;
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TDatixTesterGrid::SetRowCount(int32_t rows) {
    rows_.resize(static_cast<size_t>(std::max(rows, 0)));
    ++revision_;
}

void TDatixTesterGrid::ClearRow(int32_t row) {
    if (row < 0 || row >= RowCount()) return;
    rows_[static_cast<size_t>(row)] = {};
    ++revision_;
}
