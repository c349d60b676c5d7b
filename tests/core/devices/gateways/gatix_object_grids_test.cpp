/*
 * Checks the way from project devices to grid rows and between those rows and the gateway's
 * register image. InitModbusGrids makes the receiver rows from a destination list and
 * FillModbusObjectGrids adds the transmitter rows of the project. GridsToModbusTemp then turns
 * each row's address into a configuration slot through the register map, and ModbusTempToGrids
 * goes the other way, adding rows for IDs it does not know. Rows must exist before either
 * transfer, so the tests build them first. Slot values pack a count, kind or sub-index into the
 * top byte above the ID, and FillDestList chooses the devices offered as receivers.
 */
#include "core/devices/gateways/gatix_object_grids.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/gateways/gatix_dest_list.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"

namespace VORNA_UNITY_ID {

namespace {

// A device with fixed names whose objects report the message type in their first
// configuration byte.
class GridTestDevice : public TTOLKElement {
public:
    std::string Name;
    // A negative label asks for the device's own name, 63 for its type, and other labels name an
    // object. Row texts such as "Obj0 (Wall)" and "R (Type)" are put together from these answers.
    std::string Nazev(int32_t LabelID, bool, bool, bool) override {
        if (LabelID == 63) return "Type";
        return LabelID < 0 ? Name : "Obj" + std::to_string(LabelID);
    }
    // An object without configuration bytes, or no object at all, gives message type 0.
    int32_t DejTyp(const TTOLKObject* Kanal, bool) override {
        return Kanal && !Kanal->MemConfig.empty() ? Kanal->MemConfig[0] : 0;
    }
};

// objects: (object type, message type) per object; object i gets the ID id + i.
std::unique_ptr<GridTestDevice> MakeDevice(int32_t id, const std::string& name,
                                           const std::vector<std::pair<int32_t, int32_t>>& objects,
                                           int32_t lists = laReal) {
    auto e = std::make_unique<GridTestDevice>();
    e->ID = id;
    e->Name = name;
    e->Platny = true;
    e->ArrayIdent = lists;
    e->IDNum = 16;
    e->ObjNum = static_cast<uint8_t>(objects.size());
    // ObjNum has to be set before this call, because the loop below walks the resulting chain and
    // takes the entry of the vector at the same position.
    e->CheckObjectCount(true, true, false);
    int32_t i = 0;
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next(), ++i) {
        o->ObjType = objects[static_cast<size_t>(i)].first;
        o->MemConfig = {static_cast<uint8_t>(objects[static_cast<size_t>(i)].second)};
        o->ID = id + i;
    }
    return e;
}

// Parentheses matter here: they make count copies of the pair, where braces would try to list
// elements.
std::vector<std::pair<int32_t, int32_t>> Repeat(int32_t type, int count) { return std::vector(static_cast<size_t>(count), std::pair{type, 0}); }

// Object n of a type has its data at data + n * dataStep and its slot at cfg + n * cfgStep. Relay
// address 2004 is thus n = (2004 - 2000) / 2 = 2 with its slot at 104. Types 4 and 18 step by 4
// registers, as their slots hold a value and a code, two registers each.
TZ9GatixCfgRegMap GridMap() {
    TZ9GatixCfgRegMap map;
    const auto set = [&](int32_t type, int32_t count, int32_t cfg, int32_t cfgStep, int32_t data, int32_t dataStep) {
        TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(type)];
        obj = {type, type, "T" + std::to_string(type), count, cfg, cfgStep, data, dataStep, 0, 0};
    };
    set(1, 8, 100, 2, 2000, 2);
    set(2, 4, 120, 2, 2100, 5);
    set(3, 4, 140, 2, 2200, 6);
    set(4, 8, 160, 4, 2300, 2);
    set(7, 4, 240, 2, 2600, 4);
    set(18, 4, 260, 4, 2700, 11);
    return map;
}

