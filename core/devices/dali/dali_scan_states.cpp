// The commissioning engine's idle and lock states, the address scan of drivers without record
// cache and the address assignment by the driver's random-address search.
#include <string>

#include "core/devices/dali/dali_search.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"

namespace {
constexpr uint32_t kFrameBit = 0x01000000;
constexpr uint32_t kCmdUnlock = 0x40;
constexpr uint32_t kCmdLock = 0x41;
constexpr uint32_t kCmdScan = 0x44;
constexpr uint32_t kCmdSaveNext = 0x56;
constexpr uint32_t kCmdSearch = 0x63;
constexpr uint32_t kCmdNextGear = 0x70;
constexpr uint32_t kCmdGiveAddr = 0x79;
constexpr uint32_t kCmdAssignEnd = 0x7E;
constexpr uint32_t kCmdPoll = 0x1F;
constexpr int32_t kOpGroups0_7 = 192;
constexpr int32_t kOpGroups8_15 = 193;
constexpr uint32_t kKeepAliveMs = 20000;

// Packs a command byte and two arguments into bits 0 to 23; the masks keep a negative or large
// argument out of the neighbouring byte. DriverCmd(0x44, 3, 7) gives 0x440307.
uint32_t DriverCmd(uint32_t c0, int32_t c1, int32_t c2) {
    return c0 << 16 | static_cast<uint32_t>(c1 & 0xFF) << 8 | static_cast<uint32_t>(c2 & 0xFF);
}
// A driver report's address byte names a lamp only when it is a short address (An = 2n + 1).
bool IsShortByte(int32_t b) { return (b & 0x81) == 1 && b >= 0 && b <= 0x7F; }
}  // namespace

// Bit 24 sets a DALI frame apart from a driver command: address byte 7 with opcode 192 gives
// 0x010007C0. The scan and assignment steps change state on true alone, so a frame that was not
// sent can be tried again on a later step.
bool TDALISEARCH::SendFrame(int32_t addr, int32_t opcode) {
    return SendDriverCmd(kFrameBit | static_cast<uint32_t>(addr & 0xFF) << 8 | static_cast<uint32_t>(opcode & 0xFF), true) != 0;
}

bool TDALISEARCH::SendPoll() { return SendDriverCmd(DriverCmd(kCmdPoll, 0, 0), true) != 0; }

void TDALISEARCH::StepIdle(uint32_t delta) {
    if (!Online || !Volny()) return;
    // While the driver still reports a search state, an unlock goes out on each free step;
    // StateAge counts once that state reads 0.
    if (SearchAState != 0) {
        SendDriverCmd(DriverCmd(kCmdUnlock, 0, 0), true);
    } else {
        StateAge += delta;
        if (ReadDimmObjRq) RequestDimmObjRead();
    }
    Progress(100, LngText(nullptr, "DALIConfig/Ready"));
}

// Under state 0xC1 the lock command is repeated once StateAge exceeds 20000 ms, which with 1000 ms
// steps is on the 21st. Any other state sends it at once.
void TDALISEARCH::StepLocked(uint32_t delta) {
    if (!Volny()) return;
    if (SearchAState == 0xC1) {
        if (ReadDimmObjRq) RequestDimmObjRead();
        StateAge += delta;
        if (StateAge > kKeepAliveMs) {
            SendDriverCmd(DriverCmd(kCmdLock, 0, 0), true);
            StateAge = 0;
        }
        Progress(100, LngText(nullptr, "DALIConfig/Ready"));
    } else {
        StateAge = 0;
        SendDriverCmd(DriverCmd(kCmdLock, SearchINDEX, SearchSHORT), true);
    }
}

void TDALISEARCH::StepLock() {
    if (!Volny()) return;
    ResetDaliSeq(0);
    SendDriverCmd(DriverCmd(kCmdLock, SearchINDEX, SearchSHORT), true);
    StateAge = 0;
    AState = 1;
    LampsChanged = true;
}

// Each free step reacts to the reported SearchAState: 0xC4 and 0xC5 poll, 0xC6 starts the group
// queries of the found lamp, 0xC7 ends the scan, and other states send the scan command. The end
// is tested before the address byte, so a scan can finish whatever SearchSHORT holds.
void TDALISEARCH::StepScan() {
    if (!Volny()) return;
    const std::string count = std::to_string(SearchINDEX) + " / 64";
    ShowProgress(SearchINDEX + 1, 0, count, 64);
    if (SearchAState == 0xC4 || SearchAState == 0xC5) {
        SendPoll();
    } else if (SearchAState == 0xC7) {
        ShowProgress(64, 0, count, 64);
        if (SearchCFG > 0) {
            SearchSHORT = 0;
            SearchINDEX = 0;
            AState = 35;
        } else {
            SetLampScanFin();
            FinishStep(false);
        }
    } else if (!IsShortByte(SearchSHORT)) {
        // Neither a lamp nor the next scan command may take a byte that is no short address.
        Log(LngText(nullptr, "DALIConfig/NoShortAddr") + " " + IntToHexStrAnsi(static_cast<uint32_t>(SearchSHORT), 2));
        SendPoll();
    } else if (SearchAState == 0xC6) {
        Lamps[static_cast<size_t>(SearchSHORT >> 1)]->ScanPresent();
        if (SendFrame(SearchSHORT, kOpGroups0_7)) AState = 5;
        LampsChanged = true;
    } else {
        SendDriverCmd(DriverCmd(kCmdScan, SearchINDEX, SearchSHORT), true);
    }
}

