/*
 * Measures, tidies, fills and decodes the byte images of device memories. DataAllocType selects
 * the rule throughout: how the used size is found, which bytes count as unused and which value
 * fills them. TOLKMEM binds these operations to one image; its fill, byte-write and clean-up calls
 * finish in SetState, where a negative state means "leave it as it is". Init must set the
 * allocation kind and size the array before it fills, because the fill depends on both.
 */
#include "core/model/memory_image.h"

#include <algorithm>

namespace {

// Length and the bytes held can differ, so the smaller one limits every scan and keeps it inside
// Mem; a negative Length counts as 0.
int32_t UsedLength(const TTOLKMem& m) { return std::max<int32_t>(0, std::min<int32_t>(m.Length, m.ByteCount())); }

// Rounds up to whole blocks of 16: 16 stays 16, 17 becomes 32.
int32_t RoundUp16(int32_t v) { return (v + 15) / 16 * 16; }

// End of a chain of length-prefixed records: a length byte of 0 or $FF, or the end, stops it.
int32_t RecordChainEnd(const TTOLKMem& m, int32_t limit) {
    int32_t pos = 0;
    while (pos < limit) {
        const uint8_t len = m.Mem[static_cast<size_t>(pos)];
        if (len == 0 || len == 0xFF) break;
        pos += len;
    }
    // Can lie beyond limit when the last record's length byte points past the end, so callers
    // compare with >= or < and not for equality.
    return pos;
}

// End of the DALI tables described in bytes 8..15.
int32_t DaliTableEnd(const TTOLKMem& m, int32_t limit) {
    // Without all 16 header bytes the table descriptors can't be read, so the whole range counts
    // as used.
    if (limit < 16) return limit;
    int32_t end = 16;
    for (int32_t d = 8; d < 16; d += 2) {
        const int32_t start = m.Mem[static_cast<size_t>(d)];
        const int32_t count = m.Mem[static_cast<size_t>(d + 1)] & 0x3F;
        // A table takes 2 bytes plus 2 per entry. Start 32 with count byte 0x45 gives 5 entries,
        // so it ends at 32 + 2 + 10 = 44. A start below 16 would fall inside the header and is
        // skipped.
        if (start >= 16) end = std::max(end, start + 2 + 2 * count);
    }
    return std::min(end, limit);
}

// These kinds are 256 plus a fill byte in the low eight bits: kind 0x1FF fills with 0xFF.
bool IsRecordChain(int32_t allocType) { return allocType >= 256 && allocType <= 511; }

uint8_t DefaultFill(int32_t allocType) {
    if (allocType == 1) return 0xFF;
    if (IsRecordChain(allocType)) return static_cast<uint8_t>(allocType & 0xFF);
    return 0;
}

}  // namespace

int32_t TolkMemUsageSize(const TTOLKMem* aMemX) {
    if (!aMemX) return 0;
    const TTOLKMem& m = *aMemX;
    const int32_t L = UsedLength(m);
    if (IsRecordChain(m.DataAllocType)) {
        const int32_t e = RecordChainEnd(m, L);
        if (e < L) {
            // Three bytes from the chain's end are counted in before rounding: e = 20 gives 23,
            // rounded up to 32. The result never exceeds L.
            const int32_t u = RoundUp16(e + 3);
            return u < L ? u : L;
        }
        return L;
    }
    if (m.DataAllocType == 6) {
        const int32_t u = RoundUp16(DaliTableEnd(m, L));
        return u < L ? u : L;
    }
    if (m.DataAllocType == 9) {
        const int32_t u = RoundUp16(DiagLogImageUsageSize(m));
        return u < L ? u : L;
    }
    return L;
}

