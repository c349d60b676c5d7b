#pragma once
#include <QBrush>
#include <QPen>
#include <QWidget>

// A filled figure with an outline: frames around the chosen button, marks and
// colour boxes of the panels.
class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };

    explicit ShapeWidget(QWidget* parent = nullptr);

    QBrush brush() const { return brush_; }
    void setBrush(const QBrush& brush);
    QPen pen() const { return pen_; }
    void setPen(const QPen& pen);
    Kind kind() const { return kind_; }
    void setKind(Kind kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBrush brush_{Qt::white};
    QPen pen_{Qt::black};
    Kind kind_ = Kind::Rectangle;
};