// Joins the visible columns of a row, so that one comparison covers number, text, address and
// code. A placeholder row comes out as "|||".
std::vector<std::string> Texts(const GatixObjectGrid& grid) {
    std::vector<std::string> texts;
    for (const GatixGridRow& row : grid.Rows) texts.push_back(row.Number + "|" + row.Text + "|" + row.Addr + "|" + row.CodeText);
    return texts;
}

// The top byte is the object count, limited by kind: 12 relays give 8 and 6 blinds give 4. For
// kind 3 some object types do not count, so the five objects of the first dimmer give 3. Kind 4
// carries no count, and no device gives 0.
TEST(GatixGridValues, DeviceSlotValueCarriesTheObjectCountOfItsKind) {
    auto relay12 = MakeDevice(0x2A0001, "R", Repeat(1, 12));
    auto blind6 = MakeDevice(0x2B0001, "B", Repeat(2, 6));
    auto dimm = MakeDevice(0x2C0001, "D", {{3, 0}, {4, 0}, {7, 0}, {1, 0}, {5, 0}});
    auto dimm5 = MakeDevice(0x2C0002, "D", {{3, 0}, {4, 0}, {5, 0}, {7, 0}, {3, 0}});
    struct Case {
        TTOLKElement* device;
        int32_t kind;
        int32_t value;
    };
    const Case cases[] = {
        {relay12.get(), 1, 0x082A0001}, {blind6.get(), 2, 0x042B0001}, {dimm.get(), 3, 0x032C0001},
        {dimm5.get(), 3, 0x042C0002},   {relay12.get(), 4, 0x002A0001}, {nullptr, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetDeviceCfgValue(c.device, c.kind), c.value) << c.kind;
}

// Kind 7 takes its top byte from the message type (80 gives 4, 81 gives 2, 82 gives 0x13, 83 gives
// 6, type 6 gives 0) and ignores the sub-index. Kind 18 limits the sub-index to 0 to 15, so 20
// becomes 0x0F and -4 becomes 0. Kind 4 passes 20 on as 0x14.
TEST(GatixGridValues, ObjectSlotValueByKindAndSubIndex) {
    auto dev = MakeDevice(0x400F10, "T", {{80, 80}, {81, 81}, {82, 82}, {83, 83}, {80, 6}});
    std::vector<TTOLKObject*> o;
    for (TTOLKObject* p = dev->Objects.get(); p; p = p->Next()) o.push_back(p);
    struct Case {
        const TTOLKObject* object;
        int32_t kind, sub, value;
    };
    const Case cases[] = {
        {o[0], 7, 9, 0x04400F10}, {o[1], 7, 0, 0x02400F11}, {o[2], 7, 0, 0x13400F12}, {o[3], 7, 0, 0x06400F13},
        {o[4], 7, 3, 0x00400F14}, {o[0], 18, 20, 0x0F400F10}, {o[0], 18, -4, 0x00400F10}, {o[0], 4, 20, 0x14400F10},
        {nullptr, 18, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetObjectCfgValue(c.object, c.kind, c.sub), c.value) << c.kind << " " << c.sub;
    // Without an ID the whole value is 0; the sub-index 1 must not leave 0x01000000 behind, which
    // would look like a used slot.
    o[0]->ID = 0;
    EXPECT_EQ(GetObjectCfgValue(o[0], 4, 1), 0);
}

class GatixGrids : public ::testing::Test {
protected:
    // The list takes ownership; the returned pointer is for comparing with the rows.
    TTOLKElement* Add(std::unique_ptr<GridTestDevice> device) { return elements.Add(std::move(device)); }
    // The high word goes to the lower register: 0x022A0001 at 100 puts 0x022A in 100 and 0x0001 in
    // 101.
    void SetLong(int32_t reg, uint32_t value) {
        image[static_cast<size_t>(reg)] = static_cast<uint16_t>(value >> 16);
        image[static_cast<size_t>(reg + 1)] = static_cast<uint16_t>(value);
    }
    uint32_t Long(int32_t reg) const {
        return uint32_t{image[static_cast<size_t>(reg)]} << 16 | image[static_cast<size_t>(reg + 1)];
    }
    TTOLKElements elements;
    GatixObjectGrids grids;
    TZ9GatixCfgRegMap map = GridMap();
    // One word for each 16-bit register address, 0 to 65535, all starting at 0, which the grids
    // read as an unused slot.
    std::vector<uint16_t> image = std::vector<uint16_t>(65536, 0);
};

// Rows are sorted by object type: 96 and 104 are buttons, 65 a contact, 19 a percent value, 80 an
// analog value. Type 24 counts as analog here because its message type is 6; with 14 it becomes
// received data in the next test. Type 50 gives no row.
TEST_F(GatixGrids, TransmitterRowsOfTheProject) {
    Add(MakeDevice(0x300000, "Gate", {{96, 0}}));  // the gateway itself
    TTOLKElement* wall = Add(MakeDevice(0x310000, "Wall", {{96, 0}, {65, 0}, {19, 0}, {80, 80}, {24, 6}, {50, 0}}));
    TTOLKElement* kbd = Add(MakeDevice(0x320000, "Kbd", {{104, 0}}));
    TTOLKObject* keys = kbd->Objects.get();
    // Each named sub-channel of the keyboard becomes a button row of its own, with the sub-channel
    // number as its code.
    keys->SetSubChannel(5, 0, "Up");
    keys->SetSubChannel(9, 0, "Down");
    Add(MakeDevice(0x330000, "Elsewhere", {{96, 0}}, 0));  // in no project list
    grids.InitModbusGrids({});
    // The second argument is the gateway's own ID, which keeps its own button out of the rows.
    grids.FillModbusObjectGrids(elements, 0x300000);

    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::Button)),
              (std::vector<std::string>{"1|Obj0 (Wall)||", "2|Obj0 - Up (Kbd)||", "3|Obj0 - Down (Kbd)||"}));
    EXPECT_EQ(grids.Grid(GatixGridKind::Button).Rows[0].Kanal, wall->Objects.get());
    EXPECT_EQ(grids.Grid(GatixGridKind::Button).Rows[0].Value, 0) << "an ordinary row keeps its value 0";
    EXPECT_EQ(grids.Grid(GatixGridKind::Button).Rows[2].Code, 9);
    EXPECT_EQ(grids.Grid(GatixGridKind::Button).Rows[2].Value, 0x320000);
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::Contact)), std::vector<std::string>{"1|Obj1 (Wall)||"});
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::Percent)), std::vector<std::string>{"1|Obj2 (Wall)||"});
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::AV)), (std::vector<std::string>{"1|Obj3 (Wall)||", "2|Obj4 (Wall)||"}));
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::RData)), std::vector<std::string>{"|||"}) << "one empty row stays";
}

