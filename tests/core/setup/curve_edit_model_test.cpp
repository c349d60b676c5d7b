#include "core/setup/curve_edit_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/language_document.h"
#include "core/model/program_context.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Head = TTOLKCfgRecord::Head;
using Bytes = std::vector<uint8_t>;
using Words = std::vector<uint16_t>;

constexpr TCurveEditMode kDimmerMode = 0x2D8;     // light or percentage, two outputs, both curves
constexpr TCurveEditMode kDimmerDivMode = 0x6D8;  // the same with the doubled light range
constexpr TCurveEditMode kRegulatorMode = 0x288;
constexpr TCurveEditMode kRegulatorDivMode = 0x688;
constexpr TCurveEditMode kGatewayMode = 0x120;  // lux in, percent out

constexpr const char* kLanguage = R"(<?xml version="1.0" encoding="utf-8"?>
<Language code="EN">
  <Base><Config><NumberNotRead>"%s" is no number</NumberNotRead><ValueKept>"%1" keeps %4</ValueKept></Config></Base>
  <Regli><Config><Curve1N>Curve 1 normal</Curve1N><Curve1L>Curve 1 low</Curve1L>
    <CurveEditor><Title>Curves</Title><GraphX>Light</GraphX><GraphXP>Percent</GraphXP>
      <NotWritten>Curve %i not kept</NotWritten></CurveEditor></Config></Regli>
  <TANALOG><Analog><Config><Tables><InputValue>In</InputValue><ColInput>X</ColInput></Tables></Config></Analog></TANALOG>
</Language>)";

class CurveEditModel : public testing::Test {
protected:
    void SetUp() override {
        Ctx().lngDocument = LanguageDocument::FromText(kLanguage);
        device.MemConfig.Mem.assign(200, 0);
    }

    // Appends a curve record of type 1 with the flag byte and the data.
    TTOLKCfgRecord* AddCurveRecord(uint8_t flags, const Bytes& data, int type = 1) {
        TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, type, 100);
        EXPECT_TRUE(r->SetRecType(type, false, 2, 0));
        r->SetHeaderData(0, flags);
        EXPECT_TRUE(r->WriteData(data, static_cast<int32_t>(data.size())));
        return r;
    }

    // A curve of the points with both outputs, given directly as a host would.
    void SetPoints(const Words& xs, const Words& y1, const Words& y2) {
        curve.ValuesCount = static_cast<int32_t>(xs.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            curve.XValues[i] = xs[i];
            curve.Y1Values[i] = y1[i];
            curve.Y2Values[i] = y2[i];
        }
    }

    Words Xs() const { return Words(curve.XValues.begin(), curve.XValues.begin() + curve.ValuesCount); }
    Words Y1s() const { return Words(curve.Y1Values.begin(), curve.Y1Values.begin() + curve.ValuesCount); }
    Words Y2s() const { return Words(curve.Y2Values.begin(), curve.Y2Values.begin() + curve.ValuesCount); }

    static std::vector<Bytes> Stored(const Head& head) {
        std::vector<Bytes> all;
        for (TTOLKCfgRecord* r = head.get(); r; r = r->Next()) all.push_back(r->StoredBytes());
        return all;
    }

    TTOLKElement device;
    Head list;
    TCurveEditModel curve;
};

Bytes Repeat(const Bytes& point, int times) {
    Bytes data;
    for (int i = 0; i < times; ++i) data.insert(data.end(), point.begin(), point.end());
    return data;
}

}  // namespace

TEST_F(CurveEditModel, LoadsThePointsAndTheRoomLeftForMore) {
    struct Case {
        size_t dataBytes;
        size_t memory;
        int points;
        int fit;  // the most points the record takes in the memory
    };
    // A record of n data bytes takes n + 3 bytes (length, header, flag byte); encoding keeps
    // 10 bytes of markers and one behind them.
    const Case cases[] = {{20, 200, 5, 16}, {70, 200, 16, 16}, {20, 38, 5, 6},
                          {20, 37, 5, 5},   {20, 35, 5, 5},    {20, 20, 5, 5}};
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.dataBytes << " in " << c.memory);
        list.reset();
        device.MemConfig.Mem.assign(c.memory, 0);
        AddCurveRecord(0x05, Repeat({0x00, 0x80, 100, 50}, static_cast<int>(c.dataBytes / 4)));
        EXPECT_EQ(curve.SetAndLoadCrv(&device, &list, 0, kDimmerMode), c.points);
        EXPECT_EQ(curve.ValuesCount, c.points);
        EXPECT_EQ(curve.ValuesCountMax, TCurveEditModel::kMaxPoints);
        EXPECT_EQ(curve.CrvH0, 0x05);
        EXPECT_EQ(curve.XValues[c.points - 1], 0x8000);
        EXPECT_EQ(curve.SelIndex, 0);
        curve.SelIndex = curve.ValuesCount - 1;
        while (curve.AddValue()) {
        }
        EXPECT_EQ(curve.ValuesCount, c.fit);
        EXPECT_FALSE(curve.RoomForPoint() && curve.ValuesCount < TCurveEditModel::kMaxPoints);
    }
}

