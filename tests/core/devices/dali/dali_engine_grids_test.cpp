// The grid texts of the developer pages: the lamp table, the mirror of the record cache and the
// driver's diagnostic records, from engine state and record areas set up by hand.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/dali/dali_engine_grids.h"
#include "core/platform/date_time_text.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/radio/driver_diag_records.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// The engine is built from device.get(), so device has to be declared before it. The diagnostic
// records live in the device's DALI object and not in the engine, which lets a test write them
// directly.
struct Engine {
    std::unique_ptr<TTOLKElement> device = MakeDaliDevice();
    TDALISEARCH engine{device.get(), false};
    std::vector<uint8_t>& Area() { return engine.DaliACObject->MemSlaveData; }
    // Record 0xD0 + r received `agoMs` before now (never when negative).
    void Record(int32_t code, std::array<uint8_t, 8> data, double agoMs = 0) {
        // Growing the area fills it with zeros. Records that a test does not set therefore have
        // time 0 and count as not received.
        if (Area().size() < static_cast<size_t>(kDiagAreaBytes)) Area().resize(kDiagAreaBytes);
        const TDateTime t = agoMs < 0 ? 0 : TestCtx().clock->Now() - agoMs / kMsPerDay;
        // A record starts with its time, and the data follow at kDiagRecordDataAt. Code 0xD2, for
        // example, starts two record lengths into the area.
        const size_t at = static_cast<size_t>(code - kDiagRecordFirst) * kDiagRecordBytes;
        // Copied as bytes because the offset in a byte vector need not be aligned for a TDateTime.
        std::memcpy(Area().data() + at, &t, sizeof t);
        std::copy(data.begin(), data.end(), Area().begin() + static_cast<std::ptrdiff_t>(at + kDiagRecordDataAt));
    }
    // A new grid is filled on each call, so rows of an earlier state cannot remain in the result.
    TDaliGridText Diag() const {
        TDaliGridText grid;
        engine.dDiagGridUpdate(grid);
        return grid;
    }
};

// A record's first row carries its code in column 0 and its further rows leave that cell empty.
// The flag therefore keeps its value until the next code appears. A missing record still returns
// its first row, even with an empty name cell.
Rows RecordRows(const TDaliGridText& grid, const std::string& code) {
    Rows rows;
    bool in = false;
    for (const Row& row : grid.rows) {
        if (!row[0].empty()) in = row[0].starts_with(code + ":");
        if (in && (!row[0].empty() || !row[2].empty())) rows.push_back(row);  // not the cleared rows at the end
    }
    return rows;
}

// The value column of the row with this name.
std::string Value(const TDaliGridText& grid, const std::string& name) {
    for (const Row& row : grid.rows)
        if (row[2] == name) return row[3];
    // A text of its own separates an absent row from one with an empty value, and lets a test
    // check that a row is not shown.
    return "(no row " + name + ")";
}

struct AgeCase {
    double agoMs;
    std::string id;
};

TEST(DaliDiagGrid, RecIdSaysHowOldTheRecordIs) {
    // 29 s still counts as new and 31 s as old, so the limit lies between them. A negative age
    // stores time 0, a record that never came.
    const AgeCase cases[] = {
        {0, "D1: new  "},
        {29000, "D1: new  "},
        {31000, "D1: old  "},
        {-1, "D1: ---   ------------ "},
    };
    for (const AgeCase& c : cases) {
        Engine e;
        e.Record(0xD1, {0xF6, 20, 0, 0, 0, 0, 0, 0}, c.agoMs);
        const Rows d1 = RecordRows(e.Diag(), "D1");
        ASSERT_FALSE(d1.empty());
        EXPECT_TRUE(d1[0][0].starts_with(c.id)) << d1[0][0];
        // An old record shows its time of receipt after the mark, worked out here in the same way
        // as Record stores it.
        if (c.agoMs > 30000) {
            const TDateTime t = TestCtx().clock->Now() - c.agoMs / kMsPerDay;
            EXPECT_EQ(d1[0][0], c.id + DottedDateTimeText(t));
        }
        if (c.agoMs < 0) {
            EXPECT_EQ(d1.size(), 1u) << "a missing record gives one row";
            EXPECT_EQ(d1[0][2], "");
        } else {
            EXPECT_EQ(d1[0][1], "F6 14 00 00 00 00 00 00");
            EXPECT_EQ(d1[0][2], "TempCPU [st.C]");
            // The value column reads the byte as signed, 0xF6 = 246 - 256 = -10, while the next
            // column shows it unsigned.
            EXPECT_EQ(d1[0][3], "-10") << "a signed temperature";
            EXPECT_EQ(d1[0][4], "246 (0xF6)");
        }
    }
}

