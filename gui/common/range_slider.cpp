/*
 * Paints a slider with a highlighted range on its scale and, while the handle is hidden, a line at
 * the position. The setters store their values and schedule a repaint. Painting lets the style
 * draw the slider first and then lays the marks over it, each placed through PixelOf. The
 * selection is stored as given apart from its order; only drawing limits it to the scale.
 */
#include "gui/common/range_slider.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

TRangeSlider::TRangeSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
}

void TRangeSlider::SetSelection(int start, int end) {
    // The ends may come in either order: 7 and 3 are kept as 3 to 7.
    if (start > end) std::swap(start, end);
    if (start == selStart_ && end == selEnd_) return;
    selStart_ = start;
    selEnd_ = end;
    update();
}

void TRangeSlider::SetSliderVisible(bool visible) {
    if (visible == sliderVisible_) return;
    sliderVisible_ = visible;
    update();
}

// Gives the pixel where the handle's centre would sit for a value, from the style's own geometry,
// so that the marks line up with the handle.
int TRangeSlider::PixelOf(int value) const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    // A value off the scale is marked at the nearer end.
    const int v = std::clamp(value, minimum(), maximum());
    if (orientation() == Qt::Vertical) {
        const int span = std::max(1, groove.height() - handle.height());
        return groove.top() + handle.height() / 2 +
               QStyle::sliderPositionFromValue(minimum(), maximum(), v, span, opt.upsideDown);
    }
    // The handle's centre travels the groove less one handle width. With a groove of 200 from x 0,
    // a handle of 20 and a scale of 0 to 9, value 3 lies at 0 + 10 + 60 = 70.
    const int span = std::max(1, groove.width() - handle.width());
    return groove.left() + handle.width() / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), v, span, opt.upsideDown);
}

void TRangeSlider::paintEvent(QPaintEvent* event) {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    if (sliderVisible_) {
        QSlider::paintEvent(event);
    } else {
        // The scale and ticks without the handle.
        opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderTickmarks;
        // This painter must end with the block: a widget takes only one active painter at a time,
        // and the marks open their own below.
        QPainter p(this);
        style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
    }
    QPainter p(this);
    if (orientation() == Qt::Vertical) {
        // The same marks turned upright: the range beside the groove's centre line.
        const int left = groove.center().x() - 3;
        // An empty range at the minimum, such as the initial 0 to 0 on a scale from 0, draws
        // nothing; 5 to 5 still shows as a single mark.
        if (selEnd_ > selStart_ || selEnd_ > minimum()) {
            const int y0 = PixelOf(selStart_);
            const int y1 = PixelOf(selEnd_);
            // An upright scale can run upwards, giving the larger value the smaller y, so the
            // corners are sorted to keep the rectangle valid.
            p.fillRect(QRect(QPoint(left, std::min(y0, y1)), QPoint(left + 6, std::max(y0, y1))),
                       palette().color(QPalette::Highlight));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawLine(left - 4, y0, left + 9, y0);
            p.drawLine(left - 4, y1, left + 9, y1);
        }
        if (!sliderVisible_) {
            const int y = PixelOf(value());
            p.setPen(QPen(palette().color(QPalette::WindowText), 2));
            p.drawLine(groove.left(), y, groove.right(), y);
        }
        return;
    }
    // The band is 7 pixels deep about the centre line: a centre at y 15 gives 12 to 18, with end
    // marks from 8 to 21.
    const int top = groove.center().y() - 3;
    if (selEnd_ > selStart_ || selEnd_ > minimum()) {
        const int x0 = PixelOf(selStart_);
        const int x1 = PixelOf(selEnd_);
        p.fillRect(QRect(QPoint(x0, top), QPoint(x1, top + 6)), palette().color(QPalette::Highlight));
        // Marks at both ends of the range, as a track bar draws them above its ticks.
        p.setPen(palette().color(QPalette::WindowText));
        p.drawLine(x0, top - 4, x0, top + 9);
        p.drawLine(x1, top - 4, x1, top + 9);
    }
    if (!sliderVisible_) {
        const int x = PixelOf(value());
        p.setPen(QPen(palette().color(QPalette::WindowText), 2));
        p.drawLine(x, groove.top(), x, groove.bottom());
    }
}