TEST_F(CurveEditModel, APointBeyondTheRoomIsRefusedAndEveryAcceptedOneIsStored) {
    // One point in a record without flag byte (6 bytes); room for three points with three
    // bytes to spare: 2 + 3 * 4 + 3 = 28 - 10 markers - 1.
    device.MemConfig.Mem.assign(28, 0);
    TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, 1, 100);
    ASSERT_TRUE(r->WriteData(Bytes{0x00, 0x80, 200, 100}, 4));
    ASSERT_EQ(curve.SetAndLoadCrv(&device, &list, 0, kRegulatorDivMode), 1);
    curve.SelIndex = 0;
    EXPECT_TRUE(curve.AddValue());
    EXPECT_TRUE(curve.AddValue());
    EXPECT_EQ(curve.ValuesCount, 3);
    EXPECT_FALSE(curve.RoomForPoint());
    EXPECT_FALSE(curve.AddValue()) << "one byte short of a point";
    EXPECT_EQ(curve.ValuesCount, 3);

    // The spare bytes take the flag byte that a doubled light range needs.
    curve.SelIndex = 2;
    EXPECT_TRUE(curve.ApplyX(20000));
    EXPECT_EQ(curve.CrvH0 & 0x0F, 9);
    ASSERT_TRUE(curve.WriteCrv(&list));
    ASSERT_EQ(TTOLKCfgRecord::GetUnusedBytes(list, 28), 2);
    ASSERT_GT(TTOLKCfgRecord::EnCodeCfgMem(list, &device, 0), 0);
    Head back;
    TTOLKCfgRecord::DeCodeCfgMem(back, &device, 0);
    TCurveEditModel stored;
    ASSERT_EQ(stored.SetAndLoadCrv(&device, &back, 0, kRegulatorDivMode), 3);
    EXPECT_EQ(Words(stored.XValues.begin(), stored.XValues.begin() + 3), Xs());
    EXPECT_EQ(stored.CrvH0, curve.CrvH0);
}

TEST_F(CurveEditModel, ADoubledRangeWithoutRoomForItsFlagByteIsRefused) {
    // Three points and no byte to spare: 2 + 3 * 4 = 25 - 10 markers - 1.
    device.MemConfig.Mem.assign(25, 0);
    TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, 1, 100);
    ASSERT_TRUE(r->WriteData(Bytes{0x00, 0x80, 200, 100, 0x00, 0xC0, 100, 50, 0x00, 0xE0, 0, 0}, 12));
    ASSERT_EQ(curve.SetAndLoadCrv(&device, &list, 0, kRegulatorDivMode), 3);
    const Words before = Xs();
    curve.SelIndex = 2;
    EXPECT_FALSE(curve.ApplyX(20000));
    EXPECT_EQ(Xs(), before);
    EXPECT_EQ(curve.CrvH0, 0);
    EXPECT_TRUE(curve.ApplyX(1000)) << "a number within the range needs no flag byte";
    EXPECT_NE(Xs(), before);
    TellNoRoomForCurve(curve);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].caption, "Curves");
}

TEST_F(CurveEditModel, IndexSelectsTypeRecordCurveAndNames) {
    AddCurveRecord(0, {1, 0, 10, 20});
    AddCurveRecord(0, {2, 0, 30, 40});
    AddCurveRecord(0, {3, 0, 50, 60}, 2);

    ASSERT_EQ(curve.SetAndLoadCrv(&device, &list, 3, kRegulatorMode), 1);
    EXPECT_EQ(curve.CrvRecType, 1);
    EXPECT_EQ(curve.CrvIndex, 3);
    EXPECT_EQ(curve.RecIndex(), 2);
    EXPECT_TRUE(curve.EditLow);
    EXPECT_EQ(curve.XValues[0], 2);
    EXPECT_EQ(curve.OutputOf(0), 40);
    EXPECT_EQ(curve.Crv1Name, "Curve 2 normal");
    EXPECT_EQ(curve.Crv2Name, "Curve 2 low");

    ASSERT_EQ(curve.SetAndLoadCrv(&device, &list, 0x20, kRegulatorMode), 1);
    EXPECT_EQ(curve.CrvRecType, 2);
    EXPECT_FALSE(curve.EditLow);
    EXPECT_EQ(curve.XValues[0], 3);
    EXPECT_EQ(curve.OutputOf(0), 50);
    EXPECT_EQ(curve.Crv1Name, "Curve 1 normal");

    curve.SetLabels("Morning", "");
    EXPECT_EQ(curve.Crv1Name, "Morning");
    EXPECT_EQ(curve.Crv2Name, "Curve 1 low");
}

