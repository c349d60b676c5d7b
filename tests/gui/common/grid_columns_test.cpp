#include "gui/common/grid_columns.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

namespace VORNA_UNITY_ID {

namespace {

// One column whose rows hold texts of different widths.
class Grid : public ::testing::Test {
protected:
    void SetUp() override {
        grid.horizontalHeader()->setMinimumSectionSize(1);  // let a narrow text show its own width
        grid.setRowCount(3);
        grid.setColumnCount(2);
        grid.setItem(0, 0, new QTableWidgetItem("a very long heading text"));
        grid.setItem(1, 0, new QTableWidgetItem("mid text"));
        grid.setItem(2, 0, new QTableWidgetItem("x"));
        grid.setColumnWidth(0, 300);
        grid.setColumnWidth(1, 55);
    }
    int Width(const char* text) const { return QFontMetrics(grid.font()).horizontalAdvance(text) + 10; }
    QTableWidget grid;
};

TEST_F(Grid, AutoSizeFitsTheWidestTextFromTheRow) {
    AutoSizeGridColumn(&grid, 0, 1, "");
    EXPECT_EQ(grid.columnWidth(0), Width("mid text"));
    AutoSizeGridColumn(&grid, 0, -1, "");  // the last row only
    EXPECT_EQ(grid.columnWidth(0), Width("x"));
    AutoSizeGridColumn(&grid, 0, -5, "");  // from row 0
    EXPECT_EQ(grid.columnWidth(0), Width("a very long heading text"));
    AutoSizeGridColumn(&grid, 0, 2, "extra text");
    EXPECT_EQ(grid.columnWidth(0), Width("extra text"));
    AutoSizeGridColumn(&grid, 1, 0, "");  // no text at all: unchanged
    EXPECT_EQ(grid.columnWidth(1), 55);
    AutoSizeGridColumn(&grid, 7, 0, "extra");  // no such column
    AutoSizeGridColumn(nullptr, 0, 0, "extra");
}

TEST_F(Grid, GrowWidensButNeverNarrows) {
    GrowGridColumn(&grid, 0, 1);
    EXPECT_EQ(grid.columnWidth(0), 300);
    grid.setColumnWidth(0, 20);
    GrowGridColumn(&grid, 0, 1);
    EXPECT_EQ(grid.columnWidth(0), Width("mid text"));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
