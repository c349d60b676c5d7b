// The correction-table generator over a device's configuration-record list: what each
// generator writes into the record of type 2, index 1, and when nothing is written.
#include "core/devices/lightreg/luvo2_corr_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/message_port.h"
#include "core/setup/cfg_rec_editor.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Head = TTOLKCfgRecord::Head;

class NoEditor final : public ICfgRecEditorPort {
public:
    bool ShowCfgRecEditor(TTOLKElement*, Head&, int32_t, int32_t) override {
        ++shown;
        return false;
    }
    int shown = 0;
};

class CorrTable : public ::testing::Test {
protected:
    // The size matters to the full-memory test: 100 bytes hold one complete table but not a second
    // large record beside it.
    void SetUp() override { device.MemConfig.Mem.assign(100, 0xFF); }
    // The pairs (A, B) of the record's points.
    static std::vector<TLuvo2CorrPoint> Points(const TTOLKCfgRecord& rec) {
        std::vector<TLuvo2CorrPoint> p;
        // The bound drops an incomplete last point: 44 data bytes give 11 points and 28 give 7.
        // Each word is stored low byte first.
        for (int32_t i = 0; 4 * i + 3 < rec.GetDataLen(); ++i)
            p.push_back({static_cast<uint16_t>(rec.GetData(4 * i, 0) | rec.GetData(4 * i + 1, 0) << 8),
                         static_cast<uint16_t>(rec.GetData(4 * i + 2, 0) | rec.GetData(4 * i + 3, 0) << 8)});
        return p;
    }
    // Returns the record found in the list afterwards, not one handed out by the generator, so
    // nullptr means the list holds no record of type 2, index 1.
    TTOLKCfgRecord* Generate(int32_t type, const std::string& value, bool newLayout = true) {
        result = GenerateCorrTable(editor, &device, list, newLayout, type, value);
        return TTOLKCfgRecord::GetRecOfIndex(list, 2, 1);
    }
    TTOLKElement device;
    Head list;
    NoEditor editor;
    TLuvo2CorrGenResult result;
};

TEST_F(CorrTable, EachGeneratorWritesItsElevenPoints) {
    const auto W = [](double x) { return FloatToWordFloat(x); };
    // Logarithmic curve in percent over three decades: x = 1 gives 10^-1 = 0.1 and x = 254 gives
    // 10^2 = 100.
    const auto curve = [](double x) { return std::pow(10.0, (x - 1) / (253.0 / 3) - 1); };
    struct Case {
        int32_t type;
        const char* value;
        // The expected pair of point i.
        std::function<TLuvo2CorrPoint(int)> point;
    };
    // The default table ignores the text, while "200 lx" counts as 200 for the linear one, giving
    // 20 per point. Parametric scales the default table's B - A by value / 411.8, so 411.8
    // reproduces the differences and -100 divides them by 4.118. Both exponential types reach
    // level 254 at point 10 (10 x 25.4 and 10 x 20 + 54). Their point 0 is expected as zero
    // separately, because the curve itself does not reach zero there.
    const std::vector<Case> cases = {
        {cgtDefault, "garbage", [](int i) { return kLuvo2DefaultCorrTable[static_cast<size_t>(i)]; }},
        {cgtDefault, "-5", [](int i) { return kLuvo2DefaultCorrTable[static_cast<size_t>(i)]; }},
        {cgtParametric, "411.8",
         [&](int i) {
             const TLuvo2CorrPoint d = kLuvo2DefaultCorrTable[static_cast<size_t>(i)];
             return TLuvo2CorrPoint{0, W(WordFloatToFloat(d.B) - WordFloatToFloat(d.A))};
         }},
        {cgtParametric, "-100",
         [&](int i) {
             const TLuvo2CorrPoint d = kLuvo2DefaultCorrTable[static_cast<size_t>(i)];
             return TLuvo2CorrPoint{W((WordFloatToFloat(d.B) - WordFloatToFloat(d.A)) / 4.118), 0};
         }},
        {cgtLinear, "-50", [&](int i) { return TLuvo2CorrPoint{W(5.0 * i), 0}; }},
        {cgtLinear, "200 lx", [&](int i) { return TLuvo2CorrPoint{0, W(20.0 * i)}; }},
        {cgtExponential, "300",
         [&](int i) { return i == 0 ? TLuvo2CorrPoint{0, 0} : TLuvo2CorrPoint{0, W(curve(i * 25.4) * 3)}; }},
        {cgtExponential55, "300",
         [&](int i) { return i == 0 ? TLuvo2CorrPoint{0, 0} : TLuvo2CorrPoint{0, W(curve(i * 20 + 54) * 3)}; }},
        {cgtExponential55, "-300",
         [&](int i) { return i == 0 ? TLuvo2CorrPoint{0, 0} : TLuvo2CorrPoint{W(curve(i * 20 + 54) * 3), 0}; }},
    };
    for (const Case& c : cases) {
        // Starting from an empty list makes every case create its record, which the RecordAdded
        // check relies on.
        list.reset();
        TTOLKCfgRecord* rec = Generate(c.type, c.value);
        ASSERT_NE(rec, nullptr);
        EXPECT_TRUE(result.RecordAdded);
        EXPECT_EQ(result.PointsWritten, 11) << c.type << " " << c.value;
        // 11 points of 4 bytes are 44 data bytes, and the record length counts 2 more.
        EXPECT_EQ(rec->iRecLen, 46);
        EXPECT_TRUE(rec->Change);
        const auto p = Points(*rec);
        ASSERT_EQ(p.size(), 11u);
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(p[static_cast<size_t>(i)].A, c.point(i).A) << c.type << " " << c.value << " point " << i;
            EXPECT_EQ(p[static_cast<size_t>(i)].B, c.point(i).B) << c.type << " " << c.value << " point " << i;
        }
    }
    // Points of the curves at a known place: type 3 starts at level 74 (1.66 %), type 2 at 25.4.
    EXPECT_EQ(Luvo2CorrPoint(cgtExponential55, 100, 1).B, W(curve(74)));
    EXPECT_EQ(Luvo2CorrPoint(cgtExponential, 100, 1).B, W(curve(25.4)));
    EXPECT_NEAR(WordFloatToFloat(Luvo2CorrPoint(cgtExponential55, 100, 10).B), 100, 0.1) << "level 254 is 100 %";
}

