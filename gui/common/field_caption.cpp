#include "gui/common/field_caption.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include <array>

namespace {

// "&Travel time:" reads "Travel time"; "&&" stands for one ampersand.
QString Cleaned(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        text += caption[i];
    }
    text = text.trimmed();
    while (text.endsWith(':')) text.chop(1);
    return text.trimmed();
}

QString CaptionOf(const QWidget& widget) {
    for (const QLabel* label : widget.window()->findChildren<QLabel*>())
        if (label->buddy() == &widget) {
            const QString caption = Cleaned(label->text());
            if (!caption.isEmpty()) return caption;
        }
    return Cleaned(widget.accessibleName());
}

}  // namespace

QString FieldCaption(const QWidget& field) {
    // The line edit of a spin box or a list is the box's own: its label names the box.
    const QWidget* parent = field.parentWidget();
    const bool inBox = qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent);
    const std::array<const QWidget*, 2> candidates = {&field, inBox ? parent : nullptr};
    for (const QWidget* w : candidates) {
        if (w == nullptr) continue;
        const QString caption = CaptionOf(*w);
        if (!caption.isEmpty()) return caption;
    }
    return {};
}
