// The DALI link table in memory type 6: header analysis, record places, writes that grow or
// create a table and trimming of empty trailing records. The model works on the first 176 bytes,
// and an image shorter than that ends there: nothing is read, written or shifted past it.
#include <algorithm>
#include <array>
#include <utility>

#include "core/devices/dali_ac.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"

namespace {

constexpr int32_t kHeaderSize = 16;
constexpr int32_t kModelBytes = 176;
constexpr std::array<int32_t, 4> kTables = {kCGTableGC, kCGTableConfig, kCGTableXX, kCGTableYY};

// The GC table holds the 16 groups (count bits 0-3), the others up to 64 records (bits 0-5).
uint8_t CountMask(int32_t t) { return t == kCGTableGC ? 0x0F : 0x3F; }

bool IsTable(int32_t t) { return std::find(kTables.begin(), kTables.end(), t) != kTables.end(); }

}  // namespace

TTOLKMem* TDALIAC::Mem6() const { return Prvek ? &Prvek->MemType6 : nullptr; }

int32_t TDALIAC::Mem6End() const {
    const TTOLKMem* m = Mem6();
    if (!m) return 0;
    return std::min({Mem6Size, m->ByteCount(), kModelBytes});
}

uint8_t TDALIAC::Mem6Byte(int32_t at) const {
    const TTOLKMem* m = Mem6();
    if (!m || at < 0 || at >= m->ByteCount()) return 0;
    return m->Mem[static_cast<size_t>(at)];
}

uint16_t TDALIAC::Mem6Word(int32_t at) const {
    return static_cast<uint16_t>(Mem6Byte(at) | (Mem6Byte(at + 1) << 8));
}

void TDALIAC::Mem6SetWord(int32_t at, uint16_t value) {
    TTOLKMem* m = Mem6();
    if (!m || at < 0 || at + 2 > Mem6End()) return;
    m->Mem[static_cast<size_t>(at)] = static_cast<uint8_t>(value);
    m->Mem[static_cast<size_t>(at) + 1] = static_cast<uint8_t>(value >> 8);
}

void TDALIAC::Mem6Changed() {
    if (TTOLKMem* m = Mem6()) m->State = msChange;
    AnalyseMem6();
}

int32_t TDALIAC::AnalyseMem6() {
    TTOLKMem* m = Mem6();
    Mem6Size = m && m->Length > 0 ? m->ByteCount() : 0;
    GCAddr = GCCount = CGCAddr = CGCCount = xxAddr = xxCount = yyAddr = yyCount = 0;
    if (Mem6Size <= kHeaderSize) {
        Mem6Size = 0;
        Mem6Used = 0;
        Mem6Status = -1;
        return 0;
    }
    m->DataAllocType = kMemType6;
    Mem6Used = kHeaderSize;
    const std::array<std::pair<uint8_t*, uint8_t*>, 4> fields = {
        std::pair{&GCAddr, &GCCount}, std::pair{&CGCAddr, &CGCCount}, std::pair{&xxAddr, &xxCount},
        std::pair{&yyAddr, &yyCount}};
    for (size_t k = 0; k < kTables.size(); ++k) {
        const int32_t t = kTables[k];
        const uint8_t off = Mem6Byte(t);
        if (off < kHeaderSize || off >= Mem6Size) continue;
        *fields[k].first = off;
        *fields[k].second = static_cast<uint8_t>((Mem6Byte(t + 1) & CountMask(t)) + 1);
        Mem6Used = std::max(Mem6Used, off + 2 * *fields[k].second);
    }
    const int32_t state = m->State;
    if (Mem6Status == -1) Mem6Status = state == msChange || state == msToWrite ? 3 : 0;
    else if (state == msChange) Mem6Status = 3;
    else if (state == msKnown) Mem6Status = 1;
    else if (state == msToWrite) Mem6Status = 4;
    else if (state == msRead && Mem6Status != 0 && Mem6Status != 2) Mem6Status = 2;
    return Mem6Used;
}

// Offset just behind a present table (its offset, header byte t, is 16 or more).
int32_t TDALIAC::TableEnd(int32_t t) const { return Mem6Byte(t) + 2 + 2 * (Mem6Byte(t + 1) & CountMask(t)); }

