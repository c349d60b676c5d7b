// The own-luminaire correction record as the light page shows and edits it: rows by the
// correction form, the edit rule's range and locale, short records, the multiplier column and
// Enter's walk through the grid.
#include "core/devices/lightreg/luvo2_corr_points.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/model/device_floats.h"
#include "core/model/number_format.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class Luvo2CorrPointsTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    void TearDown() override { Ctx().decimalSeparator = '.'; }

    // A second-layout model whose list holds the correction record with `dataLen` data bytes of 0xEE.
    static TTOLKCfgRecord* Setup(TLuvo2SetupModel& m, uint32_t features, int32_t dataLen = 44) {
        m.DeviceFeatures = features | static_cast<uint32_t>(lf2R2);
        m.Regli2Used = true;
        TTOLKCfgRecord* rec = TTOLKCfgRecord::AddRecIndex(m.CfgRec, 2, 1, 10);
        EXPECT_NE(rec, nullptr);
        rec->SetRecType(2, false, 1, dataLen);
        for (int32_t i = 0; i < dataLen; ++i) rec->SetData(i, 0xEE);
        return rec;
    }
};

TEST_F(Luvo2CorrPointsTest, RowsStartAtZeroOrTenPercentAndEditingARowChangesItsPoint) {
    for (const bool lcorrNew : {false, true}) {
        TLuvo2SetupModel m;
        TTOLKCfgRecord* rec = Setup(m, lcorrNew ? static_cast<uint32_t>(lf2LCORRNEW) : 0u);
        ASSERT_EQ(Luvo2CorrRecord(m.CfgRec), rec);
        const std::vector<TCorrRow> rows = CorrTableRows(m);
        ASSERT_EQ(rows.size(), lcorrNew ? 10u : 11u);
        EXPECT_EQ(rows.front().Level, lcorrNew ? "10 %" : "0 %");
        EXPECT_EQ(rows.back().Level, "100 %");
        // Grid row 1 is the first row shown.
        const int32_t point = rows[0].Point;
        EXPECT_TRUE(CorrPointStore(m, point, kCorrColB, 100));
        EXPECT_TRUE(m.ChangeCfgRec);
        EXPECT_EQ(rec->GetData(4 * point + 2, -1) | (rec->GetData(4 * point + 3, -1) << 8), FloatToWordFloat(100));
        EXPECT_EQ(rec->GetData(4 * point, -1), 0xEE) << "word A stays";
        EXPECT_EQ(CorrTableRows(m)[0].BText, FloatToAutoStrFine(100));
    }
}

