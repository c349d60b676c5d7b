#pragma once
// The pieces the typed-field tests share: which edits of a dialog a user types into, how a field is
// reached, typed into and named, how a dialog's timers run out without waiting, and a worker that
// acts on a setup dialog once it shows.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/model/language.h"
#include "tests/support/test_context.h"

namespace typed_sweep {

// Letters, a number above any field's range and one below most.
inline const char* const kTexts[] = {"abc", "99999999", "-5"};
// A number beyond a narrow range, typed into a spin box that holds less.
inline constexpr int kBeyondNarrow = 150;
// The gateway's connection (address and unit ID) is kept with the gateway's register map, which
// only a connection reads; offline OK keeps neither, whatever is typed. Its own tests cover it.
inline const std::set<std::string> kKeptWithTheGatewayMap = {"ModbusIPAddressEdit", "ModbusUnitIDEdit"};

// The spin box whose edit this is, if any.
inline QAbstractSpinBox* SpinOf(const QLineEdit* edit) { return qobject_cast<QAbstractSpinBox*>(edit->parentWidget()); }

// The edits a user types a value into: not read-only, not the edit of a list; a spin box's edit
// stands for the spin box.
inline std::vector<QLineEdit*> TypedEdits(QDialog& dialog) {
    std::vector<QLineEdit*> edits;
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        const QAbstractSpinBox* spin = SpinOf(edit);
        if (edit->isReadOnly() || (spin && spin->isReadOnly()) || qobject_cast<const QComboBox*>(edit->parentWidget()))
            continue;
        edits.push_back(edit);
    }
    return edits;
}

// The texts tried in the edit: the common ones and, in a spin box, the numbers just beyond its
// range (the keys of a number far beyond it are refused as they are typed).
inline std::vector<std::string> TextsFor(const QLineEdit* edit) {
    std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
    const QAbstractSpinBox* spin = SpinOf(edit);
    if (!spin) return texts;
    const QVariant min = spin->property("minimum");
    const QVariant max = spin->property("maximum");
    if (!min.isValid() || !max.isValid() || min.typeId() == QMetaType::QDateTime) return texts;
    const QVariant decimals = spin->property("decimals");
    const auto text = [&](double value) {
        return (decimals.isValid() ? spin->locale().toString(value, 'f', decimals.toInt())
                                   : spin->locale().toString(static_cast<qlonglong>(value)))
            .toStdString();
    };
    texts.push_back(text(min.toDouble() - 1));
    texts.push_back(text(max.toDouble() + 1));
    if (max.toDouble() + 1 < kBeyondNarrow) texts.push_back(text(kBeyondNarrow));
    return texts;
}

// A number a spin box must take key by key: digits, with a minus only where the box holds
// negative numbers (a box that holds none may refuse the sign as it is typed).
inline bool WholeNumberFor(const QLineEdit* edit, const std::string& text) {
    const QAbstractSpinBox* spin = SpinOf(edit);
    if (!spin || text.empty()) return false;
    const QVariant min = spin->property("minimum");
    if (!min.isValid() || min.typeId() == QMetaType::QDateTime) return false;
    static const QRegularExpression number("^-?[0-9]+([.,][0-9]+)?$");
    if (!number.match(QString::fromStdString(text)).hasMatch()) return false;
    return text[0] != '-' || min.toDouble() < 0;
}

// Shows an edit a double click shows: the labels beside it are double-clicked one by one until it
// shows (a second click could hide it again), then those further in its group (a value label in
// a row of its own).
inline void RevealByDoubleClick(QLineEdit* edit) {
    QWidget* owner = edit->parentWidget();
    if (!owner || !edit->isHidden() || !owner->isVisible()) return;
    std::vector<QLabel*> tried;
    for (const Qt::FindChildOptions depth : {Qt::FindDirectChildrenOnly, Qt::FindChildrenRecursively}) {
        for (QLabel* label : owner->findChildren<QLabel*>(QString(), depth)) {
            if (!label->isVisible() || std::find(tried.begin(), tried.end(), label) != tried.end()) continue;
            tried.push_back(label);
            QTest::mouseDClick(label, Qt::LeftButton, {}, label->rect().center());
            QApplication::processEvents();
            if (!edit->isHidden()) return;
        }
    }
}

