// The element's link memory: the records of the Tx memory image in 16-byte blocks, the
// list of link record objects that mirrors them, allocation, deletion and the write plan.
#include <algorithm>
#include <array>
#include <cstring>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"

namespace {

constexpr int32_t kBlock = 16;
constexpr int32_t kMaxRecord = 64;
// FillTxRecMem writes this as the first three bytes 02 00 00, the pattern AnalyseTxRecMem
// recognises as a deleted record.
constexpr int32_t kDeletionMark = 0x020000;
constexpr int32_t kFreeFill = 0xFFFFFF;
// Neither -2, which makes FillTxRecMem take the value from the image, nor above zero, which makes
// it put one back, so the fill leaves no in-device value behind.
constexpr int32_t kNoMarker = -200;

// Block classes of AnalyseTxRecMem.
constexpr int32_t kClassOutside = 0xFF0;
// A class shares its number with a block count of 1 to 4 in the low four bits. This flag lies
// above 0xF0, so a switch on c & 0xF0 ignores it.
constexpr int32_t kClassDirty = 0x800;
constexpr int32_t kClassDeleted = 0x10;
constexpr int32_t kClassEmpty = 0x20;
constexpr int32_t kClassUsed = 0x30;
constexpr int32_t kClassOrphan = 0x880;

bool IsDeleteState(int32_t s) { return s == trsDELE || s == trsTOER; }
bool IsWriteState(int32_t s) { return s == trsNEWx || s == trsEDIT || s == trsTOWR; }

// The reply codes of a link-memory read.
bool IsReadReply(int32_t rRCM) {
    if (rRCM <= 0) return true;
    // The mask drops bit 0x1000 and the low seven bits, so 0x4705 and 0x5705 both reduce to
    // 0x4700.
    const int32_t code = rRCM & 0xEF80;
    return (rRCM & 0xF00) == 0x700 && (code == 0x4700 || code == 0x6700 || code == 0xE700);
}

constexpr std::array<uint8_t, kBlock> kFreeBlock = [] {
    std::array<uint8_t, kBlock> block{};
    block.fill(0xFF);
    return block;
}();

bool IsFreeBlock(const uint8_t* block) { return std::memcmp(block, kFreeBlock.data(), kBlock) == 0; }

// The program holds the link memory as the device does: it was read once, or is read,
// changed or being written now.
bool HoldsReadImage(const TTOLKMem& mem) {
    return mem.ReadDate != 0 || mem.State == msRead || mem.State == msChange || mem.State == msToWrite ||
           mem.State == msWriting;
}

}  // namespace

// Classifies the block that holds AAddr from its first byte and counts the blocks belonging to it.
// An AEndAddr of -2 limits the look to that one block, and other negative values mean the end of
// the image. It changes nothing, so the caller has to bring the record list into line.
int32_t TTOLKElement::AnalyseTxRecMem(int32_t AAddr, int32_t AEndAddr) const {
    const auto& mem = MemTx.Mem;
    const int32_t size = static_cast<int32_t>(mem.size());
    if (AAddr < 0) return kClassOutside;
    const int32_t a = AAddr & ~(kBlock - 1);
    if (a >= size) return kClassOutside;
    int32_t end = AEndAddr == -2 ? a + kBlock : AEndAddr;
    if (end < 0 || end > size) end = size;
    // Four blocks at most, which keeps the count within the low four bits of the result.
    end = std::min(end, a + kMaxRecord);
    auto byte = [&mem](int32_t i) { return mem[static_cast<size_t>(i)]; };
    const uint8_t head = byte(a);
    if (head == 0xFF) {
        // Compared a block at a time.
        int32_t blocks = 0;
        for (int32_t b = a; b < end; b += kBlock) {
            const bool whole = b + kBlock <= end;
            const bool free = whole ? std::memcmp(mem.data() + b, kFreeBlock.data(), kBlock) == 0
                                    : std::memcmp(mem.data() + b, kFreeBlock.data(), static_cast<size_t>(end - b)) == 0;
            if (!free) break;
            ++blocks;
        }
        // A block that starts with 0xFF but is not filled with it counts as dirty and gives 0x801;
        // three free blocks in a row give 3.
        return blocks == 0 ? kClassDirty | 1 : blocks;
    }
    // A record runs over the following blocks that start with 1.
    int32_t blocks = 1;
    while (a + blocks * kBlock < end && byte(a + blocks * kBlock) == 1) ++blocks;
    // A leading 1 marks a continuation, so a record cannot begin here and the blocks lack their
    // head.
    if (head == 1) return kClassOrphan + blocks;
    if (head == 0) {
        const int32_t recEnd = std::min(a + blocks * kBlock, size);
        bool clean = true;
        for (int32_t i = a + 1; i < recEnd && clean; ++i) clean = byte(i) == 0;
        return (clean ? 0 : kClassDirty) + kClassEmpty + blocks;
    }
    // For example, a head of 5 followed by one block starting with 1 gives 0x32, while 02 00 00 in
    // the same place gives 0x12.
    const bool deleted = head == 2 && a + 2 < size && byte(a + 1) == 0 && byte(a + 2) == 0;
    return (deleted ? kClassDeleted : kClassUsed) + blocks;
}

