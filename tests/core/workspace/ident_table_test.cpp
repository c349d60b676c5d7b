// The identification table: which messages make or renew entries, reuse of a full table,
// the rows, the path and retranslator texts, the state text and the row colours.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/radio_message.h"
#include "core/platform/clock.h"
#include "core/platform/ini_file.h"
#include "core/workspace/ident_settings.h"
#include "core/workspace/ident_table.h"

namespace VORNA_UNITY_ID {

namespace {

// Times are kept in days, so a second is 1/86400; 61 seconds past a stamp adds about 0.0007.
constexpr double kSecond = 1.0 / 86400.0;

// A transmitter whose names and state description the test sets.
class FakeTx final : public TTOLKElement {
public:
    FakeTx(int32_t id, int32_t lists) {
        ID = id;
        Platny = true;
        ArrayIdent = lists;
        CMDIMode = cmdiTxOnly;
        Objects = std::make_unique<TTOLKObject>();
        Objects->Parent = this;
        Objects->ID = id;
    }
    int32_t DejTyp(const TTOLKObject*, bool) override { return 0; }
    // Label 255 gives the same text as label 63 unless a test changes info; the type text then
    // carries it in brackets, as in "Switch  (Two buttons)". Labels from 256 up are empty and the
    // rest give "Hall".
    std::string Nazev(int32_t label, bool, bool, bool) override {
        if (label == 63) return "Switch";
        if (label == 255) return info;
        if (label >= 256) return "";
        return "Hall";
    }
    std::string DejPopisStavuKanalu(const TTOLKObject*, const std::vector<uint8_t>&, int32_t) override {
        return description;
    }
    TTOLKObject& Obj() { return *Objects; }
    std::string info = "Switch";
    std::string description;
};

// Byte 2 sets the kind in these tests: 0x80 is an initialisation message, 0x00 a state message.
// Byte 6 defaults to a value other than zero because a type 1 message with zero there is ignored.
TTOLKMessage Msg(int32_t id, uint8_t type, uint8_t b2, uint8_t b6 = 0x10, uint8_t length = 7) {
    TTOLKMessage m;
    m.DevID = id;
    m.MsgType = type;
    m.MsgData[0] = length;
    m.MsgData[1] = type;
    m.MsgData[2] = b2;
    m.MsgData[6] = b6;
    m.RSSI = -60;
    return m;
}

class IdentTableTest : public testing::Test {
protected:
    void SetUp() override {
        table.Listening = true;
        // The lookup reads the map at each call, so erasing a device from it is enough to make it
        // count as gone.
        table.Hooks.FindID = [this](int32_t id) -> TTOLKObject* {
            auto it = devices.find(id);
            return it == devices.end() ? nullptr : &it->second->Obj();
        };
    }
    FakeTx& Device(int32_t id, int32_t lists = laReal) {
        auto& d = devices[id];
        d = std::make_unique<FakeTx>(id, lists);
        return *d;
    }
    // The device has to be made with Device first, since at throws for an unknown ID. A result
    // above 0 means the message was taken, -1 that it was ignored.
    int32_t Ini(int32_t id) {
        TTOLKMessage m = Msg(id, 2, 0x80);
        return table.ProcessMessage(&m, &devices.at(id)->Obj(), false);
    }
    TIdentRec* Entry(int32_t id) {
        for (auto& e : table.Entries)
            if (e.DevID == id) return &e;
        return nullptr;
    }

