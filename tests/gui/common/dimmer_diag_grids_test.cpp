/*
 * Checks how raw diagnostic memory of a device is shown as a table, one row for each 16-bit word,
 * with a check list for the state flags. The fixture holds the device, the grid and the list; a
 * test sets the memory bytes, calls a fill function and reads the cells back. Filling the same
 * grid again matters as much as the first fill, since it must not disturb what the user has set.
 */
#include "gui/common/dimmer_diag_grids.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTableWidget>

#include "core/model/element.h"
#include "gui/common/control_tags.h"

namespace VORNA_UNITY_ID {

namespace {

class DiagGrid : public ::testing::Test {
protected:
    // One item for each bit of the state word, in bit order, so item 15 belongs to the highest
    // bit.
    void SetUp() override {
        for (int i = 0; i < 16; ++i) {
            auto* item = new QListWidgetItem(QString::number(i), &box);
            item->setCheckState(Qt::Unchecked);
        }
    }
    TTOLKElement device;
    QTableWidget grid;
    QListWidget box;
};

TEST_F(DiagGrid, ControllerFillsTheGridAndTicksTheFlags) {
    // 32 bytes make the 16 rows. Row 5 is the word at offset 10 (0x0A) with its low byte first, so
    // the bytes 05 and 80 read as 0x8005 and tick the items 0, 2 and 15.
    device.MemConfig.Mem.assign(32, 0);
    device.MemConfig.State = 8;
    device.MemConfig.Mem[10] = 0x05;  // state bits 0 and 2
    device.MemConfig.Mem[11] = 0x80;  // and 15
    DimmControllerDiagToGrid(&device, &grid, &box);
    ASSERT_EQ(grid.rowCount(), 16);
    ASSERT_EQ(grid.columnCount(), 5);
    // The tag is 0 on an untouched grid and 100 after a fill.
    EXPECT_EQ(ControlTag(&grid), 100);
    EXPECT_EQ(grid.columnWidth(0), 50);
    EXPECT_EQ(grid.columnWidth(4), 300);
    EXPECT_EQ(grid.item(5, 0)->text(), "0x0A");
    EXPECT_EQ(grid.item(5, 1)->text(), "0x8005");
    EXPECT_EQ(grid.item(5, 2)->text(), "DimmerState");
    EXPECT_EQ(grid.item(0, 4)->text(), QString::fromUtf8("Aktuálně používaná perioda sítě"));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(box.item(i)->checkState(), (i == 0 || i == 2 || i == 15) ? Qt::Checked : Qt::Unchecked) << i;

    // A second fill keeps the columns the user set and the cells whose text is the same.
    grid.setColumnWidth(0, 77);
    int written = 0;
    QObject::connect(&grid, &QTableWidget::itemChanged, [&written](QTableWidgetItem*) { ++written; });
    // Offset 30 is the low byte of row 15. The word becomes 0x0021, shown as "2,1" from its two
    // hex digits, and no other row changes.
    device.MemConfig.Mem[30] = 0x21;
    DimmControllerDiagToGrid(&device, &grid, &box);
    EXPECT_EQ(grid.columnWidth(0), 77);
    EXPECT_EQ(written, 2);  // the raw word and the value of the last row
    EXPECT_EQ(grid.item(15, 1)->text(), "0x0021");
    EXPECT_EQ(grid.item(15, 3)->text(), "2,1");
}

// One byte less than 32 is refused as a whole: no partial table, no columns and no tag. A null
// device is ignored in the same way.
TEST_F(DiagGrid, ShortMemoryLeavesTheGridAlone) {
    device.MemConfig.Mem.assign(31, 0);
    grid.setRowCount(2);
    DimmControllerDiagToGrid(&device, &grid, &box);
    DimmRadioCpuDiagToGrid(nullptr, &grid, &box);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.columnCount(), 0);
    EXPECT_EQ(ControlTag(&grid), 0);
}

TEST_F(DiagGrid, RadioProcessorHidesTheFlags) {
    // Shown first, so that the hidden state checked at the end comes from the fill. Eight bytes
    // give four rows.
    box.show();
    device.MemConfig.Mem.assign(8, 0);
    DimmRadioCpuDiagToGrid(&device, &grid, &box);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.item(3, 2)->text(), "ADC1_TMP_I (B20K00103K)");
    EXPECT_EQ(grid.item(0, 0)->text(), "0x00 ?");
    EXPECT_TRUE(box.isHidden());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
