#pragma once
#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <string>
#include <vector>

#include "core/model/language.h"

// How a dialog is closed.
enum class TClose { Cancel, OK };

// Closes the first modal dialog that comes up as `how` says (by its OK or Cancel button, found
// by name or by caption), and every dialog after it with Cancel, or by rejecting one without a
// Cancel button; records the dialogs' classes.
class CloseDialogs {
public:
    explicit CloseDialogs(TClose how) : how_(how) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    std::vector<std::string> seen;

private:
    void Tick() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        seen.emplace_back(dialog->metaObject()->className());
        QPointer<QDialog> guard(dialog);
        const bool ok = how_ == TClose::OK && seen.size() == 1;
        auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(ok ? "OKButton" : "CancelButton"));
        if (!button && ok) button = ButtonOfCaption(*dialog, "Buttons/OK");
        if (button && button->isVisibleTo(dialog) && button->isEnabled()) button->click();
        if (guard && guard->isVisible()) guard->reject();
    }
    static QPushButton* ButtonOfCaption(QDialog& dialog, const char* key) {
        const QString caption = QString::fromStdString(LngText(nullptr, key));
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == caption && b->isVisibleTo(&dialog)) return b;
        return nullptr;
    }
    TClose how_;
    QTimer timer_;
};
