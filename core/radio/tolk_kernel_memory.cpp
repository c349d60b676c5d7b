#include <algorithm>

#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/memory_image.h"
#include "core/model/program_context.h"
#include "core/model/radio_constants.h"
#include "core/model/setting_map.h"
#include "core/model/unread_change.h"
#include "core/radio/diag_log_manager.h"
#include "core/radio/tolk_kernel.h"

// Memory transfers of the session: the memory requests (state, segment read and write,
// erase of a memory or a link record) and the handler of their replies.

namespace {

constexpr int32_t kMemFrame = 0x98;
constexpr uint8_t kClassRead = 0x40;
constexpr uint8_t kClassReadUsed = 0x60;
constexpr uint8_t kClassErase = 0xA0;
constexpr uint8_t kClassWrite = 0xE0;
constexpr uint8_t kStatusError = 0x80;
constexpr uint8_t kStatusNoMoreData = 0x8F;
// A state request answered "not implemented": the device has no such memory, which is no failure.
constexpr uint8_t kStatusNotImplemented = 0x90;
constexpr int32_t kMemStateRead = 1;
constexpr int32_t kMemStateKnown = 2;
constexpr int32_t kMemStateReading = 4;
constexpr int32_t kMemStateDone = 8;
constexpr int32_t kMemStateChanged = 16;
constexpr int32_t kMemStateWriteAll = 64;
constexpr int32_t kMemStateWriting = 128;
constexpr int32_t kMemStatePayload = 7;
constexpr int32_t kTxBlock = 16;
constexpr int32_t kFreeBlockID = 0xFFFFFF;
constexpr int32_t kReadReplyCode = 0x4700;
constexpr int32_t kDeletedRecordID = 0x020000;
constexpr int32_t kFillMark = 0x80;
// A device that keeps answering a segment short is not read for ever.
constexpr int32_t kShortRepliesAllowed = 3;

// Bytes of a segment with block code `code`.
int32_t SegmentBytes(int32_t code) { return code >= 0 && code <= 3 ? (code + 1) * 8 : 8; }

// Block classes of the link memory that are written as free space: free blocks, blocks
// starting with $FF, deleted records and empty record heads.
bool WrittenAsFree(int32_t blockClass) {
    switch (blockClass & 0xFF0) {
    case 0x00:
    case 0x10:
    case 0x20:
    case 0x800:
    case 0x810:
    case 0x820: return true;
    default: return false;
    }
}

uint8_t FreeFill(const TTOLKMem& mem) { return mem.MemType == kMemTx ? 0xFF : 0x00; }

// Resizes an image to the length the device reports, keeping the bytes it already holds.
void ResizeImage(TTOLKMem& mem, int32_t length) {
    mem.Length = length;
    mem.Mem.resize(static_cast<size_t>(length), FreeFill(mem));
}

// Stores the data of a read or write reply; returns the bytes of the segment and sets the
// carried count. Only the bytes carried are stored.
int32_t StoreMemSegment(TTOLKElement& dev, TTOLKMem& mem, const TTolkRqData& payload, int32_t length,
                        int32_t& carried) {
    const int32_t addr = payload[1] << 8 | (payload[2] & 0xF8);
    const int32_t limit = std::min(mem.Length, mem.ByteCount());
    const int32_t want = std::max(0, std::min(SegmentBytes(payload[2] & 7), limit - addr));
    carried = std::clamp(length - 3, 0, want);
    std::copy_n(payload.begin() + 3, carried, mem.Mem.begin() + std::min(addr, limit));
    mem.AAddr = want > 0 ? addr + want : mem.Length;
    if (mem.AAddr >= mem.Length) mem.AAddr = mem.Length;
    if (mem.MemType == kMemDiagLog && Ctx().diagLog) Ctx().diagLog->OnMemDataRead(&dev, &mem);
    return want;
}

}  // namespace

TTOLKMem* TTOLKKernel::GetMemPtr(TTOLKElement* APrvek, int32_t MemID) {
    if (!APrvek) return nullptr;
    TTOLKMem* mem = APrvek->GetMemP(MemID);
    if (!mem && MemID == kMemDiagLog && Ctx().diagLog) mem = Ctx().diagLog->GetMemPtr(APrvek);
    return mem;
}

