// The local mirror of the DALI driver's record cache: its kind, its 64 records, the special
// record, and the records that driver replies carry.
#include <algorithm>

#include "core/devices/dali/dali_search.h"
#include "core/model/program_context.h"

namespace {
constexpr int32_t kKindSearch = 1;
constexpr int32_t kKindShort = 2;
constexpr int32_t kKindQueue = 3;
constexpr int32_t kKindFlash = 4;
constexpr int32_t kStateRecordScan = 7;
}  // namespace

// Switches the mirror to another cache kind and empties it. Asking for the kind already set
// changes nothing unless bit 0x80 is given; that bit forces clearing from recIndex on and keeps
// the records below it. For example, SetRCType(0x82, 10) sets kind 2, clears records 10 to 63 and
// lowers RCRecRead to at most 10.
int32_t TDALISEARCH::SetRCType(int32_t type, int32_t recIndex) {
    int32_t from = 0;
    if (type & 0x80) {
        type &= 0x7F;
        from = std::clamp(recIndex, 0, kRCacheRecords);
    } else if (RCType == type) {
        return RCType;
    }
    RCType = type;
    // An empty search record is all ones because the kind-1 queries skip a record whose low 24
    // bits are all set; a zero record would count as found gear.
    const uint32_t empty = RCType == kKindSearch ? 0xFFFFFFFFu : 0u;
    for (int32_t i = from; i < kRCacheRecords; ++i) RCache[static_cast<size_t>(i)] = {empty, empty};
    RCRecRead = std::min(RCRecRead, from);
    return RCType;
}

// Indexes outside the 64 records are ignored: a reply of code 127 names records 63 and 64.
void TDALISEARCH::RCSetData(int32_t aRecIndex, uint32_t nDataLow, uint32_t nDataHigh) {
    if (aRecIndex < 0 || aRecIndex >= kRCacheRecords) return;
    RCache[static_cast<size_t>(aRecIndex)] = {nDataLow, nDataHigh};
}

uint32_t TDALISEARCH::RCGetDataLow(int32_t aRecIndex) const {
    return aRecIndex >= 0 && aRecIndex < kRCacheRecords ? RCache[static_cast<size_t>(aRecIndex)].low : 0;
}

uint32_t TDALISEARCH::RCGetDataHigh(int32_t aRecIndex) const {
    return aRecIndex >= 0 && aRecIndex < kRCacheRecords ? RCache[static_cast<size_t>(aRecIndex)].high : 0;
}

bool TDALISEARCH::RCSpecCheckBit(int32_t type, int32_t n) const {
    if (RCSpecType != type || RCSpecTime == 0 || n < 0 || n >= 64) return false;
    return (RCSpecData[static_cast<size_t>(n / 32)] >> (n % 32)) & 1u;
}

void TDALISEARCH::RCSpecClear() {
    RCSpecType = 0;
    RCSpecData = {};
    RCSpecTime = 0;
}

void TDALISEARCH::RCStoreRecord(int32_t code, uint32_t low, uint32_t high) {
    code &= 0xFF;
    RCLastRec = code;
    RCLastRecTime = Ctx().clock().Now();
    if (code < 64) {
        RCSetData(code, low, high);
        RCRecRead = std::max(RCRecRead, code + 1);
    } else if (code < 128) {
        // Codes 64 to 127 carry the low words of two neighbouring records, so the high words are
        // read back and kept: code 70 updates records 6 and 7.
        const int32_t n = code - 64;
        RCSetData(n, low, RCGetDataHigh(n));
        RCSetData(n + 1, high, RCGetDataHigh(n + 1));
    } else if (code < 192) {
        const int32_t n = code - 128;
        for (int32_t k = 0; k < 8 && n + k < kRCacheRecords; ++k) {
            // One top byte for each of eight consecutive records, four from each word: k = 5 takes
            // bits 8 to 15 of high.
            const uint32_t top = ((k < 4 ? low : high) >> (8 * (k % 4))) & 0xFF;
            RCSetData(n + k, (RCGetDataLow(n + k) & 0x00FFFFFF) | top << 24, RCGetDataHigh(n + k));
        }
    } else {
        RCSpecType = code;
        RCSpecData = {low, high, 0};
        RCSpecTime = RCLastRecTime;
    }
    // This runs after the mirror is updated because RCSARecordToLamp reads the record back from
    // RCache.
    if (RCType == kKindShort && AState == kStateRecordScan && code < kRCacheRecords) RCSARecordToLamp(code);
    else if (RCType == kKindQueue) RCFWDReceive(code, low, high);
    else if (RCType == kKindFlash) RCFLASHReceive(code, low, high);
}
