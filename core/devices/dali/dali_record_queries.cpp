// What the records of a search (kind 1) and of a scan by short address (kind 2) say: counts for
// the scan report, the state of an address, and the lamp values a kind-2 record carries.
#include "core/devices/dali/dali_search.h"

namespace {
constexpr int32_t kKindSearch = 1;
constexpr uint32_t kRandomMask = 0x00FFFFFF;
constexpr int32_t kSpecPresent = 0xF1;
constexpr int32_t kSpecPresentAlt = 0xF0;
constexpr int32_t kSpecUsed = 0xF8;
// Kind-2 record: low bits 22 (read completely) and 23 (present); high bit 31 the error mark.
constexpr uint32_t kSAComplete = 1u << 22;
constexpr uint32_t kSAPresent = 1u << 23;
constexpr uint32_t kSANoCurve = 1u << 21;
constexpr uint32_t kSALinear = 1u << 20;
constexpr uint32_t kSAError = 1u << 31;

constexpr int32_t kOpStatus = 144;
constexpr int32_t kOpDeviceType = 153;
constexpr int32_t kOpPhysMin = 154;
constexpr int32_t kOpMaxLevel = 161;
constexpr int32_t kOpMinLevel = 162;
constexpr int32_t kOpPowerOn = 163;
constexpr int32_t kOpGroups0_7 = 192;
constexpr int32_t kOpGroups8_15 = 193;
constexpr int32_t kOpDimmingCurve = 238;
constexpr int32_t kAnswered = 0x20;

// Lamp states of a search: known before it (present, or lost) and not yet seen again.
constexpr uint8_t kScanLost = 2;
constexpr uint8_t kPresent = 3;
constexpr uint8_t kScanValid = 7;

bool ValidShort(uint32_t b) { return (b & 0x81) == 1; }
bool Empty1(uint32_t low) { return (low & kRandomMask) == kRandomMask; }
}  // namespace

// ---- kind 1 ----

// Search records arrive singly or as low-word pairs (which do not raise RCRecRead); a cleared
// search record is empty, so every record that is not empty has been read.
int32_t TDALISEARCH::RCRAUsed() {
    int32_t all = 0, addressed = 0, without = 0;
    if (RCType != kKindSearch) return 0;
    for (const TRCRecord& r : RCache) {
        const uint32_t low = r.low;
        if (Empty1(low)) continue;
        ++all;
        const uint32_t sa = low >> 24;
        if (ValidShort(sa)) {
            ++addressed;
            Lamps[static_cast<size_t>(sa >> 1)]->ScanPresent();
        } else {
            ++without;
        }
    }
    return all + 256 * addressed + 65536 * without;
}

void TDALISEARCH::RCRAConfirmKnownLamps() {
    if (RCType != kKindSearch) return;
    for (const TRCRecord& r : RCache) {
        const uint32_t sa = r.low >> 24;
        if (Empty1(r.low) || !ValidShort(sa)) continue;
        TDaliLamp& lamp = *Lamps[static_cast<size_t>(sa >> 1)];
        if (lamp.ConfigState == kScanValid) {
            // Known and present before the search: it stands as it was, groups and all.
            lamp.ConfigState = kPresent;
            lamp.StateAnalyse(true);
        } else if (lamp.ConfigState == kScanLost) {
            // Lost before and answering now: present, its groups to be read again.
            lamp.ScanPresent();
        }
    }
    LampsChanged = true;
}

int32_t TDALISEARCH::RCRAGetScanStatus(int32_t mode) const {
    if (RCType != kKindSearch) return mode == 3 ? -1 : 0;
    // The records of the search, with the short address each holds and whether an earlier
    // record already holds that address (in its low or its high word).
    uint64_t used = 0;  // short addresses held or assigned by some record
    for (const TRCRecord& r : RCache) {
        if (Empty1(r.low)) continue;
        if (ValidShort(r.low >> 24)) used |= 1ull << ((r.low >> 25) & 63);
        if (ValidShort(r.high >> 24)) used |= 1ull << ((r.high >> 25) & 63);
    }
    int32_t all = 0, unique = 0, without = 0, duplicate = 0;
    uint64_t earlier = 0;
    for (const TRCRecord& r : RCache) {
        if (Empty1(r.low)) continue;
        ++all;
        const uint32_t sa = r.low >> 24;
        const bool valid = ValidShort(sa);
        const bool dup = valid && ((earlier >> (sa >> 1)) & 1);
        if (!valid) ++without;
        else if (dup) ++duplicate;
        else ++unique;
        if (mode == 3 && (!valid || dup) && !ValidShort(r.high >> 24) && used != ~0ull)
            return static_cast<int32_t>(&r - RCache.data());
        if (valid) earlier |= 1ull << (sa >> 1);
        if (ValidShort(r.high >> 24)) earlier |= 1ull << ((r.high >> 25) & 63);
    }
    if (mode == 3) return -1;
    if (mode == 9)
        return (all & 0xFF) | (unique & 0xFF) << 8 | (without & 0xFF) << 16 | (duplicate & 0xFF) << 24;
    return all;
}

