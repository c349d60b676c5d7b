#include "core/workspace/tree_popup_commands.h"

#include <cstdio>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/workspace_port.h"
#include "core/model/object.h"
#include "core/radio/com_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_route_text.h"

namespace {
constexpr int32_t kMarkRead = 1;
constexpr int32_t kMarkChanged = 16;
constexpr int32_t kMarkWriteChanges = 32;
constexpr int32_t kMarkWriteAll = 64;
constexpr int32_t kMarkResume = 0xFFFF;
constexpr int32_t kStateDialogOfDevice = 199;
constexpr int32_t kStateDialogOfChannel = 100;
}  // namespace

TTreePopupCommands::TTreePopupCommands(TMainWindowCore& core) : core_(core) {
    SetElementState = [&core](TTOLKElement* device, int32_t state, bool autoLogin) {
        return core.RFKernel->SetElementState(device, state, autoLogin);
    };
    RefreshRequest = [&core] {
        if (core.RefreshTimer.Enabled) core.RefreshTimerTimer();
    };
}

void TTreePopupCommands::ChangeNotice(TTOLKElement* device) { core_.RFKernelChange(*core_.RFKernel, 1, device); }

TTOLKElement* TTreePopupCommands::Available() const {
    TTOLKElement* e = core_.PopupElement;
    return e && e->IsRCAvailable() ? e : nullptr;
}

void TTreePopupCommands::StateClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e) return;
    const TTOLKObject* o = core_.PopupObject;
    const int32_t code = o ? o->Index + kStateDialogOfChannel : kStateDialogOfDevice;
    if (e->Nastaveni(core_.KomKernel->Opened(), code) == 1) RefreshRequest();
}

void TTreePopupCommands::SetupClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e) return;
    const int32_t index = core_.PopupObject ? core_.PopupObject->Index : -1;
    if (e->Nastaveni(core_.KomKernel->Opened(), index) == 1) RefreshRequest();
}

void TTreePopupCommands::RemoveClick(bool noConfirm) {
    if (!core_.PopupElement) return;
    core_.RemoveElementFromProject(core_.PopupElement, noConfirm);
    if (!core_.PopupElement) core_.PopupObject = nullptr;
}

void TTreePopupCommands::ReconnectClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e) return;
    SetElementState(e, kMarkResume, false);
    const TCMDIState s = e->CMDIState;
    if (s == stCMDILost || s == stCMDIDeviceLock || s == stCMDIActiveMenu || s == stCMDIBadPass)
        e->CMDIState = stCMDIOff;
    ChangeNotice(e);
}

void TTreePopupCommands::InitClick(bool writeAllEnabled) {
    TTOLKElement* e = Available();
    if (!e) return;
    if (!writeAllEnabled) SetElementState(e, kMarkChanged, true);
    e->CMDIState = stCMDIOff;
    ChangeNotice(e);
}

void TTreePopupCommands::ReadAllClick() {
    TTOLKElement* e = Available();
    if (!e) return;
    if (TTOLKObject* o = core_.PopupObject) {
        if (o->MemConfigState > 1) o->MemConfigState = 1;
        if (o->MemStateState > 1) o->MemStateState = 1;
    }
    SetElementState(e, kMarkRead, true);
    ChangeNotice(e);
}

void TTreePopupCommands::WriteDirectClick() {
    TTOLKElement* e = Available();
    if (!e) return;
    SetElementState(e, kMarkWriteChanges, true);
    ChangeNotice(e);
}

void TTreePopupCommands::WriteAllDirectClick() {
    TTOLKElement* e = Available();
    if (!e) return;
    SetElementState(e, kMarkWriteAll, true);
    ChangeNotice(e);
}

void TTreePopupCommands::RouteEditClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e || !InputQuery) return;
    char id[16];
    std::snprintf(id, sizeof id, "%06X", static_cast<unsigned>(e->ID) & 0xFFFFFFu);
    std::string text = e->GetRouteString(0);
    if (!InputQuery(LngText(nullptr, "PopupMenu/RouteChangeTitle") + " [" + id + "]",
                    LngText(nullptr, "PopupMenu/RouteChangeQuery"), text))
        return;
    if (!SetRouteFromTypedText(e->RID, text)) {
        Ctx().messagePort().ShowMessage(
            MessageRequestFromFlags(LngText(nullptr, "PopupMenu/RouteNotValid"), "", MB_OK | MB_ICONWARNING));
        return;
    }
    Ctx().workspacePort().NotifyProjectChanged(e->ID);
}

void TTreePopupCommands::RouteCleanClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e) return;
    e->RID.Clear();
    Ctx().workspacePort().NotifyProjectChanged(e->ID);
}
