#pragma once
#include <QString>

#include "core/devices/lightreg/luvo2_state_texts.h"

class QColor;
class QLabel;
class QWidget;

// The coloured marks of the regulators' state pages: a framed area in the colour of a state with
// its text readable on it, and values in the colour of their state.

QColor StateMarkColour(TLuvo2StateColour c);
// A framed label for a mark, as high as a line of its text needs and more.
QLabel* NewStateMark(QWidget* parent, int minHeight);
// Fills the mark in the colour with the text; Normal leaves the style's background.
void PaintStateMark(QLabel* mark, TLuvo2StateColour c, const QString& text);
// The label's text in the colour (the normal text colour for Normal).
void TintStateValue(QLabel* label, TLuvo2StateColour c);
