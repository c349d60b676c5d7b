/*
 * Checks a channel of the single-board gateway from the project object to its points, its line and
 * its place in the channel list. UpdateDataFromObj fills the four configuration words and puts a
 * value type in each of the six slots; PIDsDefine then creates points and replaces types by PIDs.
 * A slot therefore holds either a small type number or a PID, and freeing, encoding and decoding
 * all depend on that. The list tests cover row numbers, which may have gaps, and the search by
 * address or row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/sbcgate_pid.h"
#include "core/devices/gateways/sbcgate_z9ch.h"
#include "core/devices/gateways/sbcgate_tsv.h"
#include "core/model/element.h"
#include "core/model/object.h"

namespace VORNA_UNITY_ID {

namespace {

// A device whose channel reports the message type and object type the test gives.
class ChannelDevice : public TTOLKElement {
public:
    int32_t DejTyp(const TTOLKObject*, bool ObjMsgType) override { return ObjMsgType ? objType : msgType; }
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override {
        // Records which label flags the channel asked for, so that a test can check the call and
        // not only the text.
        asked = Popis && !PreEn && PreAuto;
        return "Čidlo " + std::to_string(LabelID);
    }
    int32_t msgType = 6;
    int32_t objType = 80;
    bool asked = false;
};

// A device with one channel (object 2, own ID 0x3A1235).
struct Fixture {
    // The channel points to the device as its parent, and the device is declared first so that it
    // outlives the channel.
    Fixture(int32_t msgType, int32_t objType) {
        device.ID = 0x3A1233;
        device.msgType = msgType;
        device.objType = objType;
        channel.Parent = &device;
        channel.Index = 2;
        channel.ID = 0x3A1235;
    }
    // The channel filled from the object with its default points.
    TSBCGATEZ9CH& Define() {
        // The order matters: the first call writes the value types that the second one needs to
        // choose the PIDs.
        z9.UpdateDataFromObj(&channel);
        z9.PIDsDefine(points, kSbcgateDrvZ9CH);
        return z9;
    }
    ChannelDevice device;
    TTOLKObject channel;
    TSBCGATEZ9CH z9;
    TSBCGATEPIDList points;
};

// "name/type" of each slot: the point's prefix and value type, or the slot's value.
std::string Slots(const TSBCGATEZ9CH& z9, const TSBCGATEPIDList& points) {
    // Values up to kSbcgateMaxSlotType are types and are shown as they are. Larger ones are PIDs
    // and are looked up; a PID without a point is also shown as a number.
    std::string text;
    for (uint16_t slot : z9.PIDs) {
        if (!text.empty()) text += ' ';
        const TSBCGATEPID* point = slot > kSbcgateMaxSlotType ? points.Search(slot) : nullptr;
        text += point ? point->PrefixName + "/" + std::to_string(point->ValueType) : std::to_string(slot);
    }
    return text;
}

TEST(SbcgateZ9chTest, ChannelFromAnObject) {
    Fixture f(6, 80);
    f.z9.UpdateDataFromObj(nullptr);
    EXPECT_EQ(f.z9.Kanal, nullptr);

    f.z9.UpdateDataFromObj(&f.channel);
    EXPECT_EQ(f.z9.Prvek, &f.device);
    EXPECT_EQ(f.z9.Kanal, &f.channel);
    // Channel index 2 in the top byte, above the device ID 0x3A1233.
    EXPECT_EQ(f.z9.Cfg[0], 0x023A1233u);
    // 0x10 plus message type 6 makes the top byte 0x16, above the channel's own ID.
    EXPECT_EQ(f.z9.Cfg[1], 0x163A1235u);
    EXPECT_EQ(f.z9.Cfg[2], 0u);
    // Object type 80 is 0x50 and fills the top byte.
    EXPECT_EQ(f.z9.Cfg[3], 0x5000858Fu);
    EXPECT_EQ(f.z9.Popis, "Čidlo 2");
    EXPECT_TRUE(f.device.asked) << "the label with description and auto prefix, without the English one";
    EXPECT_EQ(f.z9.PIDs, (std::array<uint16_t, 6>{1, 1, 2, 0, 3, 1}));

    const struct {
        int32_t msgType;
        uint32_t cfg1;
        std::array<uint16_t, 6> slots;
    } cases[] = {
        // Without a usable message type Cfg[1] is 0, which reads as message type 0.
        {-1, 0, {1, 1, 3, 3, 3, 3}},
        {0, 0x103A1235, {1, 1, 3, 3, 3, 3}},
        {2, 0x123A1235, {1, 3, 3, 9, 9, 9}},
        {4, 0x143A1235, {1, 1, 2, 2, 9, 9}},
        {5, 0x153A1235, {1, 1, 1, 0, 3, 9}},
        {7, 0x173A1235, {1, 0, 0, 0, 0, 0}},
        {13, 0, {1, 1, 3, 3, 3, 3}},
        {14, 0x1E3A1235, {1, 0, 0, 0, 0, 0}},
        {15, 0, {1, 1, 3, 3, 3, 3}},
    };
    for (const auto& c : cases) {
        Fixture g(c.msgType, 0x1FF);
        // The 9 marks slots that the update doesn't write. Message type 2 sets three slots and
        // leaves three 9s, while type 7 writes all six.
        g.z9.PIDs.fill(9);
        g.z9.UpdateDataFromObj(&g.channel);
        EXPECT_EQ(g.z9.Cfg[1], c.cfg1) << c.msgType;
        // 0x1FF keeps only its low seven bits, 0x7F.
        EXPECT_EQ(g.z9.Cfg[3], 0x7F00858Fu) << "seven bits of object type";
        EXPECT_EQ(g.z9.PIDs, c.slots) << c.msgType;
    }
}

// Of the slot types 1, 1, 2, 0, 3, 1 four become points. Slot 3 has type 0 and slot 5 keeps its
// bare 1, which is a type and not a PID.
TEST(SbcgateZ9chTest, TemperatureSensorGetsItsDefaultPoints) {
    Fixture f(6, 80);
    TSBCGATEZ9CH& z9 = f.Define();
    EXPECT_EQ(Slots(z9, f.points), "Status/1 CState/1 Teplota/2 0 Valid /3 1");
    EXPECT_EQ(f.points.Count(), 4);

    const TSBCGATEPID* temp = f.points.Search(z9.PIDs[2]);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->PID, 20000);
    EXPECT_EQ(temp->PostFixName, "°C");
    EXPECT_EQ(temp->RW, "R");
    EXPECT_EQ(temp->OwnerMask, kSbcgateDrvZ9CH);
    EXPECT_EQ(temp->ChangeMask, 0);
    EXPECT_TRUE(temp->Defined);
    ASSERT_NE(temp->OHItem, nullptr);
    std::string line;
    temp->OHItem->EncodeTSVLine(line, "OHI");
    // The point is read only, so the read PID is 20000 and the write PID 0. In the name
    // RF3A1233t2c, 3A1233 is the device ID, 2 the channel index and c the third slot.
    EXPECT_EQ(line, "OHI\t1\t20000\t0\tNumber\tRF3A1233t2c\tTeplota [%.1f °C]\ttemperature\t\t*");
    temp->OHItem->EncodeTSVLine(line, "OHILINE");
    EXPECT_EQ(line, "OHILINE\tNumber  RF3A1233t2c       \"Teplota [%.1f °C]\"  <temperature>  "
                    "{exec=\"<[/etc/bexgate/qzcmd@@-bRrP@@20000:10000:]\"}");
    for (size_t slot : {0, 1, 4}) EXPECT_EQ(f.points.Search(z9.PIDs[slot])->OHItem, nullptr) << slot;
}

// In this table an item, where there is one, sits on slot 2, hence the c at the end of its name.
// An object type without its own entry, such as 84, gets a plain "Value" point and no item.
TEST(SbcgateZ9chTest, DefaultPointsByMessageTypeAndUnit) {
    const struct {
        int32_t msgType;
        int32_t unit;
        const char* slots;
        const char* itemLine;  // "OHI" line of the one item, "" when none
    } cases[] = {
        {0, 0, "Status/1 Buttons/1 On1/3 Off1/3 On2/3 Off2/3",
         "OHI\t1\t30000\t0\tContact\tRF3A1233t2c\tOn1 [%d %%]\t\t\t*"},
        {2, 0, "Status/1 On1/3 On2/3 CState/1 0 0", ""},
        {4, 0, "Status/1 CState/1 Level 1/2 Level 2/2 0 0",
         "OHI\t1\t20000\t0\tDimmer\tRF3A1233t2c\tVystup č.1 [%d %%]\tslider\t\t*"},
        {5, 0, "Status/1 CState/1 Value /1 0 Valid /3 0", ""},
        {6, 81, "Status/1 CState/1 Vlhkost/2 0 Valid /3 1",
         "OHI\t1\t20000\t0\tNumber\tRF3A1233t2c\tVlhkost [%.1f _proc]\t\t\t*"},
        {6, 82, "Status/1 CState/1 Obsah CO2/2 0 Valid /3 1",
         "OHI\t1\t20000\t0\tNumber\tRF3A1233t2c\tObsah CO2 [%.0f ppm]\t\t\t*"},
        {6, 83, "Status/1 CState/1 Osvětlení/2 0 Valid /3 1",
         "OHI\t1\t20000\t0\tNumber\tRF3A1233t2c\tOsvětlení [%.0f lux]\t\t\t*"},
        {6, 84, "Status/1 CState/1 Value/2 0 Valid /3 1", ""},
        {7, 0, "Status/1 0 0 0 0 0", ""},
    };
    for (const auto& c : cases) {
        Fixture f(c.msgType, c.unit);
        f.Define();
        EXPECT_EQ(Slots(f.z9, f.points), c.slots) << c.msgType << "/" << c.unit;
        std::string items;
        for (const TSBCGATEPID* p = f.points.First(); p; p = p->Next()) {
            // EncodeTSVLine replaces the text, so items ends with the line of the last item in PID
            // order, or stays empty when no point has one.
            if (p->OHItem) p->OHItem->EncodeTSVLine(items, "OHI");
        }
        EXPECT_EQ(items, c.itemLine) << c.msgType << "/" << c.unit;
    }
    Fixture units(6, 82);
    units.Define();
    EXPECT_EQ(units.points.Search(units.z9.PIDs[2])->PostFixName, "ppm");
}

// The whole bool range is taken, and with it the list is at its limit. PIDsDefine can add nothing,
// so the slots keep type 3 and can still be told from PIDs.
TEST(SbcgateZ9chTest, SlotsKeepTheirTypeWhenNoPIDIsFree) {
    Fixture f(0, 0);
    for (int32_t pid = 39999; pid >= 30000; --pid) {
        auto point = std::make_unique<TSBCGATEPID>();
        point->Init(pid, -1);
        f.points.Insert(std::move(point));
    }
    f.Define();
    EXPECT_EQ(f.z9.PIDs[2], kSbcgateBool);
    EXPECT_EQ(f.z9.PIDs[5], kSbcgateBool);
    EXPECT_EQ(f.points.Count(), kSbcgateWalkLimit);
}

// With typeStore a slot goes back to a value type, so points can be defined again; without it the
// slots become 0. PID 12345 has no point, yet gives type 1. The bare type 1 in slot 5 stays with
// typeStore and is cleared without it.
TEST(SbcgateZ9chTest, FreeingTheSlots) {
    for (bool typeStore : {true, false}) {
        Fixture f(6, 80);
        f.Define();
        f.z9.PIDs[3] = 12345;  // a PID of no point
        // A point that no slot refers to, which the freeing must leave in the list.
        f.points.InsertNewPID(-1, 10500);
        f.z9.PIDsFree(f.points, typeStore);
        const std::array<uint16_t, 6> expected = typeStore ? std::array<uint16_t, 6>{1, 1, 2, 1, 3, 1}
                                                           : std::array<uint16_t, 6>{};
        EXPECT_EQ(f.z9.PIDs, expected)
            << typeStore;
        EXPECT_EQ(f.points.Count(), 1) << "only the point of no slot stays";
    }
}

// Slots 0 to 5 give the letters a to f, so the six names of one channel differ. The top byte 0x0F
// shows as 7 in the name. The form with r ends in the low 16 bits of Cfg[2]: 0xFFFF0012 gives
// 0012.
TEST(SbcgateZ9chTest, UniqueNames) {
    TSBCGATEZ9CH z9;
    z9.Cfg = {0x0FABCDEF, 0x10000000, 0, 0};
    EXPECT_EQ(z9.GetUnicatePIDName(0), "RFABCDEFt7a");
    EXPECT_EQ(z9.GetUnicatePIDName(5), "RFABCDEFt7f");
    z9.Cfg = {0x00000001, 0x0FFFFFFF, 0xFFFF0012, 0};
    EXPECT_EQ(z9.GetUnicatePIDName(2), "RF000001r0c0012");
}

// Code 90 stands for ten value fields, four configuration words and six PIDs. With the key and the
// code that makes 12 fields, and a description adds a thirteenth.
TEST(SbcgateZ9chTest, ConfigurationLineRoundTrip) {
    TSBCGATEZ9CH z9;
    z9.Cfg = {0x023A1233, 0x163A1235, 0, 0x5000858F};
    z9.PIDs = {10000, 10001, 20000, 0, 30000, 1};
    std::string line;
    EXPECT_EQ(z9.EncodeTSVLine(line), 12);
    EXPECT_EQ(line, "z9ch\t90\t0x023A1233\t0x163A1235\t0x00000000\t0x5000858F\t10000\t10001\t20000\t0\t30000\t1");

    TSBCGATEZ9CH read;
    // The line has no description, so decoding must clear the old one.
    read.Popis = "old";
    // The result is Cfg[0] without its top four bits, while Cfg[0] itself keeps them.
    EXPECT_EQ(read.DecodeTSVLine(line), 0x023A1233);
    EXPECT_EQ(read.Cfg, z9.Cfg);
    EXPECT_EQ(read.PIDs, z9.PIDs);
    EXPECT_EQ(read.Popis, "");

    z9.Popis = "Čidlo\tkuchyň";
    EXPECT_EQ(z9.EncodeTSVLine(line), 13);
    // The "=" marks the description and is taken off when read. The tab becomes a blank, or the
    // text would fall into two fields.
    EXPECT_EQ(TSVGetField(line, 12, "", kSbcgateDelim), "=Čidlo kuchyň");
    read.DecodeTSVLine(line);
    EXPECT_EQ(read.Popis, "Čidlo kuchyň");

    // A long description is read up to 200 characters.
    z9.Popis = std::string(150, 'x') + std::string(100, 'y');
    z9.EncodeTSVLine(line);
    read.DecodeTSVLine(line);
    EXPECT_EQ(read.Popis, std::string(150, 'x') + std::string(50, 'y'));
}

// With code 7, three fields hold the six slots, two in each, the first in the low half: 0x27104E20
// gives 0x4E20 = 20000 and then 0x2710 = 10000. 65535 has an empty high half, so the last slot is
// 0.
TEST(SbcgateZ9chTest, ShortCodesPackTwoPIDsInAField) {
    TSBCGATEZ9CH z9;
    EXPECT_EQ(z9.DecodeTSVLine("z9ch\t7\t0x4A000001\t2\t3\t4\t0x27104E20\t$75307531\t65535\t=Packed"), 0x0A000001);
    EXPECT_EQ(z9.Cfg, (std::array<uint32_t, 4>{0x4A000001, 2, 3, 4}));
    EXPECT_EQ(z9.PIDs, (std::array<uint16_t, 6>{20000, 10000, 30001, 30000, 65535, 0}));
    EXPECT_EQ(z9.Popis, "Packed");

    // The code says how many fields hold values; what it leaves out is 0.
    EXPECT_EQ(z9.DecodeTSVLine("z9ch\t85\t1\t2\t3\t4\t10000\t20000\t=ignored\t=Desc"), 1);
    EXPECT_EQ(z9.PIDs, (std::array<uint16_t, 6>{10000, 0, 0, 0, 0, 0}));
    EXPECT_EQ(z9.Popis, "");
    EXPECT_EQ(z9.DecodeTSVLine("z9ch\t80\t1\t2\t3\t4\t=x"), 0);
    EXPECT_EQ(z9.Cfg, (std::array<uint32_t, 4>{}));
    EXPECT_EQ(z9.Popis, "") << "the field after no value fields is field 2";
}

// The key must match exactly, case included, and the code must be a known one. Otherwise the
// result is -1 and the channel stays as it was.
TEST(SbcgateZ9chTest, DecodingSurvivesAnyLine) {
    for (const char* bad : {"", "z9ch", "z9ch\t3", "z9ch\t-90", "z9ch\tx", "PID\t90\t1", "Z9CH\t90", "\tz9ch\t90"}) {
        TSBCGATEZ9CH z9;
        z9.Popis = "kept";
        z9.PIDs[0] = 7;
        EXPECT_EQ(z9.DecodeTSVLine(bad), -1) << bad;
        EXPECT_EQ(z9.Popis, "kept") << bad;
        EXPECT_EQ(z9.PIDs[0], 7) << bad;
    }
    TSBCGATEZ9CH z9;
    EXPECT_EQ(z9.DecodeTSVLine("z9ch\t95\t0xFFFFFFFF"), 0x0FFFFFFF) << "missing fields read as 0";
    EXPECT_EQ(z9.Cfg, (std::array<uint32_t, 4>{0xFFFFFFFF, 0, 0, 0}));
    // 70000 and -1 don't fit a slot and "x" is no number, so they become 0, while $FFFF is still
    // allowed as 65535. One bad field doesn't refuse the line.
    EXPECT_EQ(z9.DecodeTSVLine("z9ch\t90\tbad\t\t\t\t70000\t-1\t$FFFF\tx"), 0);
    EXPECT_EQ(z9.PIDs, (std::array<uint16_t, 6>{0, 0, 65535, 0, 0, 0})) << "no slot beyond 16 bits";
    EXPECT_EQ(z9.DecodeTSVLine("z9ch\t90\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t="), 1);
    EXPECT_EQ(z9.Popis, "");
}

// "row:device" of every channel in list order, checking the back links on the way.
std::string Rows(const TSBCGATEZ9CHList& list) {
    std::string text;
    const TSBCGATEZ9CH* prev = nullptr;
    for (const TSBCGATEZ9CH* node = list.First(); node; node = node->Next()) {
        EXPECT_EQ(node->Prev(), prev);
        prev = node;
        if (!text.empty()) text += ' ';
        text += std::to_string(node->RowIndex) + ":" + node->Popis;
    }
    return text;
}

std::unique_ptr<TSBCGATEZ9CH> Channel(const std::string& name, uint32_t cfg0 = 0) {
    auto node = std::make_unique<TSBCGATEZ9CH>();
    node->Popis = name;
    node->Cfg[0] = cfg0;
    return node;
}

// Row -1 appends, and an occupied row pushes the channels from there on down by one. Row 9 is past
// the end, so the gap after 4 stays.
TEST(SbcgateZ9chTest, ChannelListRows) {
    TSBCGATEZ9CHList list;
    for (const char* name : {"A", "B", "C"}) list.Insert(Channel(name), -1);
    EXPECT_EQ(Rows(list), "1:A 2:B 3:C");
    list.Insert(Channel("N"), 2);
    EXPECT_EQ(Rows(list), "1:A 2:N 3:B 4:C");
    list.Insert(Channel("Z"), 9);
    EXPECT_EQ(Rows(list), "1:A 2:N 3:B 4:C 9:Z") << "a row past the end keeps its number";

    // A goes in front of the channel that was in row 4, and since its own row closes up, it ends
    // in row 3 and C stays in 4.
    EXPECT_EQ(list.Move(list.Find(0, 1), 4), 1);
    EXPECT_EQ(Rows(list), "1:N 2:B 3:A 4:C 9:Z");
    EXPECT_EQ(list.Move(list.Find(0, 4), 1), 1);
    EXPECT_EQ(Rows(list), "1:C 2:N 3:B 4:A 9:Z");
    // Row 0 means the end: the rows after N move up, so Z goes from 9 to 8, and N follows as 9.
    EXPECT_EQ(list.Move(list.Find(0, 2), 0), 1);
    EXPECT_EQ(Rows(list), "1:C 2:B 3:A 8:Z 9:N");

    std::unique_ptr<TSBCGATEZ9CH> b = list.Delete(list.Find(0, 2));
    // A channel taken out belongs to the caller and has no row.
    EXPECT_EQ(b->RowIndex, -1);
    EXPECT_EQ(Rows(list), "1:C 2:A 7:Z 8:N");
    TSBCGATEZ9CHList other;
    EXPECT_EQ(other.Delete(list.First()), nullptr);
    // A channel of another list isn't moved; 0 reports this, as 1 reports a move.
    EXPECT_EQ(other.Move(list.First(), 1), 0);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.ClearAll(), 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
}

// With an object address, a row other than 0 is a second condition: B is in row 2, so asking for
// it in row 3 gives null. With 0 or -1 in place of the address the row alone decides, and row 0
// then gives the first channel.
TEST(SbcgateZ9chTest, FindByObjectAddressAndRow) {
    TSBCGATEZ9CHList list;
    list.Insert(Channel("A", 0x013A1233), -1);
    list.Insert(Channel("B", 0x023A1233), -1);
    list.Insert(Channel("C", 0x133A1233), -1);
    EXPECT_EQ(list.Find(ObjectAddress(0x3A1233, 2), 0)->Popis, "B");
    EXPECT_EQ(list.Find(ObjectAddress(0x3A1233, 2), 2)->Popis, "B");
    EXPECT_EQ(list.Find(ObjectAddress(0x3A1233, 2), 3), nullptr);
    EXPECT_EQ(list.Find(0x023A1233, 0), nullptr) << "no object address";
    EXPECT_EQ(list.Find(0, 3)->Popis, "C");
    EXPECT_EQ(list.Find(-1, 0)->Popis, "A");
    EXPECT_EQ(list.Find(0, 4), nullptr);
    EXPECT_EQ(list.Find(ObjectAddress(0x3A1233, 3), 0)->Popis, "C") << "bits 28-31 are not compared";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
