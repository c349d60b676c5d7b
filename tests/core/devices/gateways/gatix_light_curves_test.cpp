/*
 * Checks how light curves travel between the gateway's register image and the rows of the editor.
 * BuildFromMap makes one list element per curve and per curve input and reads their words from the
 * image; Points and Cells turn an element into editable points and grid texts. StorePoints and
 * SetInput change the elements, and the image follows when WriteConfigs is called, so each check
 * of the image comes after that call. The fixture shares one map, one image and one element list
 * between the helpers and the curves. Curves count from 0 in the image helpers and from 1 in Row.
 */
#include "core/devices/gateways/gatix_light_curves.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_level_texts.h"
#include "core/devices/gateways/gatix_object_rows.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "tests/core/devices/gateways/gatix_test_maps.h"

namespace VORNA_UNITY_ID {

namespace {

// Three curves of 16 points (words 1000.., step 32), their inputs (1100.., step 2) and
// `analogs` analog value objects whose data blocks start at 2600 in steps of 4.
TZ9GatixCfgRegMap CurveMap(int32_t curves = 3, int32_t analogs = 4) {
    TZ9GatixCfgRegMap map;
    SetMapType(map, 7, "Z9T_AV", analogs, 240, 2, 2600, 4);
    // Three curves fill the words 1000 to 1095, just below the inputs at 1100. A fourth would run
    // into them, so tests that read or write the image stay with three; the larger count is used
    // just for building the input list.
    SetMapType(map, kGatixCurveType, "Z9Curve", curves, 1000, 32, 2800, 2);
    SetMapType(map, kGatixCurveInputType, "Z9CurveIn", curves, 1100, 2, 2810, 2);
    return map;
}

class GatixLightCurvesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish); }

    // The image's words of curve n: X of 16 points, then Y.
    std::vector<uint16_t> CurveWords(int32_t n) const {
        // The start 1000 and the length 32 repeat the curve layout of CurveMap and must change
        // together with it.
        const auto from = image.begin() + 1000 + 32 * n;
        return {from, from + 32};
    }
    // Fills all 16 places by repeating the last point, the form in which a shorter curve is
    // stored. For curve 1 with the points (50, 200) and (300, 100), word 1032 is 50, words 1033 to
    // 1047 are 300, word 1048 is 200 and the rest are 100. The list must not be empty, since
    // size() - 1 would wrap around.
    void PutCurve(int32_t n, const std::vector<std::pair<uint16_t, uint16_t>>& points) {
        for (size_t i = 0; i < 16; ++i) {
            const auto& p = points[std::min(i, points.size() - 1)];
            image[static_cast<size_t>(1000 + 32 * n) + i] = p.first;
            image[static_cast<size_t>(1000 + 32 * n + 16) + i] = p.second;
        }
    }

    TZ9GatixCfgRegMap map = CurveMap();
    std::vector<uint16_t> image = std::vector<uint16_t>(kGatixImageWords);
    // Must stay declared before curves, which is initialised from it. Members are also destroyed
    // in reverse order, so the list outlives the curves.
    TGatixElementList list;
    GatixLightCurves curves{list};
};

