/*
 * Checks the rows of the links grids against a small project: one transmitter and one receiver
 * whose memory holds link records in different states. Rows for the receiver come from its own
 * memory, reverse rows from the transmitter and the project, and the tests compare cells,
 * numbering and reselection. The fake device classes give names and texts the tests can predict.
 * Records must be written and read into the device before a grid is filled.
 */
#include "core/workspace/links_grid_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kTx = 0x551230;
constexpr uint8_t kThrows = 0xEE;  // byte 9 of a record the family cannot describe

// Names that tell device and object apart.
class Named : public TTOLKElement {
public:
    // A negative label gives the bare decimal ID, any other is appended: ID 0x551230 with label 0
    // becomes "5575216/0".
    std::string Nazev(int32_t label, bool, bool, bool) override {
        return std::to_string(ID) + (label < 0 ? "" : "/" + std::to_string(label));
    }
};

// A receiver whose family says: every record has a text "F<function>"; an object takes part when
// its channel bit is in byte 7; byte 9 $EE makes the family fail.
class Receiver : public Named {
public:
    // The failure comes before text is touched, and text is set before the null test, so a call
    // without an object still gets it. Mask 0x06 answers 0 for index 0 and 1 for indexes 1 and 2.
    int32_t DejSnimac(TTOLKTxRec* rec, TTOLKObject*, TTOLKObject* kanal, std::string& text) override {
        if (rec->GetRecData(9, 0xFF) == kThrows) throw std::runtime_error("family");
        text = "F" + std::to_string(rec->GetFnc());
        if (!kanal) return 0;
        return (rec->GetChMask() >> kanal->Index) & 1;
    }
};

// Builds a device with its objects and a link memory filled with 0xFF. The list takes ownership,
// so the returned pointer is valid only while the list keeps the device.
template <typename T>
T* AddDevice(TTOLKElements& list, int32_t id, int objects, int32_t memLength) {
    auto e = std::make_unique<T>();
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->IDNum = 1;
    e->ObjNum = static_cast<uint8_t>(objects);
    e->CheckObjectCount(true, true, false);
    for (int i = 0; i < objects; ++i) {
        e->ObjectOfIndex(i)->ID = id + i;
        e->ObjectOfIndex(i)->ObjType = 1;
    }
    e->MemTx.Mem.assign(static_cast<size_t>(memLength), 0xFF);
    e->MemTx.Length = memLength;
    e->MemTx.DataAllocType = 1;
    return static_cast<T*>(list.Add(std::move(e)));
}

struct Rec {
    int addr;
    int32_t id;
    uint8_t mask, fnc, byte9;
    int32_t state;
};

// Writes each record as 16 bytes at its address without a bounds check, so addr + 16 must fit in
// the device's memory.
void PutRecords(TTOLKElement& e, const std::vector<Rec>& recs) {
    auto& m = e.MemTx.Mem;
    for (const Rec& r : recs) {
        auto at = [&](int i) -> uint8_t& { return m[static_cast<size_t>(r.addr + i)]; };
        for (int i = 0; i < 16; ++i) at(i) = 0;
        at(0) = static_cast<uint8_t>(r.id >> 16);
        at(1) = static_cast<uint8_t>(r.id >> 8);
        at(2) = static_cast<uint8_t>(r.id);
        at(3) = 0x82;
        at(7) = r.mask;
        at(8) = r.fnc;
        at(9) = r.byte9;
    }
    e.UpdateTxRecMem(-2, 0);
    // The state is not among the bytes written. It is set on the record object, which can be
    // looked up only after the update above; the result is used unchecked, so each address must
    // hold a record.
    for (const Rec& r : recs) e.GetTxRecByAddr(r.addr, false, nullptr)->State = r.state;
}

// Records of the transmitter in every state and with the function codes that decide listing.
const std::vector<Rec> kRecords = {
    {0, kTx, 0x01, 0, 0, trsREAD},       // #1 drives output 0
    {16, kTx, 0x06, 0, 0, trsEDIT},      // #2 drives outputs 1 and 2
    {32, kTx, 0x00, 7, 0, trsTOWR},      // #3 priority
    {48, kTx, 0x01, 0, 0, trsNEWx},      // new: hidden but counted
    {64, kTx, 0x01, 0, 0, trsDELE},      // deleted: neither
    {80, kTx, 0x00, 1, 0, trsREAD},      // #4 retranslation, drives none
    {96, kTx, 0x07, 5, 0, trsREAD},      // #5 drives all three
    {112, 0x123456, 0x01, 0, 0, trsREAD},  // transmitter not in the project
    {128, kTx, 0x01, 0, kThrows, trsREAD},  // the family fails
};

