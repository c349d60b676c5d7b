// Reading the objects' states while a setup dialog is open.
#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/setup/element_setup.h"

namespace {

constexpr int32_t kStateRead = 8;
constexpr int32_t kStateBusy = 16;  // a command is queued or under way
constexpr uint32_t kMultiObjectCapability = 0x1000000;

}  // namespace

// Forgets earlier readings and notes which objects take part: with objects 0 and 2 enabled,
// ObjExistAndEn is 5. ReadObjState and ObjStateProcess ignore the others, so this must run first.
// An interval of 0 becomes 200, and a positive one is returned as given.
int32_t TTOLKElementSetup::ObjStateInit(int32_t nInterval) {
    ObjStateIsOld = -1;
    ObjExistAndEn = 0;
    for (int32_t i = 0; i < kObjSlots; ++i) {
        // The marker is -1 before any request, 0 while an answer is awaited and 1 once it has
        // arrived.
        ObjStateReadStable[static_cast<size_t>(i)] = -1;
        ObjStateReadTime[static_cast<size_t>(i)] = 0;
        const TTOLKObject* obj = Element != nullptr ? Element->ObjectOfIndex(i) : nullptr;
        if (obj != nullptr && obj->IsObjConfigSet(0x80, 0x80)) ObjExistAndEn = static_cast<uint16_t>(ObjExistAndEn | (1u << i));
    }
    ObjStateProcessResult = ObjExistAndEn;
    if (nInterval == 0) return 200;
    return nInterval > 0 ? nInterval : -1;
}

int32_t TTOLKElementSetup::ReadObjState(int32_t nObjMask, bool nReconnect) {
    if (!Online || Element == nullptr) return 0;
    const int32_t chosen = nObjMask & ObjExistAndEn;
    const bool combine = Element->IsFWParam(kMultiObjectCapability, kMultiObjectCapability) &&
                         (Element->ObjMultiState == 0 || Element->ObjMultiState == kStateRead);
    const TDateTime now = Ctx().clock().Now();
    bool combined = false;
    for (TTOLKObject* obj = Element->Objects.get(); obj != nullptr; obj = obj->Next()) {
        const int32_t i = obj->Index;
        // Objects with a command still queued or running are left alone, so their state is not
        // overwritten.
        if (i < 0 || i >= kObjSlots || (chosen & (1 << i)) == 0 || obj->MemStateState >= kStateBusy) continue;
        obj->MemStateState = 1;
        if (combine) {
            // The order matters: the list is cleared once before the first object is added, and
            // sent once after the loop.
            if (!combined) Element->CmdForObject(0, "", cfoMULTIclear);
            obj->CmdForObject("00", cfoMULTIadd);
            combined = true;
        }
        ObjStateReadTime[static_cast<size_t>(i)] = now;
        ObjStateReadStable[static_cast<size_t>(i)] = 0;
        ObjStateIsOld = 0;
        ObjStateProcessResult |= 1 << i;
    }
    if (combined) Element->CmdForObject(0, "", cfoMULTItx);
    if (nReconnect && (Element->CMDIState == stCMDILost || Element->CMDIState == stCMDIActiveMenu))
        Element->CMDIState = stCMDIOff;
    return 0;
}

// In the result, bits 0 to 7 stand for objects, bits 16 to 23 for those not busy while online, bit
// 28 for nothing pending, bit 29 for old states and bit 30 for differing settings.
int32_t TTOLKElementSetup::ObjStateProcess() {
    // The mask keeps the object bits of the last result and drops its upper flags, which are
    // worked out anew.
    int32_t result = ObjStateProcessResult & ObjExistAndEn;
    int32_t pending = 0;
    for (int32_t i = 0; i < kObjSlots; ++i) {
        if ((ObjExistAndEn & (1 << i)) == 0 || Element == nullptr) continue;
        const TTOLKObject* obj = Element->ObjectOfIndex(i);
        if (obj == nullptr) continue;
        int32_t& stable = ObjStateReadStable[static_cast<size_t>(i)];
        // Moving the marker to 1 makes the time stamp happen once per request, not on each call.
        if (obj->MemStateState == kStateRead && stable == 0) {
            ObjStateReadTime[static_cast<size_t>(i)] = Ctx().clock().Now();
            stable = 1;
            result |= 1 << i;
        } else if (obj->MemStateState != kStateRead && stable == 0) {
            pending |= 1 << i;
        }
        if (Online && obj->MemStateState < kStateBusy) result |= 1 << (16 + i);
    }
    if (Online && pending == 0) {
        result |= 1 << 28;
        // Only a requested reading can complete: at -1, before any request, the states go on
        // counting as old.
        if (ObjStateIsOld == 0) ObjStateIsOld = 1;
    }
    if (ObjStateIsOld < 1) result |= 1 << 29;
    if (CheckDifferentCfgInDevice()) result |= 1 << 30;
    ObjStateProcessResult = result;
    return result;
}

int32_t TTOLKElementSetup::ObjStateState(int32_t aObjIndex) const {
    if (aObjIndex < 0 || aObjIndex >= kObjSlots || (ObjExistAndEn & (1 << aObjIndex)) == 0 || Element == nullptr)
        return 0;
    const TTOLKObject* obj = Element->ObjectOfIndex(aObjIndex);
    return obj != nullptr ? obj->MemStateState : 0;
}

TSetupStateLook SetupStateLook(int32_t result) {
    // Takes bits 28 to 30 as a number, where differing settings outrank old states: 0x30000000
    // gives 3 and Old, 0x50000000 gives 5 and Different.
    const int32_t v = (result >> 28) & 7;
    if (v >= 4) return TSetupStateLook::Different;
    if (v >= 2) return TSetupStateLook::Old;
    return TSetupStateLook::Plain;
}

std::string SetupStateWarningKey(TSetupStateLook look) {
    switch (look) {
        case TSetupStateLook::Old: return "Base/State/OldStates";
        case TSetupStateLook::Different: return "State/DifferentSettings";
        case TSetupStateLook::Plain: break;
    }
    return {};
}
