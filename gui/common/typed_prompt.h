#pragma once
#include <QString>

#include "gui/common/typed_fields.h"

class QWidget;

// Asks for one typed value in a small window of its own (a new count, a unit ID, a lamp value),
// its text going the road of every typed field: OK takes it through `take`; a text that is no
// value keeps the window on the field, naming it by the prompt; a value beyond the field's range
// is kept at the nearest, shown and said once, and a second OK accepts it. True when OK closed
// the window after `take` read the text typed; false after Cancel or an OK over the text as it was
// offered. `take` may run before OK (the field left), so it keeps the value where the caller
// reads it only on true, never in a device.
bool AskTypedValue(QWidget* parent, const QString& title, const QString& prompt, const QString& text,
                   TTypedFields::TTake take);
