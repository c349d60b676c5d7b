/*
 * Builds two steps of a longer gateway operation on the session's callbacks: a connection check
 * that either ends the operation or runs the next step, and a register write that reports its
 * outcome to the caller.
 */
#include "core/devices/gateways/gatix_operation_steps.h"

#include <utility>

#include "core/devices/gateways/gatix_modbus_log.h"

namespace {
constexpr int32_t kAttempts = 3;
}  // namespace

void GatixCheckThen(GatixModbusSession& session, bool ReadRTC, GatixModbusSession::Step next) {
    session.ModbusConnectRead(true, ReadRTC, [&session, next](int32_t result) {
        if (result != 1) return session.Finish(-1, false);
        next();
    });
}

void GatixWriteStep(GatixModbusSession& session, int32_t start, std::vector<uint16_t> words, const std::string& stepName,
                    GatixModbusSession::Then<bool> then) {
    ModbusRequest request;
    // Function and count are read from the words before the list is moved into the request; the
    // callback below then copies it back out for the log line.
    request.function = words.size() == 1 ? ModbusFunction::WriteSingleRegister : ModbusFunction::WriteMultipleRegisters;
    request.start = start;
    request.count = static_cast<int32_t>(words.size());
    request.words = std::move(words);
    session.Exchange(request, kAttempts, {},
                     [&session, start, words = request.words, stepName, then](const ModbusReply& reply) {
                         const bool ok = reply.outcome == ModbusOutcome::Ok;
                         if (ok) session.View().AddLogLine(WriteRegsLogLine(start, words) + stepName);
                         then(ok);
                     });
}
