#pragma once
#include <QString>

class QWidget;

// What the user reads as the name of a typed field: the caption of the label that stands for it
// (its buddy), else its accessible name; for the edit inside a spin box or a list, the box's. The
// caption loses its shortcut marks and a closing colon. Empty when the field has neither.
QString FieldCaption(const QWidget& field);
