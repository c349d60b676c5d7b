#include "gui/setup/curve_chart.h"

#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QValueAxis>
#include <algorithm>

#include "core/setup/curve_edit_model.h"
#include "core/setup/curve_values.h"

namespace {

constexpr double kLuxAxisMin = 1;  // the logarithmic axis of lux starts at 1 lux

QLineSeries* NewSeries(const QColor& color, Qt::PenStyle style) {
    auto* series = new QLineSeries();
    QPen pen(color);
    pen.setWidth(style == Qt::SolidLine ? 2 : 1);
    pen.setStyle(style);
    series->setPen(pen);
    series->setPointsVisible(style == Qt::SolidLine);
    return series;
}

// The points of one output line: flat from the left end to the first point and from the
// last point to the chart end. An output that is a code, not a level, has no place on the
// output axis: the line runs past its point.
QList<QPointF> OutputLine(const TCurveEditModel& curve, bool low, double left, double end) {
    QList<QPointF> points;
    const auto& outputs = low ? curve.Y2Values : curve.Y1Values;
    for (int32_t i = 0; i < curve.ValuesCount; ++i) {
        const uint16_t y = outputs[static_cast<size_t>(i)];
        if (!curve.OutputIsLevel(y)) continue;
        const double x = std::clamp(curve.XDisplayValue(curve.XValues[static_cast<size_t>(i)]), left, end);
        points.append(QPointF(x, HalfPercentToPercent(y)));
    }
    if (points.isEmpty()) return points;
    points.prepend(QPointF(left, points.front().y()));
    points.append(QPointF(end, points.back().y()));
    return points;
}

QList<QPointF> LevelLine(uint16_t level, double left, double end) {
    const double y = level * 0.5;
    return {QPointF(left, y), QPointF(end, y)};
}

}  // namespace

// Built with its chart: setChart would leave the view's default chart to nobody.
TCurveChart::TCurveChart(QWidget* parent) : QChartView(new QChart(), parent) {
    setRenderHint(QPainter::Antialiasing);
    QChart* chart = this->chart();
    chart->legend()->setAlignment(Qt::AlignBottom);

    normal_ = NewSeries(CurveColor(false), Qt::SolidLine);
    low_ = NewSeries(CurveColor(true), Qt::SolidLine);
    minLevel_ = NewSeries(QColor(0, 150, 0), Qt::DashLine);
    maxLevel_ = NewSeries(QColor(200, 0, 0), Qt::DashLine);
    for (QLineSeries* s : {normal_, low_, minLevel_, maxLevel_}) chart->addSeries(s);

    axisY_ = new QValueAxis(chart);
    axisY_->setRange(0, 100);
    axisY_->setLabelFormat("%g");
    axisY_->setTickCount(6);
    chart->addAxis(axisY_, Qt::AlignLeft);
    for (QLineSeries* s : {normal_, low_, minLevel_, maxLevel_}) s->attachAxis(axisY_);

    linearX_ = new QValueAxis(chart);
    linearX_->setLabelFormat("%g");
    logX_ = new QLogValueAxis(chart);
    logX_->setLabelFormat("%g");
    logX_->setBase(10);
    logX_->setMinorTickCount(-1);
    chart->addAxis(linearX_, Qt::AlignBottom);
    for (QLineSeries* s : {normal_, low_, minLevel_, maxLevel_}) s->attachAxis(linearX_);
}

QColor TCurveChart::CurveColor(bool low) { return low ? QColor(230, 120, 0) : QColor(0, 70, 200); }

QAbstractAxis* TCurveChart::XAxis() const {
    if (logInUse_) return logX_;
    return linearX_;
}

void TCurveChart::UseLogAxis(bool log) {
    if (log == logInUse_) return;
    QAbstractAxis* from = XAxis();
    QAbstractAxis* to = log ? static_cast<QAbstractAxis*>(logX_) : linearX_;
    // What the chart drew of a removed axis stays in its scene until the event loop that removed
    // it deletes it later, which a modal dialog's own loop never does: hidden first, the old axis
    // draws no second row of labels under the one in use.
    from->setVisible(false);
    // The axis stays a child of the chart while detached, so it is kept for the next switch.
    chart()->removeAxis(from);
    from->setParent(chart());
    to->setVisible(true);
    chart()->addAxis(to, Qt::AlignBottom);
    for (QLineSeries* s : {normal_, low_, minLevel_, maxLevel_}) s->attachAxis(to);
    logInUse_ = log;
}

void TCurveChart::ShowLowSeries(bool show) {
    if (show == lowShown_) return;
    low_->setVisible(show);
    for (QLegendMarker* m : chart()->legend()->markers(low_)) m->setVisible(show);
    lowShown_ = show;
}

void TCurveChart::ShowCurve(const TCurveEditModel& curve, bool showLow, const QString& yTitle,
                            const QString& minTitle, const QString& maxTitle) {
    const TCurveInput kind = curve.InputKind();
    const double end = curve.ChartXEnd();
    double left = 0;
    if (kind == TCurveInput::Light) left = curve.XEditMin();
    else if (kind == TCurveInput::Lux) left = kLuxAxisMin;
    normal_->setName(QString::fromStdString(curve.Crv1Name));
    low_->setName(QString::fromStdString(curve.Crv2Name));
    minLevel_->setName(minTitle);
    maxLevel_->setName(maxTitle);
    // A logarithmic axis must never meet the points of a percentage curve at 0: it goes
    // before they come and comes after they went.
    const bool log = kind != TCurveInput::Percent;
    (log ? static_cast<QAbstractAxis*>(logX_) : linearX_)->setRange(left, end);
    if (!log) UseLogAxis(false);
    normal_->replace(OutputLine(curve, false, left, end));
    low_->replace(showLow ? OutputLine(curve, true, left, end) : QList<QPointF>());
    minLevel_->replace(LevelLine(curve.YMinLevel, left, end));
    maxLevel_->replace(LevelLine(curve.YMaxLevel, left, end));
    if (log) UseLogAxis(true);
    XAxis()->setTitleText(QString::fromStdString(curve.InGraphLabel));
    axisY_->setTitleText(yTitle);
    ShowLowSeries(showLow);
}
