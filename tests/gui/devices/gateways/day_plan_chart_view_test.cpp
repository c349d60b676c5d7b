/*
 * Draws a preset seven-day plan into a chart view and checks the curve of each day, its closing
 * point and the temperature axis.
 */
#include "gui/devices/gateways/day_plan_chart_view.h"

#include <gtest/gtest.h>

#include <QLineSeries>
#include <QValueAxis>

#include "core/devices/gateways/gatix_day_plan.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/core/devices/gateways/gatix_test_maps.h"

namespace VORNA_UNITY_ID {

TEST(DayPlanChartView, ShowsEachDayOfASevenDayPlan) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    // A stamp takes 28 words, four for each of the seven days, so 28 * 4 gives four stamps a day.
    TTOLKWexaDayPlan plan(MapWithType(14, 1, 1000, 28 * 4), nullptr);
    plan.DPPreset(0, 1);
    TDayPlanChartView view;
    view.resize(640, 360);
    ASSERT_TRUE(plan.DPChartUpdate(&view, 0));
    for (int d = 0; d < TDayPlanChartView::kSeriesCount; ++d) {
        QLineSeries* line = view.Series(d);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        // Four stamps and the closing point at 24 h.
        ASSERT_EQ(line->count(), 5);
        EXPECT_EQ(line->at(4), QPointF(24, 6500));
    }
    EXPECT_EQ(view.Series(0)->name(), "Monday");
    const auto axes = view.chart()->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    auto* axis = static_cast<QValueAxis*>(axes.front());
    EXPECT_EQ(axis->min(), 2500);
    EXPECT_EQ(axis->max(), 7000);
    EXPECT_EQ(axis->titleText(), " [K]");
    // The days end at index 6; an index past them gives null, so callers can test the pointer.
    EXPECT_EQ(view.Series(7), nullptr);
}

}  // namespace VORNA_UNITY_ID
