/*
 * Exercises the day plan model by itself, without the grid. A plan takes its geometry from the
 * register map, reads stamps from an element's words, edits them in its DPEditTime and DPEditValue
 * arrays, and writes them back with DPWriteToElm. Stamps are numbered day after day, so day d
 * begins at d x stamps per day. Seven-day values are single-precision floats kept as their 32-bit
 * patterns, which is why the tests convert with F and LW. The last tests cover texts, choice lists
 * and the points sent to a chart.
 */
#include "core/devices/gateways/gatix_day_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/devices/gateways/day_plan_chart_port.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/core/devices/gateways/gatix_test_maps.h"

namespace VORNA_UNITY_ID {

namespace {

// Stored as the time of an empty stamp. Such a stamp still carries a value, the one that holds at
// that point of the day.
constexpr uint32_t kEmpty = TTOLKWexaDayPlan::kDPUnusedTime;

float F(uint32_t bits) { return TTOLKWexaDayPlan::LW2F(bits); }
uint32_t LW(float v) { return TTOLKWexaDayPlan::F2LW(v); }

// A map with two-day level plans of `stamps` stamps a day.
TZ9GatixCfgRegMap TwoDayMap(int32_t stamps) { return MapWithType(13, 4, 1000, 4 * stamps); }

// A map with seven-day plans of `stamps` stamps a day and day plan send objects of `sendStep` words.
TZ9GatixCfgRegMap SevenDayMap(int32_t stamps, int32_t sendStep = 4) {
    // 28 is 7 days x 4 words per stamp, so the map's step fixes the stamps per day. With a step of
    // 168 the plan works out 6.
    TZ9GatixCfgRegMap map = MapWithType(14, 2, 1000, 28 * stamps);
    map.MBObj[15].Count = 2;
    map.MBObj[15].ConfigOffset = 3000;
    map.MBObj[15].ConfigStep = sendStep;
    map.MBObj[9].Count = 3;
    // The on/off texts use this name: setting 3 reads as EPerc_3, while 4 lies beyond the three
    // objects.
    map.MBObj[9].DSObjName = "EPerc";
    return map;
}

void Shape(TGatixElement& e, int32_t index, size_t words) {
    // The index counts from 0 while names count from 1, so index 2 gives the prefix DP3.
    e.MBIndex = index;
    e.MBConfigArray.assign(words, 0);
}

class DayPlanTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish); }
};

