#pragma once
#include <QPixmap>
#include <QString>

// The button glyph of that name: the program's own switch glyphs "BTN_ON_BLUE",
// "BTN_OFF_BLUE" and "BTN_OFF", else an image ":/glyphs/<name>" of the program's
// resources; a null pixmap when there is none.
QPixmap GlyphPicture(const QString& name);