// Each record owns its successor through Dalsi and points back through Predchozi without owning.
// The old successor has to move into rec before the link is overwritten, or the rest of the list
// would be destroyed. A null prev puts rec at the head.
TTOLKTxRec* TTOLKElement::LinkTxRecAfter(std::unique_ptr<TTOLKTxRec> rec, TTOLKTxRec* prev) {
    std::unique_ptr<TTOLKTxRec>& link = prev ? prev->Dalsi : PrvniTx;
    rec->Dalsi = std::move(link);
    if (rec->Dalsi) rec->Dalsi->Predchozi = rec.get();
    rec->Predchozi = prev;
    link = std::move(rec);
    return link.get();
}

// Creates the record at AAddr or updates the one already starting there, keeping the list in
// ascending address order. A negative nRecLen or nState is filled in from what the image holds.
// Returns null for an address outside the memory or on a continuation block of an earlier record.
TTOLKTxRec* TTOLKElement::AddTxRec(int32_t AAddr, int32_t nRecLen, int32_t nState, TTOLKTxRec* nPrevTxRec) {
    if (AAddr < 0 || AAddr >= MemTx.Length) return nullptr;
    // Addresses are rounded to 8 here while the rest of the link memory works in 16-byte blocks.
    AAddr &= ~7;
    // nPrevTxRec is a shortcut for the walk and is used if it belongs to this element and starts
    // below AAddr; otherwise the walk begins at the head.
    TTOLKTxRec* start = nPrevTxRec && nPrevTxRec->Prvek == this && nPrevTxRec->Adresa < AAddr ? nPrevTxRec
                                                                                              : PrvniTx.get();
    TTOLKTxRec* before = nullptr;
    for (TTOLKTxRec* r = start; r && r->Adresa < AAddr; r = r->Next()) {
        if (r->Adresa + r->Delka > AAddr) {
            if (static_cast<size_t>(AAddr) < MemTx.Mem.size() && MemTx.Mem[static_cast<size_t>(AAddr)] == 1)
                return nullptr;  // a continuation block belongs to the record before it
            // The earlier record gives up its tail: one at 0 with 48 bytes shrinks to 32 when a
            // record is added at 32.
            r->Delka = AAddr - r->Adresa;
        }
        before = r;
    }
    TTOLKTxRec* at = before ? before->Next() : PrvniTx.get();
    TTOLKTxRec* rec = at && at->Adresa == AAddr ? at : nullptr;
    std::unique_ptr<TTOLKTxRec> fresh;
    if (!rec) {
        fresh = std::make_unique<TTOLKTxRec>();
        rec = fresh.get();
        rec->Delka = kBlock;
    }
    rec->Prvek = this;
    rec->TxMem = &MemTx;
    rec->Adresa = AAddr;
    if (nRecLen < 0 || nState < 0) {
        const int32_t c = AnalyseTxRecMem(AAddr, -1);
        int32_t length = (c & 0xF) * kBlock;
        if (length == 0) length = kBlock;
        int32_t state = trsFREE;
        const int32_t cls = c & 0xFF0;
        // Free and dirty areas are taken one block at a time. Orphans carry the dirty bit too, but
        // get their full count back in the branch below.
        if (c <= 4 || (c & kClassDirty)) length = kBlock;
        if (cls == kClassDeleted || cls == (kClassDirty | kClassDeleted)) {
            state = trsDELE;
        } else if (cls == kClassUsed || cls == 0x40 || cls == 0x80 || cls == 0x830 || cls == 0x840 ||
                   cls == kClassOrphan) {
            state = trsREAD;
            length = std::max((c & 0xF) * kBlock, kBlock);
        }
        if (nRecLen < 0) nRecLen = length;
        if (nState < 0) nState = state;
    }
    // A length that would run past the image falls back to a single block.
    rec->Delka = static_cast<size_t>(AAddr) + static_cast<size_t>(nRecLen) > MemTx.Mem.size() ? kBlock : nRecLen;
    rec->State = nState;
    // A new record joins the list once its fields are set; a reused one is already in its place.
    if (fresh) LinkTxRecAfter(std::move(fresh), before);
    return rec;
}