// SearchSHORT has to stay unchanged until both group queries are answered: it addresses the second
// one too, and StepScanGroups1 then advances it.
void TDALISEARCH::StepScanGroups0() {
    if (DaliCmd.status > 0 && SendFrame(SearchSHORT, kOpGroups8_15)) AState = 6;
}

void TDALISEARCH::StepScanGroups1() {
    if (!Volny() || DaliCmd.status <= 0) return;
    LampsChanged = true;
    // Short-address bytes are odd, so the next one is 2 higher while the index grows by 1. After
    // 0x7F (address 63) the byte becomes 0x81 and the scan ends.
    SearchSHORT += 2;
    SearchINDEX += 1;
    ShowProgress(SearchINDEX + 1, 0, std::to_string(SearchINDEX) + " / 64", 64);
    if (SearchSHORT <= 0x7F) {
        SendDriverCmd(DriverCmd(kCmdScan, SearchINDEX, SearchSHORT), true);
        AState = 4;
    } else {
        SetLampScanFin();
        FinishStep(false);
    }
}

void TDALISEARCH::StepSearchStart() {
    if (!Volny()) return;
    ShowProgress(1, 0, "", 100);
    if (SearchAState == 0xE3 || SearchAState >= 0xE8) AState = 48;
    else SendDriverCmd(DriverCmd(kCmdSearch, SearchCFG & 0xFF, SearchINITSA), true);
}

// Follows the driver's search state by state. With mode 0, state 0xFB is answered by kCmdSaveNext
// and the lamp's groups are queried at 0xD7; with mode 8 they are queried at 0xFB already. States
// that match no branch, such as these two with bit 0x20 set, are polled.
void TDALISEARCH::StepAssign() {
    if (!Volny()) return;
    const int32_t mode = SearchCFG & 0x28;
    const bool shortByte = IsShortByte(SearchSHORT);
    const auto found = [&](bool perVar) {
        ShowProgress(SearchINDEX + 10, 0, "", 100);
        Lamps[static_cast<size_t>(SearchSHORT >> 1)]->ScanPresent();
        if (SendFrame(SearchSHORT, kOpGroups0_7)) AState = 50;
        LampsChanged = true;
        // Mode 0 has already marked the lamp at 0xFB, so its call at 0xD7 passes false.
        if (perVar) SetClearPerVarChanged(SearchSHORT >> 1, 1);
    };
    const int32_t s = SearchAState;
    // This comes before the short-address check because it chooses SearchSHORT itself.
    if (s == 0xF8 && !(SearchCFG & 0x10)) {
        ShowProgress(SearchINDEX + 10, 0, "", 100);
        int32_t n = 0;
        while (n < kDaliLampGroup0 && Lamps[static_cast<size_t>(n)]->ShortAddr != 0) ++n;
        // The first slot without a short address is given out: slot 5 becomes byte 11. With none
        // left the byte is 255, which is no short address.
        SearchSHORT = n < kDaliLampGroup0 ? n * 2 + 1 : 255;
        SetClearPerVarChanged(n, 1);
        SendDriverCmd(DriverCmd(kCmdGiveAddr, SearchINDEX, SearchSHORT), true);
        LampsChanged = true;
    } else if ((s == 0xFB || s == 0xD7) && !shortByte) {
        // The driver named no short address: nothing is touched and nothing sent to it.
        Log(LngText(nullptr, "DALIConfig/NoShortAddr") + " " + IntToHexStrAnsi(static_cast<uint32_t>(SearchSHORT), 2));
        SendPoll();
    } else if (s == 0xFB && mode == 8) {
        found(true);
    } else if (s == 0xFB && mode == 0) {
        SendDriverCmd(DriverCmd(kCmdSaveNext, SearchINDEX, SearchSHORT), true);
        SetClearPerVarChanged(SearchSHORT >> 1, 1);
    } else if (s == 0xD7 && mode == 0) {
        found(false);
    } else if (s == 0xFC && !(SearchCFG & 0x40)) {
        ShowProgress(90, 0, "", 100);
        SendDriverCmd(DriverCmd(kCmdAssignEnd, 0, 0), true);
        AState = 62;
    } else if (s == 0xFF) {
        SetLampScanFin();
        SearchCFG = 0;
        // Marks set during the assignment make FinishStep save the persistent variables before it
        // idles.
        FinishStep(true);
    } else {
        SendPoll();
    }
}

void TDALISEARCH::StepAssignGroups0() {
    if (DaliCmd.status > 0 && SendFrame(SearchSHORT, kOpGroups8_15)) AState = 51;
}

// Goes back to state 48 for the next gear once the second group query is answered; the loop is
// left from StepAssign, at 0xFC or 0xFF.
void TDALISEARCH::StepAssignGroups1() {
    if (!Volny() || DaliCmd.status <= 0) return;
    LampsChanged = true;
    SearchINDEX += 1;
    SendDriverCmd(DriverCmd(kCmdNextGear, SearchINDEX, SearchSHORT), true);
    AState = 48;
}

// After the end-of-assignment command the engine waits for the driver to end the search.
void TDALISEARCH::StepAssignEnd() {
    if (!Volny()) return;
    if (SearchAState == 0xFF) {
        SetLampScanFin();
        SearchCFG = 0;
        FinishStep(true);
    } else {
        SendPoll();
    }
}
