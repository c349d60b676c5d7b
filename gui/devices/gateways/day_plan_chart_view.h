#pragma once
#include <QChartView>
#include <array>

#include "core/devices/gateways/day_plan_chart_port.h"

class QLineSeries;
class QValueAxis;

// The chart of a seven-day plan: one line series per day over the hours 0..24, the plan's
// value on the left axis.
class TDayPlanChartView final : public QChartView, public IDayPlanChart {
public:
    static constexpr int kSeriesCount = 7;

    explicit TDayPlanChartView(QWidget* parent = nullptr);

    void SetLeftAxisMin(double value) override;
    void SetLeftAxisMax(double value) override;
    void SetLeftAxisTitle(const std::string& title) override;
    void ClearSeries(int series) override;
    void SetSeriesTitle(int series, const std::string& title) override;
    void AddPoint(int series, double x, double y) override;
    void SetSeriesActive(int series, bool active) override;

    QLineSeries* Series(int series) const;

private:
    std::array<QLineSeries*, kSeriesCount> series_{};
    QValueAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
};
