// The conversion table editor of the analog input transmitter: loading a table from the setup
// dialog's shadows, the point texts and the chart line, the editing steps and the write-back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_setup_shadow.h"
#include "core/devices/transmitters/tanalog_table_editor.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"

namespace VORNA_UNITY_ID {

namespace {

using TCommit = TTAnalogTableEditor::TCommit;

constexpr int32_t kU10V = 0x21;
constexpr int32_t kI20mA = 0x92;
constexpr int32_t kR10k = 0x43;
constexpr int32_t kR2k = 0x54;

// Shadows with both channels enabled; channel k measures `types[k]` through `transforms[k]`.
TTAnalogSetupShadow Shadow(std::pair<int32_t, int32_t> types, std::pair<int32_t, int32_t> transforms) {
    TTAnalogSetupShadow s;
    const int32_t t[2] = {types.first, types.second};
    const int32_t tr[2] = {transforms.first, transforms.second};
    for (size_t ch = 0; ch < 2; ++ch) {
        auto& b = s.ObjConfig[ch].Bytes;
        b[0] = 0x54;
        b[1] = 0x94;
        b[2] = static_cast<uint8_t>(t[ch] & 0xF7);
        b[3] = static_cast<uint8_t>(0x60 | tr[ch]);
    }
    return s;
}

// Table t of the shadow holding `points` with a count byte of `countByte`.
void PutTable(TTAnalogSetupShadow& s, int32_t t, const std::vector<TTAnalogTablePoint>& points, int32_t countByte) {
    for (size_t i = 0; i < points.size(); ++i) s.CfgMem.SetPoint(t, static_cast<int32_t>(i), points[i]);
    s.CfgMem.Bytes[static_cast<size_t>(t)] = static_cast<uint8_t>(countByte);
}

std::vector<TTAnalogTablePoint> Ramp(int32_t n) {
    std::vector<TTAnalogTablePoint> points;
    for (int32_t i = 0; i < n; ++i) points.push_back({static_cast<uint16_t>(1000 * (i + 1)), static_cast<float>(i)});
    return points;
}

TEST(TAnalogTableEditor, LoadsTheTableOfTheChannelsTransform) {
    const struct {
        std::pair<int32_t, int32_t> transforms;
        int32_t channel;
        int32_t table;
        int32_t maxCount;
    } cases[] = {
        {{atrTable1, atrNone}, 0, 0, 16},
        {{atrTable1, atrTable1}, 1, 0, 16},
        {{atrTable1, atrTable2}, 0, 0, 8},  // table 2 in use keeps table 1 in its block
        {{atrTable1, atrTable2}, 1, 1, 8},
        {{atrNone, atrFunction}, 1, 0, 16},  // no table transform: table 1
        {{atrTable2, atrNone}, 7, 0, 8},     // channel clamped to 1, which uses no table
    };
    for (const auto& c : cases) {
        TTAnalogSetupShadow s = Shadow({kU10V, kR2k}, c.transforms);
        TTAnalogTableEditor e;
        e.Load(&s, c.channel);
        EXPECT_EQ(e.TableIndex, c.table) << c.channel << " " << c.transforms.first << c.transforms.second;
        EXPECT_EQ(e.ValuesMaxCount, c.maxCount) << c.channel << " " << c.transforms.first << c.transforms.second;
        EXPECT_EQ(e.ValuesType, e.ChIndex == 0 ? kU10V : kR2k);
    }
}

TEST(TAnalogTableEditor, CountByteIsMaskedAndCappedAtSixteen) {
    const struct {
        int32_t table;
        int32_t countByte;
        int32_t count;
    } cases[] = {{0, 5, 5}, {0, 0x8C, 12}, {0, 0x3F, 16}, {0, 20, 16}, {1, 0x43, 3}, {1, 12, 12}};
    for (const auto& c : cases) {
        TTAnalogSetupShadow s = Shadow({kU10V, kU10V}, {atrTable1 + c.table, atrNone});
        PutTable(s, c.table, Ramp(8), c.countByte);
        TTAnalogTableEditor e;
        e.Load(&s, 0);
        EXPECT_EQ(e.ValuesCount, c.count) << c.countByte;
    }
    // Points of table 2 beyond its block do not exist and stay unset.
    TTAnalogSetupShadow s = Shadow({kU10V, kU10V}, {atrTable2, atrNone});
    PutTable(s, 1, Ramp(8), 12);
    TTAnalogTableEditor e;
    e.Load(&s, 0);
    EXPECT_EQ(e.XValues[7], 8000);
    EXPECT_EQ(e.XValues[8], 0xFFFF);
}

TEST(TAnalogTableEditor, WithoutASetupDialogTheTableIsEmptyAndNothingIsWritten) {
    TTAnalogTableEditor e;
    e.Load(nullptr, 0);
    EXPECT_EQ(e.ValuesCount, 0);
    EXPECT_EQ(e.ValuesMaxCount, 8);
    EXPECT_TRUE(e.Add());
    EXPECT_FALSE(e.WriteBack());
}

TEST(TAnalogTableEditor, PointTextsAndUnitsPerQuantity) {
    Ctx().decimalSeparator = '.';
    const struct {
        int32_t type;
        uint16_t x;
        const char* cell;  // the single point of the table
        const char* axis;
    } cases[] = {
        {kU10V, 10240, "<= 2.5 V", " [V]"},
        {kI20mA, 8192, "<= 4 mA", " [mA]"},
        {kR10k, 4001, "<= 1000.3 \xCE\xA9", " [\xCE\xA9]"},
        {kR2k, 17000, "<= 1062.5 \xCE\xA9", " [\xCE\xA9]"},
        {0xE0, 17000, "<= ", ""},  // unknown quantity: no X text
    };
    for (const auto& c : cases) {
        TTAnalogSetupShadow s = Shadow({c.type, kU10V}, {atrTable1, atrNone});
        PutTable(s, 0, {{c.x, 1.5f}}, 1);
        TTAnalogTableEditor e;
        e.Load(&s, 0);
        EXPECT_EQ(e.XCellText(0), c.cell);
        EXPECT_EQ(e.XAxisUnitText(), c.axis);
        EXPECT_EQ(e.YValueText(0), "1.5");
    }
}

TEST(TAnalogTableEditor, FirstAndLastRowsAreMarkedAndUnsetXShowsTheOverRangeText) {
    Ctx().decimalSeparator = '.';
    TTAnalogSetupShadow s = Shadow({kU10V, kU10V}, {atrTable1, atrNone});
    PutTable(s, 0, {{0, -3.25f}, {4096, 0.1f}, {0xFFFF, 1234567.9f}}, 3);
    TTAnalogTableEditor e;
    e.Load(&s, 0);
    EXPECT_EQ(e.XCellText(0), "<= 0 V");
    EXPECT_EQ(e.XCellText(1), "1 V");
    EXPECT_EQ(e.XCellText(2), ">=  V");  // over-range text empty until a calibration showed
    e.OverRangeText = "----";
    EXPECT_EQ(e.XCellText(2), ">= ---- V");
    EXPECT_EQ(e.YValueText(0), "-3.25");
    EXPECT_EQ(e.YValueText(2), "1234568");
    EXPECT_EQ(e.XRawText(1), "X= 0x1000");
    EXPECT_EQ(e.YRawText(0), "Y= 0xC0500000");
}

TEST(TAnalogTableEditor, ChartRunsFlatBeforeTheFirstAndAfterTheLastPoint) {
    TTAnalogSetupShadow s = Shadow({kI20mA, kU10V}, {atrTable1, atrNone});
    PutTable(s, 0, {{8192, 0}, {40960, 100}}, 2);
    TTAnalogTableEditor e;
    e.Load(&s, 0);
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {4, 0}, {20, 100}, {30, 100}};
    EXPECT_EQ(e.ChartPoints(), expected);
    e.Clear();
    EXPECT_TRUE(e.ChartPoints().empty());
}

// An editor on table 1 of a 0-10 V channel holding the given points, nothing selected.
TTAnalogTableEditor Editor(TTAnalogSetupShadow& s, const std::vector<TTAnalogTablePoint>& points, int32_t type = kU10V) {
    s = Shadow({type, kU10V}, {atrTable1, atrNone});
    PutTable(s, 0, points, static_cast<int32_t>(points.size()));
    TTAnalogTableEditor e;
    e.Load(&s, 0);
    return e;
}

TEST(TAnalogTableEditor, SortTakesTheFirstOfEqualMinimaAndTheSelectionFollows) {
    TTAnalogSetupShadow s;
    TTAnalogTableEditor e = Editor(s, {{300, 1}, {100, 2}, {300, 3}, {100, 4}, {200, 5}});
    e.SelectRow(1);  // the point (300, 1)
    e.Sort();
    // Position 0 takes (100,2), swapping (300,1) to 1; position 1 takes (100,4), swapping
    // (300,1) to 3; position 2 takes (200,5), swapping (300,3) to 4.
    const std::vector<std::pair<int, float>> expected = {{100, 2}, {100, 4}, {200, 5}, {300, 1}, {300, 3}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(e.XValues[i], expected[i].first) << i;
        EXPECT_EQ(e.YValues[i], expected[i].second) << i;
    }
    EXPECT_EQ(e.Selected, 3);
}

TEST(TAnalogTableEditor, AddCreatesAppendsOrHalves) {
    TTAnalogSetupShadow s;
    // Empty table: one point (0, 0).
    TTAnalogTableEditor e = Editor(s, {});
    ASSERT_TRUE(e.Add());
    EXPECT_EQ(e.ValuesCount, 1);
    EXPECT_EQ(e.XValues[0], 0);
    EXPECT_EQ(e.YValues[0], 0);
    EXPECT_EQ(e.Selected, 0);

    // After the only point with Y below 0.1: X by quantity and Y 100.
    const struct {
        int32_t type;
        float y;
        uint16_t x;
        float newY;
    } appended[] = {
        {kU10V, 0.05f, 40960, 100},
        {kI20mA, 0, 40960, 100},
        {kR10k, 7, 40000, 7},
        {kR2k, -1, 32000, 100},
        {0x00, 5, 0, 5},
    };
    for (const auto& c : appended) {
        TTAnalogTableEditor a = Editor(s, {{10, c.y}}, c.type);
        a.SelectRow(1);
        ASSERT_TRUE(a.Add());
        EXPECT_EQ(a.ValuesCount, 2);
        EXPECT_EQ(a.Selected, c.x < 10 ? 0 : 1);  // sorted in front of a larger X
        const auto at = static_cast<size_t>(a.Selected);
        EXPECT_EQ(a.XValues[at], c.x) << c.type;
        EXPECT_EQ(a.YValues[at], c.newY) << c.type;
    }
    // With more points the last Y is kept even when it is small.
    TTAnalogTableEditor m = Editor(s, {{10, 0}, {20, 0}});
    m.SelectRow(2);
    m.Add();
    EXPECT_EQ(m.YValues[2], 0);

    // Between two points: halves, the later points move up.
    TTAnalogTableEditor b = Editor(s, {{100, 1}, {201, 2}, {400, 8}});
    b.SelectRow(1);
    ASSERT_TRUE(b.Add());
    EXPECT_EQ(b.ValuesCount, 4);
    EXPECT_EQ(b.XValues[1], 150);
    EXPECT_EQ(b.YValues[1], 1.5f);
    EXPECT_EQ(b.XValues[2], 201);
    EXPECT_EQ(b.XValues[3], 400);
    EXPECT_EQ(b.Selected, 1);
}

TEST(TAnalogTableEditor, AddStopsAtTheMaximum) {
    TTAnalogSetupShadow s = Shadow({kU10V, kU10V}, {atrTable1, atrTable2});
    PutTable(s, 0, Ramp(8), 8);
    TTAnalogTableEditor e;
    e.Load(&s, 0);
    EXPECT_FALSE(e.CanAdd());
    EXPECT_FALSE(e.Add());
    EXPECT_EQ(e.ValuesCount, 8);
}

// One input takes one point: Add is offered only for an input that has none yet (after the last
// point, or between two points that leave room), and an X typed for one point that another point
// has already is refused, the point keeping its own.
TEST(TAnalogTableEditor, NoTwoPointsOfOneInput) {
    TTAnalogSetupShadow s;
    const struct {
        std::vector<TTAnalogTablePoint> points;
        int32_t row;
        bool canAdd;
    } cases[] = {
        {{{100, 1}, {40960, 2}}, 2, false},  // after the last: the appended input has its point
        {{{100, 1}, {40000, 2}}, 2, true},
        {{{100, 1}, {101, 2}}, 1, false},  // halfway between neighbours is the first of them
        {{{100, 1}, {102, 2}}, 1, true},
        {{}, 0, true},
    };
    for (const auto& c : cases) {
        TTAnalogTableEditor e = Editor(s, c.points);
        e.SelectRow(c.row);
        EXPECT_EQ(e.CanAdd(), c.canAdd) << c.points.size() << "/" << c.row;
        EXPECT_EQ(e.Add(), c.canAdd);
        EXPECT_EQ(e.ValuesCount, static_cast<int32_t>(c.points.size()) + (c.canAdd ? 1 : 0));
    }

    TTAnalogTableEditor e = Editor(s, {{4096, 1}, {8192, 2}, {12288, 3}});
    e.SelectRow(3);
    e.EditX(1.0, 0);  // 1 V: the input of the first point
    EXPECT_EQ(e.CommitEdit(), TCommit::InputTaken);
    EXPECT_EQ(e.PointWithX(4096, 2), 0);
    EXPECT_EQ(e.XValues[2], 12288) << "the point keeps its X";
    EXPECT_FALSE(e.EditPending());
    e.EditX(3.5, 0);
    EXPECT_EQ(e.CommitEdit(), TCommit::Stored);
    EXPECT_EQ(e.XValues[2], 14336);
    e.EditX(3.5, 0);  // its own input again
    EXPECT_EQ(e.CommitEdit(), TCommit::Stored);
}

TEST(TAnalogTableEditor, NextDelAndClearMoveTheSelection) {
    TTAnalogSetupShadow s;
    TTAnalogTableEditor e = Editor(s, {{1, 1}, {2, 2}, {3, 3}});
    e.SelectRow(9);
    EXPECT_EQ(e.Selected, 2);
    EXPECT_FALSE(e.CanNext());
    e.SelectRow(2);
    EXPECT_TRUE(e.CanNext());
    e.Next();
    EXPECT_EQ(e.Selected, 2);
    e.Del();  // the last point: the selection moves to the new last one
    EXPECT_EQ(e.ValuesCount, 2);
    EXPECT_EQ(e.Selected, 1);
    e.SelectRow(1);
    e.Del();  // the following point moves down into the selection
    EXPECT_EQ(e.XValues[0], 2);
    EXPECT_EQ(e.Selected, 0);
    e.Clear();
    EXPECT_EQ(e.ValuesCount, 0);
    EXPECT_FALSE(e.CanDel());
    EXPECT_FALSE(e.CanNext());
}

TEST(TAnalogTableEditor, TypedXIsStoredAsRawCountsAfterTheEditTimer) {
    const struct {
        int32_t type;
        double typed;
        uint16_t raw;
    } cases[] = {
        {kU10V, 2.5, 10240},
        {kU10V, 1.00001, 4096},
        {kI20mA, 4.1, 8397},
        {kR10k, 1000.3, 4001},
        {kR2k, 1062.5, 17000},
        {0x00, 3, 0},
        {0xE5, 3, 0},
    };
    TTAnalogSetupShadow s;
    for (const auto& c : cases) {
        TTAnalogTableEditor e = Editor(s, {{0, 0}, {60000, 5}}, c.type);
        e.SelectRow(1);
        e.EditX(c.typed, 5000);
        EXPECT_EQ(e.EditTimerStep(7499), TCommit::None);
        EXPECT_EQ(e.XValues[0], 0);
        EXPECT_EQ(e.EditTimerStep(7500), TCommit::Stored);
        EXPECT_EQ(e.XValues[0], c.raw) << c.type << " " << c.typed;
        EXPECT_FALSE(e.EditPending());
    }
}

// A typed input is held as the nearest input the table can hold (halves to the even count),
// never cut down to the step below it.
TEST(TAnalogTableEditor, TypedXIsRoundedToTheNearestStep) {
    constexpr double kVolt = 1.0 / 4096;
    const struct {
        int32_t type;
        double typed;
        uint16_t raw;
    } cases[] = {
        {kU10V, 0.3, 1229},         // 1228.8: cutting gave 1228 (0.2998 V)
        {kU10V, 3.14159265, 12868},  // 12867.96: cutting gave 12867 (3.1414 V)
        {kU10V, 2.5, 10240},
        {kU10V, 0.4 * kVolt, 0},
        {kU10V, 0.6 * kVolt, 1},
        {kU10V, 0.5 * kVolt, 0},  // halfway: the even count
        {kU10V, 1.5 * kVolt, 2},
        {kU10V, 2.5 * kVolt, 2},
        {kU10V, 3.5 * kVolt, 4},
        {kU10V, 11.0, 0xB000},
        {kU10V, 20.0, 0xFFFF},  // beyond what two bytes hold
        {kU10V, -0.4 * kVolt, 0},
        {kU10V, -0.6 * kVolt, 0},
        {kU10V, -5.0, 0},
        {kI20mA, 4.1, 8397},
        {kR10k, 1000.3, 4001},
        {kR10k, 1000.125, 4000},  // halfway
        {kR10k, 1000.375, 4002},  // halfway
        {kR2k, 1062.53, 17000},
        {kR2k, 1062.47, 17000},
        {0x00, 3, 0},
    };
    TTAnalogSetupShadow s;
    for (const auto& c : cases) {
        TTAnalogTableEditor e = Editor(s, {{0, 0}, {60000, 5}}, c.type);
        EXPECT_EQ(e.RawX(c.typed), c.raw) << c.type << " " << c.typed;
        e.SelectRow(1);
        e.EditX(c.typed, 0);  // the edit keeps the number as a single, as the device does
        ASSERT_EQ(e.CommitEdit(), TCommit::Stored) << c.typed;
        EXPECT_EQ(e.XValues[static_cast<size_t>(e.Selected)], c.raw) << c.type << " " << c.typed;
    }
}

// The X edit's hint says what a typed input became and the table's step, only when it changed.
TEST(TAnalogTableEditor, HintSaysTheStepWhenATypedXHadToChange) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    const std::string key = LngText(nullptr, "TANALOG/Analog/Config/Tables/XStepHint");
    const auto hint = [&](const std::string& held, const std::string& step) {
        return StrReplace(StrReplace(key, "%v", held, true), "%s", step, true);
    };
    const struct {
        int32_t type;
        float typed;
        std::string hint;
    } cases[] = {
        {kU10V, 0.3F, hint("0.30005 V", "0.00024414 V")},
        {kU10V, 3.14159265F, hint("3.1416 V", "0.00024414 V")},
        {kU10V, 2.5F, ""},
        {kI20mA, 4.1F, hint("4.1001 mA", "0.00048828 mA")},
        {kR10k, 1000.3F, hint("1000.3 " + OhmSignText(), "0.25 " + OhmSignText())},
        {kR10k, 1000.25F, ""},
        {kR2k, 1062.5F, ""},
        {0x00, 3.0F, ""},  // no unit: nothing to say
    };
    TTAnalogSetupShadow s;
    for (const auto& c : cases) {
        TTAnalogTableEditor e = Editor(s, {{0, 0}, {60000, 5}}, c.type);
        e.SelectRow(1);
        e.EditX(c.typed, 0);
        ASSERT_EQ(e.CommitEdit(), TCommit::Stored);
        EXPECT_EQ(e.XHeldHint(e.Selected, c.typed), c.hint) << c.type << " " << c.typed;
    }
    EXPECT_NE(key.find("%v"), std::string::npos);
    EXPECT_NE(key.find("%s"), std::string::npos);
}