TEST_F(CurveEditModel, OutputsAreTwoBytesOrOneWord) {
    AddCurveRecord(0, {0x10, 0x27, 0x80, 0x40});

    ASSERT_EQ(curve.SetAndLoadCrv(&device, &list, 0, kRegulatorMode), 1);
    EXPECT_EQ(curve.XValues[0], 0x2710);
    EXPECT_EQ(curve.Y1Values[0], 128);
    EXPECT_EQ(curve.Y2Values[0], 64);
    EXPECT_EQ(curve.YText(curve.Y1Values[0]), "64 %");
    EXPECT_EQ(curve.YText(curve.Y2Values[0]), "32 %");

    ASSERT_EQ(curve.SetAndLoadCrv(&device, &list, 0, kRegulatorMode & ~cemOutPercentNormalLow), 1);
    EXPECT_EQ(curve.Y1Values[0], 0x4080);
    EXPECT_EQ(curve.Y2Values[0], 0);
    EXPECT_EQ(curve.YText(curve.Y1Values[0]), "100 %");
}

TEST_F(CurveEditModel, LightLevelsFollowTheMultiplierOfTheFlagByte) {
    struct Case {
        TCurveEditMode mode;
        uint8_t flags;
        double shown;
    };
    for (const Case c : {Case{kRegulatorMode, 0x09, 3072}, Case{kRegulatorDivMode, 0x00, 3072},
                         Case{kRegulatorDivMode, 0x39, 6144}, Case{kRegulatorDivMode, 0x05, 12288}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << int(c.flags));
        list.reset();
        AddCurveRecord(c.flags, {0x00, 0xEC, 0, 0, 0x00, 0xF0, 0, 0});
        ASSERT_EQ(curve.SetAndLoadCrv(&device, &list, 0, c.mode), 2);
        EXPECT_EQ(curve.InputKind(), TCurveInput::Light);
        EXPECT_DOUBLE_EQ(curve.XDisplayValue(0xEC00), c.shown);
        EXPECT_EQ(curve.XText(0), "<= " + std::to_string(static_cast<int>(c.shown)) + " lux");
    }
    EXPECT_EQ(curve.XEditText(0), "12288");
    EXPECT_EQ(curve.XHexText(1), "F000");
    EXPECT_DOUBLE_EQ(curve.XEditMin(), 1.0);
    EXPECT_DOUBLE_EQ(curve.XEditMax(), 4 * 16380.0) << "a stored quadrupled curve keeps its range";
}

TEST_F(CurveEditModel, TypingBeyondTheRangeDoublesIt) {
    AddCurveRecord(0x30, {0x00, 0xEC, 200, 100, 0x00, 0x04, 10, 5, 0x00, 0xF0, 0, 0});
    ASSERT_EQ(curve.SetAndLoadCrv(&device, &list, 0, kRegulatorDivMode), 3);
    EXPECT_EQ(Xs(), (Words{0xEC00, 0x0400, 0xF000})) << "as stored, not sorted";
    EXPECT_DOUBLE_EQ(curve.XEditMax(), 32760);

    curve.SelIndex = 2;
    curve.ApplyX(20000);
    EXPECT_EQ(curve.CrvH0, 0x39);
    EXPECT_EQ(curve.LightMultiplier(), 2);
    EXPECT_EQ(Xs(), (Words{0x0000, 0xE400, FloatToWordFloat(10000)}));
    EXPECT_EQ(Y1s(), (Words{10, 200, 0})) << "each point keeps its outputs";
    EXPECT_EQ(curve.SelIndex, 2);
    EXPECT_DOUBLE_EQ(curve.XDisplayValue(0xE400), 3072);

    // Once doubled, a larger number is stored halved without another change.
    curve.ApplyX(30000);
    EXPECT_EQ(curve.CrvH0, 0x39);
    EXPECT_EQ(curve.XValues[2], FloatToWordFloat(15000));

    // Without the doubled range the highest level is the limit.
    list.reset();
    AddCurveRecord(0, {0x00, 0xEC, 200, 100});
    ASSERT_EQ(curve.SetAndLoadCrv(&device, &list, 0, kRegulatorMode), 1);
    curve.ApplyX(20000);
    EXPECT_EQ(curve.CrvH0, 0);
    EXPECT_EQ(curve.XValues[0], 0xFFFF);
}

TEST_F(CurveEditModel, TypedNumbersRoundHalfToEven) {
    curve.EditMode = kDimmerMode;
    curve.ValuesType = cemInPercent | cemOutPercentNormalLow;
    SetPoints({10, 20}, {0, 0}, {0, 0});
    curve.SelIndex = 0;

    struct Case {
        double typed;
        uint16_t stored;
    };
    for (const Case c : {Case{32.25, 64}, Case{32.75, 66}, Case{100, 200}, Case{150, 200}, Case{0.2, 0}}) {
        curve.EditLow = false;
        curve.ApplyY(c.typed);
        EXPECT_EQ(curve.Y1Values[0], c.stored) << c.typed;
        curve.EditLow = true;
        curve.ApplyY(c.typed);
        EXPECT_EQ(curve.Y2Values[0], c.stored) << c.typed;
    }
    curve.ApplyX(2.25);
    EXPECT_EQ(Xs(), (Words{4, 20}));
    curve.ApplyX(200);
    EXPECT_EQ(Xs(), (Words{20, 200})) << "at most 100 %, and the point moves to its place";
    EXPECT_EQ(curve.SelIndex, 1);
}

