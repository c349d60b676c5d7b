#pragma once
// How the field sweep reaches a dialog's fields: the dialogs that show while a step runs (the one
// waited for is worked, any other closed and noted), the widgets of a dialog a user types into,
// clicks and chooses in, and the search that makes a field take keys as a user would: its page to
// the front, a double click, the page's boxes, choices, lists and tabs.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/gui/support/typed_sweep.h"

namespace field_sweep {

using namespace typed_sweep;

// Rows of one grid, list or tree tried in search of a choice or an editor.
inline constexpr int kRowsTried = 8;

// ---------------------------------------------------------------------------------------------
// Dialogs that show while a step runs: the expected one is worked, any other is closed and noted.

struct TDialogWatch {
    int Armed = 0;  // steps waiting for their dialog
    std::vector<QPointer<QDialog>> Claimed;
    std::vector<std::string> Strays;
    bool IsClaimed(const QDialog* d) const {
        return std::any_of(Claimed.begin(), Claimed.end(), [d](const QPointer<QDialog>& c) { return c == d; });
    }
};
inline TDialogWatch& Watch() {
    static TDialogWatch watch;
    return watch;
}

// Closes popup menus and dialogs that no step waits for.
class TStrayCloser {
public:
    TStrayCloser() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || Watch().Armed > 0 || Watch().IsClaimed(d)) return;
            Watch().Strays.emplace_back(d->metaObject()->className());
            d->reject();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// Runs `open` (which shows a modal dialog and returns when it closed); the dialog that shows is
// worked by `work`, then closed if still open. Whether a dialog showed.
inline bool OnDialogOf(QWidget* parent, const std::function<void()>& open, const std::function<void(QDialog&)>& work) {
    bool shown = false;
    QTimer timer;
    timer.setInterval(5);
    ++Watch().Armed;
    bool armed = true;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (shown || !d || d == parent || !d->isVisible() || Watch().IsClaimed(d)) return;
        shown = true;
        timer.stop();
        Watch().Claimed.emplace_back(d);
        --Watch().Armed;
        armed = false;
        QPointer<QDialog> guard(d);
        d->activateWindow();
        QApplication::processEvents();
        // Shown and drawn once; what the work does is not drawn again. Nothing the sweep checks is
        // drawn, and drawing the dialog after each click and key took most of its time.
        d->setUpdatesEnabled(false);
        work(*d);
        if (guard && guard->isVisible()) guard->reject();
    });
    timer.start();
    open();
    timer.stop();
    if (armed) --Watch().Armed;
    return shown;
}

// ---------------------------------------------------------------------------------------------
// Widgets of a dialog: its own, not those of a list's popup or of a dialog it holds.

template <class W>
inline std::vector<W*> Own(QDialog& dialog) {
    std::vector<W*> own;
    for (W* w : dialog.findChildren<W*>())
        if (w->window() == &dialog) own.push_back(w);
    return own;
}

// The buttons a user clicks that are no box and no choice.
inline std::vector<QAbstractButton*> Buttons(QDialog& dialog) {
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* b : Own<QAbstractButton>(dialog))
        if (!qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b) && !qobject_cast<QAbstractSpinBox*>(b->parentWidget()))
            buttons.push_back(b);
    return buttons;
}

inline std::vector<QAbstractItemView*> Views(QDialog& dialog) {
    std::vector<QAbstractItemView*> views;
    for (QAbstractItemView* v : Own<QAbstractItemView>(dialog))
        if (!qobject_cast<QComboBox*>(v->parentWidget())) views.push_back(v);
    return views;
}

// The fields a user types into: the edits the setup test types into and the edits of editable
// lists.
inline std::vector<QLineEdit*> Fields(QDialog& dialog) {
    std::vector<QLineEdit*> fields;
    for (QLineEdit* edit : Own<QLineEdit>(dialog)) {
        const QAbstractSpinBox* spin = SpinOf(edit);
        const auto* combo = qobject_cast<const QComboBox*>(edit->parentWidget());
        if (edit->isReadOnly() || (spin && spin->isReadOnly())) continue;
        if (combo && !combo->isEditable()) continue;
        fields.push_back(edit);
    }
    return fields;
}

// The page the widget lies on: the innermost page of a tab control or a stack, else the dialog.
inline QWidget* PageOf(QDialog& dialog, QWidget* widget) {
    for (QWidget* w = widget; w && w != &dialog; w = w->parentWidget())
        if (qobject_cast<QStackedWidget*>(w->parentWidget())) return w;
    return &dialog;
}