// The project owns both devices; tx and receiver only point into it. The receiver's 1024 bytes
// make 64 blocks of 16.
struct Fixture {
    Fixture() {
        tx = AddDevice<Named>(project, kTx, 1, 0)->ObjectOfIndex(0);
        receiver = AddDevice<Receiver>(project, 0x9A1230, 3, 1024);
        PutRecords(*receiver, kRecords);
    }
    TTOLKElements project;
    TTOLKObject* tx = nullptr;
    Receiver* receiver = nullptr;
};

std::vector<std::string> Column(const TLinksGridFill& f, int c) {
    std::vector<std::string> v;
    for (const auto& r : f.rows) v.push_back(r.cells[static_cast<size_t>(c)]);
    return v;
}

std::string Name(TTOLKElement& e, int index) { return e.Nazev(index, false, false, false); }

TEST(LinksGridRows, ReceiverRowsByOutputObject) {
    Fixture f;
    struct Case {
        int output;  // -1 the device
        int32_t objType;
        std::vector<std::string> numbers;
    };
    // Numbers follow the place in memory, address / 16 + 1, so address 80 is 6. The new and the
    // deleted record leave gaps at 4 and 5, and 9 is missing because the family throws.
    const Case cases[] = {
        {-1, 1, {"1", "2", "3", "6", "7", "8"}},
        {0, 1, {"1", "3", "7", "8"}},   // its records plus priority and function 5
        {0, 15, {"1", "3", "6", "7", "8"}},  // retranslation too for type 15
        {1, 1, {"2", "3", "7"}},
    };
    for (const Case& c : cases) {
        TTOLKObject* out = c.output < 0 ? nullptr : f.receiver->ObjectOfIndex(c.output);
        if (out) out->ObjType = c.objType;
        const TLinksGridFill fill = VazbyGridRows(*f.receiver, out, &f.project, -1, "  ");
        EXPECT_EQ(Column(fill, 0), c.numbers) << c.output << " " << c.objType;
        if (out) out->ObjType = 1;
    }
}

TEST(LinksGridRows, ReceiverRowTexts) {
    Fixture f;
    // The current record goes in as a block number, 96 / 16 = 6, and comes back as a row index
    // from 0. The rows hold addresses 0, 16, 32, 80, 96 and 112, hence 4.
    const TLinksGridFill fill = VazbyGridRows(*f.receiver, nullptr, &f.project, 96 / 16, "  ");
    ASSERT_EQ(fill.rows.size(), 6u);
    const TLinksGridRow& first = fill.rows[0];
    EXPECT_EQ(first.cells[1], Name(*f.tx->Parent, 0));
    EXPECT_EQ(first.cells[2], Name(*f.tx->Parent, -1));
    EXPECT_EQ(first.cells[3], "  F0");
    EXPECT_EQ(first.cells[4], Name(*f.receiver, 0));
    EXPECT_EQ(fill.rows[1].cells[4], Name(*f.receiver, 1) + ", " + Name(*f.receiver, 2));
    EXPECT_EQ(fill.rows[2].cells[4], "") << "a priority record names no outputs";
    const TLinksGridRow& unknown = fill.rows[5];
    EXPECT_EQ(unknown.cells[1], "123456");
    EXPECT_EQ(unknown.cells[2], "");
    EXPECT_EQ(fill.currentRow, 4) << "the row of address 96";
    EXPECT_EQ(LinksRowRecord(first), f.receiver->GetTxRecByAddr(0, false, nullptr));
    // NEWx counts, DELE does not: 8 of the 9 records.
    EXPECT_EQ(fill.usedBlocks, 8);
    EXPECT_EQ(fill.sizeBlocks, 64);
}

TEST(LinksGridRows, RowLosesItsRecordWhenTheRecordLeaves) {
    Fixture f;
    TLinksGridFill fill = VazbyGridRows(*f.receiver, nullptr, &f.project, -1, "");
    fill.rows[0].address = 48 * 16;  // an address no record holds
    EXPECT_EQ(LinksRowRecord(fill.rows[0]), nullptr);
}

TEST(LinksGridRows, UsedBarStates) {
    struct Case {
        int32_t used, size;
        TUsedBarState state;
    };
    // With 64 blocks, Paused begins at 61 and lasts to 63. A full memory is an error, and so is
    // one of size 0, although nothing is used.
    const Case cases[] = {{0, 64, TUsedBarState::Normal}, {60, 64, TUsedBarState::Normal},
                          {61, 64, TUsedBarState::Paused}, {63, 64, TUsedBarState::Paused},
                          {64, 64, TUsedBarState::Error}, {0, 0, TUsedBarState::Error}};
    for (const Case& c : cases) EXPECT_EQ(UsedBarState(c.used, c.size), c.state) << c.used << "/" << c.size;
    EXPECT_EQ(UsedBarText(61, 64), "61 / 64");
    TTOLKElements list;
    Receiver* empty = AddDevice<Receiver>(list, 0x9A2230, 1, 1024);
    const TLinksGridFill fill = VazbyGridRows(*empty, nullptr, &list, -1, "");
    EXPECT_EQ(fill.usedBlocks, 0);
    EXPECT_EQ(fill.sizeBlocks, 64);
    EXPECT_TRUE(fill.rows.empty());
}

