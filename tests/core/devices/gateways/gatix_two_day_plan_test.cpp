/*
 * Takes a two-day plan from imported register words through editing to export. Each day has a
 * fixed number of stamps, and a day that needs fewer repeats its last one; import turns those
 * repeats into empty rows and export writes them out again. Edits are compared through DayOf,
 * which reads the edit arrays, while DayView is checked for what a row displays. The snapping of
 * picked times and the list of selectable levels are covered as well.
 */
#include "core/devices/gateways/gatix_two_day_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/model/language.h"
#include "core/model/level_texts.h"

namespace VORNA_UNITY_ID {

namespace {

// Marks a row without a stamp in the edit arrays. It is not exported: such a row goes out as a
// repeat of the last set stamp.
constexpr uint16_t kEmpty = TGatixTwoDayPlan::kEmptyTime;

// 5-second units of a time of day.
constexpr uint16_t T(int h, int m, int s = 0) { return static_cast<uint16_t>((h * 3600 + m * 60 + s) / 5); }

using Day = std::vector<std::pair<uint16_t, uint16_t>>;  // (time, level) per stamp

// The plan object's words of two days: times of day 1, of day 2, levels of day 1, of day 2.
std::vector<uint16_t> Words(const Day& day1, const Day& day2) {
    // day2 must have at least as many stamps as day1, whose size bounds the loop. With four stamps
    // the 16 words are times in 0-3 and 4-7, then levels in 8-11 and 12-15.
    const size_t s = day1.size();
    std::vector<uint16_t> words(4 * s);
    for (size_t k = 0; k < s; ++k) {
        words[k] = day1[k].first;
        words[s + k] = day2[k].first;
        words[2 * s + k] = day1[k].second;
        words[3 * s + k] = day2[k].second;
    }
    return words;
}

// Reads the edit arrays directly, so an empty row appears as kEmpty with the level kept in it, not
// with the time and level it would display.
Day DayOf(const TGatixTwoDayPlan& plan, int32_t day) {
    Day stamps;
    for (int32_t k = 0; k < plan.StampsCount; ++k) {
        const auto i = static_cast<size_t>(plan.StampIndex(day, k));
        stamps.emplace_back(plan.DayPlanEditTime[i], plan.DayPlanEditValue[i]);
    }
    return stamps;
}

// A plan of four stamps a day: day 1 at 0:00 off, 6:00 100 %, 18:00 automatic and one empty
// stamp; day 2 all day at 50 %.
TGatixTwoDayPlan FourStampPlan() {
    TGatixTwoDayPlan plan;
    const std::vector<uint16_t> words = Words({{0, 0}, {T(6, 0), 200}, {T(18, 0), 201}, {T(18, 0), 201}},
                                              {{0, 100}, {0, 100}, {0, 100}, {0, 100}});
    // Two days of four stamps give 8. EXPECT is used because a failing ASSERT cannot leave a
    // function that returns a value.
    EXPECT_EQ(plan.ImportData(1, words, 2, 4), 8);
    return plan;
}

TEST(TwoDayPlan, ImportTurnsRepeatsIntoEmptyStampsAndExportWritesThemAgain) {
    TGatixTwoDayPlan plan;
    const std::vector<uint16_t> words = Words({{0, 200}, {T(2, 0), 0}, {T(2, 0), 0}, {T(2, 0), 0}, {T(2, 0), 0}},
                                              {{0, 201}, {T(7, 30), 100}, {T(22, 0), 0}, {T(22, 0), 0}, {T(22, 0), 0}});
    ASSERT_EQ(plan.ImportData(1, words, 2, 5), 10);
    EXPECT_EQ(DayOf(plan, 0), (Day{{0, 200}, {T(2, 0), 0}, {kEmpty, 0}, {kEmpty, 0}, {kEmpty, 0}}));
    EXPECT_EQ(DayOf(plan, 1), (Day{{0, 201}, {T(7, 30), 100}, {T(22, 0), 0}, {kEmpty, 0}, {kEmpty, 0}}));

    // The filler makes a word that the export leaves out show up in the comparison.
    std::vector<uint16_t> written(words.size(), 0xABCD);
    EXPECT_EQ(plan.ExportData(1, written), 10);
    EXPECT_EQ(written, words);
}

TEST(TwoDayPlan, ImportAndExportRefuseWhatTheyCannotHold) {
    const std::vector<uint16_t> words = Words({{0, 1}, {T(1, 0), 2}}, {{0, 3}, {T(2, 0), 4}});
    struct Case {
        const char* what;
        int32_t mode, days, stamps;
        size_t wordCount;
    };
    // Two days of two stamps need 2 * 2 * 2 = 8 words, a time and a level for each stamp, so 7 are
    // one too few. These refusals come before the arrays are sized, while an unknown coding leaves
    // them sized and zero.
    const Case cases[] = {
        {"no days", 1, 0, 2, 8},
        {"no stamps", 1, 2, 0, 8},
        {"no words", 1, 2, 2, 0},
        {"fewer words than the plan", 1, 2, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGatixTwoDayPlan plan;
        EXPECT_EQ(plan.ImportData(c.mode, std::span(words.data(), c.wordCount), c.days, c.stamps), -1);
        EXPECT_TRUE(plan.DayPlanEditTime.empty());
    }
    TGatixTwoDayPlan plan;
    EXPECT_EQ(plan.ImportData(2, words, 2, 2), -1) << "another coding";
    EXPECT_EQ(plan.DayPlanEditTime, std::vector<uint16_t>(4, 0)) << "sized, nothing read";

    ASSERT_EQ(plan.ImportData(1, words, 2, 2), 4);
    std::vector<uint16_t> out(8, 7);
    const std::vector<uint16_t> untouched = out;
    EXPECT_EQ(plan.ExportData(2, out), -1);
    EXPECT_EQ(plan.ExportData(1, std::span(out.data(), 1)), -1);
    EXPECT_EQ(plan.ExportData(1, std::span(out.data(), 7)), -1) << "never past the words";
    EXPECT_EQ(out, untouched);
}

TEST(TwoDayPlan, RowsShowWhatEachStampMeans) {
    TGatixTwoDayPlan plan;
    // Day 1 ends with a stamp at 12:00:05 and two empty ones; day 2 is one stamp of automatic.
    const std::vector<uint16_t> words = Words({{0, 0}, {T(12, 0, 5), 150}, {T(12, 0, 5), 150}, {T(12, 0, 5), 150}},
                                              {{0, 201}, {0, 201}, {0, 201}, {0, 201}});
    ASSERT_EQ(plan.ImportData(1, words, 2, 4), 8);

    const std::vector<TTwoDayStampView> day1 = plan.DayView(0);
    ASSERT_EQ(day1.size(), 4u);
    struct Expect {
        bool enabled;
        uint16_t time, value;
        bool seconds, toAuto, canDelete;
    };
    // An empty row shows the time and level of the last set stamp, here 12:00:05 at 150. Just the
    // first empty row is enabled, so a day fills up without gaps, and only set stamps after the
    // first can be deleted. 12:00:05 is 8641 units, not a whole number of minutes of 12 units, so
    // HasSeconds is true.
    const Expect expected1[] = {
        {true, 0, 0, false, true, false},                // the first stamp: never deleted
        {true, T(12, 0, 5), 150, true, false, true},
        {true, T(12, 0, 5), 150, true, false, false},   // the one empty row that can be filled in
        {false, T(12, 0, 5), 150, true, false, false},
    };
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(day1[k].Enabled, expected1[k].enabled);
        EXPECT_EQ(day1[k].Time, expected1[k].time);
        EXPECT_EQ(day1[k].Value, expected1[k].value);
        EXPECT_EQ(day1[k].HasSeconds, expected1[k].seconds);
        EXPECT_EQ(day1[k].ToggleToAuto, expected1[k].toAuto);
        EXPECT_EQ(day1[k].DeleteEnabled, expected1[k].canDelete);
    }
    const std::vector<TTwoDayStampView> day2 = plan.DayView(1);
    ASSERT_EQ(day2.size(), 4u);
    EXPECT_TRUE(day2[1].Enabled);
    EXPECT_FALSE(day2[2].Enabled);
    EXPECT_EQ(day2[3].Value, 201);
    EXPECT_FALSE(day2[3].ToggleToAuto) << "automatic is no 0: the toggle offers off";
    EXPECT_TRUE(plan.DayView(2).empty());
}

TEST(TwoDayPlan, PickedSecondsSnapToWhatThePlanStores) {
    struct Case {
        int h, m, s;
        bool shown;
        int wantH, wantM, wantS;
    };
    // With seconds hidden, up to 30 goes to the next minute and from 31 back to the start of the
    // same one; the minute wraps within its hour, so 10:59:20 gives 10:00:00. With seconds shown,
    // 1 or 2 above a multiple of 5 goes up and 3 or 4 goes down: 10:15:57 gives 10:16:00, 10:15:59
    // gives 10:15:55. Nothing passes the day's end: 23:59:57 gives 23:59:55.
    const Case cases[] = {
        {10, 15, 10, false, 10, 16, 0},  {10, 15, 40, false, 10, 15, 0},  {10, 59, 20, false, 10, 0, 0},
        {10, 15, 30, false, 10, 16, 0},  {10, 15, 31, false, 10, 15, 0},  {10, 15, 0, false, 10, 15, 0},
        {10, 15, 1, true, 10, 15, 5},    {10, 15, 4, true, 10, 15, 0},    {10, 15, 2, true, 10, 15, 5},
        {10, 15, 3, true, 10, 15, 0},    {10, 15, 57, true, 10, 16, 0},   {10, 15, 59, true, 10, 15, 55},
        {23, 59, 56, true, 23, 59, 55},  {23, 59, 57, true, 23, 59, 55},  {23, 59, 20, false, 23, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s << (c.shown ? " shown" : " hidden"));
        EXPECT_EQ(DayPlanSnapSeconds(static_cast<uint32_t>(c.h * 3600 + c.m * 60 + c.s), c.shown),
                  static_cast<uint32_t>(c.wantH * 3600 + c.wantM * 60 + c.wantS));
    }
}

TEST(TwoDayPlan, ATimeChangeKeepsTheDayInOrder) {
    struct Case {
        const char* what;
        int32_t stamp;
        int h, m, s;
        bool secondsShown;
        int32_t newPlace;
        Day day1;
    };
    // Every case starts from 0:00, 6:00 at 200, 18:00 at 201 and one empty row. Stamp 2 moved to
    // 5:00 sorts in front of 6:00 and takes its level along, so the returned place is 1. The empty
    // row 3 set to 3:00 gets the 201 it showed and also ends in place 1.
    const Case cases[] = {
        {"before the previous stamp", 2, 5, 0, 0, false, 1,
         {{0, 0}, {T(5, 0), 201}, {T(6, 0), 200}, {kEmpty, 201}}},
        {"the last set stamp later: it stays the day's last", 2, 23, 30, 0, false, 2,
         {{0, 0}, {T(6, 0), 200}, {T(23, 30), 201}, {kEmpty, 201}}},
        {"after the next stamp", 1, 20, 0, 0, false, 2,
         {{0, 0}, {T(18, 0), 201}, {T(20, 0), 200}, {kEmpty, 201}}},
        {"the empty row after the last: set with the level shown", 3, 21, 15, 0, false, 3,
         {{0, 0}, {T(6, 0), 200}, {T(18, 0), 201}, {T(21, 15), 201}}},
        {"the empty row set before the others", 3, 3, 0, 0, false, 1,
         {{0, 0}, {T(3, 0), 201}, {T(6, 0), 200}, {T(18, 0), 201}}},
        {"snapped with seconds shown", 1, 6, 0, 1, true, 1,
         {{0, 0}, {T(6, 0, 5), 200}, {T(18, 0), 201}, {kEmpty, 201}}},
        {"the day's first stamp stays at midnight", 0, 9, 0, 0, false, 0,
         {{0, 0}, {T(6, 0), 200}, {T(18, 0), 201}, {kEmpty, 201}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGatixTwoDayPlan plan = FourStampPlan();
        const Day day2 = DayOf(plan, 1);
        EXPECT_EQ(plan.SetStampTime(0, c.stamp, static_cast<uint32_t>(c.h * 3600 + c.m * 60 + c.s), c.secondsShown),
                  c.newPlace);
        EXPECT_EQ(DayOf(plan, 0), c.day1);
        EXPECT_EQ(DayOf(plan, 1), day2) << "the other day never changes";
    }
}

TEST(TwoDayPlan, DeletingAStampMovesItToTheEndOfItsDayOnly) {
    TGatixTwoDayPlan plan = FourStampPlan();
    const Day day2 = DayOf(plan, 1);
    plan.DeleteStamp(0, 1);
    // The rows behind the deleted one move up and {kEmpty, 0} is added at the end; the former
    // empty row keeps its level 201.
    EXPECT_EQ(DayOf(plan, 0), (Day{{0, 0}, {T(18, 0), 201}, {kEmpty, 201}, {kEmpty, 0}}));
    plan.DeleteStamp(0, 1);
    EXPECT_EQ(DayOf(plan, 0), (Day{{0, 0}, {kEmpty, 201}, {kEmpty, 0}, {kEmpty, 0}}));
    EXPECT_EQ(DayOf(plan, 1), day2);

    plan.DeleteStamp(0, 0);
    EXPECT_EQ(DayOf(plan, 0)[0], (std::pair<uint16_t, uint16_t>{0, 0})) << "a day keeps its first stamp";

    std::vector<uint16_t> words(16);
    ASSERT_EQ(plan.ExportData(1, words), 8);
    // With one stamp left, every row of day 1 is exported as its repeat, so the 201 still held by
    // an empty row does not reach the words.
    EXPECT_EQ(words, Words({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{0, 100}, {0, 100}, {0, 100}, {0, 100}}));
}

TEST(TwoDayPlan, ValueAndToggleSetTheRowTheyStandIn) {
    TGatixTwoDayPlan plan = FourStampPlan();
    plan.SetStampValue(0, 1, 150);
    ASSERT_EQ(DayOf(plan, 0)[1], (std::pair<uint16_t, uint16_t>{T(6, 0), 150}));
    // The level 150 toggles to 0 and 0 toggles to automatic, so a second toggle does not bring 150
    // back.
    plan.ToggleStamp(0, 1);
    EXPECT_EQ(DayOf(plan, 0)[1].second, 0);
    plan.ToggleStamp(0, 1);
    EXPECT_EQ(DayOf(plan, 0)[1].second, TGatixTwoDayPlan::kLevelAuto);

    // The empty row shows automatic from 18:00: its toggle gives off, at the time shown.
    plan.ToggleStamp(0, 3);
    EXPECT_EQ(DayOf(plan, 0)[3], (std::pair<uint16_t, uint16_t>{T(18, 0), 0}));
    // A new plan is needed, as the toggle has used up the first one's only empty row. Setting a
    // level alone also turns the row into a stamp, at the 18:00 it shows.
    TGatixTwoDayPlan other = FourStampPlan();
    other.SetStampValue(0, 3, 20);
    EXPECT_EQ(DayOf(other, 0)[3], (std::pair<uint16_t, uint16_t>{T(18, 0), 20}));
}

TEST(TwoDayPlan, CopyingADayTakesEveryStamp) {
    TGatixTwoDayPlan plan = FourStampPlan();
    const Day day1 = DayOf(plan, 0);
    plan.CopyDay(0, 1);
    EXPECT_EQ(DayOf(plan, 1), day1);
    // Changed after the copy, so that copying back has a difference to carry over.
    plan.SetStampValue(1, 1, 10);
    plan.CopyDay(1, 0);
    EXPECT_EQ(DayOf(plan, 0)[1].second, 10);
    plan.CopyDay(0, 2);
    EXPECT_EQ(DayOf(plan, 0)[1].second, 10) << "a day the plan lacks changes nothing";
}

TEST(TwoDayPlan, DeveloperPresetsFillTheFirstDayUpToItsStamps) {
    struct Case {
        int32_t data;
        int32_t stamps;
        Day day1;
    };
    const Case cases[] = {
        {1000, 4, {{0, 0}, {T(5, 45), 201}, {T(14, 30), 0}, {kEmpty, 0}}},
        {1001, 3, {{0, 0}, {T(5, 30), 201}, {T(22, 30), 0}}},
        {1002, 5, {{0, 0}, {T(6, 30), 100}, {T(7, 0), 200}, {T(7, 1), 100}, {T(7, 2), 50}}},
        {1002, 16, {{0, 0}, {T(6, 30), 100}, {T(7, 0), 200}, {T(7, 1), 100}, {T(7, 2), 50}, {T(7, 3), 0},
                    {T(7, 4), 201}, {T(8, 0), 100}, {T(8, 15), 20}, {T(8, 30), 200}, {T(8, 45), 40},
                    {T(9, 0), 150}, {T(10, 0), 10}, {T(11, 0), 201}, {T(12, 0), 200}, {T(16, 30), 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.data << " on " << c.stamps << " stamps");
        TGatixTwoDayPlan plan;
        // The filler 99 gives both days non-zero times and levels, so anything the preset leaves
        // behind shows up.
        std::vector<uint16_t> words(static_cast<size_t>(4 * c.stamps), 99);
        ASSERT_EQ(plan.ImportData(1, words, 2, c.stamps), 2 * c.stamps);
        EXPECT_TRUE(plan.ApplyDevPreset(c.data));
        EXPECT_EQ(DayOf(plan, 0), c.day1);
        // A preset also resets day 2 to midnight at 0 and empty rows. In day 1 a preset is cut or
        // padded to fit: 1002 has 16 stamps and gives its first five on five, 1000 has three and
        // leaves the fourth row empty.
        Day cleared(static_cast<size_t>(c.stamps), {kEmpty, 0});
        cleared[0] = {0, 0};
        EXPECT_EQ(DayOf(plan, 1), cleared);
    }
    TGatixTwoDayPlan plan = FourStampPlan();
    const Day day1 = DayOf(plan, 0);
    EXPECT_FALSE(plan.ApplyDevPreset(999));
    EXPECT_EQ(DayOf(plan, 0), day1);
    ASSERT_EQ(TGatixTwoDayPlan::DevPresets().size(), 3u);
    EXPECT_STREQ(TGatixTwoDayPlan::DevPresets()[1].Text, "Ranni a odpoledni smena");
}

TEST(TwoDayPlan, TheLevelListRunsFromTheGatewaysCurvesDownToOff) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    // The gateway has curves 0 and 2; index 1 is missing.
    const std::vector<TDayPlanComboItem> items =
        TwoDayPlanLevelItems([](int32_t curve) { return curve == 1 || curve > 2 ? std::string() : "Curve " + std::to_string(curve); });
    // Curves come first, highest index down, with the value 210 + index; an empty name leaves a
    // curve out, so 2 gives 212 and 0 gives 210. Automatic and the levels 200 to 0 follow: 2 + 1 +
    // 201 = 204 items.
    ASSERT_EQ(items.size(), 2u + 1u + 201u);
    EXPECT_EQ(items[0].value, 212u);
    EXPECT_EQ(items[0].text, "Curve 2");
    EXPECT_EQ(items[1].value, 210u);
    EXPECT_EQ(items[2].value, TGatixTwoDayPlan::kLevelAuto);
    EXPECT_EQ(items[2].text, LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlanAuto"));
    EXPECT_EQ(items[3].value, 200u);
    EXPECT_EQ(items[3].text, LevelToPercentText(200));
    EXPECT_EQ(items.back().value, 0u);
    EXPECT_EQ(TwoDayPlanLevelItems({}).size(), 202u) << "without curves: automatic and the levels";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
