// The service and developer items of the device trees' popup menu.
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/workspace_port.h"
#include "core/workspace/main_commands.h"
#include "core/workspace/main_window_core.h"

namespace {

// As a menu tag this picks the popup object's own configuration; other tags go to the device's
// GetMemP.
constexpr int32_t kObjectConfiguration = -1;
constexpr int32_t kMemChanged = 16;
constexpr int32_t kMemKnown = 2;
constexpr int32_t kMemRead = 8;
// The debug status shows at most this much of each memory, link records and sub-channels.
constexpr int32_t kStatusDataBytes = 16;
constexpr int32_t kStatusTxRecs = 32;
constexpr int32_t kStatusSubChannels = 8;
constexpr int32_t kTreeCacheMask = 0xFFFF;

}  // namespace

// Edits a copy of the bytes and stores it back only on mrOk, so a cancelled editor leaves both
// data and state as they were. The tag decides between the popup object's configuration and one of
// the device's memories.
void TMainCommands::TreePServiceEditClick(int32_t tag) {
    TTOLKElement* device = core_.PopupElement;
    if (!Windows.memoryEditor) return;
    const bool exportEnabled = DbgFcnOn();
    if (tag == kObjectConfiguration) {
        TTOLKObject* object = core_.PopupObject;
        if (!object) return;
        std::vector<uint8_t> bytes = object->MemConfig;
        if (Windows.memoryEditor(bytes, 0, exportEnabled) != mrOk) return;
        object->MemConfig = std::move(bytes);
        object->MemConfigState = kMemChanged;
        // The edit is a change of the project: unsent, it would be lost unasked at close.
        Ctx().workspacePort().NotifyProjectChanged(object->Parent ? object->Parent->ID : 0);
        return;
    }
    // A null device gives a null memory, so the check below covers both and the device can be used
    // freely after it.
    TTOLKMem* memory = device ? device->GetMemP(tag) : nullptr;
    if (!memory) return;
    std::vector<uint8_t> bytes = memory->Mem;
    if (Windows.memoryEditor(bytes, 0, exportEnabled) != mrOk) return;
    // Object configurations and the service memory are never written from here.
    if (tag == kMemOBJ || tag == kMemServis) return;
    memory->Mem = std::move(bytes);
    memory->State = kMemChanged;
    // The address range is set to span the whole memory, not just the edited bytes. The end is
    // taken after the new bytes are moved in: if ByteCount() then gives 256, the range is 0 to
    // 256.
    memory->AAddr = 0;
    memory->AEndAddr = memory->ByteCount();
    Ctx().workspacePort().NotifyProjectChanged(device->ID);
}

void TMainCommands::DevelopGetElementServisPopupClick() {
    if (core_.PopupElement && Windows.debugMessage)
        Windows.debugMessage(core_.PopupElement->ServisMemGetString(-1), shell_.Caption());
}

// Steps the base and service memories back from read to known, without asking first. It sends
// nothing itself.
void TMainCommands::DevelopReadServisMemPopupClick() {
    TTOLKElement* device = core_.PopupElement;
    if (!device) return;
    // Only the read state is lowered: 8 becomes 2, while a memory marked changed (16) keeps its
    // mark and so its pending edit.
    for (TTOLKMem* memory : {&device->MemBase, &device->MemServis})
        if (memory->State == kMemRead) memory->State = kMemKnown;
}

void TMainCommands::DevelopDiagLogShowPopupClick() {
    if (core_.PopupElement && Windows.diagLog) Windows.diagLog(*core_.PopupElement);
}

void TMainCommands::DevelopGetFWParamsPopupClick() {
    if (core_.PopupElement) ShowInfo(core_.PopupElement->GetFWParamsString(true, true, true), MB_OK);
}

void TMainCommands::DevelopGetTreeCachePopupClick() {
    // The object takes precedence when both are set; the device is used only without one. The cast
    // gives both branches a common base pointer type.
    TEIOClass* instance = core_.PopupObject ? static_cast<TEIOClass*>(core_.PopupObject) : core_.PopupElement;
    if (instance) ShowInfo(instance->TreeCacheGetString(kTreeCacheMask, "\r\n"), MB_OK);
}

void TMainCommands::DevelopGetElementStatusPopupClick() {
    if (core_.PopupElement && Windows.debugMessage)
        Windows.debugMessage(
            core_.PopupElement->GetDebugStatusString(kStatusDataBytes, kStatusTxRecs, kStatusSubChannels),
            shell_.Caption());
}

void TMainCommands::DevelopCreateInitElementPopupClick() {
    if (core_.PopupElement && Windows.rowComposer) Windows.rowComposer(*core_.PopupElement);
}
