/*
 * Checks the editing copy of a message record: FromRecord takes over header bytes, data, disabled
 * flag and note, the copy is changed, and StoreTo writes it back to the same record. Storing works
 * out the header length again from the last header byte that is not zero and cuts the data at 230
 * bytes. Changes to the copy reach the record only through StoreTo, so the tests store before they
 * look at the record.
 */
#include "core/devices/datanode/datix_msg_shadow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/model/cfg_record.h"

namespace VORNA_UNITY_ID {

namespace {

// The header length counts one more than the header bytes given, hence the + 1. SetRecType sets
// both lengths, so it comes before the bytes are filled in. The caller owns the record.
TTOLKCfgRecord::Head TxTemplate(std::vector<uint8_t> header, const std::string& data) {
    auto rec = std::make_unique<TTOLKCfgRecord>();
    rec->SetRecType(kDatixRecTxMsg, false, static_cast<int32_t>(header.size()) + 1, static_cast<int32_t>(data.size()));
    for (size_t i = 0; i < header.size(); ++i) rec->SetHeaderData(static_cast<int32_t>(i), header[i]);
    for (size_t i = 0; i < data.size(); ++i) rec->SetData(static_cast<int32_t>(i), static_cast<uint8_t>(data[i]));
    return rec;
}

}  // namespace

TEST(DatixMsgShadow, HeaderRunsToItsLastNonZeroByte) {
    struct Case {
        int index;  // -1: all zero
        int headerLen;
    };
    // With the last non-zero byte at index 3, four header bytes are kept and the length is 4 + 1 =
    // 5; the record length is then 5 + 1 + 2 = 8. A header of zeros keeps length 1.
    for (const Case c : {Case{-1, 1}, Case{0, 2}, Case{3, 5}, Case{6, 8}, Case{13, 15}}) {
        const TTOLKCfgRecord::Head head = TxTemplate({1, 2, 3, 4, 5, 6, 7, 8}, "AB");
        TTOLKCfgRecord& rec = *head;
        TDatixMsgShadow shadow = TDatixMsgShadow::FromRecord(rec);
        // Removes the eight bytes taken over from the record, so that the byte set below alone
        // decides the length. The cases thus both shorten and lengthen the original header.
        shadow.ShadowHeader.fill(0);
        if (c.index >= 0) shadow.ShadowHeader[static_cast<size_t>(c.index)] = 5;
        ASSERT_TRUE(shadow.StoreTo(rec));
        EXPECT_EQ(rec.GetHeaderLen(), c.headerLen) << c.index;
        EXPECT_EQ(rec.GetDataLen(), 2) << c.index;
        EXPECT_EQ(rec.iRecLen, c.headerLen + 1 + 2) << c.index;
        if (c.index >= 0) {
            EXPECT_EQ(rec.GetHeaderData(c.index, -1), 5);
        }
    }
}

TEST(DatixMsgShadow, CarriesDataFlagAndNoteBothWays) {
    const TTOLKCfgRecord::Head head = TxTemplate({0, 0, 9}, "old");
    TTOLKCfgRecord& rec = *head;
    rec.SetRecDisable(1);
    rec.Note = "projector";
    TDatixMsgShadow shadow = TDatixMsgShadow::FromRecord(rec);
    EXPECT_TRUE(shadow.MsgTypeTx);
    EXPECT_TRUE(shadow.ShadowDisabled);
    EXPECT_EQ(shadow.ShadowData, "old");
    EXPECT_EQ(shadow.ShadowHeader[2], 9);
    EXPECT_EQ(shadow.Note, "projector");

    // Ten bytes over the limit: StoreTo still succeeds and keeps the first 230.
    shadow.ShadowData = std::string(240, 'x');  // more than a template holds
    shadow.ShadowDisabled = false;
    shadow.Note = "beamer";
    ASSERT_TRUE(shadow.StoreTo(rec));
    EXPECT_EQ(rec.GetDataLen(), 230);
    EXPECT_FALSE(rec.IsDisabled());
    EXPECT_EQ(rec.GetRecType(), kDatixRecTxMsg);
    EXPECT_EQ(rec.Note, "beamer");
    // The header 0, 0, 9 ends at index 2, so its length is 4; the zeros in front of the 9 are
    // kept.
    EXPECT_EQ(rec.GetHeaderLen(), 4);
}

TEST(DatixMsgShadow, ReceiveFilterIsBothIndicesOrNone) {
    TTOLKCfgRecord rec;
    // A header length of 4 leaves room for the three bytes 0 to 2.
    rec.SetRecType(kDatixRecRxMsg, false, 4, 1);
    rec.SetHeaderData(0, 3);
    rec.SetHeaderData(2, 7);  // a byte the editor does not know stays
    TDatixMsgShadow shadow = TDatixMsgShadow::FromRecord(rec);
    EXPECT_FALSE(shadow.MsgTypeTx);

    // The two indices go into header bytes 0 and 1, replacing the 3 that was there.
    shadow.SetRxFilter(true, 2, 4);
    ASSERT_TRUE(shadow.StoreTo(rec));
    EXPECT_EQ(rec.GetHeaderData(0, -1), 2);
    EXPECT_EQ(rec.GetHeaderData(1, -1), 4);
    EXPECT_EQ(rec.GetHeaderData(2, -1), 7);

    // Switching the filter off writes zero to both bytes and ignores the indices passed. The
    // header keeps its length of 4 because byte 2 still holds 7.
    shadow.SetRxFilter(false, 2, 4);
    ASSERT_TRUE(shadow.StoreTo(rec));
    EXPECT_EQ(rec.GetHeaderData(0, -1), 0);
    EXPECT_EQ(rec.GetHeaderData(1, -1), 0);
    EXPECT_EQ(rec.GetHeaderLen(), 4);
}

}  // namespace VORNA_UNITY_ID
