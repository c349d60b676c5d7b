#include <algorithm>

#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/radio_security.h"
#include "core/model/unread_change.h"
#include "core/radio/tolk_kernel.h"

// What the session does next, and the handlers of the replies to memory and object
// requests. The memory and link-record transfers and the object commands add their steps
// and handlers here.

namespace {

constexpr int32_t kPassChangeFrame = 0x92;
constexpr uint8_t kSubPassChange = 4;
constexpr int32_t kPassChangePayload = 15;

// A channel's configuration is still to be read from the device (in the object memory, or by
// the channel's own command).
bool ChannelsToRead(TTOLKElement& dev) {
    const TTOLKMem* objects = dev.GetMemP(kMemOBJ);
    if (objects && (objects->State == msPresent || objects->State == msKnown || objects->State == msReading)) return true;
    for (const TTOLKObject* obj = dev.Objects.get(); obj; obj = obj->Next())
        if (obj->MemConfigState == msPresent || obj->MemConfigState == msReading || ReadLaysConfigChange(*obj))
            return true;
    return false;
}

}  // namespace

TOnNextResult TTOLKKernel::ProcessNextCmd(TTOLKElement* APrvek) {
    if (!APrvek || (LastPrvek && LastPrvek != APrvek)) return oncNone;
    if (OnNextCmd) {
        const TOnNextResult hooked = OnNextCmd(*this, APrvek);
        if (hooked != oncAuto) return hooked;
    }
    if (RqMsgType == 0 && ScheduleMemories(*APrvek) == oncNewCmd) return oncNewCmd;
    // The multi-object command cache and the objects come next, before the password.
    if (RqMsgType == 0 && ProcessNextObjCmd(*APrvek) == oncNewCmd) return oncNewCmd;
    if (RqMsgType == 0 && APrvek->HesloRqSet) {
        // The whole payload is set: bytes behind the new password go out as zeros.
        RqData.fill(0);
        RqData[0] = kSubPassChange;
        TPassBytes bytes{};
        PassTextToBytes(APrvek->HesloNew, bytes);
        std::copy(bytes.begin(), bytes.end(), RqData.begin() + 1);
        RqMsgType = kPassChangeFrame;
        RqDataLength = kPassChangePayload;
    }
    return RqMsgType != 0 ? oncNewCmd : oncNone;
}

TOnNextResult TTOLKKernel::ScheduleMemories(TTOLKElement& dev) {
    for (int32_t id = kMemBase; id <= kMemDiagLog && RqMsgType == 0; ++id) {
        TTOLKMem* mem = GetMemPtr(&dev, id);
        if (!mem) continue;
        if (id == kMemTx) {
            // Link records go one by one in 16-byte segments unless the whole memory is read or written.
            mem->DataSize = 1;
            if (dev.TxMemStrategy != tmsS2AllRead && dev.TxMemStrategy != tmsS4AllWrite &&
                ProcessNextCmdTxRec(&dev, dev.FirstTxRec()) == oncNewCmd)
                return oncNewCmd;
        }
        if (id == kMemServis && dev.ServisMemAble() == 0 && mem->State != 0) TOLKMEM(mem).Init(kMemServis, 0, -1, 0);
        if (SettingsReadWaits(dev, id, mem->State)) continue;
        // A change made on the configuration memory before its first read is laid once the
        // channels are in: its settings may take their meaning from them (an analog input's
        // hysteresis and levels from the channel's input type).
        if (id == kMemConfig && ReadLaysMemChange(*mem) && ChannelsToRead(dev)) continue;
        // A change made before the memory's first read: the memory is read, the change held
        // aside, and laid over the device's bytes when they are in.
        if (id != kMemTx && HoldAsideForRead(mem->Unread, mem->Mem, mem->State) && mem->State == msChange)
            mem->State = msPresent;
        switch (mem->State) {
        case 1:
        case 2:
            dev.CheckAdvanceFnc(20, mem->MemType);
            ReadMemState(&dev, id);
            break;
        case 32:
        case 64:
            dev.CheckAdvanceFnc(30, mem->MemType);
            WriteMem(&dev, id);
            break;
        case 288: EraseMem(&dev, id); break;
        default: break;
        }
    }
    return RqMsgType != 0 ? oncNewCmd : oncAuto;
}
