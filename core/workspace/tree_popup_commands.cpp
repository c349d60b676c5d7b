/*
 * Carries out the popup menu's commands on the device or channel held in the window's popup
 * context. The read and write commands mark work through SetElementState, hand the device to a run
 * that follows it, and then send the change notice. The branch commands put one device after
 * another into the same popup context and call the single-device command for each. Only
 * WriteDirectClick knows of this: while writtenBranch_ is set it collects the device instead of
 * starting a run.
 */
#include "core/workspace/tree_popup_commands.h"

#include <utility>
#include <vector>

#include "core/app/project_change_watch.h"
#include "core/model/eio_class.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/mem_read_faults.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/unread_change.h"
#include "core/model/workspace_port.h"
#include "core/radio/com_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/read_all_run.h"
#include "core/workspace/read_marks.h"
#include "core/workspace/tree_multi_select.h"
#include "core/workspace/tree_setup.h"
#include "core/workspace/write_marks.h"

namespace {
constexpr int32_t kMarkChanged = 16;
constexpr int32_t kMarkWriteChanges = 32;
constexpr int32_t kMarkWriteAll = 64;
constexpr int32_t kMarkResume = 0xFFFF;
constexpr int32_t kStateDialogOfDevice = 199;
constexpr int32_t kStateDialogOfChannel = 100;
}  // namespace

TTreePopupCommands::TTreePopupCommands(TMainWindowCore& core) : core_(core) {
    // The lambdas hold the window by reference and look up RFKernel at each call, so the window
    // must outlive this object and the kernel must exist when a command runs.
    SetElementState = [&core](TTOLKElement* device, int32_t state, bool autoLogin) {
        return core.RFKernel->SetElementState(device, state, autoLogin);
    };
    ChangePass = [&core](TTOLKElement* device, const std::string& oldPass, const std::string& newPass) {
        return core.RFKernel->ChangePass(device, oldPass, newPass);
    };
    RefreshRequest = [&core] {
        if (core.RefreshTimer.Enabled) core.RefreshTimerTimer();
    };
}

void TTreePopupCommands::ChangeNotice(TTOLKElement* device) { core_.RFKernelChange(*core_.RFKernel, 1, device); }

void TTreePopupCommands::ProjectChanged(const TTOLKElement* device) {
    Ctx().workspacePort().NotifyProjectChanged(device ? device->ID : 0);
}

int32_t TTreePopupCommands::TargetTreeID() const {
    if (!core_.PopupElement) return 0;
    return core_.PopupObject ? GetTOLKTreeID(core_.PopupObject) : GetTOLKTreeID(core_.PopupElement);
}

// Null both for no device and for one that is not available; the commands built on it then return
// without a message.
TTOLKElement* TTreePopupCommands::Available() const {
    TTOLKElement* e = core_.PopupElement;
    return e && e->IsRCAvailable() ? e : nullptr;
}

void TTreePopupCommands::StateClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e) return;
    const TTOLKObject* o = core_.PopupObject;
    // A channel's page is its index plus 100, so index 3 opens page 103, while 199 stands for the
    // device itself.
    const int32_t code = o ? o->Index + kStateDialogOfChannel : kStateDialogOfDevice;
    OpenSetup(*e, core_.KomKernel->Opened(), code);
}

void TTreePopupCommands::OpenSetup(TTOLKElement& device, bool online, int32_t page) {
    // Must be created before the dialog opens, since Changed() is asked about what happened during
    // it. An OK that altered nothing sends no message and no refresh.
    const TProjectChangeWatch watch;
    if (device.Nastaveni(online, page) != 1 || !watch.Changed()) return;
    // What the dialog changed is saved with the project: the question at exit must come.
    ProjectChanged(&device);
    RefreshRequest();
}

void TTreePopupCommands::SetupClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e) return;
    const int32_t index = core_.PopupObject ? core_.PopupObject->Index : -1;
    OpenSetup(*e, core_.KomKernel->Opened(), index);
}

void TTreePopupCommands::PlaceClick() {
    if (!core_.PopupElement) return;
    if (core_.PopupObject) core_.PopupObject->EditPlace(0);
    else core_.PopupElement->EditPlace(0);
}

void TTreePopupCommands::RemoveClick(bool noConfirm) {
    if (!core_.PopupElement) return;
    core_.RemoveElementFromProject(core_.PopupElement, noConfirm);
    // Once the removal has cleared the device, a channel pointer left behind would refer to
    // something that went with it. If the device is still there, the channel stays too.
    if (!core_.PopupElement) core_.PopupObject = nullptr;
}

