/*
 * Paints a translucent bar behind a label's text, as wide as the level's share of the scale.
 * SetLevel stores level and maximum and schedules a repaint, which reads them through Filled.
 */
#include "gui/common/level_fill_label.h"

#include <QPainter>

TLevelFillLabel::TLevelFillLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setMinimumHeight(fontMetrics().height() + 6);
}

void TLevelFillLabel::SetLevel(int level, int maximum) {
    // Filled divides by the maximum, so it is kept at 1 or more.
    if (maximum < 1) maximum = 1;
    if (level == level_ && maximum == maximum_) return;
    level_ = level;
    maximum_ = maximum;
    update();
}

double TLevelFillLabel::Filled() const {
    if (level_ < 0 || level_ > maximum_) return 0;
    return static_cast<double>(level_) / maximum_;
}

void TLevelFillLabel::paintEvent(QPaintEvent* event) {
    if (level_ >= 0) {
        QPainter p(this);
        const QRect frame = rect().adjusted(0, 1, -1, -2);
        p.fillRect(frame, palette().color(QPalette::Base));
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(110);
        // Rounds to the nearest pixel: level 2 of 3 in a frame 100 wide gives 66.7 + 0.5, cut to
        // 67.
        const int width = static_cast<int>(Filled() * frame.width() + 0.5);
        if (width > 0) p.fillRect(QRect(frame.left(), frame.top(), width, frame.height()), fill);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(frame);
    }
    // The text comes last, or the bar would cover it.
    QLabel::paintEvent(event);
}
