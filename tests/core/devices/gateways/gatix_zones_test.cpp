/*
 * Checks a gateway's zone table from its register image through to the cells, pick lists and data
 * panel shown for it. A fixture describes the object types in a register map, the tests place five
 * configuration words per zone in the image, and the rows are then built from both. After that the
 * tests read the texts, or set values and write them to a copy of the image. Map, image and
 * element list are shared by these steps, so a later change to the map or the list shows in the
 * next cells read.
 */
#include "core/devices/gateways/gatix_zones.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_level_texts.h"
#include "core/devices/gateways/gatix_object_rows.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/time_codes.h"
#include "tests/core/devices/gateways/gatix_test_maps.h"

namespace VORNA_UNITY_ID {

namespace {

class GatixZonesTest : public testing::Test {
protected:
    void SetUp() override {
        // The expected labels are looked up in the loaded language, so the tests cannot go on
        // without it.
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        // The numbers after each name are the object count, the configuration address and words
        // per object, then the data address and step. The fourth contact thus has its data at 2400
        // + 3 * 3 = 2409, and the second zone its configuration at 1200 + 5 = 1205.
        SetMapType(map, 5, "Z9T_C", 32, 200, 2, 2400, 3);
        SetMapType(map, 9, "Z9EPerc", 4, 0, 0, 3100, 3);
        SetMapType(map, 10, "Z9Curve", 6, 1000, 32, 2800, 2);
        SetMapType(map, kGatixZoneType, "Z9Zone", 2, 1200, 5, 2820, 2);
        SetMapType(map, 13, "Z9DPlan2", 2, 0, 0, 2830, 1);
    }
    // Zone n's words in the image.
    void PutZone(int32_t n, std::vector<uint16_t> words) {
        // Here n counts from 0 while rows count from 1, so PutZone(1) fills what Zone(2) shows.
        // More than five words would run into the next zone. Call it before Build, which reads the
        // image.
        std::copy(words.begin(), words.end(), image.begin() + 1200 + 5 * n);
    }
    TGatixElement& Zone(int32_t row) { return *zones.Row(row); }
    void Build() {
        // The rows of type 10 are the curves, which the level cells later show by name.
        GatixBuildObjectRows(list, map, 10);
        zones.BuildFromMap(map, image);
        // A failed ASSERT leaves only Build, not the test that called it.
        ASSERT_NE(zones.Row(1), nullptr);
    }

    TZ9GatixCfgRegMap map;
    std::vector<uint16_t> image = std::vector<uint16_t>(kGatixImageWords);
    TGatixElementList list;
    // The zones work on the list declared above, which must therefore be constructed first and
    // destroyed last.
    GatixZones zones{list};
};

TEST_F(GatixZonesTest, DetectorsAreListedAndTickedByTheMask) {
    // The last two words form one 32-bit mask, low word first: 0x0001 and 0x8000 make 0x80000001,
    // bits 0 and 31, which are detectors 1 and 32.
    PutZone(0, {0, 0, 0, 0x0001, 0x8000});
    PutZone(1, {0, 0, 0, 0x0020, 0});
    Build();
    EXPECT_EQ(zones.Cells(Zone(1), 1, map)[kGatixZoneDetectorColumn].Text, "1,32,");
    const std::vector<GatixZoneDetectorItem> items = GatixZones::DetectorItems(Zone(1), map, {});
    ASSERT_EQ(items.size(), 32u);
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].Checked, i == 0 || i == 31) << i;
    EXPECT_EQ(items[31].Bit, 0x80000000u);
    EXPECT_EQ(items[0].Text, "Z9T_C_1 (2400)");

    // With five contacts left, bit 5 in the second zone points to a sixth that does not exist. The
    // cell keeps it visible as a marked number, while the pick list offers only the five.
    map.MBObj[5].Count = 5;
    EXPECT_EQ(zones.Cells(Zone(2), 2, map)[kGatixZoneDetectorColumn].Text, "(6?),") << "bit 5 of five contacts";
    EXPECT_EQ(GatixZones::DetectorItems(Zone(2), map, {}).size(), 5u);
    EXPECT_EQ(GatixZoneDetectorText(0x21, 5), "1,(6?),");
}

