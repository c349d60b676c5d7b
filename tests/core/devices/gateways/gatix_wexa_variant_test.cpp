// The value set of a received- or transmitted-data object: typed texts, presets and the move
// between the words and a register image.
#include "core/devices/gateways/gatix_wexa_variant.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_element.h"

namespace VORNA_UNITY_ID {

namespace {

// Only the type and the data address are filled in; the other fields keep their defaults. The
// caller owns the node, and each test holds it in a local so that the pointer from get() stays
// valid while a set is bound to it.
std::unique_ptr<TGatixElement> Node(int32_t type, int32_t dataAddr) {
    auto node = std::make_unique<TGatixElement>();
    node->MBType = type;
    node->MBAddr = dataAddr;
    return node;
}

TEST(WexaVariant, TypedTextsAreStoredOrRefusedByColumn) {
    struct Case {
        int32_t column;
        bool hexEdit;
        std::string text;
        int32_t stored;  // 1 stored, 0 refused
        uint16_t word;   // the word afterwards (starts at 0x1234, column 10 at 3)
    };
    // Column 0 keeps the low four bits, so 0x1F becomes 15. Column 10 keeps the low two bits with
    // bit 0 forced on: $00 gives 1 and 6 (binary 110) gives 3. In column 1 an accepted number is
    // cut to 16 bits, so 70000 gives 4464, but 99999999999 is refused rather than cut.
    const Case cases[] = {
        {1, false, "-1", 1, 0xFFFF},
        {0, true, "#1F", 1, 15},
        {1, false, "abc", 0, 0x1234},
        {1, false, "0", 1, 0},
        {1, false, "00", 0, 0x1234},
        {10, true, "$00", 1, 1},
        {10, false, "6", 1, 3},
        {1, true, "1F", 0, 0x1234},   // a hex edit needs its prefix
        {1, false, "$7FFF", 1, 0x7FFF},  // the prefix makes any edit hexadecimal
        {1, false, "70000", 1, 70000 & 0xFFFF},
        {1, false, "", 0, 0x1234},
        {1, true, "#", 0, 0x1234},     // a lone prefix is no value yet
        {1, true, "#12G", 0, 0x1234},  // nor is a typo
        {1, false, "99999999999", 0, 0x1234},
        {11, false, "5", 0, 0},
    };
    for (const Case& c : cases) {
        TTOLKWexaVariant set(true);
        set.iData.fill(0x1234);
        set.iData[10] = 3;
        const int32_t result = set.SetValByString(c.column, c.hexEdit, c.text);
        EXPECT_EQ(result, c.stored) << c.column << " \"" << c.text << "\"";
        // Column 11 lies past the eleven words of iData, so it has a result to check but no word
        // to index.
        if (c.column < TTOLKWexaVariant::kWords) {
            // A refused text must leave the word at its start value, which differs in column 10.
            const uint16_t before = c.column == 10 ? 3 : 0x1234;
            EXPECT_EQ(set.iData[static_cast<size_t>(c.column)], result ? c.word : before) << c.column << " \"" << c.text << "\"";
        }
    }
}

TEST(WexaVariant, TextsShowHexAndSignedNumbers) {
    TTOLKWexaVariant set(true);
    set.iData[1] = 0xFFFF;
    set.iData[2] = 0x7FFF;
    EXPECT_EQ(set.GetValString(1, true), "#FFFF");
    // The decimal form reads the word as a signed 16-bit number, so 0xFFFF shows as -1 and 0x7FFF
    // is the largest positive value.
    EXPECT_EQ(set.GetValString(1, false), "-1");
    EXPECT_EQ(set.GetValString(2, false), "32767");
    EXPECT_EQ(set.GetValString(11, false), "");
    EXPECT_EQ(set.GetValString(-1, true), "");
    EXPECT_EQ(set.iData[10], 1) << "a new set transmits";
    // The init flag is bit 1 of word 10 and the transmit flag is bit 0, so setting the first turns
    // 1 into 3 and clearing it leaves the 1 in place.
    set.SetInitMessage(true);
    EXPECT_TRUE(set.InitMessage());
    EXPECT_EQ(set.iData[10], 3);
    set.SetInitMessage(false);
    EXPECT_EQ(set.iData[10], 1);
}

TEST(WexaVariant, ColumnsAndCountFollowTheBoundNode) {
    TTOLKWexaVariant received(false);
    TTOLKWexaVariant sent(true);
    const auto rdata = Node(18, 2700);
    const auto tdata = Node(19, 3200);
    const auto noData = Node(19, 0);
    EXPECT_EQ(received.getMBCount(), 0);
    // The result tells whether a new node was bound: 1 here, 0 when the same node is passed again.
    EXPECT_EQ(received.setGatixElement(rdata.get()), 1);
    EXPECT_EQ(received.setGatixElement(rdata.get()), 0) << "bound already";
    EXPECT_EQ(received.getMBCount(), 10);
    EXPECT_EQ(received.ColumnName(0), "error ");
    EXPECT_EQ(received.ColumnName(10), "");
    sent.setGatixElement(tdata.get());
    EXPECT_EQ(sent.getMBCount(), 11);
    EXPECT_EQ(sent.getFirstMBAddr(), 3200);
    EXPECT_EQ(sent.ColumnName(0), "Index ");
    EXPECT_EQ(sent.ColumnName(3), "Value_3 ");
    EXPECT_EQ(sent.ColumnName(10), "Transmit ");
    // A data address of 0 means there is no data block, so the count falls to 0 although the type
    // is still 19.
    sent.setGatixElement(noData.get());
    EXPECT_EQ(sent.getMBCount(), 0);
    // Unbinding returns 0 even though a node was bound, so 0 alone does not mean that the binding
    // stayed.
    EXPECT_EQ(sent.setGatixElement(nullptr), 0);
    EXPECT_EQ(sent.getFirstMBAddr(), 0);
}

TEST(WexaVariant, CreateTxDataKeepsTheFlagsAndCountsTheRegisters) {
    TTOLKWexaVariant set(false);
    const auto rdata = Node(18, 2700);
    set.setGatixElement(rdata.get());
    // Only bits 0 and 1 survive, and bit 0 is forced on: 0xFFF4 ends in binary 00 and becomes 1,
    // while 2 becomes 3.
    set.iData[10] = 0xFFF4;
    EXPECT_EQ(set.CreateTxData(), 10);
    EXPECT_EQ(set.iData[10], 1);
    set.iData[10] = 2;
    set.CreateTxData();
    EXPECT_EQ(set.iData[10], 3);
}

TEST(WexaVariant, ImportAndExportMoveTheBlockWithinTheImage) {
    std::vector<uint16_t> image(65536, 0);
    for (int i = 0; i < 11; ++i) image[static_cast<size_t>(3200 + i)] = static_cast<uint16_t>(100 + i);
    TTOLKWexaVariant set(true);
    // The nonzero fill shows that an import without a node clears the words instead of keeping old
    // values.
    set.iData.fill(7);
    EXPECT_EQ(set.ImportRegData(image), 0) << "nothing bound";
    EXPECT_EQ(set.iData, (std::array<uint16_t, 11>{}));

    const auto tdata = Node(19, 3200);
    set.setGatixElement(tdata.get());
    EXPECT_EQ(set.ImportRegData(image), 1);
    EXPECT_EQ(set.iData[0], 100);
    EXPECT_EQ(set.iData[10], 110);

    // With false the words go to the start of the vector; with true they go to the node's address
    // in a full image, so word 5 lands at 3205.
    std::vector<uint16_t> words(11, 0);
    EXPECT_EQ(set.ExportRegData(words, false), 1);
    EXPECT_EQ(words[10], 110);
    std::vector<uint16_t> copy(65536, 0);
    set.ExportRegData(copy, true);
    EXPECT_EQ(copy[3205], 105);

    // A block at the image's end is cut there, in both directions.
    const auto last = Node(19, 65530);
    // The image has 65536 words, so from 65530 only words 0 to 5 fit. Word 10 must then read 0,
    // not the 110 left by the import before.
    set.setGatixElement(last.get());
    EXPECT_EQ(set.ImportRegData(image), 1);
    EXPECT_EQ(set.iData[10], 0);
    EXPECT_EQ(set.ExportRegData(copy, true), 1);
}

TEST(WexaVariant, PresetsSetTheIndexClearOrLoadTheTestPatterns) {
    TTOLKWexaVariant set(true);
    set.iData.fill(9);
    EXPECT_FALSE(set.ApplyPreset(0));
    EXPECT_EQ(set.iData[0], 9);
    EXPECT_TRUE(set.ApplyPreset(31));
    EXPECT_EQ(set.iData[0], 15);
    EXPECT_EQ(set.iData[1], 9) << "an index preset leaves the values";
    // Words 1 and 9 are the two ends of the value range; word 10 lies outside it and keeps its 9.
    set.ApplyPreset(256);
    EXPECT_EQ(set.iData[1], 0);
    EXPECT_EQ(set.iData[9], 0);
    EXPECT_EQ(set.iData[10], 9) << "the flags are no value";
    set.ApplyPreset(512);
    EXPECT_EQ(set.iData[3], 51);
    EXPECT_EQ(set.iData[9], 65535);
    set.ApplyPreset(768);
    EXPECT_EQ(set.iData[1], 30292);
    EXPECT_EQ(set.iData[9], 5);
    EXPECT_EQ(TTOLKWexaVariant::Presets().front().value, 0);
    EXPECT_STREQ(TTOLKWexaVariant::Presets()[5].text, "Test 2");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
