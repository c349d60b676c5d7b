/*
 * Refills the menu whenever it is about to show, so its entries follow the kernel's history and
 * the main project as they are then. A click hands the entry's caption to the kernel as the new
 * setup. The handlers hold core and shell by reference, so both must outlive the menu.
 */
#include "gui/main/setup_history_popup.h"

#include <QAction>
#include <QMenu>

#include <string>

#include "core/app/project_file.h"
#include "core/model/settings_choice.h"
#include "core/radio/com_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/main_window_shell.h"
#include "core/workspace/setup_history_menu.h"

namespace {

void AddItems(QMenu& menu, const auto& items, TMainWindowCore& core, IMainWindowShell& shell) {
    for (const TSetupHistoryItem& item : items) {
        if (!item.Visible) continue;
        QAction* action = menu.addAction(QString::fromStdString(item.Caption));
        action->setData(item.Tag);
        // Copied because the item list is gone once Fill returns, while the click comes later.
        const std::string setup = item.Caption;
        QObject::connect(action, &QAction::triggered, &menu, [&core, &shell, setup] {
            const std::string before = core.KomKernel->GetSetupString();
            core.KomKernel->ChangeSetupString(setup, true, false);
            // SettingsChosen runs only if the setup string really differs afterwards; the status
            // text is written either way.
            if (core.KomKernel->GetSetupString() != before) SettingsChosen();
            shell.SetStatusText(kStatusPanelSetup, core.KomKernel->GetSetupString());
        });
    }
}

void Fill(QMenu& menu, TMainWindowCore& core, IMainWindowShell& shell) {
    menu.clear();
    // Tested after the clear, so that without a kernel no old entries remain.
    if (!core.KomKernel) return;
    TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    const TSetupHistoryMenu items =
        BuildSetupHistoryMenu(*core.KomKernel, project ? project->Elements.get() : nullptr);
    AddItems(menu, items.History, core, shell);
    menu.addSeparator();
    AddItems(menu, items.Project, core, shell);
}

}  // namespace

void InstallSetupHistoryPopup(QMenu& menu, TMainWindowCore& core, IMainWindowShell& shell) {
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, &core, &shell] { Fill(menu, core, shell); });
}
