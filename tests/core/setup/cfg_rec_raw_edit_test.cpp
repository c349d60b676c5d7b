#include "core/setup/cfg_rec_raw_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VORNA_UNITY_ID {

namespace {

using Head = TTOLKCfgRecord::Head;
using Bytes = std::vector<uint8_t>;

constexpr const char* kCodePage = "windows-1250";

TTOLKCfgRecord* AddRecord(Head& list, int32_t type, const Bytes& data) {
    TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, type, 100);
    EXPECT_TRUE(r->WriteData(data, static_cast<int32_t>(data.size())));
    return r;
}

TEST(CfgRecRawEdit, RowTextsOfTheList) {
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 3, {0x01, 0xAB});
    r->SetHeaderLen(3);
    r->SetHeaderData(0, 0x10);
    r->SetHeaderData(1, 0x2F);
    r->Note = "vars";
    const auto row = CfgRecRawRow(*r, 4);
    EXPECT_EQ(row[0], "4");
    EXPECT_EQ(row[1], "3 / 1 {vars}");
    EXPECT_EQ(row[2], "6 (3;2)");
    EXPECT_EQ(row[3], "33: 10 2F");
    EXPECT_EQ(row[4], "01 AB");
    EXPECT_EQ(CfgRecDataHexText(*r), "01 AB ");
    EXPECT_EQ(CfgRecHeaderHexText(*r), "10 2F");
}

TEST(CfgRecRawEdit, HeaderKeepsAtMostFourteenPairs) {
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 3, {1, 2, 3});
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "A" + std::to_string(i % 10) + " ";
    ASSERT_TRUE(CfgRecApplyRawEdit(*r, crtHeader, twenty, false, kCodePage));
    EXPECT_EQ(r->GetHeaderLen(), 15);
    EXPECT_EQ(r->iHeaderData.size(), 14u);
    EXPECT_EQ(r->iHeaderData[13], 0xA3);
    EXPECT_EQ(r->iData, (Bytes{1, 2, 3}));
    EXPECT_TRUE(r->Change);
    // An empty header text leaves the header byte alone.
    CfgRecApplyRawEdit(*r, crtHeader, "", false, kCodePage);
    EXPECT_EQ(r->GetHeaderLen(), 1);
    EXPECT_EQ(r->iRecLen, 5);
}

TEST(CfgRecRawEdit, GrowingTheHeaderOfAFullRecordShortensItsData) {
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 3, Bytes(252, 0x55));
    ASSERT_EQ(r->iRecLen, 254);
    ASSERT_TRUE(CfgRecApplyRawEdit(*r, crtHeader, "01 02 03", false, kCodePage));
    EXPECT_EQ(r->GetHeaderLen(), 4);
    EXPECT_EQ(r->GetDataLen(), 249);
    EXPECT_EQ(r->iRecLen, 254);
    EXPECT_EQ(r->iHeaderData, (Bytes{1, 2, 3}));
}

TEST(CfgRecRawEdit, DataAndTextStayWithinTheRecord) {
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 3, {9, 9, 9, 9});
    ASSERT_TRUE(CfgRecApplyRawEdit(*r, crtData, "0A 0B", false, kCodePage));
    EXPECT_EQ(r->iData, (Bytes{0x0A, 0x0B}));
    std::string long_hex;
    for (int i = 0; i < 300; ++i) long_hex += "7E";
    CfgRecApplyRawEdit(*r, crtData, long_hex, false, kCodePage);
    EXPECT_EQ(r->GetDataLen(), 252);
    EXPECT_EQ(r->iRecLen, 254);

    ASSERT_TRUE(CfgRecApplyRawEdit(*r, crtText, "Žena\\x01", false, kCodePage));
    EXPECT_EQ(r->iData, (Bytes{0x8E, 'e', 'n', 'a', 0x01}));
    EXPECT_EQ(CfgRecDataEscText(*r, kCodePage), "Žena\\x01");
    CfgRecApplyRawEdit(*r, crtText, std::string(300, 'x'), false, kCodePage);
    EXPECT_EQ(r->GetDataLen(), 252);
}

