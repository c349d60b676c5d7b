/*
 * Draws the series of a day plan on a chart whose axes and lines are all created in the
 * constructor. The methods behind IDayPlanChart then only change those objects, and each one that
 * takes a series number goes through Series, so a number out of range is ignored.
 */
#include "gui/devices/gateways/day_plan_chart_view.h"

#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

// Built with its chart: setChart would leave the view's default chart to nobody.
TDayPlanChartView::TDayPlanChartView(QWidget* parent) : QChartView(new QChart(), parent) {
    QChart* chart = this->chart();
    axisX_ = new QValueAxis(chart);
    axisX_->setRange(0, 24);
    // Seven ticks over 0..24 include both ends, which leaves six steps of 4 hours: 0, 4, 8 and so
    // on to 24.
    axisX_->setTickCount(7);
    axisX_->setLabelFormat("%d");
    axisY_ = new QValueAxis(chart);
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    for (int i = 0; i < kSeriesCount; ++i) {
        auto* line = new QLineSeries(chart);
        // The series must be in the chart, and the axes too, before attachAxis can join them.
        chart->addSeries(line);
        line->attachAxis(axisX_);
        line->attachAxis(axisY_);
        series_[static_cast<size_t>(i)] = line;
    }
    setRenderHint(QPainter::Antialiasing);
}

QLineSeries* TDayPlanChartView::Series(int series) const {
    return series >= 0 && series < kSeriesCount ? series_[static_cast<size_t>(series)] : nullptr;
}

void TDayPlanChartView::SetLeftAxisMin(double value) { axisY_->setMin(value); }
void TDayPlanChartView::SetLeftAxisMax(double value) { axisY_->setMax(value); }
void TDayPlanChartView::SetLeftAxisTitle(const std::string& title) {
    axisY_->setTitleText(QString::fromStdString(title));
}

void TDayPlanChartView::ClearSeries(int series) {
    // This drops the points only; the title and the visibility of the line stay.
    if (QLineSeries* line = Series(series)) line->clear();
}

void TDayPlanChartView::SetSeriesTitle(int series, const std::string& title) {
    if (QLineSeries* line = Series(series)) line->setName(QString::fromStdString(title));
}

void TDayPlanChartView::AddPoint(int series, double x, double y) {
    if (QLineSeries* line = Series(series)) line->append(x, y);
}

void TDayPlanChartView::SetSeriesActive(int series, bool active) {
    if (QLineSeries* line = Series(series)) line->setVisible(active);
}