TEST_F(CurveEditModel, SortKeepsEachPointsOutputsAndSelection) {
    curve.EditMode = curve.ValuesType = kGatewayMode;
    // Each number is typed into the first point, which then moves to its place.
    SetPoints({1, 2, 3}, {1, 2, 3}, {4, 5, 6});
    for (const double typed : {300.0, 100.0, 200.0}) {
        curve.SelIndex = 0;
        curve.ApplyX(typed);
    }
    EXPECT_EQ(Xs(), (Words{100, 200, 300}));
    EXPECT_EQ(Y1s(), (Words{2, 3, 1}));
    EXPECT_EQ(Y2s(), (Words{5, 6, 4}));
    EXPECT_EQ(curve.SelIndex, 1) << "the point typed last is 200";

    SetPoints({5, 3, 3, 1}, {0, 1, 2, 3}, {0, 0, 0, 0});
    curve.SelIndex = 0;
    curve.SortValues();
    EXPECT_EQ(Xs(), (Words{1, 3, 3, 5}));
    EXPECT_EQ(Y1s(), (Words{3, 1, 2, 0}));
    EXPECT_EQ(curve.SelIndex, 3);

    // Exchanging, not shifting: equal X may change their order.
    SetPoints({3, 3, 1}, {0, 1, 2}, {0, 0, 0});
    curve.SortValues();
    EXPECT_EQ(Y1s(), (Words{2, 1, 0}));
}

TEST_F(CurveEditModel, AddingPoints) {
    curve.EditMode = curve.ValuesType = kGatewayMode;

    // The first point sits at the start with full output.
    ASSERT_TRUE(curve.AddValue());
    EXPECT_EQ(Xs(), (Words{0}));
    EXPECT_EQ(Y1s(), (Words{200}));
    EXPECT_EQ(curve.SelIndex, 0);

    // A second one at the end falls to the minimum when the first had 100 or more.
    curve.Y2Values[0] = 99;
    ASSERT_TRUE(curve.AddValue());
    EXPECT_EQ(Xs(), (Words{0, 0x3000}));
    EXPECT_EQ(Y1s(), (Words{200, 0}));
    EXPECT_EQ(Y2s(), (Words{99, 99}));
    EXPECT_EQ(curve.SelIndex, 1);

    // Later points at the end repeat the outputs of the one before.
    curve.Y1Values[1] = 150;
    ASSERT_TRUE(curve.AddValue());
    EXPECT_EQ(Y1s(), (Words{200, 150, 150}));

    // Between neighbours: the means.
    SetPoints({10, 20, 30, 40}, {100, 51, 0, 0}, {8, 4, 0, 0});
    curve.SelIndex = 0;
    ASSERT_TRUE(curve.AddValue());
    EXPECT_EQ(Xs(), (Words{10, 15, 20, 30, 40}));
    EXPECT_EQ(Y1s(), (Words{100, 75, 51, 0, 0}));
    EXPECT_EQ(Y2s(), (Words{8, 6, 4, 0, 0}));
    EXPECT_EQ(curve.SelIndex, 1);

    curve.ValuesCountMax = 5;
    EXPECT_FALSE(curve.AddValue());
    EXPECT_EQ(curve.ValuesCount, 5);
}

// A point made of typed values: Add puts them in place of its own, Change into the selected
// point; a value given raw (as an edit showed it) goes in as it is.
TEST_F(CurveEditModel, TypedPointsAddedAndSet) {
    curve.EditMode = curve.ValuesType = kGatewayMode;
    SetPoints({10, 20, 30}, {100, 0x0BEF, 0}, {0, 0, 0});
    curve.SelIndex = 0;

    TCurveTypedPoint typed;
    typed.X = 2500;
    typed.Y = 30;
    ASSERT_TRUE(curve.AddTyped(typed));
    EXPECT_EQ(Xs(), (Words{10, 20, 30, 2500})) << "sorted to its place";
    EXPECT_EQ(Y1s(), (Words{100, 0x0BEF, 0, 60}));
    EXPECT_EQ(curve.SelIndex, 3);

    // A raw output (a code as shown) goes in as it is; a field left out stays.
    curve.SelIndex = 0;
    TCurveTypedPoint change;
    change.RawY = 254;
    ASSERT_TRUE(curve.SetTyped(change));
    EXPECT_EQ(Y1s(), (Words{254, 0x0BEF, 0, 60}));
    EXPECT_EQ(Xs(), (Words{10, 20, 30, 2500}));
    change = {};
    change.X = 25;
    ASSERT_TRUE(curve.SetTyped(change));
    EXPECT_EQ(Xs(), (Words{20, 25, 30, 2500})) << "the point moves to its place";
    EXPECT_EQ(Y1s(), (Words{0x0BEF, 254, 0, 60}));
    EXPECT_EQ(curve.SelIndex, 1) << "the selection follows its point";

    // Nothing typed: the point Add always made.
    ASSERT_TRUE(curve.AddTyped({}));
    EXPECT_EQ(curve.ValuesCount, 5);
}

