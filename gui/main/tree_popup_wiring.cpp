/*
 * Binds the items of the tree popup menu, by item name, to the code that runs when they are
 * clicked. Most items end in a method of one shared command object; the rest go straight to the
 * window core or to the main commands. The lambdas share ownership of the command object, while
 * menu, core and commands are captured by reference and must outlive any click. Popup state such
 * as the chosen element is read at click time, so wiring done once serves later openings of the
 * menu.
 */
#include "gui/main/tree_popup_wiring.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

#include <memory>
#include <string>
#include <tuple>

#include "core/model/element.h"
#include "core/model/popup_obj_cmd.h"
#include "core/model/program_context.h"
#include "core/workspace/main_commands.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_popup_commands.h"
#include "core/workspace/tree_popup_context.h"
#include "core/workspace/tree_setup.h"
#include "gui/common/typed_prompt.h"
#include "gui/main/tree_popup_menu.h"

namespace {

// The tree setup's node commands for the two node items.
constexpr int32_t kExpandSelected = 51;
constexpr int32_t kCollapseOthers = 53;

// Lets the core's commands put text on the system clipboard without knowing Qt.
class TQtClipboardPort final : public IClipboardPort {
public:
    void SetText(const std::string& text) override {
        // clipboard() can return null, for instance without a running application object; the text
        // is then dropped silently.
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
    }
};

// Asks the window system for the keys held right now, where keyboardModifiers() would give the
// state as of the last event handled.
bool ShiftHeld() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }

}  // namespace

