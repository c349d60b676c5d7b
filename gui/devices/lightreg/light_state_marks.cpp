/*
 * Colours labels by regulator state through style sheets and records the state's number in the
 * stateColour property. Normal clears the sheet, so a label reused after a coloured state returns
 * to the look of the style.
 */
#include "gui/devices/lightreg/light_state_marks.h"

#include <QColor>
#include <QLabel>

QColor StateMarkColour(TLuvo2StateColour c) {
    switch (c) {
    case TLuvo2StateColour::Red: return QColor(0xFF, 0x00, 0x00);
    case TLuvo2StateColour::Green: return QColor(0x00, 0x80, 0x00);
    case TLuvo2StateColour::Lime: return QColor(0x00, 0xFF, 0x00);
    case TLuvo2StateColour::Blue: return QColor(0x00, 0x00, 0xFF);
    case TLuvo2StateColour::Yellow: return QColor(0xFF, 0xFF, 0x00);
    case TLuvo2StateColour::Normal: break;
    }
    // Normal ends here with an invalid QColor. Its name() would read as black, so both painting
    // functions test for Normal before using the colour.
    return {};
}

QLabel* NewStateMark(QWidget* parent, int minHeight) {
    auto* mark = new QLabel(parent);
    mark->setAlignment(Qt::AlignCenter);
    mark->setMinimumHeight(minHeight);
    mark->setFrameShape(QFrame::Box);
    mark->setWordWrap(true);
    return mark;
}

void PaintStateMark(QLabel* mark, TLuvo2StateColour c, const QString& text) {
    mark->setText(text);
    mark->setProperty("stateColour", static_cast<int>(c));
    if (c == TLuvo2StateColour::Normal) {
        mark->setStyleSheet(QString());
        return;
    }
    const QColor fill = StateMarkColour(c);
    // White text goes on red, green and blue, black on the brighter lime and yellow: Lime gives a
    // #00ff00 background with black text.
    const bool dark = c == TLuvo2StateColour::Red || c == TLuvo2StateColour::Green || c == TLuvo2StateColour::Blue;
    mark->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid black; }")
                            .arg(fill.name(), dark ? QStringLiteral("white") : QStringLiteral("black")));
}

void TintStateValue(QLabel* label, TLuvo2StateColour c) {
    label->setProperty("stateColour", static_cast<int>(c));
    label->setStyleSheet(c == TLuvo2StateColour::Normal ? QString()
                                                        : QStringLiteral("color: %1").arg(StateMarkColour(c).name()));
}