TTOLKMem* TTOLKKernel::GetMemForRequest(TTOLKElement* APrvek, int32_t MemID) {
    TTOLKMem* mem = GetMemPtr(APrvek, MemID);
    if (!mem || RqMsgType != 0 || (LastMemActive != -1 && LastMemActive != MemID)) return nullptr;
    if (LastPrvek != APrvek && SetLastPrvek(APrvek) < 0) return nullptr;
    return mem;
}

void TTOLKKernel::QueueMemRequest(std::initializer_list<uint8_t> head, int32_t length) {
    RqData.fill(0);
    std::copy(head.begin(), head.end(), RqData.begin());
    RqMsgType = kMemFrame;
    RqDataLength = length;
    LastCMDAtt = 0;
}

int32_t TTOLKKernel::SegmentCode(const TTOLKElement& dev, const TTOLKMem& mem, int32_t SAddr,
                                 int32_t DataSize) const {
    int32_t code = DataSize > 3 || DataSize < 0 ? 0 : DataSize;
    const int32_t maxLen = GetMaxMessageLen(&dev);
    while (code > 0 && 8 * code + 19 >= maxLen) --code;
    return std::max(0, std::min(code, (mem.Length - SAddr) / 8 - 1));
}

int32_t TTOLKKernel::ReadMemState(TTOLKElement* APrvek, int32_t MemID) {
    TTOLKMem* mem = GetMemForRequest(APrvek, MemID);
    if (!mem) return -1;
    LastMemActive = MemID;
    QueueMemRequest({static_cast<uint8_t>(mem->MemType & 0x0F), 0, 0}, 3);
    return 1;
}

int32_t TTOLKKernel::ReadMemSegment(TTOLKElement* APrvek, int32_t MemID, int32_t SAddr, int32_t DataSize) {
    TTOLKMem* mem = GetMemForRequest(APrvek, MemID);
    SAddr &= ~7;
    if (!mem || SAddr < 0 || SAddr >= mem->Length) return -1;
    const int32_t code = SegmentCode(*APrvek, *mem, SAddr, DataSize);
    LastMemActive = MemID;
    mem->State = kMemStateReading;
    const uint8_t type = static_cast<uint8_t>(mem->MemType & 0x0F);
    const uint8_t cls = mem->MemType == kMemTx ? kClassReadUsed : kClassRead;
    QueueMemRequest({static_cast<uint8_t>(type | cls), static_cast<uint8_t>(SAddr >> 8),
                     static_cast<uint8_t>((SAddr & 0xF8) | code)},
                    3);
    return 1;
}

int32_t TTOLKKernel::WriteMemSegment(TTOLKElement* APrvek, int32_t MemID, int32_t SAddr, int32_t DataSize) {
    const bool filled = ((MemID >> 16) & 0xFF) == kFillMark;
    const auto fill = static_cast<uint8_t>(MemID >> 8);
    MemID &= 0xFF;
    TTOLKMem* mem = GetMemForRequest(APrvek, MemID);
    SAddr &= ~7;
    if (!mem || SAddr < 0 || SAddr >= mem->Length) return -1;
    const int32_t code = SegmentCode(*APrvek, *mem, SAddr, DataSize);
    const int32_t bytes = SegmentBytes(code);
    LastMemActive = MemID;
    mem->State = kMemStateWriting;
    const uint8_t type = static_cast<uint8_t>(mem->MemType & 0x0F);
    QueueMemRequest({static_cast<uint8_t>(type | kClassWrite), static_cast<uint8_t>(SAddr >> 8),
                     static_cast<uint8_t>((SAddr & 0xF8) | code)},
                    3 + bytes);
    const bool freeBlock = !filled && mem->MemType == kMemTx &&
                           WrittenAsFree(APrvek->AnalyseTxRecMem(SAddr, SAddr + bytes));
    for (int32_t i = 0; i < bytes; ++i) {
        const int32_t at = SAddr + i;
        uint8_t value = 0;
        if (filled) value = fill;
        else if (freeBlock) value = 0xFF;
        else if (mem->MemType == kMemDiagLog && Ctx().diagLog) value = Ctx().diagLog->GetCmdByte(APrvek, at);
        else if (at < mem->ByteCount()) value = mem->Mem[static_cast<size_t>(at)];
        RqData[static_cast<size_t>(3 + i)] = value;
    }
    return 1;
}

