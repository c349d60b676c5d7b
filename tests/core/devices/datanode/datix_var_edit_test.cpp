#include "core/devices/datanode/datix_var_edit.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/model/cfg_record.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t P = kDatixEnumPlaceholder;
constexpr int32_t kNewFw = 258;
constexpr int32_t kOldFw = 257;

std::unique_ptr<TTOLKCfgRecord> Record(const Bytes& header, const Bytes& data) {
    auto rec = std::make_unique<TTOLKCfgRecord>();
    EXPECT_TRUE(rec->SetRecType(kDatixRecVariable, false, static_cast<int32_t>(header.size()) + 1,
                               static_cast<int32_t>(data.size())));
    std::copy(header.begin(), header.end(), rec->iHeaderData.begin());
    std::copy(data.begin(), data.end(), rec->iData.begin());
    return rec;
}

TDatixVarEdit Edit(int32_t type, const std::string& name) {
    TDatixVarEdit e;
    e.SetType(type);
    e.Var.Name = name;
    return e;
}

}  // namespace

TEST(DatixVarEdit, ValuesAreWrittenOnlyWhereTheyDifferFromTheDefaults) {
    TTOLKCfgRecord rec;
    TDatixVarEdit e = Edit(kDatixVarINT32, "Level");
    ASSERT_TRUE(e.StoreTo(rec, kNewFw));
    EXPECT_EQ(rec.GetHeaderLen(), 2);
    EXPECT_EQ(rec.iHeaderData, (Bytes{kDatixVarINT32}));
    EXPECT_EQ(rec.Note, "Level");

    e.Var.MaxValue = 5000;
    ASSERT_TRUE(e.StoreTo(rec, kNewFw));
    EXPECT_EQ(rec.GetHeaderLen(), 6);
    EXPECT_EQ(rec.iHeaderData, (Bytes{kDatixVarINT32 | kDatixVarHasMax, 0, 0, 0x13, 0x88}));
    EXPECT_EQ(rec.iData, (Bytes{'L', 'e', 'v', 'e', 'l'}));

    const TDatixVarEdit back = TDatixVarEdit::FromRecord(rec);
    EXPECT_EQ(back.Var.MaxValue, 5000u);
    EXPECT_EQ(back.Var.InitValue, DatixVarPresetValue(kDatixVarINT32, kDatixPresetInit));
    EXPECT_FALSE(back.EnumChecked);

    // A new type drops the old values for the new type's defaults.
    e.SetType(kDatixVarFLOAT);
    EXPECT_EQ(e.Var.MaxValue, DatixVarPresetValue(kDatixVarFLOAT, kDatixPresetMax));
    ASSERT_TRUE(e.StoreTo(rec, kNewFw));
    EXPECT_EQ(rec.iHeaderData, (Bytes{kDatixVarFLOAT}));
}