// The controls of the page a user can use now: a box or a choice that enables another counts.
inline int UsableControls(QWidget* page) {
    int usable = 0;
    for (QWidget* w : page->findChildren<QWidget*>())
        if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)) &&
            w->isVisible() && w->isEnabled())
            ++usable;
    for (QTabBar* bar : page->findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i) usable += bar->isVisible() && bar->isTabEnabled(i) ? 1 : 0;
    return usable;
}

// Each of the page's choices tried one at a time: a page of a tab control that does not hold the
// field (a field of the frame that shows for some pages), a box, a checkable group, a radio
// button, an item of a list, a tab of a bar that chooses what the page shows, a row of a list, a
// grid or a tree, a track bar at its ends. `ready` after each; a choice that did not make the
// field ready is put back. Whether one did.
inline bool TryChoices(QWidget* page, const QWidget* field, const std::function<bool()>& ready) {
    for (QTabWidget* tabs : page->findChildren<QTabWidget*>()) {
        if (tabs->isAncestorOf(field) || !tabs->isVisible() || !tabs->isEnabled()) continue;
        const int before = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == before || !tabs->isTabVisible(i) || !tabs->isTabEnabled(i)) continue;
            tabs->setCurrentIndex(i);
            if (ready()) return true;
        }
        if (tabs->isVisible() && tabs->isTabVisible(before)) tabs->setCurrentIndex(before);
    }
    for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
        if (!box->isVisible() || !box->isEnabled()) continue;
        box->click();
        if (ready()) return true;
        if (box->isVisible() && box->isEnabled()) box->click();
    }
    for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
        if (!group->isCheckable() || !group->isVisible() || !group->isEnabled()) continue;
        group->setChecked(!group->isChecked());
        if (ready()) return true;
        group->setChecked(!group->isChecked());
    }
    for (QRadioButton* radio : page->findChildren<QRadioButton*>()) {
        if (!radio->isVisible() || !radio->isEnabled() || radio->isChecked()) continue;
        QAbstractButton* before = radio->group() ? radio->group()->checkedButton() : nullptr;
        radio->click();
        if (ready()) return true;
        if (before && before->isVisible() && before->isEnabled()) before->click();
    }
    for (QComboBox* combo : page->findChildren<QComboBox*>()) {
        if (combo->isEditable() || !combo->isVisible() || !combo->isEnabled()) continue;
        const int before = combo->currentIndex();
        for (int i = 0; i < combo->count(); ++i) {
            if (i == before) continue;
            combo->setCurrentIndex(i);
            emit combo->activated(i);
            if (ready()) return true;
        }
        if (combo->isVisible() && combo->isEnabled()) {
            combo->setCurrentIndex(before);
            emit combo->activated(before);
        }
    }
    for (QTabBar* bar : page->findChildren<QTabBar*>()) {
        if (qobject_cast<QTabWidget*>(bar->parentWidget()) || !bar->isVisible() || !bar->isEnabled()) continue;
        const int before = bar->currentIndex();
        for (int i = 0; i < bar->count(); ++i) {
            if (i == before || !bar->isTabEnabled(i) || !bar->isTabVisible(i)) continue;
            bar->setCurrentIndex(i);
            if (ready()) return true;
        }
        if (bar->isVisible() && bar->isEnabled()) bar->setCurrentIndex(before);
    }
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        // A list's popup is a window of its own.
        if (view->window() != page->window() || !view->isVisible() || !view->isEnabled() || !view->model()) continue;
        const QPersistentModelIndex before = view->currentIndex();
        const int rows = std::min(view->model()->rowCount(view->rootIndex()), kRowsTried);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
            if (index == before) continue;
            view->scrollTo(index);
            const QRect rect = view->visualRect(index);
            if (rect.isEmpty()) continue;
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
            if (ready()) return true;
        }
        if (view->isVisible() && view->isEnabled()) view->setCurrentIndex(before);
    }
    for (QAbstractSlider* slider : page->findChildren<QAbstractSlider*>()) {
        if (qobject_cast<QScrollBar*>(slider) || !slider->isVisible() || !slider->isEnabled()) continue;
        const int before = slider->value();
        for (const int end : {slider->maximum(), slider->minimum()}) {
            if (end == before) continue;
            slider->setValue(end);
            if (ready()) return true;
        }
        if (slider->isVisible() && slider->isEnabled()) slider->setValue(before);
    }
    return false;
}

