/*
 * Checks the day plan grid against a small register map and word image built by hand. A test lays
 * out plan and send objects in the map, puts words into the image, and lets the grid read them
 * before it looks at titles, cell texts or the data panel. Edits go the other way: a setting or
 * preset changes the grid's plan, and WriteConfigs carries it into the image, where the words are
 * compared. Grid rows and plan rows count from 1, while columns and the image helpers count from
 * 0.
 */
#include "core/devices/gateways/gatix_day_plan_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_day_plan.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_object_rows.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "tests/core/devices/gateways/gatix_test_maps.h"

namespace VORNA_UNITY_ID {

namespace {

// 56 is 7 days x 2 stamps x 4 words, since a stamp takes two words for its time and two for its
// value. Two plans fill 1400 to 1511 and stay clear of the send settings at 1600.
constexpr int32_t kPlan7 = 1400;  // seven-day plans: 56 words each (2 stamps a day)
constexpr int32_t kSend = 1600;   // their send settings: 4 words each
constexpr int32_t kPlan2 = 1300;  // two-day plans: 16 words each (4 stamps a day)

uint32_t Bits(float v) { return TTOLKWexaDayPlan::F2LW(v); }
float Value(uint32_t bits) { return TTOLKWexaDayPlan::LW2F(bits); }

// Holds one map, one image and one grid per test. The seven-day and two-day maps use different
// types and offsets, and a test picks one of them before it calls Build.
class GatixDayPlanGridTest : public testing::Test {
protected:
    // Expected texts are spelled out in English, so a failed load has to stop the test before its
    // body runs.
    void SetUp() override { ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish); }

    // Two seven-day plans with their send objects (configuration step sendStep).
    void SevenDayMap(int32_t sendStep, int32_t sendDataOffset = 3310) {
        // Type 9 supplies the objects that an on/off setting can name, such as Z9EPerc_3.
        SetMapType(map, 9, "Z9EPerc", 8, 0, 0, 3100, 3);
        SetMapType(map, 14, "Z9DPlan7", 2, kPlan7, 56, 3300, 3);
        SetMapType(map, 15, "Z9DPlanSend", 2, kSend, sendStep, sendDataOffset, 3);
    }
    void TwoDayMap() {
        SetMapType(map, 10, "Z9Curve", 2, 1000, 32, 2800, 2);
        SetMapType(map, 13, "Z9DPlan2", 2, kPlan2, 16, 2830, 1);
    }
    // Stamp i (day-major) of seven-day plan n in the image.
    void PutStamp7(int32_t n, int32_t i, uint32_t seconds, float value) {
        // The 14 times come first and the 14 values follow 28 words later, both high word first.
        // Stamp 3 of plan 0, for example, has its time at 1406 and 1407 and its value at 1434 and
        // 1435.
        const size_t at = static_cast<size_t>(kPlan7 + 56 * n);
        image[at + 2 * i] = static_cast<uint16_t>(seconds >> 16);
        image[at + 2 * i + 1] = static_cast<uint16_t>(seconds);
        image[at + 28 + 2 * i] = static_cast<uint16_t>(Bits(value) >> 16);
        image[at + 28 + 2 * i + 1] = static_cast<uint16_t>(Bits(value));
    }
    // Every day of plan n: 2700 K from midnight, 6500 K from 6:00.
    void PutWeek7(int32_t n) {
        for (int32_t d = 0; d < 7; ++d) {
            PutStamp7(n, 2 * d, 0, 2700);
            PutStamp7(n, 2 * d + 1, 6 * 3600, 6500);
        }
    }
    void PutSend(int32_t n, std::vector<uint16_t> words) {
        // The words are period high, period low, on/off and value type. The stride is fixed at 4,
        // so this fits maps whose send step is 4.
        std::copy(words.begin(), words.end(), image.begin() + kSend + 4 * n);
    }
    void Build() {
        // The object rows are built before the grid reads its plans, because the grid works on
        // this same list.
        GatixBuildObjectRows(list, map, 10);
        plans.BuildFromMap(map, image);
    }
    std::vector<std::string> Row(int32_t r) const {
        std::vector<std::string> texts;
        // Row numbers start at 1 as in the grid's own calls, and at() makes a missing row fail the
        // test instead of reading past the end.
        const auto cells = plans.Cells();
        for (const GatixGridCell& cell : cells.at(static_cast<size_t>(r - 1))) texts.push_back(cell.Text);
        return texts;
    }

