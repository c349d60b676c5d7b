/*
 * Takes a BGR value apart, its lowest byte being red.
 */
#include "gui/common/bgr_color.h"

QColor BgrToQColor(uint32_t bgr) {
    if (bgr == clNone) return {};
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}
