// The user's lamp commands on the engine's lamp table: erase a lost lamp, set groups, move or
// replace a short address, open the lamp editor, switch and flash; the moves between slots
// with the gateway's gear table kept in step, and what the write-back has to do per slot.
#include "core/devices/dali/dali_search.h"

namespace {
constexpr uint32_t kTypeErase = 1;
constexpr uint32_t kTypeGroups = 2;
constexpr uint32_t kTypeGroupFrom = 3;
constexpr uint32_t kTypeMove = 4;
constexpr uint32_t kTypeReplace = 5;
constexpr uint32_t kTypeRename = 6;
constexpr uint32_t kTypeEdit = 7;
constexpr uint32_t kTypeLevel = 0x20;
constexpr uint32_t kTypeCommand = 0x24;
constexpr uint32_t kTypeFlash0 = 0x40;
constexpr uint32_t kTypeFlashLast = 0x4F;
constexpr uint32_t kFromGroups = 0x81;
constexpr uint32_t kFromGroupsRead = 0x82;
constexpr uint32_t kFromGateway = 0x83;
constexpr int32_t kSingleCmd = 0x40000000;

// A short address byte is odd with bit 7 clear: 1 is A0 and 127 is A63.
bool ValidShort(uint32_t b) { return (b & 0x81) == 1; }
}  // namespace

// Bits 24-30 of cmd choose the action and the lower bits carry its operands. Each path returns -1.
// Erase and group changes leave the switch by break to reach the common sync at the end; moves do
// their own in LampDataMove.
int32_t TDALISEARCH::LampConfigCmd(int32_t recIndex, uint32_t cmd) {
    TDaliLamp* lamp = recIndex >= 0 && recIndex < kDaliLampGroup0 ? Lamp(recIndex) : nullptr;
    if (!lamp) return -1;
    uint32_t type = (cmd >> 24) & 0x7F;
    if (type == kTypeGroupFrom) {
        const uint32_t source = cmd & 0xFF;
        uint32_t mask = 0;
        if (source == kFromGroups) mask = lamp->Groups;
        else if (source == kFromGroupsRead) mask = lamp->GroupsRead;
        else if (source == kFromGateway) mask = lamp->MB2CGC2Groups() << 8;
        else if (source <= 15) mask = 0x100u << source;
        else return -1;
        // Rewritten as a plain group command, so the case below handles both forms. Source 5, for
        // example, gives mask 0x2000.
        cmd = kTypeGroups << 24 | (mask & 0xFFFF00);
        type = kTypeGroups;
    }
    const uint8_t active = lamp->GetActiveShortAddress();
    switch (type) {
    case kTypeErase:
        // Gear known as present is not erased; the slot is then merely synchronised and analysed
        // again.
        if (lamp->ConfigState < 3 || lamp->ConfigState == 7) {
            lamp->clear();
            SetGearEntry(recIndex, 0);
            DaliACMB2->OptimalizationMem6(true);
        }
        break;
    case kTypeGroups: {
        // GroupsRead is left alone, and the difference marks the change as still to be written.
        lamp->Groups = cmd & 0xFFFF00;
        const uint32_t old = DaliACMB2->GetCGConfigData(kCGTableConfig, recIndex, 0xFFFFFFFF);
        const int32_t first = TDaliLamp::Groups2Index(lamp->Groups >> 8, true);
        // Keeps the upper half and bits 6-7 of the old entry and sets bit 7. The entry has room
        // for one group, so the lowest is taken: groups 2 and 3 on an empty entry give 0x85.
        uint32_t entry = (old & 0xFFFF0000) | (old & 0xC0) | 0x80;
        if (first >= 0) entry |= 1u | static_cast<uint32_t>(first) << 1;
        SetGearEntry(recIndex, entry);
        break;
    }
    case kTypeMove:
    case kTypeReplace: {
        // The low byte is the target address and the next byte the address suggested for gear
        // displaced from it. 0x04000F0B moves the lamp to A5 and offers A7 to the gear there. An
        // even low byte names no target and opens the editor.
        const uint32_t t = cmd & 0xFF;
        if (!(t & 1)) {
            if (LampDialogs) LampDialogs->ShowLampEditor(DaliACObject, *this, recIndex, cmd);
            return -1;
        }
        const auto target = static_cast<int32_t>(t >> 1);
        // A gear moved onto its own slot stays where it is (the move would clear it).
        if (!ValidShort(t) || target == recIndex) return -1;
        const int32_t d = GetFreeLampIndex(static_cast<int32_t>((cmd >> 8) & 0xFF), static_cast<int32_t>(t));
        // The gear at the target must be moved out first, as the next call overwrites its slot.
        // Its source is not cleared because it is refilled at once.
        if (d >= 0 && Lamps[static_cast<size_t>(target)]->ConfigState >= 3)
            LampDataMove(target, d, type == kTypeMove, true, false);
        // A move brings name and groups along. A replacement leaves the target's name and groups
        // in place, so the new gear takes over the role of the old one.
        LampDataMove(recIndex, target, type == kTypeMove, type == kTypeMove, true);
        return -1;
    }
    case kTypeRename:
    case kTypeEdit:
        if (LampDialogs) LampDialogs->ShowLampEditor(DaliACObject, *this, recIndex, cmd);
        return -1;
    case kTypeLevel:
    case kTypeCommand: {
        // A slot without gear has no address to switch (address 0 would reach A0).
        if (active == 0) return -1;
        SearchCFG = 0;
        // In DALI an even address byte carries a direct level and an odd one a command. For A3
        // (active 7), level 254 gives 0x06FE and command 5 gives 0x0705.
        const auto frame = static_cast<int32_t>(type == kTypeLevel ? (active & 0xFEu) << 8 | (cmd & 0xFF)
                                                                   : static_cast<uint32_t>(active) << 8 | (cmd & 0xFF));
        NewRqDaliCmd = frame;
        RCFLASHCmd(frame, kSingleCmd);
        return -1;
    }
    default:
        if (type >= kTypeFlash0 && type <= kTypeFlashLast) {
            // Tested before the address, so the dialog also opens from a slot without gear.
            if (LampDialogs && LampDialogs->IsCtrlDown()) {
                LampDialogs->ShowFlashCfgDialog();
                return -1;
            }
            if (active == 0) return -1;
            const auto frame = static_cast<int32_t>((active & 0xFEu) << 8 | (cmd & 0xFF));
            NewRqDaliCmd = frame;
            RCFLASHCmd(frame, static_cast<int32_t>(cmd & 0x7FFFFFFF));
        }
        return -1;
    }
    // The gateway data must be current before the analysis, which compares it with the wanted
    // groups.
    DaliACMB2->LampMB2Sync(lamp, -1);
    lamp->StateAnalyse(true);
    LampsChanged = true;
    return -1;
}

