// The list operations of the configuration records and their coding into the
// configuration memory.
#include <algorithm>
#include <array>

#include "core/model/cfg_record.h"
#include "core/model/element.h"
#include "core/model/program_context.h"

namespace {

using Head = TTOLKCfgRecord::Head;

// The low four bits hold the header length, which counts the header byte itself: 3 means two bytes
// of header data follow. The upper bits hold the type, and bit 7 would mark the record disabled.
constexpr uint8_t kMarkerHeader = 0x73;  // type 7, header length 3
constexpr uint8_t kEndHeader = 0x71;     // type 7, header length 1
// Length byte, header byte, two bytes of end address and two of stamp.
constexpr int32_t kMarkerLen = 6;
// Length byte, header byte and two bytes of stamp.
constexpr int32_t kEndLen = 4;
constexpr int32_t kRecordTypes = 8;
// The chain must end before the memory's last byte, or reading it back stops short.
constexpr int32_t kSpareBytes = 1;

// A record found in the memory: where it starts and its number within its type.
struct StoredRecord {
    int32_t addr = 0;
    int32_t index = 0;
};

TTOLKCfgRecord* Tail(const Head& first) {
    TTOLKCfgRecord* r = first.get();
    while (r && r->Dalsi) r = r->Dalsi.get();
    return r;
}

// Counts by type alone, so disabled records are included and keep their place in the numbering.
int32_t CountOfType(const Head& first, int32_t type) {
    int32_t n = 0;
    for (TTOLKCfgRecord* r = first.get(); r; r = r->Next())
        if (r->GetRecType() == type) ++n;
    return n;
}

// A record whose header does not fit inside its own length cannot be taken apart.
bool WellFormed(uint8_t len, uint8_t header) {
    // The length byte and h header bytes must lie within len. With header 0x73, h is 3, so the
    // record needs at least 4 bytes.
    const int32_t h = header & 0x0F;
    return h >= 1 && h + 1 <= len;
}

// Walks the chain as the device stores it, calling visit(addr, index) for each record
// that is taken; visit returns false to stop.
template <class Visit>
void WalkCfgMem(const std::vector<uint8_t>& mem, int32_t base, Visit visit) {
    // Numbers start at 1 for each type and count disabled records too. The markers are visited
    // like other records, with type 7, so a visitor that does not want them must tell them apart
    // itself.
    const auto memLen = static_cast<int32_t>(mem.size());
    std::array<int32_t, kRecordTypes> counts{};
    int32_t addr = base;
    if (addr < 0) return;
    while (addr < memLen) {
        const uint8_t len = mem[static_cast<size_t>(addr)];
        if (len == 0x00 || len == 0xFF) return;
        // addr + len is where the next length byte would be, and it must still lie inside the
        // memory. In 256 bytes a record may end at address 254, with 255 next; one reaching 255
        // stops the walk.
        if (addr + len > memLen - 1) return;
        // A one-byte record has no header, so it is stepped over without getting a number.
        if (len >= 2) {
            const uint8_t header = mem[static_cast<size_t>(addr + 1)];
            const int32_t type = (header >> 4) & 7;
            // Records that are malformed or beyond the limit of their type are passed over, but
            // the walk goes on behind them because their length is still usable.
            if (WellFormed(len, header) && counts[static_cast<size_t>(type)] < TTOLKCfgRecord::kMaxRecordsOfType) {
                if (!visit(addr, ++counts[static_cast<size_t>(type)])) return;
            }
        }
        addr += len;
    }
}

// Does no checks of its own: addr must come from WalkCfgMem, which has made sure that the record
// lies inside the memory and that its header fits its length.
Head RecordFromMemory(const std::vector<uint8_t>& mem, int32_t addr, int32_t index) {
    const uint8_t len = mem[static_cast<size_t>(addr)];
    const uint8_t header = mem[static_cast<size_t>(addr + 1)];
    const int32_t h = header & 0x0F;
    auto rec = std::make_unique<TTOLKCfgRecord>();
    // This has to come before the copies, which write into vectors that must already have their
    // size. With len 10 and h 3, two header bytes come from offsets 2 to 3 and six data bytes from
    // offsets 4 to 9.
    rec->SetRecType((header >> 4) & 7, (header & 0x80) != 0, h, len - h - 1);
    const auto start = mem.begin() + addr;
    std::copy(start + 2, start + 2 + (h - 1), rec->iHeaderData.begin());
    std::copy(start + h + 1, start + len, rec->iData.begin());
    rec->MemAddr = addr;
    rec->Index = index;
    return rec;
}

// Renumbers the records that go to the memory within their types.
void RenumberStored(const Head& first) {
    // Records that encoding skips take no number and keep their old Index.
    std::array<int32_t, kRecordTypes> counts{};
    for (TTOLKCfgRecord* r = first.get(); r; r = r->Next())
        if (TTOLKCfgRecord::StoredLength(*r) > 0) r->Index = ++counts[static_cast<size_t>(r->GetRecType())];
}

int32_t StoredTotal(const Head& first) {
    int32_t total = 0;
    for (TTOLKCfgRecord* r = first.get(); r; r = r->Next()) total += TTOLKCfgRecord::StoredLength(*r);
    return total;
}

// Writes without a bounds check, so the caller must have made sure of the room, and moves addr
// behind the bytes written.
void Put(std::vector<uint8_t>& mem, int32_t& addr, std::initializer_list<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), mem.begin() + addr);
    addr += static_cast<int32_t>(bytes.size());
}

}  // namespace

