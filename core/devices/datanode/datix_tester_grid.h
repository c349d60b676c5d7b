#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The result table of the data node tester: column 0 the row caption, columns 1 to 4 the four
// variable slots. It grows by rows as cells are set.
class TDatixTesterGrid {
public:
    static constexpr int32_t kCols = 5;

    // Sets a cell, adding rows up to it; a column outside the table is ignored.
    void Set(int32_t row, int32_t col, std::string text);
    // The cell's text, empty outside the table.
    const std::string& Cell(int32_t row, int32_t col) const;
    int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
    // Keeps the first `rows` rows (adds empty ones when there are fewer).
    void SetRowCount(int32_t rows);
    void ClearRow(int32_t row);
    // Counts every change, so a view redraws only after one.
    uint32_t Revision() const { return revision_; }

private:
    std::vector<std::array<std::string, kCols>> rows_;
    uint32_t revision_ = 0;
};