TEST(DaliDiagGrid, VoltagesUseTheSupplyOfRecordD2AndTimesTheClockOfRecordD4) {
    Engine e;
    e.Record(0xD3, {0x81, 0, 0, 0, 64, 0, 0, 0});
    e.Record(0xD7, {40, 0, 0, 0, 0, 0, 0, 0});
    TDaliGridText grid = e.Diag();
    // An 8-bit reading is a share of the supply in 256ths: 64 x 3300 / 256 = 825 mV.
    EXPECT_EQ(Value(grid, "UDRX-OFF: 8bitADC [mV]"), "825") << "3300 mV until record D2 comes";
    // Times are counted in clock ticks: 40 x 500 ns = 20 us.
    EXPECT_EQ(Value(grid, "TXMEAS: T->B->R FALL [us]:"), "20") << "500 ns until record D4 comes";
    // 0x81 is 10000001, shown from the highest bit down, so CDEN and RX1 are set.
    EXPECT_EQ(Value(grid, "GPIOState = CDEN,DALION,RX3,CD,TXIN,TXOUT,RX2,RX1"), "1 0 0 0 0 0 0 1 ");

    e.Record(0xD2, {1, 16, 128, 200, 32, 0, 0, 0});  // VDD 3200 mV
    // The first two bytes give the tick of 250 ns, low byte first, and the next two the half bit:
    // 0x0341 = 833 ticks, or 208.25 us. The correction 0xFA is signed: -6 x 250 ns = -1.5 us.
    e.Record(0xD4, {0xFA, 0x00, 0x41, 0x03, 0, 0xFA, 0, 0});  // 250 ns
    // The receiver rows use this tick instead: 833 x 1000 ns = 833 us.
    e.Record(0xD5, {0xE8, 0x03, 0x41, 0x03, 0, 0, 0, 0});  // the receiver's own 1000 ns
    grid = e.Diag();
    const Rows d2 = RecordRows(grid, "D2");
    ASSERT_EQ(d2.size(), 8u);
    EXPECT_EQ(d2[0][2], "VDD: [mV]");
    EXPECT_EQ(d2[0][3], "3200");
    EXPECT_EQ(d2[1][3], "1");
    EXPECT_EQ(d2[1][5], "used ADC1");
    EXPECT_EQ(d2[2], (Row{"", "", "UDPWR: 8bitADC [mV]", "1600", "128 (0x80)", " (50% Vdd)"}));
    EXPECT_EQ(d2[4][3], "400") << "the bus with the supply off";
    // The same reading of 64 now gives 64 x 3200 / 256 = 800 mV, so record D3 is shown anew with
    // the supply from D2.
    EXPECT_EQ(Value(grid, "UDRX-OFF: 8bitADC [mV]"), "800");
    EXPECT_EQ(Value(grid, "DTX: TXTE - halfbit [us]:"), "208.25");
    EXPECT_EQ(Value(grid, "DTX: TXDEALYH [us]:"), "-1.5");
    EXPECT_EQ(Value(grid, "DTX: TXDEALYL [us]:"), "(no row DTX: TXDEALYL [us]:)") << "a correction of 0 is not shown";
    EXPECT_EQ(Value(grid, "DRX: RXTE - halfbit [us]:"), "833");
    EXPECT_EQ(Value(grid, "TXMEAS: T->B->R FALL [us]:"), "10");
    EXPECT_EQ(Value(grid, "TXMEAS: T->B FALL [us]:"), "(no row TXMEAS: T->B FALL [us]:)");

    // Only the first byte changes from 1 to 0. It tells that the converter is not in use, so the
    // readings after it get no rows although they are still in the record.
    e.Record(0xD2, {0, 16, 128, 200, 32, 0, 0, 0});
    const Rows plain = RecordRows(e.Diag(), "D2");
    ASSERT_EQ(plain.size(), 2u) << "without the converter only the supply and the divider row";
    EXPECT_EQ(plain[1][3], "neni podporovano");
    EXPECT_EQ(plain[1][5], "not used ADC");
}

