// Flashing a lamp to find it: the flash command, carried out by the driver (feature RCFLASH)
// or phase by phase by the engine itself (states 1024..1279).
#include "core/devices/dali/dali_flash_cfg.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/program_context.h"

namespace {
constexpr int32_t kStateFlashStart = 1024;
constexpr int32_t kStateFlashDriver = 1025;
constexpr int32_t kStateFlashEngine = 1152;
constexpr int32_t kStateSingleCmd = 256;
constexpr int32_t kKindFlash = 4;
constexpr uint32_t kFlashCmd = 0x00C084E0;
// Bits 5-15 of the command word while the driver has not acknowledged it.
constexpr uint32_t kUnackedMask = 0xFFE0;
constexpr uint32_t kUnacked = 0x84E0;
constexpr uint32_t kAckPending = 0xE0;
constexpr uint32_t kStatusCmd = 0xDE;
constexpr uint32_t kAddrBits = 0xFE00;
constexpr uint32_t kPhase3 = 0x00C00000;
constexpr uint32_t kPhaseStep = 1u << 22;
constexpr double kPollMs = 4000;
constexpr double kAckBackMs = 10000;
constexpr int32_t kSingleCmdBit = 0x40000000;
constexpr int32_t kTypeLevelOnly = 0x40;
constexpr int32_t kTypeFinalGiven = 0x42;
constexpr int32_t kRequestFlags = 1 | 2 | 4 | 16;

double NowMs() { return Ctx().clock().Now() * kMsPerDay; }
}  // namespace

int32_t TDALISEARCH::ConvertARCtoFWD(int32_t inARC, int32_t address) {
    const int32_t a = address & static_cast<int32_t>(kAddrBits);
    switch (inARC) {
    case 1: return a | 0x100;      // OFF
    case 2: return a | 0x106;      // RECALL MIN LEVEL
    case 3: return a | 0x105;      // RECALL MAX LEVEL
    default: return a | (inARC & 0xFF);  // direct arc power
    }
}

void TDALISEARCH::RCFLASHInit() {
    RCFlash_FlashingState = 0;
    RCFlashData[1] = RCFlashData[2] = 0;
    RCFlashTime = 0;
}

void TDALISEARCH::RCFLASHClear() { RCFLASHInit(); }

int32_t TDALISEARCH::RCFLASHCmd(int32_t nFlashCmd, int32_t nAdvance) {
    if (nFlashCmd <= 0) return AState;
    // Without an advance word the command itself says what it is (its bits 24-30 the type).
    int32_t frame = nFlashCmd;
    int32_t a = nFlashCmd;
    if (nAdvance > 0) {
        frame = nFlashCmd | nAdvance;
        a = nAdvance;
    }
    const int32_t data = frame & 0xFF;
    int32_t b = 256;
    if (!(frame & 0x100)) b = data;
    else if (data == 0) b = 1;
    else if (data == 5) b = 3;
    else if (data == 6) b = 2;
    if (!(a & kSingleCmdBit)) {
        NewRqDaliCmd = frame;
        AState = kStateSingleCmd;
        return AState;
    }
    const auto addr = static_cast<uint32_t>(frame) & kAddrBits;
    const int32_t type = (a >> 24) & 0x7F;
    const auto level = static_cast<uint32_t>(b);
    if (type == kTypeLevelOnly) {
        RCFlashData[1] = level | addr | kPhase3;
        RCFlashData[2] = level * 257;
    } else {
        const TDaliFlashCfgRec& cfg = Ctx().daliFlashCfg;
        const TDaliFlashPattern p = cfg.History.empty() ? cfg.Current : cfg.History.front();
        RCFlashData[1] = (p.Word1 & ~kAddrBits) | addr | kPhase3;
        RCFlashData[2] = p.Word2;
        if (type == kTypeFinalGiven) RCFlashData[1] = (RCFlashData[1] & ~0xFFu) | level;
    }
    RCFlashTime = Ctx().clock().Now();
    NewRqDaliCmd = 0;
    AState = kStateFlashStart;
    return AState;
}