TTOLKCfgRecord* TTOLKCfgRecord::AddRec(Head& nFirstRec, int32_t nRecType, int32_t maxIndex) {
    const int32_t type = nRecType & 7;
    const int32_t index = CountOfType(nFirstRec, type) + 1;
    // The limit is not applied to an empty list, which takes its first record whatever maxIndex
    // is.
    if (nFirstRec && index > maxIndex) return nullptr;
    auto rec = std::make_unique<TTOLKCfgRecord>();
    rec->SetRecType(type, false, 1, 0);
    rec->Index = index;
    TTOLKCfgRecord* added = rec.get();
    if (TTOLKCfgRecord* tail = Tail(nFirstRec)) tail->Dalsi = std::move(rec);
    else nFirstRec = std::move(rec);
    return added;
}

TTOLKCfgRecord* TTOLKCfgRecord::AddRecIndex(Head& nFirstRec, int32_t nRecType, int32_t nRecIndex, int32_t maxIndex) {
    // A record already there is returned as it is, even a disabled one.
    if (TTOLKCfgRecord* found = GetRecOfIndex(nFirstRec, nRecType, nRecIndex)) return found;
    // An index of 0 or below means the first record; none is asked beyond what a memory can hold.
    const int32_t wanted = std::clamp(nRecIndex, 1, kMaxRecordsOfType);
    if (nRecIndex > kMaxRecordsOfType) return nullptr;
    // The lookup failed, so fewer than the wanted number exist and each round adds the next one.
    // Asked for index 4 with one record present, it adds 2 and 3 as disabled fillers and returns
    // 4.
    while (TTOLKCfgRecord* rec = AddRec(nFirstRec, nRecType, maxIndex)) {
        if (rec->Index >= wanted) return rec;
        rec->SetRecDisable(1);
    }
    return nullptr;
}

TTOLKCfgRecord* TTOLKCfgRecord::TryAddRec(Head& nFirstRec, uint32_t nRecTypeIndexSize, int32_t aCfgMemSize) {
    // The request is packed from the low byte up: type, index, size, header length. 0x03050201
    // asks for type 1, index 2, 5 data bytes and a header length of 3.
    const auto type = static_cast<int32_t>(nRecTypeIndexSize & 0xFF);
    const auto index = static_cast<int32_t>((nRecTypeIndexSize >> 8) & 0xFF);
    const auto size = static_cast<int32_t>((nRecTypeIndexSize >> 16) & 0xFF);
    const auto headerLen = static_cast<int32_t>(nRecTypeIndexSize >> 24);
    int32_t needed = 0;
    int32_t recHeader = 1;
    int32_t recData = 0;
    // Without a header length, size is the whole record, so 10 means 8 data bytes behind the
    // length and header bytes. With one, size counts only data: header length 3 and size 5 need 3
    // + 5 + 1 = 9 bytes.
    if (headerLen == 0) {
        needed = std::max(size, 2);
        recData = std::max(size - 2, 0);
    } else {
        needed = headerLen + size + 1;
        recHeader = headerLen;
        recData = size;
    }
    // Both refusals come before AddRecIndex, so the list is still untouched when they return null.
    if (std::min(recHeader, kMaxHeaderLen) + 1 + recData > kMaxRecLen) return nullptr;
    // A missing record comes after disabled two-byte records for the indexes before it.
    int32_t room = needed;
    // For index 4 with one record of the type present, two fillers go in first and cost 4 bytes
    // more.
    if (!GetRecOfIndex(nFirstRec, type, index)) room += 2 * std::max(0, index - 1 - CountOfType(nFirstRec, type & 7));
    if (GetUnusedBytes(nFirstRec, aCfgMemSize) < room) return nullptr;
    TTOLKCfgRecord* rec = AddRecIndex(nFirstRec, type, index, 100);
    // Two bytes are what a newly added record already takes, so such a request leaves the record
    // as AddRecIndex returned it.
    if (rec && needed > 2) rec->SetRecType(type, false, recHeader, recData);
    return rec;
}