// The page whose choices may show the field: its own page, or the outer page that holds what
// hides it (a panel a row of a list shows, a page whose tab a choice shows).
inline QWidget* ChoicePage(QDialog& dialog, QWidget* field) {
    QWidget* hiding = nullptr;
    for (QWidget* w = field; w && w != &dialog; w = w->parentWidget())
        if (w->isHidden()) hiding = w;
    QWidget* page = PageOf(dialog, field);
    if (!hiding || hiding == field || (page != hiding && page->isAncestorOf(hiding))) return page;
    return PageOf(dialog, hiding->parentWidget());
}

// Makes the field take keys as a user would: its page to the front, shown by a double click where
// one shows it, else the page's choices tried one by one until it is enabled; failing that, the
// boxes that let more of the page be used are ticked (a function's ON box before its action) and
// the choices tried again. Deterministic, so that each opening of the dialog sets the same.
// Whether it takes keys now.
inline bool EnableField(QDialog& dialog, QLineEdit* edit) {
    QWidget* field = const_cast<QWidget*>(FieldOf(edit));
    const auto ready = [&] {
        if (!BringForward(dialog, field) && field->isHidden()) RevealByDoubleClick(edit);
        return field->isVisible() && field->isEnabled() && edit->isEnabled();
    };
    if (ready()) return true;
    QWidget* page = ChoicePage(dialog, field);
    if (!page->isVisible()) return false;
    if (TryChoices(page, field, ready)) return true;
    // Another page's boxes are not kept: they would change what that page's own fields take.
    if (page != PageOf(dialog, field)) return false;
    // Boxes and choices kept where they let more of the page be used, a few rounds (an action
    // chosen offers its boxes, a box ticked its choices).
    constexpr int kRounds = 3;
    bool widened = false;
    for (int round = 0; round < kRounds; ++round) {
        bool more = false;
        // Kept when more can be used and the field is still there (a choice may hide its group).
        const auto widens = [&](int before, bool shown) {
            return UsableControls(page) > before && (field->isVisible() || !shown);
        };
        for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
            if (!box->isVisible() || !box->isEnabled() || box->isChecked()) continue;
            const int before = UsableControls(page);
            const bool shown = field->isVisible();
            box->click();
            if (ready()) return true;
            if (widens(before, shown)) more = true;
            else if (box->isVisible() && box->isEnabled()) box->click();
        }
        for (QRadioButton* radio : page->findChildren<QRadioButton*>()) {
            if (!radio->isVisible() || !radio->isEnabled() || radio->isChecked()) continue;
            QAbstractButton* back = radio->group() ? radio->group()->checkedButton() : nullptr;
            const int before = UsableControls(page);
            const bool shown = field->isVisible();
            radio->click();
            if (ready()) return true;
            if (widens(before, shown)) more = true;
            else if (back && back->isVisible() && back->isEnabled()) back->click();
        }
        if (!more) break;
        widened = true;
    }
    return widened && TryChoices(page, field, ready);
}

// What hides a field: the outermost widget on its way to the dialog that is hidden itself.
inline std::string HiddenBy(QDialog& dialog, QLineEdit* edit) {
    std::string by = "nothing";
    for (QWidget* w = const_cast<QWidget*>(FieldOf(edit)); w && w != &dialog; w = w->parentWidget())
        if (w->isHidden())
            by = std::string(w->metaObject()->className()) + (w->objectName().isEmpty() ? "" : " " + w->objectName().toStdString());
    return "hidden by " + by;
}

// Why a field cannot be reached.
inline std::string WhyNotReached(QDialog& dialog, QLineEdit* edit) {
    const QWidget* field = FieldOf(edit);
    for (const QWidget* w = field; w && w != &dialog; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && !tabs->isTabVisible(tabs->indexOf(const_cast<QWidget*>(w)))) return "its page's tab is hidden";
        if (tabs && !tabs->isTabEnabled(tabs->indexOf(const_cast<QWidget*>(w)))) return "its page's tab is disabled";
    }
    if (!field->isVisible()) return "hidden whatever its page's boxes, choices and double clicks do";
    return "disabled whatever its page's boxes, choices and lists say";
}

}  // namespace field_sweep