TEST_F(GatixZonesTest, ADetectorNamesTheContactRowShowingItsAddress) {
    Build();
    // Contacts are matched by the address text, not by their place in this vector; the row with an
    // empty address matches no detector.
    const std::vector<GatixContactRowText> contacts{{"", "Nothing"}, {"2403", "Door corridor"}, {"2406", "Window"}};
    const std::vector<GatixZoneDetectorItem> items = GatixZones::DetectorItems(Zone(1), map, contacts);
    EXPECT_EQ(items[1].Text, "Z9T_C_2 (2403) <== Door corridor");
    EXPECT_EQ(items[2].Text, "Z9T_C_3 (2406) <== Window");
    EXPECT_EQ(items[3].Text, "Z9T_C_4 (2409)");
}

TEST_F(GatixZonesTest, LevelsNameExistingCurvesAndMarkWhatHasNoText) {
    // The high byte of word 1 is the level of column 4 and the low byte that of column 5. Curves
    // are coded from 210 upwards, so 215 is the curve of index 5, named Z9Curve_6, and 100 is a
    // plain level.
    PutZone(0, {0x0000, 215 << 8 | 100, 4, 0, 0});
    Build();
    EXPECT_EQ(zones.Cells(Zone(1), 1, map)[4].Text, "Z9Curve_6") << "curve index 5 exists";
    EXPECT_EQ(zones.Cells(Zone(1), 1, map)[5].Text, LevelToPercentText(100));
    map.MBObj[10].Count = 5;
    // The list still holds six curve rows after the count changes, so they are built anew; 215
    // then has no curve and shows as a marked number.
    GatixBuildObjectRows(list, map, 10);
    EXPECT_EQ(zones.Cells(Zone(1), 1, map)[4].Text, "215?");

    const std::vector<GatixListItem> levels = zones.ValueItems(4, map);
    // Five curves, 214 down to 210, come before the 201 plain levels, 200 down to 0.
    ASSERT_EQ(levels.size(), 5u + 201u);
    EXPECT_EQ(levels.front(), (GatixListItem{"Z9Curve_5", 214}));
    EXPECT_EQ(levels[5], (GatixListItem{LevelToPercentText(200), 200}));
    EXPECT_EQ(levels.back().Object, 0);
}

