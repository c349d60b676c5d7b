#pragma once
#include <QImage>
#include <QPoint>
#include <QRgb>

class QPainter;

// Pictures whose background is marked by one colour (the key), as bitmaps of the system are.

// The picture as ARGB with every pixel of the key colour (compared as red-green-blue) made
// fully transparent; a null picture stays null.
QImage WithTransparentColor(const QImage& image, QRgb key);
// Draws the picture with its top-left corner at a point, leaving out the pixels of the key colour.
void DrawTransparent(QPainter& painter, QPoint at, const QImage& image, QRgb key);
// Whether a pixel has the key colour (compared as red-green-blue).
inline bool IsKeyColour(QRgb pixel, QRgb key) { return (pixel & 0xFFFFFF) == (key & 0xFFFFFF); }
