/*
 * Computes where entities, link lines and their texts lie on a location layer; the functions keep
 * no state between calls. The conversions all go through the same truncated half size, so corners,
 * local points and hit tests agree on where a picture begins, for odd sizes too.
 * CreateLineGeometry builds a temporary place to reuse that conversion for its text point.
 */
#include "core/app/device_location_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Margin around the two points of a line picture.
constexpr int32_t kLineMargin = 10;
// Share of the line, in per cent, left empty at its begin.
constexpr int32_t kLineGapPercent = 20;

// Per cent of a length along the line's direction: from the low side when the line runs
// towards higher values, from the high side otherwise.
int32_t AlongLine(int32_t length, int32_t delta, int32_t percent) {
    // For length 120 and 25 per cent, a delta of 100 gives 30 and a delta of -100 gives 90; a
    // delta of 0 takes the second form.
    return delta >= 1 ? length * percent / 100 : length * (100 - percent) / 100;
}

}  // namespace

TLocPoint TLocPlace::TopLeft() const {
    if (!visible || picture.Empty()) return position;
    return position - picture.Half();
}

TLocPoint TLocPlace::BottonRight() const {
    if (!visible || picture.Empty()) return position;
    return position + picture.Half();
}

TLocPoint TLocPlace::GlobalToLocal(TLocPoint gPoint, bool Center) const {
    const TLocPoint local = gPoint - position;
    return Center ? local : LocalToLocal(local, false);
}

TLocPoint TLocPlace::LocalToGlobal(TLocPoint lPoint, bool Center) const {
    // Undoes GlobalToLocal when called with the same Center.
    return (Center ? lPoint : LocalToLocal(lPoint, true)) + position;
}

TLocPoint TLocPlace::LocalToLocal(TLocPoint lPoint, bool ToCenter) const {
    if (picture.Empty()) return lPoint;
    return ToCenter ? lPoint - picture.Half() : lPoint + picture.Half();
}

std::optional<TLocPoint> TLocPlace::PicturePoint(TLocPoint testPoint) const {
    if (!visible || picture.Empty()) return std::nullopt;
    const TLocPoint p = testPoint - position + picture.Half();
    // The right and bottom edges are outside, so the result can index a pixel: a 40x20 picture at
    // (100,100) maps (80,90) to (0,0) and refuses (120,100).
    if (p.x < 0 || p.y < 0 || p.x >= picture.width || p.y >= picture.height) return std::nullopt;
    return p;
}

// From (0,0) to (100,50) with text at 50: position (50,25), picture 120x70, drawn from (30,20) to
// (110,60), text point (0,0).
TLocLine CreateLineGeometry(TLocPoint nBeginPoint, TLocPoint nEndPoint, int32_t nTextPos) {
    const TLocPoint delta = nEndPoint - nBeginPoint;
    TLocLine line;
    // Halving the difference truncates toward zero, so an odd length puts the midpoint nearer the
    // begin point.
    line.position = nBeginPoint + TLocPoint{delta.x / 2, delta.y / 2};
    const TLocPoint origin{std::min(nBeginPoint.x, nEndPoint.x) - kLineMargin,
                           std::min(nBeginPoint.y, nEndPoint.y) - kLineMargin};
    const TLocPoint begin = nBeginPoint - origin;
    line.drawTo = nEndPoint - origin;
    line.picture = {std::abs(delta.x) + 2 * kLineMargin, std::abs(delta.y) + 2 * kLineMargin};
    line.drawFrom = begin + TLocPoint{delta.x * kLineGapPercent / 100, delta.y * kLineGapPercent / 100};
    const TLocPlace place{line.position, true, line.picture};
    line.textPos = place.LocalToLocal({AlongLine(line.picture.width, delta.x, nTextPos),
                                      AlongLine(line.picture.height, delta.y, nTextPos)},
                                     true);
    return line;
}

bool EntityTextShown(int32_t textVisibleMode, bool hasText, bool mouseOver) {
    if (!hasText || textVisibleMode < 0) return false;
    return textVisibleMode > 0 || mouseOver;
}

TLocPoint EntityTextOrigin(TLocPoint position, TLocPoint textPos, TLocSize textSize, int32_t textCenter) {
    TLocPoint origin = position + textPos;
    origin.y -= textSize.height / 2;
    // A text 40 wide at x 100 starts at 80 when centred and at 60 when it ends there.
    if (textCenter == 0) origin.x -= textSize.width / 2;
    else if (textCenter > 0) origin.x -= textSize.width;
    return origin;
}

TLocSize LocationLayerSize(int32_t nWidth, int32_t nHeight) {
    return {nWidth < 1 ? 500 : nWidth, nHeight < 1 ? 350 : nHeight};
}