TEST(DatixVarEdit, EnumerationReplacesTheLimits) {
    TTOLKCfgRecord rec;
    TDatixVarEdit e = Edit(kDatixVarINT32, "Mode");
    e.Var.MinValue = 1;
    e.Var.MaxValue = 9;
    e.Var.InitValue = 5;
    e.EnumChecked = true;
    e.List.Items = {1, P, 5, 9, P};
    ASSERT_TRUE(e.StoreTo(rec, kNewFw));
    EXPECT_EQ(rec.iHeaderData, (Bytes{kDatixVarINT32 | kDatixVarHasInit, 0, 0, 0, 5}));
    EXPECT_EQ(rec.iData, (Bytes{3, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 9, 'M', 'o', 'd', 'e'}));
    const TDatixVarEdit back = TDatixVarEdit::FromRecord(rec);
    EXPECT_TRUE(back.EnumChecked);
    EXPECT_EQ(back.List.Items, (std::vector<uint32_t>{1, 5, 9}));
    EXPECT_EQ(back.Var.Name, "Mode");

    // MSGID entries take one byte each: their low byte, 0 for a negative value.
    e.SetType(kDatixVarMSGID);
    e.List.Items = {3, 0x1FF, 0xFFFFFFFF};
    ASSERT_TRUE(e.StoreTo(rec, kNewFw));
    EXPECT_EQ(rec.iData, (Bytes{3, 3, 0xFF, 0, 'M', 'o', 'd', 'e'}));

    // Switched off, or on firmware without enumerations, the table is gone and the name stays.
    for (const auto& [checked, fw] : {std::pair{false, kNewFw}, std::pair{true, kOldFw}}) {
        e.EnumChecked = checked;
        ASSERT_TRUE(e.StoreTo(rec, fw));
        EXPECT_EQ(rec.iData, (Bytes{'M', 'o', 'd', 'e'})) << fw;
    }
    // Only numeric types have one.
    e.SetType(5);
    e.EnumChecked = true;
    EXPECT_FALSE(e.EnumShown(kNewFw));
    ASSERT_TRUE(e.StoreTo(rec, kNewFw));
    EXPECT_EQ(rec.iHeaderData, (Bytes{5}));
    EXPECT_EQ(rec.iData, (Bytes{'M', 'o', 'd', 'e'}));
}

TEST(DatixVarEdit, LongNamesAndTablesAreCutToFit) {
    TTOLKCfgRecord rec;
    TDatixVarEdit e = Edit(kDatixVarUINT32, std::string(300, 'n'));
    e.Var.InitValue = 7;
    e.EnumChecked = true;
    for (uint32_t v = 0; v < 40; ++v) e.List.Items.push_back(v);
    ASSERT_TRUE(e.StoreTo(rec, kNewFw));
    EXPECT_EQ(rec.iData[0], 31);
    EXPECT_EQ(rec.GetHeaderLen() + 1 + rec.GetDataLen(), TTOLKCfgRecord::kMaxRecLen);
    const size_t nameLen = rec.iData.size() - 1 - 31 * 4;
    EXPECT_EQ(rec.Note, std::string(nameLen, 'n'));
    EXPECT_EQ(TDatixVarEdit::FromRecord(rec).Var.Name, rec.Note);

    // A name of characters beyond one byte each is cut on a character boundary.
    TDatixVarEdit text = Edit(3, "");
    for (int i = 0; i < 300; ++i) text.Var.Name += "\xC5\xA1";  // š, one byte in the node
    ASSERT_TRUE(text.StoreTo(rec, kNewFw));
    EXPECT_EQ(rec.iData.size(), static_cast<size_t>(TTOLKCfgRecord::kMaxRecLen - 3));
    EXPECT_EQ(rec.Note.size(), rec.iData.size() * 2);
}

TEST(DatixVarEdit, DamagedRecordsOpenAndSave) {
    struct Case {
        const char* what;
        Bytes header, data;
        size_t entries;
        std::string name;
    };
    const std::vector<Case> cases{
        {"flags announce missing values", {kDatixVarINT32 | 0xE0, 0, 0}, {'a'}, 0, "a"},
        {"count 0", {kDatixVarINT32}, {0, 'a'}, 0, ""},
        {"count 32", {kDatixVarINT32}, {32, 'a'}, 0, " a"},
        {"count beyond the data", {kDatixVarINT32}, {5, 0, 0, 0, 1, 0, 0}, 1, ""},
        {"MSGID count beyond the data", {kDatixVarMSGID}, {9, 4, 5}, 2, ""},
    };
    for (const Case& c : cases) {
        const auto rec = Record(c.header, c.data);
        TDatixVarEdit e = TDatixVarEdit::FromRecord(*rec);
        EXPECT_EQ(e.List.Items.size(), c.entries) << c.what;
        EXPECT_EQ(e.Var.InitValue, DatixVarPresetValue(e.Var.VarType, kDatixPresetInit)) << c.what;
        EXPECT_TRUE(e.StoreTo(*rec, kNewFw)) << c.what;
        EXPECT_EQ(DatixVarTypeOf(*rec), c.header[0] & kDatixVarTypeMask) << c.what;
    }
}