TEST(TAnalogTableEditor, EachChangeRestartsTheEditTimerAndLeavingTheEditStoresAtOnce) {
    TTAnalogSetupShadow s;
    TTAnalogTableEditor e = Editor(s, {{100, 1}, {200, 2}});
    e.SelectRow(1);
    e.EditY(7, 1000);
    e.EditY(8, 3000);
    EXPECT_EQ(e.EditTimerStep(3600), TCommit::None);
    EXPECT_EQ(e.EditTimerStep(5500), TCommit::Stored);
    EXPECT_EQ(e.YValues[0], 8);

    e.EditX(300.0 / 4096, 6000);  // X beyond the next point: stored and sorted
    EXPECT_EQ(e.CommitEdit(), TCommit::Stored);
    EXPECT_EQ(e.XValues[1], 300);
    EXPECT_EQ(e.Selected, 1);
    EXPECT_EQ(e.CommitEdit(), TCommit::None);  // nothing waits any more
}

TEST(TAnalogTableEditor, CollisionQuestionOnceASecondAfterShowing) {
    const struct {
        std::pair<int32_t, int32_t> types;
        std::pair<int32_t, int32_t> transforms;
        bool ask;
        bool bothNote;
    } cases[] = {
        {{kU10V, kR2k}, {atrTable1, atrTable1}, true, true},
        {{kU10V, 0x31}, {atrTable1, atrTable1}, false, true},  // both volts
        {{kU10V, kR2k}, {atrTable1, atrNone}, false, false},
        {{kU10V, kR2k}, {atrTable2, atrTable1}, false, false},
    };
    for (const auto& c : cases) {
        TTAnalogSetupShadow s = Shadow(c.types, c.transforms);
        TTAnalogTableEditor e;
        e.Load(&s, 0);
        EXPECT_EQ(e.BothChannelsUseTable(), c.bothNote);
        EXPECT_FALSE(e.StartTimerStep(2000));  // not shown yet
        e.Shown(2000);
        EXPECT_FALSE(e.StartTimerStep(2999));
        EXPECT_EQ(e.StartTimerStep(3000), c.ask);
        EXPECT_FALSE(e.StartTimerStep(9000));  // asked once only
    }
}

