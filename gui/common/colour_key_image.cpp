/*
 * Keys out one colour by clearing matching pixels in an ARGB copy and painting that copy, so the
 * caller's picture is not altered.
 */
#include "gui/common/colour_key_image.h"

#include <QPainter>

QImage WithTransparentColor(const QImage& image, QRgb key) {
    if (image.isNull()) return {};
    // The casts below rely on this format, which stores each pixel as one 32-bit QRgb.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (IsKeyColour(line[x], key)) line[x] = 0;
        }
    }
    return result;
}

void DrawTransparent(QPainter& painter, QPoint at, const QImage& image, QRgb key) {
    if (image.isNull()) return;
    painter.drawImage(at, WithTransparentColor(image, key));
}