// Writes a record skeleton over whole blocks: the three bytes of nFillID, high byte first, then
// zeros, with a 1 at the start of each following block. With kDeletionMark over 32 bytes this
// gives 02 00 00, zeros, and 1 at offset 16. kFreeFill sets all the bytes to 0xFF instead. A
// length below one block does nothing.
void TTOLKElement::FillTxRecMem(int32_t AAddr, int32_t ALength, int32_t nInDevice, int32_t nFillID) {
    if (ALength < kBlock || AAddr < 0) return;
    auto& mem = MemTx.Mem;
    const int32_t start = AAddr & ~(kBlock - 1);
    const int32_t end = std::min(start + (ALength & 0xF0), static_cast<int32_t>(mem.size()));
    if (start >= end) return;
    // Taken before the loop, which overwrites the bytes it is derived from.
    if (nInDevice == -2) nInDevice = TTOLKTxRec::CreateInDeviceValue(&mem, start);
    const bool free = nFillID == kFreeFill;
    for (int32_t i = start; i < end; ++i) {
        const int32_t offset = i - start;
        uint8_t value = free ? 0xFF : (offset % kBlock == 0 && offset > 0 ? 1 : 0);
        if (offset < 3) value = static_cast<uint8_t>(nFillID >> (8 * (2 - offset)));
        mem[static_cast<size_t>(i)] = value;
    }
    // The loop has just cleared the block, so a known in-device value is put back last; a freed
    // block keeps none.
    if (!free && nInDevice > 0) TTOLKTxRec::RestoreInDeviceValue(&mem, start, nInDevice);
}

// Unlinks and destroys TxRec and returns the record that followed it, or null. The caller's
// pointer is dead afterwards. DataDelete also frees the bytes in the image; without it they stay
// as they are.
TTOLKTxRec* TTOLKElement::DeleteTxRec(TTOLKTxRec* TxRec, bool DataDelete) {
    if (!TxRec || TxRec->Prvek != this) return nullptr;
    if (DataDelete && TxRec->Adresa >= 0) {
        auto& mem = MemTx.Mem;
        const size_t end = std::min(mem.size(), static_cast<size_t>(TxRec->Adresa + TxRec->Delka));
        for (size_t i = static_cast<size_t>(TxRec->Adresa); i < end; ++i) mem[i] = 0xFF;
    }
    std::unique_ptr<TTOLKTxRec>& link = TxRec->Predchozi ? TxRec->Predchozi->Dalsi : PrvniTx;
    std::unique_ptr<TTOLKTxRec> self = std::move(link);
    // The successor is detached first, so destroying self at the end of the method does not take
    // the rest of the list along.
    std::unique_ptr<TTOLKTxRec> next = std::move(self->Dalsi);
    if (next) next->Predchozi = self->Predchozi;
    link = std::move(next);
    self->Init();
    return link.get();
}

// Cuts a deleted record to its first keep bytes and turns the tail into deleted records of one
// block each. A 64-byte record with keep 16 leaves further records at offsets 16, 32 and 48, which
// can then be reused one by one.
void TTOLKElement::SplitDeletedBlocks(TTOLKTxRec& rec, int32_t keep) {
    const int32_t oldEnd = rec.Adresa + rec.Delka;
    rec.Delka = keep;
    FillTxRecMem(rec.Adresa, keep, rec.InDevice, kDeletionMark);
    TTOLKTxRec* prev = &rec;
    for (int32_t addr = rec.Adresa + keep; addr < oldEnd; addr += kBlock) {
        // The mark replaces the leading 1 of a former continuation block, so the block can stand
        // as a record of its own.
        FillTxRecMem(addr, kBlock, -2, kDeletionMark);
        TTOLKTxRec* part = AddTxRec(addr, kBlock, trsDELE, prev);
        if (!part) break;
        part->SetInDevice(-2);
        prev = part;
    }
}

