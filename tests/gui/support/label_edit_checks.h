#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

// A label one character longer than a name slot without a placement keeps (31 bytes).
inline QString TooLongLabel() { return QString(32, 'L'); }
inline QString SlotLabel() { return QString(31, 'L'); }

// Types the text over what the edit holds, a key press a character as a keyboard sends it
// (any characters, not only those with a key of their own); what the edit then holds.
inline QString TypeLabel(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    return edit->text();
}

// Types the too long label, as a user would; what the edit then holds.
inline QString TypeTooLongLabel(QLineEdit* edit) { return TypeLabel(edit, TooLongLabel()); }