TEST(TAnalogTableEditor, TableOneBeyondEightPointsContinuesIntoBlockOne) {
    TTAnalogSetupShadow s = Shadow({kR2k, kU10V}, {atrTable1, atrNone});
    s.CfgMem.Bytes[150] = 0xAB;
    TTAnalogTableEditor e;
    e.Load(&s, 0);
    // The first two points, then each one after the first point (one input takes one point).
    for (int32_t i = 0; i < 12; ++i) {
        if (i >= 2) e.SelectRow(1);
        ASSERT_TRUE(e.Add());
    }
    ASSERT_TRUE(e.WriteBack());
    EXPECT_TRUE(s.ChangeCfgMem);
    EXPECT_EQ(s.CfgMem.Bytes[0], 12);
    EXPECT_EQ(s.CfgMem.Bytes[1], 0x84);
    EXPECT_EQ(s.CfgMem.Bytes[4], kR2k);
    EXPECT_EQ(s.CfgMem.Bytes[5], kR2k);
    // Point 8 is the first of block 1 (offset 80), point 11 the last written (offset 98).
    EXPECT_EQ(s.CfgMem.Point(0, 8)->X, e.XValues[8]);
    EXPECT_EQ(s.CfgMem.Point(1, 3)->X, e.XValues[11]);
    EXPECT_EQ(s.CfgMem.Point(1, 3)->Y, e.YValues[11]);
    EXPECT_EQ(s.CfgMem.Bytes[80], e.XValues[8] & 0xFF);
    EXPECT_EQ(s.CfgMem.Bytes[150], 0xAB);
    EXPECT_FALSE(s.CfgMem.Table2Usable());
}

