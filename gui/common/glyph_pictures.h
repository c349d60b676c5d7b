#pragma once
#include <QPixmap>
#include <QString>

// The button glyph of that name: the program's own switch glyphs "BTN_ON_BLUE",
// "BTN_OFF_BLUE" and "BTN_OFF" and the dialog glyphs "BTN_OK", "BTN_CANCEL" and "BTN_RELOAD", else an image ":/glyphs/<name>" of the program's
// resources; a null pixmap when there is none.
QPixmap GlyphPicture(const QString& name);