TEST(DaliDiagGrid, MissingRecordsAndShortAreasGiveEmptyCellsWithinTheArea) {
    Engine e;
    TDaliGridText grid = e.Diag();
    ASSERT_EQ(grid.rows.size(), 1u) << "no records: one cleared row";
    // Row(6) is a row of six empty cells, one for each column.
    EXPECT_EQ(grid.rows[0], Row(6));

    // Storing D0 grows the area to its full size, so the other records exist with time 0.
    e.Record(0xD0, {6, 0, 0, 0, 0x03, 0, 0, 0});
    grid = e.Diag();
    EXPECT_GE(grid.rows.size(), 49u);
    // D8 was not received either, but it keeps a labelled row with "---", unlike a missing D1 with
    // its single bare row.
    const Rows d8 = RecordRows(grid, "D8");
    ASSERT_EQ(d8.size(), 2u);
    EXPECT_EQ(d8[0][2], "Diag.X");
    EXPECT_EQ(d8[0][4], "---");

    // An area that ends inside record D2: D0 and D1 are read, D2 on shows only its code.
    e.Record(0xD1, {25, 30, 0, 0, 70, 85, 0, 0});
    // Eight bytes of D2 remain. A reader that checked only where a record starts would run past
    // the end here, so the whole record has to fit.
    e.Area().resize(2 * kDiagRecordBytes + 8);
    grid = e.Diag();
    EXPECT_EQ(RecordRows(grid, "D1").size(), 5u);
    // D2 is cut short while D7 and DF lie wholly beyond the end; both situations give the same
    // row.
    for (const char* code : {"D2", "D7", "DF"}) {
        const Rows rows = RecordRows(grid, code);
        ASSERT_EQ(rows.size(), 1u) << code;
        EXPECT_EQ(rows[0], (Row{std::string(code) + ": ", "", "", "", "", ""}));
    }
}

// ---- record cache ----

struct CacheCase {
    const char* what;
    int32_t kind;
    uint32_t low, high;
    std::string desc;
};

TEST(DaliCacheGrid, RecordsAreDescribedByTheCacheKind) {
    // For kind 3 the high word holds, from the bottom, answer and status, then DTR and B1Q where
    // they apply: 0xA3C82099 gives BWD 0x99, DTR 0xC8, B1Q 0xA3. For kind 1 the top byte is a
    // short address: 0x07 is A3, 0xFF is none, and 0x80 is marked as no valid address. The number
    // after A is the address byte shifted right by one.
    const CacheCase cases[] = {
        {"bus error", 3, 0x88000390u, 0x000080A5u, "[A1]<<BUSERR(0xA5); FWD=0x0390;"},
        {"unknown result", 3, 0x30000390u, 0x1234ABCDu, "[A1]<<??" "?(0xABCD); FWD=0x0390;B1Q=0x12;"},
        {"answer with DTR", 3, 0x2E06052Fu, 0xA3C82099u, "[A2]DT6;<<BWD(0x99); DTR=0xC8;FWD=0x052F;B1Q=0xA3;"},
        {"waiting 24-bit", 3, 0x0903FE00u, 0x00000000u, "[A1/Device]>>WAIT; FWD=0x03FE00;"},
        {"24-bit with DTR2,1", 3, 0x0B03FE1Au, 0x12340000u, "[A1/Device]>>WAIT; DTR2,1=0x1234;FWD=0x03FE1A;"},
        {"empty queue record", 3, 0, 0, ""},
        {"search, new address", 1, 0x07123456u, 0x0BFFFFFFu, "SA=0x123456, SHORT=0x07 (A3) <<0x0B (A5)"},
        {"search, no address", 1, 0xFF123456u, 0xFFFFFFFFu, "SA=0x123456, SHORT= (MASK)"},
        {"search, bad address", 1, 0x80123456u, 0x80FFFFFFu, "SA=0x123456, SHORT=0x80 (!!!) <<0x80(!!!)"},
        {"short, read", 2, 0xE0D60103u, 0xFEFE5519u, "[Used][Rd]DT6,LIN,Gr:0103,"},
        {"short, incomplete", 2, 0x00860000u, 0x92000000u, "[Used][Err12]DT6,Gr:0000,"},
    };
    for (const CacheCase& c : cases) {
        Engine e;
        e.engine.SetRCType(0x80 | c.kind, 0);
        e.engine.RCSetData(5, c.low, c.high);
        TDaliGridText grid;
        e.engine.RCShowInGrid(grid);
        ASSERT_EQ(grid.rows.size(), 67u);
        // Three head rows come before the 64 records, so record 5 is in row 8.
        const Row& row = grid.rows[3 + 5];
        EXPECT_EQ(row[0], "5");
        EXPECT_EQ(row[3], c.desc) << c.what;
    }
}