TEST_F(DayPlanTest, GeometryFollowsTheMap) {
    struct Case {
        TZ9GatixCfgRegMap map;
        int32_t type, days, stamps, step, send, mode;
        uint16_t valType;
    };
    TZ9GatixCfgRegMap both = SevenDayMap(6, 2);
    // With both plan types in one map, the seven-day type has to win.
    both.MBObj[13] = TwoDayMap(8).MBObj[13];
    // The figures after the map are type, days, stamps per day, seconds per time unit, number of
    // send settings, edit mode and value type. For two-day plans 4 x 8 words give 8 stamps,
    // counted in units of 5 seconds. An empty map gives no days and no stamps, so the arrays are
    // empty too.
    const Case cases[] = {
        {TwoDayMap(8), 13, 2, 8, 5, 0, 1, 1011},
        {SevenDayMap(6, 4), 14, 7, 6, 1, 3, 2, 0},
        {SevenDayMap(6, 2), 14, 7, 6, 1, 1, 2, 0},
        {MapWithType(14, 1, 1000, 28 * 5), 14, 7, 5, 1, 0, 2, 0},
        {both, 14, 7, 6, 1, 1, 2, 0},
        {TZ9GatixCfgRegMap{}, 0, 0, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TTOLKWexaDayPlan plan(c.map, nullptr);
        EXPECT_EQ(plan.DSZ9Type, c.type);
        EXPECT_EQ(plan.DayCount, c.days);
        EXPECT_EQ(plan.DayStampCount, c.stamps);
        EXPECT_EQ(plan.TimeStep, c.step);
        EXPECT_EQ(plan.HasSendPeriod, c.send);
        EXPECT_EQ(plan.DayPlanEditMode, c.mode);
        EXPECT_EQ(plan.DPSendValType, c.valType);
        EXPECT_EQ(plan.DPEditTime.size(), static_cast<size_t>(c.days * c.stamps));
        EXPECT_EQ(plan.DPRegNamePrefix, "-");
    }
}

TEST_F(DayPlanTest, TwoDayPlanReadsRepeatsAsEmptyStampsAndWritesThemBack) {
    // Two days of 8 stamps take 32 words: the times in 0 to 15, the levels in 16 to 31. A level
    // therefore sits 16 words behind its time.
    const TZ9GatixCfgRegMap map = TwoDayMap(8);
    TGatixElement obj;
    Shape(obj, 2, 32);
    // Day 1: (0, 200), (1440, 0), then repeats; day 2: (0, 201) and repeats.
    std::vector<uint16_t> words(32, 0);
    words[0] = 0, words[16] = 200;
    // A stamp equal to the one before it is how this format expresses an unused place, so places 2
    // to 7 must read as empty. Their level words stay 0, like that of stamp 1.
    for (int i = 1; i < 8; ++i) words[static_cast<size_t>(i)] = 1440;
    words[8] = 0, words[24] = 201;
    for (int i = 9; i < 16; ++i) words[static_cast<size_t>(i)] = 0, words[static_cast<size_t>(16 + i)] = 201;
    obj.MBConfigArray = words;

    TTOLKWexaDayPlan plan(map, &obj);
    EXPECT_EQ(plan.DPRegNamePrefix, "DP3");
    EXPECT_TRUE(plan.StampIsSet(0));
    EXPECT_TRUE(plan.StampIsSet(1));
    for (int i = 2; i < 8; ++i) EXPECT_FALSE(plan.StampIsSet(i)) << i;
    EXPECT_TRUE(plan.StampIsSet(8));
    for (int i = 9; i < 16; ++i) EXPECT_FALSE(plan.StampIsSet(i)) << i;
    // An empty stamp answers with the time of the last set one before it: 1440 units of 5 seconds,
    // or 7200 s.
    EXPECT_EQ(plan.StampGetTime(5, false), 1440u * 5);
    EXPECT_EQ(plan.StampGetValueLW(5), 0u);
    EXPECT_DOUBLE_EQ(plan.StampGetValueF(0), 100.0);

    // Filling the element with a foreign pattern first shows that all 32 words are written, the
    // repeats for empty stamps included.
    obj.MBConfigArray.assign(32, 0xEEEE);
    plan.DPWriteToElm();
    EXPECT_EQ(obj.MBConfigArray, words);
}

TEST_F(DayPlanTest, SevenDayPlanRoundTripsThirtyTwoBitWordsAndSendSettings) {
    const TZ9GatixCfgRegMap map = SevenDayMap(3, 4);
    TGatixElement obj;
    Shape(obj, 0, 28 * 3);
    TGatixElement send;
    Shape(send, 0, 4);
    TTOLKWexaDayPlan plan(map, &obj);
    plan.DPPreset(0, 2);  // five rows: three stamps a day keep 0:00, 6:00, 9:00
    plan.DPSendPeriod = 0x00012345;
    plan.DPSendOnOff = 2;
    plan.DPSendValType = 11;
    // With false the elements are attached but their words are not loaded. Loading would replace
    // the preset's stamps with the zeros in obj.
    plan.DPSet(&obj, &send, false);
    // Assigned again after the attach, so that the words compared below do not depend on what
    // DPSet does to these fields.
    plan.DPSendPeriod = 0x00012345;
    plan.DPSendOnOff = 2;
    plan.DPSendValType = 11;
    plan.DPWriteToElm();
    EXPECT_EQ(send.MBConfigArray, (std::vector<uint16_t>{0x0001, 0x2345, 2, 11}));
    // Stamp 1 of day 1 (6:00 = 21600 s) is words 2-3; its value (2700 K) words 2N+2..2N+3.
    EXPECT_EQ(obj.MBConfigArray[2], 0);
    EXPECT_EQ(obj.MBConfigArray[3], 21600);
    // 21 stamps take 42 time words, so the values begin at word 42. 2700 as a float is 0x4528C000.
    EXPECT_EQ(obj.MBConfigArray[42 + 2], 0x4528);
    EXPECT_EQ(obj.MBConfigArray[42 + 3], 0xC000);

    // A second plan that starts without an element proves that the words alone carry the stamps
    // and the settings.
    TTOLKWexaDayPlan again(map, nullptr);
    again.DPSet(&obj, &send, true);
    EXPECT_EQ(again.DPEditTime, plan.DPEditTime);
    EXPECT_EQ(again.DPEditValue, plan.DPEditValue);
    EXPECT_EQ(again.DPSendPeriod, 0x00012345u);
    EXPECT_EQ(again.DPSendOnOff, 2);
    EXPECT_EQ(again.DPSendValType, 11);
}

TEST_F(DayPlanTest, ShortObjectsAreNeverReadOrWrittenPastTheirEnd) {
    const TZ9GatixCfgRegMap map = SevenDayMap(8, 4);
    TGatixElement obj;
    // The geometry asks for 224 plan words and 4 send words. The elements hold 5 and 1, so the
    // reads and writes have to stop at the element's size and must not enlarge it.
    Shape(obj, 0, 5);
    TGatixElement send;
    Shape(send, 0, 1);
    TTOLKWexaDayPlan plan(map, &obj);
    plan.DPSet(&obj, &send, true);
    plan.DPPreset(0, 1);
    plan.DPWriteToElm();
    EXPECT_EQ(obj.MBConfigArray.size(), 5u);
    // Plan arrays shorter than the geometry: only what both hold is written.
    plan.DPEditTime.resize(3);
    plan.DPWriteToElm();
    plan.DPEditValue.clear();
    plan.DPWriteToElm();
    EXPECT_EQ(plan.StampGetValueLW(0), 0u);
    // Stamp 40 lies inside the 56 stamps of the geometry but outside the shortened time array, so
    // the lookup has to check the array itself.
    EXPECT_FALSE(plan.StampIsSet(40));
}

TEST_F(DayPlanTest, ChangingTheValueTypeConvertsInSinglePrecision) {
    TTOLKWexaDayPlan plan(SevenDayMap(3), nullptr);
    plan.StampSetByTLW(0, 0, LW(2700));
    plan.StampSetByTLW(1, 100, LW(6500));
    plan.StampSetByTLW(2, 200, LW(2500));
    // The conversion is (K - 2700) / 38: 6500 gives 100, and 2500 would give about -5.3 and is
    // raised to 0.
    EXPECT_TRUE(plan.DPConfigChangeValType(10, 0));
    EXPECT_EQ(F(plan.DPEditValue[0]), 0.0f);
    EXPECT_NEAR(F(plan.DPEditValue[1]), 100.0f, 1e-4);
    EXPECT_EQ(F(plan.DPEditValue[2]), 0.0f);  // negative results become 0

    plan.DPEditValue[0] = LW(50);
    // One percent counts as 20 lux, so 50 becomes 1000.
    EXPECT_TRUE(plan.DPConfigChangeValType(20, 0));
    EXPECT_EQ(F(plan.DPEditValue[0]), 1000.0f);

    const std::vector<uint32_t> before = plan.DPEditValue;
    // False means that nothing changed. A change from 20 to 21 reports true although the values
    // stay, because the quantity is the same and the course between stamps differs.
    EXPECT_FALSE(plan.DPConfigChangeValType(20, 0));
    EXPECT_TRUE(plan.DPConfigChangeValType(21, 0));  // only the shape between stamps
    EXPECT_EQ(plan.DPEditValue, before);
    // Setting the field directly skips the conversion, which makes the unchanged values a fitting
    // start for the next checks.
    plan.DPSendValType = 0;
    EXPECT_TRUE(plan.DPConfigChangeValType(1, 0));
    EXPECT_EQ(plan.DPEditValue, before);
    // The second argument decides what happens to the stamps: 0 converts them, -1 keeps their bits
    // as they are, and a positive number loads that preset for the new type.
    EXPECT_TRUE(plan.DPConfigChangeValType(11, -1));  // another quantity, stamps kept
    EXPECT_EQ(plan.DPEditValue, before);
    EXPECT_TRUE(plan.DPConfigChangeValType(1, 2));  // another quantity with a preset
    EXPECT_EQ(F(plan.DPEditValue[2]), 6500.0f);
}

TEST_F(DayPlanTest, ValueListsPresetsAndCaptions) {
    TTOLKWexaDayPlan plan(SevenDayMap(6), nullptr);
    uint32_t v = 0;
    plan.DPSendValType = 10;
    v = LW(100);
    EXPECT_TRUE(plan.DPValueNext(v));
    EXPECT_EQ(F(v), 0.0f);  // past the last value wraps to the first
    v = LW(30);
    EXPECT_TRUE(plan.DPValuePreset(v, -2));
    EXPECT_EQ(F(v), 50.0f);
    EXPECT_TRUE(plan.DPValuePreset(v, -1));
    // Here v receives a plain count and not a float pattern. The list has 7 values, so index 7 is
    // the first one refused.
    EXPECT_EQ(v, 7u);
    EXPECT_FALSE(plan.DPValuePreset(v, 7));
    EXPECT_DOUBLE_EQ(plan.StampGetFLimit(true), 110.0);
    EXPECT_DOUBLE_EQ(plan.StampGetFLimit(false), -10.0);

    EXPECT_EQ(plan.DayPresetAvailable(13), "All day 0 %");
    EXPECT_EQ(plan.DayPresetAvailable(2), "Preset 2");
    EXPECT_EQ(plan.DayPresetAvailable(3), "");
    plan.DPSendValType = 20;
    EXPECT_EQ(plan.DayPresetAvailable(3), "");
    EXPECT_EQ(plan.DayPresetAvailable(1), "Preset 1");
    EXPECT_TRUE(plan.DPValuePreset(v, 201));
    EXPECT_EQ(F(v), 2100.0f);
    plan.DPSendValType = 1011;
    // Level plans have no value list and no presets, so the calls report failure or an empty
    // caption.
    EXPECT_FALSE(plan.DPValuePreset(v, 0));
    EXPECT_FALSE(plan.DPValueNext(v));
    EXPECT_EQ(plan.DayPresetAvailable(1), "");
    // The dry run at day 1000 changed nothing.
    for (uint32_t t : plan.DPEditTime) EXPECT_EQ(t, 0u);
}

TEST_F(DayPlanTest, DayPresetFillsOneDayAndEmptiesTheRest) {
    TTOLKWexaDayPlan plan(SevenDayMap(8), nullptr);
    plan.DPSendValType = 0;
    // The day counts from 0 and the result is the number of stamps filled. Day 1 owns stamps 8 to
    // 15, and the preset sets 8 to 12.
    EXPECT_EQ(plan.DayPreset(1, 2), 5);
    EXPECT_EQ(plan.StampToString(1, 2, 0x0100 | 3), "09:00" "6500 K");
    EXPECT_FALSE(plan.StampIsSet(8 + 5));
    // The places left over are empty but repeat the preset's last value, which holds until
    // midnight.
    EXPECT_EQ(F(plan.StampGetValueLW(8 + 7)), 2700.0f);
    EXPECT_EQ(plan.DayPreset(1, 4), 8);  // eleven rows, eight stamps
    // An unknown preset number fills nothing and returns 0.
    EXPECT_EQ(plan.DayPreset(1, 5), 0);
    plan.DayCopy(1, 6);
    // Day 6 begins at stamp 48, the last day that exists; a copy to day 7 would land past the
    // arrays.
    for (int s = 0; s < 8; ++s) EXPECT_EQ(plan.DPEditTime[static_cast<size_t>(48 + s)], plan.DPEditTime[static_cast<size_t>(8 + s)]);
    plan.DayCopy(1, 7);  // no such day
    plan.DayCopy(1, 1);
}

TEST_F(DayPlanTest, EditingStampsKeepsEachDayOrdered) {
    TTOLKWexaDayPlan plan(SevenDayMap(3), nullptr);
    // Reads the raw arrays, because the mark of an empty stamp has to be visible here and
    // StampGetTime resolves it to an earlier time.
    const auto day = [&] {
        std::vector<std::pair<uint32_t, float>> d;
        for (int i = 0; i < 3; ++i) d.emplace_back(plan.DPEditTime[static_cast<size_t>(i)], F(plan.DPEditValue[static_cast<size_t>(i)]));
        return d;
    };
    const auto fill = [&] {
        plan.StampSetByHMF(0, 0, 0, 10);
        plan.StampSetByHMF(1, 6, 0, 20);
        plan.StampSetByHMF(2, 9, 0, 30);
    };
    fill();
    // Deleting 6:00 pulls 9:00 forward and leaves the empty place at the end, holding 9:00's value
    // of 30. The result is the index at which the edited place ends up.
    EXPECT_EQ(plan.StampSetNewTime(1, kEmpty, false), 1);
    EXPECT_EQ(day(), (std::vector<std::pair<uint32_t, float>>{{0, 10}, {32400, 30}, {kEmpty, 30}}));

    fill();  // 6:00 moved to 10:00: behind 9:00
    EXPECT_EQ(plan.StampSetNewTime(1, 36000, true), 2);
    EXPECT_EQ(day(), (std::vector<std::pair<uint32_t, float>>{{0, 10}, {32400, 30}, {36000, 20}}));
    // 10:00 moved back to 1:00: before 9:00, never onto the first place.
    EXPECT_EQ(plan.StampSetNewTime(2, 3600, true), 1);
    EXPECT_EQ(day(), (std::vector<std::pair<uint32_t, float>>{{0, 10}, {3600, 20}, {32400, 30}}));
    // A stamp moved onto the time of the first one is placed behind it, so the day still opens
    // with the value 10.
    EXPECT_EQ(plan.StampSetNewTime(2, 0, true), 1);
    EXPECT_EQ(day(), (std::vector<std::pair<uint32_t, float>>{{0, 10}, {0, 30}, {3600, 20}}));
    // The first stamp is never deleted.
    EXPECT_EQ(plan.StampSetNewTime(0, kEmpty, false), 0);
    EXPECT_TRUE(plan.StampIsSet(0));

    fill();
    plan.StampSetUnused(2);
    // The emptied place gives up its own 30 and takes the 20 of the stamp before it.
    EXPECT_EQ(day()[2], (std::pair<uint32_t, float>{kEmpty, 20}));
    plan.StampSetNewValue(1, LW(25));
    // Empty places follow the stamp they repeat, so a new value for stamp 1 has to reach place 2
    // as well.
    EXPECT_EQ(day()[2], (std::pair<uint32_t, float>{kEmpty, 25}));
    plan.StampSetNewValue(2, LW(40));  // an empty stamp becomes set at the time before it
    EXPECT_EQ(day()[2], (std::pair<uint32_t, float>{21600, 40}));
    plan.StampSetUnused(0);
    EXPECT_EQ(day()[0], (std::pair<uint32_t, float>{0, 2700}));  // the list's first value
    plan.StampSetUnused(99);
    plan.StampSetByTLW(99, 1, 1);
    // Out of range, the stamp arrays are left alone, but the value passed in is still kept in
    // StampTempValue.
    EXPECT_EQ(plan.StampTempValue, 1u);
}

TEST_F(DayPlanTest, Texts) {
    TTOLKWexaDayPlan plan(SevenDayMap(3), nullptr);
    // A day has 86400 seconds, so 90000 is no time of day and is shown as a raw number between
    // exclamation marks.
    EXPECT_EQ(plan.DPTimeToString(90000, 0), "!90000!");
    EXPECT_EQ(plan.DPTimeToString(3600, 0x8000), "01:00 -> ");
    // Seconds appear when they are not zero, as in 3661; the 0x200 flag below forces them even for
    // a full minute.
    EXPECT_EQ(plan.DPTimeToString(3661, 0), "01:01:01");
    EXPECT_EQ(plan.DPTimeToString(60, 0x200), "00:01:00");
    EXPECT_EQ(TTOLKWexaDayPlan::F2LW(2700.0f), 0x4528C000u);
    EXPECT_EQ(TTOLKWexaDayPlan::F2LW(100.0f), 0x42C80000u);

    plan.DPSendValType = 0;
    EXPECT_EQ(plan.DPValueToString(LW(2700), 0), "2700");
    EXPECT_EQ(plan.DPValueUnit(true), " [K]");
    plan.DPSendValType = 21;
    EXPECT_EQ(plan.DPValueToString(LW(250), 2), "250 lux");
    EXPECT_EQ(plan.DPValueUnit(false), " lux");
    plan.DPSendValType = 1011;
    EXPECT_EQ(plan.DPValueToString(201, 0), "Automatic");
    EXPECT_EQ(plan.DPValueToString(215, 0), "Curve_215");
    // Between automatic and the curves lie levels without a meaning in this plan, and their text
    // is empty.
    EXPECT_EQ(plan.DPValueToString(205, 0), "");
    plan.DPSendValType = 5;
    EXPECT_EQ(plan.DPValueUnit(true), "");

    struct Case {
        int32_t type;
        int64_t value;
        const char* text;
    };
    // Periods change to seconds or minutes when that loses nothing: 5500 stays in milliseconds,
    // 30000 becomes 30 s. 4000 stays as well, although it is a whole number of seconds. Types 10
    // and 13 return the column titles that belong to settings 0 and 3.
    const Case cases[] = {
        {0, 0, "-"},          {0, 4000, "4000 ms"}, {0, 5500, "5500 ms"}, {0, 30000, "30 s"},
        {0, 120000, "2 min"}, {2, 0, " Off"},       {2, 3, ">> EPerc_3"}, {2, 4, " On4"},
        {3, 21, " Light level [lux]"}, {3, 10, " Power [%] (+LI)"}, {3, 7, "(7)"},
        {10, 0, " DPSend_Period"}, {13, 0, " DPSend_ValType   "}, {1, 0, "-"},
    };
    for (const Case& c : cases) EXPECT_EQ(plan.DPConfigToString(c.type, 0, c.value), c.text) << c.type << "/" << c.value;
}

TEST_F(DayPlanTest, ComboFills) {
    TTOLKWexaDayPlan plan(SevenDayMap(3, 4), nullptr);
    plan.DPSendValType = 0;
    auto items = plan.DPValueComboItems();
    ASSERT_EQ(items.size(), 200u);
    // Value lists run from high to low, so the front holds the largest entry.
    EXPECT_EQ(F(items.front().value), 6993.0f);
    EXPECT_EQ(F(items.back().value), 2525.0f);
    plan.DPSendValType = 10;
    items = plan.DPValueComboItems();
    ASSERT_EQ(items.size(), 201u);
    EXPECT_EQ(items.front().text, "100.0 %");  // automatic decimals
    EXPECT_EQ(F(items.back().value), 0.0f);
    plan.DPSendValType = 1011;
    EXPECT_TRUE(plan.DPValueComboItems().empty());

    items = plan.DPConfigComboItems(0, 0);
    ASSERT_EQ(items.size(), 175u);
    // Periods are in milliseconds and also run downwards, from 120 minutes to 5 seconds.
    EXPECT_EQ(items.front().value, 120u * 60000);
    EXPECT_EQ(items.back().text, "5 s");
    EXPECT_EQ(plan.DPConfigComboItems(2, 0).size(), 4u);
    EXPECT_EQ(plan.DPConfigComboItems(3, 0).size(), 6u);
    // Without send objects in the map there is no period to choose, so the list is empty.
    TTOLKWexaDayPlan noSend(MapWithType(14, 1, 1000, 28), nullptr);
    EXPECT_TRUE(noSend.DPConfigComboItems(0, 0).empty());
}

// Stands in for a real chart and keeps what the plan sends. Axis calls go into one log because
// their order is tested; titles and points are kept per series, and the plan uses one series per
// weekday.
class RecordingChart final : public IDayPlanChart {
public:
    // The cast drops the decimals that to_string would add to a double.
    void SetLeftAxisMin(double v) override { log.push_back("min " + std::to_string(static_cast<int>(v))); }
    void SetLeftAxisMax(double v) override { log.push_back("max " + std::to_string(static_cast<int>(v))); }
    void SetLeftAxisTitle(const std::string& t) override { log.push_back("axis" + t); }
    void ClearSeries(int s) override { points[static_cast<size_t>(s)].clear(); }
    void SetSeriesTitle(int s, const std::string& t) override { titles[static_cast<size_t>(s)] = t; }
    void AddPoint(int s, double x, double y) override { points[static_cast<size_t>(s)].emplace_back(x, y); }
    void SetSeriesActive(int, bool) override {}
    std::vector<std::string> log;
    std::string titles[7];
    std::vector<std::pair<double, double>> points[7];
};

TEST_F(DayPlanTest, ChartDrawsEdgesForStepPlansAndLinesOtherwise) {
    TTOLKWexaDayPlan plan(SevenDayMap(3), nullptr);
    // Besides the stamps the preset sets the value type to 10, which is why the axis title shows
    // percent.
    plan.DPPreset(10, 2);  // 0:00 40, 3:00 40, 4:00 100 (three stamps)
    RecordingChart linear;
    ASSERT_TRUE(plan.DPChartUpdate(&linear, 0));
    // The minimum first drops to -1000 so that it stays below the maximum while both change,
    // whatever range the chart had before.
    EXPECT_EQ(linear.log, (std::vector<std::string>{"min -1000", "max 110", "min -10", "axis [%]"}));
    EXPECT_EQ(linear.titles[0], "Monday");
    EXPECT_EQ(linear.titles[6], "Sunday");
    // The x axis counts hours. The last value is drawn on to 24, since it holds until the end of
    // the day.
    EXPECT_EQ(linear.points[0], (std::vector<std::pair<double, double>>{{0, 40}, {3, 40}, {4, 100}, {24, 100}}));

    plan.DPSendValType = 11;
    RecordingChart step;
    ASSERT_TRUE(plan.DPChartUpdate(&step, 1));
    EXPECT_EQ(step.titles[0], "DP0_Day1  Monday");
    // The step plan gains the point (4, 40), which holds the old value up to the change. No such
    // point appears at 3:00, where the value stays 40.
    EXPECT_EQ(step.points[0], (std::vector<std::pair<double, double>>{{0, 40}, {3, 40}, {4, 40}, {4, 100}, {24, 100}}));

    TTOLKWexaDayPlan twoDay(TwoDayMap(4), nullptr);
    // Level plans have no chart, and a missing chart is refused instead of being used.
    EXPECT_FALSE(twoDay.DPChartUpdate(&step, 0));
    EXPECT_FALSE(plan.DPChartUpdate(nullptr, 0));
}

TEST_F(DayPlanTest, EmptyStampsTakeTheValueThatHoldsAfterAMove) {
    TTOLKWexaDayPlan plan(SevenDayMap(4), nullptr);
    plan.StampSetByHMF(0, 0, 0, 10);
    plan.StampSetByHMF(1, 6, 0, 20);
    plan.StampSetByHMF(2, 9, 0, 30);
    // Place 3 is emptied after the others are set, so it starts out with 9:00's value of 30.
    plan.StampSetUnused(3);
    // The day's last set stamp moved before another: 6:00's value now holds until midnight.
    EXPECT_EQ(plan.StampSetNewTime(2, 5 * 3600, true), 1);
    EXPECT_EQ(plan.DPEditTime[3], kEmpty);
    EXPECT_EQ(F(plan.DPEditValue[3]), 20.0f);
    RecordingChart chart;
    ASSERT_TRUE(plan.DPChartUpdate(&chart, 0));
    EXPECT_EQ(chart.points[0].back(), (std::pair<double, double>{24, 20})) << "the chart ends on what the gateway holds";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