TEST_F(GatixLightCurvesTest, TheEditorOpensWithThePointsInUseAndSavingRepeatsTheLastOne) {
    PutCurve(1, {{50, 200}, {300, 100}});
    curves.BuildFromMap(map, image);
    TGatixElement* curve = curves.Row(2);
    ASSERT_NE(curve, nullptr);
    // Reading drops the repeats at the end: the image holds 16 pairs, but places 3 to 16 equal the
    // second, so Count is 2 while Room still tells how many would fit.
    GatixCurvePoints points = GatixLightCurves::Points(*curve, map);
    EXPECT_EQ(points.Room, 16);
    ASSERT_EQ(points.Count, 2) << "the repeated second point is not a point of its own";
    EXPECT_EQ(points.X[1], 300);
    EXPECT_EQ(points.Y[0], 200);

    // The points as read store no change.
    EXPECT_TRUE(GatixLightCurves::SamePoints(points, GatixLightCurves::Points(*curve, map)));
    // The return value tells whether the element changed, so storing what was just read must give
    // false.
    EXPECT_FALSE(GatixLightCurves::StorePoints(*curve, map, points));

    points.Count = 3;
    points.X[2] = 800;
    points.Y[2] = 0;
    EXPECT_FALSE(GatixLightCurves::SamePoints(points, GatixLightCurves::Points(*curve, map)));
    EXPECT_TRUE(GatixLightCurves::StorePoints(*curve, map, points));
    curves.WriteConfigs(map, image);
    std::vector<uint16_t> expected(32);
    for (size_t i = 0; i < 16; ++i) {
        expected[i] = i == 0 ? 50 : i == 1 ? 300 : 800;
        expected[16 + i] = i == 0 ? 200 : i == 1 ? 100 : 0;
    }
    EXPECT_EQ(CurveWords(1), expected);

    // An empty curve does not survive the round trip. It is written as 32 zero words, and reading
    // those back gives 16 equal points, which collapse to the single point (0, 0).
    points.Count = 0;
    GatixLightCurves::StorePoints(*curve, map, points);
    curves.WriteConfigs(map, image);
    EXPECT_EQ(CurveWords(1), std::vector<uint16_t>(32)) << "no points: every point word zero";
    EXPECT_EQ(GatixLightCurves::Points(*curve, map).Count, 1) << "all points equal: one point";
}

TEST_F(GatixLightCurvesTest, TheGridShowsDescriptionAddressInputAndPoints) {
    PutCurve(0, {{50, 200}, {300, 101}});
    // An input word is the number of an analog value counted from 1, with 0 for none. Value 2 has
    // its data block at 2600 + 4 = 2604, and the cell shows register 2606, two further on.
    image[1100] = 2;   // curve 1 fed by analog value 2
    image[1102] = 0;   // curve 2 without input
    image[1104] = 5;   // curve 3: more than the gateway's analog values
    curves.BuildFromMap(map, image);
    ASSERT_EQ(curves.Rows().size(), 3u);
    const auto cells = curves.Cells(*curves.Row(1), 1, map);
    EXPECT_EQ(cells[0].Text, "1");
    EXPECT_EQ(cells[1].Text, "Z9Curve_1");
    EXPECT_EQ(cells[2].Text, "2800");
    EXPECT_EQ(cells[3].Text, "Z9T_AV2 (2606)") << "the analog value's data register";
    EXPECT_EQ(cells[3].Object, 2);
    EXPECT_EQ(cells[4].Text, "50 lux -> " + LevelToPercentText(200));
    EXPECT_EQ(cells[5].Text, "300 lux -> " + LevelToPercentText(101));
    // Cells 4 to 19 stand for the 16 stored points, so the grid, unlike the editor, shows the
    // repeated last point in every unused place.
    EXPECT_EQ(cells[19].Text, "300 lux -> " + LevelToPercentText(101));
    // Outputs that are codes, and words beyond a level byte, which no low byte stands for.
    PutCurve(2, {{10, 254}, {20, 0xEF}, {30, 0x0BEF}, {40, 0x0C01}});
    // Reads the changed image into the rows that already exist. An output above 0xFF is shown with
    // four hex digits, so 0x0BEF cannot be mistaken for 0xEF.
    curves.ReadConfigs(map, image);
    const auto coded = curves.Cells(*curves.Row(3), 3, map);
    EXPECT_EQ(coded[4].Text, "10 lux -> ACT");
    EXPECT_EQ(coded[5].Text, "20 lux -> #EF");
    EXPECT_EQ(coded[6].Text, "30 lux -> #0BEF");
    EXPECT_EQ(coded[7].Text, "40 lux -> #0C01");
    EXPECT_EQ(curves.Cells(*curves.Row(2), 2, map)[3].Text, "-");
    EXPECT_EQ(curves.Cells(*curves.Row(3), 3, map)[3].Text, "(5)?");
    EXPECT_EQ(GatixLightCurves::Titles()[4], "X1 -> Y1");
    EXPECT_EQ(GatixLightCurves::Titles()[19], "X16 -> Y16");

    curves.SetInput(*curves.Row(2), 4);
    curves.WriteConfigs(map, image);
    EXPECT_EQ(image[1102], 4);
}

