/*
 * Fills a menu with four expand and collapse commands and opens it on a right click on a tree's
 * tool button. The one menu serves both trees: Open passes the tag of the clicked button to
 * Prepare, which stores it, and the chosen item then runs its command with that tag. Captions are
 * looked up again at each opening, so they follow the language in use.
 */
#include "gui/main/tree_popup_general_menu.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "core/model/language.h"
#include "core/workspace/tree_popup_general_menu.h"
#include "core/workspace/tree_tool_panel.h"
#include "gui/main/tree_tool_panel.h"

namespace {

struct GeneralItem {
    const char* name;
    const char* key;
    int32_t command;
};

constexpr GeneralItem kItems[] = {
    {"TGPopupCollapseOther", "TreePanel/TreeCollapseOther", kGeneralMenuCollapseOther},
    {"TGPopupCollapse", "TreePanel/TreeCollapse", kGeneralMenuCollapse},
    {"TGPopupExpand", "TreePanel/TreeExpand", kGeneralMenuExpandAll},
    {"TGPopupExpandSelected", "TreePanel/TreeExpandOnlySelected", kGeneralMenuExpandSelected},
};

}  // namespace

TTreeGeneralMenu::TTreeGeneralMenu(QMenu& menu, TMainWindowCore& core) : QObject(&menu), core_(core), menu_(&menu) {
    for (const GeneralItem& item : kItems) {
        QAction* action = menu.addAction(QString());
        action->setObjectName(item.name);
        // Nothing is offered before the first opening sets the captions.
        action->setVisible(false);
        const int32_t command = item.command;
        // The command is fixed per item, but tag_ is read at the click, so the latest Prepare
        // decides which tree is meant.
        connect(action, &QAction::triggered, this, [this, command] { TreeGeneralMenuItemClick(core_, tag_, command); });
    }
}

void TTreeGeneralMenu::AttachButton(QToolButton& button, bool outputsTree) {
    button.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&button, &QWidget::customContextMenuRequested, this, [this, &button, outputsTree](const QPoint& pos) {
        Open(outputsTree ? 1 : 0, button.mapToGlobal(pos));
    });
}

void TTreeGeneralMenu::Prepare(int32_t tag) {
    tag_ = tag;
    for (const GeneralItem& item : kItems)
        if (QAction* action = menu_->findChild<QAction*>(item.name)) {
            action->setText(QString::fromStdString(LngText(nullptr, item.key)));
            action->setVisible(true);
        }
}

void TTreeGeneralMenu::Open(int32_t tag, const QPoint& at) {
    Prepare(tag);
    // popup returns at once; the choice arrives later through the triggered signal.
    menu_->popup(at);
}

TTreeGeneralMenu* WireTreeGeneralMenu(QMenu& menu, TMainWindowCore& core, TTreeToolPanel* left, TTreeToolPanel* right) {
    // The menu owns this object as its QObject parent, so the caller must not delete it. A null
    // panel or a panel without the button is passed over.
    auto* general = new TTreeGeneralMenu(menu, core);
    for (auto [panel, outputs] : {std::pair{left, false}, std::pair{right, true}})
        if (QToolButton* button = panel ? panel->Button(ttpTreeSetupButton) : nullptr)
            general->AttachButton(*button, outputs);
    return general;
}