// A text typed for the point Add or Change makes is taken into the typed point, apart from the
// curve: as typed, as the nearest end of the field's range, or not at all.
TEST_F(CurveEditModel, TypedTextsWaitForAddOrChangeAsTypedKeptOrUnread) {
    struct Case {
        TCurveEditMode mode;
        bool y;    // the output edit, else the input edit
        bool hex;  // the input edit in hexadecimal digits
        const char* text;
        TTypedTake take;
        double value;    // waiting, in display units (raw for hex); -1: nothing waits
        const char* shown;  // what a kept value shows
    };
    const Case cases[] = {
        {kRegulatorMode, false, false, "100", TTypedTake::Taken, 100, ""},
        {kRegulatorMode, false, false, " 1e3 ", TTypedTake::Taken, 1000, ""},
        {kRegulatorMode, false, false, "0.1", TTypedTake::Kept, 0.25, "0.25"},
        {kRegulatorMode, false, false, "99999999", TTypedTake::Kept, 16380, "16380"},
        {kRegulatorDivMode, false, false, "20000", TTypedTake::Taken, 20000, ""},
        {kRegulatorDivMode, false, false, "99999999999", TTypedTake::Kept, 32760, "32760"},
        {kGatewayMode, false, false, "-5", TTypedTake::Kept, 0, "0"},
        {kGatewayMode, false, false, "abc", TTypedTake::Unreadable, -1, ""},
        {kRegulatorMode, false, false, "3072", TTypedTake::Taken, -1, ""},  // as the point shows it
        {kRegulatorMode, false, false, "  ", TTypedTake::Taken, -1, ""},
        {kRegulatorMode, false, true, "9000", TTypedTake::Taken, 0x9000, ""},
        {kRegulatorMode, false, true, "12", TTypedTake::Kept, 0x8000, "8000"},
        {kRegulatorMode, false, true, "99999999", TTypedTake::Kept, 0xFFFF, "FFFF"},
        {kRegulatorMode, false, true, "EC00", TTypedTake::Taken, -1, ""},  // as the point shows it
        {kRegulatorMode, false, true, "xyz", TTypedTake::Unreadable, -1, ""},
        {kRegulatorMode, true, false, "40.25", TTypedTake::Taken, 40.25, ""},
        {kRegulatorMode, true, false, "250", TTypedTake::Kept, 100, "100"},
        {kRegulatorMode, true, false, "-3", TTypedTake::Kept, 0, "0"},
        {kRegulatorMode, true, false, "half", TTypedTake::Unreadable, -1, ""},
        {kRegulatorMode, true, false, "64", TTypedTake::Taken, -1, ""},  // as the point shows it
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.text) + (c.y ? " (output)" : c.hex ? " (hex)" : " (input)");
        curve = TCurveEditModel();
        curve.EditMode = curve.ValuesType = c.mode;
        curve.UpdateXRange();
        SetPoints({0xEC00, 0xF000}, {128, 32}, {64, 16});
        curve.SelIndex = 0;
        const Words xs = Xs();
        const Words y1s = Y1s();
        // Something typed before: a new text replaces it, whatever becomes of the new one.
        ASSERT_EQ(curve.TakeTypedX("200", false).Take, TTypedTake::Taken);
        ASSERT_EQ(curve.TakeTypedY("10").Take, TTypedTake::Taken);
        const TTypedOutcome outcome = c.y ? curve.TakeTypedY(c.text) : curve.TakeTypedX(c.text, c.hex);
        EXPECT_EQ(outcome.Take, c.take) << what;
        EXPECT_EQ(outcome.Shown, c.shown) << what;
        EXPECT_EQ(outcome.Text.empty(), c.take == TTypedTake::Taken) << what;
        const TCurveTypedPoint typed = curve.TypedPoint(false);
        const std::optional<double> waiting =
            c.y ? typed.Y : c.hex && typed.RawX ? std::optional<double>(*typed.RawX) : typed.X;
        EXPECT_EQ(c.y ? curve.TypedYWaits() : curve.TypedXWaits(), c.value >= 0) << what;
        if (c.value >= 0) {
            ASSERT_TRUE(waiting.has_value()) << what;
            EXPECT_DOUBLE_EQ(*waiting, c.value) << what;
        }
        EXPECT_EQ(Xs(), xs) << what << ": the curve waits for Add or Change";
        EXPECT_EQ(Y1s(), y1s) << what;
    }
}