// Rewrites the deletion mark of a deleted record and, when nRecLen is shorter, splits off the
// rest. A state of trsTOER falls back to trsDELE, so callers that want trsTOER must set it after
// this call. Records in other states come back untouched.
TTOLKTxRec* TTOLKElement::FixDeleteTxRec(TTOLKTxRec* TxRec, int32_t nRecLen) {
    if (!TxRec || TxRec->Prvek != this) return TxRec;
    if (TxRec->State == trsTOER) TxRec->State = trsDELE;
    if (TxRec->State != trsDELE) return TxRec;
    if (nRecLen == -1) nRecLen = TxRec->Delka;
    nRecLen = std::max(nRecLen, kBlock);
    // Derived while the old bytes are still in the image, since the fill below destroys them.
    if (TxRec->InDevice < 0) TxRec->InDevice = std::max(TTOLKTxRec::CreateInDeviceValue(&MemTx.Mem, TxRec->Adresa), 0);
    // Rounded down to whole blocks: 32 asked of a 64-byte record keeps 32 and splits off two
    // records. Zero means the record is shorter than a block, and then it is not split.
    const int32_t keep = std::min(TxRec->Delka, nRecLen) & ~(kBlock - 1);
    if (keep >= TxRec->Delka || keep == 0) FillTxRecMem(TxRec->Adresa, TxRec->Delka, TxRec->InDevice, kDeletionMark);
    else SplitDeletedBlocks(*TxRec, keep);
    return TxRec;
}

// Finds room by first fit and returns a trsNEWx record whose first three bytes are nSensID, or
// null when there is no room. The front of the memory is tried first, then along the list either a
// deleted record that is long enough or the gap behind a record, whichever comes first.
TTOLKTxRec* TTOLKElement::NewTxRec(int32_t ALength, int32_t nSensID) {
    if (!TxMemAble() || ALength <= 0) return nullptr;
    int32_t place = -1;
    TTOLKTxRec* reuse = nullptr;
    if (!PrvniTx || PrvniTx->Adresa >= ALength) {
        place = 0;
    } else {
        for (TTOLKTxRec* r = PrvniTx.get(); r && place < 0 && !reuse; r = r->Next()) {
            // With a used record at 0 and a deleted one at 16, both of 16 bytes, a request for 32
            // passes both and lands at 32, behind the last record. Whether that still fits is
            // checked further down.
            if (r->State == trsDELE && r->Delka >= ALength) reuse = r;
            else if (!r->Next() || r->Next()->Adresa - r->NextAddres() >= ALength) place = r->NextAddres();
        }
    }
    if (reuse) {
        // The unused tail is split off first and stays deleted; the fill then covers just the
        // shortened record.
        FixDeleteTxRec(reuse, ALength);
        FillTxRecMem(reuse->Adresa, reuse->Delka, kNoMarker, nSensID);
        reuse->State = trsNEWx;
        return reuse;
    }
    // The record must fit both the memory's length and the bytes the image holds.
    const int32_t limit = std::min(MemTx.Length, static_cast<int32_t>(MemTx.Mem.size()));
    if (place < 0 || place + ALength > limit) return nullptr;
    FillTxRecMem(place, ALength, kNoMarker, nSensID);
    return AddTxRec(place, ALength, trsNEWx, nullptr);
}

// Relies on the ascending order of the list: the walk stops at the first record at or beyond
// AAddr.
TTOLKTxRec* TTOLKElement::GetTxRecBeforeAddr(int32_t AAddr) const {
    TTOLKTxRec* before = nullptr;
    for (TTOLKTxRec* r = PrvniTx.get(); r && r->Adresa < AAddr; r = r->Next()) before = r;
    return before;
}

// Looks for a record starting exactly at AAddr. With bNext a miss gives the first record behind
// that address instead, or null at the end of the list. aPrevTxRec shortens the walk as long as it
// is this element's and does not start beyond AAddr.
TTOLKTxRec* TTOLKElement::GetTxRecByAddr(int32_t AAddr, bool bNext, const TTOLKTxRec* aPrevTxRec) const {
    TTOLKTxRec* r = aPrevTxRec && aPrevTxRec->Prvek == this && aPrevTxRec->Adresa <= AAddr
                        ? const_cast<TTOLKTxRec*>(aPrevTxRec)
                        : PrvniTx.get();
    while (r && r->Adresa < AAddr) r = r->Next();
    if (r && r->Adresa == AAddr) return r;
    return bNext ? r : nullptr;
}

// Common ending of the cases that leave no record at AAddr; the following record is returned if
// the caller asked for it.
TTOLKTxRec* TTOLKElement::RemoveTxRecResult(TTOLKTxRec* rec, bool DataDelete, bool bNext, int32_t AAddr) {
    TTOLKTxRec* next = rec ? DeleteTxRec(rec, DataDelete) : GetTxRecByAddr(AAddr, true, nullptr);
    return bNext ? next : nullptr;
}

