// Writing changed short addresses and groups back into the gear (states 0x10000..0x1FFFF:
// bits 8-14 the lamp, bits 0-7 the step), by macro commands where the driver has them, else
// frame by frame.
#include "core/devices/dali/dali_search.h"

namespace {
constexpr int32_t kStateBase = 0x10000;
constexpr int32_t kStepPick = 0;
constexpr int32_t kStepFreeDtr = 0x10;
constexpr int32_t kStepFreeTarget = 0x11;
constexpr int32_t kStepTargetDtr = 0x12;
constexpr int32_t kStepMove = 0x13;
constexpr int32_t kStepStatus = 0x14;
constexpr int32_t kStepMacro = 0x20;
constexpr int32_t kStepMacroRun = 0x21;
constexpr int32_t kStepGroups = 0x5F;
// The add and remove steps carry the group in the low nibble, so both bases must stay multiples of
// 16. They must also stay adjacent, because StepWriteBack tests 0x60 to 0x7F as one range.
constexpr int32_t kStepAdd0 = 0x60;
constexpr int32_t kStepRemove0 = 0x70;
constexpr int32_t kStepQuery0_7 = 0xC0;
constexpr int32_t kStepQuery8_15 = 0xC1;
constexpr int32_t kAddrDTR0 = 0xA3;
constexpr int32_t kOpAddToGroup = 96;
constexpr int32_t kOpRemoveFromGroup = 112;
constexpr int32_t kOpSetShortAddress = 128;
constexpr int32_t kOpStatus = 144;
constexpr int32_t kOpGroups0_7 = 192;
constexpr int32_t kOpGroups8_15 = 193;
constexpr uint32_t kMakroGroups = 4;
constexpr uint32_t kMakroAddress = 5;

int32_t WriteState(int32_t lamp, int32_t step) { return kStateBase | lamp << 8 | step; }
}  // namespace

// Returns true only once the request reports success. Callers change AState only then, so an
// unfinished frame is requested again by the next call.
bool TDALISEARCH::StepFrame(int32_t frame) {
    NewRqDaliCmd = frame;
    return DaliCmdRequest(1 | 2 | 4 | 16, 25) > 0;
}

// Compares the wanted groups with those read, both held in bits 8 to 23, and returns the step for
// the first difference above afterGroup. Group 3 wanted but not read gives 0x63, read but not
// wanted 0x73. With no difference left it returns the first group query.
int32_t TDALISEARCH::NextGroupStep(int32_t aLampIndex, int32_t afterGroup) const {
    const TDaliLamp& lamp = *Lamps[static_cast<size_t>(aLampIndex)];
    for (int32_t g = afterGroup + 1; g < 16; ++g) {
        const bool wanted = (lamp.Groups >> (8 + g)) & 1u;
        if (wanted != (((lamp.GroupsRead >> (8 + g)) & 1u) != 0)) return (wanted ? kStepAdd0 : kStepRemove0) + g;
    }
    return kStepQuery0_7;
}