TEST_F(GatixGrids, ReceivedDataRowsBySubChannelAndMask) {
    TTOLKElement* wide = Add(MakeDevice(0xE00F10, "Wide", {{24, 14}}));
    wide->Objects->SetSubChannel(3, 0, "three");
    wide->Objects->SetSubChannel(20, 0, "twenty");
    Add(MakeDevice(0x5A0F10, "Narrow", {{25, 14}}));
    grids.InitModbusGrids({});
    grids.FillModbusObjectGrids(elements, 0x300000);

    // The narrow device comes first: the project's list is in ID order.
    std::vector<std::string> expected = {"1|Obj0[0] (Narrow)||700 s", "2|Obj0[3] (Wide)||700 s",
                                         "3|Obj0[15] (Wide)||700 s"};
    // The named sub-channels came first. Sub-channel 3 is skipped here because it has its row, but
    // 15 appears again: the earlier "[15]" row stands for 20, limited to 15. Together that makes 3
    // + 15 = 18 rows.
    for (int sub : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        expected.push_back(std::to_string(expected.size() + 1) + "|Obj0[" + std::to_string(sub) + "] (Wide)||700 s");
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::RData)), expected);
    EXPECT_EQ(grids.Grid(GatixGridKind::RData).Rows[2].Value, 0x0FE00F10);
    // The code holds the seconds in its high word: 700 * 65536 = 0x02BC0000, shown as "700 s".
    EXPECT_EQ(grids.Grid(GatixGridKind::RData).Rows[2].Code, 700 * 65536);
}

