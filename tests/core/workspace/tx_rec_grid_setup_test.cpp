/*
 * Checks how a grid of link records chooses its columns, remembers their widths and fills its
 * cells. The mode fixes which type each column shows, and widths are kept by type while the grid
 * holds them by column, so the width tests rest on the mapping that the first tests pin down. The
 * settings tests carry those widths through ini text. The display tests write three records into a
 * receiver's link memory, have them parsed, and build displays that keep their own texts and find
 * their record again by device ID and index. At the end a display is handed to the grid setup,
 * which then owns it.
 */
#include "core/workspace/tx_rec_grid_setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/platform/ini_file.h"
#include "core/workspace/main_window_sections.h"
#include "core/workspace/tx_rec_display.h"
#include "tests/support/link_test_devices.h"

namespace VORNA_UNITY_ID {

namespace {

using GridSetup = TTOLKTxRecGridSetup;

// Reads the types from left to right until GetColType answers with a negative number. The limit of
// 16 only keeps the loop finite.
std::vector<int32_t> Types(int32_t mode) {
    std::vector<int32_t> types;
    for (int32_t col = 0; col < 16; ++col) {
        const int32_t type = GridSetup::GetColType(mode, col);
        if (type < 0) break;
        types.push_back(type);
    }
    return types;
}

TEST(TxRecGridSetupColumns, OrderOfTheModes) {
    struct Case {
        int32_t mode;
        std::vector<int32_t> types;
    };
    // The low four bits of the mode are the number of columns, but at least two. 0x20 puts type 6
    // in column 1, and 0x40 swaps types 1 and 2 as well as 4 and 5. So 0x67 has seven columns with
    // the extra one and both swaps: 0, 6, 2, 1, 3, 5, 4.
    const Case cases[] = {
        // row number, extra, tx object, tx device, function, outputs, receiver
        {0x27, {0, 6, 1, 2, 3, 4, 5}},
        // record index header, six columns: no receiver column
        {0x436, {0, 6, 1, 2, 3, 4}},
        {0x67, {0, 6, 2, 1, 3, 5, 4}},
        {0x06, {0, 1, 2, 3, 4, 5}},
        {0x46, {0, 2, 1, 3, 5, 4}},
        // the grid gets at least two columns
        {0x01, {0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(Types(c.mode), c.types) << std::hex << c.mode;
    // Seven columns are numbered 0 to 6, so 7 is the first one past the end.
    EXPECT_EQ(GridSetup::GetColType(0x27, 7), -1);
    EXPECT_EQ(GridSetup::GetColType(0x27, -1), -1);
}

TEST(TxRecGridSetupColumns, ColIndexInvertsColType) {
    for (int32_t mode : {0x27, 0x26, 0x436, 0x67, 0x466, 0x23}) {
        for (int32_t col = 0; col < GridSetup::ColCount(mode); ++col) {
            const int32_t type = GridSetup::GetColType(mode, col);
            // GetColIndex is checked only for the types that have a remembered width; columns past
            // them are skipped.
            if (type >= GridSetup::kColTypes) continue;
            EXPECT_EQ(GridSetup::GetColIndex(mode, type), col) << std::hex << mode << " " << col;
        }
    }
    // Without the extra column there is no type 6; a type past the count has no column.
    EXPECT_EQ(GridSetup::GetColIndex(0x07, 6), -1);
    // Six columns, one of them the extra one, end at type 4, so type 5 is left without a column.
    EXPECT_EQ(GridSetup::GetColIndex(0x436, 5), -1);
    EXPECT_EQ(GridSetup::GetColIndex(0x27, -1), -1);
}

TEST(TxRecGridSetupWidths, HidingAColumnAndShowingItAgainRestoresItsWidth) {
    GridSetup s;
    s.iMode = 0x27;
    std::vector<int32_t> widths{25, 100, 150, 120, 300, 120, 120};  // column 2 shows type 1
    // 0x200 hides type 1, which mode 0x27 shows in column 2 because the extra column sits before
    // it.
    s.iMode |= 0x200;
    EXPECT_EQ(s.GridColWidthUpdate(widths, false, true), 1);
    EXPECT_EQ(widths[2], 0);
    s.iMode &= ~0x200;
    EXPECT_EQ(s.GridColWidthUpdate(widths, false, true), 1);
    EXPECT_EQ(widths[2], 150);
    // Nothing to change: 0, and the user's own widths are remembered.
    widths[4] = 333;
    // Column 4 shows type 3, so the user's 333 ends up in iColWidth[3].
    EXPECT_EQ(s.GridColWidthUpdate(widths, false, true), 0);
    EXPECT_EQ(s.iColWidth[3], 333);
    // A forced apply (a new mode) hides and restores the same way.
    widths[2] = 170;
    s.iMode |= 0x200;
    // With the last argument true the grid's current widths are taken in first, so 170 is
    // remembered before the column goes to 0. The 0 of a hidden column is not remembered, or the
    // next call could not bring back 170.
    s.GridColWidthUpdate(widths, true, true);
    EXPECT_EQ(widths[2], 0);
    s.iMode &= ~0x200;
    s.GridColWidthUpdate(widths, true, true);
    EXPECT_EQ(widths[2], 170);
}

TEST(TxRecGridSetupWidths, ForcedApplyRaisesNarrowColumnsToTheirMinimum) {
    GridSetup s;
    s.iMode = 0x27;
    // Indexed by type, while the result below is by column. Column 1 shows type 6, so its 20 is
    // raised to 100; column 4 shows type 3, so 40 becomes 300. The 300 of type 2 and the 500 of
    // type 4 are above their minimum and stay.
    s.iColWidth = {10, 50, 300, 40, 500, 60, 20};
    std::vector<int32_t> widths(7, 1);
    // The last argument is false, so the ones in the grid are not taken in over the widths set
    // above.
    EXPECT_EQ(s.GridColWidthUpdate(widths, true, false), 1);
    EXPECT_EQ(widths, (std::vector<int32_t>{25, 100, 120, 300, 300, 500, 120}));
    // A setup that was never given a mode answers -1, apart from 0 for no change and 1 for changed
    // widths.
    GridSetup none;
    EXPECT_EQ(none.GridColWidthUpdate(widths, true, true), -1);
}

TEST(TxRecGridSetupWidths, ColumnsBeyondTheSevenTypesKeepTheirOwnWidth) {
    GridSetup s;
    s.iMode = 0x2F;  // fifteen columns: 8 to 14 have types 7 to 13
    std::vector<int32_t> widths(15, 1);
    // Widths 48 to 54, all different, so a column that received its neighbour's width would be
    // noticed.
    for (size_t c = 8; c < widths.size(); ++c) widths[c] = static_cast<int32_t>(40 + c);
    const std::vector<int32_t> before = widths;
    s.GridColWidthUpdate(widths, true, true);
    for (size_t c = 8; c < widths.size(); ++c) EXPECT_EQ(widths[c], before[c]);
    s.GridColWidthRead(widths);
    // Columns 0 to 6 were raised from 1 to their minimum and are read back by type: the 100 of
    // column 1 lands in the last place, type 6.
    EXPECT_EQ(s.iColWidth, (std::array<int32_t, 7>{25, 120, 120, 300, 120, 120, 100}));
}

TEST(TxRecGridSetupSettings, DefaultsWithoutFileAndRoundTrip) {
    GridSetup s;
    // A value that is no default, so the test sees that loading without a file still resets every
    // width.
    s.iColWidth.fill(7);
    EXPECT_EQ(s.LoadSetup(nullptr, "DCLinksIn"), 0);
    EXPECT_EQ(s.iColWidth, GridSetup::kDefaultWidths);
    EXPECT_EQ(s.SaveSetup(nullptr, "DCLinksIn"), -1);

    IniFile ini = IniFile::FromText("[DCLinksOut]\nCol0=30\nCol3=-5\nCol4=abc\nCol6=77\n");
    // The result counts the widths taken from the file. Only 30 and 77 are usable; the negative
    // number, the text and the missing keys leave the default of their type.
    EXPECT_EQ(s.LoadSetup(&ini, "DCLinksOut"), 2);
    EXPECT_EQ(s.iColWidth, (std::array<int32_t, 7>{30, 120, 120, 300, 120, 120, 77}));
    s.iColWidth[2] = 211;
    EXPECT_EQ(s.SaveSetup(&ini, "DCLinksIn"), 0);
    GridSetup back;
    EXPECT_EQ(back.LoadSetup(&ini, "DCLinksIn"), 7);
    EXPECT_EQ(back.iColWidth, s.iColWidth);
}

TEST(TxRecGridSetupSettings, DeviceCopyGridSectionsRoundTripWithTheWindowLayout) {
    TMainWindowLayout layout;
    EXPECT_EQ(layout.DCLinksIn, GridSetup::kDefaultWidths);
    layout.DCLinksIn[3] = 410;
    layout.DCLinksOut[6] = 55;
    IniFile ini = IniFile::FromText("");
    SaveMainWindowLayout(ini, layout);
    // Read by section and key, because the window layout has to use the same names as the grid
    // setup for either to load what the other saved.
    EXPECT_EQ(ini.ReadInteger("DCLinksIn", "Col3", 0), 410);
    EXPECT_EQ(ini.ReadInteger("DCLinksOut", "Col6", 0), 55);
    TMainWindowLayout back;
    LoadMainWindowLayout(ini, back);
    EXPECT_EQ(back.DCLinksIn, layout.DCLinksIn);
    EXPECT_EQ(back.DCLinksOut, layout.DCLinksOut);
}

// ---- displays ---------------------------------------------------------------------------

constexpr int32_t kTx = 0x551230;
constexpr int32_t kLfb = 0x041234;

// A receiver whose family describes every record as "<state> -> F<function>", or without the
// state part for function 2.
class Receiver : public TTOLKElement {
public:
    std::string Nazev(int32_t label, bool, bool, bool) override {
        return "R" + std::to_string(ID) + (label < 0 ? "" : "/" + std::to_string(label));
    }
    // The display splits this text at the arrow: "Pressed -> F0" gives the state "Pressed" and the
    // function "F0". Function 2 has no arrow, so the state stays empty and the whole text is the
    // function.
    int32_t DejSnimac(TTOLKTxRec* rec, TTOLKObject*, TTOLKObject*, std::string& text) override {
        text = rec->GetFnc() == 2 ? "Toggle" : "Pressed -> F" + std::to_string(rec->GetFnc());
        return 0;
    }
    // Gives the local function block's ID an object of the receiver itself, but only when the
    // caller asks for such IDs too. This is where the name "R10092545/0" comes from: 0x9A0001 in
    // decimal and label 0.
    TTOLKObject* ObjectOfTxID(int32_t id, bool alsoLFB) override {
        return alsoLFB && id == kLfb ? ObjectOfIndex(0) : TTOLKElement::ObjectOfTxID(id, alsoLFB);
    }
};

class Transmitter : public TTOLKElement {
public:
    std::string Nazev(int32_t label, bool, bool, bool) override {
        return label < 0 ? "Switch" : "Button " + std::to_string(label);
    }
};

class TxRecDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected texts, such as "Local function block", are in English, so nothing below
        // makes sense if this language did not load.
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        project.Add(link_test_devices::Device<Transmitter>(kTx, {{0}}));
        receiver = static_cast<Receiver*>(project.Add(link_test_devices::Device<Receiver>(0x9A0001, {{0}, {0}})));
        receiver->TreeCacheText = "Receiver text";
        link_test_devices::SetLinkMemory(*receiver, 256);
        link_test_devices::PutRecord(*receiver, 0, kTx, 0x82, 0x01, 0);
        link_test_devices::PutRecord(*receiver, 32, kLfb, 0x82, 0x02, 2);
        link_test_devices::PutRecord(*receiver, 48, 0x123456, 0x82, 0x01, 0);
        // Builds the record list from the link memory, so it has to follow the writes above, and
        // be repeated whenever a test changes a record.
        receiver->UpdateTxRecMem(-2, 0);
    }
    // Looks the record up anew each time. A pointer kept from before UpdateTxRecMem belongs to the
    // old list.
    TTOLKTxRec* Rec(int addr) { return receiver->GetTxRecByAddr(addr, false, nullptr); }

    TTOLKElements project;
    Receiver* receiver = nullptr;
};

TEST_F(TxRecDisplayTest, TextsOfDeviceAndLocalFunctionBlockTransmitters) {
    struct Case {
        int addr;
        std::string inDev, inObj, inState, fcn;
    };
    const Case cases[] = {
        {0, "Switch", "Button 0", "Pressed", "F0"},
        {32, "Local function block", "R10092545/0", "", "Toggle"},
        {48, "?", "?", "Pressed", "F0"},  // a transmitter the project does not know
    };
    for (const Case& c : cases) {
        TTOLKTxRecDisplay d(Rec(c.addr), nullptr, &project);
        EXPECT_EQ(d.OutDevID, receiver->ID);
        // A record takes 16 bytes, so addresses 0, 32 and 48 are records 0, 2 and 3.
        EXPECT_EQ(d.Index, c.addr / 16);
        EXPECT_EQ(d.OutDevName, "Receiver text");
        EXPECT_EQ(d.InDevName, c.inDev) << c.addr;
        EXPECT_EQ(d.InObjName, c.inObj) << c.addr;
        EXPECT_EQ(d.FcnInState, c.inState) << c.addr;
        EXPECT_EQ(d.FcnText, c.fcn) << c.addr;
        EXPECT_TRUE(d.Changed);
    }
}

TEST_F(TxRecDisplayTest, FollowsItsRecordAndKeepsTextsWhenItIsGone) {
    TTOLKTxRecDisplay d(Rec(0), nullptr, &project);
    // The first byte of the transmitter's ID, 0x551230.
    EXPECT_EQ(d.RecData[0], 0x55);
    // The list is rebuilt: the display finds the new record at the same index.
    link_test_devices::PutRecord(*receiver, 0, kTx, 0x82, 0x01, 3);
    receiver->UpdateTxRecMem(-2, 0);
    EXPECT_EQ(d.GetTxRec(nullptr), Rec(0));
    // A new display starts with Changed set. Cleared here, it shows that this refresh takes over
    // the new function text without marking the display as changed.
    d.Changed = false;
    d.UpdateData(true, nullptr, nullptr);
    EXPECT_EQ(d.FcnText, "F3");
    EXPECT_FALSE(d.Changed);
    // The record is gone: state -1, texts kept.
    receiver->MemTx.Mem.assign(256, 0xFF);
    // The memory is blanked and the parsed list dropped as well, so no record can be found in
    // either.
    FreeTxRecChain(receiver->PrvniTx);
    d.UpdateData(false, nullptr, nullptr);
    EXPECT_EQ(d.RecState, -1);
    EXPECT_EQ(d.InObjName, "Button 0");
    EXPECT_EQ(d.FcnText, "F3");
    EXPECT_EQ(TTOLKTxRecDisplay::SearchTxRec(receiver->ID, 0, nullptr, nullptr, &project), nullptr);
    EXPECT_EQ(TTOLKTxRecDisplay::SearchTxRec(0, 0, nullptr, nullptr, &project), nullptr);
}

TEST_F(TxRecDisplayTest, SetRecNullClearsAndNamesFallBackToTheID) {
    TTOLKTxRecDisplay d(Rec(0), nullptr, &project);
    // With empty names both texts fall back to the transmitter's ID in hexadecimal.
    d.SetDevObjNames(false, "", "");
    EXPECT_EQ(d.InDevName, "551230");
    EXPECT_EQ(d.InObjName, "551230");
    d.SetRec(nullptr, nullptr);
    EXPECT_EQ(d.OutDevID, 0);
    EXPECT_EQ(d.RecData[15], 0xFF);
    EXPECT_TRUE(d.InObjName.empty());
}

TEST_F(TxRecDisplayTest, RowCellsFollowTheMode) {
    GridSetup s;
    s.FcnPrefixString = "  ";
    auto d = std::make_unique<TTOLKTxRecDisplay>(Rec(32), nullptr, &project);
    d->ExtString = "extra";
    // Seven columns in the order number, extra, object, device, function, outputs, receiver. The
    // prefix is put before the function text only, and some cells carry a value beside their text.
    s.iMode = GridSetup::kModeDevCopyOut;
    auto cells = s.RowCells(*d, 5);
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells[0].text, "5");
    EXPECT_EQ(cells[1].text, "extra");
    EXPECT_EQ(cells[3].text, "Local function block");
    EXPECT_EQ(cells[4].text, "  Toggle");
    EXPECT_EQ(cells[4].value, d->FcnImageIndex);
    EXPECT_EQ(cells[5].value, 32 + d->OutChMask);
    EXPECT_EQ(cells[6].value, receiver->ID);
    s.iMode = GridSetup::kModeDevCopyIn;
    // The same row number 5 is passed, but this mode heads the row with the record: address 32 is
    // index 2, shown as 3.
    cells = s.RowCells(*d, 5);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0].text, "3");  // record index + 1
    // The chain is handed over and given back.
    EXPECT_EQ(s.SetChain(std::move(d)), nullptr);
    // The setup holds the display now; d was moved from and must not be used any more.
    // FreeTRDArray then drops the whole chain.
    EXPECT_NE(s.FirstDisplay(), nullptr);
    s.FreeTRDArray();
    EXPECT_EQ(s.FirstDisplay(), nullptr);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