int32_t TolkMemCleanUnusedData(TTOLKMem* aMemX) {
    if (!aMemX) return 0;
    TTOLKMem& m = *aMemX;
    const int32_t L = UsedLength(m);
    if (IsRecordChain(m.DataAllocType)) {
        const int32_t e = RecordChainEnd(m, L);
        if (e >= L) return 0;
        const auto fill = static_cast<uint8_t>(m.DataAllocType & 0xFF);
        // Filling starts at e + 2, so the stop byte at e and the byte after it keep their values
        // and the chain still ends in the same place.
        for (int32_t i = e + 2; i < L; ++i) m.Mem[static_cast<size_t>(i)] = fill;
        return L - e - 3;
    }
    if (m.DataAllocType == 6) {
        const int32_t t = DaliTableEnd(m, L);
        if (t >= L) return 0;
        for (int32_t i = t; i < L; ++i) m.Mem[static_cast<size_t>(i)] = 0;
        return L - t - 1;
    }
    // Other kinds, kind 9 included, are left untouched.
    return 0;
}

std::string TolkMemStateToStr(int32_t AState) {
    if (AState <= 0) return "[NONE]";
    static const char* const names[] = {"[Present]", "[Known]", "[Reading]", "[Read]",
                                        "[Change]",  "[ToWrite]", "[Write]",  "[Writing]"};
    std::string s;
    // Names are joined from the lowest bit up: 0x28 gives "[Read][ToWrite]". Bits above the eighth
    // add nothing.
    for (int bit = 0; bit < 8; ++bit)
        if (AState & (1 << bit)) s += names[bit];
    return s;
}

uint32_t MemBytesValue(const std::vector<uint8_t>& bytes, int32_t nAddr, int32_t nBESize, uint32_t nResultMask) {
    const int64_t count = static_cast<int64_t>(bytes.size());
    // The sum is made in 64 bits, so an address near the int32_t maximum can't overflow and pass
    // the test.
    auto inside = [&](int32_t width) { return nAddr >= 0 && static_cast<int64_t>(nAddr) + width <= count; };
    uint32_t v = 0;
    if (nBESize >= 1 && nBESize <= 4) {
        if (!inside(nBESize)) return 0;
        for (int32_t i = 0; i < nBESize; ++i) v = (v << 8) | bytes[static_cast<size_t>(nAddr + i)];
    } else if (nBESize == 0) {
        // With size 0 the mask sets the width: 0xFFFF means 2 bytes. Bytes 12 34 (hexadecimal)
        // then read as 0x3412, while nBESize 2 reads them as 0x1234.
        const int32_t width = nResultMask > 0xFFFFFF ? 4 : nResultMask > 0xFFFF ? 3 : nResultMask > 0xFF ? 2 : 1;
        if (!inside(width)) return 0;
        for (int32_t i = width - 1; i >= 0; --i) v = (v << 8) | bytes[static_cast<size_t>(nAddr + i)];
    } else {
        return 0;
    }
    return v & nResultMask;
}

std::string MemDebugName(int32_t memId) {
    static const char* const names[] = {"_BASE_", "_CFG_",  "_OBJ_",   "_NAME_",   "_SCENE_",
                                        "_SCAN_", "_DALI_", "_TXMEM_", "_SERVIS_", "_DIAGLOG_"};
    if (memId < 0 || memId > 9) return "_??_";
    return names[memId];
}

void TOLKMEM::Init(int32_t nMemType, int32_t nMemSize, int32_t nDataAllocType, int32_t nState) {
    if (!pMem) return;
    TTOLKMem& m = *pMem;
    // nMemSize packs two values: 0x0105 gives Length 0x100 and, from the low three bits, DataSize
    // 5.
    m.Length = nMemSize & 0xFFF8;
    m.DataSize = nMemSize & 7;
    m.MemType = nMemType;
    m.MemChange = 0xFFFF;
    m.FreeSize = m.Length;
    // A negative kind is derived from the memory type: 7 gives 1, 6 and 9 give themselves, the
    // rest 0.
    if (nDataAllocType >= 0) m.DataAllocType = nDataAllocType;
    else m.DataAllocType = nMemType == 7 ? 1 : nMemType == 6 ? 6 : nMemType == 9 ? 9 : 0;
    m.AAddr = 0;
    m.AEndAddr = 0;
    m.ReadFault = 0;
    m.WriteFault = 0;
    m.Mem.assign(static_cast<size_t>(m.Length), 0);
    FillData(0, -1, nState);
}

