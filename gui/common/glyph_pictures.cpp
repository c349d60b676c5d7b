/*
 * Supplies button pictures by name. A few names are drawn in code on a transparent pixmap at each
 * call, and any other name is looked up among the program's resources. The drawn pictures hold one
 * glyph each, so they carry no separate picture for a disabled button.
 */
#include "gui/common/glyph_pictures.h"

#include <QPainter>

namespace {

// These proportions matter to SetGlyph, which counts glyphs as width divided by height: 28 / 16 is
// 1, but a width of 32 would be cut in half for a caller asking for two glyphs.
constexpr int kWidth = 28;
constexpr int kHeight = 16;

// A slide switch: a rounded track with its knob on the right when on.
QPixmap SwitchGlyph(bool on, const QColor& track) {
    QPixmap pixmap(kWidth, kHeight);
    // A new pixmap has undefined contents, so it must be cleared before the antialiased edges are
    // blended onto it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1, 2, kWidth - 2, kHeight - 4);
    painter.setPen(QPen(track.darker(130), 1));
    painter.setBrush(on ? track : QColor(Qt::white));
    // A radius of half the height, here 6 of 12, turns both ends of the track into half circles.
    painter.drawRoundedRect(body, body.height() / 2, body.height() / 2);
    const qreal knob = kHeight - 2;
    // The knob is 14 wide, so it runs from 13 to 27 when on and from 1 to 15 when off, flush with
    // the ends of the track, which spans 1 to 27.
    const QRectF knobRect(on ? kWidth - knob - 1 : 1, 1, knob, knob);
    // Track and knob swap colours with the state, so the position is not the only sign of it.
    painter.setBrush(on ? QColor(Qt::white) : track);
    painter.drawEllipse(knobRect);
    return pixmap;
}

// The confirming and the cancelling button's glyphs: a green tick, a red cross.
QPixmap DialogGlyph(bool ok) {
    constexpr int kSide = 16;
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ok ? QColor(0x10, 0x90, 0x20) : QColor(0xC8, 0x20, 0x20), 2.5, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    if (ok) {
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return pixmap;
}

// The re-read glyph: an open circle with an arrow head.
QPixmap ReloadGlyph() {
    constexpr int kSide = 16;
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x20, 0x50, 0xB0);
    painter.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 60 and spanning 280 degrees, the arc ends at 340 and leaves a gap of 80 degrees
    // on the right.
    painter.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
    // An outline two pixels wide would enlarge the small arrow head, so it is filled without one.
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawPolygon(QPolygonF({QPointF(9, 1), QPointF(14, 4), QPointF(9, 7)}));
    return pixmap;
}

}  // namespace

QPixmap GlyphPicture(const QString& name) {
    const QColor blue(0x1E, 0x64, 0xC8);
    if (name == QLatin1String("BTN_ON_BLUE")) return SwitchGlyph(true, blue);
    if (name == QLatin1String("BTN_OFF_BLUE")) return SwitchGlyph(false, blue);
    if (name == QLatin1String("BTN_OFF")) return SwitchGlyph(false, QColor(0x80, 0x80, 0x80));
    if (name == QLatin1String("BTN_OK")) return DialogGlyph(true);
    if (name == QLatin1String("BTN_CANCEL")) return DialogGlyph(false);
    if (name == QLatin1String("BTN_RELOAD")) return ReloadGlyph();
    // An unknown name gives a null pixmap, which SetGlyph takes as a reason to keep the button's
    // present icon.
    return QPixmap(QStringLiteral(":/glyphs/") + name);
}