// Brings the pages that hold the widget to the front, as a user would; whether it can be used
// there (a page whose tab is hidden cannot be reached).
inline bool BringForward(QDialog& dialog, QWidget* widget) {
    for (QWidget* w = widget; w && w != &dialog; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack) continue;
        auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
        if (!tabs) {
            stack->setCurrentWidget(w);
            continue;
        }
        const int tab = tabs->indexOf(w);
        if (!tabs->isTabVisible(tab)) return false;
        tabs->setCurrentIndex(tab);
    }
    QApplication::processEvents();
    return widget->isVisible() && widget->isEnabled();
}

// Brings the pages that hold the edit to the front and shows it where a double click shows it;
// whether it can be typed into.
inline bool Reach(QDialog& dialog, QLineEdit* edit) {
    BringForward(dialog, edit);
    RevealByDoubleClick(edit);
    return edit->isVisible() && edit->isEnabled();
}

// Lets the dialog's own timers run out, as when the user waits after typing: each running timer
// fires at once and the manual clock moves on by its interval, until the single-shot ones (a
// process or apply timer, which may start again to wait for the clock) are done. Repeating
// timers (the state's) tick meanwhile; every timer keeps its interval.
inline void RunOutTimers(QDialog& dialog) {
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::pair<QPointer<QTimer>, int>> running;
        bool waiting = false;
        for (QTimer* timer : dialog.findChildren<QTimer*>()) {
            if (!timer->isActive()) continue;
            running.emplace_back(timer, timer->interval());
            waiting = waiting || timer->isSingleShot();
        }
        if (!waiting) return;
        int longest = 0;
        for (const auto& [timer, interval] : running) longest = std::max(longest, interval);
        TestCtx().clock->Advance(static_cast<uint32_t>(longest));
        for (const auto& [timer, interval] : running) timer->start(0);
        QApplication::processEvents();
        for (const auto& [timer, interval] : running) {
            // A timer its taker started anew keeps the interval it was given.
            if (timer && timer->interval() == 0) {
                if (timer->isActive()) timer->start(interval);
                else timer->setInterval(interval);
            }
        }
    }
}

// The dialog's OK button: by its name, or else by its caption.
inline QPushButton* OkButtonOf(QDialog& dialog) {
    if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OKButton"))) return ok;
    const QString caption = QString::fromStdString(LngText(nullptr, "Buttons/OK"));
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == caption && button->isVisible()) return button;
    return nullptr;
}

// The field the edit is: the spin box that holds it, or the edit itself.
inline const QWidget* FieldOf(const QLineEdit* edit) {
    if (const QAbstractSpinBox* spin = SpinOf(edit)) return spin;
    return edit;
}

// What the user reads as the field's name: its label's caption without shortcut marks and colon,
// or its accessible name; empty when it has neither.
inline std::string CaptionOf(const QLineEdit* edit) {
    for (const QWidget* w : {static_cast<const QWidget*>(edit), FieldOf(edit)}) {
        for (const QLabel* label : edit->window()->findChildren<QLabel*>()) {
            if (label->buddy() != w) continue;
            QString caption = label->text();
            caption.replace(QRegularExpression("&(.)"), "\\1");
            caption = caption.trimmed();
            while (caption.endsWith(':')) caption.chop(1);
            if (!caption.trimmed().isEmpty()) return caption.trimmed().toStdString();
        }
        if (!w->accessibleName().isEmpty()) return w->accessibleName().toStdString();
    }
    return {};
}

