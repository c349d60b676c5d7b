// The state actions of the older DALI dialog's step engine: idle, scan, device search, single
// command, group write, lamp values and the saving of persistent variables.
#include <string>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_old_engine.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"

namespace {
constexpr int32_t kCmdPoll = 0x1F;
constexpr int32_t kCmdIdle = 0x41;
constexpr int32_t kCmdScan = 0x44;
constexpr int32_t kCmdSaveNext = 0x56;
constexpr int32_t kCmdSearch = 0x63;
constexpr int32_t kCmdNextGear = 0x70;
constexpr int32_t kCmdGiveAddr = 0x79;
constexpr int32_t kQueryGroups0_7 = 0xC0;
constexpr int32_t kQueryGroups8_15 = 0xC1;
constexpr int32_t kSavePersistent = 0x22;
constexpr int32_t kAddrDTR0 = 0xA3;
// The same number as kQueryGroups8_15, but this one goes into the address byte of a frame and that
// one into the command byte.
constexpr int32_t kAddrEnableDT = 0xC1;
// 20 steps of 400 ms, so about 8 s between two idle words.
constexpr int32_t kKeepAliveSteps = 20;
// Lamp n is saved in state 8832 + n. kSaveEnd lies outside this range, which is how StepSavePerVar
// recognises the end.
constexpr int32_t kSaveLamp0 = 8832;
constexpr int32_t kSaveLampLast = 8895;
constexpr int32_t kSaveEnd = 8959;
constexpr int32_t kRequested = kDaliValReadRq | kDaliValWriteRq;

// A driver's address byte names a lamp only when it is a short address (2n + 1).
bool IsLampByte(int32_t b) { return (b & 0x81) == 1; }
// 0x60 + g adds the lamp to group g, 0x70 + g removes it.
bool IsGroupCommand(int32_t step) { return step >= 0x60 && step <= 0x7F; }
// Lamp in bits 8-15, step in bits 0-7: lamp 5 with step 0x63 is 0x10563.
int32_t GroupWriteState(int32_t lamp, int32_t step) { return TDaliOldEngine::kGroupWrite + lamp * 256 + step; }
}  // namespace

void TDaliOldEngine::StepIdle() {
    // While the driver reports 0xC1 the idle word is repeated only as a keep-alive. In other
    // driver states it is sent at every step, with the search position.
    if (SearchAState == 0xC1) {
        ShowProgress(100, 0, LngText(nullptr, "DALIConfig/Ready"), 100);
        if (++idleSteps_ >= kKeepAliveSteps) {
            idleSteps_ = 0;
            Word(kCmdIdle, 0, 0);
        }
        return;
    }
    idleSteps_ = 0;
    Word(kCmdIdle, SearchINDEX, SearchSHORT);
}

void TDaliOldEngine::ScanProgress() {
    ShowProgress(SearchINDEX + 1, 0, std::to_string(SearchINDEX) + " / 64", 64);
}

// The driver's state decides: 0xC4 and 0xC5 are polled, 0xC6 brings a lamp whose groups are read
// next, 0xC7 ends the scan. In other states the scan command is sent from the current position.
void TDaliOldEngine::StepScan() {
    ScanProgress();
    switch (SearchAState) {
    case 0xC4:
    case 0xC5: Word(kCmdPoll, 0, 0); break;
    case 0xC6:
        if (!IsLampByte(SearchSHORT)) {
            // Neither a lamp record nor the next word may take a byte that is no short address.
            Log(LngText(nullptr, "DALIConfig/NoShortAddr") + " " + IntToHexStrAnsi(static_cast<uint32_t>(SearchSHORT), 2));
            Word(kCmdPoll, 0, 0);
            break;
        }
        LampFound(false, kScanGroups0);
        break;
    case 0xC7:
        ShowProgress(64, 0, std::to_string(SearchINDEX) + " / 64", 64);
        // Only a search for short addresses has configuration 0 and ends here; the others go on to
        // the device search from position 0.
        if (SearchCFG == 0) {
            ReturnToLockState(false);
        } else {
            SearchSHORT = SearchINDEX = 0;
            AState = kSearchStart;
        }
        break;
    default: Word(kCmdScan, SearchINDEX, SearchSHORT); break;
    }
}

