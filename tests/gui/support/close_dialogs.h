#pragma once
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/model/language.h"

// How a dialog is closed.
enum class TClose { Cancel, OK };

// Closes the first modal dialog that comes up as `how` says (by its OK or Cancel button, found
// by name or by caption), and every dialog after it with Cancel, or by rejecting one without a
// Cancel button; records the dialogs' classes. With `whileOpen`, the first dialog first gets
// what it does (a state read arriving, say), and is closed once each of its running state timers
// has fired since, so that the dialog has shown what came.
class CloseDialogs {
public:
    explicit CloseDialogs(TClose how, std::function<void(QDialog&)> whileOpen = {})
        : how_(how), whileOpen_(std::move(whileOpen)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    std::vector<std::string> seen;

private:
    // Timers up to this interval are the dialog's state refreshes; a budget for them all.
    static constexpr int kStateTimerMs = 1000;
    static constexpr qint64 kBudgetMs = 15000;

    void Tick() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        if (whileOpen_ && seen.empty() && !worked_) {
            worked_ = dialog;
            whileOpen_(*dialog);
            for (QTimer* t : dialog->findChildren<QTimer*>()) {
                if (!t->isActive() || t->interval() > kStateTimerMs) continue;
                waiting_.emplace_back(t);
                QObject::connect(t, &QTimer::timeout, &timer_, [this, t] { fired_.insert(t); });
            }
            since_.start();
            return;
        }
        if (dialog == worked_ && !Fired() && since_.elapsed() < kBudgetMs) return;
        seen.emplace_back(dialog->metaObject()->className());
        QPointer<QDialog> guard(dialog);
        const bool ok = how_ == TClose::OK && seen.size() == 1;
        auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(ok ? "OKButton" : "CancelButton"));
        if (!button && ok) button = ButtonOfCaption(*dialog, "Buttons/OK");
        if (button && button->isVisibleTo(dialog) && button->isEnabled()) button->click();
        if (guard && guard->isVisible()) guard->reject();
    }
    // Every state timer still running has fired since the dialog got its work.
    bool Fired() const {
        return std::all_of(waiting_.begin(), waiting_.end(),
                           [this](const QPointer<QTimer>& t) { return !t || !t->isActive() || fired_.count(t.data()); });
    }
    static QPushButton* ButtonOfCaption(QDialog& dialog, const char* key) {
        const QString caption = QString::fromStdString(LngText(nullptr, key));
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == caption && b->isVisibleTo(&dialog)) return b;
        return nullptr;
    }
    TClose how_;
    std::function<void(QDialog&)> whileOpen_;
    QPointer<QDialog> worked_;
    std::vector<QPointer<QTimer>> waiting_;
    std::set<const QTimer*> fired_;
    QElapsedTimer since_;
    QTimer timer_;
};