TTOLKCfgRecord* TTOLKCfgRecord::GetRecOfIndex(const Head& nFirstRec, int32_t nRecType, int32_t nRecIndex) {
    const int32_t type = nRecType & 7;
    // Counts places in the list and does not look at the Index field; 0 or less asks for the first
    // record of the type.
    int32_t left = std::max(nRecIndex, 1);
    for (TTOLKCfgRecord* r = nFirstRec.get(); r; r = r->Next())
        if (r->GetRecType() == type && --left == 0) return r;
    return nullptr;
}

void TTOLKCfgRecord::DeleteRec(Head& nFirstRec, TTOLKCfgRecord*& nDelRec) {
    if (!nDelRec) return;
    // link points at the pointer that owns the record, be it the head or a Dalsi, so removing the
    // first record needs no special case.
    Head* link = &nFirstRec;
    while (*link && link->get() != nDelRec) link = &(*link)->Dalsi;
    // A record that is not in this list is left alone, and the caller's pointer keeps its value.
    if (!*link) return;
    // The record is taken out and its successors are handed back to the list before it is
    // destroyed, because its destructor frees whatever still hangs behind it.
    Head owned = std::move(*link);
    *link = std::move(owned->Dalsi);
    const int32_t type = owned->GetRecType();
    const int32_t index = owned->Index;
    owned.reset();
    nDelRec = nullptr;
    // link now holds the successor, so only the records behind the gap are renumbered: after 2 is
    // deleted from 1, 2, 3, the old 3 becomes 2.
    for (TTOLKCfgRecord* r = link->get(); r; r = r->Next())
        if (r->GetRecType() == type && r->Index > index) --r->Index;
}

void TTOLKCfgRecord::Clear(Head& nFirstRec) { nFirstRec.reset(); }

int32_t TTOLKCfgRecord::StoredLength(const TTOLKCfgRecord& rec) {
    // Encoding writes markers of its own, so type 7 records read from a memory count as nothing.
    // Disabled records do count, which keeps the numbers of those behind them.
    return rec.iRecLen <= 1 || rec.GetRecType() == kMarkerType ? 0 : rec.iRecLen;
}

int32_t TTOLKCfgRecord::GetUnusedBytes(const Head& nFirstRec, int32_t aCfgMemSize, int32_t nBaseAddr) {
    // With 256 bytes, base 0 and 100 bytes of records this gives 256 - 110 - 1 = 145.
    return aCfgMemSize - nBaseAddr - (kMarkerLen + kEndLen + StoredTotal(nFirstRec)) - kSpareBytes;
}

int32_t TTOLKCfgRecord::Analyse(Head& nFirstRec, const TTOLKElement* nPrvek, int32_t nBaseAddr,
                                int32_t /*nResultType*/) {
    if (!nPrvek) return -1;
    RenumberStored(nFirstRec);
    // The spare byte is added back, so the result is one more than GetUnusedBytes: 146 where that
    // gives 145.
    return GetUnusedBytes(nFirstRec, nPrvek->MemConfig.ByteCount(), nBaseAddr) + kSpareBytes;
}

int32_t TTOLKCfgRecord::DeCodeCfgMem(Head& nFirstRec, const TTOLKElement* nPrvek, int32_t nBaseAddr) {
    // The old list is dropped first, so a null element leaves it empty.
    Clear(nFirstRec);
    if (!nPrvek) return 0;
    const std::vector<uint8_t>& mem = nPrvek->MemConfig.Mem;
    int32_t read = 0;
    // link follows the end of the list, so each record is appended in memory order without
    // searching for the tail.
    Head* link = &nFirstRec;
    WalkCfgMem(mem, nBaseAddr, [&](int32_t addr, int32_t index) {
        *link = RecordFromMemory(mem, addr, index);
        link = &(*link)->Dalsi;
        ++read;
        return true;
    });
    return read;
}

