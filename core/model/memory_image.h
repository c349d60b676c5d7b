#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/unread_change.h"
#include "core/platform/date_time.h"

// Memory identifiers of a device.
inline constexpr int32_t kMemBase = 0;
inline constexpr int32_t kMemConfig = 1;
inline constexpr int32_t kMemOBJ = 2;
inline constexpr int32_t kMemOBJName = 3;
inline constexpr int32_t kMemScene = 4;
inline constexpr int32_t kMemLowBat = 5;
inline constexpr int32_t kMemType6 = 6;
inline constexpr int32_t kMemTx = 7;
inline constexpr int32_t kMemServis = 8;
inline constexpr int32_t kMemDiagLog = 9;

// A memory read or write given up because the device's answers kept coming back short.
inline constexpr int32_t kReadFaultShort = 1;

// State bits of a memory image (several may be set).
inline constexpr int32_t msPresent = 0x1;
inline constexpr int32_t msKnown = 0x2;
inline constexpr int32_t msReading = 0x4;
inline constexpr int32_t msRead = 0x8;
inline constexpr int32_t msChange = 0x10;
inline constexpr int32_t msToWrite = 0x20;
inline constexpr int32_t msWrite = 0x40;
inline constexpr int32_t msWriting = 0x80;
// Changed and not yet written (changed, to write, to write whole, being written): a read of the
// memory would overwrite the change.
inline constexpr int32_t msChangePending = msChange | msToWrite | msWrite | msWriting;

// The program's image of one device memory.
struct TTOLKMem {
    int32_t MemType = 0;
    std::vector<uint8_t> Mem;
    int32_t Length = 0;         // length reported by the device, a multiple of 8
    int32_t DataSize = 0;       // segment code 0..7
    int32_t MemChange = 0xFFFF; // device's change counter, $FFFF none received yet
    int32_t FreeSize = 0;
    int32_t DataAllocType = 0;  // fill and used-size rule
    int32_t State = 0;
    int32_t AAddr = 0;          // transfer under way
    int32_t AEndAddr = 0;
    TDateTime ReadDate = 0;
    // Why the last read of the memory failed: 0 it did not, kReadFaultShort, or the status byte
    // with which the device refused it ($80-$FF). Kept until the memory is read.
    int32_t ReadFault = 0;
    // Why the last write of the memory failed, in the same codes (kReadFaultShort: the device's
    // answers came back short). The memory then keeps its change mark; kept until the memory is
    // written, or read again, on the user's request.
    int32_t WriteFault = 0;
    // A change made before the memory was ever read from a found device (not kept in the
    // project file).
    TUnreadChange Unread;

    // Number of bytes held (not Length).
    int32_t ByteCount() const { return static_cast<int32_t>(Mem.size()); }
    // Current length of the byte array (0 when it has none).
    int32_t getMemLen() const { return ByteCount(); }
};
using PTOLKMem = TTOLKMem*;

// Operations bound to one image record; a null record makes each a no-op that answers 0.
class TOLKMEM {
public:
    explicit TOLKMEM(TTOLKMem* nMem = nullptr) : pMem(nMem) {}
    void SetSource(TTOLKMem* nMem) { pMem = nMem; }

    void Init(int32_t nMemType, int32_t nMemSize, int32_t nDataAllocType, int32_t nState);
    void CopyFrom(const TTOLKMem* nMem, bool copyAll, bool copyLenght);
    void FillData(int32_t nIndex, int32_t nByte, int32_t nState);
    void SetByte(int32_t nIndex, int32_t nValue, int32_t nState);
    uint32_t GetByte(int32_t nIndex) const;
    uint32_t GetWord(int32_t nIndex) const;
    uint32_t GetLongWord(int32_t nIndex) const;
    int32_t SetState(int32_t nState);
    int32_t SetDataByStr(const std::string& nDataStr, int32_t nState);
    int32_t GetUsageSize() const;
    int32_t CleanUnusedData(int32_t nState);

    static int32_t TolkMemUsageSize(const TTOLKMem* aMemX);
    static int32_t TolkMemCleanUnusedData(TTOLKMem* aMemX);
    static std::string TolkMemStateToStr(int32_t AState);

    TTOLKMem* pMem;
};

// Used size of an image of allocation kind 9 (the diagnostic logger's): the diagnostic-log
// manager on the program context decides it; without one the 40-byte header. Defined beside
// that manager, which this floor cannot see.
int32_t DiagLogImageUsageSize(const TTOLKMem& m);

// Same as the class functions of TOLKMEM, usable without an instance.
int32_t TolkMemUsageSize(const TTOLKMem* aMemX);
int32_t TolkMemCleanUnusedData(TTOLKMem* aMemX);
std::string TolkMemStateToStr(int32_t AState);

// Reads nBESize bytes (1..4) big-endian at nAddr, or with nBESize 0 the width given by
// nResultMask little-endian; 0 when the bytes are not all inside; ANDed with nResultMask.
uint32_t MemBytesValue(const std::vector<uint8_t>& bytes, int32_t nAddr, int32_t nBESize, uint32_t nResultMask);

// Debug name of a memory identifier ("_BASE_" ... "_DIAGLOG_", "_??_" otherwise).
std::string MemDebugName(int32_t memId);