TEST_F(Luvo2CorrPointsTest, EditRuleTakesWhatThePointHoldsAndKeepsTheRestAtTheNearerEnd) {
    // A point's device float holds 0.25 to 16380: below it once stored 3.8e-6, from 16384 on
    // 16380, while the grid had shown the number typed. A changed number it holds is stored as
    // typed; one between two it holds (5001 lx: 5000 or 5002) keeps the one stored, and one beyond
    // is kept at the nearer end, each said and shown as a text that reads back as itself; a text
    // that is no number is refused; the old text asks nothing.
    struct Case {
        const char* text;
        char separator;
        TTypedTake take;
        double value;  // -1: none
    };
    const Case cases[] = {
        {"0", '.', TTypedTake::Kept, 0.25},         {"0.002", '.', TTypedTake::Kept, 0.25},
        {"-5", '.', TTypedTake::Kept, 0.25},        {"20000", '.', TTypedTake::Kept, 16380},
        {"32000", '.', TTypedTake::Kept, 16380},    {"abc", '.', TTypedTake::Unreadable, -1},
        {"1", '.', TTypedTake::Taken, -1},          {"12,5", ',', TTypedTake::Taken, 12.5},
        {"12.5", '.', TTypedTake::Taken, 12.5},     {"16380", '.', TTypedTake::Taken, 16380},
        {"0.25", '.', TTypedTake::Taken, 0.25},     {"5001", '.', TTypedTake::Kept, 5000},
        {"12345", '.', TTypedTake::Kept, 12344},    {"5000", '.', TTypedTake::Taken, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ctx().decimalSeparator = c.separator;
        TLuvo2SetupModel m;
        TTOLKCfgRecord* rec = Setup(m, 0);
        std::optional<double> value;
        const TTypedOutcome outcome = CorrPointTake("1", c.text, value);
        EXPECT_EQ(outcome.Take, c.take);
        EXPECT_EQ(value.has_value(), c.value >= 0);
        if (!value) continue;
        EXPECT_DOUBLE_EQ(*value, c.value);
        ASSERT_TRUE(CorrPointStore(m, 3, kCorrColA, *value));
        EXPECT_TRUE(m.ChangeCfgRec);
        const std::optional<TLuvo2CorrPoint> p = CorrPointOf(*rec, 3);
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(WordFloatToFloat(p->A), c.value) << "stored as shown";
        EXPECT_EQ(p->B, 0xEEEE) << "word B stays";
        if (c.take != TTypedTake::Kept) continue;
        std::optional<double> again;
        EXPECT_EQ(CorrPointTake("1", outcome.Shown, again).Take, TTypedTake::Taken) << outcome.Shown;
    }
    Ctx().decimalSeparator = '.';
    TLuvo2SetupModel m;
    Setup(m, 0);
    EXPECT_FALSE(CorrPointStore(m, 3, kCorrColDelta, 12)) << "the delta column";
    TLuvo2SetupModel none;
    none.Regli2Used = true;
    EXPECT_FALSE(CorrPointStore(none, 3, kCorrColA, 12)) << "no record";
}

TEST_F(Luvo2CorrPointsTest, AShortRecordShowsAndWritesOnlyItsData) {
    TLuvo2SetupModel m;
    TTOLKCfgRecord* rec = Setup(m, 0, 28);  // points 0..6
    const std::vector<TCorrRow> rows = CorrTableRows(m);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_TRUE(rows[6].InData);
    EXPECT_FALSE(rows[7].InData);
    EXPECT_EQ(rows[7].AText, "");
    const std::vector<uint8_t> before = rec->StoredBytes();
    EXPECT_FALSE(CorrPointStore(m, 7, kCorrColB, 50));
    EXPECT_FALSE(CorrPointStore(m, 10, kCorrColA, 50));
    EXPECT_FALSE(m.ChangeCfgRec);
    EXPECT_EQ(rec->StoredBytes(), before);
    EXPECT_EQ(rec->GetDataLen(), 28);
    EXPECT_TRUE(CorrPointStore(m, 6, kCorrColB, 50));
}

TEST_F(Luvo2CorrPointsTest, DeltaColumnWithAndWithoutTheMultiplier) {
    TLuvo2SetupModel m;
    TTOLKCfgRecord* rec = Setup(m, lf2LCORRNEW);
    SetCorrPointWord(*rec, 10, false, FloatToWordFloat(100));
    SetCorrPointWord(*rec, 10, true, FloatToWordFloat(500));
    SetLightFactorWord(m.NastaveniLight, kLightByteLcorr, 0x3F80);  // 1.0
    EXPECT_FALSE(CorrMultiplierApplies(m));
    EXPECT_EQ(CorrTableRows(m).back().DeltaText, FloatToAutoStrFine(400));
    SetLightFactorWord(m.NastaveniLight, kLightByteLcorr, 0x4000);  // 2.0
    EXPECT_TRUE(CorrMultiplierApplies(m));
    const TCorrRow last = CorrTableRows(m).back();
    EXPECT_EQ(last.DeltaText, FloatToAutoStrFine(400) + " / " + FloatToAutoStrFine(800));
    EXPECT_DOUBLE_EQ(last.DeltaX, 800);
    SetLightFactorWord(m.NastaveniLight, kLightByteLcorr, 0x3D00);  // below 0.1: not applied
    EXPECT_FALSE(CorrMultiplierApplies(m));
    m.DeviceFeatures &= ~lf2LCORRNEW;  // the old form never multiplies
    SetLightFactorWord(m.NastaveniLight, kLightByteLcorr, 0x4000);
    EXPECT_FALSE(CorrMultiplierApplies(m));
}

TEST_F(Luvo2CorrPointsTest, EnterWalksThroughTheWordsAndStopsAtTheLastRow) {
    using P = TLuvo2SetupModel::TGridPoint;
    const auto next = [](P p, int32_t last) { return CorrNextCell(p, last); };
    EXPECT_EQ(next({2, 1}, 10).X, 3);
    EXPECT_EQ(next({3, 1}, 10).Y, 2);
    EXPECT_EQ(next({3, 1}, 10).X, 2);
    EXPECT_EQ(next({3, 10}, 10).Y, 10);
    EXPECT_EQ(next({3, 10}, 11).Y, 11);
    EXPECT_EQ(CorrWordHex(0x3F8), "0x03F8");
    EXPECT_EQ(CorrEditPrompt(kCorrColA, "30 %"), "Zadejte novou hodnotu osvětlení přístroje při svitu 30 %:");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
