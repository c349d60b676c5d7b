// Reading and writing lamp values frame by frame (states 0x20000..0x5FFFF: bits 16-18 the kind,
// bits 8-14 the lamp, bits 0-7 the opcode). Kind 2 sends the frame itself, kind 3 enables the
// lamp's device type first, kinds 4 and 5 load DTR0 with the value first (then go on as 2 and 3).
#include "core/devices/dali/dali_search.h"

namespace {
constexpr int32_t kKindFrame = 2;
constexpr int32_t kKindDeviceType = 3;
constexpr int32_t kKindWrite = 4;
constexpr int32_t kKindWriteDeviceType = 5;
constexpr int32_t kAddrDTR0 = 0xA3;
constexpr int32_t kAddrEnableDeviceType = 0xC1;
constexpr int32_t kOpSelectDimmingCurve = 227;
constexpr int32_t kOpQueryDimmingCurve = 238;
constexpr int32_t kPending = kDaliValReadRq | kDaliValWriteRq;

// Lamp 3 with opcode 42 and kind 4 gives 0x4032A.
int32_t ValueState(int32_t kind, int32_t lamp, int32_t op) { return kind << 16 | lamp << 8 | op; }
bool DeviceTypeOpcode(int32_t op) { return op >= 224 && op <= 254; }
}  // namespace

// Sends the frame that AState names, then scans the lamp's Values for the next pending opcode and
// stores that as the next state. Opcode 0 is the entry state: it sends no frame and goes straight
// to the scan.
void TDALISEARCH::StepLampValues() {
    if (!Volny()) return;
    const int32_t kind = (AState >> 16) & 7;
    const int32_t n = (AState >> 8) & 0x7F;
    const int32_t op = AState & 0xFF;
    TDaliLamp* lamp = Lamp(n);
    int32_t addr = 0;
    if (n < kDaliLampGroup0) addr = lamp->GetActiveShortAddress();
    else if (n < kDaliLampBroadcast) addr = (n - kDaliLampGroup0) * 2 + 0x81;
    else if (n == kDaliLampBroadcast) addr = 0xFF;
    if (!lamp || addr == 0) {
        FinishStep(true);
        return;
    }
    if (op != 0) {
        const int32_t value = lamp->Values[static_cast<size_t>(op)] & 0xFF;
        switch (kind) {
        case kKindWrite:
        case kKindWriteDeviceType:
            // While StepFrame returns false, AState stays and the next call repeats the step. Then
            // the kind drops by 2: 0x4032A becomes 0x2032A, which sends opcode 42 itself.
            if (StepFrame(kAddrDTR0 << 8 | value)) AState = ValueState(kind - 2, n, op);
            return;
        case kKindDeviceType: {
            int32_t dt = lamp->GetDeviceType();
            // Both opcodes belong to the extended commands of device type 6 (LED modules), so a
            // lamp reporting type 0 is addressed as that type.
            if (dt == 0 && (op == kOpSelectDimmingCurve || op == kOpQueryDimmingCurve)) dt = 6;
            if (StepFrame(kAddrEnableDeviceType << 8 | (dt & 0xFF))) AState = ValueState(kKindFrame, n, op);
            return;
        }
        case kKindFrame:
            if (!StepFrame(addr << 8 | op)) return;
            break;
        default: FinishStep(true); return;
        }
    }
    ResetDaliSeq(0);
    NewRqDaliCmd = 0;
    // Starting above the opcode just handled ends the pass at 255, even if an entry keeps its
    // flag.
    for (int32_t k = op + 1; k < 256; ++k) {
        const int32_t v = lamp->Values[static_cast<size_t>(k)];
        if (!(v & kPending)) continue;
        ShowProgress(k * 100 / 255, 0, "Reading...", 100);
        int32_t next = DeviceTypeOpcode(k) ? kKindDeviceType : kKindFrame;
        if (v & kDaliValWriteRq) {
            if (n < kDaliLampGroup0) SetClearPerVarChanged(n, 1);
            // These writes take their value from DTR0, so it must be loaded before the opcode goes
            // out.
            if (k >= 42 && k <= 79) next = kKindWrite;
            else if (k == kOpSelectDimmingCurve || k == 228) next = kKindWriteDeviceType;
        }
        AState = ValueState(next, n, k);
        return;
    }
    FinishStep(true);
}
