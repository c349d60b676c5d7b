#pragma once
#include <QLabel>

// A label that shows its text over a bar filled to a level of a scale, as a gauge between the
// scale's end labels beside it; without a level (negative) it is a plain label.
class TLevelFillLabel : public QLabel {
public:
    explicit TLevelFillLabel(QWidget* parent = nullptr);

    // The level of the scale 0..maximum; negative for none. Levels above the scale fill nothing.
    void SetLevel(int level, int maximum);
    int Level() const { return level_; }
    // The filled share of the bar, 0..1; 0 without a level or beyond the scale.
    double Filled() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int level_ = -1;
    int maximum_ = 1;
};
