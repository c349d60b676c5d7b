#pragma once
#include <string>

// What a day plan needs of a chart: a value axis on the left and one line series per day.
// The gui draws it on a chart view; tests record the calls.
class IDayPlanChart {
public:
    virtual ~IDayPlanChart() = default;
    virtual void SetLeftAxisMin(double value) = 0;
    virtual void SetLeftAxisMax(double value) = 0;
    virtual void SetLeftAxisTitle(const std::string& title) = 0;
    virtual void ClearSeries(int series) = 0;
    virtual void SetSeriesTitle(int series, const std::string& title) = 0;
    virtual void AddPoint(int series, double x, double y) = 0;
    virtual void SetSeriesActive(int series, bool active) = 0;
};