    TZ9GatixCfgRegMap map;
    std::vector<uint16_t> image = std::vector<uint16_t>(kGatixImageWords);
    TGatixElementList list;
    // Declared after the list because it is constructed with a reference to it; members are
    // initialised in order of declaration.
    GatixDayPlanGrid plans{list};
};

TEST_F(GatixDayPlanGridTest, TheSendObjectsConfigurationStepDecidesTheSendColumns) {
    struct Case {
        int32_t sendStep;
        int32_t sendColumns;
    };
    // Step 2 has room for the two period words alone and gives one send column. Steps 3 and 4 both
    // give three.
    for (const Case c : {Case{4, 3}, Case{3, 3}, Case{2, 1}}) {
        SCOPED_TRACE(c.sendStep);
        // No object rows are built for this list, so the titles, column kinds and cells checked
        // here have to come from the map and the image.
        TGatixElementList rows;
        GatixDayPlanGrid grid(rows);
        map = {};
        SevenDayMap(c.sendStep);
        grid.BuildFromMap(map, image);
        const std::vector<std::string> titles = grid.Titles();
        ASSERT_EQ(titles.size(), static_cast<size_t>(4 + c.sendColumns + 7 * 2));
        EXPECT_EQ(titles[3], " CfgAddr");
        EXPECT_EQ(titles[4], " DPSend_Period");
        if (c.sendColumns == 3) {
            EXPECT_EQ(titles[5], " DPSend_On_Off  ");
            EXPECT_EQ(titles[6], " DPSend_ValType   ");
        }
        EXPECT_EQ(titles[static_cast<size_t>(4 + c.sendColumns)], "1_Time_1 -> 1_Value_1");
        EXPECT_EQ(titles.back(), "7_Time_2 -> 7_Value_2");
        // Steps 4 and 3 share the key 14021 and step 2 gives 14019, so a changed number of send
        // columns changes the key.
        EXPECT_EQ(grid.LayoutKey(), 14 + c.sendColumns + 14000 + 4);
        EXPECT_EQ(grid.Cells().at(0).size(), titles.size());
        // The first stamp column opens the editor, not a list.
        EXPECT_EQ(grid.ColumnKind(4 + c.sendColumns), GatixDayPlanColumn::Stamp);
        EXPECT_EQ(grid.ColumnKind(3), GatixDayPlanColumn::None);
        EXPECT_TRUE(grid.SendItems(4 + c.sendColumns).empty());
    }
}

TEST_F(GatixDayPlanGridTest, SevenDayRowsShowTheirSendSettingsAndStamps) {
    SevenDayMap(4);
    PutWeek7(0);
    PutSend(0, {0, 60000, 0, 0});
    PutSend(1, {0, 5000, 3, 1});
    Build();
    const std::vector<std::string> row = Row(1);
    EXPECT_EQ(row[0], "1");
    EXPECT_EQ(row[1], "Z9DPlan7_1");
    EXPECT_EQ(row[2], "3300");
    EXPECT_EQ(row[3], "1400");
    EXPECT_EQ(row[4], "1 min");
    EXPECT_EQ(row[5], " Off");
    EXPECT_EQ(row[6], " CCT [K] (+LI)");
    // The bracketed figure is 1000000 / K, rounded: 2700 gives 370.4 and so 370, 6500 gives 153.8
    // and so 154.
    EXPECT_EQ(row[7], "00:00 -> 2700 K (370 " + MiredUnitText() + ")");
    EXPECT_EQ(row[8], "06:00 -> 6500 K (154 " + MiredUnitText() + ")");
    const std::vector<std::string> second = Row(2);
    EXPECT_EQ(second[4], "5 s");
    EXPECT_EQ(second[5], ">> Z9EPerc_3");
    EXPECT_EQ(second[6], " CCT [K]") << "stepped between stamps";
    // Each row's value type is its own: the first row's stays as it was read.
    EXPECT_EQ(Row(1)[6], " CCT [K] (+LI)");
}

TEST_F(GatixDayPlanGridTest, ARowWithoutASendObjectShowsNoPeriod) {
    SevenDayMap(4);
    // Two plans but one send object: row 2 has no partner, while its plan cells still exist.
    map.MBObj[15].Count = 1;
    Build();
    EXPECT_EQ(Row(2)[4], "-");
    EXPECT_FALSE(plans.SetSendSetting(2, kGatixDayPlanPeriodColumn, 60000)) << "nothing to store it in";
}

TEST_F(GatixDayPlanGridTest, TwoDayStampsShowTimesAndLevels) {
    TwoDayMap();
    Build();
    struct Case {
        uint16_t time, level;
        const char* text;
    };
    const std::string auto_ = LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlanAuto");
    // Time words count 5 seconds: 720 is 3600 s, 17280 is exactly 24:00, and one more is no longer
    // a time. Levels up to 200 are percentages. With two curves in the map 211 still has a name
    // and 212 has none.
    for (const Case c : {Case{0, 0, "00:00 -> "}, Case{1, 200, "00:00:05 -> "}, Case{720, 201, "01:00 -> "},
                         Case{17280, 211, "24:00 -> Z9Curve_2"}, Case{17281, 212, "Unknown! -> "},
                         Case{0xFFFF, 250, "Unknown! -> "}}) {
        std::string expected = c.text;
        if (c.level <= 200) expected += LevelToPercentText(c.level);
        if (c.level == 201) expected += auto_;
        EXPECT_EQ(plans.TwoDayStampText(c.time, c.level), expected) << c.time << " " << c.level;
    }
    // The flag lives in the shared context and would leak into later tests. The check after it is
    // an EXPECT, so a failure still reaches the line that resets it.
    Ctx().appModeFlags.DbgMode = true;
    EXPECT_EQ(plans.TwoDayStampText(720, 0).substr(0, 8), "01:00:00") << "seconds in the debug mode";
    Ctx().appModeFlags.DbgMode = false;

    // The cells read the plan's words: time word n, level word N + n.
    image[kPlan2 + 16 + 1] = 0xFFFF;
    image[kPlan2 + 16 + 8 + 1] = 201;
    // Takes the changed words over without rebuilding the rows. N is 8 here (2 days x 4 stamps),
    // and stamp 1 lands in column 4 + 1.
    plans.ReadConfigs(map, image);
    const std::vector<std::string> row = Row(2);
    ASSERT_EQ(row.size(), 4u + 8u) << "no send columns";
    EXPECT_EQ(row[5], "Unknown! -> " + auto_);
}

TEST_F(GatixDayPlanGridTest, ChangingTheValueTypeConvertsTheStampsAndWritesThePlan) {
    SevenDayMap(4);
    PutWeek7(0);
    PutSend(0, {0, 60000, 0, 0});
    Build();
    const std::vector<GatixListItem> types = plans.SendItems(kGatixDayPlanValTypeColumn);
    ASSERT_EQ(types.size(), 6u);
    EXPECT_EQ(types[2].Object, 10);
    // Going from colour temperature to percent maps 2700..6500 K onto 0..100. The image keeps its
    // old words until WriteConfigs runs.
    ASSERT_TRUE(plans.SetSendSetting(1, kGatixDayPlanValTypeColumn, 10));
    plans.WriteConfigs(map, image);
    EXPECT_EQ(image[kSend + 3], 10);
    for (int32_t d = 0; d < 7; ++d) {
        // Skips the 28 time words; a day then takes 4 value words, two for each of its two stamps.
        const size_t at = static_cast<size_t>(kPlan7 + 28 + 4 * d);
        EXPECT_EQ(Value(uint32_t{image[at]} << 16 | image[at + 1]), 0.0f) << "2700 K, day " << d;
        EXPECT_NEAR(Value(uint32_t{image[at + 2]} << 16 | image[at + 3]), 100.0f, 1e-4) << "6500 K, day " << d;
    }
    const std::string stamp = Row(1)[8];
    EXPECT_EQ(stamp.substr(0, 12), "06:00 -> 100") << stamp;
    EXPECT_EQ(stamp.substr(stamp.size() - 2), " %") << stamp;

    ASSERT_TRUE(plans.SetSendSetting(1, kGatixDayPlanPeriodColumn, 2 * 60000));
    ASSERT_TRUE(plans.SetSendSetting(1, kGatixDayPlanOnOffColumn, 2));
    // 120000 does not fit in 16 bits: the high word is 1 and the low word 54464. The 10 at the end
    // is the value type set earlier, which the two later settings must leave alone.
    plans.WriteConfigs(map, image);
    EXPECT_EQ(std::vector<uint16_t>(image.begin() + kSend, image.begin() + kSend + 4),
              (std::vector<uint16_t>{1, 120000 - 65536, 2, 10}));
}

TEST_F(GatixDayPlanGridTest, PresetsExistPerValueTypeAndFillEveryDay) {
    SevenDayMap(4);
    PutWeek7(0);
    struct Case {
        uint16_t valType;
        std::vector<bool> shown;
    };
    for (const Case& c : {Case{0, {true, true, true, true}}, Case{10, {true, true, false, false}},
                          Case{20, {true, false, false, false}}}) {
        SCOPED_TRACE(c.valType);
        PutSend(0, {0, 60000, 0, c.valType});
        Build();
        // The number of preset captions shrinks with the value type, and an empty caption stands
        // for a preset that is not offered.
        const GatixDayPlanDataView view = plans.DataView(1, map, image);
        for (size_t n = 0; n < 4; ++n) EXPECT_EQ(!view.PresetCaptions[n].empty(), c.shown[n]) << n + 1;
    }
    // Lux has no second preset: the plan stays as it was.
    const std::vector<uint16_t> before(image.begin() + kPlan7, image.begin() + kPlan7 + 56);
    EXPECT_FALSE(plans.ApplyPreset(1, 2));
    // Writing after the refused preset shows that the plan itself was left alone, not merely the
    // image.
    plans.WriteConfigs(map, image);
    EXPECT_EQ(std::vector<uint16_t>(image.begin() + kPlan7, image.begin() + kPlan7 + 56), before);
    // Its first preset (80 lux from 0:00, then 500 lux from 5:30, cut at two stamps) fills all days.
    ASSERT_TRUE(plans.ApplyPreset(1, 1));
    plans.WriteConfigs(map, image);
    for (int32_t d = 0; d < 7; ++d) {
        const size_t at = static_cast<size_t>(kPlan7 + 4 * d);
        // Second stamp of the day, 18000 s. The value checked next belongs to the first stamp, 28
        // words behind that stamp's time.
        EXPECT_EQ(uint32_t{image[at + 2]} << 16 | image[at + 3], 5u * 3600) << d;
        EXPECT_EQ(Value(uint32_t{image[at + 28]} << 16 | image[at + 29]), 80.0f) << d;
    }
}

TEST_F(GatixDayPlanGridTest, TheDataPanelShowsTheValueAndThePercentPartAsTheMapSays) {
    SevenDayMap(4);
    PutSend(0, {0, 60000, 0, 0});
    // The plan's state takes three words at its data offset: the value's high and low word, then
    // the percent part.
    image[3300] = static_cast<uint16_t>(Bits(2700) >> 16);
    image[3301] = static_cast<uint16_t>(Bits(2700));
    image[3302] = 100;
    Build();
    GatixDayPlanDataView view = plans.DataView(1, map, image);
    ASSERT_TRUE(view.HasPlan);
    EXPECT_TRUE(view.SevenDay);
    EXPECT_EQ(view.StateLabel, "Z9DPlan7_1");
    EXPECT_EQ(view.StateAddr, "3300");
    EXPECT_EQ(view.StateEdit, "$4528C000");
    ASSERT_EQ(view.StateItems.size(), 1u);
    EXPECT_EQ(view.StateItems[0].Text, "2700 K (370 " + MiredUnitText() + ")");
    ASSERT_TRUE(view.PercentShown);
    EXPECT_EQ(view.PercentLabel, "Z9DPlan7_1_Perc");
    EXPECT_EQ(view.PercentAddr, "3302");
    EXPECT_EQ(view.PercentEdit, "$0064");
    // For 2700 K this formula would give 179. The 100 shown above is therefore the word at 3302
    // and not a figure computed from the value.
    EXPECT_EQ(view.PercentHint, "_Perc = Trunc(((1000000/DayPlan)-141)/1.27734375)");
    EXPECT_EQ(view.PercentItem, LevelToPercentText(100) + " (" + LevelToText(100, 0xC0) + ")");
    EXPECT_EQ(view.EditLabel, "Z9DPlan7_1");

    // Changed without a rebuild, because DataView judges the map it is handed at the call.
    map.MBObj[15].DataOffset = 2;
    EXPECT_FALSE(plans.DataView(1, map, image).PercentShown) << "only a data offset above 2 shows it";
    EXPECT_FALSE(plans.DataView(3, map, image).HasPlan);
}

TEST_F(GatixDayPlanGridTest, TheTwoDayDataPanelSelectsTheLevelAmongTheLevelTexts) {
    TwoDayMap();
    // Row 2 has its state at 2830 + 1, one word per two-day plan; 201 is $00C9.
    image[2831] = 201;
    Build();
    const GatixDayPlanDataView view = plans.DataView(2, map, image);
    ASSERT_TRUE(view.HasPlan);
    EXPECT_FALSE(view.SevenDay);
    EXPECT_EQ(view.StateEdit, "$00C9");
    EXPECT_EQ(view.StateValue, 201);
    ASSERT_FALSE(view.StateItems.empty());
    EXPECT_EQ(view.StateItems.front().Text, "Z9Curve_2") << "existing curves by description, from 255 down";
    EXPECT_EQ(view.StateItems.back().Object, 0);
    EXPECT_TRUE(view.EditLabel.empty()) << "no chart for two-day plans";
}

TEST_F(GatixDayPlanGridTest, ANewMapLetsTheModelGoOfRowsThatWent) {
    SevenDayMap(4);
    Build();
    // Points the model at row 2, so that the smaller map has something to release.
    ASSERT_NE(plans.AttachRow(2), nullptr);
    map.MBObj[14].Count = 1;
    map.MBObj[15].Count = 1;
    plans.BuildFromMap(map, image);
    // Both pointers have to be cleared; otherwise a later edit would go to a row that the map no
    // longer has.
    EXPECT_EQ(plans.Model()->iElm, nullptr);
    EXPECT_EQ(plans.Model()->iDPSend, nullptr);
    EXPECT_EQ(plans.Cells().size(), 1u);
    EXPECT_EQ(plans.AttachRow(2), nullptr);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