int32_t TTOLKKernel::EraseMem(TTOLKElement* APrvek, int32_t MemID) {
    TTOLKMem* mem = GetMemForRequest(APrvek, MemID);
    if (!mem) return -1;
    LastMemActive = MemID;
    QueueMemRequest({static_cast<uint8_t>((mem->MemType & 0x0F) | kClassErase), 0, 0,
                     radio_constants::kEraseMemConfirm1, radio_constants::kEraseMemConfirm2, 0, 0},
                    7);
    return 1;
}

int32_t TTOLKKernel::ReadMem(TTOLKElement* APrvek, int32_t MemID) {
    TTOLKMem* mem = GetMemForRequest(APrvek, MemID);
    if (!mem) return -1;
    mem->State = kMemStateRead;
    return ReadMemState(APrvek, MemID);
}

int32_t TTOLKKernel::WriteMem(TTOLKElement* APrvek, int32_t MemID) {
    TTOLKMem* mem = GetMemForRequest(APrvek, MemID);
    if (!mem) return -1;
    const int32_t s = mem->State;
    if (s != 8 && s != 16 && s != 32 && s != 64) return -1;
    if (mem->Length <= 0) return -1;
    mem->AAddr = 0;
    mem->AEndAddr = mem->DataAllocType != 0 ? TolkMemUsageSize(mem) : mem->Length;
    mem->State = kMemStateWriteAll;
    LastMemActive = MemID;
    return WriteMemSegment(APrvek, MemID, 0, mem->DataSize);
}

int32_t TTOLKKernel::WriteTxRec(TTOLKElement* APrvek, TTOLKTxRec* TxRec, int32_t AOffset) {
    if (!APrvek || !TxRec || TxRec->Prvek != APrvek) return -1;
    if (TxRec->State != trsTOER) TxRec->State = trsTOWR;
    LastRec = TxRec;
    const int32_t id = TxRec->GetID();
    const bool asFree = TxRec->State == trsTOER || id == 0 || id == kDeletedRecordID;
    const int32_t memId = asFree ? (kMemTx | 0xFF << 8 | kFillMark << 16) : kMemTx;
    return WriteMemSegment(APrvek, memId, TxRec->Adresa + AOffset, APrvek->MemTx.DataSize);
}

int32_t TTOLKKernel::EraseTxRec(TTOLKElement* APrvek, TTOLKTxRec* TxRec) {
    if (!APrvek || !TxRec || TxRec->Prvek != APrvek) return -1;
    if (TxRec->IsLockInDevice()) {
        // The device keeps a locked record: its place is overwritten with free bytes instead.
        TxRec->State = trsTOER;
        WriteTxRec(APrvek, TxRec, 0);
        return -1;
    }
    TTOLKMem* mem = GetMemForRequest(APrvek, kMemTx);
    if (!mem) return -1;
    QueueMemRequest({0x87, static_cast<uint8_t>(TxRec->Adresa >> 8), static_cast<uint8_t>(TxRec->Adresa & 0xF8)}, 3);
    TxRec->State = trsTOER;
    LastRec = TxRec;
    LastMemActive = kMemTx;
    mem->State = kMemStateWriting;
    return 1;
}

TOnNextResult TTOLKKernel::ProcessNextCmdTxRec(TTOLKElement* APrvek, TTOLKTxRec* ATxRec) {
    if (!APrvek || !ATxRec || ATxRec->Prvek != APrvek) return oncAuto;
    for (TTOLKTxRec* r = ATxRec; r; r = r->Next()) {
        if (r->State == trsTOWR) WriteTxRec(APrvek, r, 0);
        else if (r->State == trsTOER) EraseTxRec(APrvek, r);
        else continue;
        // A record the kernel could not take now waits for the next turn.
        return RqMsgType != 0 ? oncNewCmd : oncAuto;
    }
    return oncAuto;
}

