#pragma once
#include <QChartView>
#include <QColor>

class QLineSeries;
class QLogValueAxis;
class QValueAxis;
class TCurveEditModel;

// The chart of the curve editor: the normal and the low curve and the two output limits,
// each running flat from the left end to the chart end. The X axis is logarithmic except
// for percentage input; a logarithmic axis cannot show 0, so what lies at 0 is drawn at
// the axis minimum.
class TCurveChart final : public QChartView {
    Q_OBJECT
public:
    explicit TCurveChart(QWidget* parent = nullptr);

    // The colours that tell the normal (false) and the low curve (true) apart.
    static QColor CurveColor(bool low);

    // Draws the curve; the low line and its legend only with `showLow`.
    void ShowCurve(const TCurveEditModel& curve, bool showLow, const QString& yTitle, const QString& minTitle,
                   const QString& maxTitle);

    QLineSeries* NormalSeries() const { return normal_; }
    QLineSeries* LowSeries() const { return low_; }
    QLineSeries* MinSeries() const { return minLevel_; }
    QLineSeries* MaxSeries() const { return maxLevel_; }
    // The X axis in use: the logarithmic one or the linear one.
    QAbstractAxis* XAxis() const;

private:
    void UseLogAxis(bool log);
    void ShowLowSeries(bool show);

    QLineSeries* normal_ = nullptr;
    QLineSeries* low_ = nullptr;
    QLineSeries* minLevel_ = nullptr;
    QLineSeries* maxLevel_ = nullptr;
    QValueAxis* linearX_ = nullptr;
    QLogValueAxis* logX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    bool logInUse_ = false;
    bool lowShown_ = true;
};
