#pragma once
#include <QString>

class QLineEdit;

// Shows a value's text in an edit that a timer or a change elsewhere refreshes. An edit that shows
// that text already is left as it is: a refresh keeps what the user selected there (Ctrl+A, a
// drag) and where the cursor stands, so what is typed next replaces the selection, as in a spin
// box. Qt's setText would clear the selection and put the cursor at the end every time.
void ShowEditText(QLineEdit& edit, const QString& text);