TEST(LinksGridRows, ReverseRowsWithAndWithoutSeparateOutputs) {
    Fixture f;
    const TLinksGridFill joined = VazbyZpetGridRows({f.tx}, f.project, false, "");
    // Unlike the receiver's list, these numbers count only the records shown, so address 80 is 4
    // here and the failing record at 128 is 6. The record of 0x123456 has another transmitter and
    // is absent.
    EXPECT_EQ(Column(joined, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(joined.rows[5].cells[3], "!") << "a failing family is listed with !";
    const TLinksGridFill split = VazbyZpetGridRows({f.tx}, f.project, true, "");
    // Letters count the driven outputs, not their indexes: record 2 with mask 0x06 gives 2a for
    // output 1 and 2b for output 2.
    EXPECT_EQ(Column(split, 0),
              (std::vector<std::string>{"1a", "2a", "2b", "3", "4", "5a", "5b", "5c", "6"}));
    const TLinksGridRow& none = split.rows[4];
    EXPECT_EQ(none.cells[4], "") << "a record that drives none keeps its row";
    EXPECT_EQ(none.addressValue, 80);
    EXPECT_EQ(split.rows[6].cells[4], Name(*f.receiver, 1));
    // The value is the record address plus the output index. These addresses are multiples of 16,
    // so the low four bits are free for the index.
    EXPECT_EQ(split.rows[6].addressValue, 96 + 1);
    EXPECT_EQ(split.rows[7].cells[5], Name(*f.receiver, -1));
    EXPECT_EQ(split.rows[7].ownerID, f.receiver->ID);
    EXPECT_EQ(split.rows[7].txObjectID, f.tx->ID);
    // The row of a record that drives nothing is found again by owner and address.
    EXPECT_EQ(VazbyZpetGridSelect(split.rows, f.tx->ID, f.receiver->ID, 1, 80), 5);
}

TEST(LinksGridRows, ReverseReselectOrder) {
    Fixture f;
    const auto rows = VazbyZpetGridRows({f.tx}, f.project, true, "").rows;  // 9 rows
    struct Case {
        int32_t txID, ownerID, row, address, expected;
    };
    // Results are row numbers from 1. In the second case 0x10010 AND $FFF0 is 16, yet record 2
    // drives only outputs 1 and 2, whose rows hold 17 and 18, so nothing matches.
    const Case cases[] = {
        {0, f.receiver->ID, 3, 96 + 2, 8},      // owner and exact address
        {0, f.receiver->ID, 3, 0x10000 + 16, 3},  // neither value matches: falls to the row
        {0, f.receiver->ID, 1, 96 + 0x10000, 6},  // the address AND $FFF0 finds output 0 of record 5
        {f.tx->ID, 0, 4, 0, 4},                 // transmitter upwards from the given row
        {f.tx->ID, 0, 99, 0, 9},                // from the last row when the row is outside
        {0x777777, 0, 4, 0, 4},                 // unknown transmitter: the given row
        {0, 0, 0, 0, 1},                        // the given row outside: row 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(VazbyZpetGridSelect(rows, c.txID, c.ownerID, c.row, c.address), c.expected)
            << c.txID << " " << c.ownerID << " " << c.row << " " << c.address;
    EXPECT_EQ(VazbyZpetGridSelect({}, 0, 0, 5, 0), 1) << "an empty grid selects row 1";
}

TEST(LinksGridRows, ReverseColumnsShown) {
    struct Case {
        int32_t objects, devices;
        bool hasDevices, txObject, txDevice;
    };
    // With one object and one device the object column is hidden, and the device column appears
    // only when hasDevices is false. Two objects or two devices bring up both columns here.
    const Case cases[] = {{2, 1, true, true, true}, {1, 2, false, true, true},
                          {1, 1, true, false, false}, {1, 1, false, false, true}};
    for (const Case& c : cases) {
        const TZpetColumns cols = VazbyZpetColumns(c.objects, c.devices, c.hasDevices);
        EXPECT_EQ(cols.showTxObject, c.txObject);
        EXPECT_EQ(cols.showTxDevice, c.txDevice);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
