// Which groups and short addresses a DALI channel or remote master commands, and the changes of
// those assignments in the link table.
#include "core/devices/dali_ac.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/object.h"

namespace {

// Four bytes of 0xFF form the empty address list, because an odd byte marks a free place.
constexpr uint32_t kNoCmdAddr = 0xFFFFFFFF;
constexpr uint32_t kIDCompareMask = 0x7FBF;  // bits 6 and 15 do not tell masters apart
// Channel d is stored in a record as 0xA0 + d: bit 7 marks the record as used, bit 5 as local, and
// the low five bits carry the channel.
constexpr uint32_t kLocalID = 0xA0;
constexpr int32_t kGroups = 16;
constexpr uint32_t kGroupCount = 16;

// Group number of a command-address byte, -1 when it is no group byte (G0..G15).
int32_t GroupOfCmdAddr(uint32_t b) { return (b & 1) == 0 && b >= 0x80 && b <= 0x9E ? static_cast<int32_t>(b / 2 - 64) : -1; }

bool IsFamily32(const TTOLKElement* e) { return e && (e->IDwithFC() & 0xFF8000) == 0x320000; }

}  // namespace

// Collects up to four command addresses, lowest byte first. Both IDs must already be reduced by
// kIDCompareMask, since only the record is masked here. Passing 0 leaves an ID out: a used record
// has bit 7 set and cannot equal 0.
uint32_t TDALIAC::GetAssignedCmdAddr(uint32_t MasterID, uint32_t LocalID, bool OnlyFirst) {
    uint32_t result = kNoCmdAddr;
    if (!DaliACObject) {
        uint8_t flags = 0, addr = 0;
        if ((LocalID & 0xBF) >= kLocalID && ElementCfgChannel(static_cast<int32_t>(LocalID & 0x1F), flags, addr) &&
            (flags & 0x80))
            result = 0xFFFFFF00 | addr;
        return result;
    }
    // The analysis also refreshes GCCount and CGCCount, which bound the scans below.
    if (AnalyseMem6() == 0) return result;
    const auto scan = [&](int32_t table, int32_t count, uint32_t addrBase) {
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t rec = GetCGConfigData(table, i, 0xFFFF);
            if (!(rec & 0x80) || ((rec & kIDCompareMask) != MasterID && (rec & kIDCompareMask) != LocalID)) continue;
            for (uint32_t shift = 0; shift < 32; shift += 8) {
                // Addresses written here are even, so a clear bit 0 means the place is taken. A
                // channel in groups 2 and 5 gives 0xFFFFFF84, then 0xFFFF8A84.
                if (!((result >> shift) & 1)) continue;
                result = (result & ~(0xFFu << shift)) | ((addrBase + 2u * static_cast<uint32_t>(i)) << shift);
                if (shift == 24 || OnlyFirst) return true;
                break;
            }
        }
        return false;
    };
    // Groups come first, so with OnlyFirst a group wins over a short address.
    if (!scan(kCGTableGC, GCCount, 0x80)) scan(kCGTableConfig, CGCCount, 0);
    return result;
}

// Removes the master from both tables, then enters it in the groups of the list, replacing whoever
// held them. Short addresses in the list are not entered. The result is read back from the table,
// so it can differ from the list passed in.
uint32_t TDALIAC::ChangeAssignedCmdAddr(uint32_t MasterXConfig, uint32_t newCmdAddr, bool /*clearDirectCG*/) {
    const uint32_t master = MasterXConfig & kIDCompareMask;
    const auto isMaster = [master](uint32_t rec) { return (rec & 0x80) && (rec & kIDCompareMask) == master; };
    if (AnalyseMem6() > 0) {
        for (int32_t i = 0; i < GCCount; ++i)
            if (isMaster(GetCGConfigData(kCGTableGC, i, 0xFFFF))) AddCGConfigData(kCGTableGC, i, 0);
        for (int32_t i = 0; i < CGCCount; ++i) {
            const uint32_t rec = GetCGConfigData(kCGTableConfig, i, 0xFFFF);
            // Bits 6 and 7 stay, so the gear still counts as known: 0x00A3 becomes 0x0080.
            if (isMaster(rec)) AddCGConfigData(kCGTableConfig, i, rec & 0xC0);
        }
        for (uint32_t shift = 0; shift < 32; shift += 8) {
            const uint32_t b = (newCmdAddr >> shift) & 0xFF;
            // Group bytes up to 0xBE name groups 16..31, which the table cannot hold.
            if ((b & 1) || b < 0x80 || b > 0xBE || b / 2 - 64 >= kGroupCount) continue;
            AddCGConfigData(kCGTableGC, static_cast<int32_t>(b / 2 - 64), MasterXConfig & 0xFFFF);
        }
    }
    return GetAssignedCmdAddr(master, 0, false);
}