// A light is stored as a 16-bit device float: a number the field would show as another once stored
// (5001 lx between 5000 and 5002) is said as kept at that one, and Change stores what was said.
TEST_F(CurveEditModel, ATypedLightBetweenTwoDeviceFloatsIsKeptAtTheOneStored) {
    struct Case {
        TCurveEditMode mode;
        const char* text;
        const char* shown;  // "": taken as typed
    };
    const Case cases[] = {
        {kRegulatorMode, "5001", "5000"},      {kRegulatorMode, "5000", ""}, {kRegulatorMode, "100.3", "100"},
        {kRegulatorMode, "50.3", ""},          {kRegulatorDivMode, "20001", "20000"},
        {kRegulatorDivMode, "20000", ""},      {kGatewayMode, "5001", ""},
    };
    for (const Case& c : cases) {
        curve = TCurveEditModel();
        curve.EditMode = curve.ValuesType = c.mode;
        curve.UpdateXRange();
        SetPoints({0xEC00, 0xF000}, {128, 32}, {64, 16});
        curve.SelIndex = 0;
        const TTypedOutcome outcome = curve.TakeTypedX(c.text, false);
        EXPECT_EQ(outcome.Take, *c.shown ? TTypedTake::Kept : TTypedTake::Taken) << c.text;
        EXPECT_EQ(outcome.Shown, c.shown) << c.text;
        EXPECT_EQ(outcome.Text.empty(), !*c.shown) << c.text;
        ASSERT_TRUE(curve.SetTyped(curve.TypedPoint(false))) << c.text;
        EXPECT_EQ(curve.XEditText(curve.SelIndex), *c.shown ? c.shown : c.text) << c.text << ": stored as said";
    }
}

// Add takes the typed point, a value not typed from the selected point; Change only what was typed.
TEST_F(CurveEditModel, TheTypedPointGoesInByAddOrChangeOnly) {
    curve.EditMode = curve.ValuesType = kGatewayMode;
    SetPoints({10, 20, 30}, {100, 40, 0}, {0, 0, 0});
    curve.SelIndex = 1;
    ASSERT_TRUE(curve.TypedPoint(true).Empty()) << "nothing typed: Add makes its own point";
    ASSERT_EQ(curve.TakeTypedY("35").Take, TTypedTake::Taken);
    const TCurveTypedPoint added = curve.TypedPoint(true);
    ASSERT_TRUE(added.RawX.has_value());
    EXPECT_EQ(*added.RawX, 20) << "the selected point's input";
    ASSERT_TRUE(curve.AddTyped(added));
    EXPECT_EQ(Xs(), (Words{10, 20, 20, 30}));
    EXPECT_EQ(Y1s(), (Words{100, 40, 70, 0}));

    curve.ForgetTyped();
    curve.SelIndex = 0;
    ASSERT_EQ(curve.TakeTypedX("25", false).Take, TTypedTake::Taken);
    const TCurveTypedPoint changed = curve.TypedPoint(false);
    EXPECT_FALSE(changed.RawY || changed.Y) << "Change leaves the output not typed";
    ASSERT_TRUE(curve.SetTyped(changed));
    EXPECT_EQ(Xs(), (Words{20, 20, 25, 30}));
    EXPECT_EQ(Y1s(), (Words{40, 70, 100, 0}));
    curve.ForgetTyped();
    EXPECT_FALSE(curve.TypedXWaits() || curve.TypedYWaits());
}

TEST_F(CurveEditModel, ATypedPointThatWouldDoubleTheRangeWithoutRoomChangesNothing) {
    // Room for a fourth point, but not for the flag byte as well (which three points have).
    device.MemConfig.Mem.assign(29, 0);
    TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, 1, 100);
    ASSERT_TRUE(r->WriteData(Bytes{0x00, 0x80, 200, 100, 0x00, 0xC0, 100, 50, 0x00, 0xE0, 0, 0}, 12));
    ASSERT_EQ(curve.SetAndLoadCrv(&device, &list, 0, kRegulatorDivMode), 3);
    ASSERT_TRUE(curve.RoomForPoint());
    const Words xs = Xs();
    curve.SelIndex = 2;
    TCurveTypedPoint typed;
    typed.X = 20000;
    typed.Y = 50;
    EXPECT_FALSE(curve.AddTyped(typed));
    EXPECT_EQ(curve.ValuesCount, 3);
    EXPECT_EQ(Xs(), xs);
    EXPECT_EQ(curve.CrvH0, 0);
    EXPECT_EQ(curve.SelIndex, 2);
    // Three points leave room for the flag byte: the selected point takes the typed values.
    EXPECT_TRUE(curve.SetTyped(typed));
    EXPECT_EQ(curve.CrvH0, 0x09);
    EXPECT_EQ(curve.XValues[2], FloatToWordFloat(10000));
    EXPECT_EQ(curve.Y1Values[2], 100);
}

