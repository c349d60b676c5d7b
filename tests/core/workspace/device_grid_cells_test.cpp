// Cells of the device grids: signal history images and texts, repeater and note cells, places.
#include <gtest/gtest.h>

#include "core/model/app_mode_flags.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/place.h"
#include "core/workspace/device_grid_rows.h"
#include "core/workspace/grid_place_cells.h"
#include "core/workspace/grid_state_cells.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Times are counted in days, so a second is 1/86400; ages in the tests are written as multiples of
// it.
constexpr double kSecond = 1.0 / 86400.0;
constexpr TDateTime kNow = 46000.5;
constexpr int32_t kDevice = 0x9A1230;
constexpr int32_t kRepeater1 = 0x2200A0;
constexpr int32_t kRepeater2 = 0x2200B0;

std::unique_ptr<TTOLKElement> Device(int32_t cmdiMode = cmdiNormal) {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = kDevice;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = cmdiMode;
    return e;
}

// The fixed Now makes the age of each reading exact and independent of the clock. With debug the
// cell shows dBm, without it percent.
TGridStateOptions Options(bool debug) {
    TGridStateOptions o;
    o.Now = kNow;
    o.DebugFcn = debug;
    return o;
}

// Packs image numbers into a cell value, the first in the lowest byte: {15, 33} gives 0x210F.
// There is room for four, since a shift by 32 would be undefined.
uint32_t Images(std::initializer_list<uint32_t> bytes) {
    uint32_t v = 0;
    int shift = 0;
    for (uint32_t b : bytes) {
        v |= b << shift;
        shift += 8;
    }
    return v;
}

}  // namespace

// With a route the cell shows slots 0, 1 and 3. Slot 2 gets a fresh, strong reading on purpose, so
// that it would be noticed if it were shown.
TEST(GridRssiCell, RoutedDeviceShowsDirectFirstAndLastRepeaterWithRoute) {
    auto d = Device();
    d->RID.SetRouteIDs(kRepeater1, kRepeater2, 0, 0);
    d->RssiSet(0, -60, kNow - 2 * kSecond, kDevice);
    d->RssiSet(1, -70, kNow - 2 * kSecond, kRepeater1);
    d->RssiSet(2, -50, kNow, kDevice);  // measured at the device: not shown with a route
    // The last repeater is kRepeater2, so a reading from another transmitter counts as unknown and
    // appears as "?".
    d->RssiSet(3, -85, kNow, 0x123456);  // heard from a transmitter that is not the last repeater

    const TGridCell cell = GridRssiCell(*d, Options(true));
    EXPECT_EQ(cell.Text, "         -60dBm;-70dBm;?;      " + d->GetRouteString(1));
    // An image number is made up of a signal level, 11 for a fresh reading and 10 times the slot.
    // Here -60 dBm in slot 0 gives 14 and -70 dBm in slot 1 gives 23; the unknown slot 3 gives 15
    // + 30 = 45. Packed, that is 0x2D170E.
    EXPECT_EQ(cell.Value, Images({3 + 11, 2 + 11 + 10, 15 + 30}));

    const TGridCell percent = GridRssiCell(*d, Options(false));
    // The first 9 characters are the spaces that leave room for three images; the direct cells
    // below have 6 for two. The percentages fit 2 per dB above -90 dBm: -60 gives 60, -70 gives
    // 40.
    EXPECT_EQ(percent.Text.substr(9, 9), "60%;40%;?") << "without debug functions or Kalderuno: percent";
}

