// The popup's items whose dialogs are built elsewhere.
#include "core/model/element.h"
#include "core/model/object.h"
#include "core/radio/com_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_popup_commands.h"

namespace {
// The identification window opened from the tree popup.
constexpr int32_t kIdentFromPopup = 8;
// PriorityAble must exceed this value before the dialog opens, so 1 still opens nothing and 2
// does.
constexpr int32_t kPriorityOffered = 1;
}  // namespace

void TTreePopupCommands::PriorityClick() {
    TTOLKElement* e = core_.PopupElement;
    const auto& show = core_.TreePopupDialogs.ShowPriorityForm;
    if (!e || !show) return;
    // The index -1 addresses the device as a whole; a channel click passes that channel's own
    // index.
    const int32_t index = core_.PopupObject ? core_.PopupObject->Index : -1;
    if (e->PriorityAble(index) <= kPriorityOffered) return;
    show(*e, core_.KomKernel->Opened(), index);
    RefreshRequest();
}

void TTreePopupCommands::IdentClick() {
    TTOLKElement* e = core_.PopupElement;
    const auto& show = core_.TreePopupDialogs.ShowIdentForm;
    // Calling an empty std::function would throw, so an unset member ends the click here.
    if (!e || !show || e->IsVirtualDevice()) return;
    // A clicked channel gets its window alone; the loop below serves a click on the device itself.
    if (TTOLKObject* o = core_.PopupObject) {
        show(*o, kIdentFromPopup);
        return;
    }
    // Each channel whose type is not -1 gets its own call, in list order; a device without
    // channels opens nothing.
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next())
        if (e->DejTyp(o, false) != -1) show(*o, kIdentFromPopup);
}

void TTreePopupCommands::DevicePresetClick() {
    TTOLKElement* e = core_.PopupElement;
    if (e && core_.TreePopupDialogs.ShowDevicePresetForm) core_.TreePopupDialogs.ShowDevicePresetForm(*e);
}

void TTreePopupCommands::DaliACConfigClick() {
    TTOLKElement* e = core_.PopupElement;
    if (e && core_.TreePopupDialogs.ShowDaliAcConfigDialog)
        core_.TreePopupDialogs.ShowDaliAcConfigDialog(*e, core_.RFInterfaceReady);
}

void TTreePopupCommands::DaliLampConfigClick() {
    TTOLKElement* e = core_.PopupElement;
    if (e && core_.TreePopupDialogs.ShowDaliCfgDialog) core_.TreePopupDialogs.ShowDaliCfgDialog(*e, core_.RFInterfaceReady);
}