TEST(DaliCacheGrid, HeadRowsAndRecordBytes) {
    Engine e;
    e.engine.SetRCType(0x82, 0);
    // The low word comes first and each word lowest byte first, which gives the bytes 11 to 88 in
    // order.
    e.engine.RCStoreRecord(0, 0x44332211u, 0x88776655u);
    // Number 0xF1 is no place in the cache; such a record is shown in the second head row with its
    // own type.
    e.engine.RCStoreRecord(0xF1, 0x0000000Fu, 0x80000000u);
    e.engine.RCFlash_FlashingState = 0x0AC1FE03u;
    e.engine.RCFlashData = {0, 0x01020304u, 0x05DC0301u};
    TDaliGridText grid;
    e.engine.RCShowInGrid(grid);
    EXPECT_EQ(grid.headers, (Row{"", "Data0-Data7[]", "Data", "Popis[]"}));
    EXPECT_EQ(grid.widths, (std::vector<int32_t>{30, 180, 150, kGridRestWidth}));
    EXPECT_EQ(grid.rows[0][1], "FlashingState: 0x0AC1FE03");
    // The two last words are joined with the third in front: 0x05DC0301, then 0x01020304.
    EXPECT_EQ(grid.rows[0][2], "0x05DC030101020304");
    EXPECT_EQ(grid.rows[1][1], "RCSpecType: F1");
    EXPECT_EQ(grid.rows[1][2], "0x800000000000000F");
    EXPECT_EQ(grid.rows[1][3], "Time: " + DottedDateTimeText(TestCtx().clock->Now()));
    EXPECT_EQ(grid.rows[2][0], "RCache");
    // Type 0x82 was set and 02 is shown, so bit 0x80 is not part of the kind.
    EXPECT_EQ(grid.rows[2][1], "RCType: 02");
    // Two records were stored, but the one under 0xF1 does not count as read into the cache.
    EXPECT_EQ(grid.rows[2][2], "RecRead: 1");
    EXPECT_EQ(grid.rows[3][1], "11,22,33,44,55,66,77,88");
    EXPECT_EQ(grid.rows[3][2], "0x8877665544332211");
}

// ---- lamp table ----

struct Mem6Case {
    int32_t before;
    int32_t memState;
    std::string header;
};

TEST(DaliLampGrid, TheTableColumnFollowsTheGatewaysLinkTable) {
    // The title depends on the earlier status as well as on the memory state: msRead gives
    // LASTSAVE after 0 but Read after 1.
    const Mem6Case cases[] = {
        {0, msRead, "MB2:LASTSAVE"}, {1, msKnown, "MB2:Reading"}, {1, msRead, "MB2:Read"},
        {2, msChange, "MB2:Change"}, {3, msToWrite, "MB2:Writting"},
    };
    for (const Mem6Case& c : cases) {
        Engine e;
        SetMem6(*e.device, Mem6Image(40, {{10, {16, 2}}}));
        // Set after the image is in place, so that the state of the case is the one the grid sees.
        e.device->MemType6.State = c.memState;
        e.engine.DaliACMB2->Mem6Status = c.before;
        TDaliGridText grid;
        e.engine.LampsToGrid(grid, 0xFFFF);
        EXPECT_EQ(grid.headers, (Row{"No.", "SA", "CfgState", "Group/RdGroup", c.header, "Description"})) << c.header;
    }
    Engine none;
    TDaliGridText grid;
    none.engine.LampsToGrid(grid, 0);
    EXPECT_EQ(grid.headers[4], "MB2:Init") << "no link table";
    EXPECT_EQ(grid.widths, (std::vector<int32_t>{30, 140, 100, 150, 150, 200}));
    // 64 short addresses, 16 groups and the broadcast slot make 81 rows.
    EXPECT_EQ(grid.rows.size(), 81u);
}

TEST(DaliLampGrid, RowsShowAddressesMovesStatesAndGroups) {
    Engine e;
    TDaliLamp& moving = *e.engine.Lamp(3);
    // Address 7 is A3, the lamp's own slot, while the old address 0x0B is A5. Both appear in the
    // row, joined by "<<".
    moving.ShortAddr = 7;
    moving.OldShortAddr = 0x0B;  // answers at A5 now
    moving.ConfigState = 4;
    moving.BWDCollCount = 2;
    // The two bytes are stored swapped: 0x0100 is shown as 0001, which is group 0.
    moving.Groups = 0x0100;
    moving.Name = "Hall";
    e.engine.Lamp(5)->ShortAddr = 0xFF;  // vacated
    TDaliGridText grid;
    e.engine.LampsToGrid(grid, 0);
    EXPECT_EQ(grid.rows[3], (Row{"3", "0x07 A3<<0x0B A5", "4-CHANGE (2)", "0001 G0 / 0000 --", "0000 ", "Hall"}));
    // The vacated slot 5 names A3 because lamp 3 still has the old address 0x0B, that is A5.
    EXPECT_EQ(grid.rows[5][1], "0xFF MASK (A3)");
    EXPECT_EQ(grid.rows[0][1], "0x00");
    EXPECT_EQ(grid.rows[0][2], "0-FREE");
    // Broadcast reaches the members of any group, so its row lists all sixteen in both group
    // columns.
    EXPECT_EQ(grid.rows[80][3], "FFFF G0,G1,G2,G3,G4,G5,G6,G7,G8,G9,G10,G11,G12,G13,G14,G15 / "
                                "FFFF G0,G1,G2,G3,G4,G5,G6,G7,G8,G9,G10,G11,G12,G13,G14,G15")
        << "the broadcast slot";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