// A destination that is out of range or equal to the source counts as none; the source is still
// cleared if asked. Each slot touched gets its gear table entry, then the sync, then the analysis.
void TDALISEARCH::LampDataMove(int32_t srcLampIndex, int32_t dstLampIndex, bool moveName, bool withGroups,
                               bool clearSource) {
    if (srcLampIndex < 0 || srcLampIndex >= kDaliLampGroup0) return;
    TDaliLamp& src = *Lamps[static_cast<size_t>(srcLampIndex)];
    TDaliLamp* dst = dstLampIndex >= 0 && dstLampIndex < kDaliLampGroup0 && dstLampIndex != srcLampIndex
                         ? Lamps[static_cast<size_t>(dstLampIndex)].get()
                         : nullptr;
    src.LampDataMove(dst, moveName, withGroups, clearSource);
    if (dst) {
        SetGearEntry(dstLampIndex, dst->MB2CGConfig);
        DaliACMB2->LampMB2Sync(dst, -1);
        dst->StateAnalyse(true);
    }
    if (clearSource) {
        SetGearEntry(srcLampIndex, 0);
        DaliACMB2->LampMB2Sync(&src, -1);
        src.StateAnalyse(true);
    }
    LampsChanged = true;
}

void TDALISEARCH::SetGearEntry(int32_t n, uint32_t entry) {
    // Avoids adding an empty entry where the table already reads as empty.
    if (entry == 0 && DaliACMB2->GetCGConfigData(kCGTableConfig, n, 0xFFFF) == 0) return;
    DaliACMB2->AddCGConfigData(kCGTableConfig, n, entry);
}

// Both parameters are address bytes, but the result is a slot index: a suggestion of 15 tries slot
// 7 first. An invalid suggestion, such as 0, starts at slot 0. Returns -1 when no slot is free.
int32_t TDALISEARCH::GetFreeLampIndex(int32_t recommendedSA, int32_t ignoreSA) const {
    const auto isFree = [&](int32_t i) {
        if (Lamps[static_cast<size_t>(i)]->ConfigState != 0 || i * 2 + 1 == ignoreSA) return false;
        // A slot whose gear is still to move away is not free yet.
        for (int32_t k = 0; k < kDaliLampGroup0; ++k) {
            const TDaliLamp& other = *Lamps[static_cast<size_t>(k)];
            // The gear still answers on that address, so handing it out would put two on the same
            // one.
            if (other.ConfigState != 0 && other.OldShortAddr == i * 2 + 1) return false;
        }
        return true;
    };
    const int32_t first = ValidShort(static_cast<uint32_t>(recommendedSA)) ? recommendedSA >> 1 : 0;
    if (isFree(first)) return first;
    for (int32_t i = 0; i < kDaliLampGroup0; ++i)
        if (isFree(i)) return i;
    return -1;
}

// Tells how far the slot's address has settled: 0 settled, 1 groups differ, 2 its gear has yet to
// move in, 3 occupied while gear is still to leave this address, 4 vacated, -1 otherwise. Gear
// still to leave is checked first and so outranks 0 to 2.
int32_t TDALISEARCH::GetLampSAState(int32_t aLampIndex) const {
    if (aLampIndex < 0 || aLampIndex >= kDaliLampGroup0) return -1;
    const TDaliLamp& lamp = *Lamps[static_cast<size_t>(aLampIndex)];
    const int32_t a = aLampIndex * 2 + 1;
    for (int32_t k = 0; k < kDaliLampGroup0; ++k)
        if (Lamps[static_cast<size_t>(k)]->OldShortAddr == a) return lamp.ShortAddr == a ? 3 : 4;
    if (lamp.ShortAddr == a) {
        if (lamp.OldShortAddrValid()) return 2;
        return lamp.Groups != lamp.GroupsRead ? 1 : 0;
    }
    return lamp.ShortAddr == 255 ? 4 : -1;
}