void TDaliOldEngine::LampFound(bool perVar, int32_t nextState) {
    // SearchSHORT must be a short address byte, which both callers check first; byte 11 names lamp
    // 5.
    TDaliOldLamp& lamp = Lamps[static_cast<size_t>((SearchSHORT >> 1) & 0x3F)];
    lamp.ShortAddr = static_cast<uint8_t>(SearchSHORT);
    lamp.State = TDaliOldLamp::kStateFound;
    if (perVar) SetClearPerVarChanged(lamp.index, 1);
    AState = nextState;
    Frame(SearchSHORT, kQueryGroups0_7);
    LampsChanged();
}

void TDaliOldEngine::StepScanGroups0() {
    AState = kScanGroups1;
    Frame(SearchSHORT, kQueryGroups8_15);
}

void TDaliOldEngine::StepScanGroups1() {
    LampsChanged();
    // The next address byte is 2 higher. After lamp 63, byte 127, it becomes 129 and the scan
    // ends.
    SearchSHORT += 2;
    SearchINDEX += 1;
    ScanProgress();
    if (SearchSHORT < 128) {
        AState = kScan;
        Word(kCmdScan, SearchINDEX, SearchSHORT);
    } else {
        ReturnToLockState(false);
    }
}

void TDaliOldEngine::StepSearchStart() {
    ShowProgress(1, 0, "", 100);
    // The search command is repeated at each step until the driver reports one of these states;
    // only then does StepSearch evaluate them.
    if (SearchAState == 0xE3 || SearchAState >= 0xE8) AState = kSearch;
    else Word(kCmdSearch, SearchCFG, SearchINITSA);
}

void TDaliOldEngine::StepSearch() {
    const int32_t s = SearchAState;
    // With bit 0x08 set, state 0xFB reports a found lamp. With both bits clear, 0xD7 does so, and
    // 0xFB only flags the lamp for saving and sends the driver on.
    const int32_t mode = SearchCFG & 0x28;
    const bool found = (s == 0xFB && mode == 0x08) || (s == 0xD7 && mode == 0);
    const bool saveNext = s == 0xFB && mode == 0;
    // This test comes first because the branches below use SearchSHORT as a record index; a byte
    // such as 0xFF is logged and the driver polled.
    if ((found || saveNext) && !IsLampByte(SearchSHORT)) {
        Log(LngText(nullptr, "DALIConfig/NoShortAddr") + " " + IntToHexStrAnsi(static_cast<uint32_t>(SearchSHORT), 2));
        Word(kCmdPoll, 0, 0);
    } else if (s == 0xF8 && !(SearchCFG & 0x10)) {
        ShowProgress(SearchINDEX + 10, 0, "", 100);
        int32_t n = 0;
        while (n < kDaliLampGroup0 && Lamps[static_cast<size_t>(n)].ShortAddr != 0) ++n;
        // n is the lowest record without an address, 64 when all are taken. Record 5 gives address
        // byte 11, a full table 0xFF. The record stays free until LampFound enters the address.
        if (n < kDaliLampGroup0) SetClearPerVarChanged(n, 1);
        SearchSHORT = n < kDaliLampGroup0 ? 2 * n + 1 : 0xFF;
        Word(kCmdGiveAddr, SearchINDEX, SearchSHORT);
    } else if (found) {
        ShowProgress(SearchINDEX + 10, 0, "", 100);
        LampFound(s == 0xFB, kSearchGroups0);
    } else if (saveNext) {
        SetClearPerVarChanged((SearchSHORT >> 1) & 0x3F, 1);
        Word(kCmdSaveNext, SearchINDEX, SearchSHORT);
    } else if (s == 0xFF) {
        // Clears the configuration of the finished search, then saves the lamps flagged on the
        // way.
        SearchCFG = 0;
        ShowProgress(100, 0, "", 100);
        ReturnToLockState(true);
    } else {
        Word(kCmdPoll, 0, 0);
    }
}

void TDaliOldEngine::StepSearchGroups1() {
    LampsChanged();
    SearchINDEX += 1;
    AState = kSearch;
    Word(kCmdNextGear, SearchINDEX, SearchSHORT);
}

void TDaliOldEngine::StepSingleCmd() {
    const int32_t addr = (NewRqDaliCmd >> 8) & 0xFF;
    const int32_t cmd = NewRqDaliCmd & 0xFF;
    // The first step sends the frame; later steps recognise it as the last one and look at its
    // status. While that is 0, the frame is sent again.
    if (!IsLastFrame(addr, cmd)) {
        ShowProgress(25, 0, LngText(nullptr, "DALIConfig/Working"), 100);
        Frame(addr, cmd);
    } else if (DaliCmd.status == 0) {
        Frame(addr, cmd);
    } else {
        ShowProgress(100, 0, " ", 100);
        NewRqDaliCmd = -1;
        // Without this, the same command started again would look already answered and would not
        // be sent.
        DaliCmd.cmd = 255;
        ReturnToLockState(true);
    }
}