void TOLKMEM::CopyFrom(const TTOLKMem* nMem, bool copyAll, bool copyLenght) {
    if (!pMem || !nMem) return;
    TTOLKMem& m = *pMem;
    if (copyAll) {
        m.MemType = nMem->MemType;
        m.DataSize = nMem->DataSize;
        m.MemChange = nMem->MemChange;
        m.FreeSize = nMem->FreeSize;
        m.DataAllocType = nMem->DataAllocType;
        m.State = nMem->State;
        m.AAddr = nMem->AAddr;
        m.AEndAddr = nMem->AEndAddr;
        m.ReadDate = nMem->ReadDate;
        m.ReadFault = nMem->ReadFault;
        m.WriteFault = nMem->WriteFault;
    }
    // With neither flag set the array keeps its size, and only the part common to both images is
    // copied.
    if (copyAll || copyLenght) m.Mem.resize(nMem->Mem.size());
    // Length follows the bytes now held here, even with copyAll, and isn't taken from the source's
    // Length.
    m.Length = m.ByteCount();
    const size_t n = std::min(m.Mem.size(), nMem->Mem.size());
    std::copy_n(nMem->Mem.begin(), n, m.Mem.begin());
}

void TOLKMEM::FillData(int32_t nIndex, int32_t nByte, int32_t nState) {
    if (!pMem) return;
    // A negative index asks for a clean-up of the unused part instead of a fill; nByte is then
    // ignored.
    if (nIndex < 0) {
        CleanUnusedData(nState);
        return;
    }
    const uint8_t fill = nByte < 0 ? DefaultFill(pMem->DataAllocType) : static_cast<uint8_t>(nByte);
    for (size_t i = static_cast<size_t>(nIndex); i < pMem->Mem.size(); ++i) pMem->Mem[i] = fill;
    SetState(nState);
}

void TOLKMEM::SetByte(int32_t nIndex, int32_t nValue, int32_t nState) {
    // A write outside the image changes neither the bytes nor State.
    if (!pMem || nIndex < 0 || nIndex >= pMem->ByteCount()) return;
    pMem->Mem[static_cast<size_t>(nIndex)] = static_cast<uint8_t>(nValue);
    SetState(nState);
}

uint32_t TOLKMEM::GetByte(int32_t nIndex) const { return pMem ? MemBytesValue(pMem->Mem, nIndex, 1, 0xFF) : 0; }
uint32_t TOLKMEM::GetWord(int32_t nIndex) const { return pMem ? MemBytesValue(pMem->Mem, nIndex, 2, 0xFFFF) : 0; }
uint32_t TOLKMEM::GetLongWord(int32_t nIndex) const {
    return pMem ? MemBytesValue(pMem->Mem, nIndex, 4, 0xFFFFFFFF) : 0;
}

int32_t TOLKMEM::SetState(int32_t nState) {
    if (!pMem) return 0;
    if (nState >= 0) pMem->State = nState;
    return pMem->State;
}

int32_t TOLKMEM::SetDataByStr(const std::string& /*nDataStr*/, int32_t nState) { return SetState(nState); }

int32_t TOLKMEM::GetUsageSize() const { return pMem ? TolkMemUsageSize(pMem) : 0; }

int32_t TOLKMEM::CleanUnusedData(int32_t nState) {
    if (!pMem) return 0;
    // The new state is applied even when nothing needed cleaning.
    const int32_t n = TolkMemCleanUnusedData(pMem);
    SetState(nState);
    return n;
}

// The leading :: is essential: without it the name would resolve to this member function, which
// would call itself endlessly.
int32_t TOLKMEM::TolkMemUsageSize(const TTOLKMem* aMemX) { return ::TolkMemUsageSize(aMemX); }
int32_t TOLKMEM::TolkMemCleanUnusedData(TTOLKMem* aMemX) { return ::TolkMemCleanUnusedData(aMemX); }
std::string TOLKMEM::TolkMemStateToStr(int32_t AState) { return ::TolkMemStateToStr(AState); }