TEST_F(GatixGrids, GridsIntoTheImage) {
    TTOLKElement* relay = Add(MakeDevice(0x2A0001, "R", Repeat(1, 12)));
    TTOLKElement* blind = Add(MakeDevice(0x2B0001, "B", Repeat(2, 6)));
    TTOLKElement* relay2 = Add(MakeDevice(0x2A0002, "R2", Repeat(1, 2)));
    Add(MakeDevice(0x400F10, "T", {{82, 82}, {96, 0}}));
    grids.InitModbusGrids({{"R", relay}, {"B", blind}, {"R2", relay2}});
    grids.FillModbusObjectGrids(elements, 0x300000);
    grids.Grid(GatixGridKind::Relay).Rows[0].Addr = "2002";   // object 1
    grids.Grid(GatixGridKind::Relay).Rows[1].Addr = "2004";   // object 2 ...
    grids.Grid(GatixGridKind::Relay).Rows[1].Addr = "2004";
    // (2105 - 2100) / 5 = 1, so the blind goes to slot 120 + 1 * 2 = 122. In the same way 2604
    // leads to 242, and 2302 to 164 with its code at 166.
    grids.Grid(GatixGridKind::Roll).Rows[0].Addr = "2105";
    grids.Grid(GatixGridKind::AV).Rows[0].Addr = "2604";
    GatixGridRow& button = grids.Grid(GatixGridKind::Button).Rows[0];
    button.Addr = "2302";
    button.Code = 0x00120034;
    // Leftovers in registers that no slot of the map uses; the transfer must clear them as well,
    // or they would reach the gateway with the next write.
    image[500] = 7;
    image[999] = 7;

    ASSERT_TRUE(grids.GridsToModbusTemp(image, map, {12, 10, 2, 5}));
    EXPECT_EQ(Long(102), 0x082A0001u) << "a 12-object relay writes 8";
    EXPECT_EQ(Long(104), 0x022A0002u);
    EXPECT_EQ(Long(122), 0x042B0001u) << "a 6-object blind writes 4";
    EXPECT_EQ(Long(242), 0x13400F10u) << "analog kind of type 82";
    EXPECT_EQ(Long(164), 0x00400F11u);
    EXPECT_EQ(Long(166), 0x00120034u) << "codes in words 2-3";
    EXPECT_EQ(image[500], 0);
    EXPECT_EQ(image[999], 0);
    EXPECT_EQ(image[90], 12);
    EXPECT_EQ(image[92], 10);
    // The third setting, 2, is stored one higher, as 3; the other three are stored as given.
    EXPECT_EQ(image[94], 3);
    EXPECT_EQ(image[96], 5);

    // Two rows on one address: the later row's value is written.
    grids.Grid(GatixGridKind::Relay).Rows[0].Addr = "2004";
    ASSERT_TRUE(grids.GridsToModbusTemp(image, map, {}));
    // No row claims address 2002 any more, so its slot is emptied and does not keep the relay of
    // the previous transfer.
    EXPECT_EQ(Long(102), 0u);
    EXPECT_EQ(Long(104), 0x022A0002u);
}

TEST_F(GatixGrids, AddressesOutsideTheDataBlocksWriteNothing) {
    TTOLKElement* relay = Add(MakeDevice(0x2A0001, "R", Repeat(1, 2)));
    grids.InitModbusGrids({{"R", relay}});
    // The relay data covers 2000 to 2015, so 2016 = 2000 + 8 * 2 is the first address past it. The
    // other texts lie below the block or are not usable numbers.
    for (const char* addr : {"1999", "1998", "2016", "0", "-2", "x", ""}) {
        grids.Grid(GatixGridKind::Relay).Rows[0].Addr = addr;
        ASSERT_TRUE(grids.GridsToModbusTemp(image, map, {}));
        // The check starts at 99 because the settings go to registers 90 to 96 whether or not a
        // row has an address.
        for (int32_t reg = 99; reg < 1000; ++reg) ASSERT_EQ(image[static_cast<size_t>(reg)], 0) << addr << " " << reg;
    }
}

