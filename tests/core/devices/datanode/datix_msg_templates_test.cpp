/*
 * Checks the list of ready-made messages, whose items carry their bytes as hex digits inside their
 * own text. AddMsgTemplateItem writes such an item, and ApplyMsgTemplateItem looks one up by key,
 * decodes the part behind the "#WD:" mark and rewrites the record with it. It returns the new
 * record length, or -1 with the record left as it was.
 */
#include "core/devices/datanode/datix_msg_templates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/model/cfg_record.h"

namespace VORNA_UNITY_ID {

namespace {

// Copies by iterators, so zero bytes inside the data are kept.
std::string DataOf(const TTOLKCfgRecord& rec) { return std::string(rec.iData.begin(), rec.iData.end()); }

// Starts with a long header and 230 data bytes, so leftovers show if applying an item does not
// shrink the record.
TTOLKCfgRecord::Head LongTemplate() {
    auto rec = std::make_unique<TTOLKCfgRecord>();
    rec->SetRecType(kDatixRecTxMsg, false, 8, 230);
    return rec;
}

}  // namespace

TEST(DatixMsgTemplates, BuiltInItemsWriteTheirBytes) {
    const std::vector<ComboListItem> items = DatixMsgTemplateItems(nullptr, true);
    ASSERT_EQ(items.size(), 12u);
    // The 36 blanks separate the visible name from the coded part. Behind the mark come the header
    // digits and the data digits, each after a "#"; here the header is empty, so two "#" stand
    // together.
    EXPECT_EQ(items[1].text, "Hello World!" + std::string(36, ' ') + "#WD:##48656C6C6F20576F726C6421");
    EXPECT_EQ(DatixMsgTemplateItems(nullptr, false).size(), 3u);

    struct Case {
        int32_t key;
        std::string data;
    };
    // Letters such as b, e and d are written as escapes where they follow one, because as hex
    // digits they would be read into it. The string with zero bytes needs its length of 6 stated.
    const Case cases[] = {
        {kDatixMsgTemplateEpson, "LAMP?\r\n"},
        {kDatixMsgTemplateCzech, "(CZ)P\xF8\xEDli\x9A \x9Elu\x9Do\x75\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 \xF3\x64y."},
        {kDatixMsgTemplateNec, std::string("\x03\x94\0\0\0\x97", 6)},
        {10007, "\r*Itim=?#\r"},
        {kDatixMsgTemplateNone, ""},
    };
    for (const Case& c : cases) {
        const TTOLKCfgRecord::Head head = LongTemplate();
        TTOLKCfgRecord& rec = *head;
        const int32_t length = ApplyMsgTemplateItem(items, c.key, &rec);
        EXPECT_EQ(rec.GetHeaderLen(), 1) << c.key;
        EXPECT_EQ(DataOf(rec), c.data) << c.key;
        // Without header bytes the record is 1 for the header length, 1 more, and the data: the 7
        // bytes of "LAMP?\r\n" give 9.
        EXPECT_EQ(length, 2 + static_cast<int32_t>(c.data.size())) << c.key;
        EXPECT_EQ(rec.GetRecType(), kDatixRecTxMsg);
    }
}

TEST(DatixMsgTemplates, FailuresLeaveTheRecord) {
    std::vector<ComboListItem> items = DatixMsgTemplateItems(nullptr, false);
    // The first item has no "#WD:" mark, and the second has the mark but not the second "#" that
    // separates header from data.
    items.push_back({"no mark #0102", 50});
    items.push_back({"one hash #WD:0102", 51});
    const TTOLKCfgRecord::Head head = LongTemplate();
    TTOLKCfgRecord& rec = *head;
    for (const int32_t key : {10004, 50, 51, -1}) {
        EXPECT_EQ(ApplyMsgTemplateItem(items, key, &rec), -1) << key;
        // The lengths from LongTemplate, 239 in all, show that nothing was resized before the
        // failure.
        EXPECT_EQ(rec.iRecLen, 1 + 8 + 230) << key;
    }
    EXPECT_EQ(ApplyMsgTemplateItem(items, 1, nullptr), -1);
}

TEST(DatixMsgTemplates, AddReplacesByKeyAndCarriesHeaderBytes) {
    std::vector<ComboListItem> items = DatixMsgTemplateItems(nullptr, false);
    // A leading "#" marks a text as hex digits; without it, as in "hi" below, the characters
    // themselves are stored. A new key goes to the end and its index is returned, while a known
    // key is replaced in place, so the list grows by only one.
    EXPECT_EQ(AddMsgTemplateItem(items, 77, "burst", "#4142", "#0205"), 3);
    EXPECT_EQ(AddMsgTemplateItem(items, 1, "again", "hi", ""), 1);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].text, "again" + std::string(36, ' ') + "#WD:##6869");

    const TTOLKCfgRecord::Head head = LongTemplate();
    TTOLKCfgRecord& rec = *head;
    // Two header bytes give a header length of 3, then 1 more and two data bytes, 6 in all.
    EXPECT_EQ(ApplyMsgTemplateItem(items, 77, &rec), 3 + 1 + 2);
    EXPECT_EQ(rec.GetHeaderLen(), 3);
    EXPECT_EQ(rec.GetHeaderData(0, -1), 2);
    EXPECT_EQ(rec.GetHeaderData(1, -1), 5);
    EXPECT_EQ(DataOf(rec), "AB");

    // More header bytes than a record has room for stop at 14; more data at 125 bytes.
    AddMsgTemplateItem(items, 78, "big", "#" + std::string(400, 'A'), "#" + std::string(40, '1'));
    // The 400 digits are 200 data bytes, cut at 125, and the 40 digits are 20 header bytes, cut at
    // 14, so the length is 15 + 1 + 125 = 141.
    EXPECT_EQ(ApplyMsgTemplateItem(items, 78, &rec), 15 + 1 + 125);
    EXPECT_EQ(rec.GetHeaderLen(), 15);
}

}  // namespace VORNA_UNITY_ID