// Replaces nothing in the menu's layout: it hands over callbacks keyed by item name, so a name
// here has to match the menu's spelling exactly.
void WireTreePopupCommands(TTreePopupMenu& menu, TMainWindowCore& core, TMainCommands& commands) {
    AddTreePopupViewSteps(core);
    // The lambdas below copy this pointer. The local one ends with the function, and the object
    // then lives until the last stored lambda is gone.
    auto device = std::make_shared<TTreePopupCommands>(core);
    device->Clipboard = std::make_unique<TQtClipboardPort>();
    // The box belongs to the window the popup was opened over.
    device->InputTypedQuery = [](const std::string& caption, const std::string& prompt, const std::string& text,
                                 const TTreePopupCommands::TTakeTyped& take) {
        // The active window is looked up at each query, not once at wiring, so the box follows
        // whichever window is in front at that moment.
        return AskTypedValue(QApplication::activeWindow(), QString::fromStdString(caption),
                             QString::fromStdString(prompt), QString::fromStdString(text), take);
    };
    // Commands that take nothing from the item.
    using Click = void (TTreePopupCommands::*)();
    // Several names may share one method: TreePopupRouteNew and TreePopupRouteEdit both reach
    // RouteEditClick, which gets no argument telling it which of the two was clicked.
    const std::pair<const char*, Click> plain[] = {
        {"TreePopupState", &TTreePopupCommands::StateClick},
        {"TreePopupSetup", &TTreePopupCommands::SetupClick},
        {"TreePopupPlace", &TTreePopupCommands::PlaceClick},
        {"TreePopupReconnect", &TTreePopupCommands::ReconnectClick},
        {"TreePopupReadAll", &TTreePopupCommands::ReadAllClick},
        {"TreePopupWriteDirect", &TTreePopupCommands::WriteDirectClick},
        {"TreePopupWriteAllDirect", &TTreePopupCommands::WriteAllDirectClick},
        {"TreePopupMultiWriteDirect", &TTreePopupCommands::MultiWriteDirectClick},
        {"TreePopupSetPass", &TTreePopupCommands::PassSetClick},
        {"TreePopupPassSet", &TTreePopupCommands::PassSetClick},
        {"TreePopupPassCreate", &TTreePopupCommands::PassEditClick},
        {"TreePopupPassChange", &TTreePopupCommands::PassEditClick},
        {"TreePopupPassDelete", &TTreePopupCommands::PassDeleteClick},
        {"TreePopupRetrDisable", &TTreePopupCommands::RetrDisableClick},
        {"TreePopupRetrEnabled", &TTreePopupCommands::RetrEnabledClick},
        {"TreePopupRetrSetup", &TTreePopupCommands::RetrSetupClick},
        {"TreePopupATSO", &TTreePopupCommands::ATSOClick},
        {"TreePopupResearchID", &TTreePopupCommands::ResearchClick},
        {"TreePopupRouteNew", &TTreePopupCommands::RouteEditClick},
        {"TreePopupRouteEdit", &TTreePopupCommands::RouteEditClick},
        {"TreePopupRouteClean", &TTreePopupCommands::RouteCleanClick},
        {"TreePopupInfo", &TTreePopupCommands::InfoClick},
        {"TreePopupGoToLinkIn", &TTreePopupCommands::GoToLinkInClick},
        {"TreePopupGoToLinkOut", &TTreePopupCommands::GoToLinkOutClick},
        {"TreePopupCopyRemoveFromVirt", &TTreePopupCommands::RemoveFromVirtClick},
        {"TreePopupCopyAllFromVirtual", &TTreePopupCommands::AllFromVirtualClick},
        {"TreePopupCopyAssingRealID", &TTreePopupCommands::AssignRealIDClick},
        {"TreePopupCopyRemoveRealID", &TTreePopupCommands::RemoveRealIDClick},
        {"TreePopupCopyAllToReal", &TTreePopupCommands::AllToRealClick},
        {"TreePopupCopyNametoCbd", &TTreePopupCommands::NameToClipboardClick},
        {"TreePopupCopyReplaceAllLinks", &TTreePopupCommands::NotSupportedClick},
        {"TreePopupCopyObjConfig", &TTreePopupCommands::NotSupportedClick},
        {"TreePopupCopyDeviceAndObjConfig", &TTreePopupCommands::NotSupportedClick},
    };
    // The method pointer is captured by value, because the table is gone once this function
    // returns. The item's tag is ignored here.
    for (const auto& [item, click] : plain) menu.SetCommand(item, [device, click](int32_t) { ((*device).*click)(); });
    // Commands that take the item's tag.
    using TagClick = void (TTreePopupCommands::*)(int32_t);
    // These methods need the tag of the clicked item, so they have their own table with a
    // different method pointer type.
    const std::pair<const char*, TagClick> tagged[] = {
        {"TreePopupCopyAssingRealIDBySource", &TTreePopupCommands::AssignRealIDBySourceClick},
        {"TreePopupCopySetAsSource", &TTreePopupCommands::SetAsSourceClick},
        {"TreePopupCopyIDtoCbd", &TTreePopupCommands::IDToClipboardClick},
    };
    for (const auto& [item, click] : tagged)
        menu.SetCommand(item, [device, click](int32_t tag) { ((*device).*click)(tag); });

    // Items whose dialogs are built elsewhere: usable once the dialog is there.
    const TTreePopupDialogs& dialogs = core.TreePopupDialogs;
    // Each predicate holds a reference to the core's dialog set and tests its slot when asked. A
    // slot filled after this wiring therefore makes its item usable without wiring it again;
    // testing the slots here would freeze their present state.
    const std::tuple<const char*, Click, std::function<bool()>> later[] = {
        {"TreePopupPriority", &TTreePopupCommands::PriorityClick, [&dialogs] { return bool(dialogs.ShowPriorityForm); }},
        {"TreePopupIdent", &TTreePopupCommands::IdentClick, [&dialogs] { return bool(dialogs.ShowIdentForm); }},
        {"TreePopupDevicePreset", &TTreePopupCommands::DevicePresetClick,
         [&dialogs] { return bool(dialogs.ShowDevicePresetForm); }},
        {"TreePopupDaliACConfig", &TTreePopupCommands::DaliACConfigClick,
         [&dialogs] { return bool(dialogs.ShowDaliAcConfigDialog); }},
        {"TreePopupDaliLampConfig", &TTreePopupCommands::DaliLampConfigClick,
         [&dialogs] { return bool(dialogs.ShowDaliCfgDialog); }},
    };
    // The predicate is copied along with the command, since the table itself does not outlive the
    // function.
    for (const auto& [item, click, available] : later)
        menu.SetCommand(item, [device, click](int32_t) { ((*device).*click)(); }, available);
    // Held by reference for the same reason as the dialogs: SlotIDs may be set after the wiring.
    const TTreePopupRangePort& range = core.TreePopupRange;
    menu.SetCommand("TreePopupRouteSet", [device](int32_t) { device->RouteSetClick(); },
                    [&range] { return bool(range.SlotIDs); });
    // Shift is sampled inside the lambda, so it counts as held at the click and not when the menu
    // was filled.
    menu.SetCommand("TreePopupRemove", [device](int32_t) { device->RemoveClick(ShiftHeld()); });
    menu.SetCommand("TreePopupMultiRemove", [device](int32_t) { device->MultiRemoveClick(ShiftHeld()); });
    // InitClick is told whether the write-all item is enabled at this moment. An item that is not
    // in the menu counts as disabled, so the null test must come first.
    menu.SetCommand("TreePopupInit", [device, &menu](int32_t) {
        const QAction* writeAll = menu.Action("TreePopupWriteAllDirect");
        device->InitClick(writeAll && writeAll->isEnabled());
    });
    // This item and the next run the same method; only the flag tells them apart, false here and
    // true for the route.
    menu.SetCommand("TreePopupGoToRFRange", [device](int32_t) { device->GoToRFRangeClick(false); });
    menu.SetCommand("TreePopupRouteToRange", [device](int32_t) { device->GoToRFRangeClick(true); });
    // The device's own radio interface over the network becomes the transceiver.
    menu.SetCommand("TreePopupDeviceIP2RFI", [&core, &commands](int32_t) {
        // Acts only when the popup was opened on an element itself. With an object chosen, or with
        // no element, the click does nothing.
        if (core.PopupElement && !core.PopupObject) commands.ToolSetupDragDrop(core.PopupElement);
    });
    // Both items send a command number to the tree setup; cmd is copied into each lambda because
    // the loop variable changes.
    for (auto [item, cmd] : {std::pair{"TreePopupNodeExpand", kExpandSelected},
                             std::pair{"TreePopupNodeCollapseOther", kCollapseOthers}}) {
        menu.SetCommand(item, [&core, cmd](int32_t) {
            // The tree setup is read from the core at the click and may be null, in which case
            // nothing happens.
            if (core.PopupTreeSetup) core.PopupTreeSetup->ttpEIOCmd(cmd, nullptr);
        });
    }
    // Names run from TreePopupObjCmd0 to kMaxCmd - 1. The loop number serves only to build the
    // name; what runs is chosen by the tag passed at the click, together with the current popup
    // object.
    for (int i = 0; i < TTOLKPopupObjCmd::kMaxCmd; ++i)
        menu.SetCommand("TreePopupObjCmd" + std::to_string(i),
                        [&core](int32_t tag) { Ctx().popupObjCmd.CmdProcess(tag, core.PopupObject); });
    // The bound is inclusive, so nine items, 0 to 8, share one handler that tells them apart by
    // tag.
    for (int i = 0; i <= 8; ++i)
        menu.SetCommand("TreePServiceEditMem" + std::to_string(i),
                        [&commands](int32_t tag) { commands.TreePServiceEditClick(tag); });
    // Shares the handler of the numbered items above, so its tag must differ from theirs wherever
    // the handler is to act differently.
    menu.SetCommand("TreePServiceEditObj", [&commands](int32_t tag) { commands.TreePServiceEditClick(tag); });
    // From here on the items call the main commands directly and ignore their tag.
    menu.SetCommand("DevelopGetElementServisPopup", [&commands](int32_t) { commands.DevelopGetElementServisPopupClick(); });
    menu.SetCommand("DevelopReadServisMemPopup", [&commands](int32_t) { commands.DevelopReadServisMemPopupClick(); });
    menu.SetCommand("DevelopDiagLogShowPopup", [&commands](int32_t) { commands.DevelopDiagLogShowPopupClick(); });
    menu.SetCommand("DevelopGetFWParamsPopup", [&commands](int32_t) { commands.DevelopGetFWParamsPopupClick(); });
    menu.SetCommand("DevelopGetTreeCachePopup", [&commands](int32_t) { commands.DevelopGetTreeCachePopupClick(); });
    menu.SetCommand("DevelopGetElementStatusPopup", [&commands](int32_t) { commands.DevelopGetElementStatusPopupClick(); });
    menu.SetCommand("DevelopCreateInitElementPopup",
                    [&commands](int32_t) { commands.DevelopCreateInitElementPopupClick(); });
}