    // Must stand before the table, whose constructor takes it: members are built in the order of
    // declaration.
    ManualClock clock;
    TIdentTable table{clock};
    std::map<int32_t, std::unique_ptr<FakeTx>> devices;
};

TEST_F(IdentTableTest, SeventeenthTransmitterReplacesTheOldestUnlockedOrTheOldest) {
    for (int32_t i = 1; i <= 16; ++i) {
        Device(0x100000 + i);
        clock.Advance(1000);
        if (i == 3 || i == 5) {
            // A state message (with the option to add those) leaves the entry unlocked.
            table.Config |= kIdentAddNonIni;
            TTOLKMessage m = Msg(0x100000 + i, 2, 0x00);
            ASSERT_GT(table.ProcessMessage(&m, &devices.at(0x100000 + i)->Obj(), false), 0);
            table.Config &= ~kIdentAddNonIni;
        } else {
            ASSERT_GT(Ini(0x100000 + i), 0);
        }
    }
    // All 16 places are taken. Entries 1 and 2 are older than 3 but locked by their initialisation
    // messages, so 3 goes first, and 5, the other unlocked one, goes next.
    Device(0x200001);
    clock.Advance(1000);
    Ini(0x200001);
    EXPECT_EQ(Entry(0x100003), nullptr) << "the oldest unlocked entry goes";
    EXPECT_NE(Entry(0x100005), nullptr);
    ASSERT_NE(Entry(0x200001), nullptr);

    Device(0x200002);
    clock.Advance(1000);
    Ini(0x200002);
    EXPECT_EQ(Entry(0x100005), nullptr);
    // All locked now: the oldest entry of all goes.
    Device(0x200003);
    clock.Advance(1000);
    Ini(0x200003);
    EXPECT_EQ(Entry(0x100001), nullptr);
    EXPECT_NE(Entry(0x100002), nullptr);
}

TEST_F(IdentTableTest, IgnoreRulesAndFilterTabs) {
    Device(0x300001, laReal);
    Device(0x300002, laSearch200);
    FakeTx& normal = Device(0x300003, laReal);
    normal.CMDIMode = cmdiNormal;

    TTOLKMessage zeroB6 = Msg(0x300001, 1, 0x80, 0x00);
    EXPECT_EQ(table.ProcessMessage(&zeroB6, &devices.at(0x300001)->Obj(), false), -1) << "type 1, byte 6 = 0";
    TTOLKMessage echo = Msg(0x300001, 13, 0x80);
    echo.DevID2 = echo.DevID;
    EXPECT_EQ(table.ProcessMessage(&echo, &devices.at(0x300001)->Obj(), false), -1);
    EXPECT_EQ(Ini(0x300003), -1) << "only transmit-only devices";

    struct Case {
        int32_t tab;
        bool project, fresh;
    } cases[] = {{kIdentTabProject, true, false}, {kIdentTabNew, false, true}, {kIdentTabAll, true, true},
                 {kIdentTabNone, false, false}};
    for (const Case& c : cases) {
        table.ClearAll();
        table.FilterTab = c.tab;
        EXPECT_EQ(Ini(0x300001) > 0, c.project) << "tab " << c.tab;
        EXPECT_EQ(Ini(0x300002) > 0, c.fresh) << "tab " << c.tab;
    }
    // Added on purpose whatever the tab; and nothing while not listening.
    table.ClearAll();
    // No message is needed here: the true flag brings in even a device with cmdiNormal, under the
    // kIdentTabNone left by the loop, and the state reads "?" for want of a message.
    EXPECT_GT(table.ProcessMessage(nullptr, &devices.at(0x300003)->Obj(), true), 0);
    EXPECT_EQ(Entry(0x300003)->State, "?");
    table.Listening = false;
    EXPECT_EQ(Ini(0x300001), -1);
}

TEST_F(IdentTableTest, SameKindUpdatesInPlaceAndInitialisationMovesToTop) {
    for (int32_t id : {0x400001, 0x400002, 0x400003}) {
        Device(id);
        Ini(id);
    }
    // With move-to-top the last one heard is row 1.
    EXPECT_EQ(Entry(0x400003)->Row, 1);
    EXPECT_EQ(Entry(0x400001)->Row, 3);

    devices.at(0x400001)->description = "On";
    // Byte 6 differs from the first message but byte 2 is still 0x80, so the kind is the same: the
    // state text is renewed and the row kept.
    TTOLKMessage same = Msg(0x400001, 2, 0x80, 0x11);
    table.ProcessMessage(&same, &devices.at(0x400001)->Obj(), false);
    EXPECT_EQ(Entry(0x400001)->Row, 3) << "a message of the same kind stays in its row";
    EXPECT_EQ(Entry(0x400001)->State, "On");

    // Another kind of message and then an initialisation message again: back on top.
    table.Config |= kIdentAddNonIni;
    TTOLKMessage state = Msg(0x400001, 2, 0x00);
    table.ProcessMessage(&state, &devices.at(0x400001)->Obj(), false);
    EXPECT_EQ(Entry(0x400001)->Row, 3);
    // The jump needs a change of kind in between. 0x400001 goes from row 3 to row 1, and the two
    // above it slide down by one: 0x400003 to row 2, 0x400002 to row 3.
    Ini(0x400001);
    EXPECT_EQ(Entry(0x400001)->Row, 1);
    EXPECT_EQ(Entry(0x400003)->Row, 2);
    EXPECT_EQ(Entry(0x400002)->Row, 3);
}

TEST_F(IdentTableTest, ClearingRenumbersTheRows) {
    table.Config = 0;  // rows in the order heard
    for (int32_t id : {0x500001, 0x500002, 0x500003}) {
        Device(id);
        Ini(id);
    }
    ASSERT_EQ(Entry(0x500002)->Row, 2);
    // The entries lie next to each other, so the difference of the pointers is the index. It is
    // taken before the clearing because Entry finds records by their ID.
    const int i = static_cast<int>(Entry(0x500002) - table.Entries.data());
    table.ClearAndRenumber(i);
    EXPECT_EQ(Entry(0x500001)->Row, 1);
    EXPECT_EQ(Entry(0x500003)->Row, 2);
    EXPECT_EQ(table.HighestRow(), 2);
    std::vector<int32_t> rows;
    // Unused entries have rows too: the sixteen must stay a permutation of 1 to 16, and the
    // cleared entry moves behind those in use.
    for (const auto& e : table.Entries) rows.push_back(e.Row);
    std::sort(rows.begin(), rows.end());
    for (int r = 0; r < 16; ++r) EXPECT_EQ(rows[r], r + 1) << "every row once";
    EXPECT_EQ(table.Entries[i].TxArrayIdent, -1);
}

TEST(IdentPaths, PathIndexValueAndRetranslatorText) {
    struct Case {
        uint8_t b2;
        std::array<uint8_t, 3> retr;
        int32_t path;
        int32_t value;
        std::string text;
    } cases[] = {
        {0x00, {0, 0, 0}, 3, 0x02000000, ""},
        {0x08, {0, 0, 0}, 7, 0x02080000, ""},
        {0x01, {0x2A, 0, 0}, 1, 0x0201002A, "1 [2]"},       // group 1, second repeater
        {0x02, {0x00, 0x39, 0}, 3, 0x02020039, "1 [1][-]"},  // index from byte 1, one-hot first
        {0x09, {0x1C, 0, 0}, 7, 0x0209001C, "0 [3][-]"},    // no acknowledge: paths 4..7
    };
    // The repeater byte 0x39 is 001 11 001 in binary: group 1 on top, path 3 in the middle and a
    // one-hot number below, here the first repeater. Byte 2 picks the byte: 1 takes RetrData[0], 2
    // takes RetrData[1]. Its 0x08 bit adds 4 to the path, so 0x1C (000 11 100) lands on 7. Without
    // a repeater the path is 3 or 7.
    for (const Case& c : cases) {
        TTOLKMessage m = Msg(1, 2, c.b2);
        m.RetrData = c.retr;
        EXPECT_EQ(IdentPathIndex(m), c.path) << int(c.b2);
        // The type goes in the top byte, byte 2 below it and the repeater byte at the bottom:
        // 0x02, 0x09 and 0x1C give 0x0209001C.
        EXPECT_EQ(IdentPathValue(m), c.value) << int(c.b2);
        std::array<int32_t, 8> paths{};
        paths[c.path] = c.value;
        EXPECT_EQ(IdentRetrText(paths), c.text) << int(c.b2);
    }
    // Groups are listed once each.
    std::array<int32_t, 8> two{};
    two[0] = 0x20020 | 0x01;
    two[1] = 0x20020 | 0x0A;
    // The low byte 0x52 is 010 10 010: group 2, middle bits 2 for [3], and low bits for [2], which
    // the entry before has already given. Middle bits of 3 show as [-].
    two[5] = 0x20040 | 0x12;
    EXPECT_EQ(IdentRetrText(two), "1 2 [1][2][3]");
}

TEST(IdentTexts, RssiIconsStateHexAndRowColours) {
    // The values sit on both sides of a step: -91 and -90 differ, as do -41 and -40. Neither 0 nor
    // -128 has an icon.
    for (auto [rssi, icon] : std::vector<std::pair<int, int>>{{-91, 7}, {-90, 6}, {-41, 5}, {-40, 4}, {0, -1}, {-128, -1}})
        EXPECT_EQ(IdentRssiIcon(rssi), icon) << rssi;

    std::array<uint8_t, 51> data{};
    // With its own index in every byte, the dump shows which bytes it took: from byte 6 to the one
    // the length byte names. Length 200 stops at byte 50 (hex 32), which makes 45 bytes; length 8
    // gives bytes 6 to 8, and 5 lies before the start.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
    data[0] = 200;  // a length byte beyond the data: the dump stops at its last byte
    const std::string all = IdentStateHex(data);
    EXPECT_EQ(all.size(), 2u * 45u);
    EXPECT_EQ(all.substr(all.size() - 2), "32");
    data[0] = 8;
    EXPECT_EQ(IdentStateHex(data), "060708");
    data[0] = 5;
    EXPECT_EQ(IdentStateHex(data), "");

    TIdentRec rec;
    const TDateTime t0 = 46000.5;
    rec.LastMsgTime = rec.LastIniMsgTime = rec.LastNewMsgTime = t0;
    struct Case {
        double seconds;
        bool ini;
        TIdentRowColour colour;
    } cases[] = {{1.9, true, TIdentRowColour::Init},   {2.1, true, TIdentRowColour::None},
                 {1.9, false, TIdentRowColour::Fresh}, {59, false, TIdentRowColour::None},
                 {61, false, TIdentRowColour::Stale}};
    // The initialisation colour ends between 1.9 and 2.1 seconds, and the stale one starts between
    // 59 and 61. A zero LastIniMsgTime leaves the other stamps to judge by, which gives Fresh at
    // the same 1.9 seconds.
    for (const Case& c : cases) {
        rec.LastIniMsgTime = c.ini ? t0 : 0;
        EXPECT_EQ(IdentRowColour(rec, t0 + c.seconds * kSecond), c.colour) << c.seconds;
    }
}

TEST_F(IdentTableTest, NameRefreshDropsGoneAndJoinedTransmitters) {
    // Without the move-to-top option the rows follow the order heard, so 0x600003 starts in row 3
    // and moves up to row 1 when the two above it are dropped.
    table.Config = kIdentAutoErase;
    Device(0x600001, laSearch200);
    Device(0x600002, laSearch200);
    Device(0x600003, laReal).info = "Two buttons";
    for (int32_t id : {0x600001, 0x600002, 0x600003}) Ini(id);
    // A device outside the project is shown by its hexadecimal ID in brackets; the name from Nazev
    // appears once it has joined, as with 0x600004 below.
    EXPECT_EQ(Entry(0x600001)->TxName, "[600001]");
    EXPECT_EQ(Entry(0x600003)->TxType, "Switch  (Two buttons)");

    devices.at(0x600001)->ArrayIdent = laReal;  // joined the project
    devices.erase(0x600002);                     // gone
    table.RefreshNames();
    EXPECT_EQ(Entry(0x600001), nullptr);
    EXPECT_EQ(Entry(0x600002), nullptr);
    ASSERT_NE(Entry(0x600003), nullptr);
    EXPECT_EQ(Entry(0x600003)->Row, 1);

    // Without the option the entry stays and takes the new lists.
    table.Config = 0;
    Device(0x600004, laSearch200);
    Ini(0x600004);
    devices.at(0x600004)->ArrayIdent = laReal;
    table.RefreshNames();
    ASSERT_NE(Entry(0x600004), nullptr);
    EXPECT_EQ(Entry(0x600004)->TxArrayIdent, laReal);
    EXPECT_EQ(Entry(0x600004)->TxName, "Hall");
}

TEST_F(IdentTableTest, AutoSelectSelectsInTheTreeAndCloses) {
    std::vector<int32_t> selected;
    int closes = 0;
    table.Hooks.SelectInLeftTree = [&](int32_t id) {
        selected.push_back(id);
        return true;
    };
    table.Hooks.CloseWindow = [&] { ++closes; };
    table.AutoSelectClose = table.CloseAfterSelect = true;
    Device(0x700001, laSearch200);
    Device(0x700002, laReal);
    Ini(0x700001);
    EXPECT_TRUE(selected.empty()) << "a device outside the project is not in the tree";
    Ini(0x700002);
    EXPECT_EQ(selected, std::vector<int32_t>{0x700002});
    EXPECT_EQ(closes, 1);
    // Selecting works once: the device outside the project left it armed, and the first project
    // device used it up and closed the window.
    EXPECT_FALSE(table.AutoSelectClose);
}

// A device whose first object has no type and whose second has one.
class TwoObjectTx final : public TTOLKElement {
public:
    TwoObjectTx() {
        ID = 0x710000;
        Objects = std::make_unique<TTOLKObject>();
        Objects->Parent = this;
        Objects->Dalsi = std::make_unique<TTOLKObject>();
        Objects->Dalsi->Parent = this;
    }
    // The condition groups as (first object or typeless) ? -1 : 0, so the second object alone has
    // a type, and it loses that once typeless is set.
    int32_t DejTyp(const TTOLKObject* obj, bool) override { return obj == Objects.get() || typeless ? -1 : 0; }
    bool typeless = false;
};

TEST(IdentDrop, TreeEntriesStandForTheirFirstTypedObject) {
    TwoObjectTx tx;
    TTOLKObject* second = tx.Objects->Next();
    EXPECT_EQ(IdentDropObject(&tx), second) << "a device: its first object with a type";
    EXPECT_EQ(IdentDropObject(second), second);
    // An object passed in directly is judged as it is; the search for a later one with a type is
    // made for a device.
    EXPECT_EQ(IdentDropObject(tx.Objects.get()), nullptr) << "an object without a type";
    EXPECT_EQ(IdentDropObject(nullptr), nullptr);
    tx.typeless = true;
    EXPECT_EQ(IdentDropObject(&tx), nullptr);
}

}  // namespace

namespace {

TEST(IdentSettings, MissingKeysGiveTheDefaultsAndStoredBitsWin) {
    const TIdentSettings none = ReadIdentSettings(IniFile::FromText(""));
    EXPECT_EQ(none.Config, kIdentIniTop | kIdentAutoErase);
    EXPECT_EQ(none.RowCount, 4);
    EXPECT_EQ(none.Mode, 0);

    IniFile ini = IniFile::FromText("[Identification]\nConfig=20\nRowCount=16\nMode=6\n");
    const TIdentSettings stored = ReadIdentSettings(ini);
    EXPECT_EQ(stored.Config, kIdentAutoSetLeftTree | kIdentAddNonIni) << "a stored key replaces every default";
    EXPECT_EQ(stored.RowCount, 16);
    EXPECT_EQ(stored.Mode, 6);

    EXPECT_EQ(none.FormWidth, 620);
    EXPECT_EQ(none.ColumnWidths, (std::array<int32_t, 8>{21, 21, 21, 72, 168, 94, 179, 61}));

    TIdentSettings mine;
    mine.Config = kIdentAutoClose;
    mine.Mode = kIdentModeInfo;
    mine.RowCount = 8;
    mine.FormWidth = 777;
    mine.ColumnWidths[4] = 250;
    // This writes over the keys stored above, so reading back also shows that old values are
    // replaced, such as RowCount 16 by 8.
    WriteIdentSettings(ini, mine);
    EXPECT_NE(ini.ToText().find("Listening/FormWidth=777"), std::string::npos);
    // ColumnWidths goes by position: index 4 is the width stored as ColNameW.
    EXPECT_NE(ini.ToText().find("ColNameW=250"), std::string::npos);
    const TIdentSettings back = ReadIdentSettings(ini);
    EXPECT_EQ(back.Config, kIdentAutoClose);
    EXPECT_EQ(back.Mode, 1);
    EXPECT_EQ(back.RowCount, 8);
    EXPECT_EQ(back.FormWidth, 777);
    EXPECT_EQ(back.ColumnWidths, mine.ColumnWidths);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