// ---- group write ----

int32_t TDaliOldEngine::GroupWriteAdvance(int32_t lamp, int32_t step) const {
    // Walks one lamp through step 0 (anything to do?), step 1 (first differing group), the group
    // commands and two group queries, then moves to the next lamp. -1 ends the phase after lamp
    // 63.
    if (lamp >= kDaliLampGroup0) return -1;
    const TDaliOldLamp& rec = Lamps[static_cast<size_t>(lamp)];
    if (step == 0) {
        if (!IsLampByte(rec.ShortAddr) || !rec.ChangesPending()) return GroupWriteState(lamp + 1, 0);
        return GroupWriteState(lamp, 1);
    }
    if (step == 1 || IsGroupCommand(step)) {
        // Wanted 0x900 (groups 0 and 3) against read 0x300 (groups 0 and 1) differs in 0x0A: 0x71
        // removes group 1, then 0x63 adds group 3.
        const uint32_t differ = (rec.Groups ^ rec.GroupsRead) >> 8;
        // The search goes on behind the group just sent, so each group is sent at most once per
        // lamp even though the fields still differ.
        for (int32_t g = step == 1 ? 0 : (step & 0x0F) + 1; g < 16; ++g)
            if (differ & (1u << g)) return GroupWriteState(lamp, ((rec.Groups >> (8 + g)) & 1) ? 0x60 + g : 0x70 + g);
        return GroupWriteState(lamp, kQueryGroups0_7);
    }
    // Both halves of the group word are read back after the last group command.
    if (step == kQueryGroups0_7) return GroupWriteState(lamp, kQueryGroups8_15);
    return GroupWriteState(lamp + 1, 0);
}

void TDaliOldEngine::StepGroupWrite() {
    const auto end = [this] {
        ShowProgress(100, 0, " ", 100);
        NewRqDaliCmd = 0;
        ReturnToLockState(true);
    };
    int32_t lamp = (AState >> 8) & 0xFF;
    int32_t step = AState & 0xFF;
    // Steps 0 and 1 send nothing, so they are passed within one tick; lamps without changes cost
    // no time.
    while (step == 0 || step == 1) {
        const int32_t next = GroupWriteAdvance(lamp, step);
        if (next < 0) return end();
        EnterGroupWriteStep(next);
        lamp = (AState >> 8) & 0xFF;
        step = AState & 0xFF;
    }
    const int32_t addr = Lamps[static_cast<size_t>(lamp)].ShortAddr;
    if (!IsLastFrame(addr, step)) {
        ShowProgress(25, 0, LngText(nullptr, "DALIConfig/Working"), 100);
        Frame(addr, step);
        return;
    }
    // Waits for the reply without sending again; group steps advance only when the status is no
    // longer 0.
    if (DaliCmd.status == 0) return;
    const int32_t next = GroupWriteAdvance(lamp, step);
    if (next < 0) return end();
    EnterGroupWriteStep(next);
}

void TDaliOldEngine::EnterGroupWriteStep(int32_t state) {
    AState = state;
    // A group command changes what the lamp keeps: its persistent variables are saved afterwards.
    if (IsGroupCommand(state & 0xFF)) SetClearPerVarChanged((state >> 8) & 0xFF, 1);
}

// ---- lamp values ----

int32_t TDaliOldEngine::TargetOf(int32_t record) const {
    if (record >= 0 && record < kDaliLampGroup0) {
        // A free slot is its own address: the lamp tree offers it to query gear not yet found.
        const int32_t b = Lamps[static_cast<size_t>(record)].ShortAddr;
        if (b == 0) return 2 * record + 1;
        // 0 tells the callers to end the phase rather than send to a byte that is no short
        // address.
        return IsLampByte(b) ? b : 0;
    }
    // Group 3, record 67, gives 0x87, the reverse of RecordOfAddressByte.
    if (record >= kDaliLampGroup0 && record < kDaliLampBroadcast) return 0x81 + 2 * (record - kDaliLampGroup0);
    return record == kDaliLampBroadcast ? 0xFF : 0;
}

int32_t TDaliOldEngine::DeviceTypeOf(int32_t record, int32_t code) const {
    const int32_t v = Lamps[static_cast<size_t>(record)].Values[153];
    if (v & kDaliValValid) return v & 0xFF;
    // Used while the type has not been read: type 6 for these two codes, otherwise 0.
    return code == 227 || code == 238 ? 6 : 0;
}

