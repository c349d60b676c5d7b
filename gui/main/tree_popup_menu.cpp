/*
 * Builds the context menu of the tree from a table once, then sets its items anew at each opening.
 * Build creates an action per row, hidden and disabled, and files it by name. Other code attaches
 * commands by the same names through SetCommand. Open calls Prepare, which computes the state for
 * the current context, applies it to the actions and greys submenus with nothing usable in them,
 * and then shows the menu. A click looks up the command by name and passes it the tag that Prepare
 * left in the action.
 */
#include "gui/main/tree_popup_menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "core/model/program_context.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_popup_context.h"
#include "core/workspace/tree_popup_state.h"

namespace {

// The menu's items in their order; a row with children opens a submenu, "-" rows are separators.
struct MenuRow {
    const char* name;
    // An empty parent means the top menu. A parent's row must come before those of its children,
    // since Build looks up the submenu with at(), which throws for a name not added yet.
    const char* parent;
};

constexpr MenuRow kRows[] = {
    {"TreePopupNodeExpand", ""}, {"TreePopupNodeCollapseOther", ""}, {"N1", ""},
    {"TreePopupState", ""}, {"TreePopupSetup", ""}, {"TreePopupPlace", ""}, {"TreePopupPriority", ""},
    {"TreePopupGoTo", ""}, {"TreePopupIdent", "TreePopupGoTo"}, {"TreePopupInfo", "TreePopupGoTo"},
    {"TreePopupGoToRFRange", "TreePopupGoTo"}, {"TreePopupGoToLinkIn", "TreePopupGoTo"},
    {"TreePopupGoToLinkOut", "TreePopupGoTo"},
    {"TreePopupDaliMenu", ""}, {"TreePopupDaliACConfig", "TreePopupDaliMenu"},
    {"TreePopupDaliLampConfig", "TreePopupDaliMenu"},
    {"TreePopupObjCmd", ""}, {"TreePopupObjCmd0", "TreePopupObjCmd"}, {"TreePopupObjCmd1", "TreePopupObjCmd"},
    {"TreePopupObjCmd2", "TreePopupObjCmd"}, {"TreePopupObjCmd3", "TreePopupObjCmd"},
    {"TreePopupObjCmd4", "TreePopupObjCmd"}, {"N2", ""},
    {"TreePopupRemove", ""}, {"TreePopupMultiRemove", ""}, {"N6", ""},
    {"TreePopupCMDIState", ""}, {"TreePopupSetPass", ""}, {"TreePopupReconnect", ""}, {"TreePopupInit", ""},
    {"N7", ""}, {"TreePopupReadAll", ""}, {"TreePopupWriteDirect", ""}, {"TreePopupWriteVazbyDirect", ""}, {"TreePopupWriteAllDirect", ""},
    {"TreePopupMultiWriteDirect", ""}, {"N3", ""},
    {"TreePopupCopy", ""}, {"TreePopupCopyRemoveRealID", "TreePopupCopy"}, {"TreePopupCopyAssingRealID", "TreePopupCopy"},
    {"TreePopupCopyAssingRealIDBySource", "TreePopupCopy"}, {"TreePopupCopyAllToReal", "TreePopupCopy"},
    {"TreePopupCopyRemoveFromVirt", "TreePopupCopy"}, {"TreePopupCopyAllFromVirtual", "TreePopupCopy"},
    {"TreePopupDevicePreset", "TreePopupCopy"}, {"TreePopupCopySourceIS", "TreePopupCopy"},
    {"TreePopupCopySetAsSource", "TreePopupCopy"}, {"TreePopupCopyReplaceAllLinks", "TreePopupCopy"},
    {"TreePopupCopyObjConfig", "TreePopupCopy"}, {"TreePopupCopyDeviceAndObjConfig", "TreePopupCopy"},
    {"TreePopupCopyIDtoCbd", "TreePopupCopy"}, {"TreePopupCopyNametoCbd", "TreePopupCopy"},
    {"TreePopupRouteMenu", ""}, {"TreePopupRouteNew", "TreePopupRouteMenu"}, {"TreePopupRouteString", "TreePopupRouteMenu"},
    {"TreePopupRouteEdit", "TreePopupRouteMenu"}, {"TreePopupRouteSet", "TreePopupRouteMenu"},
    {"TreePopupRouteClean", "TreePopupRouteMenu"}, {"TreePopupRouteToRange", "TreePopupRouteMenu"},
    {"TreePopupResearchID", "TreePopupRouteMenu"},
    {"TreePopupPassMenu", ""}, {"TreePopupPassCreate", "TreePopupPassMenu"}, {"TreePopupPassChange", "TreePopupPassMenu"},
    {"TreePopupPassDelete", "TreePopupPassMenu"}, {"TreePopupPassSet", "TreePopupPassMenu"},
    {"TreePopupRetrMenu", ""}, {"TreePopupRetrEnabled", "TreePopupRetrMenu"}, {"TreePopupRetrDisable", "TreePopupRetrMenu"},
    {"TreePopupRetrSetup", "TreePopupRetrMenu"}, {"TreePopupATSO", ""}, {"N16", ""},
    {"TreePServiceEdit", ""}, {"TreePServiceEditMem0", "TreePServiceEdit"}, {"TreePServiceEditMem1", "TreePServiceEdit"},
    {"TreePServiceEditMem2", "TreePServiceEdit"}, {"TreePServiceEditMem3", "TreePServiceEdit"},
    {"TreePServiceEditMem4", "TreePServiceEdit"}, {"TreePServiceEditMem5", "TreePServiceEdit"},
    {"TreePServiceEditMem6", "TreePServiceEdit"}, {"TreePServiceEditMem7", "TreePServiceEdit"},
    {"TreePServiceEditMem8", "TreePServiceEdit"}, {"DevelopGetElementServisPopup", "TreePServiceEdit"},
    {"TreePServiceEditObj", "TreePServiceEdit"}, {"DevelopReadServisMemPopup", "TreePServiceEdit"},
    {"DevelopPopup", ""}, {"DevelopDiagLogShowPopup", "DevelopPopup"}, {"DevelopGetFWParamsPopup", "DevelopPopup"},
    {"DevelopGetTreeCachePopup", "DevelopPopup"}, {"DevelopGetElementStatusPopup", "DevelopPopup"},
    {"DevelopCreateInitElementPopup", "DevelopPopup"},
    {"TreePopupDeviceIP", ""}, {"TreePopupDeviceIP2RFI", "TreePopupDeviceIP"}, {"N5", ""},
    {"TreePopupDeviceId", ""},
};

// Tells separators by name alone: N1 and N16 match, and longer names do not. An ordinary item must
// therefore not get a name of up to three characters that begins with N.
bool IsSeparator(const std::string& name) { return name.size() <= 3 && name[0] == 'N'; }

// Whether a row becomes a submenu is not marked in the table; it follows from another row naming
// it as parent.
bool HasChildren(const char* name) {
    for (const MenuRow& row : kRows)
        if (std::string(row.parent) == name) return true;
    return false;
}

}  // namespace

