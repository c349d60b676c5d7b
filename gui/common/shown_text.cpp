/*
 * Compares first, so that an equal text never reaches setText.
 */
#include "gui/common/shown_text.h"

#include <QLineEdit>

void ShowEditText(QLineEdit& edit, const QString& text) {
    if (edit.text() == text) return;
    edit.setText(text);
}
