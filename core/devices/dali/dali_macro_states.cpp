// The commissioning engine's lamp values by macro commands (states 0x60000..0x6FFFF: bits 8-14
// the lamp, bits 0-7 the opcode of the macro under way) and a prepared macro run to its end
// (states 0x70000..0x7FFFF).
#include "core/devices/dali/dali_frame_classify.h"
#include "core/devices/dali/dali_search.h"

namespace {
constexpr uint32_t kMakro0 = 0;
constexpr uint32_t kMakro3 = 3;
constexpr int32_t kOpSelectDimmingCurve = 227;
constexpr int32_t kPending = kDaliValReadRq | kDaliValWriteRq;
}  // namespace

// Whatever the driver reported, the values a finished macro covered are no longer pending: a
// value whose answer never reached the lamp (a group, a queue cut short) is not asked forever.
void TDALISEARCH::SettleMacroOps(int32_t aLampIndex) {
    // The list is cleared even without a lamp, so that it cannot be applied to the next macro.
    if (TDaliLamp* lamp = Lamp(aLampIndex)) {
        for (uint8_t op : macroOps_) lamp->Values[op] &= ~kPending;
        if (!macroOps_.empty()) LampsChanged = true;
    }
    macroOps_.clear();
}

// Each free step first finishes the macro under way, then starts the next: one write at a time,
// and reads only when no write could be started. The lamp's values are scanned again every time,
// so what did not fit into one macro is taken by a later one. For lamp 5 the state is 0x60500 when
// idle and 0x6052D while command 45 runs.
void TDALISEARCH::StepLampValuesByMacro() {
    if (!Volny()) return;
    const int32_t L = (AState >> 8) & 0x7F;
    if (AState & 0xFF) {
        if (RCFWDProcess(true) != kRCFWDDone) return;
        SettleMacroOps(L);
        AState &= ~0xFF;
    }
    TDaliLamp* lamp = Lamp(L);
    uint32_t addr = 0;
    // Group entries map to group address bytes: entry 64 gives 0x81 and entry 65 gives 0x83.
    if (L < kDaliLampGroup0) addr = lamp->GetActiveShortAddress();
    else if (L < kDaliLampBroadcast) addr = static_cast<uint32_t>(L * 2 - 128) | 0x81;
    else if (L == kDaliLampBroadcast) addr = 255;
    // Ends the step for a lamp without an active address and for an index past the broadcast
    // entry, before lamp is used.
    if (addr == 0) {
        FinishStep(true);
        return;
    }
    const int32_t dt = lamp->GetDeviceType();
    for (int32_t op = 1; op < 256; ++op) {
        const int32_t v = lamp->Values[static_cast<size_t>(op)];
        if (!(v & kDaliValWriteRq)) continue;
        const int32_t type = op == kOpSelectDimmingCurve && dt == 0 ? 6 : dt;
        const uint32_t cls = DaliFwdClassify(0x0100u | static_cast<uint32_t>(op), type);
        if (!(cls & kDaliFwdDtr)) continue;
        const uint32_t low = static_cast<uint32_t>(op) | addr << 8 | (cls & (kDaliFwdTwice | kDaliFwdDtr | kDaliFwdAnswer)) |
                             (op >= 224 ? static_cast<uint32_t>(type & 0xFF) << 16 : 0);
        const uint32_t query = DaliFwdQueryOf(cls);
        // The value goes to DTR0 and the query that reads it back to bits 24-31. RCFWDReceiveFin
        // finds the query there and stores the answer under it, so both opcodes are settled
        // afterwards.
        const uint32_t high = static_cast<uint32_t>(v & 0xFF) << 16 | query << 24;
        if (RCFWDCreate(L, 0, low, high) == 0) break;
        RCFWDProcess(true);
        macroOps_ = {static_cast<uint8_t>(op)};
        if (query) macroOps_.push_back(static_cast<uint8_t>(query));
        // The value lives on in the gear only once saved.
        if (L < kDaliLampGroup0) SetClearPerVarChanged(L, 1);
        AState = (AState & ~0xFF) | op;
        ShowProgress(op * 100 / 255, 0, "Writing...", 100);
        return;
    }
    std::vector<uint8_t> all, others;
    int32_t inTable = 0, outside = 0;
    for (int32_t op = 1; op < 256; ++op) {
        if (!(lamp->Values[static_cast<size_t>(op)] & kDaliValReadRq)) continue;
        if (!(DaliFwdClassify(0x0100u | static_cast<uint32_t>(op), dt) & kDaliFwdAnswer)) continue;
        if (all.size() < 4) all.push_back(static_cast<uint8_t>(op));
        if (RCFWDMakroReadTableIndex(op) >= 0) {
            ++inTable;
        } else {
            ++outside;
            if (others.size() < 4) others.push_back(static_cast<uint8_t>(op));
        }
    }
    if (all.empty()) {
        FinishStep(true);
        return;
    }
    // Up to four pending table values are read singly with macro 0. From five on, macro 3 reads
    // the whole table of 12 and adds up to four others. Six table values and two others at address
    // 11 give the word 0x20000B03, before the device type is filled in.
    const bool plain = inTable <= 4;
    const std::vector<uint8_t>& extra = plain ? all : others;
    uint32_t data = 0;
    for (size_t i = 0; i < extra.size(); ++i) data |= static_cast<uint32_t>(extra[i]) << (8 * i);
    const uint32_t makro = (plain ? kMakro0 : kMakro3) | static_cast<uint32_t>(extra.size()) << 28 | addr << 8;
    if (RCFWDCreateMakro(L, makro, data) == 0) {
        FinishStep(true);
        return;
    }
    RCFWDProcess(true);
    macroOps_ = extra;
    if (!plain)
        for (int32_t i = 0; i < 12; ++i) macroOps_.push_back(RCFWDMakroReadTable(i));
    // The low byte must not be 0, since that would mean no macro is running. Opcodes start at 1,
    // so the first one read can serve as the mark.
    AState = (AState & ~0xFF) | (plain ? all.front() : RCFWDMakroReadTable(0));
    const int32_t position = (plain ? outside : (outside < 4 ? outside : 4)) * 100 / 255;
    ShowProgress(position, 0, plain ? "Reading..." : "Writing...", 100);
}

void TDALISEARCH::StepPreparedMacro() {
    if (!Volny()) return;
    if (RCFWDProcess(true) == kRCFWDDone) FinishStep(true);
}