// Brings the record at one address into line with a device reply. After a read the image decides:
// it is analysed and the record created, changed or removed. After other replies the code in rRCM
// decides the record's new state. With bNext the following record is returned in place of the
// affected one.
TTOLKTxRec* TTOLKElement::UpdateTxRec(int32_t AAddr, int32_t AEndAddr, bool bNext, int32_t rRCM,
                                      TTOLKTxRec* ATxRec) {
    if (!TxMemAble()) return nullptr;
    // Records start at block boundaries: an address inside a block stands for that block, never
    // for a record of its own (half a block arrives alone when a device reads in 8-byte segments).
    if (AAddr > 0) AAddr -= AAddr % kBlock;
    const int32_t size = static_cast<int32_t>(MemTx.Mem.size());
    if (AEndAddr == -1 || AEndAddr > MemTx.Length) AEndAddr = size;
    TTOLKTxRec* rec = GetTxRecByAddr(AAddr, false, ATxRec);
    auto result = [bNext](TTOLKTxRec* r) { return bNext && r ? r->Next() : r; };
    if (IsReadReply(rRCM)) {
        const int32_t c = AnalyseTxRecMem(AAddr, AEndAddr);
        const int32_t n = (c & 0xF) * kBlock;
        // The mask strips the dirty flag, so 0x801 is handled as free and 0x822 as empty.
        switch (c & 0xF0) {
        case 0x00:
        // The bytes are left alone here, because the image has just been read and holds what the
        // device holds.
        case kClassEmpty: return RemoveTxRecResult(rec, false, bNext, AAddr);
        case kClassDeleted:
            if (rec) {
                rec->State = trsDELE;
            } else if ((rec = AddTxRec(AAddr, n, trsDELE, ATxRec))) {
                rec->SetInDevice(-2);
            }
            return result(rec);
        case kClassUsed:
        case 0x40:
            if (rec) {
                rec->State = trsREAD;
                rec->Delka = n;
            } else {
                rec = AddTxRec(AAddr, n, trsREAD, ATxRec);
            }
            if (rec) rec->SetInDevice(-2);
            return result(rec);
        case 0x80: {
            if (rec) DeleteTxRec(rec, false);
            // Looked up after the deletion, so it cannot be the record just destroyed.
            TTOLKTxRec* before = GetTxRecBeforeAddr(AAddr);
            // An orphan continuation joins the record it adjoins, as long as that stays a record.
            if (before && before->NextAddres() >= AAddr && AAddr + n - before->Adresa <= kMaxRecord) {
                // For example, a record of 16 bytes at 0 and an orphan of 32 bytes at 16 become
                // one record of 48 bytes.
                before->Delka = AAddr + n - before->Adresa;
                before->State = trsREAD;
                before->SetInDevice(-2);
                return result(before);
            }
            rec = AddTxRec(AAddr, n, trsREAD, before);
            if (rec) rec->SetInDevice(-2);
            return result(rec);
        }
        default: return RemoveTxRecResult(rec, false, bNext, AAddr);
        }
    }
    // Codes outside the 0x700 group leave the record as it is.
    if ((rRCM & 0xF00) != 0x700) return result(rec);
    const int32_t code = rRCM & 0xEF80;
    if (code == 0x8700) {
        // Without a record the block itself is freed; with one, the deletion below overwrites all
        // its bytes with 0xFF.
        if (!rec) FillTxRecMem(AAddr, kBlock, kNoMarker, kFreeFill);
        return RemoveTxRecResult(rec, true, bNext, AAddr);
    }
    if (!rec) return nullptr;
    // Must come before the general 0x8780 branch, which 0x878D would also satisfy. The record ends
    // as trsTOER instead of trsDELE and has 0x40 set in InDevice.
    if (code == 0x8780 && (rRCM & 0xEFFF) == 0x878D) {
        rec->SetLocked(true);
        rec->SetInDevice(-2);
        FillTxRecMem(rec->Adresa, rec->Delka, rec->InDevice, kDeletionMark);
        if (rec->InDevice < 0) rec->InDevice = 0x40;
        rec->InDevice |= 0x40;
        rec->State = trsTOER;
    } else if (code == 0x8780) {
        if (rec->InDevice < 0) rec->InDevice = 0x40;
        FillTxRecMem(rec->Adresa, rec->Delka, rec->InDevice, kDeletionMark);
        rec->State = trsDELE;
    } else if (code == 0xE780) {
        // A pending deletion stays a deletion and anything else becomes an edit, so the next
        // msToWrite request counts the record again.
        rec->State = IsDeleteState(rec->State) ? trsDELE : trsEDIT;
    }
    return result(rec);
}