// Masters 0 to 7 mean local channels. A group below 16 becomes a list of one, so group 3 gives
// 0xFFFFFF86; larger values are taken as a complete list, and 0xFFFFFFFF only clears.
uint32_t TDALIAC::ChangeAssignedGroup(uint32_t MasterXConfig, uint32_t newGroupIndex, bool clearDirectCG) {
    const uint32_t master = MasterXConfig <= 7 ? kLocalID + MasterXConfig : MasterXConfig;
    const uint32_t list = newGroupIndex < kGroupCount ? 0xFFFFFF00 | (0x80 + 2 * newGroupIndex) : newGroupIndex;
    return ChangeAssignedCmdAddr(master, list, clearDirectCG);
}

int32_t TDALIAC::DefaultAssignedGroup(int32_t ddindex, bool resAsLampIndex) const {
    if (ddindex < 0 || ddindex >= GetNumOfDDimm()) return -1;
    const int32_t g = ddindex + (IsFamily32(Prvek) ? 4 : 0);
    return resAsLampIndex ? g + 64 : g;
}

// Inverse of DefaultAssignedGroup. Groups before the first default one also give negative results,
// so callers must test for d >= 0 and not for one special value.
int32_t TDALIAC::DefaultAssignedDDimm(int32_t aGroupIndex) const {
    const int32_t first = DefaultAssignedGroup(0, false);
    if (first < 0) return first;
    const int32_t d = aGroupIndex - first;
    return d >= GetNumOfDDimm() ? -2 : d;
}

bool TDALIAC::ChangeAssignedGroupAvailable(int32_t aGroupIndex, bool bWithoutValid) const {
    if (IsFamily32(Prvek) && !bWithoutValid) return true;
    if (!DaliACObject || !HasMem6() || aGroupIndex < 0 || aGroupIndex >= GetNumOfDDimm()) return false;
    const int32_t d = DefaultAssignedDDimm(aGroupIndex);
    // The group is on offer only while its default channel is active and does not already serve
    // it.
    return d >= 0 && IsDDActive(d) && GetLocalIDbyAddr(0x80 + 2 * aGroupIndex, false, false) != d;
}

int32_t TDALIAC::CheckAssignedCmdAddr(uint32_t appChMask, bool delUnused) {
    if (!DaliACObject) return -1;
    const int32_t n = GetNumOfDDimm();
    uint32_t selected = 0;
    for (int32_t d = 0; d < n; ++d) {
        // A channel is selected when either of its two application channels is in the mask.
        if (!(AppChToMask(GetDimmAppCh(d, 1), AppChToMask(GetDimmAppCh(d, 2), 0)) & appChMask)) continue;
        selected |= 1u << d;
        if (!IsDDActive(d)) SetDDActive(d, 1);
        if (GetAssignedCmdAddr(0, kLocalID + static_cast<uint32_t>(d), true) != kNoCmdAddr) continue;
        // Channel 0 is looked up again in each pass because its own pass may just have given it a
        // group. The others follow it: with channel 0 in G4, channel 2 takes G6. Without a group
        // on channel 0, counting starts at G0.
        const int32_t first = GroupOfCmdAddr(GetAssignedCmdAddr(0, kLocalID, true) & 0xFF);
        const int32_t g = (first >= 0 ? first : 0) + d;
        // Past G15 there is no group to take: the channel stays without a command address.
        if (g < kGroups) AddCGConfigData(kCGTableGC, g, kLocalID + static_cast<uint32_t>(d));
    }
    if (delUnused)
        for (int32_t d = 0; d < n; ++d)
            if (!((selected >> d) & 1) && IsDDActive(d)) SetDDActive(d, 0);
    return -1;
}

