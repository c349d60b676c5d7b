#include "core/radio/diag_log_manager.h"

namespace {
// Bytes of the logger header that precede the sample ring.
constexpr int32_t kDiagLogHeaderSize = 40;
}  // namespace

TTOLKMem* TTolkDiagLog::GetMemPtr(const TTOLKElement*) { return nullptr; }

int32_t TTolkDiagLog::GetMemState(const TTOLKElement*) { return 0; }

uint8_t TTolkDiagLog::GetCmdByte(const TTOLKElement*, int32_t) { return 0; }

int32_t TTolkDiagLog::DiagLogMemUsageSize(const TTOLKMem*) { return kDiagLogHeaderSize; }

void TTolkDiagLog::OnMemDataRead(const TTOLKElement*, const TTOLKMem*) {}
