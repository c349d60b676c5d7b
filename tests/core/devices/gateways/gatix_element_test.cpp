/*
 * Checks the linked list of gateway elements and the configuration words each element carries. The
 * list owns its nodes: Insert takes one over and returns a plain pointer, and Delete hands
 * ownership back. Row numbers are counted separately for each type, while the links run through
 * nodes of all types, so a row is unique only together with its type. An element's type and index
 * must be set before a register map can give it addresses and a block size. With these, its words
 * are copied to and from a register image, and both sides must stay within their bounds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_element.h"
#include "core/model/element.h"
#include "tests/core/devices/gateways/gatix_test_maps.h"

namespace VORNA_UNITY_ID {

namespace {

// The default index -1 is also what a fresh element holds, meaning no index. The caller owns the
// node until Insert takes it.
std::unique_ptr<TGatixElement> Node(int32_t type, const std::string& name, int32_t index = -1) {
    auto node = std::make_unique<TGatixElement>();
    node->MBType = type;
    node->MBIndex = index;
    node->Popis = name;
    return node;
}

// "name:row" of every node in list order, checking the back links on the way.
std::string Rows(const TGatixElementList& list) {
    std::string text;
    const TGatixElement* prev = nullptr;
    for (const TGatixElement* node = list.First(); node; node = node->Next()) {
        // Comparing each back link with the node just passed catches an insert or delete that
        // repaired only one direction of the chain.
        EXPECT_EQ(node->Prev(), prev) << node->Popis;
        prev = node;
        if (!text.empty()) text += ' ';
        text += node->Popis + ":" + std::to_string(node->RowIndex);
    }
    return text;
}

// A, B, C, D of type 3 in rows 1..4.
void AddFour(TGatixElementList& list) {
    // Row 0 asks for appending, so the nodes get rows 1 to 4 from the list itself.
    for (const char* name : {"A", "B", "C", "D"}) list.Insert(Node(3, name), 0);
}

TEST(GatixElementListTest, AppendingGivesTheRowAfterTheTypesLast) {
    TGatixElementList list;
    AddFour(list);
    list.Insert(Node(5, "x"), 0);
    EXPECT_EQ(Rows(list), "A:1 B:2 C:3 D:4 x:1");
    EXPECT_EQ(list.Count(3), 4);
    EXPECT_EQ(list.Count(5), 1);
    // A type of 0 or -1 counts the nodes of all types: 4 of type 3 and 1 of type 5.
    EXPECT_EQ(list.Count(0), 5);
    EXPECT_EQ(list.Count(-1), 5);
    EXPECT_EQ(list.Count(7), 0);
}

TEST(GatixElementListTest, MovePutsTheNodeBeforeTheNodeThatHeldTheRow) {
    TGatixElementList list;
    AddFour(list);
    // B goes in front of D, which held row 4. As B has left row 2, C moves up to 2, B gets 3 and D
    // keeps 4, so the moved node does not end in the row asked for.
    EXPECT_EQ(list.Move(list.FindRow(3, 2), 4), 1);
    EXPECT_EQ(Rows(list), "A:1 C:2 B:3 D:4");
    // Upwards the node does get the row asked for: C takes row 1 from A, and A moves down to 2.
    EXPECT_EQ(list.Move(list.FindRow(3, 2), 1), 1);
    EXPECT_EQ(Rows(list), "C:1 A:2 B:3 D:4");
    // To its own row, and below every row.
    list.Move(list.FindRow(3, 3), 3);
    EXPECT_EQ(Rows(list), "C:1 A:2 B:3 D:4");
    list.Move(list.FindRow(3, 1), 0);
    // Row 0 belongs to no node, so C goes behind the last one as row 4 and the others close up.
    EXPECT_EQ(Rows(list), "A:1 B:2 D:3 C:4");
}

// The new node is linked before the node of its type that holds the row, or the next higher one,
// and the later rows of that type go up by one: row 2 among 1 and 3 turns 3 into 4. Without such a
// node it goes to the end of the whole list. A row of 0 or less then becomes the type's last row
// plus 1 (5 gives 6), while a row above the others, such as 7, is kept with its gap.
TEST(GatixElementListTest, InsertIntoGapsAndBehindOtherTypes) {
    const struct {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> existing;  // type, row
        int32_t row;
        const char* expected;
    } cases[] = {
        {"row 2 among 1 and 3", {{3, 1}, {3, 3}}, 2, "t3:1 new:2 t3:4"},
        {"row 0 among 1 and 5", {{3, 1}, {3, 5}, {4, 1}, {4, 2}}, 0, "t3:1 t3:5 t4:1 t4:2 new:6"},
        {"row above every row", {{3, 1}, {4, 1}}, 7, "t3:1 t4:1 new:7"},
        {"row 1 before other types", {{4, 1}, {3, 1}}, 1, "t4:1 new:1 t3:2"},
        {"empty list", {}, 2, "new:2"},
        {"empty list, row 0", {}, -5, "new:1"},
        {"type without nodes", {{4, 3}}, 0, "t4:3 new:1"},
    };
    for (const auto& c : cases) {
        TGatixElementList list;
        for (const auto& [type, row] : c.existing) {
            // Insert numbers the rows without gaps, so the wanted row is written over the result
            // through the returned pointer.
            list.Insert(Node(type, "t" + std::to_string(type)), 0)->RowIndex = row;
        }
        TGatixElement* inserted = list.Insert(Node(3, "new"), c.row);
        EXPECT_EQ(Rows(list), c.expected) << c.what;
        // The row may differ from the one asked for, so the lookup uses the row the node really
        // got.
        EXPECT_EQ(list.FindRow(3, inserted->RowIndex), inserted) << c.what;
    }
}

TEST(GatixElementListTest, DeleteHandsTheNodeBackAndClosesTheGap) {
    TGatixElementList list;
    AddFour(list);
    list.Insert(Node(4, "x"), 0);
    std::unique_ptr<TGatixElement> b = list.Delete(list.FindRow(3, 2));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Popis, "B");
    // A node that left the list must not keep pointers to its old neighbours, which the list may
    // free.
    EXPECT_EQ(b->Next(), nullptr);
    EXPECT_EQ(b->Prev(), nullptr);
    EXPECT_EQ(Rows(list), "A:1 C:2 D:3 x:1");
    // The head moves when the first node goes.
    EXPECT_EQ(list.Delete(list.First())->Popis, "A");
    EXPECT_EQ(Rows(list), "C:1 D:2 x:1");
    // A node of no list or of another list is left alone.
    EXPECT_EQ(list.Delete(b.get()), nullptr);
    EXPECT_EQ(list.Move(b.get(), 1), 0);
    EXPECT_EQ(list.Delete(nullptr), nullptr);
    TGatixElementList other;
    TGatixElement* stranger = other.Insert(Node(3, "s"), 0);
    EXPECT_EQ(list.Delete(stranger), nullptr);
    EXPECT_EQ(Rows(other), "s:1");
    // A deleted node can go back in.
    list.Insert(std::move(b), 1);
    EXPECT_EQ(Rows(list), "B:1 C:2 D:3 x:1");
}

TEST(GatixElementListTest, FindsSortAndClear) {
    TGatixElementList list;
    // Rows 10 to 12 differ from the indexes 0 to 2, so a lookup that mixed up row and index would
    // show.
    for (int32_t i = 0; i < 3; ++i) list.Insert(Node(3, "t3", i), 0)->RowIndex = 10 + i;
    TGatixElement* first4 = list.Insert(Node(4, "t4", 5), 0);
    list.Insert(Node(4, "t4b", 0), 0);

    // Row 0 stands for the first node of the type, although its row is 10.
    EXPECT_EQ(list.FindRow(3, 0), list.First());
    EXPECT_EQ(list.FindRow(3, 11)->MBIndex, 1);
    EXPECT_EQ(list.FindRow(3, 4), nullptr);
    // Index 0 also means the first node of the type: t4 is found with its index 5, and not t4b,
    // whose index really is 0.
    EXPECT_EQ(list.FindIndex(4, 0), first4);
    EXPECT_EQ(list.FindIndex(4, 5), first4);
    EXPECT_EQ(list.FindIndex(4, 7), nullptr);
    EXPECT_EQ(list.FindIndex(9, -1), nullptr);
    EXPECT_EQ(list.First()->FindNext(4), first4);
    // FindNext looks only forward, and the nodes of type 3 all lie before this one.
    EXPECT_EQ(first4->FindNext(3), nullptr);

    // Type 0 sorts nothing here, so row 12 is still found afterwards. Sort(3, 0) then renumbers
    // 10, 11, 12 to 1, 2, 3 and returns the last row.
    EXPECT_EQ(list.Sort(0, 0), 0);
    EXPECT_EQ(list.FindRow(3, 12)->MBIndex, 2);
    EXPECT_EQ(list.Sort(3, 0), 3);
    EXPECT_EQ(Rows(list), "t3:1 t3:2 t3:3 t4:1 t4b:2");

    EXPECT_EQ(list.ClearAll(3), 0);
    EXPECT_EQ(Rows(list), "t4:1 t4b:2");
    // With the nodes before it freed, this one is the head, and a back link left over would point
    // to freed memory.
    EXPECT_EQ(first4->Prev(), nullptr);
    EXPECT_EQ(list.ClearAll(-1), 0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Count(0), 0);
}

TEST(GatixElementListTest, WalksFromTheHeadStopAfterTenThousandNodes) {
    TGatixElementList list;
    // Row i + 1 is above the rows so far, so the nodes stay in index order: index 9999 is the
    // 10000th node, the last one a walk reaches, and index 10000 lies behind the limit.
    for (int32_t i = 0; i < 10001; ++i) list.Insert(Node(1, "n", i), i + 1);
    EXPECT_EQ(list.Count(0), 10000);
    EXPECT_NE(list.FindIndex(1, 9999), nullptr);
    EXPECT_EQ(list.FindIndex(1, 10000), nullptr);
    // The list frees all of its nodes at the end, the unseen one too.
}

TEST(GatixElementListTest, RowNumbersNeverWrap) {
    TGatixElementList list;
    list.Insert(Node(3, "top"), INT32_MAX);
    list.Insert(Node(3, "one"), 1);
    list.Insert(Node(3, "last"), 0);
    // Making room for "one" would push "top" past INT32_MAX, and appending "last" would need the
    // row after it. Both stay at INT32_MAX, so two nodes can share a row at this limit.
    EXPECT_EQ(Rows(list), "one:1 top:" + std::to_string(INT32_MAX) + " last:" + std::to_string(INT32_MAX));
    TGatixElementList low;
    low.Insert(Node(3, "a"), 1)->RowIndex = INT32_MIN;
    low.Insert(Node(3, "b"), 0)->RowIndex = INT32_MIN;
    // Closing the gap would lower b's row below INT32_MIN, so it has to stay where it is.
    low.Delete(low.First());
    EXPECT_EQ(Rows(low), "b:" + std::to_string(INT32_MIN));
}

TEST(GatixElementTest, InitAndSetValue) {
    TGatixElement node;
    EXPECT_EQ(node.MBType, -1);
    EXPECT_EQ(node.MBIndex, -1);
    EXPECT_TRUE(node.MBConfigArray.empty());
    EXPECT_EQ(node.MBConfigDef(), 0);

    TTOLKElement device;
    // A given device makes InitElement leave the node untouched. The call without one returns -1
    // as well, so only the node's contents tell the two apart.
    EXPECT_EQ(node.InitElement(&device, 10, 1, 2, "dev"), -1);
    EXPECT_EQ(node.MBType, -1);
    EXPECT_TRUE(node.Popis.empty());

    EXPECT_EQ(node.InitElement(nullptr, 10, 0x12345678, -2, "curve"), -1);
    EXPECT_EQ(node.MBType, 10);
    EXPECT_EQ(node.Popis, "curve");
    EXPECT_EQ(node.MBConfigDef(), 0x12345678);
    EXPECT_EQ(node.MBConfigExtDef(), -2);
    // Each 32-bit value takes two words, high word first; -2 is 0xFFFFFFFE and so becomes 0xFFFF,
    // 0xFFFE.
    EXPECT_EQ(node.MBConfigArray, (std::vector<uint16_t>{0x1234, 0x5678, 0xFFFF, 0xFFFE}));

    TGatixElement other;
    EXPECT_EQ(other.VirtualSetValue(92, 3, "ch"), 0);
    // The type 92 and the value 3 fill the same two pairs, each in the low word.
    EXPECT_EQ(other.MBConfigArray, (std::vector<uint16_t>{0, 92, 0, 3}));
    EXPECT_EQ(other.Popis, "ch");
}

// Size 4 reads two words and size 2 reads one. Other sizes are a byte offset from the register,
// high byte first, with the sign ignored: {0, -1} and {0, 1} both give byte 1, 0x34. Byte 2 has to
// be asked for as -2, because 2 means a word. Reads not wholly inside the block give 0, and
// INT32_MIN and INT32_MAX must not overflow in the address arithmetic.
TEST(GatixElementTest, WordAndByteReadsCountBytesAsOnTheWire) {
    TGatixElement node;
    node.MBConfigArray = {0x1234, 0x5678};
    const struct {
        int32_t reg, size, value;
    } cases[] = {{0, 4, 0x12345678}, {0, 2, 0x1234}, {1, 2, 0x5678}, {0, 0, 0x12}, {0, 1, 0x34}, {0, -1, 0x34},
                 {0, -2, 0x56},      {0, 3, 0x78},   {0, -3, 0x78},  {1, 0, 0x56}, {1, 4, 0},    {2, 2, 0},
                 {1, -2, 0},         {0, 5, 0},      {-1, 2, 0},     {0, INT32_MIN, 0}, {INT32_MAX, 4, 0},
                 {INT32_MAX, -3, 0}};
    for (const auto& c : cases) EXPECT_EQ(node.GetMBConfigReg(c.reg, c.size), c.value) << c.reg << "/" << c.size;

    node.MBConfigArray = {0xFFFF, 0xFFFE};
    // A 32-bit read is signed, so 0xFFFFFFFE comes back as -2.
    EXPECT_EQ(node.GetMBConfigReg(0, 4), -2);
}

TEST(GatixElementTest, WordAndByteWritesKeepTheOtherByte) {
    const struct {
        int32_t reg, size, value;
        std::vector<uint16_t> words;
    } cases[] = {
        {1, -3, 0xAB, {0x1111, 0x2222, 0x33AB, 0}},
        {1, 0, 0x1AB, {0x1111, 0xAB22, 0x3333, 0}},
        {0, 1, 0xCD, {0x11CD, 0x2222, 0x3333, 0}},
        {0, 6, 0xEF, {0x1111, 0x2222, 0x3333, 0xEF00}},
        {0, 4, 0x0A0B0C0D, {0x0A0B, 0x0C0D, 0x3333, 0}},
        {3, 4, 0x0A0B0C0D, {0x1111, 0x2222, 0x3333, 0}},
        {2, 2, 0x12345, {0x1111, 0x2222, 0x2345, 0}},
        {-1, 2, 5, {0x1111, 0x2222, 0x3333}},
        {0, 9, 5, {0x1111, 0x2222, 0x3333, 0}},
        {INT32_MAX, 4, 5, {0x1111, 0x2222, 0x3333, 0}},
        {INT32_MAX, INT32_MIN, 5, {0x1111, 0x2222, 0x3333, 0}},
    };
    for (const auto& c : cases) {
        TGatixElement node;
        node.MBConfigArray = {0x1111, 0x2222, 0x3333};
        // The value comes back uncut even when nothing was stored, so the result does not tell
        // whether the write took place.
        EXPECT_EQ(node.SetMBConfigReg(c.reg, c.size, c.value), c.value);
        EXPECT_EQ(node.MBConfigArray, c.words) << c.reg << "/" << c.size;
    }
}

// The arguments are type, count, configuration offset and step, then data offset and step.
TZ9GatixCfgRegMap CurveMap() { return MapWithType(10, 2, 1000, 6, 2800, 2); }

TEST(GatixElementTest, AddressesComeFromTheMap) {
    const TZ9GatixCfgRegMap map = CurveMap();
    const struct {
        int32_t type, index, cfg, data;
        // An address is offset plus index times step: 1000 + 1 * 6 = 1006 and 2800 + 1 * 2 = 2802.
        // Index 2 is past the count of 2 and gets 0, but its block still grows to the type's step.
        size_t words;
    } cases[] = {{10, 0, 1000, 2800, 6}, {10, 1, 1006, 2802, 6}, {10, 2, 0, 0, 6}, {10, -1, 0, 0, 6},
                 {11, 0, 0, 0, 4},       {0, 0, 0, 0, 4},        {20, 0, 0, 0, 4}};
    for (const auto& c : cases) {
        TGatixElement node;
        node.MBType = c.type;
        node.MBIndex = c.index;
        // Starting from 77 shows that an element without a place in the map has its old addresses
        // set to 0.
        node.MBAddr = node.MBCfgAddr = 77;
        node.MBConfigArray.resize(4);
        EXPECT_EQ(node.UpdateMBData(map, false), c.cfg) << c.type << "/" << c.index;
        EXPECT_EQ(node.UpdateMBData(map, true), c.data) << c.type << "/" << c.index;
        EXPECT_EQ(node.MBCfgAddr, c.cfg);
        EXPECT_EQ(node.MBAddr, c.data);
        EXPECT_EQ(node.MBConfigArray.size(), c.words) << c.type << "/" << c.index;
    }

    // The block follows the map's step: it grows to it (at least 4 words) and shrinks to a step of 4 or more.
    TGatixElement node;
    node.MBType = 10;
    node.MBIndex = 0;
    TZ9GatixCfgRegMap other = map;
    const struct {
        int32_t step;
        size_t before, after;
    } sizes[] = {{2, 0, 4}, {2, 6, 6}, {8, 6, 8}, {5, 8, 5}, {0, 3, 3}, {-4, 8, 8}};
    for (const auto& s : sizes) {
        other.MBObj[10].ConfigStep = s.step;
        node.MBConfigArray.assign(s.before, 1);
        node.UpdateMBData(other, false);
        EXPECT_EQ(node.MBConfigArray.size(), s.after) << s.step << "/" << s.before;
        // The size field takes the map's step as it is, so it can differ from the block's real
        // length.
        EXPECT_EQ(node.MBCfgSize, s.step);
    }
    // A step longer than the register image grows the block to the image, no further.
    other.MBObj[10].ConfigStep = INT32_MAX;
    other.MBObj[10].ConfigOffset = 1;
    EXPECT_EQ(node.UpdateMBData(other, false), 1);
    // Without this limit the step would ask for over two thousand million words.
    EXPECT_EQ(node.MBConfigArray.size(), kGatixImageWords);
}

TEST(GatixElementTest, ConfigurationBlocksMoveBetweenTheNodeAndTheImage) {
    const TZ9GatixCfgRegMap map = CurveMap();
    auto image = std::make_unique<TGatixModbusTemp>();
    image->fill(0);
    // Eight registers are filled but the step is 6, so 0x106 and 0x107 must not turn up in the
    // node.
    for (uint16_t i = 0; i < 8; ++i) (*image)[1006 + i] = static_cast<uint16_t>(0x100 + i);

    TGatixElement node;
    node.MBType = 10;
    node.MBIndex = 1;
    EXPECT_EQ(node.ReadMBConfig(map, *image), 1006);
    EXPECT_EQ(node.MBConfigArray, (std::vector<uint16_t>{0x100, 0x101, 0x102, 0x103, 0x104, 0x105}));

    node.MBConfigArray = {1, 2, 3, 4, 5, 6};
    node.MBIndex = 0;
    EXPECT_EQ(node.WriteMBConfig(map, *image), 1000);
    // The registers on both sides, 999 and 1006, show that the write stays within 1000 to 1005.
    EXPECT_EQ((*image)[999], 0);
    EXPECT_EQ((*image)[1000], 1);
    EXPECT_EQ((*image)[1005], 6);
    EXPECT_EQ((*image)[1006], 0x100);

    node.MBIndex = 2;
    EXPECT_EQ(node.ReadMBConfig(map, *image), 0);
    EXPECT_EQ(node.WriteMBConfig(map, *image), 0);
    // The address 0 means no place here, so register 0 must not be read into the block.
    EXPECT_EQ(node.MBConfigArray, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));

    // Negative addresses stop both.
    TZ9GatixCfgRegMap below = map;
    below.MBObj[10].ConfigOffset = -100;
    node.MBIndex = 0;
    EXPECT_EQ(node.WriteMBConfig(below, *image), -100);
    EXPECT_EQ(node.ReadMBConfig(below, *image), -100);
}

TEST(GatixElementTest, BlocksReachingPastTheImageAreCutAtItsLastRegister) {
    auto image = std::make_unique<TGatixModbusTemp>();
    image->fill(7);
    TZ9GatixCfgRegMap map = MapWithType(12, 3, 65530, 4);
    // A reference into the map, so the offset and step set further down apply to the later calls.
    TZ9GatixMBECfg& zones = map.MBObj[12];

    TGatixElement node;
    node.MBType = 12;
    node.MBIndex = 1;  // registers 65534..65537
    node.MBConfigArray = {1, 2, 3, 4};
    EXPECT_EQ(node.WriteMBConfig(map, *image), 65534);
    EXPECT_EQ((*image)[65533], 7);
    EXPECT_EQ((*image)[65534], 1);
    EXPECT_EQ((*image)[65535], 2);
    (*image)[65534] = 9;
    EXPECT_EQ(node.ReadMBConfig(map, *image), 65534);
    // Only 65534 and 65535 exist in the image: 9 and 2 come from there, and 3 and 4 are the node's
    // old words.
    EXPECT_EQ(node.MBConfigArray, (std::vector<uint16_t>{9, 2, 3, 4}));

    node.MBIndex = 2;  // starts beyond the image
    // The address is returned even when nothing can be copied, so it does not prove that a
    // transfer took place.
    EXPECT_EQ(node.WriteMBConfig(map, *image), 65538);
    EXPECT_EQ(node.ReadMBConfig(map, *image), 65538);
    EXPECT_EQ(node.MBConfigArray, (std::vector<uint16_t>{9, 2, 3, 4}));

    // Words beyond the node's block are written as 0; a smaller image is cut at its own end.
    std::vector<uint16_t> small(1004, 5);
    zones.ConfigOffset = 1000;
    zones.ConfigStep = 6;
    node.MBIndex = 0;
    node.MBConfigArray = {1, 2};
    // The step asks for 1000 to 1005, and the image ends at 1003. Two words come from the node and
    // two are zero filled.
    EXPECT_EQ(node.WriteMBConfig(map, small), 1000);
    EXPECT_EQ(small, [] {
        std::vector<uint16_t> expected(1004, 5);
        expected[1000] = 1;
        expected[1001] = 2;
        expected[1002] = 0;
        expected[1003] = 0;
        return expected;
    }());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