void TTreePopupCommands::ReconnectClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e) return;
    // A session that left memories unread or unwritten: those are asked for again.
    if (TransferFailed(e->CMDIState)) {
        // This has to come before the state is set to off below, because TransferFailed judges by
        // CMDIState and the failure would no longer be seen.
        RequestFailedMemories(*e);
        RequestFailedWrites(*e);
    }
    SetElementState(e, kMarkResume, false);
    // Read afresh, as the marking just done may have changed the state. Only the states listed
    // here are put back to off; the others stay as they are.
    const TCMDIState s = e->CMDIState;
    if (s == stCMDILost || s == stCMDIDeviceLock || s == stCMDIActiveMenu || s == stCMDIBadPass || TransferFailed(s))
        e->CMDIState = stCMDIOff;
    core_.StartDeviceRun(TDeviceRunKind::Reconnect, *e);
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
    // When nothing could be marked, neither a run nor a notice follows. A clicked channel is
    // passed along with its device.
    if (!e || !MarkForReading(SetElementState, *e, core_.PopupObject)) return;
    core_.StartDeviceRun(TDeviceRunKind::ReadDevice, *e);
    ChangeNotice(e);
}

// A device with marked or unread changes is collected during a branch write and otherwise gets its
// own run. The line about nothing to write is left out for a branch, where MultiWriteDirectClick
// gives one line for all. The change notice goes out in each of these cases.
void TTreePopupCommands::WriteDirectClick() {
    TTOLKElement* e = Available();
    if (!e) return;
    // Changes of settings never read from it are left alone: the run's line says so.
    if (MarkForWriting(SetElementState, *e, kMarkWriteChanges) || HoldsUnreadChanges(*e)) {
        if (writtenBranch_) writtenBranch_->push_back(e);
        else core_.StartDeviceRun(TDeviceRunKind::WriteDevice, *e);
    } else if (!writtenBranch_) {
        // Nothing was tried: the failure its last session left stays marked.
        core_.TellLine(LngGetTextRepl(nullptr, "ReadAll/DeviceWriteNothing", "%i", e->IDhexStr(1)));
    }
    ChangeNotice(e);
}

// Starts a run whether or not anything could be marked, and takes no account of writtenBranch_, so
// it does not suit ForEachOfBranch as it stands.
void TTreePopupCommands::WriteAllDirectClick() {
    TTOLKElement* e = Available();
    if (!e) return;
    // Nothing of it read: it keeps the failure it had, which says why.
    if (MarkForWriting(SetElementState, *e, kMarkWriteAll) || HoldsUnreadChanges(*e))
        core_.StartDeviceRun(TDeviceRunKind::WriteAllDevice, *e);
    else core_.StartDeviceRun(TDeviceRunKind::WriteAllDevice, *e, "ReadAll/NothingRead");
    ChangeNotice(e);
}

// Needs a selection that was analysed beforehand, and does nothing without one. The counter serves
// twice: as the index of the count tested here and as the flag bit of the items. For
// tmsCntToWrite, 6, that is bit 6, or 0x40, which is tmsToWrite. The popup context is overwritten
// for each device and is empty after the loop.
void TTreePopupCommands::ForEachOfBranch(int32_t counter, const std::function<void()>& command) {
    const TTOLKTreeSetup* setup = core_.PopupTreeSetup;
    const TTOLKTreeMultiSelect* selection = setup ? setup->TreeMultiSelect.get() : nullptr;
    if (!IsCounter(selection, tmsCntElement) || !IsCounter(selection, counter)) return;
    // Taken by ID first: a removal frees the device and its channels, which the selection
    // still points at.
    std::vector<std::pair<int32_t, int32_t>> targets;  // device ID, channel index
    for (int32_t i = 0; i < selection->Count; ++i)
        if (const TTOLKObject* channel = selection->GetProcessTolkObject(i, counter, true); channel && channel->Parent)
            targets.emplace_back(channel->Parent->ID, channel->Index);
    for (const auto& [id, index] : targets) {
        const TTOLKElements* elements = ProjectElements();
        // Looked up anew for each step, because an earlier command may have removed the device.
        // One that is gone or no longer Platny is passed over, and the channel is found again by
        // its index.
        TTOLKElement* device = elements ? elements->SearchElementID(id, laAny, true) : nullptr;
        if (!device || !device->Platny) continue;
        core_.PopupElement = device;
        core_.PopupObject = device->ObjectOfIndex(index);
        command();
    }
    // The branch's channels are no longer the clicked node.
    core_.PopupElement = nullptr;
    core_.PopupObject = nullptr;
}

void TTreePopupCommands::MultiRemoveClick(bool noConfirm) {
    ForEachOfBranch(tmsCntToErase, [this, noConfirm] { RemoveClick(noConfirm); });
}

void TTreePopupCommands::MultiWriteDirectClick() {
    // The branch's devices are written as one Write changes, which ends with one line.
    std::vector<TTOLKElement*> written;
    // Points at a local list, so it must be null again before this method returns; a later single
    // write would otherwise add to a list that no longer exists.
    writtenBranch_ = &written;
    ForEachOfBranch(tmsCntToWrite, [this] { WriteDirectClick(); });
    writtenBranch_ = nullptr;
    if (written.empty()) core_.TellLine(LngText(nullptr, "ReadAll/WriteNothing"));
    // The devices join the run only after the loop, when the popup context is already cleared. An
    // empty list, also when the branch had no device to write, ends with the one line above.
    for (TTOLKElement* e : written) core_.WriteRun.Add(e);
}