TEST(TAnalogTableEditor, ShrinkingTableOneDropsItsContinuationMark) {
    TTAnalogSetupShadow s = Shadow({kU10V, kU10V}, {atrTable1, atrNone});
    PutTable(s, 0, Ramp(12), 12);
    s.CfgMem.SetTableHeader(0, 12, kU10V);
    TTAnalogTableEditor e;
    e.Load(&s, 0);
    ASSERT_EQ(e.ValuesCount, 12);
    for (int32_t i = 0; i < 6; ++i) {
        e.SelectRow(1);
        e.Del();
    }
    ASSERT_TRUE(e.WriteBack());
    EXPECT_EQ(s.CfgMem.Bytes[0], 6);
    EXPECT_EQ(s.CfgMem.Bytes[1], 0);
    EXPECT_EQ(s.CfgMem.Bytes[5], kU10V);  // the old type byte may stay
    EXPECT_EQ(s.CfgMem.Point(0, 0)->X, 7000);
    EXPECT_EQ(s.CfgMem.Point(0, 9)->X, 10000);  // the old points stay as they were
    EXPECT_TRUE(s.CfgMem.Table2Usable());

    // Table 2's own count in byte 1 is no continuation and stays.
    TTAnalogSetupShadow t = Shadow({kU10V, kU10V}, {atrTable1, atrTable2});
    PutTable(t, 1, Ramp(3), 3);
    TTAnalogTableEditor f;
    f.Load(&t, 0);
    f.Add();
    ASSERT_TRUE(f.WriteBack());
    EXPECT_EQ(t.CfgMem.Bytes[1], 3);
}

