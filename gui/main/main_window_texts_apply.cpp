/*
 * Walks the table of main window texts and puts each row's text on the control it names. Control
 * finds the target by object name, Apply picks the property from the row's part, and SetCaption
 * and SetHint choose the setter by the control's Qt class. A row that finds no target is noted and
 * the walk goes on, so one absent control does not hold back the other texts.
 */
#include "gui/main/main_window_texts_apply.h"

#include <string_view>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

#include "core/workspace/main_window_texts.h"

namespace {

// An action of that name first (a submenu's action carries its menu's name too), else a widget.
QObject* Control(QWidget& window, const QString& name) {
    // The search covers all descendants, and the first match wins when several actions share a
    // name.
    const QList<QAction*> actions = window.findChildren<QAction*>(name);
    if (!actions.isEmpty()) return actions.front();
    return window.findChild<QWidget*>(name);
}

// The tab control showing `page` as one of its pages, null when it is no page.
QTabWidget* TabsOf(QWidget& page) {
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab control is the page's
    // grandparent, not its parent.
    auto* stack = qobject_cast<QStackedWidget*>(page.parentWidget());
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

// The label belonging to a field is the one whose buddy it is; null when no label has it as buddy.
QLabel* LabelOf(QWidget& window, QWidget& edit) {
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == &edit) return label;
    return nullptr;
}

void SetCaption(QObject& control, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(&control)) return action->setText(text);
    auto* widget = qobject_cast<QWidget*>(&control);
    // Tested before the widget kinds below, so a page that is itself a group box gets its text on
    // the tab, not in its frame.
    if (QTabWidget* tabs = widget ? TabsOf(*widget) : nullptr) return tabs->setTabText(tabs->indexOf(widget), text);
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) return button->setText(text);
    if (auto* group = qobject_cast<QGroupBox*>(&control)) return group->setTitle(text);
    if (auto* label = qobject_cast<QLabel*>(&control)) return label->setText(text);
}

void SetHint(QObject& control, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(&control)) {
        action->setToolTip(text);
        // An action's hint also goes to the status tip, which Qt shows in the status bar while the
        // item is highlighted; a widget gets only the tooltip.
        action->setStatusTip(text);
    } else if (auto* widget = qobject_cast<QWidget*>(&control)) {
        widget->setToolTip(text);
    }
}

// False when the control cannot show that part.
bool Apply(QWidget& window, QObject& control, const TMainWindowText& row, const QString& text) {
    switch (row.part) {
    case TMainTextPart::Caption: SetCaption(control, text); return true;
    case TMainTextPart::Hint:
    case TMainTextPart::BrandHint: SetHint(control, text); return true;
    case TMainTextPart::LabelCaption:
    case TMainTextPart::LabelHint: {
        auto* edit = qobject_cast<QWidget*>(&control);
        QLabel* label = edit ? LabelOf(window, *edit) : nullptr;
        if (!label) return false;
        if (row.part == TMainTextPart::LabelCaption) label->setText(text);
        else label->setToolTip(text);
        return true;
    }
    case TMainTextPart::HeaderCell: {
        auto* grid = qobject_cast<QAbstractItemView*>(&control);
        // Headings are stored in the model, so a view without one yet is reported as missing.
        if (!grid || !grid->model()) return false;
        grid->model()->setHeaderData(row.column, Qt::Horizontal, text);
        return true;
    }
    case TMainTextPart::Cell: {
        if (auto* grid = qobject_cast<QTableWidget*>(&control)) {
            // Only row 0 is written. An existing item keeps its formatting and changes its text;
            // otherwise the grid takes ownership of a new one.
            if (QTableWidgetItem* cell = grid->item(0, row.column)) cell->setText(text);
            else grid->setItem(0, row.column, new QTableWidgetItem(text));
            return true;
        }
        // A label standing for a one-row grid shows its first cell; its owner adds the rest.
        auto* label = qobject_cast<QLabel*>(&control);
        if (!label) return false;
        label->setText(text);
        return true;
    }
    }
    return false;
}

}  // namespace

std::vector<std::string> ApplyMainWindowTexts(QWidget& window, bool firstShow) {
    std::vector<std::string> missing;
    for (const TMainWindowText& row : MainWindowTexts()) {
        // The log keeps its fixed headings until a forced language.
        if (firstShow && row.part == TMainTextPart::HeaderCell && std::string_view(row.control) == "LogGrid") continue;
        QObject* control = Control(window, QString::fromUtf8(row.control));
        // Apply runs only if a control was found. A name is added once for each failed row, so it
        // can occur several times in the result.
        if (!control || !Apply(window, *control, row, QString::fromStdString(MainWindowTextOf(row))))
            missing.emplace_back(row.control);
    }
    return missing;
}