TEST_F(GatixGrids, ImageIntoTheGrids) {
    TTOLKElement* relay = Add(MakeDevice(0x2A0001, "R", Repeat(1, 2)));
    TTOLKElement* dimm = Add(MakeDevice(0x2C0001, "D", Repeat(3, 2)));
    Add(MakeDevice(0x400F10, "T", {{96, 0}, {82, 82}}));
    grids.InitModbusGrids({{"R", relay}, {"D", dimm}});
    grids.FillModbusObjectGrids(elements, 0x300000);

    SetLong(100, 0x022A0001);   // relay 0: the project's relay
    // Slot (104 - 100) / 2 = 2 gives the address 2000 + 2 * 2 = 2004. The row made for it is named
    // after the ID and the slot counted from 1, hence "Z9R8_3".
    SetLong(104, 0x082A0F13);   // relay 2: an ID no row stands for
    image[106] = 0;              // word 0 = 0: ignored whatever word 1 holds
    image[107] = 0x1234;
    // The project's dimmer has 2 objects and would write 0x022C0001. The row is still found by its
    // ID, and the differing top byte shows as "!" after its number.
    SetLong(140, 0x062C0001);   // dimmer 0 with a top byte of 6
    SetLong(144, 0x032C0099);   // dimmer 2: an orphan
    SetLong(160, 0x00400F13);   // button 0 with a code: an orphan
    SetLong(162, 0x00000012);
    SetLong(164, 0x00400F10);   // button 1: the project's button, code 0
    SetLong(240, 0x00400F11);   // analog 0: kind from the object's type
    SetLong(260, 0x02E00F10);   // received data 0: an orphan with a code
    SetLong(262, 0x02BC0000);
    grids.ModbusTempToGrids(image, map);

    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::Relay)),
              (std::vector<std::string>{"1|R|2000|", "2|#2A0F13 as Z9R8_3|2004|"}));
    // The row keeps the full value from the gateway, top byte included, so writing the grids back
    // does not lose an object the project does not know.
    EXPECT_EQ(grids.Grid(GatixGridKind::Relay).Rows[1].Value, 0x082A0F13);
    EXPECT_EQ(grids.Grid(GatixGridKind::Relay).Rows[1].Prvek, nullptr);
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::Dimm)),
              (std::vector<std::string>{"1!|D|2200|", "2|#2C0099 as Z9Dimm_3|2212|"}));
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::Button)),
              (std::vector<std::string>{"1|Obj0 (T)|2302|", "2|#400F13[0012] as Z9T_Btn_1|2300|"}));
    EXPECT_EQ(grids.Grid(GatixGridKind::Button).Rows[1].Code, 0x12);
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::AV)), std::vector<std::string>{"1|Obj1 (T)|2600|"});
    // Reading also changes the image: the slot came with top byte 0, and 0x13, the kind for
    // message type 82, is filled in.
    EXPECT_EQ(Long(240), 0x13400F11u) << "word B takes the analog kind";
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::RData)),
              std::vector<std::string>{"1|#E00F10[2] as Z9R_Data_1|2700|700 s"});
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::Button)).size(), 2u);

    // A second read finds the orphans again instead of adding rows, and keeps the
    // received-data row's own code while showing the gateway's.
    SetLong(262, 0x00050000);
    grids.ModbusTempToGrids(image, map);
    EXPECT_EQ(grids.Grid(GatixGridKind::Relay).Rows.size(), 2u);
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::RData)),
              std::vector<std::string>{"1|#E00F10[2] as Z9R_Data_1|2700|5 s"});
    // The column shows 5 s from the gateway, while the row's code is still 700 s = 0x02BC0000 from
    // the first read.
    EXPECT_EQ(grids.Grid(GatixGridKind::RData).Rows[0].Code, 0x02BC0000);
}

