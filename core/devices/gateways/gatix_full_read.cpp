// The IP gateway session's full read (the dialog's Read button): unit ID, visibility, the
// object counts and every object type's configuration area into the register image.
#include <memory>

#include "core/devices/gateways/gatix_config_areas.h"
#include "core/devices/gateways/gatix_modbus_log.h"
#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/devices/gateways/gatix_operation_steps.h"
#include "core/model/language.h"

namespace {

constexpr int32_t kProgressMax = 999;
constexpr int32_t kUnitIdAddr = 96;
constexpr int32_t kVisibleAddr = 94;
constexpr int32_t kAttempts = 3;
constexpr uint32_t kTypePauseMs = 100;

ModbusRequest ReadRequest(int32_t start, int32_t count) {
    return ModbusRequest{ModbusFunction::ReadHoldingRegisters, start, count, {}};
}

// The steps of one full read. Every step ends the read once a request has failed three
// times; the continuations that the session holds keep the steps alive.
class FullRead : public std::enable_shared_from_this<FullRead> {
public:
    explicit FullRead(GatixModbusSession& session) : s_(session) {}

    void Begin() {
        GatixCheckThen(s_, true, [self = shared_from_this()] { self->ReadUnitId(); });
    }

private:
    void ReadUnitId() {
        ReadRegister(kUnitIdAddr, "UnitID ", [self = shared_from_this()](uint16_t) { self->ReadVisibility(); });
    }

    void ReadVisibility() {
        ReadRegister(kVisibleAddr, "Visibility ", [self = shared_from_this()](uint16_t value) {
            self->s_.View().SelectSearchMode(int32_t{value} - 1);
            self->ReadCounts();
        });
    }

    void ReadCounts() {
        const GatixRegRange counts = GatixCountRegisters(s_.MBConfigMap);
        if (counts.count == 0) return ReadType(1);
        s_.Exchange(
            ReadRequest(counts.start, counts.count), kAttempts,
            [self = shared_from_this(), counts](const ModbusReply&) { self->Log(ReadErrorLogLine(counts.start)); },
            [self = shared_from_this(), counts](const ModbusReply& reply) {
                if (reply.outcome != ModbusOutcome::Ok) return self->Done(false);
                self->Log(ReadRegsLogLine(counts.start, reply.words));
                self->ReadType(1);
            });
    }

    // The next type from `type` on that has an area to read.
    void ReadType(int32_t type) {
        for (; type <= kGatixObjTypeMax; ++type) {
            const GatixRegRange area = GatixConfigArea(s_.MBConfigMap, type, s_.DayPlanReadWriteCheck);
            if (area.count == 0) continue;
            return s_.Pause(kTypePauseMs, [self = shared_from_this(), type, area] {
                self->ReadArea(type, area.start, area.start + area.count);
            });
        }
        Done(true);
    }

    void ReadArea(int32_t type, int32_t next, int32_t end) {
        if (next >= end) return ReadType(type + 1);
        const int32_t size = GatixReadBlockSize(end - next);
        s_.SetProgress(next, kProgressMax, s_.ProgressState);
        s_.Exchange(
            ReadRequest(next, size), kAttempts,
            [self = shared_from_this(), next, size](const ModbusReply&) {
                // A failed single register is not logged.
                if (size > 1) self->Log(ReadErrorLogLine(next));
            },
            [self = shared_from_this(), type, next, size, end](const ModbusReply& reply) {
                if (reply.outcome != ModbusOutcome::Ok) return self->Done(false);
                self->Log(ReadWordsLogLine(next, reply.words));
                self->ReadArea(type, next + size, end);
            });
    }

    // One register, up to 3 attempts; the success is logged with the text.
    void ReadRegister(int32_t addr, const char* text, GatixModbusSession::Then<uint16_t> then) {
        s_.Exchange(ReadRequest(addr, 1), kAttempts, {},
                    [self = shared_from_this(), addr, text, then](const ModbusReply& reply) {
                        if (reply.outcome != ModbusOutcome::Ok) return self->Done(false);
                        self->Log(ReadValueLogLine(addr, reply.words, true, text));
                        then(reply.words[0]);
                    });
    }

    void Done(bool ok) {
        s_.View().ShowMessage(LngText(nullptr, ok ? "Gatix/Config/ModbusSheet/ReadDone" : "Gatix/Config/ModbusSheet/ReadError"));
        s_.View().ModbusTempToGrids();
        s_.SetProgress(kProgressMax, kProgressMax, s_.ProgressState);
        // Only a whole read makes the dialog match the gateway; after a failed one the mark
        // still says that the dialog holds what the gateway has not.
        if (ok) s_.View().SetModbusChangeMark(0);
        s_.Finish(ok ? 1 : 0, ok);
    }

    void Log(const std::string& line) { s_.View().AddLogLine(line); }

    GatixModbusSession& s_;
};

}  // namespace

bool GatixModbusSession::StartModbusRead() {
    return StartOperation(GatixModbusOp::ModbusRead, [this] { std::make_shared<FullRead>(*this)->Begin(); });
}