// Runs UpdateTxRec along the memory from address 0 and returns how many records it met. An
// AEndAddr that is negative or past the memory covers the full length.
int32_t TTOLKElement::UpdateTxRecMem(int32_t AEndAddr, int32_t rRCM) {
    if (!TxMemAble()) return 0;
    const int32_t end = AEndAddr >= 0 && AEndAddr < MemTx.Length ? AEndAddr : MemTx.Length;
    const int32_t recEnd = AEndAddr == -2 ? -1 : AEndAddr;
    int32_t count = 0;
    TTOLKTxRec* prev = nullptr;
    const bool wholeRead = recEnd == -1 && IsReadReply(rRCM);
    const int32_t size = static_cast<int32_t>(MemTx.Mem.size());
    for (int32_t addr = 0; addr < end;) {
        // A free block where no record starts changes nothing: runs of them are passed over
        // without analysing the blocks behind them, as most of a device's link memory is free.
        if (wholeRead) {
            // A free block where a record does start ends the run, so that UpdateTxRec gets to
            // remove that outdated record.
            const TTOLKTxRec* next = GetTxRecByAddr(addr, true, prev);
            const int32_t from = addr;
            while (addr < end && addr + kBlock <= size && IsFreeBlock(MemTx.Mem.data() + addr) &&
                   !(next && next->Adresa == addr)) {
                addr += kBlock;
                while (next && next->Adresa < addr) next = next->Next();
            }
            if (addr != from) continue;
        }
        TTOLKTxRec* rec = UpdateTxRec(addr, recEnd, false, rRCM, prev);
        if (rec) {
            // An orphan joined to the previous record returns that same record, which must not be
            // counted twice.
            if (rec != prev) ++count;
            prev = rec;
            // Moves on by at least one block even when the record ends sooner, so the loop always
            // finishes.
            addr = std::max(rec->NextAddres(), addr + kBlock);
        } else {
            addr += kBlock;
        }
    }
    return count;
}

// Prepares the records and the memory range for the state asked for, then returns the combined
// state bits of all records. A negative NewState only queries them. States not handled below
// change nothing.
int32_t TTOLKElement::SetTxRecMemState(int32_t NewState, int32_t APrefered) {
    if (!TxMemAble()) return 0;
    auto memStates = [this] {
        int32_t bits = 0;
        for (const TTOLKTxRec* r = PrvniTx.get(); r; r = r->Next()) bits |= r->GetStateAsMemState();
        return bits;
    };
    if (NewState < 0) return memStates();
    int32_t deleted = 0;
    int32_t written = 0;
    for (const TTOLKTxRec* r = PrvniTx.get(); r; r = r->Next()) {
        if (IsDeleteState(r->State)) ++deleted;
        if (IsWriteState(r->State)) ++written;
    }
    auto wholeRange = [this] {
        MemTx.AAddr = 0;
        MemTx.AEndAddr = MemTx.Length;
    };
    int32_t strategy = tmsNone;
    switch (NewState) {
    case 1:
        for (TTOLKTxRec* r = PrvniTx.get(); r; r = r->Next()) {
            // Writes and deletions already scheduled go back to merely pending, so none is lost
            // when the memory is read again.
            if (r->State == trsTOWR) r->State = trsEDIT;
            if (r->State == trsTOER) r->State = trsDELE;
        }
        TxMemStrategy = tmsS2AllRead;
        wholeRange();
        MemTx.State = msPresent;
        return memStates();
    case msChange:
        for (TTOLKTxRec* r = PrvniTx.get(); r; r = r->Next()) {
            if (r->State == trsNEWx || r->State == trsREAD || r->State == trsTOWR) r->State = trsEDIT;
            if (r->State == trsTOER) r->State = trsDELE;
        }
        TxMemStrategy = tmsNone;
        // The new range begins where the last one ended, so AEndAddr has to be read before it is
        // moved to the full length.
        MemTx.AAddr = MemTx.AEndAddr;
        MemTx.AEndAddr = MemTx.Length;
        MemTx.State = msChange;
        return memStates();
    case 0xFFFF:
        // Steps back from a running transfer to the state before it and leaves the records alone.
        if (MemTx.State == msWriting) MemTx.State = msToWrite;
        else if (MemTx.State == msReading) MemTx.State = msPresent;
        return memStates();
    case msToWrite:
        if (deleted + written == 0) return memStates();
        // These two values leave the choice to this method, which stays with tmsS4AllWrite once
        // that is in use. Any other APrefered is taken as given.
        if (APrefered == tmsNone || APrefered == tmsS1RecWrite) {
            strategy = deleted + written > MemTx.Length / 2 || TxMemStrategy == tmsS4AllWrite ? tmsS4AllWrite
                                                                                              : tmsS2RecWrite;
        } else {
            strategy = APrefered;
        }
        break;
    case msWrite:
        // A link memory never read holds nothing of the device's: written whole it would erase
        // the device's links, and it would count as a write pending where there is none.
        if (!HoldsReadImage(MemTx)) return memStates();
        strategy = tmsS4AllWrite;
        break;
    default: return memStates();
    }
    if (strategy == tmsS1RecWrite || strategy == tmsS2RecWrite) {
        for (TTOLKTxRec* r = PrvniTx.get(); r; r = r->Next()) {
            if (IsDeleteState(r->State)) {
                // Passing -1 keeps the full length, so no records are split off while the loop
                // runs. trsTOER follows afterwards because the call resets it to trsDELE.
                FixDeleteTxRec(r, -1);
                r->State = trsTOER;
            } else if (IsWriteState(r->State)) {
                r->State = trsTOWR;
            }
        }
        TxMemStrategy = static_cast<TTxMemStrategy>(strategy);
    } else if (strategy == tmsS4AllWrite) {
        for (TTOLKTxRec* r = PrvniTx.get(); r; r = r->Next()) {
            if (IsDeleteState(r->State)) {
                FixDeleteTxRec(r, -1);
                // When the whole image is written, records are not scheduled singly: deletions
                // stay trsDELE with their marks in the image, and edits stay trsEDIT.
                r->State = trsDELE;
            } else if (r->State == trsEDIT || r->State == trsTOWR) {
                r->State = trsEDIT;
            }
        }
        TxMemStrategy = tmsS4AllWrite;
        wholeRange();
        MemTx.State = msToWrite;
    }
    return memStates();
}