// The edit's name, or its label's caption, or the nearest control that holds it and is named (a
// name of the program's, or the class of a program's widget) and the edit's place there.
inline std::string NameOf(const QLineEdit* edit) {
    const QWidget* field = FieldOf(edit);
    if (!field->objectName().isEmpty()) return field->objectName().toStdString();
    if (const std::string caption = CaptionOf(edit); !caption.empty()) return "the edit of \"" + caption + "\"";
    for (const QWidget* w = field->parentWidget(); w; w = w->parentWidget()) {
        // Qt's own parts (a scroll area's viewport, a tab control's stack) name no place.
        const QString name = w->objectName().startsWith("qt_") ? QString() : w->objectName();
        const QString className = QString::fromLatin1(w->metaObject()->className());
        const QString place = !name.isEmpty() ? name : className.startsWith('Q') ? QString() : className;
        if (place.isEmpty()) continue;
        const QList<QLineEdit*> edits = w->findChildren<QLineEdit*>();
        return "edit " + std::to_string(edits.indexOf(const_cast<QLineEdit*>(edit))) + " of " + place.toStdString();
    }
    return "(unnamed)";
}

// The text the field holds as typed: a spin box's without its prefix and suffix.
inline std::string FieldText(const QLineEdit* edit) {
    if (const QAbstractSpinBox* spin = SpinOf(edit)) {
        const QVariant clean = spin->property("cleanText");
        if (clean.isValid()) return clean.toString().toStdString();
    }
    return edit->text().toStdString();
}

// Whether the keyboard is on the edit (a spin box takes the focus for its edit).
inline bool Focused(const QLineEdit* edit) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == edit || focus == FieldOf(edit));
}

// Types into the edit as a user does: the field focused, its text selected, the keys pressed.
inline void TypeInto(QLineEdit* edit, const std::string& text) {
    QWidget* field = const_cast<QWidget*>(FieldOf(edit));
    field->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(field, QString::fromStdString(text));
}

// The tab bar whose other tab would take the edit's values away: the innermost tab control that
// holds the edit's page, else a bar beside the edit's page (tabs that choose what the page shows).
inline QTabBar* TabBarOver(QDialog& dialog, QLineEdit* edit) {
    for (QWidget* w = edit; w && w != &dialog; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr) return tabs->tabBar();
    }
    for (QTabBar* bar : dialog.findChildren<QTabBar*>()) {
        if (qobject_cast<QTabWidget*>(bar->parentWidget()) || !bar->isVisible()) continue;
        if (bar->parentWidget()->isAncestorOf(edit)) return bar;
    }
    return nullptr;
}

// Another tab of the bar a user can click, -1 when none.
inline int OtherTab(const QTabBar& bar) {
    for (int i = 0; i < bar.count(); ++i)
        if (i != bar.currentIndex() && bar.isTabVisible(i) && bar.isTabEnabled(i)) return i;
    return -1;
}

// Another typed edit the user can reach without leaving the page.
inline QLineEdit* EditElsewhere(QDialog& dialog, const QLineEdit* refused) {
    for (QLineEdit* edit : TypedEdits(dialog))
        if (edit != refused && edit->isVisible() && edit->isEnabled() && !kKeptWithTheGatewayMap.count(NameOf(edit)))
            return edit;
    return nullptr;
}

// Works the setup dialog once it is shown, and any dialog it opens, then closes what is still open.
class DialogWork {
public:
    explicit DialogWork(std::function<void(QDialog&)> work) : work_(std::move(work)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    std::vector<std::string> nested;  // dialogs the work opened, closed unanswered

private:
    void Tick() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        if (!done_) {
            done_ = true;
            setup_ = dialog;
            dialog->activateWindow();
            QApplication::processEvents();
            work_(*dialog);
            if (setup_ && setup_->isVisible()) setup_->reject();
            return;
        }
        if (dialog != setup_) nested.emplace_back(dialog->metaObject()->className());
        dialog->reject();
    }
    std::function<void(QDialog&)> work_;
    QPointer<QDialog> setup_;
    bool done_ = false;
    QTimer timer_;
};

}  // namespace typed_sweep