int32_t TTOLKKernel::ProcessOnMemDataNextTx(TTOLKElement* APrvek, TTOLKTxRec* ATxRec) {
    if (!APrvek) return RqMsgType;
    if (ProcessNextCmdTxRec(APrvek, ATxRec) == oncNewCmd) return RqMsgType;
    LastRec = nullptr;
    TTOLKMem& mem = APrvek->MemTx;
    if (APrvek->TxMemStrategy == tmsS2RecWrite || APrvek->TxMemStrategy == tmsS2AllRead) {
        APrvek->TxMemStrategy = tmsS2AllRead;
        mem.State = kMemStateKnown;
    } else {
        APrvek->TxMemStrategy = tmsNone;
        mem.AAddr = mem.Length;
        mem.AEndAddr = 0;
    }
    LastMemActive = -1;
    ReadMemState(APrvek, kMemTx);
    return RqMsgType;
}

// ---- replies ----

void TTOLKKernel::ProcessMemReply(TTOLKElement& dev, uint8_t /*replyType*/, const TTolkRqData& payload,
                                  int32_t length, uint8_t status) {
    ClearRequest();
    TTOLKMem* mem = length > 0 ? GetMemPtr(&dev, payload[0] & 0x0F) : nullptr;
    if (!mem) {
        LastCmdMsg.MsgType = 0;
        return;
    }
    TTolkRqData data = payload;
    if (length < 3) {
        data[1] = static_cast<uint8_t>(mem->AAddr >> 8);
        data[2] = static_cast<uint8_t>((mem->AAddr & 0xF8) | (mem->DataSize & 7));
    }
    const int32_t rcm = payload[0] << 8 | status;
    const bool error = (status & kStatusError) != 0;
    switch (payload[0] >> 5) {
    case 0: MemStateReply(dev, *mem, data, length, status); break;
    case 2:
    case 3:
        if (error && !(payload[0] >> 5 == 3 && status == kStatusNoMoreData)) {
            // The memory exists (its length is known): a refused segment leaves it unread.
            MemReadFailed(*mem, status);
        } else {
            MemSegmentReply(dev, *mem, data, length, rcm, payload[0] >> 5 == 3);
        }
        break;
    case 4: TxRecEraseReply(dev, data[1] << 8 | (data[2] & 0xF8), rcm); break;
    case 5:
        mem->State = kMemStateKnown;
        LastMemActive = -1;
        break;
    case 7: MemWriteReply(dev, *mem, data, length, rcm); break;
    default: LastMemActive = -1; break;
    }
}

void TTOLKKernel::MemReadFailed(TTOLKMem& mem, int32_t fault) {
    // The state read that verifies a write: the write is not known to have taken.
    if (mem.State == kMemStateWriting && mem.MemType != kMemDiagLog) {
        MemWriteFailed(mem, fault);
        return;
    }
    shortReplies_ = 0;
    // A change held aside for this read stays as it was made, held back from writing.
    mem.State = RestoreUnreadChange(mem.Unread, mem.Mem) ? kMemStateChanged : 0;
    mem.ReadFault = fault;
    LastMemActive = -1;
}

void TTOLKKernel::MemWriteFailed(TTOLKMem& mem, int32_t fault) {
    shortReplies_ = 0;
    // The change stays as it was made and marked as changed: nothing of it counts as written.
    mem.State = kMemStateChanged;
    mem.WriteFault = fault;
    mem.AAddr = mem.Length;
    mem.AEndAddr = 0;
    LastMemActive = -1;
}

bool TTOLKKernel::ShortReplyRetry(TTOLKElement& dev, TTOLKMem& mem, int32_t addr, int32_t code) {
    if (++shortReplies_ > kShortRepliesAllowed) {
        MemReadFailed(mem, kReadFaultShort);
        return false;
    }
    if (addr < 0) return ReadMemState(&dev, mem.MemType) > 0;
    return ReadMemSegment(&dev, mem.MemType, addr, code) > 0;
}