TEST_F(GatixZonesTest, TimerDayPlanAndEmulatorColumns) {
    PutZone(0, {0x0001, 0, 4, 0, 0});
    PutZone(1, {0x0003, 0, 60, 0, 0});
    Build();
    auto emulator = std::make_unique<TGatixElement>();
    emulator->InitElement(nullptr, 9, 92, 0, "Hall percent");
    // The emulator belongs to the zone of the same index, so the first zone shows its name and the
    // second, having none, shows a dash.
    emulator->MBIndex = 0;
    list.Insert(std::move(emulator), 0);

    const auto first = zones.Cells(Zone(1), 1, map);
    // The timer byte counts steps of 15 seconds: 4 gives 60 and 60 gives 900.
    EXPECT_EQ(first[kGatixZoneTimerColumn].Text, SecondsToTimeText(60, 0, false) + " s");
    EXPECT_EQ(first[kGatixZoneDayPlanColumn].Text, "Z9DPlan2_1") << "the plan's node";
    EXPECT_EQ(first[2].Text, "Hall percent");
    const auto second = zones.Cells(Zone(2), 2, map);
    EXPECT_EQ(second[kGatixZoneTimerColumn].Text, SecondsToTimeText(900, 0, false));
    EXPECT_EQ(second[kGatixZoneDayPlanColumn].Text, "3?") << "only two day plans";
    EXPECT_EQ(second[2].Text, "-");

    EXPECT_EQ(zones.ValueItems(kGatixZoneDayPlanColumn, map),
              (std::vector<GatixListItem>{{LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlanAuto"), 0},
                                          {"Z9DPlan2_1", 1},
                                          {"Z9DPlan2_2", 2}}));
    EXPECT_EQ(zones.ValueItems(kGatixZoneTimerColumn, map).size(), 256u);
}

TEST_F(GatixZonesTest, TheSetterPutsEachColumnIntoItsByteOrWords) {
    PutZone(0, {0x1122, 0x3344, 0x5566, 0, 0});
    Build();
    struct Case {
        int32_t column;
        uint32_t value;
        std::vector<uint16_t> words;
    };
    const Case cases[] = {
        {3, 0x02, {0x1102, 0x3344, 0x5566, 0, 0}},
        {4, 0xC8, {0x1122, 0xC844, 0x5566, 0, 0}},
        {5, 0x0A, {0x1122, 0x330A, 0x5566, 0, 0}},
        {6, 0xD2, {0xD222, 0x3344, 0x5566, 0, 0}},
        {7, 0x3C, {0x1122, 0x3344, 0x553C, 0, 0}},
        {8, 0x80000001, {0x1122, 0x3344, 0x5566, 0x0001, 0x8000}},
    };
    for (const Case& c : cases) {
        // Reading the zones again from the unchanged image undoes the previous case, so each
        // expected row differs from the start words by one column only.
        zones.ReadConfigs(map, image);
        GatixZones::SetValue(Zone(1), c.column, c.value);
        EXPECT_EQ(GatixZones::Value(Zone(1), c.column), c.value) << c.column;
        std::vector<uint16_t> copy = image;
        zones.WriteConfigs(map, copy);
        EXPECT_EQ(std::vector<uint16_t>(copy.begin() + 1200, copy.begin() + 1205), c.words) << c.column;
    }
}

TEST_F(GatixZonesTest, TheDataPanelShowsTheDayPlanAndTheEmulatorLevel) {
    PutZone(0, {0x0002, 0, 0, 0, 0});
    PutZone(1, {0x0000, 0, 0, 0, 0});
    // Plan 2 has its data at 2830 + 1 = 2831, and 215 is the 0xD7 expected in the edit field.
    image[2831] = 215;
    // The emulator's level is in the high byte: 0x6400 gives 0x64, which is 100.
    image[3100] = 0x6400;
    Build();
    auto emulator = std::make_unique<TGatixElement>();
    emulator->InitElement(nullptr, 9, 92, 0, "EPerc_1");
    emulator->MBIndex = 0;
    // The index has to be set before this call, since the data address follows from it: 3100 + 0 *
    // 3.
    emulator->UpdateMBData(map, true);
    list.Insert(std::move(emulator), 0);

    const GatixZoneDataView view = zones.DataView(&Zone(1), image);
    EXPECT_TRUE(view.HasZone);
    EXPECT_EQ(view.Name, "Z9Zone_1");
    EXPECT_EQ(view.DayPlanLabel, LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlan") + ": Z9DPlan2_2");
    EXPECT_EQ(view.DayPlanAddr, "2831");
    EXPECT_EQ(view.DayPlanEdit, "$00D7");
    EXPECT_EQ(view.DayPlanValue, 215);
    EXPECT_TRUE(view.DayPlanComboShown);
    ASSERT_FALSE(view.DayPlanItems.empty());
    EXPECT_EQ(view.DayPlanItems.front(), (GatixListItem{"Z9Curve_6", 215})) << "from 255 down: the curves first";
    EXPECT_EQ(view.ValueLabel, LngText(nullptr, "Gatix/Config/ZoneLRSheet/EPName") + ": EPerc_1");
    EXPECT_EQ(view.ValueAddr, "3100");
    EXPECT_EQ(view.ValueEdit, "$0064");
    EXPECT_EQ(view.ValueText, LevelToPercentText(100));

    const GatixZoneDataView automatic = zones.DataView(&Zone(2), image);
    EXPECT_EQ(automatic.DayPlanLabel, LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlanAuto"));
    EXPECT_EQ(automatic.DayPlanAddr, "-");
    EXPECT_FALSE(automatic.DayPlanComboShown);
    EXPECT_EQ(automatic.ValueLabel, LngText(nullptr, "Gatix/Config/ZoneLRSheet/EPName")) << "no emulator of index 1";
    EXPECT_EQ(automatic.ValueAddr, "-");

    // Plan 9 does not exist, and its address shows as a question mark to tell it from the
    // automatic plan's dash.
    GatixZones::SetValue(Zone(2), kGatixZoneDayPlanColumn, 9);
    const GatixZoneDataView missing = zones.DataView(&Zone(2), image);
    EXPECT_EQ(missing.DayPlanLabel, "-");
    EXPECT_EQ(missing.DayPlanAddr, "?");
    EXPECT_EQ(missing.DayPlanEdit, "-");
    EXPECT_FALSE(zones.DataView(nullptr, image).HasZone);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