// Returns -2 for a record that is not this element's, -1 for a locked one whose deletion was not
// allowed or confirmed, 0 when the record was removed at once, and 1 when it was marked and awaits
// writing.
int32_t TTOLKElement::DeleteSens(TTOLKTxRec* delTxRec, bool bDeleteLocked, bool bConfirmLocked, bool bDelPair) {
    if (!delTxRec || delTxRec->Prvek != this) return -2;
    if (delTxRec->GetLocked() && !bDeleteLocked) {
        const bool confirmed =
            bConfirmLocked && Ctx().messagePort().ShowMessage(MessageRequestFromFlags(
                                  LngText(nullptr, "Messages/DelLockSens"), LngText(nullptr, "ControlTab/DeleteButton"),
                                  MB_YESNO | MB_ICONQUESTION)) == mrYes;
        if (!confirmed) return -1;
    }
    // A record of message type 15 can have a partner in the device it points to. The partner
    // points back to this ID with the low six bits of bytes 4 and 5 swapped: 1 and 2 here match 2
    // and 1 there.
    if (bDelPair && delTxRec->GetMsgType() == 15) {
        const uint8_t* d = delTxRec->Data();
        TTOLKElements* list = ProjectElements();
        TTOLKObject* pairObj = list ? list->SearchID(delTxRec->GetID(), laAny) : nullptr;
        TTOLKElement* pairDevice = pairObj ? pairObj->Parent : nullptr;
        if (d && pairDevice) {
            for (TTOLKTxRec* r = pairDevice->PrvniTx.get(); r; r = r->Next()) {
                const uint8_t* p = r->Data();
                if (p && r != delTxRec && r->GetID() == ID && r->GetMsgType() == 15 && (p[5] & 0x3F) == (d[4] & 0x3F) &&
                    (p[4] & 0x3F) == (d[5] & 0x3F)) {
                    // bDelPair is false so that the partner does not come back for this record.
                    // The loop must end after the call, which may have destroyed r.
                    pairDevice->DeleteSens(r, bDeleteLocked, bConfirmLocked, false);
                    break;
                }
            }
        }
    }
    // Nothing in the device has to be erased, so the record and its bytes go immediately.
    if (delTxRec->State == trsNEWx && !delTxRec->ExistInDevice()) {
        DeleteTxRec(delTxRec, true);
        return 0;
    }
    FillTxRecMem(delTxRec->Adresa, delTxRec->Delka, delTxRec->InDevice, kDeletionMark);
    delTxRec->State = trsDELE;
    return 1;
}