int32_t TDALISEARCH::RCRAGetStatus(int32_t aSAIndex) const {
    if (aSAIndex < 0 || aSAIndex >= 64) return 0;
    const uint32_t want = static_cast<uint32_t>(aSAIndex * 2 + 1);
    for (const TRCRecord& r : RCache)
        if (RCType == kKindSearch && !Empty1(r.low) && (r.low >> 24) == want) return 1;
    if (RCSpecCheckBit(kSpecUsed, aSAIndex)) return 1;
    return Lamps[static_cast<size_t>(aSAIndex)]->State() == 1 ? -1 : 0;
}

// ---- kind 2 ----

namespace {
bool Present2(const TDALISEARCH::TRCRecord& r) { return (r.low & kSAPresent) != 0; }
bool Done2(const TDALISEARCH::TRCRecord& r) { return (r.low & kSAComplete) || (r.high & kSAError); }
}  // namespace

int32_t TDALISEARCH::RCSAUsed(bool fullRead) const {
    int32_t n = 0;
    for (const TRCRecord& r : RCache)
        if (Present2(r) && (!fullRead || Done2(r))) ++n;
    return n;
}

int32_t TDALISEARCH::RCSAGetRecIndex(int32_t aUsedIndex) const {
    int32_t k = 0, last = -1;
    for (int32_t i = 0; i < kRCacheRecords; ++i) {
        if (!Present2(RCache[static_cast<size_t>(i)])) continue;
        if (k++ == aUsedIndex) return i;
        last = i;
    }
    return aUsedIndex < 0 ? last : -1;
}

int32_t TDALISEARCH::RCSAGetStatus(int32_t bindex) const {
    if (bindex < 0 || bindex >= kRCacheRecords) return 0;
    const TRCRecord& r = RCache[static_cast<size_t>(bindex)];
    if (Present2(r)) {
        if (!(r.low & kSAComplete)) return 1;
        const uint32_t kind = (r.low >> 16) & 0xFF;
        return kind == 0xD6 ? 4 : kind == 0xC6 ? 3 : 2;
    }
    if (RCSpecCheckBit(kSpecPresent, bindex) || RCSpecCheckBit(kSpecPresentAlt, bindex)) return 1;
    return Lamps[static_cast<size_t>(bindex)]->State() == 1 ? -1 : 0;
}

// A complete record gives every value; an incomplete one with the error mark only those the
// driver got to (its step count). The top byte of an incomplete record's high word is the mark
// and the count, so it never gives the power-on level.
void TDALISEARCH::RCSARecordToLamp(int32_t aRecIndex) {
    if (aRecIndex < 0 || aRecIndex >= kRCacheRecords) return;
    const TRCRecord r = RCache[static_cast<size_t>(aRecIndex)];
    TDaliLamp* lamp = Lamp(aRecIndex);
    if (!Present2(r) || !lamp) return;
    const bool complete = (r.low & kSAComplete) != 0;
    if (!complete && !(r.high & kSAError)) return;
    const int32_t s = complete ? 0x7FFF : static_cast<int32_t>((r.high >> 24) & 0x7F);
    uint32_t dt = (r.low >> 16) & 0x0F;
    if (dt >= 12) dt += 240;
    const auto give = [&](int32_t op, uint32_t v) { StoreAnswer(aRecIndex, op, kAnswered, static_cast<int32_t>(v & 0xFF)); };
    if (s > 18) give(kOpDeviceType, dt);
    if (s > 16) give(kOpGroups0_7, r.low);
    if (s > 17) give(kOpGroups8_15, r.low >> 8);
    if (s > 3) give(kOpStatus, r.low >> 24);
    else lamp->ScanPresent();
    if (s > 98 && !(r.low & kSANoCurve)) give(kOpDimmingCurve, (r.low & kSALinear) ? 1 : 0);
    if (s > 36) give(kOpPhysMin, r.high);
    if (s > 37) give(kOpMinLevel, r.high >> 8);
    if (s > 38) give(kOpMaxLevel, r.high >> 16);
    if (complete) {
        give(kOpPowerOn, r.high >> 24);
        lamp->BWDCollCount = 0;
    } else {
        lamp->BWDCollCount += 10;
    }
    LampsChanged = true;
}
