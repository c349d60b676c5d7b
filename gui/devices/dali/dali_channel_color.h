#pragma once
#include <QColor>

class QPalette;
struct TDaliChColor;

// A DALI channel's colour as Qt draws it: its RGB, or the palette's button colour.
QColor DaliChannelColor(const TDaliChColor& c, const QPalette& palette);