void TDALISEARCH::StepWriteBack() {
    if (!Volny()) return;
    int32_t n = (AState >> 8) & 0x7F;
    int32_t step = AState & 0xFF;
    const bool macros = RCAvailableMask(kDaliDrvRCF0_5);
    // Picking the lamp sends nothing, so the lamps without work are passed in one step.
    while (step == kStepPick) {
        if (n >= kDaliLampGroup0) {
            // Searching again from lamp 0: a lamp whose groups still differ is taken again.
            n = 0;
            while (n < kDaliLampGroup0) {
                const int32_t sa = GetLampSAState(n);
                if ((sa == 1 || sa == 2) && Lamps[static_cast<size_t>(n)]->BWDCollCount < 1) break;
                ++n;
            }
            if (n >= kDaliLampGroup0) {
                FinishStep(true);
                return;
            }
        }
        const TDaliLamp& lamp = *Lamps[static_cast<size_t>(n)];
        const int32_t sa = GetLampSAState(n);
        // A lamp whose answers failed is left alone: what it holds is not known.
        if (lamp.GetActiveShortAddress() == 0 || lamp.BWDCollCount > 0 || (sa != 1 && sa != 2)) {
            ++n;
            continue;
        }
        if (sa == 1) {
            SetClearPerVarChanged(n, 1);
            step = macros ? kStepMacro : kStepGroups;
        } else {
            step = macros ? kStepMacro : kStepFreeDtr;
        }
    }
    // Stored before the step runs, so that a frame still waiting resumes with the lamp just
    // picked.
    AState = WriteState(n, step);
    TDaliLamp& lamp = *Lamps[static_cast<size_t>(n)];
    // The slot index is the short address the lamp shall get, in address byte form: lamp 5 gives
    // 11 (0x0B). Until the move is done, the active address may be another one.
    const int32_t target = n * 2 + 1;
    const int32_t active = lamp.GetActiveShortAddress();
    switch (step) {
    case kStepMacro: {
        const uint32_t makro = GetLampSAState(n) == 2 ? kMakroAddress : kMakroGroups;
        if (RCFWDCreateMakro(n, makro, 0) == 0) {
            AState = WriteState(n + 1, kStepPick);
            return;
        }
        RCFWDProcess(true);
        AState = WriteState(n, kStepMacroRun);
        return;
    }
    case kStepMacroRun:
        // Goes back to picking the same lamp, not the next one, so a lamp whose state is still 1
        // or 2 gets another macro.
        if (RCFWDProcess(true) == kRCFWDDone) AState = WriteState(n, kStepPick);
        return;
    // Lamp 5 with old address byte 7 takes the frames 0xA3FF, 0x0B80, 0xA30B and 0x0780. The first
    // two delete the short address of any gear already at the target; the last two move the lamp
    // there. Freeing must come first, or two gears would share the address and the deletion would
    // hit both.
    case kStepFreeDtr:
        if (StepFrame(kAddrDTR0 << 8 | 0xFF)) AState = WriteState(n, kStepFreeTarget);
        return;
    case kStepFreeTarget:
        if (StepFrame(target << 8 | kOpSetShortAddress)) AState = WriteState(n, kStepTargetDtr);
        return;
    case kStepTargetDtr:
        if (StepFrame(kAddrDTR0 << 8 | target)) AState = WriteState(n, kStepMove);
        return;
    case kStepMove:
        // Without a valid old address there is nothing to send the move to, so the step is passed
        // over.
        if (!lamp.OldShortAddrValid()) {
            AState = WriteState(n, kStepStatus);
            return;
        }
        if (StepFrame(lamp.OldShortAddr << 8 | kOpSetShortAddress)) {
            LampWriteSAFin(n);
            AState = WriteState(n, kStepStatus);
        }
        return;
    case kStepStatus:
        if (StepFrame(target << 8 | kOpStatus)) AState = WriteState(n, kStepGroups);
        return;
    // Sends nothing; -1 makes the comparison start at group 0.
    case kStepGroups: AState = WriteState(n, NextGroupStep(n, -1)); return;
    case kStepQuery0_7:
        if (StepFrame(active << 8 | kOpGroups0_7)) AState = WriteState(n, kStepQuery8_15);
        return;
    case kStepQuery8_15:
        if (StepFrame(active << 8 | kOpGroups8_15)) AState = WriteState(n + 1, kStepPick);
        return;
    default:
        // Step 0x63 sends opcode 99 (add to group 3), step 0x73 opcode 115 (remove from it). An
        // unknown step gives the lamp up and goes on to the next.
        if (step >= kStepAdd0 && step < kStepRemove0 + 16) {
            const int32_t g = step & 0x0F;
            const int32_t op = (step < kStepRemove0 ? kOpAddToGroup : kOpRemoveFromGroup) + g;
            if (StepFrame(active << 8 | op)) AState = WriteState(n, NextGroupStep(n, g));
            return;
        }
        AState = WriteState(n + 1, kStepPick);
        return;
    }
}
