#pragma once
#include <QObject>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/workspace/main_action_rules.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// Also: an action that another row makes, placed here too (a toolbar command in a menu), so that
// both places are one action with one state and one command.
enum class TMainActionKind { Item, Submenu, Separator, Also };

// One entry of the main window's menus, toolbar and popup menus.
struct TMainActionRow {
    const char* name = nullptr;       // object name of the action, or of the menu for a submenu
    const char* parent = nullptr;     // "MainMenu" (the menu bar), a menu, "ToolBar1"; nullptr: the window's
                                      // own (keyboard actions, actions of buttons elsewhere, popup menus)
    TMainActionKind kind = TMainActionKind::Item;
    const char* lngKey = nullptr;     // caption key; nullptr: the fixed caption
    const char* altKey = nullptr;     // key used when lngKey has no text; nullptr: none
    const char* fixedText = nullptr;  // caption kept as it stands (developer items)
    const char* hintKey = nullptr;    // nullptr: no hint
    const char* shortcut = nullptr;   // nullptr: none
    int glyph = -1;                   // a QStyle::StandardPixmap, or -1
    const char* dropDown = nullptr;   // popup menu a toolbar button drops down; nullptr: none
    TMainActionRule enabled = MainActionRules::Never;
    TMainActionRule visible = MainActionRules::Always;
    TMainActionRule checked = nullptr;  // nullptr: not a check item

    constexpr TMainActionRow Enabled(TMainActionRule rule) const {
        TMainActionRow row = *this;
        row.enabled = rule;
        return row;
    }
    constexpr TMainActionRow Visible(TMainActionRule rule) const {
        TMainActionRow row = *this;
        row.visible = rule;
        return row;
    }
    constexpr TMainActionRow Checked(TMainActionRule rule) const {
        TMainActionRow row = *this;
        row.checked = rule;
        return row;
    }
    constexpr TMainActionRow Shortcut(const char* keys) const {
        TMainActionRow row = *this;
        row.shortcut = keys;
        return row;
    }
};

// Every action of the main window, in menu and toolbar order.
std::span<const TMainActionRow> MainActionRows();

// Creates the menu bar, the toolbar, the popup menus and their actions from the table, and
// derives their states from a window snapshot. An action is enabled only when it has a
// command and its rule allows it, so no visible action does nothing.
class TMainActions final : public QObject {
    Q_OBJECT
public:
    explicit TMainActions(QMainWindow& window);

    QAction* Action(std::string_view name) const;
    // A submenu or a popup menu.
    QMenu* Menu(std::string_view name) const;
    QToolBar* ToolBar() const { return toolBar_; }

    // Runs the command when the action is triggered.
    void SetCommand(std::string_view name, std::function<void()> command);
    bool HasCommand(std::string_view name) const;
    void UpdateActions(const TMainActionState& state);

private:
    // Every action and menu is made first, then placed, so that a row may place an action
    // that a later row makes.
    void MakeRow(QMainWindow& window, const TMainActionRow& row);
    void PlaceRow(QMainWindow& window, const TMainActionRow& row);
    QWidget* ParentOf(const TMainActionRow& row, QMainWindow& window) const;

    QToolBar* toolBar_ = nullptr;
    std::map<std::string, QAction*, std::less<>> actions_;
    std::map<std::string, QMenu*, std::less<>> menus_;
    std::map<std::string, std::function<void()>, std::less<>> commands_;
};
