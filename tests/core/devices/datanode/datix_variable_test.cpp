#include "core/devices/datanode/datix_variable.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <random>
#include <vector>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/model/cfg_record.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// A variable record with the given header data and data.
std::unique_ptr<TTOLKCfgRecord> Record(const Bytes& header, const Bytes& data) {
    auto rec = std::make_unique<TTOLKCfgRecord>();
    EXPECT_TRUE(rec->SetRecType(kDatixRecVariable, false, static_cast<int32_t>(header.size()) + 1,
                               static_cast<int32_t>(data.size())));
    std::copy(header.begin(), header.end(), rec->iHeaderData.begin());
    std::copy(data.begin(), data.end(), rec->iData.begin());
    return rec;
}

}  // namespace

TEST(DatixVariable, OnlyValuesOtherThanTheirPresetAreStored) {
    TTOLKCfgRecord::Head list;
    TTOLKCfgRecord* rec = TTOLKCfgRecord::AddRec(list, kDatixRecVariable, 1000);
    TDatixVariable v = TDatixVariable::New(kDatixVarFLOAT);
    v.InitValue = Bits(1.5f);
    v.Name = "Teplota";
    ASSERT_TRUE(DatixEncodeVariable(v, *rec));
    EXPECT_EQ(rec->GetHeaderLen(), 6);
    EXPECT_EQ(rec->iHeaderData, (Bytes{0x9F, 0x3F, 0xC0, 0x00, 0x00}));
    EXPECT_EQ(rec->iData, (Bytes{'T', 'e', 'p', 'l', 'o', 't', 'a'}));
    EXPECT_FALSE(rec->IsDisabled());

    const TDatixVariable back = DatixDecodeVariable(*rec);
    EXPECT_EQ(back.VarType, kDatixVarFLOAT);
    EXPECT_EQ(back.InitValue, Bits(1.5f));
    EXPECT_EQ(back.MinValue, Bits(0.0f));
    EXPECT_EQ(back.MaxValue, Bits(10000.0f));
    EXPECT_TRUE(back.Enum.empty());
    EXPECT_EQ(back.Name, "Teplota");

    // Only the maximum changed: it stands right after the type byte.
    TDatixVariable maxOnly = TDatixVariable::New(kDatixVarINT32);
    maxOnly.MaxValue = 100;
    ASSERT_TRUE(DatixEncodeVariable(maxOnly, *rec));
    EXPECT_EQ(rec->iHeaderData, (Bytes{0x3E, 0, 0, 0, 100}));
    EXPECT_EQ(DatixDecodeVariable(*rec).MaxValue, 100u);
    EXPECT_EQ(DatixDecodeVariable(*rec).MinValue, 0u);

    // A new variable: the type byte alone; a text type stores no values whatever it is given.
    ASSERT_TRUE(DatixEncodeVariable(TDatixVariable::New(kDatixVarFLOAT), *rec));
    EXPECT_EQ(rec->GetHeaderLen(), 2);
    EXPECT_EQ(rec->iHeaderData, (Bytes{31}));
    EXPECT_TRUE(rec->iData.empty());
    TDatixVariable text = TDatixVariable::New(7);
    text.InitValue = 5;
    text.Enum = {1, 2};
    ASSERT_TRUE(DatixEncodeVariable(text, *rec));
    EXPECT_EQ(rec->iHeaderData, (Bytes{7}));
    EXPECT_TRUE(rec->iData.empty());
}

TEST(DatixVariable, EnumerationDropsTheLimitsAndPrecedesTheName) {
    const auto owned = Record({30}, {});
    TTOLKCfgRecord& rec = *owned;
    TDatixVariable v = TDatixVariable::New(kDatixVarINT32);
    v.InitValue = 5;
    v.MinValue = 1;
    v.MaxValue = 9;
    v.Enum = {1, 5, 9};
    v.Name = "Mode";
    ASSERT_TRUE(DatixEncodeVariable(v, rec));
    EXPECT_EQ(rec.iHeaderData, (Bytes{0x9E, 0, 0, 0, 5}));
    EXPECT_EQ(rec.iData, (Bytes{3, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 9, 'M', 'o', 'd', 'e'}));
    const TDatixVariable back = DatixDecodeVariable(rec);
    EXPECT_EQ(back.Enum, (std::vector<uint32_t>{1, 5, 9}));
    EXPECT_EQ(back.Name, "Mode");
    EXPECT_EQ(back.MaxValue, 2147483647u) << "no limits with an enumeration";

    // MSGID entries take one byte each, their low byte.
    TDatixVariable msg = TDatixVariable::New(kDatixVarMSGID);
    msg.Enum = {3, 0x1FE};
    msg.Name = "M";
    ASSERT_TRUE(DatixEncodeVariable(msg, rec));
    EXPECT_EQ(rec.iData, (Bytes{2, 3, 0xFE, 'M'}));
    EXPECT_EQ(DatixDecodeVariable(rec).Enum, (std::vector<uint32_t>{3, 0xFE}));
    EXPECT_EQ(DatixVarName(rec), "M");

    msg.Enum.assign(32, 1);
    const Bytes before = rec.StoredBytes();
    EXPECT_FALSE(DatixEncodeVariable(msg, rec)) << "at most 31 values";
    EXPECT_EQ(rec.StoredBytes(), before);
}

