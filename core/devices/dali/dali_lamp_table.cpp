// Table-wide lamp updates from the gateway's gear table and after a scan, the single DALI
// command with its follow-ups, and the saving of changed persistent variables.
#include "core/devices/dali/dali_search.h"

namespace {
constexpr int32_t kOpSavePersistent = 34;
constexpr int32_t kOpSetPowerOn = 45;
constexpr int32_t kOpGroups0_7 = 192;
constexpr int32_t kOpGroups8_15 = 193;
constexpr int32_t kAddrDTR0 = 0xA3;
constexpr int32_t kFollowUpBit = 0x01000000;
constexpr int32_t kStateSaveFirst = 8704;
constexpr int32_t kStateSaveLamp0 = 8832;
constexpr int32_t kStateSaveLampLast = 8895;
constexpr int32_t kStateSaveEnd = 8959;
}  // namespace

// The sync covers the lamp entries and the group entries, but the four counters count only the
// entries below kDaliLampGroup0. It has to run first, because StateAnalyse judges what the sync
// has just stored. A state outside 1 to 7 raises no counter.
void TDALISEARCH::MB2ToLamps() {
    LampsValid = LampsLost = LampsChange = LampsColission = 0;
    for (int32_t n = 0; n < kDaliLampBroadcast; ++n) DaliACMB2->LampMB2Sync(Lamps[static_cast<size_t>(n)].get(), -1);
    for (int32_t n = 0; n < kDaliLampGroup0; ++n) {
        switch (Lamps[static_cast<size_t>(n)]->StateAnalyse(true)) {
        case 3:
        case 6:
        case 7: ++LampsValid; break;
        case 1:
        case 2: ++LampsLost; break;
        case 4: ++LampsChange; break;
        case 5: ++LampsColission; break;
        default: break;
        }
    }
}

void TDALISEARCH::SetLampScanState() {
    MB2ToLamps();
    for (int32_t n = 0; n < kDaliLampGroup0; ++n) Lamps[static_cast<size_t>(n)]->ScanStarted();
    LampsChanged = true;
}

// The entries are refreshed before ScanFin so that each lamp compares against the current gear
// table. Only lamps marked NewLamp whose entry differs from MB2CGConfig are written. If anything
// was written, the table is synced again so that the counters match it.
void TDALISEARCH::SetLampScanFin() {
    MB2ToLamps();
    bool wrote = false;
    for (int32_t n = 0; n < kDaliLampGroup0; ++n) {
        TDaliLamp& lamp = *Lamps[static_cast<size_t>(n)];
        lamp.ScanFin();
        const uint16_t entry = lamp.MB2CGCNewData();
        if (lamp.NewLamp && entry != lamp.MB2CGConfig) {
            DaliACMB2->AddCGConfigData(kCGTableConfig, n, entry);
            wrote = true;
        }
    }
    if (wrote) {
        DaliACMB2->OptimalizationMem6(true);
        MB2ToLamps();
    }
    LampsChanged = true;
}

// A finished request may start the next one, so a group change runs as a chain. Command 100 to a
// short address is followed by query 192 (100 & 15 is 4, below 8), while 106 is followed by 193.
// Bits 16-30 travel along, and bit 24 decides whether the chain goes on past the group query.
void TDALISEARCH::StepSingleCmd() {
    if (!Volny()) return;
    const int32_t r = DaliCmdRequest(1 | 2 | 4, 25);
    if (r <= 0) return;
    const int32_t rq = NewRqDaliCmd;
    const int32_t addr = (rq >> 8) & 0xFF;
    const int32_t op = rq & 0xFF;
    const bool toShort = (addr & 0x81) == 1;
    int32_t next = -1;
    int32_t progress = 0;
    if (toShort && op >= 96 && op <= 127) {
        // ADD TO GROUP / REMOVE FROM GROUP: read the changed membership back.
        next = (rq & 0x7FFF0000) | addr << 8 | ((op & 15) >= 8 ? kOpGroups8_15 : kOpGroups0_7);
        progress = 50;
    } else if ((rq & kFollowUpBit) && (op == kOpGroups0_7 || op == kOpGroups8_15)) {
        next = (rq & 0x7FFF0000) | kAddrDTR0 << 8;
        progress = 70;
    } else if ((rq & kFollowUpBit) && addr == kAddrDTR0) {
        const int32_t lamp = (rq >> 16) & 0x3F;
        // The mask drops bit 24, so this is the last link of the chain. For lamp 5 the word
        // becomes 0x00050B2D: address 11, command 45.
        next = (rq & 0x003F0000) | (lamp * 2 + 1) << 8 | kOpSetPowerOn;
        progress = 80;
    }
    if (next >= 0) {
        NewRqDaliCmd = next;
        DaliCmdRequest(1 | 4, progress);
        return;
    }
    if (SearchCFG < 1) {
        Progress(100, " ");
        NewRqDaliCmd = -1;
        DaliCmd.opcode = 255;
        FinishStep(true);
    } else {
        SearchSHORT = SearchINDEX = SearchINITSA = NewRqDaliCmd = 0;
        AState = 35;
    }
}

// The state number holds the lamp: 8832 + n, so 8837 saves lamp 5 with address 11. A lamp is left
// only once its request has succeeded, and the search then jumps to the next lamp with a changed
// variable. The end state lies outside the lamp range, so the following call finishes the step.
void TDALISEARCH::StepSavePerVar() {
    if (!Volny()) return;
    if (AState == kStateSaveFirst) {
        const int32_t n = GetFirstPerVarChanged();
        AState = n >= 0 ? kStateSaveLamp0 + n : kStateSaveEnd;
        return;
    }
    if (AState < kStateSaveLamp0 || AState > kStateSaveLampLast) {
        FinishStep(false);
        return;
    }
    const int32_t n = AState - kStateSaveLamp0;
    NewRqDaliCmd = (n * 2 + 1) << 8 | kOpSavePersistent;
    if (DaliCmdRequest(1 | 2 | 4, 25) <= 0) return;
    int32_t m = n + 1;
    while (m < kDaliLampGroup0 && !SetClearPerVarChanged(m, -1)) ++m;
    AState = m < kDaliLampGroup0 ? kStateSaveLamp0 + m : kStateSaveEnd;
}