// Copies srcTxRec into a newly allocated record, or makes an enabled one-block record for nSensID
// when there is no source. A positive nSensID replaces the copied ID. Returns null without link
// memory or room, or with neither a source nor an ID.
TTOLKTxRec* TTOLKElement::NewCloneSens(const TTOLKTxRec* srcTxRec, int32_t nSensID, int32_t /*nState*/) {
    if (!TxMemAble() || (!srcTxRec && nSensID <= 0)) return nullptr;
    TTOLKTxRec* rec = NewTxRec(srcTxRec ? srcTxRec->Delka : kBlock, 0);
    if (!rec) return nullptr;
    const uint8_t* src = srcTxRec ? srcTxRec->Data() : nullptr;
    uint8_t* dst = rec->Data();
    // The shorter of the two lengths bounds the copy, so neither record is overrun.
    if (src && dst) std::copy(src, src + std::min(srcTxRec->Delka, rec->Delka), dst);
    if (!srcTxRec) rec->SetEnabled(true);
    if (nSensID > 0) rec->SetID(nSensID);
    rec->State = trsEDIT;
    return rec;
}

// Allocates one block, lets the input's parent, or this element if it has none, fill in the data,
// then overrides fixed bytes. The order matters, as the overrides have to win.
TTOLKTxRec* TTOLKElement::NewRetr(TTOLKObject* Vstup) {
    TTOLKTxRec* rec = NewTxRec(kBlock, 0);
    if (!rec) return nullptr;
    if (Vstup) (Vstup->Parent ? Vstup->Parent : this)->ZapisSnimacData(Vstup, rec);
    if (uint8_t* d = rec->Data()) {
        // Sets 0x80 and clears 0x30, so 0x35 becomes 0x85.
        d[3] = static_cast<uint8_t>((d[3] | 0x80) & ~0x30);
        d[7] = 0;
        d[8] = 1;
        std::fill(d + 9, d + 16, 0);
    }
    rec->State = trsNEWx;
    return rec;
}

TTOLKTxRec* TTOLKElement::NewPri(TTOLKObject* Vstup) {
    TTOLKTxRec* rec = NewTxRec(kBlock, 0);
    if (!rec) return nullptr;
    if (Vstup) (Vstup->Parent ? Vstup->Parent : this)->ZapisSnimacData(Vstup, rec);
    if (uint8_t* d = rec->Data()) {
        // Unlike in NewRetr, the bits 0x30 survive: 0x35 becomes 0xB5.
        d[3] |= 0x80;
        d[7] = 0xFF;
        d[8] = 7;
        std::fill(d + 9, d + 16, 0);
    }
    rec->State = trsNEWx;
    return rec;
}

// Returns the index of an object that can take an output link, or a negative code. AObj is tried
// first; with bit 4 of aMode the element's other objects follow in list order.
int32_t TTOLKElement::OutputLinkAble(TTOLKObject* AObj, int32_t aMode) {
    if (!TxMemAble()) return -10;
    const bool hasRecords = PrvniTx != nullptr;
    auto qualifies = [&](const TTOLKObject* o) {
        const int32_t t = o->ObjType;
        if (t >= 1 && t <= 63) return t != 8 && t != 25;
        // Objects of type 67 on this device type count if the element already has records or the
        // debug function is on.
        if (t == 67) return GetFC(0xFF8000) != 0x1C0000 || hasRecords || DbgFcnOn();
        return GetFC(0xFF0000) == 0x8C0000 && AObj && AObj->Index == 0 && (aMode & 3) && IsFWParam(0x200, 0x200);
    };
    if (AObj && qualifies(AObj)) return AObj->Index;
    if (aMode & 4)
        for (TTOLKObject* o = Objects.get(); o; o = o->Next())
            if (qualifies(o)) return o->Index;
    int32_t result = -20;
    if (aMode & 3) {
        const int32_t retr = GetRetrID(false, -1);
        if (retr > 0) {
            const int32_t bits = retr & 0xC30000;
            if (bits == 0x420000 || bits == 0x410000) result = -2;
            else if (aMode & 1) result = -3;
        }
    }
    // The starting value -20 never leaves the method: unless -2 or -3 was set above, it turns into
    // -8 with records or -9 without.
    if (result < -3) result = hasRecords ? -8 : -9;
    return result;
}
