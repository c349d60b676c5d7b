#include "gui/main/tree_popup_wiring.h"

#include <QAction>
#include <QGuiApplication>

#include <memory>
#include <string>

#include "core/model/popup_obj_cmd.h"
#include "core/model/program_context.h"
#include "core/workspace/main_commands.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_popup_commands.h"
#include "core/workspace/tree_setup.h"
#include "gui/main/tree_popup_menu.h"

namespace {
// The tree setup's node commands for the two node items.
constexpr int32_t kExpandSelected = 51;
constexpr int32_t kCollapseOthers = 53;
}  // namespace

void WireTreePopupCommands(TTreePopupMenu& menu, TMainWindowCore& core, TMainCommands& commands) {
    auto device = std::make_shared<TTreePopupCommands>(core);
    menu.SetCommand("TreePopupState", [device](int32_t) { device->StateClick(); });
    menu.SetCommand("TreePopupSetup", [device](int32_t) { device->SetupClick(); });
    menu.SetCommand("TreePopupRemove", [device](int32_t) {
        device->RemoveClick(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    menu.SetCommand("TreePopupReconnect", [device](int32_t) { device->ReconnectClick(); });
    menu.SetCommand("TreePopupInit", [device, &menu](int32_t) {
        const QAction* writeAll = menu.Action("TreePopupWriteAllDirect");
        device->InitClick(writeAll && writeAll->isEnabled());
    });
    // The window fills its input box slot on its own time: looked up at each use.
    device->InputQuery = [&commands](const std::string& caption, const std::string& prompt, std::string& value) {
        return commands.Windows.inputQuery && commands.Windows.inputQuery(caption, prompt, value);
    };
    menu.SetCommand("TreePopupRouteNew", [device](int32_t) { device->RouteEditClick(); });
    menu.SetCommand("TreePopupRouteEdit", [device](int32_t) { device->RouteEditClick(); });
    menu.SetCommand("TreePopupRouteClean", [device](int32_t) { device->RouteCleanClick(); });
    menu.SetCommand("TreePopupReadAll", [device](int32_t) { device->ReadAllClick(); });
    menu.SetCommand("TreePopupWriteDirect", [device](int32_t) { device->WriteDirectClick(); });
    menu.SetCommand("TreePopupWriteAllDirect", [device](int32_t) { device->WriteAllDirectClick(); });
    for (auto [item, cmd] : {std::pair{"TreePopupNodeExpand", kExpandSelected},
                             std::pair{"TreePopupNodeCollapseOther", kCollapseOthers}}) {
        menu.SetCommand(item, [&core, cmd](int32_t) {
            if (core.PopupTreeSetup) core.PopupTreeSetup->ttpEIOCmd(cmd, nullptr);
        });
    }
    for (int i = 0; i < TTOLKPopupObjCmd::kMaxCmd; ++i)
        menu.SetCommand("TreePopupObjCmd" + std::to_string(i),
                        [&core](int32_t tag) { Ctx().popupObjCmd.CmdProcess(tag, core.PopupObject); });
    for (int i = 0; i <= 8; ++i)
        menu.SetCommand("TreePServiceEditMem" + std::to_string(i),
                        [&commands](int32_t tag) { commands.TreePServiceEditClick(tag); });
    menu.SetCommand("TreePServiceEditObj", [&commands](int32_t tag) { commands.TreePServiceEditClick(tag); });
    menu.SetCommand("DevelopGetElementServisPopup", [&commands](int32_t) { commands.DevelopGetElementServisPopupClick(); });
    menu.SetCommand("DevelopReadServisMemPopup", [&commands](int32_t) { commands.DevelopReadServisMemPopupClick(); });
    menu.SetCommand("DevelopDiagLogShowPopup", [&commands](int32_t) { commands.DevelopDiagLogShowPopupClick(); });
    menu.SetCommand("DevelopGetFWParamsPopup", [&commands](int32_t) { commands.DevelopGetFWParamsPopupClick(); });
    menu.SetCommand("DevelopGetTreeCachePopup", [&commands](int32_t) { commands.DevelopGetTreeCachePopupClick(); });
    menu.SetCommand("DevelopGetElementStatusPopup", [&commands](int32_t) { commands.DevelopGetElementStatusPopupClick(); });
    menu.SetCommand("DevelopCreateInitElementPopup",
                    [&commands](int32_t) { commands.DevelopCreateInitElementPopupClick(); });
}