void TTOLKKernel::MemStateReply(TTOLKElement& dev, TTOLKMem& mem, const TTolkRqData& payload, int32_t length,
                                uint8_t status) {
    if (status & kStatusError) {
        // A memory being written exists: any refusal of its state is a failed write.
        const bool written = mem.State == kMemStateWriting && mem.MemType != kMemDiagLog;
        MemReadFailed(mem, status == kStatusNotImplemented && !written ? 0 : status);
        return;
    }
    // Without its change counter and free size the answer says nothing reliable: ask again.
    if (length < kMemStatePayload) {
        ShortReplyRetry(dev, mem, -1, 0);
        return;
    }
    shortReplies_ = 0;
    const int32_t newLength = payload[1] << 8 | (payload[2] & 0xF8);
    if (!mem.Unread.made.empty() && newLength != static_cast<int32_t>(mem.Unread.made.size())) {
        // The device holds the memory in another length than the change held aside was made on:
        // it cannot be laid over the device's bytes, and stays as it was made, held back.
        RestoreUnreadChange(mem.Unread, mem.Mem, true);
        mem.State = kMemStateChanged;
        LastMemActive = -1;
        RaiseChange(2, &dev);
        return;
    }
    if (newLength != mem.Length || mem.ByteCount() != newLength) {
        ResizeImage(mem, newLength);
        mem.State = kMemStateKnown;
    }
    mem.DataSize = payload[2] & 7;
    const int32_t change = payload[3] << 8 | payload[4];
    if (change != mem.MemChange || change == 0xFFFF) {
        mem.MemChange = change;
        if (mem.State != kMemStateWriting) mem.State = kMemStateKnown;
    }
    mem.FreeSize = payload[5] << 8 | payload[6];
    if (mem.State == kMemStateWriting) {
        // A verified write: the image is what the device holds.
        mem.State = kMemStateDone;
        mem.ReadFault = 0;
        mem.WriteFault = 0;
    }
    if (mem.State == kMemStateRead) mem.State = kMemStateKnown;
    if (mem.State == kMemStateKnown && mem.Length == 0) {
        // An empty memory is read as soon as its length is known.
        HoldBackUnmetConfigs(dev);
        HoldBackUnmetMemories(dev);
        mem.State = kMemStateDone;
        mem.ReadFault = 0;
        LastMemActive = -1;
        MemTransferDone(dev, mem);
        RaiseChange(2, &dev);
        return;
    }
    if (mem.State == kMemStateKnown) {
        mem.AAddr = 0;
        mem.AEndAddr = mem.Length;
        if (ReadMemSegment(&dev, mem.MemType, 0, mem.DataSize) > 0) return;
    }
    RaiseChange(2, &dev);
    LastMemActive = -1;
}