int32_t TDALIAC::GetCGConfigIndex(int32_t cType, int32_t recIndex) const {
    if (Mem6Size < kHeaderSize) return 0;
    const int32_t t = cType & 0x0F;
    if (!IsTable(t)) return 0;
    const bool place = cType >= kCGPlace;
    int32_t base = Mem6Byte(t);
    if (base < kHeaderSize) {
        if (!place || recIndex == kCGLastRecord) return 0;
        // An absent table would start right behind the last present table before it.
        base = kHeaderSize;
        for (const int32_t k : kTables)
            if (k < t && Mem6Byte(k) >= kHeaderSize) base = TableEnd(k);
    }
    const int32_t count = Mem6Byte(t + 1) & CountMask(t);
    if (recIndex == kCGLastRecord) recIndex = count;
    // Only 16 groups and 64 short addresses exist; a record beyond them would spill into the
    // count byte's kept bits.
    if (recIndex < 0 || recIndex > CountMask(t)) return 0;
    if (recIndex > count && !place) return 0;
    const int32_t offset = base + 2 * recIndex;
    return offset + 2 > Mem6End() ? 0 : offset;
}

uint32_t TDALIAC::GetCGConfigData(int32_t cType, int32_t recIndex, uint32_t DataMask) const {
    const int32_t offset = GetCGConfigIndex(cType, recIndex);
    if (offset < kHeaderSize) return 0;
    return Mem6Word(offset) & DataMask;
}

int32_t TDALIAC::AddCGConfigData(int32_t cType, int32_t recIndex, uint32_t wrData) {
    if (Mem6Size < kHeaderSize) return 0;
    const int32_t t = cType & 0x0F;
    const int32_t pos = GetCGConfigIndex(t | kCGPlace, recIndex);
    if (pos < kHeaderSize) return 0;
    const auto value = static_cast<uint16_t>(wrData);
    const int32_t count = Mem6Byte(t + 1) & CountMask(t);
    const int32_t rec = recIndex == kCGLastRecord ? count : recIndex;
    const bool present = Mem6Byte(t) >= kHeaderSize;
    if (present && rec <= count) {
        // Only a record of the table itself can already hold the value; bytes past the table
        // belong to the next one.
        if (Mem6Word(pos) == value) return pos;
        Mem6SetWord(pos, value);
        Mem6Changed();
        return pos;
    }
    int32_t last = 0;
    if (present) {
        last = GetCGConfigIndex(t, kCGLastRecord);
        if (last < kHeaderSize) return 0;  // the table's end lies beyond the image
    } else {
        const int32_t start = GetCGConfigIndex(t | kCGPlace, 0);
        if (start < kHeaderSize) return 0;
        TTOLKMem* m = Mem6();
        m->Mem[static_cast<size_t>(t)] = static_cast<uint8_t>(start);
        m->Mem[static_cast<size_t>(t) + 1] = static_cast<uint8_t>((m->Mem[static_cast<size_t>(t) + 1] & 0xC0) | rec);
        last = start - 2;
    }
    GrowTable(t, pos, last, rec);
    Mem6SetWord(pos, value);
    Mem6Changed();
    return pos;
}

// Makes room for the records last+2 .. pos of table t: everything behind the table moves up,
// bytes pushed past the end are lost and a table pushed past it is dropped.
void TDALIAC::GrowTable(int32_t t, int32_t pos, int32_t last, int32_t recIndex) {
    TTOLKMem* m = Mem6();
    auto& mem = m->Mem;
    const int32_t diff = pos - last;
    const int32_t end = Mem6End();
    for (int32_t i = end - 1; i >= pos + 1; --i)
        mem[static_cast<size_t>(i)] = mem[static_cast<size_t>(i - diff)];
    for (const int32_t k : kTables) {
        const int32_t off = mem[static_cast<size_t>(k)];
        if (k == t || off < kHeaderSize || off <= last) continue;
        const int32_t moved = off + diff;
        mem[static_cast<size_t>(k)] = static_cast<uint8_t>(moved >= end ? 0 : moved);
    }
    for (int32_t i = last + 2; i < pos; ++i) mem[static_cast<size_t>(i)] = 0;
    uint8_t& countByte = mem[static_cast<size_t>(t) + 1];
    countByte = static_cast<uint8_t>((countByte & 0xC0) | recIndex);
}