int32_t TDaliOldEngine::LampValuesAdvance(int32_t record, int32_t code) {
    if (record > kDaliLampBroadcast || TargetOf(record) == 0) return 0;
    // Forgets the last frame, so that the coming code is sent even when its bytes equal those of
    // the previous one.
    ResetLastFrame(0);
    TDaliOldLamp& rec = Lamps[static_cast<size_t>(record)];
    int32_t c = code + 1;
    while (c <= 255 && !(rec.Values[static_cast<size_t>(c)] & kRequested)) ++c;
    if (c > 255) return 0;
    ShowProgress(c * 100 / 255, 0, "Reading...", 100);
    // Codes 224..254 depend on the device type and need the enable frame of phase 3 before them.
    const bool dtCode = c >= 224 && c <= 254;
    int32_t phase = dtCode ? 3 : 2;
    if (rec.Values[static_cast<size_t>(c)] & kDaliValWriteRq) {
        // Has no effect for group and broadcast records, whose numbers lie outside the flags.
        SetClearPerVarChanged(record, 1);
        // Phase 4 loads the value into DTR0 and then sends the code; phase 5 loads DTR0, enables
        // the device type and then sends it. Record 5 with code 227 runs through 0x505E3, 0x305E3
        // and 0x205E3.
        phase = c >= 42 && c <= 79 ? 4 : c == 227 || c == 228 ? 5 : dtCode ? 3 : 2;
    }
    return phase << 16 | record << 8 | c;
}

void TDaliOldEngine::StepLampValues() {
    const int32_t phase = AState >> 16;
    const int32_t record = (AState >> 8) & 0xFF;
    const int32_t code = AState & 0xFF;
    int32_t next = AState;
    // Code 0 is the start set by StartLampValues: no frame belongs to it, so the first requested
    // code is looked up.
    if (code == 0 || record > kDaliLampBroadcast) {
        next = LampValuesAdvance(record, code);
    } else {
        const TDaliOldLamp& rec = Lamps[static_cast<size_t>(record)];
        int32_t addr = TargetOf(record);
        int32_t cmd = code;
        if (phase == 4 || phase == 5) {
            addr = kAddrDTR0;
            cmd = rec.Values[static_cast<size_t>(code)] & 0xFF;
        } else if (phase == 3) {
            addr = kAddrEnableDT;
            cmd = DeviceTypeOf(record, code);
        }
        if (addr == 0) {
            next = 0;
        } else if (!IsLastFrame(addr, cmd)) {
            ShowProgress(25, 0, LngText(nullptr, "DALIConfig/Working"), 100);
            Frame(addr, cmd);
            return;
        } else if (DaliCmd.status == 0) {
            return;
        } else if (phase == 4 || phase == 5) {
            // Phase 4 becomes 2 and phase 5 becomes 3; record and code stay as they are.
            next = AState - 0x20000;
        } else if (phase == 3) {
            next = AState - 0x10000;
        } else {
            next = LampValuesAdvance(record, code);
        }
    }
    if (next != 0) {
        // Only the state changes here; the frame for it goes out at the next step.
        AState = next;
        return;
    }
    ShowProgress(100, 0, " ", 100);
    NewRqDaliCmd = 0;
    ReturnToLockState(true);
}

// ---- saving persistent variables ----

void TDaliOldEngine::StepSavePerVar() {
    if (AState == kSaveStart) {
        const int32_t n = GetFirstPerVarChanged();
        AState = n >= 0 ? kSaveLamp0 + n : kSaveEnd;
        return;
    }
    if (AState < kSaveLamp0 || AState > kSaveLampLast) {
        // Called with false: with true, a flag still set would start the saving again.
        ReturnToLockState(false);
        return;
    }
    const int32_t n = AState - kSaveLamp0;
    // Lamp 3 is state 8835 and address byte 7.
    if (!IsLastFrame(2 * n + 1, kSavePersistent)) {
        ShowProgress(25, 0, LngText(nullptr, "DALIConfig/Working"), 100);
        Frame(2 * n + 1, kSavePersistent);
        return;
    }
    if (DaliCmd.status == 0) return;
    // The search starts behind the lamp just saved, so a flag still set for it cannot hold the
    // phase there; -1 only asks for the flag.
    int32_t m = n + 1;
    while (m < kDaliLampGroup0 && !SetClearPerVarChanged(m, -1)) ++m;
    AState = m < kDaliLampGroup0 ? kSaveLamp0 + m : kSaveEnd;
}