TEST_F(CorrTable, TheDefaultTableHoldsItsReferenceCorrection) {
    const TLuvo2CorrPoint last = kLuvo2DefaultCorrTable.back();
    // The last point's difference is the divisor of the parametric generator, so changing the
    // table without this constant would scale every parametric correction wrongly.
    EXPECT_NEAR(WordFloatToFloat(last.B) - WordFloatToFloat(last.A), kLuvo2DefaultCorrValue, 0.05);
    EXPECT_NEAR(WordFloatToFloat(kLuvo2DefaultCorrTable[1].A), 0.860, 0.001);
    EXPECT_NEAR(WordFloatToFloat(kLuvo2DefaultCorrTable[8].B), 204.0, 0.001);
}

TEST_F(CorrTable, SmallValuesAndRefusalsWriteNothing) {
    // Next to zero, no number, no generator or the old layout: the list stays empty or untouched.
    for (const char* value : {"0.0005", "-0.0009", "abc", ""}) {
        list.reset();
        TTOLKCfgRecord* rec = Generate(cgtLinear, value);
        ASSERT_NE(rec, nullptr) << "the record is made first";
        EXPECT_EQ(result.PointsWritten, 0) << value;
        // An unchanged record must not be flagged, even though it was just added to the list.
        EXPECT_FALSE(rec->Change);
    }
    list.reset();
    // An unknown type and the old layout are turned down before a record is made, unlike the
    // values above.
    EXPECT_EQ(Generate(0, "100"), nullptr);
    EXPECT_EQ(Generate(cgtLinear, "100", false), nullptr);
    EXPECT_FALSE(result.RecordAdded);

    // A point below 0.25 lx is stored as 0.
    list.reset();
    // A linear correction of 2 grows by 0.2 per point, so point 1 falls under the limit and point
    // 2, at 0.4, is the first one kept.
    TTOLKCfgRecord* rec = Generate(cgtLinear, "2");
    ASSERT_NE(rec, nullptr);
    const auto p = Points(*rec);
    EXPECT_EQ(p[1].B, 0) << "0.2 lx";
    EXPECT_EQ(p[2].B, FloatToWordFloat(0.4));
    EXPECT_NE(p[2].B, 0);
}

TEST_F(CorrTable, AShortRecordTakesOnlyThePointsThatFit) {
    TTOLKCfgRecord* own = TTOLKCfgRecord::AddRec(list, 2, 100);
    // 28 data bytes have room for points 0 to 6 only; at 10 per point the last one written holds
    // 60.
    ASSERT_TRUE(own->SetRecType(2, false, 1, 28));
    own->iData.assign(28, 0xEE);
    TTOLKCfgRecord* rec = Generate(cgtLinear, "100");
    EXPECT_EQ(rec, own) << "the list's own record is used";
    EXPECT_FALSE(result.RecordAdded);
    EXPECT_EQ(result.PointsWritten, 7);
    const auto p = Points(*rec);
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[6].B, FloatToWordFloat(60));
    EXPECT_EQ(rec->iRecLen, 30) << "the record keeps its length";
}

TEST_F(CorrTable, AFullMemoryAnsweredNoCreatesNothing) {
    TTOLKCfgRecord* big = TTOLKCfgRecord::AddRec(list, 3, 100);
    // This record takes 90 bytes with its 2 extra, and a full table needs 46 more, which exceeds
    // the 100 available.
    ASSERT_TRUE(big->SetRecType(3, false, 1, 88));
    // The answer has to be queued before Generate, since the question is asked during that call.
    TestCtx().messages->answers = {mrNo};
    EXPECT_EQ(Generate(cgtDefault, ""), nullptr);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "the user was asked for room";
    EXPECT_EQ(editor.shown, 0);
    EXPECT_FALSE(result.RecordAdded);
    // The large record must still be the only one, so declining leaves no half-made entry behind.
    EXPECT_EQ(list->Next(), nullptr);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