int32_t TTOLKCfgRecord::EnCodeCfgMem(Head& nFirstRec, TTOLKElement* nPrvek, int32_t nBaseAddr) {
    if (!nPrvek || nBaseAddr < 0) return -1;
    // One stamp goes into both markers, so the pair written together carries the same value.
    const auto stamp = static_cast<uint16_t>(Ctx().Random(0xFFFF));
    RenumberStored(nFirstRec);
    std::vector<uint8_t>& mem = nPrvek->MemConfig.Mem;
    const auto memLen = static_cast<int32_t>(mem.size());
    // Refused whole rather than written without the records that do not fit.
    if (GetUnusedBytes(nFirstRec, memLen, nBaseAddr) < 0) return -1;
    // Worked out ahead because the first marker stores it before the records behind it are
    // written; it equals the address returned.
    const int32_t endAddr = nBaseAddr + StoredTotal(nFirstRec) + kMarkerLen + kEndLen;

    const auto lo = [](int32_t v) { return static_cast<uint8_t>(v & 0xFF); };
    const auto hi = [](int32_t v) { return static_cast<uint8_t>((v >> 8) & 0xFF); };
    int32_t addr = nBaseAddr;
    // Records are grouped by type, keeping list order within each: type 0, the first marker, then
    // types 1 to 6. Decoding therefore returns them in this order, not in that of the edited list.
    for (int32_t type = 0; type < kMarkerType; ++type) {
        if (type == 1) Put(mem, addr, {kMarkerLen, kMarkerHeader, lo(endAddr), hi(endAddr), lo(stamp), hi(stamp)});
        for (TTOLKCfgRecord* r = nFirstRec.get(); r; r = r->Next()) {
            if (r->GetRecType() != type || StoredLength(*r) == 0) continue;
            const std::vector<uint8_t> stored = r->StoredBytes();
            std::copy(stored.begin(), stored.end(), mem.begin() + addr);
            addr += r->iRecLen;
        }
    }
    Put(mem, addr, {kEndLen, kEndHeader, lo(stamp), hi(stamp)});
    // The zero behind the end marker is a length of 0, which stops WalkCfgMem; old bytes left
    // there could be read as further records.
    std::fill(mem.begin() + addr, mem.end(), 0);
    nPrvek->MemConfig.State = 16;
    return addr;
}

TTOLKCfgRecord::Head TTOLKCfgRecord::SearchCfgRec(const TTOLKElement* nPrvek, int32_t nBaseAddr, int32_t nRecType,
                                                  int32_t nRecIndex) {
    if (!nPrvek) return nullptr;
    const std::vector<uint8_t>& mem = nPrvek->MemConfig.Mem;
    const int32_t type = nRecType & 7;
    const int32_t wanted = std::max(nRecIndex, 1);
    Head found;
    // The numbers come from the same walk as in DeCodeCfgMem, so both give a record the same
    // index. The result is a copy owned by the caller, and changing it does not touch the memory.
    WalkCfgMem(mem, nBaseAddr, [&](int32_t addr, int32_t index) {
        if (((mem[static_cast<size_t>(addr + 1)] >> 4) & 7) != type || index != wanted) return true;
        found = RecordFromMemory(mem, addr, index);
        return false;
    });
    return found;
}

int32_t TTOLKCfgRecord::SearchCfgRecAndReadHeaderByte(const TTOLKElement* nPrvek, int32_t nBaseAddr,
                                                      int32_t nRecType, int32_t nRecIndex, int32_t nByteIndex,
                                                      int32_t nDefault) {
    const Head rec = SearchCfgRec(nPrvek, nBaseAddr, nRecType, nRecIndex);
    // The header length includes the header byte, so header data byte 1 exists only from a length
    // of 3.
    if (!rec || rec->GetHeaderLen() < nByteIndex + 2) return nDefault;
    return rec->GetHeaderData(nByteIndex, nDefault);
}

int32_t TTOLKCfgRecord::SearchCfgRecAndReadByte(const TTOLKElement* nPrvek, int32_t nBaseAddr, int32_t nRecType,
                                                int32_t nRecIndex, int32_t nByteIndex, int32_t nDefault) {
    const Head rec = SearchCfgRec(nPrvek, nBaseAddr, nRecType, nRecIndex);
    if (!rec) return nDefault;
    return rec->GetData(nByteIndex, nDefault);
}
