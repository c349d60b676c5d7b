/*
 * Checks how the signal grid of an identified device is built from its eight stored path values.
 * IdentRssiPathValue picks the value for a path, borrowing a matching one where the path has none,
 * and IdentRssiGridOf turns the record into a row of headings above a row of levels. The
 * acknowledge flag of the record decides how many columns there are and which paths they show.
 */
#include "core/workspace/ident_rssi_grid.h"

#include <gtest/gtest.h>

#include "core/model/rssi_texts.h"
#include "core/workspace/ident_table.h"

namespace VORNA_UNITY_ID {

namespace {

// A path value as the table stores it: message byte 1, byte 2 and the repeater data.
int32_t PathValue(int byte1, int byte2, int group, int index, int hops) {
    // Nothing is masked, so index must stay within 0 to 3 and hops within 0 to 7. For example (2,
    // 0x01, 5, 1, 0x3) gives 0x020100AB, the low byte being 0xA0 + 0x08 + 0x03.
    return (byte1 << 24) | (byte2 << 16) | (group << 5) | (index << 3) | hops;
}

std::string Signal(int rssi, bool dBm) { return "    " + RssiToText(rssi, dBm, true); }

TEST(IdentRssiGrid, PathWithoutItsOwnValueTakesTheFirstMatchingOne) {
    // Zero stands for a path that was not heard.
    std::array<int32_t, 8> paths{};
    // Heard through repeater 2 of group 5, which passed it on from repeater 1: acknowledged.
    paths[1] = PathValue(2, 0x01, 5, 1, 0x3);
    // Heard without acknowledge request through repeater 1 of group 7.
    paths[4] = PathValue(2, 0x09, 7, 0, 0x1);
    EXPECT_EQ(IdentRssiPathValue(paths, 1), paths[1]) << "its own";
    EXPECT_EQ(IdentRssiPathValue(paths, 0), paths[1]) << "repeater 1 took part in path 1's hop";
    EXPECT_EQ(IdentRssiPathValue(paths, 2), 0) << "repeater 3 nowhere";
    EXPECT_EQ(IdentRssiPathValue(paths, 5), 0) << "an unacknowledged path never takes an acknowledged value";
    EXPECT_EQ(IdentRssiPathValue(paths, 4), paths[4]);
    EXPECT_EQ(IdentRssiPathValue(paths, 3), 0) << "the direct mask needs every low bit";
    EXPECT_EQ(IdentRssiPathValue(paths, 8), 0) << "no such path";
    EXPECT_EQ(IdentRssiPathValue(paths, -1), 0);
}

TEST(IdentRssiGrid, CellsWithAndWithoutAcknowledgedMessages) {
    TIdentRec rec;
    rec.ACKUsed = true;
    rec.B12RT[3] = PathValue(2, 0x83, 0, 0, 0);  // direct, initialisation
    rec.Rssi[3] = -55;
    rec.B12RT[1] = PathValue(2, 0x01, 5, 1, 0x3);
    rec.Rssi[1] = -95;
    rec.B12RT[7] = PathValue(2, 0x0B, 0, 0, 0);
    rec.Rssi[7] = -30;

    const TIdentRssiGrid acked = IdentRssiGridOf(rec, false);
    ASSERT_EQ(acked.Columns, 8);
    struct Case {
        int column;
        std::string head;
        int32_t headIcon;
        std::string level;
        int32_t levelIcon;
    };
    // Column 0 shows path 3, columns 1 and 2 show paths 0 and 1, and column 4 shows path 7.
    const Case withAck[] = {
        {0, "    Tx", 12, Signal(-55, false), 5},
        {1, "    5 [1]", 14, "    -", 0},  // path 0 borrows path 1's value, has no signal of its own
        {2, "    5 [2]", 14, Signal(-95, false), 7},
        {3, "", 0, "", 0},
        {4, "    ACK", 13, Signal(-30, false), 4},
        {5, "", 0, "", 0},
    };
    for (const Case& c : withAck) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(acked.Cells[0][c.column].Text, c.head);
        EXPECT_EQ(acked.Cells[0][c.column].Icon, c.headIcon);
        EXPECT_EQ(acked.Cells[1][c.column].Text, c.level);
        EXPECT_EQ(acked.Cells[1][c.column].Icon, c.levelIcon);
    }
    EXPECT_EQ(IdentRssiGridOf(rec, true).Cells[1][0].Text, Signal(-55, true)) << "dBm option";

    // The same record without acknowledgement: path 7 with its -30 moves from column 4 to column
    // 0.
    rec.ACKUsed = false;
    const TIdentRssiGrid plain = IdentRssiGridOf(rec, false);
    ASSERT_EQ(plain.Columns, 4);
    EXPECT_EQ(plain.Cells[0][0].Text, "    Tx") << "the last path is the transmitter's own";
    EXPECT_EQ(plain.Cells[0][0].Icon, 12);
    EXPECT_EQ(plain.Cells[1][0].Text, Signal(-30, false));
    // Goes past the four columns in use, as the cells behind them must stay empty too.
    for (int c = 1; c < 8; ++c) EXPECT_TRUE(plain.Cells[0][c].Text.empty()) << c;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
