#include <algorithm>

#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/radio/session_progress.h"
#include "core/radio/tolk_kernel.h"

// How far the session is with its device, for the progress the window shows: the parts of the
// device still to read or write, and the transfer under way.

namespace {

// Transfer states that are work still to do: read requested, to read, reading, to write,
// write all, writing, erase.
constexpr int32_t kPartWork = 1 | 2 | 4 | 32 | 64 | 128 | 256;
// The diagnostic log is the log window's, not a part of the device's read or write.
constexpr int32_t kLastCountedMemory = 8;
constexpr int32_t kMemStateReading = 4;
constexpr int32_t kMemStateWriting = 128;

int32_t Counts(int32_t state) { return (state & kPartWork) != 0 ? 1 : 0; }
int32_t CountsTop(uint32_t word) { return Counts(static_cast<int32_t>(word >> 24)); }

int32_t ObjectPartsLeft(TTOLKElement& dev, const TTOLKObject& obj) {
    int32_t left = Counts(obj.MemConfigState) + Counts(obj.MemStateState);
    for (const uint32_t scene : obj.Scene) left += CountsTop(scene);
    if (dev.PriorityAble(obj.Index) > 0) left += CountsTop(obj.Priority);
    return left;
}

int32_t PartsLeft(TTOLKElement& dev) {
    int32_t left = 0;
    for (int32_t memID = 0; memID <= kLastCountedMemory; ++memID)
        if (const TTOLKMem* mem = dev.GetMemP(memID)) left += Counts(mem->State);
    for (const TTOLKTxRec* rec = dev.FirstTxRec(); rec; rec = rec->Next())
        left += rec->State == trsTOWR || rec->State == trsTOER ? 1 : 0;
    for (const TTOLKObject* obj = dev.Objects.get(); obj; obj = obj->Next()) left += ObjectPartsLeft(dev, *obj);
    return left;
}

}  // namespace

TSessionProgress TTOLKKernel::GetSessionProgress() {
    TSessionProgress progress;
    if (!LastPrvek) return progress;
    TTOLKElement& dev = *LastPrvek;
    progress.device = &dev;
    progress.loggingIn = LoginState != lsConnect && LoginState != lsLogout;
    progress.partsLeft = PartsLeft(dev);
    if (LastObj) progress.objectIndex = LastObj->Index;
    progress.memId = LastMemActive;
    const TTOLKMem* mem = LastMemActive >= 0 ? GetMemPtr(&dev, LastMemActive) : nullptr;
    // A memory moved through its window; a link record written on its own has none.
    const bool windowed = mem && !LastRec && (mem->State == kMemStateReading || mem->State == kMemStateWriting);
    if (windowed && mem->AEndAddr > 0) {
        progress.memTotal = mem->AEndAddr;
        progress.memDone = std::clamp(mem->AAddr, 0, mem->AEndAddr);
    }
    return progress;
}
