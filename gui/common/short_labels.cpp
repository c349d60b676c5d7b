/*
 * Cuts long label texts and finds them again through the tool tip, which therefore must not be set
 * to anything else.
 */
#include "gui/common/short_labels.h"

#include <QLabel>
#include <algorithm>

void SetLabelTextShort(QLabel* label, const QString& text, int maxLen) {
    if (label == nullptr) return;
    maxLen = std::max(3, maxLen);
    if (text.length() > maxLen) {
        // With maxLen 8, "Temperature" shows as "Temper..".
        label->setText(text.left(maxLen - 2) + QStringLiteral(".."));
        label->setToolTip(text);
    } else {
        label->setText(text);
        // A tool tip left from an earlier long text would be returned as the full text.
        label->setToolTip(QString());
    }
}

QString GetLabelFullText(const QLabel* label) {
    if (label == nullptr) return {};
    return label->toolTip().isEmpty() ? label->text() : label->toolTip();
}