TEST(GridRssiCell, TheHintSaysWhoHeardWhomForEachValue) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    // Builds one expected hint line: the language text of the slot, a colon and the reading. Lines
    // are joined by "\r".
    const auto line = [](int slot, const std::string& said) {
        return LngText(nullptr, "InfoTab/RssiSlot" + std::to_string(slot)) + ": " + said;
    };
    const std::string old = " " + LngText(nullptr, "InfoTab/RssiOld");
    {
        // Direct: "66%;66%;" in the cell, the transceiver's and the device's view in the hint.
        auto d = Device();
        d->RssiSet(0, -57, kNow - 2 * kSecond, kDevice);
        // At 30 seconds the reading counts as old. The hint says so, while the text of the cell
        // looks the same as for the fresh one.
        d->RssiSet(2, -57, kNow - 30 * kSecond, kDevice);
        const TGridCell cell = GridRssiCell(*d, Options(false));
        EXPECT_EQ(cell.Text, "      66%;66%;") << "the cell keeps its short form";
        EXPECT_EQ(cell.Hint, line(0, "66%(-57dBm)") + "\r" + line(2, "66%(-57dBm)" + old));
    }
    {
        auto d = Device();
        d->RID.SetRouteIDs(kRepeater1, kRepeater2, 0, 0);
        d->RssiSet(1, -70, kNow, kRepeater1);
        const TGridCell cell = GridRssiCell(*d, Options(true));
        // The hint gives percent and dBm together even with debug on, and it names unknown slots
        // too. Slot 2 has no line because the device is routed.
        EXPECT_EQ(cell.Hint, line(0, "?") + "\r" + line(1, "40%(-70dBm)") + "\r" + line(3, "?"));
    }
    {
        auto d = Device(cmdiTxOnly);
        d->RssiSet(5, -95, kNow, kDevice);
        // A transmit-only device uses slots 4 and 5. At -95 dBm the percentage stops at 0 and does
        // not go negative.
        EXPECT_EQ(GridRssiCell(*d, Options(false)).Hint, line(4, "?") + "\r" + line(5, "0%(-95dBm)"));
    }
    EXPECT_EQ(GridRssiCell(*Device(), Options(false)).Hint, "") << "nothing heard: no cell, no hint";
}

// Without a route, normal devices show slots 0 and 2 and transmit-only devices slots 4 and 5. A
// reading in a slot of the other mode leaves the cell empty, with value 0. The levels are 0 for
// -95 dBm, 1 for -85 and 2 for -70. A reading 30 seconds old adds another 5 to its image number,
// so -85 dBm goes from 12 to 17.
TEST(GridRssiCell, SlotsByModeAgeAndEmptiness) {
    struct Case {
        const char* name;
        int32_t mode;
        int slot;
        int8_t rssi;
        double secondsAgo;
        std::string text;
        uint32_t value;
    };
    const Case cases[] = {
        {"direct fresh", cmdiNormal, 0, -85, 5, "      -85dBm;?;", Images({1 + 11, 15 + 20})},
        {"direct old", cmdiNormal, 0, -85, 30, "      -85dBm;?;", Images({1 + 11 + 5, 15 + 20})},
        {"measured at device", cmdiNormal, 2, -70, 1, "      ?;-70dBm;", Images({15, 2 + 11 + 20})},
        {"transmit-only", cmdiTxOnly, 5, -95, 1, "      ?;-95dBm;", Images({15 + 40, 0 + 11 + 50})},
        {"transmit-only ignores slot 0", cmdiTxOnly, 0, -60, 1, "", 0},
        {"nothing heard", cmdiNormal, 4, -60, 1, "", 0},
    };
    for (const Case& c : cases) {
        auto d = Device(c.mode);
        d->RssiSet(c.slot, c.rssi, kNow - c.secondsAgo * kSecond, kDevice);
        const TGridCell cell = GridRssiCell(*d, Options(true));
        EXPECT_EQ(cell.Text, c.text) << c.name;
        EXPECT_EQ(cell.Value, c.value) << c.name;
    }
}

// Bit 1 alone says the menu was active; together with bit 2 (0x06) it says the menu is active. The
// bits of 0xC8, which are 3, 6 and 7, are shown only with debug, as is the number from byte 16.
TEST(GridStateCells, SearchNoteFlagsOfBaseByte26) {
    struct Case {
        size_t memSize;
        uint8_t flags;
        bool debug;
        std::string note;
    };
    const Case cases[] = {
        {27, 0x01, false, " #PowerON"},
        {27, 0x06, false, " #TheMenuIsActive"},
        {27, 0x02, false, " #TheMenuWasActive"},
        {27, 0x30, false, " #PasswordProtected #Empty"},
        {27, 0xC8, false, ""},
        {27, 0xC8, true, "/#Error/#Batt/#3 [G9]"},
        {26, 0xFF, true, " [G9]"},  // no byte 26 to read
        {16, 0xFF, true, ""},
    };
    for (const Case& c : cases) {
        auto d = Device();
        d->MemBase.Mem.assign(c.memSize, 0);
        // An index exists only when the size is greater than it: 26 bytes hold byte 16 but not
        // byte 26, so the note has the 9 and no flags; 16 bytes hold neither.
        if (c.memSize > 16) d->MemBase.Mem[16] = 9;
        if (c.memSize > 26) d->MemBase.Mem[26] = c.flags;
        const TGridStateCells cells = GridSetStateCells(TDeviceGridKind::Search, d.get(), Options(c.debug));
        EXPECT_EQ(cells.Note.Text, c.note) << c.memSize << " " << int(c.flags) << " " << c.debug;
        EXPECT_TRUE(cells.Retr.Text.empty()) << "base memory too short for a repeater setting";
    }
}