TEST(DatixVariable, NameTextsAndTheirFirstByte) {
    // 0x41 is no enumeration count: the whole data is the name.
    const auto plainRecord = Record({28}, {0x41, 0x68, 0x6F, 0x6A});
    const TTOLKCfgRecord& plain = *plainRecord;
    EXPECT_TRUE(DatixDecodeVariable(plain).Enum.empty());
    EXPECT_EQ(DatixDecodeVariable(plain).Name, "Ahoj");
    EXPECT_EQ(DatixVarName(*Record({28}, {0, 0x41})), std::string("\0A", 2));

    // Czech and code-page-undefined bytes come back as they were stored.
    const auto owned = Record({29}, {});
    TTOLKCfgRecord& rec = *owned;
    TDatixVariable v = TDatixVariable::New(kDatixVarMSGID);
    v.Name = "Žaluzie \xC2\x81";
    ASSERT_TRUE(DatixEncodeVariable(v, rec));
    EXPECT_EQ(rec.iData, (Bytes{0x8E, 'a', 'l', 'u', 'z', 'i', 'e', ' ', 0x81}));
    EXPECT_EQ(DatixDecodeVariable(rec).Name, v.Name);

    // A name that starts with a byte the node would read as a count loses that byte.
    v.Name = "\tTab";
    ASSERT_TRUE(DatixEncodeVariable(v, rec));
    EXPECT_EQ(rec.iData, (Bytes{'T', 'a', 'b'}));

    // A name that does not fit leaves the record as it was.
    v.Name = std::string(260, 'x');
    EXPECT_FALSE(DatixEncodeVariable(v, rec));
    EXPECT_EQ(rec.iData, (Bytes{'T', 'a', 'b'}));
    v.Name = std::string(251, 'x');
    EXPECT_TRUE(DatixEncodeVariable(v, rec));
    EXPECT_EQ(rec.iRecLen, 254);
}

TEST(DatixVariable, DamagedRecordsGiveThePresets) {
    // Power-on, minimum and maximum announced, only the power-on value is there.
    const TDatixVariable cut = DatixDecodeVariable(*Record({0xFE, 0, 0, 0, 7, 0, 0}, {}));
    EXPECT_EQ(cut.InitValue, 7u);
    EXPECT_EQ(cut.MinValue, 0u);
    EXPECT_EQ(cut.MaxValue, 2147483647u);

    // Five entries announced, one and a half there: the whole one is taken, no name.
    const TDatixVariable shortEnum = DatixDecodeVariable(*Record({28}, {5, 0, 0, 0, 9, 0, 0}));
    EXPECT_EQ(shortEnum.Enum, (std::vector<uint32_t>{9}));
    EXPECT_EQ(shortEnum.Name, "");

    // No header data at all (a deleted variable): type 0.
    TTOLKCfgRecord deleted;
    deleted.SetRecType(kDatixRecVariable, true, 1, 0);
    EXPECT_EQ(DatixVarTypeOf(deleted), 0);
    EXPECT_EQ(DatixDecodeVariable(deleted).VarType, 0);
}

TEST(DatixVariable, RandomRecordsDecodeAndEncodeSafely) {
    std::mt19937 rng(7);
    for (int i = 0; i < 500; ++i) {
        Bytes header(rng() % 15), data(rng() % 200);
        for (uint8_t& b : header) b = static_cast<uint8_t>(rng());
        for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
        const TDatixVariable v = DatixDecodeVariable(*Record(header, data));
        EXPECT_LE(v.Enum.size(), 31u);
        TTOLKCfgRecord rec;
        rec.SetRecType(kDatixRecVariable, false, 1, 0);
        ASSERT_TRUE(DatixEncodeVariable(v, rec));
        // What the codec wrote reads back as the same variable.
        const TDatixVariable again = DatixDecodeVariable(rec);
        EXPECT_EQ(again.VarType, v.VarType);
        if (DatixVarIsNumeric(v.VarType)) {
            EXPECT_EQ(again.InitValue, v.InitValue);
            EXPECT_EQ(again.Enum, v.Enum);
            if (v.Enum.empty()) {
                EXPECT_EQ(again.MinValue, v.MinValue);
                EXPECT_EQ(again.MaxValue, v.MaxValue);
            }
        }
        const bool countLike = !v.Name.empty() && static_cast<uint8_t>(v.Name[0]) >= 1 &&
                               static_cast<uint8_t>(v.Name[0]) <= 31;
        if (!again.Enum.empty() || !countLike) {
            EXPECT_EQ(again.Name, v.Name);
        }
    }
}

}  // namespace VORNA_UNITY_ID