TTreePopupMenu::TTreePopupMenu(QMenu& menu, TMainWindowCore& core) : QObject(&menu), core_(core), menu_(&menu) {
    Build();
}

TTreePopupMenu::~TTreePopupMenu() = default;

void TTreePopupMenu::Build() {
    std::map<std::string, QMenu*> menus{{"", menu_}};
    for (const MenuRow& row : kRows) {
        QMenu* into = menus.at(row.parent);
        const std::string name = row.name;
        QAction* action = nullptr;
        if (IsSeparator(name)) {
            action = into->addSeparator();
        } else if (HasChildren(row.name)) {
            QMenu* sub = into->addMenu(QString());
            sub->setObjectName(QString::fromStdString(name));
            // Filed at once so that the rows below can find their submenu.
            menus[name] = sub;
            // A submenu is represented by its menu action, so visibility, caption and enabling
            // work on it as on a plain item.
            action = sub->menuAction();
        } else {
            action = into->addAction(QString());
            connect(action, &QAction::triggered, this, [this, name, action] {
                // Looked up at the click and not at build time, so commands can be set or replaced
                // after the menu is built. A missing or empty command does nothing.
                auto it = commands_.find(name);
                if (it != commands_.end() && it->second) it->second(action->data().toInt());
            });
        }
        action->setObjectName(QString::fromStdString(name));
        // Nothing is offered before the first opening sets the items.
        action->setVisible(false);
        action->setEnabled(false);
        // Names must be unique; a repeated one would replace the earlier action here, and Prepare
        // would no longer reach that one.
        actions_[name] = action;
    }
}