TEST(CfgRecRawEdit, ZeroBytesShowAsUnderscore) {
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 3, {'A', 0, 'B'});
    EXPECT_TRUE(CfgRecDataHasZero(*r));
    EXPECT_EQ(CfgRecDataEscText(*r, kCodePage), "A_B");
    r->SetData(1, 'x');
    EXPECT_FALSE(CfgRecDataHasZero(*r));
}

TEST(CfgRecRawEdit, DisableClearAndTheProtectedDefinition) {
    Head list;
    TTOLKCfgRecord* define = AddRecord(list, 0, {1, 2});
    TTOLKCfgRecord* second = AddRecord(list, 0, {3});
    TTOLKCfgRecord* other = AddRecord(list, 4, {4, 5, 6});
    EXPECT_FALSE(CfgRecRawEditable(list, define));
    EXPECT_TRUE(CfgRecRawEditable(list, second));
    EXPECT_FALSE(CfgRecRawEditable(list, nullptr));
    CfgRecApplyRawEdit(*other, crtDisable, "", true, kCodePage);
    EXPECT_TRUE(other->IsDisabled());
    CfgRecApplyRawEdit(*other, crtDisable, "", false, kCodePage);
    EXPECT_FALSE(other->IsDisabled());
    other->SetHeaderLen(3);
    CfgRecRawClear(*other);
    EXPECT_EQ(other->GetHeaderLen(), 1);
    EXPECT_EQ(other->GetDataLen(), 0);
    EXPECT_TRUE(other->IsDisabled());
    EXPECT_FALSE(CfgRecApplyRawEdit(*other, 9, "", false, kCodePage));
}

TEST(CfgRecRawEdit, EditsThatOutgrowTheMemoryAreRefused) {
    // 30 bytes: 11 for encoding, 5 + 6 in the records, 8 free.
    constexpr int32_t kMem = 30;
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 2, {1, 2, 3});
    AddRecord(list, 3, {4, 5, 6, 7});
    ASSERT_EQ(TTOLKCfgRecord::GetUnusedBytes(list, kMem), 8);
    const struct {
        int32_t tag;
        const char* text;
        TCfgRawEditResult result;
        int32_t length;  // of the record afterwards
    } cases[] = {
        {crtData, "01 02 03 04 05 06 07 08 09 0A 0B", TCfgRawEditResult::Applied, 13},
        {crtData, "01 02 03 04 05 06 07 08 09 0A 0B 0C", TCfgRawEditResult::NoRoom, 5},
        {crtText, "abcdefghijkl", TCfgRawEditResult::NoRoom, 5},
        {crtHeader, "01 02 03 04 05 06 07 08 09", TCfgRawEditResult::NoRoom, 5},
        {crtHeader, "01 02 03 04 05 06 07 08", TCfgRawEditResult::Applied, 13},
        {crtData, "01", TCfgRawEditResult::Applied, 3},  // shrinking always fits
        {9, "", TCfgRawEditResult::UnknownTag, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " " + c.text);
        TTOLKCfgRecord::Head fresh;
        TTOLKCfgRecord* rec = AddRecord(fresh, 2, {1, 2, 3});
        AddRecord(fresh, 3, {4, 5, 6, 7});
        rec->Change = false;
        EXPECT_EQ(CfgRecApplyRawEditInRoom(fresh, kMem, *rec, c.tag, c.text, false, kCodePage), c.result);
        EXPECT_EQ(rec->iRecLen, c.length);
        EXPECT_EQ(rec->Change, c.result == TCfgRawEditResult::Applied);
        if (c.result == TCfgRawEditResult::NoRoom) {
            EXPECT_EQ(rec->iData, (Bytes{1, 2, 3})) << "left as it was";
        }
    }
    EXPECT_EQ(r->iRecLen, 5);

    // A new record takes two bytes; a marker none.
    EXPECT_FALSE(CfgRecRoomForNewRecord(list, 11 + 11 + 1, 1));
    EXPECT_TRUE(CfgRecRoomForNewRecord(list, 11 + 11 + 2, 1));
    EXPECT_TRUE(CfgRecRoomForNewRecord(list, 0, 7));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