TEST(TAnalogTableEditor, TableTwoKeepsAtMostEightPoints) {
    TTAnalogSetupShadow s = Shadow({kU10V, kU10V}, {atrTable2, atrNone});
    PutTable(s, 1, Ramp(8), 16);
    s.CfgMem.Bytes[2] = 0x5A;
    TTAnalogTableEditor e;
    e.Load(&s, 0);
    EXPECT_EQ(e.ValuesCount, 16);
    ASSERT_TRUE(e.WriteBack());
    EXPECT_EQ(s.CfgMem.Bytes[1], 8);
    EXPECT_EQ(s.CfgMem.Bytes[2], 0x5A);  // no continuation for table 2
    EXPECT_EQ(s.CfgMem.Bytes[5], kU10V);
    EXPECT_EQ(s.CfgMem.Bytes[0], 0);
}

TEST(TAnalogTableEditor, PointsBeyondTheCountKeepTheirBytes) {
    TTAnalogSetupShadow s;
    TTAnalogTableEditor e = Editor(s, Ramp(5));
    e.SelectRow(1);
    e.EditY(-2, 0);
    e.CommitEdit();
    e.ValuesCount = 3;
    ASSERT_TRUE(e.WriteBack());
    EXPECT_EQ(s.CfgMem.Point(0, 0)->Y, -2);
    EXPECT_EQ(s.CfgMem.Point(0, 4)->X, 5000);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
