/*
 * Draws one picture and its text into the layers of a location and tests whether a point hits the
 * picture. Position arithmetic lies in the core geometry, and the methods here convert points to
 * and from Qt. The bottom-left pixel serves as key colour for both painting and the hit test, so
 * the two agree on what is transparent. Parent has to be set before SetText or CreateLine if they
 * are to use the location's transparent colour.
 */
#include "gui/app/device_loc_entity.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPen>

#include "gui/app/device_location.h"
#include "gui/common/colour_key_image.h"

namespace {

TLocPoint ToLoc(QPoint p) { return {p.x(), p.y()}; }
QPoint ToQt(TLocPoint p) { return {p.x, p.y}; }

// Texts and lines are drawn without smoothing: a blended pixel next to the transparent colour
// would show as a coloured fringe.
QFont CrispFont(QFont font) {
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

TDeviceLocEntity::TDeviceLocEntity() : TextFont(QGuiApplication::font()) {}

// Built anew for each call, so a changed Position, Visible or Bmp counts at once and nothing has
// to be kept in step.
TLocPlace TDeviceLocEntity::Place() const {
    const TLocSize picture = Bmp.isNull() ? TLocSize{} : TLocSize{Bmp.width(), Bmp.height()};
    return {ToLoc(Position), Visible, picture};
}

QRgb TDeviceLocEntity::BmpTransparentColor() const { return Bmp.isNull() ? 0 : Bmp.pixel(0, Bmp.height() - 1); }

int32_t TDeviceLocEntity::MoveTo(QPoint newPosition) {
    Position = newPosition;
    return 0;
}

int32_t TDeviceLocEntity::SetText(const QString& nText, uint32_t nBckgColor) {
    Text = nText;
    // The colour is read from Parent now, so a later change of its TransparentColor is not
    // followed. Without a Parent clNone stays, and Paint draws no box behind the text.
    TextBackgroundColor = (nBckgColor == clNone && Parent) ? Parent->TransparentColor : nBckgColor;
    return 0;
}

QPoint TDeviceLocEntity::TopLeft() const { return ToQt(Place().TopLeft()); }
QPoint TDeviceLocEntity::BottonRight() const { return ToQt(Place().BottonRight()); }
QPoint TDeviceLocEntity::GlobalToLocal(QPoint gPoint, bool Center) const {
    return ToQt(Place().GlobalToLocal(ToLoc(gPoint), Center));
}
QPoint TDeviceLocEntity::LocalToGlobal(QPoint lPoint, bool Center) const {
    return ToQt(Place().LocalToGlobal(ToLoc(lPoint), Center));
}
QPoint TDeviceLocEntity::LocalToLocal(QPoint lPoint, bool ToCenter) const {
    return ToQt(Place().LocalToLocal(ToLoc(lPoint), ToCenter));
}

bool TDeviceLocEntity::IsAtPosition(QPoint TestPoint, int32_t /*Radius*/) const {
    const std::optional<TLocPoint> p = Place().PicturePoint(ToLoc(TestPoint));
    // A point on a key-coloured pixel is a miss, so the empty corners around a symbol do not react
    // to the mouse.
    return p && !IsKeyColour(Bmp.pixel(p->x, p->y), BmpTransparentColor());
}

int32_t TDeviceLocEntity::CreateLine(QPoint nBeginPoint, QPoint nEndPoint, int32_t nLineWidth, int32_t /*nBorder*/,
                                     uint32_t nColor, const QString& nText, int32_t nTextPos) {
    const TLocLine line = CreateLineGeometry(ToLoc(nBeginPoint), ToLoc(nEndPoint), nTextPos);
    Position = ToQt(line.position);
    Bmp = QImage(line.picture.width, line.picture.height, QImage::Format_RGB32);
    if (!Bmp.isNull()) {
        // The area around the line starts in the location's transparent colour, or maroon without
        // a Parent, so that it can be left out when the picture is drawn into a layer.
        Bmp.fill(Parent ? Parent->TransparentRgb() : BgrToQColor(clMaroon).rgb());
        QPainter painter(&Bmp);
        // A width of 0 or less is drawn as 1.
        painter.setPen(QPen(BgrToQColor(nColor), std::max(nLineWidth, 1), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(ToQt(line.drawFrom), ToQt(line.drawTo));
    }
    Text = nText;
    TextPos = ToQt(line.textPos);
    return 0;
}

int32_t TDeviceLocEntity::Paint(TDeviceLocation* DevLocation, uint32_t /*LayerMask*/) {
    // An entity without a picture draws nothing at all, its text included.
    if (!DevLocation || !Visible || Bmp.isNull()) return 0;
    // Layers 1 to 6 are drawn on; any other index (0 or less, or beyond the last layer) takes the
    // picture layer instead of reaching outside the layers.
    const int layer = LayerIndex >= 1 && LayerIndex < TDeviceLocation::kLayerCount ? LayerIndex
                                                                                  : TDeviceLocation::kPictureLayer;
    // The painter must end with this block: for LayerIndex 5 the target is also the text layer,
    // and Qt allows one active painter per image.
    if (QImage& target = DevLocation->LayerBmp[layer]; !target.isNull()) {
        QPainter painter(&target);
        DrawTransparent(painter, TopLeft(), Bmp, BmpTransparentColor());
    }
    QImage& textLayer = DevLocation->LayerBmp[TDeviceLocation::kTextLayer];
    if (!EntityTextShown(TextVisibleMode, !Text.isEmpty(), MouseOver) || textLayer.isNull()) return 0;
    const QFont font = CrispFont(TextFont);
    // Measured with the same unsmoothed font that draws the text, so that the box and the
    // alignment fit the drawn width.
    const QFontMetrics metrics(font);
    const TLocSize size{metrics.horizontalAdvance(Text), metrics.height()};
    const QPoint origin = ToQt(EntityTextOrigin(ToLoc(Position), ToLoc(TextPos), size, TextCenter));
    const QRect box(origin, QSize(size.width, size.height));
    QPainter painter(&textLayer);
    // In the location's transparent colour the box wipes what earlier entities wrote there, and
    // the layers below show through around the new text.
    if (TextBackgroundColor != clNone) painter.fillRect(box, BgrToQColor(TextBackgroundColor));
    painter.setFont(font);
    painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text);
    return 0;
}
