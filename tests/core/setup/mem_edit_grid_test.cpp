// The memory editor's grid mapping, cell rules and clipboard texts.
#include <gtest/gtest.h>

#include "core/setup/mem_edit_grid.h"

namespace VORNA_UNITY_ID {

namespace {

// Checks how a block of bytes becomes rows of hexadecimal text cells and comes back, how a cell
// converts to a character and which keys it accepts, and how the grid is exported as C source
// text. Fill lays the bytes out by address, ReadBack parses the cells again, and
// MemEditExportLines prints them in a numbered format. Counting supplies bytes equal to their own
// offset, so a misplaced cell is visible in the exported text.
std::vector<uint8_t> Counting(int n) {
    std::vector<uint8_t> b;
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(i));
    return b;
}

}  // namespace

// Rows start at multiples of 16, so a block at 0x1234 begins four cells into row 0x1230. Column 0
// holds the row address and column c the byte at 0x1230 + c - 1, which puts the three bytes in
// columns 5 to 7.
TEST(MemEditGrid, BlockFromAnUnalignedAddress) {
    TMemEditGrid g = TMemEditGrid::Fill({0xAA, 0x0B, 0xCC}, 0x1234);
    EXPECT_EQ(g.GridAddr, 0x1230);
    ASSERT_EQ(g.rows.size(), 1u);
    EXPECT_EQ(g.rows[0][0], "1230");
    for (int c = 1; c <= 16; ++c) {
        const bool used = c >= 5 && c <= 7;
        EXPECT_EQ(g.rows[0][static_cast<size_t>(c)].empty(), !used) << c;
    }
    EXPECT_EQ(g.rows[0][6], "0B");
    EXPECT_EQ(g.AddressText(0, 6), "Address : x1235 (4661)");
    // ReadBack does not reject bad cells: a single digit is read as the low one, and empty or
    // invalid text becomes 0, so the block keeps its length.
    g.rows[0][5] = "1";    // one digit
    g.rows[0][6] = "";     // emptied
    g.rows[0][7] = "ZZ";   // not hexadecimal
    g.rows[0][8] = "77";   // outside the block: not read
    EXPECT_EQ(g.ReadBack(3), (std::vector<uint8_t>{0x01, 0x00, 0x00}));

    // Even an empty block gets one row to show, yet nothing is read back from it.
    TMemEditGrid empty = TMemEditGrid::Fill({}, 0);
    EXPECT_EQ(empty.rows.size(), 1u);
    EXPECT_TRUE(empty.ReadBack(0).empty());
}

// The character column shows a dot for control codes and for cells that are not hexadecimal, while
// an empty cell stays empty. Other bytes pass through the code page to UTF-8 and back, so 9E
// becomes two bytes of text and returns as one cell.
TEST(MemEditGrid, CellsAndKeys) {
    EXPECT_EQ(MemEditCharCell("", "windows-1250"), "");
    EXPECT_EQ(MemEditCharCell("1F", "windows-1250"), ".");
    EXPECT_EQ(MemEditCharCell("G1", "windows-1250"), ".");
    EXPECT_EQ(MemEditCharCell("41", "windows-1250"), "A");
    EXPECT_EQ(MemEditCharCell("9E", "windows-1250"), "\xC5\xBE") << "z with caron in the legacy code page";
    EXPECT_EQ(MemEditByteCellOf("\xC5\xBE", "windows-1250"), "9E");
    EXPECT_EQ(MemEditByteCellOf("a", "windows-1250"), "61");

    EXPECT_EQ(MemEditHexKey('a'), 'A');
    EXPECT_EQ(MemEditHexKey('7'), '7');
    EXPECT_EQ(MemEditHexKey('\b'), '\b');
    // 27 is the Escape character, returned in place of a key that is no hexadecimal digit.
    EXPECT_EQ(MemEditHexKey('g'), 27) << "cancels the edit";
    EXPECT_EQ(MemEditHexKey(' '), 27);
}

TEST(MemEditGrid, ExportTexts) {
    const TMemEditGrid g = TMemEditGrid::Fill(Counting(20), 0);
    const std::vector<std::string> table = MemEditExportLines(g, 1, 20);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], "");
    EXPECT_EQ(table[1],
              "  /*0x0000*/0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08,0x09,0x0A,0x0B,0x0C,0x0D,0x0E,0x0F,");
    // Cells past the 20th byte are exported as a bare "0x" to keep 16 entries in the row, and the
    // last entry has no comma.
    EXPECT_EQ(table[2], "  /*0x0010*/0x10,0x11,0x12,0x13,0x,0x,0x,0x,0x,0x,0x,0x,0x,0x,0x,0x");

    const std::vector<std::string> defines = MemEditExportLines(g, 2, 20);
    ASSERT_EQ(defines.size(), 3u);
    EXPECT_EQ(defines[0], "#define xxx_MEM_DEF /* Size: 20 Bytes */" + std::string(34, ' ') + "\\");
    // In the macro format each line before the last ends in a backslash, so the preprocessor joins
    // them into one definition.
    EXPECT_EQ(defines[1].substr(defines[1].size() - 6), "0x0F,\\");
    EXPECT_EQ(defines[2].back(), 'x');

    // Format 3 puts several grid rows on one line: both rows here, 32 cells with 12 of them empty,
    // and it keeps the final comma.
    const std::vector<std::string> wide = MemEditExportLines(g, 3, 20);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], defines[0]);
    std::string expected = "  /*0x0000*/";
    for (int i = 0; i < 20; ++i) {
        char cell[8];
        std::snprintf(cell, sizeof cell, "0x%02X,", i);
        expected += cell;
    }
    for (int i = 20; i < 32; ++i) expected += "0x,";
    EXPECT_EQ(wide[1], expected);

    // 200 bytes fill 13 grid rows. The first data line takes 12 of them, 192 bytes, so the second
    // starts at 0x00C0.
    const TMemEditGrid big = TMemEditGrid::Fill(std::vector<uint8_t>(200, 0xFF), 0);
    const std::vector<std::string> lines = MemEditExportLines(big, 3, 200);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].back(), '\\');
    EXPECT_EQ(lines[2].rfind("  /*0x00C0*/", 0), 0u);
    EXPECT_EQ(lines[2].back(), ',');
    EXPECT_TRUE(MemEditExportLines(g, 0, 20).empty());
    EXPECT_EQ(MemEditExportEntries().size(), 4u);
}

}  // namespace VORNA_UNITY_ID
