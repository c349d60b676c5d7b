/*
 * Fills a fixed-size menu from two sources: the kernel's setup history and the project's element
 * list, walked from its first element through `Dalsi`.
 */
#include "core/workspace/setup_history_menu.h"

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "core/radio/com_kernel.h"

TSetupHistoryMenu BuildSetupHistoryMenu(TRF868ComKernel& kernel, TTOLKElements* project) {
    TSetupHistoryMenu menu;
    kernel.GetDrvSetupHistory(true, -1);
    for (size_t c = 0; c < menu.History.size(); ++c) {
        TSetupHistoryItem& item = menu.History[c];
        item.Caption = kernel.GetDrvSetupHistory(false, static_cast<int32_t>(c));
        item.Tag = static_cast<int32_t>(c);
        item.Visible = !item.Caption.empty();
    }
    size_t n = 0;
    // A null project leaves this half hidden, and the walk ends once five entries are filled.
    for (TTOLKElement* e = project ? project->FirstElement() : nullptr; e && n < menu.Project.size();
         e = e->Dalsi.get()) {
        if (!e->IsInArray(laProject)) continue;
        std::string setup = e->GetDeviceString(2, 0);
        if (setup.empty()) continue;
        // n counts accepted devices only, so the tags run from 100 without gaps, clear of the
        // history's 0 to 4.
        menu.Project[n] = {std::move(setup), static_cast<int32_t>(100 + n), true};
        ++n;
    }
    return menu;
}