TEST_F(GatixLightCurvesTest, TheInputListOffersEveryAnalogValueWhateverTheNumberOfCurves) {
    // The counts of curves lie below, near and above the four analog values, so a list sized by
    // the curves would fail here. Each item's number is the value that goes into the input word,
    // with 0 for "-".
    for (const int32_t curveCount : {1, 3, 8}) {
        const std::vector<GatixListItem> items = GatixCurveInputItems(CurveMap(curveCount, 4));
        EXPECT_EQ(items, (std::vector<GatixListItem>{{"-", 0}, {"Z9T_AV1", 1}, {"Z9T_AV2", 2}, {"Z9T_AV3", 3}, {"Z9T_AV4", 4}}))
            << curveCount << " curves";
    }
    EXPECT_EQ(GatixCurveInputItems(CurveMap(3, 0)).size(), 1u) << "no analog values: only \"-\"";
}

TEST_F(GatixLightCurvesTest, RowsFollowTheMapWhereverTheNodesStood) {
    // Curve 1 and a curve of index 7 (beyond the map) are known; curve 0 is not.
    auto stray = std::make_unique<TGatixElement>();
    stray->InitElement(nullptr, kGatixCurveType, 0, 0, "old curve");
    // The index is set by hand after InitElement, because rows are matched by MBIndex and not by
    // their place in the list. Both nodes are inserted at place 0, so "Hall" ends up in front of
    // the stray curve.
    stray->MBIndex = 7;
    list.Insert(std::move(stray), 0);
    auto second = std::make_unique<TGatixElement>();
    second->InitElement(nullptr, kGatixCurveType, 0, 0, "Hall");
    second->MBIndex = 1;
    list.Insert(std::move(second), 0);

    // The known curve keeps its name "Hall", missing curves 0 and 2 are made with names from the
    // map, and index 7 gets no row because the map has three curves.
    curves.BuildFromMap(map, image);
    std::vector<std::pair<int32_t, std::string>> rows;
    for (const TGatixElement* node : curves.Rows()) rows.emplace_back(node->MBIndex, node->Popis);
    EXPECT_EQ(rows, (std::vector<std::pair<int32_t, std::string>>{{0, "Z9Curve_1"}, {1, "Hall"}, {2, "Z9Curve_3"}}))
        << "index 0 is made, not taken from the first node of the type";
    EXPECT_EQ(GatixNodesOfType(list, kGatixCurveInputType).size(), 3u);
    EXPECT_EQ(curves.Row(2)->RowIndex, 2);
}

TEST_F(GatixLightCurvesTest, BlocksAtTheEndOfTheImageNeverReachBeyondIt) {
    // A stored map whose curve blocks run past the last register.
    map.MBObj[kGatixCurveType].ConfigOffset = 65530;
    map.MBObj[kGatixCurveType].ConfigStep = 64;
    std::fill(image.begin() + 65530, image.end(), 7);
    curves.BuildFromMap(map, image);
    TGatixElement* curve = curves.Row(1);
    ASSERT_NE(curve, nullptr);
    GatixCurvePoints points = GatixLightCurves::Points(*curve, map);
    EXPECT_EQ(points.Room, 16);
    EXPECT_EQ(points.X[0], 7);
    // The single point is repeated over all 16 places, but six of them lie in the image. Register
    // 65535 is the sixth X and takes the 9. Y could not be read, so the cell shows level 0.
    points.Count = 1;
    points.X[0] = 9;
    GatixLightCurves::StorePoints(*curve, map, points);
    curves.WriteConfigs(map, image);
    EXPECT_EQ(image[65535], 9);
    EXPECT_EQ(curves.Cells(*curve, 1, map)[4].Text, "9 lux -> " + LevelToPercentText(0));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