// When a device has its own branch, its object rows get no device and stay blank, so the state is
// not shown twice. The null result can go straight into GridSetStateCells, which returns empty
// cells for it.
TEST(GridStateCells, ObjectRowsCarryStateOnlyWithoutDeviceBranch) {
    auto d = Device();
    EXPECT_EQ(GridObjectStateDevice(TDeviceGridKind::Info, d.get(), false), d.get());
    EXPECT_EQ(GridObjectStateDevice(TDeviceGridKind::Info, d.get(), true), nullptr);
    EXPECT_EQ(GridObjectStateDevice(TDeviceGridKind::Search, d.get(), false), nullptr);
    const TGridStateCells none = GridSetStateCells(TDeviceGridKind::Info, nullptr, Options(true));
    EXPECT_EQ(none.Rssi, TGridCell{});
    EXPECT_EQ(none.Note, TGridCell{});
    EXPECT_EQ(GridStateColumns(TDeviceGridKind::Search).Note, 4);
    EXPECT_EQ(GridStateColumns(TDeviceGridKind::Info).Note, 5);
}

TEST(GridPlaceCells, NamesNumbersRowsColumnsAndGroups) {
    // The key holds section, floor and room, one byte each. In the last byte 0x80 marks a cabinet,
    // so 0x85 is cabinet 5 and 0x05 is room 5 on the same floor.
    const std::vector<TProjectPlaceEntry> places = {
        {0x010000, "North wing"}, {0x010200, "2nd floor"}, {0x010205, "Kitchen"}, {0x010285, "Panel K"}};
    std::array<std::string, 16> users;
    users[0] = "Lights";
    const TPlaceCellWords words{"R", "C", "Default group "};
    struct Case {
        const char* name;
        TTOLKPlace place;
        std::array<std::string, 5> cells;
    };
    auto place = [](int sec, int floor, int room, bool cab, int row, int col, uint8_t def, uint16_t user) {
        TTOLKPlace p;
        p.Section = sec;
        p.Floor = floor;
        p.Room = room;
        p.Cabinet = cab;
        p.Row = row;
        p.Col = col;
        p.DefGroup = def;
        p.UserGroup = user;
        return p;
    };
    // A place without a name shows its number in brackets, and a number of 0 gives an empty cell
    // or, for a lone row, "-". User groups are counted from 1 and default groups from 0: mask
    // 0x0003 gives "Lights" and "2", mask 0x05 gives default groups 0 and 2.
    const Case cases[] = {
        {"named room", place(1, 2, 5, false, 0, 4, 0, 0), {"North wing", "2nd floor", "Kitchen", "-; 4", ""}},
        {"named cabinet", place(1, 2, 5, true, 2, 0, 0, 0), {"North wing", "2nd floor", "Panel K", "2; ", ""}},
        {"unnamed", place(3, 1, 7, false, 2, 3, 0, 0), {"(3)", "(1)", "(R: 7)", "2; 3", ""}},
        {"unnamed cabinet", place(3, 0, 7, true, 0, 0, 0, 0), {"(3)", "", "(C: 7)", "", ""}},
        {"groups", place(0, 0, 0, false, 0, 0, 0x05, 0x0003),
         {"", "", "", "", "Lights, 2, Default group 0, Default group 2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(GridPlaceCellTexts(&c.place, places, users, words), c.cells) << c.name;
    EXPECT_EQ(GridPlaceCellTexts(nullptr, places, users, words), (std::array<std::string, 5>{}));
}

TEST(DeviceGridRows, RowsOfNodesWithoutData) {
    EXPECT_EQ(GridNoDataRow(TDeviceGridKind::Info).size(), size_t(kInfoGridColumns));
    EXPECT_EQ(GridNoDataRow(TDeviceGridKind::Info)[0].Text, "\"!!!");
    EXPECT_EQ(GridNoDataRow(TDeviceGridKind::Search)[0].Text, "!!!");
    EXPECT_EQ(InfoGridHeadings().size(), size_t(kInfoGridColumns));
    EXPECT_EQ(SearchGridHeadings()[2], "    RSSI");
}

}  // namespace VORNA_UNITY_ID
