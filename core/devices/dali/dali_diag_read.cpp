// Reading the DALI driver's diagnostic records: record 0xD0 first, then every record its mask
// names. The session kernel keeps each record with its time in the channel object's record
// area; the engine only asks, one record per free step.
#include "core/devices/dali/dali_search.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/radio/driver_diag_records.h"

namespace {
constexpr int32_t kStateDiagStart = 1280;
constexpr int32_t kStateDiagRecord = 0x5D0;  // + k: record 0xD0 + k asked for
constexpr int32_t kStateDiagLastRecord = kStateDiagRecord + kDiagRecordCount - 1;
constexpr int32_t kStateIdle = 0;
constexpr uint32_t kDiagDriverVersion = 0x0500;
// [1E, 00, 01, code] reads one diagnostic record.
constexpr uint32_t kCmdDiagRead = 0x1E000100;
// Data bytes 4-5 of record 0xD0: bit k set means record 0xD0 + k is supported.
constexpr size_t kDiagMaskAt = kDiagRecordDataAt + 4;
}  // namespace

void TDALISEARCH::dDiagRead() {
    if (!DaliACObject) return;
    DaliACObject->MemSlaveDataResize(kDiagAreaBytes, 0);
    SearchCFG = 0;
    SetSearchState(kStateDiagStart);
}

void TDALISEARCH::StepDiagRead() {
    if (!Volny()) return;
    int32_t next = kDiagRecordCount;
    if (AState == kStateDiagStart) {
        if (DaliDrvVersion >= kDiagDriverVersion) next = 0;
    } else if (AState >= kStateDiagRecord && AState <= kStateDiagLastRecord) {
        const std::vector<uint8_t>& area = DaliACObject->MemSlaveData;
        const uint32_t mask = area.size() > kDiagMaskAt + 1 ? area[kDiagMaskAt] | area[kDiagMaskAt + 1] << 8 : 0;
        next = AState - kStateDiagRecord + 1;
        while (next < kDiagRecordCount && !((mask >> next) & 1)) ++next;
    }
    if (next < kDiagRecordCount) {
        AState = kStateDiagRecord + next;
        SendDriverCmd(kCmdDiagRead | static_cast<uint32_t>(kDiagRecordFirst + next), false);
        Progress(next + 17, LngText(nullptr, "DALIConfig/Working"));
        return;
    }
    // Past the last record (state 0x5FF): back to normal mode when the driver is there, else to the configuration mode it is in.
    if (SearchAState == 0) AState = kStateIdle;
    else FinishStep(false);
}