TEST(DatixEnumList, EditingKeepsOnePlaceholderAtTheEnd) {
    TDatixEnumList list;
    list.Normalize();
    EXPECT_EQ(list.Items, (std::vector<uint32_t>{P}));
    EXPECT_FALSE(list.CanDelete());
    EXPECT_FALSE(list.CanInsert());

    // Double-click on the insert position: previous + 1, 0 when first; it stays selected.
    EXPECT_FALSE(list.DoubleClick());
    EXPECT_FALSE(list.DoubleClick());
    EXPECT_EQ(list.Items, (std::vector<uint32_t>{0, 1, P}));
    EXPECT_EQ(list.Selected, 2);

    // Choosing a value there appends a new insert position and follows it.
    list.SetSelectedValue(7);
    EXPECT_EQ(list.Items, (std::vector<uint32_t>{0, 1, 7, P}));
    EXPECT_EQ(list.Selected, 3);

    // Insert before a real entry; the placeholder is selected and filled in place.
    list.Selected = 1;
    list.Insert();
    EXPECT_EQ(list.Items, (std::vector<uint32_t>{0, P, 1, 7, P}));
    EXPECT_EQ(list.Selected, 1);
    EXPECT_FALSE(list.CanInsert());
    EXPECT_FALSE(list.CanMoveUp());
    list.SetSelectedValue(4);
    EXPECT_EQ(list.Items, (std::vector<uint32_t>{0, 4, 1, 7, P}));
    EXPECT_EQ(list.Selected, 1);

    // Up and down follow the entry; the last real entry does not go below the placeholder.
    list.MoveDown();
    list.MoveDown();
    EXPECT_EQ(list.Items, (std::vector<uint32_t>{0, 1, 7, 4, P}));
    EXPECT_EQ(list.Selected, 3);
    EXPECT_FALSE(list.CanMoveDown());
    list.MoveDown();
    EXPECT_EQ(list.Selected, 3);
    list.Selected = 0;
    EXPECT_FALSE(list.CanMoveUp());
    list.MoveUp();
    EXPECT_EQ(list.Items[0], 0u);

    // Delete keeps the position; the trailing placeholder is never deleted.
    list.Selected = 1;
    list.Delete();
    EXPECT_EQ(list.Items, (std::vector<uint32_t>{0, 7, 4, P}));
    EXPECT_EQ(list.Selected, 1);
    list.Selected = 3;
    list.Delete();
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Entries(), (std::vector<uint32_t>{0, 7, 4}));

    // Double-click on a real entry asks for it to become the power-on value.
    list.Selected = 1;
    EXPECT_TRUE(list.DoubleClick());
    EXPECT_EQ(list.Count(), 4);
}

TEST(DatixEnumList, ThirtyOneEntriesLeaveNoInsertPosition) {
    TDatixEnumList list;
    list.Normalize();
    for (int i = 0; i < 30; ++i) list.DoubleClick();
    EXPECT_EQ(list.Count(), 31);
    EXPECT_TRUE(list.IsTrailing(30));
    list.DoubleClick();
    EXPECT_EQ(list.Count(), 31);
    EXPECT_EQ(list.Entries().size(), 31u);
    EXPECT_FALSE(list.IsPlaceholder(30));
    EXPECT_EQ(list.Selected, 30);
    // Deleting one brings the insert position back.
    list.Delete();
    EXPECT_EQ(list.Entries().size(), 30u);
    EXPECT_TRUE(list.IsTrailing(30));

    // A longer list read from elsewhere is cut to 31 items.
    list.Items.assign(40, 3);
    list.Selected = 39;
    list.Normalize();
    EXPECT_EQ(list.Count(), 31);
    EXPECT_EQ(list.Selected, 30);
}

}  // namespace VORNA_UNITY_ID
