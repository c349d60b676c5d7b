#pragma once
#include <QString>

class QLabel;

// A text longer than `maxLen` (at least 3) characters shows as its first maxLen - 2
// characters and "..", with the whole text as the label's tool tip; a shorter one
// as it is, without tool tip.
void SetLabelTextShort(QLabel* label, const QString& text, int maxLen);
// The whole text of a label: its tool tip, or its text when it has none.
QString GetLabelFullText(const QLabel* label);