int32_t TDALIAC::OptimalizationMem6(bool onlyWhenChange) {
    AnalyseMem6();
    if (Mem6Size <= kHeaderSize) return 0;
    const std::array<int32_t, 4> offsets = {GCAddr, CGCAddr, xxAddr, yyAddr};
    const std::array<int32_t, 4> counts = {GCCount, CGCCount, xxCount, yyCount};
    std::array<int32_t, 4> used{};
    int32_t total = 0;
    for (size_t k = 0; k < kTables.size(); ++k) {
        for (int32_t i = counts[k] - 1; i >= 0 && used[k] == 0; --i)
            if (Mem6Word(offsets[k] + 2 * i) != 0) used[k] = i + 1;
        total -= counts[k] - used[k];
    }
    if (total == 0 || (onlyWhenChange && Mem6Status != 3)) return total;
    for (size_t k = 0; k < kTables.size(); ++k)
        if (counts[k] > used[k]) TrimTable(kTables[k], used[k], counts[k]);
    Mem6Changed();
    return total;
}

// Removes the empty records used .. count-1 of table t and closes the gap.
void TDALIAC::TrimTable(int32_t t, int32_t used, int32_t count) {
    auto& mem = Mem6()->Mem;
    const int32_t remove = 2 * (count - used);
    const int32_t off = mem[static_cast<size_t>(t)];
    uint8_t& countByte = mem[static_cast<size_t>(t) + 1];
    if (used == 0) {
        mem[static_cast<size_t>(t)] = 0;
        countByte &= 0xC0;
    } else {
        countByte = static_cast<uint8_t>((countByte & 0xC0) | (used - 1));
    }
    for (const int32_t k : kTables) {
        const int32_t other = mem[static_cast<size_t>(k)];
        if (k > t && other > off) mem[static_cast<size_t>(k)] = static_cast<uint8_t>(std::max(other - remove, 0));
    }
    const int32_t end = Mem6End();
    const int32_t from = off + 2 * used;
    for (int32_t i = from; i < end - remove; ++i) mem[static_cast<size_t>(i)] = mem[static_cast<size_t>(i + remove)];
    for (int32_t i = std::max(from, end - remove); i < end; ++i) mem[static_cast<size_t>(i)] = 0;
}

int32_t TDALIAC::GetNumOfKnownCG(bool onlyAssignedToLocal) const {
    int32_t n = 0;
    for (int32_t a = 0; a < 64; ++a) {
        if (onlyAssignedToLocal ? GetLocalIDbyAddr(2 * a, false, true) >= 0
                                : (GetCGConfigData(kCGTableConfig, a, 0x80) != 0))
            ++n;
    }
    return n;
}

int32_t TDALIAC::GetAssignedControlGear(int32_t, int32_t, int32_t) { return 0; }

uint32_t TDALIAC::GetDaliLinkID() {
    if (AnalyseMem6() <= 7) return 0;
    return static_cast<uint32_t>(Mem6Word(4)) | (static_cast<uint32_t>(Mem6Word(6)) << 16);
}

bool TDALIAC::Mem6KnownAbsent() const {
    if (HasMem6() || !Prvek) return false;
    const TTOLKMem& m = Prvek->MemType6;
    const bool settled = m.ReadFault == 0 && (m.State == 0 || m.State == msRead);
    return settled && Prvek->MemBase.ReadDate != 0;
}

void TDALIAC::ReadFromDevice() {
    TTOLKMem* m = Mem6();
    if (!m || m->Mem.empty()) return;
    m->State = msKnown;
    AnalyseMem6();
}

void TDALIAC::WriteToDevice() {
    TTOLKMem* m = Mem6();
    if (!m || m->Mem.empty()) return;
    m->State = msToWrite;
    AnalyseMem6();
}