void TTOLKKernel::MemSegmentReply(TTOLKElement& dev, TTOLKMem& mem, const TTolkRqData& payload, int32_t length,
                                  int32_t rcm, bool linkRead) {
    const bool isTx = mem.MemType == kMemTx;
    if (linkRead && (rcm & 0xFF) == kStatusNoMoreData) {
        const int32_t from = std::clamp(mem.AAddr, 0, mem.ByteCount());
        std::fill(mem.Mem.begin() + from, mem.Mem.end(), FreeFill(mem));
        shortReplies_ = 0;
        MemReadEnd(dev, mem);
        return;
    }
    const int32_t addr = payload[1] << 8 | (payload[2] & 0xF8);
    if (linkRead && addr > mem.AAddr) {
        // The device skipped free space up to the address of its answer.
        const int32_t gapEnd = std::min(addr, mem.ByteCount());
        int32_t from = std::max(mem.AAddr, 0);
        if (isTx && from % kTxBlock != 0 && from < gapEnd) {
            // The rest of a block read in part is unused; its head was read and stays.
            const int32_t block = from - from % kTxBlock;
            const int32_t blockEnd = std::min(block + kTxBlock, gapEnd);
            std::fill(mem.Mem.begin() + from, mem.Mem.begin() + blockEnd, FreeFill(mem));
            dev.UpdateTxRec(block, block + kTxBlock, false, kReadReplyCode, nullptr);
            from = blockEnd;
        }
        for (int32_t a = from; a < gapEnd; a += isTx ? kTxBlock : 1) {
            if (isTx) {
                dev.FillTxRecMem(a, kTxBlock, -1, kFreeBlockID);
                dev.UpdateTxRec(a, a + kTxBlock, false, kReadReplyCode, nullptr);
            } else {
                mem.Mem[static_cast<size_t>(a)] = 0;
            }
        }
    }
    int32_t carried = 0;
    const int32_t want = std::max(0, std::min(SegmentBytes(payload[2] & 7), mem.Length - addr));
    if (length - 3 < want) {
        // A short answer never reaches the image: the segment is read again.
        ShortReplyRetry(dev, mem, addr, payload[2] & 7);
        return;
    }
    shortReplies_ = 0;
    StoreMemSegment(dev, mem, payload, length, carried);
    if (!linkRead) {
        const int32_t used = TolkMemUsageSize(&mem);
        if (mem.AAddr >= used) {
            mem.AEndAddr = used;
            TolkMemCleanUnusedData(&mem);
        }
    }
    // Records start at block boundaries: a segment of half a block brings the block it lies in
    // in line, never a record of its own at the segment's address.
    if (isTx)
        for (int32_t a = addr - addr % kTxBlock; a < addr + carried; a += kTxBlock)
            dev.UpdateTxRec(a, a + kTxBlock, false, rcm, nullptr);
    if (mem.AAddr < mem.AEndAddr && ReadMemSegment(&dev, mem.MemType, mem.AAddr, mem.DataSize) > 0) return;
    MemReadEnd(dev, mem);
}

void TTOLKKernel::MemReadEnd(TTOLKElement& dev, TTOLKMem& mem) {
    mem.AAddr = mem.Length;
    mem.AEndAddr = 0;
    LastMemActive = -1;
    HoldBackUnmetConfigs(dev);
    HoldBackUnmetMemories(dev);
    // A change made before the memory's first read is laid over the device's bytes.
    const TUnreadMeeting meeting =
        MeetUnreadChange(mem.Unread, mem.Mem, SettingsOfMemory(dev, mem.MemType, mem.Unread, mem.Mem));
    // Only a channel's change is written from another's bytes: a memory's are not kept.
    mem.Unread.laidOver.clear();
    mem.State = StateAfterMeeting(dev, meeting);
    if (meeting == TUnreadMeeting::GivenUp) {
        RaiseChange(2, &dev);
        return;
    }
    mem.ReadFault = 0;
    MemTransferDone(dev, mem);
    RaiseChange(2, &dev);
}

// A write answer that echoes fewer bytes than the segment holds does not confirm the write: the
// segment is written again, and after a few such answers the write fails (a memory's at once, a
// link record's is settled by the caller).
TTOLKKernel::TWriteEcho TTOLKKernel::WriteEchoCheck(TTOLKElement& dev, TTOLKMem& mem, const TTolkRqData& payload,
                                                    int32_t length) {
    const int32_t addr = payload[1] << 8 | (payload[2] & 0xF8);
    const int32_t code = payload[2] & 7;
    const int32_t want = std::max(0, std::min(SegmentBytes(code), mem.Length - addr));
    if (length - 3 >= want) {
        shortReplies_ = 0;
        return TWriteEcho::Whole;
    }
    const bool isRecord = mem.MemType == kMemTx && LastRec && (LastRec->State == trsTOWR || LastRec->State == trsTOER);
    if (++shortReplies_ <= kShortRepliesAllowed) {
        const int32_t sent = isRecord ? WriteTxRec(&dev, LastRec, addr - LastRec->Adresa)
                                      : WriteMemSegment(&dev, mem.MemType, addr, code);
        if (sent > 0) return TWriteEcho::WrittenAgain;
    }
    if (isRecord) {
        shortReplies_ = 0;
        mem.WriteFault = kReadFaultShort;
    } else {
        MemWriteFailed(mem, kReadFaultShort);
    }
    return TWriteEcho::Failed;
}