QAction* TTreePopupMenu::Action(const std::string& item) const {
    auto it = actions_.find(item);
    return it == actions_.end() ? nullptr : it->second;
}

// Replaces an earlier command of the same name but leaves an availability check set for it in
// place.
void TTreePopupMenu::SetCommand(const std::string& item, std::function<void(int32_t tag)> command) {
    commands_[item] = std::move(command);
}

void TTreePopupMenu::SetCommand(const std::string& item, std::function<void(int32_t tag)> command,
                                std::function<bool()> available) {
    SetCommand(item, std::move(command));
    available_[item] = std::move(available);
}

void TTreePopupMenu::Apply(QAction& action, const std::string& name, const TPopupItemState& state) {
    action.setVisible(state.shown);
    const auto available = available_.find(name);
    // A submenu needs no command of its own here; Prepare judges it by its children. A plain item
    // needs a registered command and, if it has a check, a true answer from it. So an item whose
    // state says enabled but which has no command is shown greyed.
    const bool runnable = action.menu() || (commands_.count(name) != 0 &&
                                            (available == available_.end() || !available->second || available->second()));
    action.setEnabled(state.enabled && runnable);
    // Separators stay without text, as some styles draw a separator's text as a heading.
    if (!IsSeparator(name)) action.setText(QString::fromStdString(state.caption));
    // An item is checkable only while it is checked, so unchecked ones show no empty box. A click
    // toggles a checkable action, and the next Prepare sets both values again.
    action.setCheckable(state.checked);
    action.setChecked(state.checked);
    // The click handler reads this tag back and passes it to the command.
    action.setData(state.tag);
}

// The order matters: separators are shown first so that the state can still hide them, and
// submenus are judged last because their children must already be set.
void TTreePopupMenu::Prepare() {
    const TTreePopupContext ctx = TreePopupContextOf(core_);
    const TTreePopupState state = PrepareTreePopup(ctx, Ctx().popupObjCmd);
    for (const auto& [name, action] : actions_)
        if (action->isSeparator()) action->setVisible(true);  // separators show unless the state hides them
    // State entries without an action are skipped. An action the state does not mention keeps its
    // earlier setting, which is hidden and disabled after Build unless it is a separator.
    for (const auto& [name, item] : state.Items())
        if (QAction* action = Action(name)) Apply(*action, name, item);
    // A submenu offers nothing when none of its items can be used (their dialogs come later).
    for (const auto& [name, action] : actions_) {
        QMenu* sub = action->menu();
        // This pass can only switch a submenu off; one that the state disabled stays so.
        if (!sub || !action->isEnabled()) continue;
        bool usable = false;
        // One visible, enabled child is enough. If all three items of TreePopupRetrMenu lack a
        // command, the submenu is greyed. The table nests one level deep, so the order of actions_
        // does not matter; a submenu inside another would have to be judged before its parent.
        for (const QAction* child : sub->actions())
            usable = usable || (!child->isSeparator() && child->isVisible() && child->isEnabled());
        action->setEnabled(usable);
    }
}

void TTreePopupMenu::Open() {
    // Must come before popup, which shows the actions as they stand and returns without waiting
    // for a choice.
    Prepare();
    menu_->popup(QCursor::pos());
}
