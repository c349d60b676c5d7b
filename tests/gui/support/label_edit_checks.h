#pragma once
#include <QLineEdit>
#include <QString>
#include <QTest>

// A label one character longer than a name slot without a placement keeps (31 bytes).
inline QString TooLongLabel() { return QString(32, 'L'); }
inline QString SlotLabel() { return QString(31, 'L'); }

// Types the too long label over what the edit holds, as a user would; what the edit then holds.
inline QString TypeTooLongLabel(QLineEdit* edit) {
    edit->selectAll();
    QTest::keyClicks(edit, TooLongLabel());
    return edit->text();
}