void TTOLKKernel::MemWriteReply(TTOLKElement& dev, TTOLKMem& mem, const TTolkRqData& payload, int32_t length,
                                int32_t rcm) {
    const bool error = (rcm & kStatusError) != 0;
    if (mem.MemType == kMemTx && LastRec && (LastRec->State == trsTOWR || LastRec->State == trsTOER)) {
        TxRecWriteReply(dev, mem, payload, length, rcm);
        return;
    }
    if (mem.State != kMemStateWriting) {
        LastMemActive = -1;
        return;
    }
    // The diagnostic log's commands are no settings of the device: a refused one is read back,
    // which tells the log what the device did.
    const bool command = mem.MemType == kMemDiagLog;
    if (error && command) {
        mem.State = kMemStateKnown;
        LastMemActive = -1;
        ReadMemState(&dev, mem.MemType);
        return;
    }
    if (error) {
        // The device did not take the segment: the change stays to be written, and reading
        // back what the device holds would overwrite it.
        MemWriteFailed(mem, rcm & 0xFF);
        return;
    }
    if (!command && WriteEchoCheck(dev, mem, payload, length) != TWriteEcho::Whole) return;
    int32_t carried = 0;
    StoreMemSegment(dev, mem, payload, length, carried);
    if (mem.AAddr < mem.AEndAddr && WriteMemSegment(&dev, mem.MemType, mem.AAddr, mem.DataSize) > 0) return;
    mem.AAddr = mem.Length;
    mem.AEndAddr = 0;
    MemTransferDone(dev, mem);
    mem.State = kMemStateWriting;
    ReadMemState(&dev, mem.MemType);
}

void TTOLKKernel::TxRecWriteReply(TTOLKElement& dev, TTOLKMem& mem, const TTolkRqData& payload, int32_t length,
                                  int32_t rcm) {
    TTOLKTxRec* rec = LastRec;
    if ((rcm & kStatusError) == 0) {
        const TWriteEcho echo = WriteEchoCheck(dev, mem, payload, length);
        if (echo == TWriteEcho::WrittenAgain) return;
        if (echo == TWriteEcho::Failed) {
            // Given up: the record is settled as refused and stays to be written.
            rcm |= kStatusError;
        } else {
            int32_t carried = 0;
            StoreMemSegment(dev, mem, payload, length, carried);
            if (mem.AAddr < rec->Adresa + rec->Delka && WriteTxRec(&dev, rec, mem.AAddr - rec->Adresa) > 0) return;
        }
    } else {
        mem.WriteFault = rcm & 0xFF;
    }
    // Settling may free the record: only the one after it is kept.
    LastRec = nullptr;
    TTOLKTxRec* next = dev.UpdateTxRec(rec->Adresa, rec->Adresa + rec->Delka, true, rcm, rec);
    ProcessOnMemDataNextTx(&dev, next);
}

void TTOLKKernel::TxRecEraseReply(TTOLKElement& dev, int32_t addr, int32_t rcm) {
    TTOLKTxRec* rec = LastRec;
    if (!rec || rec->Prvek != &dev || rec->Adresa != addr) {
        LastMemActive = -1;
        return;
    }
    LastRec = nullptr;
    TTOLKTxRec* from = nullptr;
    if ((rcm & kStatusError) == 0) {
        from = dev.UpdateTxRec(addr, addr + rec->Delka, true, rcm, rec);
    } else {
        if (rec->State == trsTOER) dev.UpdateTxRec(addr, addr + rec->Delka, false, rcm, rec);
        from = dev.GetTxRecByAddr(addr, true, nullptr);
    }
    ProcessOnMemDataNextTx(&dev, from);
}

// ---- end of a transfer ----