// Finds the local channel behind an address byte. It does not analyse the table itself, so it
// relies on the size left by the last AnalyseMem6.
int32_t TDALIAC::GetLocalIDbyAddr(int32_t aDaliAddr, bool asLocalID, bool onlyDDEnabled) const {
    // Index 0 is a real channel, so "none" has to be -1 there; local IDs start at 0xA0, which
    // leaves 0 free.
    const int32_t none = asLocalID ? 0 : -1;
    if (aDaliAddr < 0 || aDaliAddr > 0xFF) return none;
    uint32_t candidate = 0;
    if (DaliACObject) {
        auto addr = static_cast<uint32_t>(aDaliAddr);
        if (addr < 0x80) {
            const uint32_t rec = GetCGConfigData(kCGTableConfig, static_cast<int32_t>(addr / 2), kIDCompareMask);
            if (!(rec & 0x80)) return none;
            if (rec & 0x20) candidate = rec;
            else if (rec & 1) addr = 0x80 + (rec & 0x1F);
            else return none;
        }
        if (candidate == 0) {
            if ((addr & 0xE0) != 0x80) return none;
            const uint32_t rec = GetCGConfigData(kCGTableGC, static_cast<int32_t>((addr / 2) & 0x0F), kIDCompareMask);
            if ((rec & 0xA0) != 0xA0) return none;
            candidate = rec;
        }
    } else if (Prvek && Prvek->MemConfig.ByteCount() >= 16) {
        const auto& cfg = Prvek->MemConfig.Mem;
        for (int32_t d = 0; d < GetNumOfDDimm() && candidate == 0; ++d) {
            // Channel addresses sit in every second byte from 9, so 16 bytes reach channel 3. The
            // first match wins.
            const auto at = static_cast<size_t>(9 + 2 * d);
            if (at < cfg.size() && cfg[at] == aDaliAddr) candidate = kLocalID + static_cast<uint32_t>(d);
        }
    }
    // Also catches a candidate still 0 because nothing matched.
    if ((candidate & kLocalID) != kLocalID || (candidate & 0x100)) return none;
    if (onlyDDEnabled && !IsDDActive(static_cast<int32_t>(candidate & 0x1F))) return none;
    return static_cast<int32_t>(asLocalID ? candidate : candidate & 0x1F);
}

// Packs a channel into one word: bit 31 active, bits 24-27 the object, bits 8-23 the group mask,
// bits 0-7 the address. An active channel in group 3 with no object gives 0x80000886. Mode bit 0
// rejects inactive channels, and mode bit 1 those without bit 30.
uint32_t TDALIAC::GetDimmConfig(int32_t ddindex, int32_t aMode) {
    if (ddindex < 0 || ddindex >= GetNumOfDDimm()) return 0;
    const bool active = IsDDActive(ddindex);
    if ((aMode & 1) && !active) return 0;
    uint32_t r = active ? 0x80000000u : 0;
    const uint32_t code = GetDimmAppCh(ddindex, 1);
    if (code >= 0x80) {
        const uint32_t obj = code & 0x0F;
        r |= obj << 24;
        const TTOLKObject* o = Prvek ? Prvek->ObjectOfIndex(static_cast<int32_t>(obj)) : nullptr;
        if (o && (o->GetCfgValue(1, 1, 0xFF, 0) & 0x80)) r |= 0x40000000u;
    }
    const uint32_t addr = GetAssignedCmdAddr(0, kLocalID + static_cast<uint32_t>(ddindex), true) & 0xFF;
    r |= addr & 0xFE;
    if (const int32_t g = GroupOfCmdAddr(addr); g >= 0) r |= 1u << (8 + g);
    // With no address the low byte is 0xFE so far; this mode reports 0xFF instead.
    if ((aMode & 1) && (addr & 1)) r |= 0xFF;
    if ((aMode & 2) && !(r & 0x40000000u)) return 0;
    return r;
}
