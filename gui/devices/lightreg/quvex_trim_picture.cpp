/*
 * Draws an overlay of two text labels in the lower corners and a centred picture of struck-out
 * knobs, and switches between the two. The constructor puts all three into one grid row, with the
 * picture spanning both columns, and ends by calling Show, so a new overlay starts with the
 * picture. Show is driven by one flag that reveals the labels and hides the picture, or the
 * reverse, so the two never appear together.
 */
#include "gui/devices/lightreg/quvex_trim_picture.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kKnob = 30;
constexpr int kGap = 24;

// Two trimmer knobs, greyed and struck through.
QPixmap TrimDisabledPixmap() {
    // Two knobs, the gap and a margin of 2 on each side: 2 * 30 + 24 + 4 = 88 wide and 34 high.
    // The margin leaves room for the outer half of the pens.
    QPixmap pixmap(2 * kKnob + kGap + 4, kKnob + 4);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 2; ++i) {
        const QRectF knob(2 + i * (kKnob + kGap), 2, kKnob, kKnob);
        p.setPen(QPen(QColor(128, 128, 128), 2));
        p.setBrush(QColor(220, 220, 220));
        p.drawEllipse(knob);
        p.drawLine(knob.center(), QPointF(knob.center().x(), knob.top() + 4));
        p.setPen(QPen(QColor(200, 0, 0), 3));
        p.drawLine(knob.bottomLeft(), knob.topRight());
    }
    return pixmap;
}

QLabel* Indicator(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    // Readable over any picture.
    label->setStyleSheet("QLabel { background: rgba(255, 255, 224, 220); border: 1px solid #808080; padding: 1px 3px; }");
    return label;
}

}  // namespace

TQuvexTrimPicture::TQuvexTrimPicture(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    TimeIndicator = Indicator(this);
    TimeIndicator->setObjectName("PirTrimTimeIndicator");
    LightIndicator = Indicator(this);
    LightIndicator->setObjectName("PirTrimLightIndicator");
    PirTrimDisabledImage = new QLabel(this);
    PirTrimDisabledImage->setObjectName("PirTrimDisabledImage");
    PirTrimDisabledImage->setPixmap(TrimDisabledPixmap());
    PirTrimDisabledImage->setAlignment(Qt::AlignCenter);
    grid->addWidget(TimeIndicator, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(LightIndicator, 0, 1, Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(PirTrimDisabledImage, 0, 0, 1, 2, Qt::AlignCenter);
    // Mouse events pass through to whatever lies beneath the overlay.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Show(false, QString(), QString());
}

void TQuvexTrimPicture::Show(bool trimOn, const QString& timeText, const QString& lightText) {
    TimeIndicator->setText(timeText);
    LightIndicator->setText(lightText);
    TimeIndicator->setVisible(trimOn);
    LightIndicator->setVisible(trimOn);
    PirTrimDisabledImage->setVisible(!trimOn);
}