TEST_F(CurveEditModel, DeletingAndClearing) {
    curve.EditMode = curve.ValuesType = kGatewayMode;
    SetPoints({10, 20, 30}, {1, 2, 3}, {0, 0, 0});
    curve.SelIndex = 1;
    curve.DeleteValue();
    EXPECT_EQ(Xs(), (Words{10, 30}));
    EXPECT_EQ(Y1s(), (Words{1, 3}));
    curve.SelIndex = 1;
    curve.DeleteValue();
    EXPECT_EQ(curve.SelIndex, 0);
    curve.DeleteValue();
    EXPECT_EQ(curve.ValuesCount, 0);
    EXPECT_EQ(curve.SelIndex, -1);
    curve.DeleteValue();
    EXPECT_EQ(curve.ValuesCount, 0);

    SetPoints({10, 20}, {1, 2}, {0, 0});
    curve.ClearValues();
    EXPECT_EQ(curve.ValuesCount, 0);
    curve.ApplyX(5);  // nothing is selected
    EXPECT_EQ(curve.XValues[0], 10);
}

TEST_F(CurveEditModel, SwitchingBetweenPercentageAndLight) {
    curve.EditMode = kDimmerDivMode;
    curve.ValuesType = cemInLight16 | cemOutPercentNormalLow;
    curve.CrvH0 = 0x39;
    SetPoints({0x7000, 0x8000, 0x8001, 0xB600, 0xEC00, 0xFFFF}, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0});

    curve.SetInputPercent(true);
    EXPECT_EQ(Xs(), (Words{0, 0, 0, 100, 200, 200}));
    EXPECT_EQ(curve.InputKind(), TCurveInput::Percent);
    EXPECT_EQ(curve.CrvH0, 0x30);
    EXPECT_EQ(curve.XValueMax, 200);
    EXPECT_EQ(curve.XText(3), "50.0 %");
    EXPECT_EQ(curve.InGraphLabel, "Percent");

    SetPoints({0, 1, 100, 199, 200, 255}, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0});
    curve.SetInputPercent(false);
    EXPECT_EQ(Xs(), (Words{0x8000, 0x808A, 0xB600, 0xEB76, 0xEC00, 0xEC00}));
    EXPECT_EQ(curve.InputKind(), TCurveInput::Light);
    EXPECT_EQ(curve.InGraphLabel, "Light");
    EXPECT_EQ(Y1s(), (Words{1, 2, 3, 4, 5, 6}));

    // Choosing light again converts nothing.
    curve.SetInputPercent(false);
    EXPECT_EQ(curve.XValues[2], 0xB600);
}

TEST_F(CurveEditModel, InputKindChosenByTheModeAndTheStoredX) {
    struct Case {
        TCurveEditMode mode;
        Bytes x;
        TCurveInput kind;
    };
    const Case cases[] = {
        {kDimmerMode, {200, 0}, TCurveInput::Percent},     // selectable, percent-sized X
        {kDimmerMode, {0x00, 0x80}, TCurveInput::Light},   // an X above 255 is light
        {kRegulatorMode, {200, 0}, TCurveInput::Light},    // light only
        {cemInSelect | cemInPercent, {0x00, 0x80}, TCurveInput::Percent},
        {cemInPercent | cemInLight16, {0x00, 0x80}, TCurveInput::Percent},  // no choice: percent first
        {cemInLux16, {0x00, 0x30}, TCurveInput::Lux},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        list.reset();
        AddCurveRecord(0, {c.x[0], c.x[1], 0, 0});
        ASSERT_EQ(curve.SetAndLoadCrv(&device, &list, 0, c.mode), 1);
        EXPECT_EQ(curve.InputKind(), c.kind);
        EXPECT_TRUE(curve.ValuesType & cemOutPercentNormalLow);
    }
}

TEST_F(CurveEditModel, MissingRecord) {
    device.MemConfig.Mem.assign(40, 0);
    AddCurveRecord(0, {1, 0, 10, 20});  // 7 bytes

    EXPECT_EQ(curve.SetAndLoadCrv(&device, &list, 2, kRegulatorMode | cemOnlyExist), -1);

    const auto pointsThatFit = [this](int32_t crvIndex) {
        EXPECT_EQ(curve.SetAndLoadCrv(&device, &list, crvIndex, kRegulatorMode), 0);
        EXPECT_EQ(curve.SelIndex, -1);
        while (curve.AddValue()) {
        }
        return curve.ValuesCount;
    };
    // 40 - 11 for encoding - 7 = 22 bytes: the new record's 2 and five points.
    EXPECT_EQ(pointsThatFit(2), 5);
    // Record 4 comes after two disabled records of 2 bytes each.
    EXPECT_EQ(pointsThatFit(6), 4);
    device.MemConfig.Mem.assign(8, 0);
    EXPECT_EQ(pointsThatFit(2), 0);
}

TEST_F(CurveEditModel, WithoutAListTheCurveIsReadFromTheMemory) {
    AddCurveRecord(0x09, {0x00, 0xEC, 120, 60});
    AddCurveRecord(0x00, {0x00, 0xF0, 40, 20});
    ASSERT_GT(TTOLKCfgRecord::EnCodeCfgMem(list, &device, 0), 0);

    ASSERT_EQ(curve.SetAndLoadCrv(&device, nullptr, 3, kRegulatorDivMode), 1);
    EXPECT_EQ(curve.XValues[0], 0xF000);
    EXPECT_EQ(curve.Y2Values[0], 20);
    EXPECT_EQ(curve.CrvH0, 0);

    // Nothing to write into: the edits are refused, not lost unseen.
    EXPECT_FALSE(curve.WriteCrv(nullptr));
    EXPECT_FALSE(WriteCrvOrTell(curve, nullptr));
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Curve Curve 2 low not kept");
    EXPECT_EQ(TestCtx().messages->shown[0].caption, "Curves");
}