TEST_F(GatixGrids, FullReadMapClearsAddressesOfRowsWithoutABlock) {
    TTOLKElement* relay = Add(MakeDevice(0x2A0001, "R", Repeat(1, 2)));
    grids.InitModbusGrids({{"R", relay}});
    grids.Grid(GatixGridKind::Relay).Rows[0].Addr = "2006";
    grids.ModbusTempToGrids(image, map);
    EXPECT_EQ(grids.Grid(GatixGridKind::Relay).Rows[0].Addr, "2006");
    // After a partial read an empty slot does not prove that the gateway has none, so the address
    // stays. With the full flag set, slot 3 being empty means that 2006 is unused and the address
    // is cleared.
    map.MBObjRdCfgFull = true;
    grids.ModbusTempToGrids(image, map);
    EXPECT_EQ(grids.Grid(GatixGridKind::Relay).Rows[0].Addr, "");
}

TEST_F(GatixGrids, ReceiverRowsFromTheDestinationList) {
    TTOLKElement* relay = Add(MakeDevice(0x2A0001, "R", {{24, 0}}));
    TTOLKElement* blind = Add(MakeDevice(0x2B0001, "B", {{2, 0}}));
    TTOLKElement* dimm = Add(MakeDevice(0x2C0001, "D", {{7, 0}, {3, 0}}));
    TTOLKElement* other = Add(MakeDevice(0x2D0001, "O", {{96, 0}}));
    TTOLKElement* empty = Add(MakeDevice(0x2E0001, "E", {}));
    // The same device under two texts gives two rows. A device with an object of type 96, or with
    // no objects, gives no receiver row.
    grids.InitModbusGrids({{"R (x)", relay}, {"B (x)", blind}, {"D (x)", dimm}, {"O", other}, {"E", empty}, {"R again", relay}});
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::Relay)), (std::vector<std::string>{"1|R (x)||", "2|R again||"}));
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::Roll)), std::vector<std::string>{"1|B (x)||"});
    EXPECT_EQ(grids.Grid(GatixGridKind::Dimm).Rows[0].Value, 0x022C0001);
    EXPECT_EQ(grids.Grid(GatixGridKind::Dimm).Rows[0].Prvek, dimm);
    EXPECT_EQ(Texts(grids.Grid(GatixGridKind::Button)), std::vector<std::string>{"|||"});
}

// A record counts when its sender is the gateway, the low half of byte 3 is 0x0D (0xFD passes as
// well), byte 8 is 0, and the state lies inside the limits: 2 and 5 are listed, 1 and 6 are not.
TEST(GatixDestList, RecordsThatTakeTheGatewaysDestinationMessage) {
    struct Case {
        int32_t sender;
        uint8_t byte3, byte8;
        int32_t state;
        bool listed;
    };
    const Case cases[] = {
        {0x300000, 0x0D, 0, 2, true},  {0x300000, 0xFD, 0, 5, true},  {0x300000, 0x0D, 0, 1, false},
        {0x300000, 0x0D, 0, 6, false}, {0x300000, 0x0C, 0, 3, false}, {0x300000, 0x0D, 1, 3, false},
        {0x300001, 0x0D, 0, 3, false},
    };
    for (const Case& c : cases) {
        TTOLKElements elements;
        auto device = MakeDevice(0x2A0001, "R", {{1, 0}});
        // The memory has to be in place before NewTxRec, which makes the 16-byte record in it.
        device->MemTx.Mem.assign(64, 0xFF);
        device->MemTx.Length = 64;
        TTOLKTxRec* rec = device->NewTxRec(16, c.sender);
        ASSERT_NE(rec, nullptr);
        rec->Data()[3] = c.byte3;
        rec->Data()[8] = c.byte8;
        rec->State = c.state;
        // The record is filled in before the move, since the local device pointer is empty
        // afterwards; added is what the list item is compared with.
        TTOLKElement* added = elements.Add(std::move(device));
        const std::vector<GatixDestItem> list = FillDestList(elements, 0x300000);
        ASSERT_EQ(list.size(), c.listed ? 1u : 0u) << std::hex << c.sender << " " << int{c.byte3} << " " << c.state;
        if (c.listed) {
            EXPECT_EQ(list[0].Text, "R (Type)");
            EXPECT_EQ(list[0].Prvek, added);
        }
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
