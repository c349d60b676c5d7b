/*
 * Turns a stored channel colour into a QColor; buttonFace overrides the stored RGB.
 */
#include "gui/devices/dali/dali_channel_color.h"

#include <QPalette>

#include "core/devices/dali_ac.h"

QColor DaliChannelColor(const TDaliChColor& c, const QPalette& palette) {
    return c.buttonFace ? palette.color(QPalette::Button) : QColor(c.r, c.g, c.b);
}
