/*
 * Works out, in integers, the size of a scaled bitmap and where the source lands in it. A missing
 * side is first derived from the source's aspect; then the aspect of the requested box is compared
 * with it. Equal aspects stretch the source, a wider box centres it horizontally and a narrower
 * one vertically.
 */
#include "core/app/device_image_scale.h"

#include <limits>

namespace {

bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

}  // namespace

std::optional<TDeviceImageScale> CreateBitmapGeometry(int32_t srcWidth, int32_t srcHeight, int32_t nWidth,
                                                      int32_t nHeight) {
    if (srcWidth <= 0 || srcHeight <= 0) return std::nullopt;
    // 64-bit throughout: sizes times 1000 overflow 32 bits for large pictures.
    const int64_t aspect = int64_t{srcWidth} * 1000 / srcHeight;
    int64_t width = nWidth;
    int64_t height = nHeight;
    // Stays equal to the source's aspect unless both sides are given, so rounding of a derived
    // side cannot cause empty bars.
    int64_t target = aspect;
    if (nWidth <= 0 && nHeight <= 0) {
        width = srcWidth;
        height = srcHeight;
    } else if (nWidth <= 0) {
        width = int64_t{nHeight} * aspect / 1000;
    } else if (nHeight <= 0) {
        if (aspect == 0) return std::nullopt;
        height = (int64_t{nWidth} * 1000 + 500) / aspect;
    } else {
        target = int64_t{nWidth} * 1000 / nHeight;
    }
    if (!FitsInt32(width) || !FitsInt32(height)) return std::nullopt;

    TDeviceImageScale scale;
    scale.width = static_cast<int32_t>(width);
    scale.height = static_cast<int32_t>(height);
    scale.drawWidth = scale.width;
    scale.drawHeight = scale.height;
    if (target == aspect) return scale;

    scale.stretch = false;
    if (target > aspect) {
        // Source 400x300 into 200x100: aspect 1333, target 2000, so b is 133 and drawX is 33. Here
        // b cannot exceed width, hence no range check.
        const int64_t b = height * aspect / 1000;
        scale.drawWidth = static_cast<int32_t>(b);
        scale.drawX = static_cast<int32_t>((width - b) / 2);
    } else {
        // target < aspect, so aspect is above 0 here.
        const int64_t b = (width * 1000 + 500) / aspect;
        if (!FitsInt32(b)) return std::nullopt;
        scale.drawHeight = static_cast<int32_t>(b);
        scale.drawY = static_cast<int32_t>((height - b) / 2);
    }
    return scale;
}
