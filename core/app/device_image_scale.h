#pragma once
#include <cstdint>
#include <optional>

// Where a device picture goes when it is scaled to a size: the size of the new bitmap and, unless
// the source is stretched over all of it, the rectangle the source is drawn into over the
// colour of the source's corner pixel.
struct TDeviceImageScale {
    int32_t width = 0;
    int32_t height = 0;
    bool stretch = true;
    int32_t drawX = 0;
    int32_t drawY = 0;
    int32_t drawWidth = 0;
    int32_t drawHeight = 0;
};

// A source of srcWidth x srcHeight scaled to nWidth x nHeight, a size of 0 or less meaning
// "from the other side and the source's aspect (per mille)"; neither given keeps the source size.
// Nullopt when the source has no pixels, when only a width is given and the aspect is 0 (a
// picture more than 1000 times higher than wide), or when a size does not fit 32 bits.
std::optional<TDeviceImageScale> CreateBitmapGeometry(int32_t srcWidth, int32_t srcHeight, int32_t nWidth,
                                                      int32_t nHeight);