namespace {

bool EditedState(int32_t state) { return state == 16 || state == 32 || state == 64 || state == 128; }

void TakeObjectConfigs(TTOLKElement& dev, const TTOLKMem& mem) {
    const int32_t n = dev.ObjNum;
    const int32_t limit = std::min(mem.Length, mem.ByteCount());
    int32_t total = n;
    for (int32_t i = 0; i < n && i < limit; ++i) total += mem.Mem[static_cast<size_t>(i)];
    if (n > limit || total > limit) return;
    int32_t pos = n;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t size = mem.Mem[static_cast<size_t>(i)];
        TTOLKObject* obj = dev.ObjectOfIndex(i);
        // A change made before the configuration was ever read is held aside to be laid over
        // the device's bytes; any other edit stands.
        const bool layChange = obj && size > 0 && ReadLaysConfigChange(*obj) &&
                               HoldAsideForRead(obj->ConfigUnread, obj->MemConfig, obj->MemConfigState);
        if (obj && size > 0 && (layChange || !EditedState(obj->MemConfigState))) {
            // A record is its length byte and that many configuration bytes, within its size.
            const int32_t k = std::min<int32_t>(mem.Mem[static_cast<size_t>(pos)], size - 1);
            obj->MemConfig.assign(mem.Mem.begin() + pos + 1, mem.Mem.begin() + pos + 1 + k);
            obj->ConfigTaken = true;
            // A change made before the configuration's first read is laid over the device's.
            const TUnreadMeeting meeting = MeetUnreadChange(obj->ConfigUnread, obj->MemConfig, SettingsOfConfig(*obj));
            if (!obj->MemConfig.empty()) obj->ObjType = obj->MemConfig[0];
            obj->MemConfigState = TTOLKKernel::StateAfterMeeting(dev, meeting);
        }
        pos += size;
    }
}

constexpr int32_t kScenes = 16;
constexpr uint32_t kSceneStart = 0x01FFFFFF;

void TakeScenes(TTOLKElement& dev, const TTOLKMem& mem) {
    const int32_t n = dev.ObjNum;
    const int32_t limit = std::min(mem.Length, mem.ByteCount());
    if (n > limit) return;
    int32_t row = 0;
    for (int32_t i = 0; i < n; ++i) row += mem.Mem[static_cast<size_t>(i)];
    if (n + kScenes * row > limit) return;
    int32_t column = n;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t size = mem.Mem[static_cast<size_t>(i)];
        TTOLKObject* obj = dev.ObjectOfIndex(i);
        if (obj) {
            if (obj->SceneNum != kScenes || obj->SceneRecSize != size || obj->Scene.size() != kScenes) {
                obj->SceneNum = kScenes;
                obj->SceneRecSize = size;
                obj->Scene.assign(kScenes, kSceneStart);
            }
            for (int32_t j = 0; j < kScenes; ++j) {
                uint32_t& scene = obj->Scene[static_cast<size_t>(j)];
                if (EditedState(static_cast<int32_t>(scene >> 24))) continue;
                uint32_t value = 0xFFFFFF;
                for (int32_t b = 0; b < size; ++b)
                    value = (value << 8 | mem.Mem[static_cast<size_t>(column + j * row + b)]) & 0xFFFFFF;
                scene = 8u << 24 | value;
            }
        }
        column += size;
    }
}

}  // namespace

void TTOLKKernel::MemTransferDone(TTOLKElement& dev, TTOLKMem& mem) {
    mem.ReadDate = Ctx().clock().Now();
    // Read or written: the bytes are the device's now (a plan written is the device's too).
    mem.Unread.Forget();
    dev.CheckAdvanceFnc(21, mem.MemType);
    switch (mem.MemType) {
    case kMemBase:
        dev.BaseMemNumbersUpdate();
        dev.GetFWParams(true);
        break;
    case kMemOBJ:
        TakeObjectConfigs(dev, mem);
        RaiseChange(3, &dev);
        break;
    case kMemOBJName: dev.UpdateUmisteni(); break;
    case kMemScene:
        TakeScenes(dev, mem);
        RaiseChange(3, &dev);
        break;
    case kMemTx:
        dev.UpdateTxRecMem(mem.Length, kReadReplyCode);
        dev.TxMemStrategy = tmsNone;
        break;
    default: break;
    }
    dev.GetFWParams(true);
}
