// Taking a device into the project and removing it from there, as the views and drops ask.
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/radio/diag_log_manager.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"

namespace {

constexpr int kVkShift = 16;
// The session kernel's element state that reads the whole device.
constexpr int32_t kStateReadAll = 1;
constexpr int32_t kReadRequested = 1;

bool BelongsTo(const TEIOClass* eio, const TTOLKElement& device) {
    return eio && asTTOLKElement(const_cast<TEIOClass*>(eio), true) == &device;
}

template <typename T>
void ForgetIfOf(T*& field, const TTOLKElement& device) {
    if (BelongsTo(field, device)) field = nullptr;
}

}  // namespace

void TMainWindowCore::AddElementToProject(TTOLKElement* element) {
    if (!element) return;
    GetSpecialKeyState(kVkShift);
    if (element->CMDIMode == cmdiNormal) {
        RFKernel->SetElementState(element, kStateReadAll, true);
        for (TTOLKObject* o = element->Objects.get(); o; o = o->Next()) {
            if (o->MemStateState == 0) o->MemStateState = kReadRequested;
            if (o->MemConfigState == 0) o->MemConfigState = kReadRequested;
        }
        SearchStopButtonClick();
        // Devices taken in one after another are read as one run, whose progress is shown.
        TakeInRun.Add(element);
    }
    element->ArrayIdent = laReal;
    element->TreeCacheUpdate(-1);
    RefreshTrees();
    LeftTreeSearchAndSelectID(element->ID, nullptr);
    if (!ShiftDown && element->CMDIMode == cmdiTxOnly) {
        element->EditPlace(0);
        RefreshTrees();
    }
    WMProjectChanged(0);
}

int32_t TMainWindowCore::RemoveElementFromProject(TTOLKElement*& element, bool noConfirm) {
    if (!element || !element->DeleteFromProject(false, noConfirm)) return 0;
    RefreshTrees();
    // A tree that could not be refilled (the trees are locked) still shows the device: it is
    // freed once no node holds it.
    if (element->Lock <= 0) {
        if (TTOLKElements* list = ProjectElements()) {
            ForgetFreedDevices();
            list->Clear(acInvalid);
        }
    }
    WMProjectChanged(0);
    element = nullptr;
    return 0;
}

// The window lets go of every device about to be freed, and of its channels.
void TMainWindowCore::ForgetFreedDevices() {
    for (TTOLKElement* e = RFKernel->PrvniPrvek(); e; e = e->Dalsi.get()) {
        if (e->Platny) continue;
        ForgetIfOf(PopupElement, *e);
        ForgetIfOf(PopupObject, *e);
        ForgetIfOf(iTreeCopySourceElement, *e);
        ForgetIfOf(iTreeCopySourceObject, *e);
        ForgetIfOf(VazbyInputSelected, *e);
        ForgetIfOf(VazbyOutputSelected, *e);
        ForgetIfOf(VazbyPopupInputSelected, *e);
        ForgetIfOf(VazbyPopupOutputSelected, *e);
        ForgetIfOf(DosahInputSelected, *e);
        if (VazbyPopupTxRecSelected && VazbyPopupTxRecSelected->Prvek == e) VazbyPopupTxRecSelected = nullptr;
        if (Ctx().diagLog) Ctx().diagLog->DiagLogDataForget(e);
        if (BelongsTo(TreeDevSimilar->SourceEIO, *e) || BelongsTo(TreeDevSimilar->DestEIO, *e)) TreeDevSimilar->Init();
    }
}

void TMainWindowCore::SearchStopButtonClick() {
    TSearchParams& search = SnifferKernel->SearchSetup;
    if (search.SearchRound < search.SearchRoundCount) search.SearchRoundCount = search.SearchRound;
}