TEST_F(CurveEditModel, WritesThePointsIntoTheRecord) {
    AddCurveRecord(0x00, {0x10, 0x27, 0x80, 0x40, 0xFF, 0xFF, 1, 1});
    list->SetRecDisable(1);
    ASSERT_EQ(curve.SetAndLoadCrv(&device, &list, 1, kRegulatorDivMode), 2);
    curve.CrvH0 = 0x09;
    curve.ValuesCount = 3;
    curve.XValues[2] = 0xABCD;
    curve.Y1Values[2] = 200;
    curve.Y2Values[2] = 7;

    ASSERT_TRUE(curve.WriteCrv(&list));
    EXPECT_EQ(list->StoredBytes(), (Bytes{15, 0x12, 0x09, 0x10, 0x27, 0x80, 0x40, 0xFF, 0xFF, 1, 1, 0xCD, 0xAB, 200, 7}));
    EXPECT_FALSE(list->IsDisabled());
    EXPECT_TRUE(list->Change);

    // One output word per point; a record without the flag byte gets one only when it is not 0.
    list.reset();
    TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, 1, 100);
    curve.EditMode = kGatewayMode;
    curve.CrvH0 = 0;
    curve.ValuesCount = 1;
    curve.Y1Values[0] = 0x1234;
    ASSERT_TRUE(curve.WriteCrv(&list));
    EXPECT_EQ(r->StoredBytes(), (Bytes{6, 0x11, 0x10, 0x27, 0x34, 0x12}));
}

TEST_F(CurveEditModel, WritingAddsTheMissingRecordsUpToTheLastCurveRecord) {
    AddCurveRecord(0, {1, 0, 2, 3});
    AddCurveRecord(0, {4, 0, 5, 6}, 2);
    const std::vector<Bytes> before = Stored(list);
    curve.EditMode = kRegulatorMode;
    curve.ValuesCount = 1;
    curve.XValues[0] = 0x8000;

    for (int index : {14, 15}) {
        curve.CrvIndex = index;
        EXPECT_FALSE(curve.WriteCrv(&list)) << index;
        EXPECT_EQ(Stored(list), before) << "nothing appended for curve " << index;
    }
    EXPECT_FALSE(WriteCrvOrTell(curve, &list));
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);

    curve.CrvIndex = 12;  // record 7, the last one a device keeps
    ASSERT_TRUE(WriteCrvOrTell(curve, &list));
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
    std::vector<bool> disabled;
    for (TTOLKCfgRecord* r = list.get(); r; r = r->Next())
        if (r->GetRecType() == 1) disabled.push_back(r->IsDisabled());
    EXPECT_EQ(disabled, (std::vector<bool>{false, true, true, true, true, true, false}));
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(list, 1, 7)->StoredBytes(), (Bytes{6, 0x11, 0x00, 0x80, 0, 0}));

    // An eighth record the device already has is written like any other.
    AddCurveRecord(0, {9, 9, 9, 9});
    curve.CrvIndex = 14;
    ASSERT_TRUE(curve.WriteCrv(&list));
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(list, 1, 8)->StoredBytes(), (Bytes{7, 0x12, 0x00, 0x00, 0x80, 0, 0}));
}

TEST_F(CurveEditModel, GatewayCurveShowsRawLuxAndPercentOutputs) {
    curve.EditMode = curve.ValuesType = kGatewayMode;
    SetPoints({50, 300, 800}, {200, 101, 0}, {0, 0, 0});
    curve.UpdateXRange();
    EXPECT_EQ(curve.InputKind(), TCurveInput::Lux);
    EXPECT_EQ(curve.XText(0), "<= 50.0 lux");
    EXPECT_EQ(curve.XText(1), "300 lux");
    EXPECT_EQ(curve.XText(2), ">= 800 lux");
    EXPECT_EQ(curve.YText(curve.Y1Values[1]), "50.5 %");
    EXPECT_EQ(curve.XValueMax, 0x3000);
    EXPECT_DOUBLE_EQ(curve.ChartXEnd(), 12288);

    curve.SelIndex = 2;
    curve.ApplyX(12287.5);
    EXPECT_EQ(curve.XValues[2], 12288);
    curve.ApplyY(20.25);
    EXPECT_EQ(curve.Y1Values[2], 40);

    // Without a percent encoding the output is the raw number.
    curve.ValuesType = cemInLux16;
    EXPECT_EQ(curve.YText(0x4080), "16512 %");
}

}  // namespace VORNA_UNITY_ID
