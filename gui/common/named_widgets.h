#pragma once
#include <QPushButton>
#include <QString>
#include <QWidget>

// Controls built in code carry the names of the form they stand for, so that tests and
// pictures find them by name.

template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A push button of a dialog that Enter never presses by itself.
inline QPushButton* NamedButton(QWidget* parent, const char* name) {
    auto* button = Named(new QPushButton(parent), name);
    button->setAutoDefault(false);
    return button;
}