void TDALISEARCH::RCFLASHReceive(int32_t MultiCRI, uint32_t RCRecLow, uint32_t RCRecHigh) {
    if (RCType != kKindFlash || (MultiCRI & 0xFF) != 0) return;
    RCFlashTime = Ctx().clock().Now();
    if ((RCFlashData[0] & kUnackedMask) == kUnacked) {
        RCFlashData[0] &= ~kAckPending;
        // The first state report is asked for at once.
        RCFlashTime -= kAckBackMs / kMsPerDay;
    }
    RCFlashData[1] = RCRecLow;
    RCFlashData[2] = RCRecHigh;
    RCFlash_FlashingState = RCRecLow;
}

void TDALISEARCH::FlashingTmsAction() {
    uint32_t& state = RCFlash_FlashingState;
    uint32_t& target = RCFlashData[1];
    const uint32_t pattern = RCFlashData[2];
    if (state == 0) return;
    if ((state & kAddrBits) != (target & kAddrBits)) {
        // Another lamp is to flash: the one flashing now gets its final level first.
        NewRqDaliCmd = ConvertARCtoFWD(static_cast<int32_t>(state & 0xFF), static_cast<int32_t>(state));
        if (DaliCmdRequest(kRequestFlags, 10) > 0) state = target;
        return;
    }
    if ((target >> 24) == 0) {
        NewRqDaliCmd = ConvertARCtoFWD(static_cast<int32_t>(target & 0xFF), static_cast<int32_t>(target));
        // The flashing ends once the final level is through (the state too, or it would be sent
        // again and again to a lamp at A0).
        if (DaliCmdRequest(kRequestFlags, 90) > 0) target = state = 0;
        return;
    }
    const uint32_t phase = (target >> 22) & 3;
    bool done = false;
    if (phase == 3 || phase == 1) {
        const uint32_t lvl = phase == 3 ? pattern & 0xFF : (pattern >> 8) & 0xFF;
        NewRqDaliCmd = ConvertARCtoFWD(static_cast<int32_t>(lvl), static_cast<int32_t>(target));
        done = DaliCmdRequest(kRequestFlags, phase == 3 ? 20 : 50) > 0;
    } else {
        done = NowMs() - RCFlashTime * kMsPerDay > static_cast<double>(pattern >> 16);
    }
    if (!done) return;
    target -= kPhaseStep;
    state = target;
    RCFlashTime = Ctx().clock().Now();
}

void TDALISEARCH::StepFlashing() {
    if (!Volny()) return;
    switch (AState) {
    case kStateFlashStart:
        if (isDaliDrvWithRCFLASH()) {
            SetRCType(0x80 | kKindFlash, 0);
            RCFlashData[0] = RCFWDNewSendIndex(kFlashCmd, true);
            RCFlash_FlashingState = RCFlashData[1];
            RCFlashTime = Ctx().clock().Now();
            AState = kStateFlashDriver;
        } else {
            if (RCFlash_FlashingState == 0) RCFlash_FlashingState = RCFlashData[1];
            AState = kStateFlashEngine;
        }
        break;
    case kStateFlashDriver:
        if ((RCFlashData[0] & kUnackedMask) == kUnacked) {
            SendCmdExt(-1, RCFlashData.data(), 2);
        } else if (RCFlash_FlashingState == 0) {
            FinishStep(false);
        } else if (NowMs() - RCFlashTime * kMsPerDay > kPollMs) {
            // [DE, 0, 0, 0] asks the driver for its flashing state.
            RCFlashData[0] = kStatusCmd;
            SendCmdExt(-1, RCFlashData.data(), 2);
        }
        break;
    case kStateFlashEngine:
        FlashingTmsAction();
        if (RCFlash_FlashingState == 0) FinishStep(false);
        break;
    default: FinishStep(false); break;
    }
}
