#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/memory_image.h"
#include "core/model/mem_read_faults.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/unread_change.h"
#include "core/radio/diag_log_manager.h"
#include "core/radio/element_work.h"
#include "core/radio/tolk_kernel.h"

// The element state rule: what is to be read or written is marked in the device's memories,
// link records and objects, and the scheduler does the work.

namespace {

constexpr int32_t kMarkChanged = 16;
constexpr int32_t kWriteChanged = 32;
constexpr int32_t kWriteAll = 64;
constexpr int32_t kResume = 0xFFFF;
constexpr int32_t kErase = 288;
constexpr int32_t kDiagMemory = 9;
constexpr int32_t kPassChangePending = 0x20;

// Memories a "write everything" leaves alone: object configurations, scenes, service values
// and the diagnostic log are never written whole.
bool WriteAllSkips(int32_t memID) { return memID == 2 || memID == 4 || memID == 8 || memID == 9; }

bool ReturnsToOff(int32_t NewState) {
    return NewState == 1 || NewState == kWriteChanged || NewState == kWriteAll || NewState == kResume;
}

uint32_t SceneState(uint32_t word) { return word >> 24; }
uint32_t WithStateByte(uint32_t word, int32_t state) {
    return (word & 0xFFFFFF) | (static_cast<uint32_t>(state & 0xFF) << 24);
}

}  // namespace

int32_t TTOLKKernel::MergeState(int32_t OldState, int32_t NewState) {
    switch (NewState) {
    case 0:
        return 0;
    case 1:
        return 1;
    case kMarkChanged:
        return OldState == 0 ? 0 : kMarkChanged;
    case kWriteChanged:
        return (OldState == 16 || OldState == 128) ? kWriteChanged : OldState;
    case kWriteAll:
        return (OldState == 8 || OldState == 16 || OldState == 128 || OldState == kErase) ? kWriteChanged : OldState;
    case kResume:
        if (OldState == 128) return kWriteChanged;
        return OldState == 4 ? 1 : OldState;
    default:
        return OldState;
    }
}

namespace {

// A write of everything or of the changes.
bool WriteAsked(int32_t NewState) { return NewState == kWriteChanged || NewState == kWriteAll; }

// A query that leaves out the changes a read of the device lays over its settings.
constexpr int32_t kQueryOverwritten = -2;

int32_t MergeMemory(TTOLKMem& mem, int32_t memID, int32_t NewState) {
    // A change made before the memory's first read, with the bytes it was made on kept: the read
    // lays it over the device's bytes (the scheduler holds it aside and reads the memory), so a
    // read keeps it and it is nothing a read overwrites.
    if ((NewState == 1 || NewState == kQueryOverwritten) && memID != kMemTx && ReadLaysMemChange(mem))
        return NewState == 1 ? mem.State : 0;
    // The user agreed to read the device again: any other change waiting on its first read goes with it.
    if (NewState == 1) mem.Unread.Forget();
    // A change of settings never read from the device is not written over its own: the read that
    // comes lays it over them first.
    if (WriteAsked(NewState) && memID != kMemTx && MemChangeHeldBack(mem)) return mem.State;
    if (NewState == kMarkChanged) {
        mem.State = (mem.State != 0 && mem.Length > 0 && !mem.Mem.empty()) ? kMarkChanged : 0;
    } else if (NewState == kWriteAll) {
        if (!WriteAllSkips(memID)) mem.State = TTOLKKernel::MergeState(mem.State, NewState);
    } else if (NewState >= 0) {
        mem.State = TTOLKKernel::MergeState(mem.State, NewState);
    }
    return mem.State;
}

// `work`: what of it the session can do now (a read of its settings may wait for its setup).
int32_t MergeObject(TTOLKElement& dev, TTOLKObject& obj, int32_t NewState, int32_t& work) {
    const bool merge = NewState >= 0;
    // As for a memory: a change the read lays over the channel's configuration stays for it.
    const bool readLays = (NewState == 1 || NewState == kQueryOverwritten) && ReadLaysConfigChange(obj);
    if (NewState == 1 && !readLays) obj.ConfigUnread.Forget();
    if (merge && !readLays && !(WriteAsked(NewState) && ConfigChangeHeldBack(obj)))
        obj.MemConfigState = TTOLKKernel::MergeState(obj.MemConfigState, NewState);
    if (merge && NewState != kWriteAll) obj.MemStateState = TTOLKKernel::MergeState(obj.MemStateState, NewState);
    const int32_t config = NewState == kQueryOverwritten && readLays ? 0 : obj.MemConfigState;
    if (!ConfigReadWaits(obj, config)) work |= config;
    int32_t result = obj.MemStateState;
    for (uint32_t& scene : obj.Scene) {
        if (merge) scene = WithStateByte(scene, TTOLKKernel::MergeState(static_cast<int32_t>(SceneState(scene)), NewState));
        const uint32_t state = SceneState(scene);
        // The further scene reads count as a write pending.
        result |= (state >= 0x20 && state <= 0x2F) ? kWriteChanged : static_cast<int32_t>(state);
    }
    if (dev.PriorityAble(obj.Index) > 0) {
        if (merge && NewState != kWriteAll)
            obj.Priority = WithStateByte(obj.Priority,
                                         TTOLKKernel::MergeState(static_cast<int32_t>(SceneState(obj.Priority)), NewState));
        result |= static_cast<int32_t>(SceneState(obj.Priority));
    }
    work |= result;
    result |= config;
    obj.LastObjectState = result;
    return result;
}

// The device's own data: its link records, memories (the diagnostic log aside) and channels,
// each merged with NewState (a query with -1, or kQueryOverwritten); their states together, and
// in `work` what of them the session can do now.
int32_t MergeDeviceData(TTOLKElement& dev, int32_t NewState, int32_t& work) {
    int32_t result = dev.TxMemAble() ? dev.SetTxRecMemState(NewState, tmsNone) : 0;
    work = result;
    for (int32_t memID = 0; memID < kDiagMemory; ++memID) {
        TTOLKMem* mem = dev.GetMemP(memID);
        if (!mem) continue;
        const int32_t state = MergeMemory(*mem, memID, NewState);
        result |= state;
        if (!SettingsReadWaits(dev, memID, state)) work |= state;
    }
    for (TTOLKObject* obj = dev.Objects.get(); obj; obj = obj->Next()) result |= MergeObject(dev, *obj, NewState, work);
    return result;
}

int32_t MergeDeviceData(TTOLKElement& dev, int32_t NewState) {
    int32_t work = 0;
    return MergeDeviceData(dev, NewState, work);
}

}  // namespace

bool TTOLKKernel::ChangesWaiting(TTOLKElement& device) {
    // Memories, link records and channels share the memory's state bits.
    return (MergeDeviceData(device, -1) & msChangePending) != 0;
}

bool TTOLKKernel::ChangesReadOverwrites(TTOLKElement& device) {
    return (MergeDeviceData(device, kQueryOverwritten) & msChangePending) != 0;
}

int32_t TTOLKKernel::StateAfterMeeting(TTOLKElement& device, TUnreadMeeting meeting) {
    if (meeting == TUnreadMeeting::None || meeting == TUnreadMeeting::Same) return msRead;
    if (meeting == TUnreadMeeting::Differs && (MergeDeviceData(device, -1) & (msToWrite | msWrite | msWriting)) != 0)
        return msToWrite;
    return msChange;
}

int32_t TTOLKKernel::SetElementState(TTOLKElement* APrvek, int32_t NewState, bool AutoLogin) {
    if (!APrvek || (APrvek->ArrayIdent & 1) != 0) return 0;
    TTOLKElement& dev = *APrvek;
    // A new read or write is asked for: why the last write failed is its to tell again. (A
    // resumed session keeps them: it writes what failed only when asked to.)
    if (ReturnsToOff(NewState) && NewState != kResume) ForgetWriteFaults(dev);
    int32_t work = 0;
    int32_t result = MergeDeviceData(dev, NewState, work);
    int32_t others = 0;
    if (Ctx().diagLog) others |= Ctx().diagLog->GetMemState(&dev);
    if (dev.Objects && dev.IsFWParam(fwMultiObjCmd, 0) && dev.HasCmdForObject() > 0) others |= dev.ObjMultiState;
    if (dev.HesloRqSet) others |= kPassChangePending;
    result |= others;
    work |= others;
    if (dev.CMDIState >= stCMDILost && ReturnsToOff(NewState)) dev.CMDIState = stCMDIOff;
    if (result != dev.LastElementState) {
        dev.LastElementState = result;
        dev.ZmenaZobrazeni = true;
    }
    // A read that waits for the device's setup to close is no reason to log in (and out, and in).
    if (AutoLogin && dev.CMDIMode != cmdiTxOnly && !LastPrvek && RqMsgType == 0 && !SessionRefused(dev.CMDIState) &&
        (work & kWorkToLogIn) != 0)
        Login(&dev, true);
    return result;
}
