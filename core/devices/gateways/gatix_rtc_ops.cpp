// The IP gateway session's clock operations: read (a connection check with the clock), set
// (the PC's local time written inside "LockRTC") and the clock controls' model.
#include <memory>
#include <vector>

#include "core/devices/gateways/gatix_lock_codes.h"
#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/devices/gateways/gatix_operation_steps.h"
#include "core/model/language.h"
#include "core/model/program_context.h"

namespace {

constexpr int32_t kProgressMax = 999;
constexpr int32_t kClockRegisters = 6;
constexpr uint32_t kClockWritePauseMs = 200;
constexpr const char* kCauseNoClock = "the gateway has no clock that can be set";

// The steps of one clock set. WriteDone only when the unlock, the write and the lock all
// went through: a lock that succeeds after a refused unlock or write sets no clock.
class ClockSet : public std::enable_shared_from_this<ClockSet> {
public:
    explicit ClockSet(GatixModbusSession& session) : s_(session) {}

    void Begin() {
        GatixCheckThen(s_, true, [self = shared_from_this()] { self->Unlock(); });
    }

private:
    void Unlock() {
        // The check may have loaded another gateway's map.
        if (!GatixRTCSettable(s_.MBConfigMap)) return Done(false, kCauseNoClock);
        lockAddr_ = GetMBCfgRegAddr(s_.MBConfigMap, rkLockRTC);
        yearAddr_ = GetMBCfgRegAddr(s_.MBConfigMap, rkYear);
        GatixWriteStep(s_, lockAddr_, {kGatixUnlockCode}, " - Unlock RTC", [self = shared_from_this()](bool ok) {
            self->TakePcTime();
            if (!ok) return self->Lock(false);
            self->s_.Pause(kClockWritePauseMs, [self] { self->Write(); });
        });
    }

    void TakePcTime() {
        const CalendarTime now = DateTimeToCalendar(Ctx().clock().Now());
        const int values[kClockRegisters] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
        for (int32_t i = 0; i < kClockRegisters; ++i) s_.ModbusTemp()[yearAddr_ + i] = static_cast<uint16_t>(values[i]);
    }

    void Write() {
        const auto& image = s_.ModbusTemp();
        GatixWriteStep(s_, yearAddr_, std::vector<uint16_t>(image.begin() + yearAddr_, image.begin() + yearAddr_ + kClockRegisters),
                       "", [self = shared_from_this()](bool ok) { self->Lock(ok); });
    }

    void Lock(bool setSoFar) {
        GatixWriteStep(s_, lockAddr_, {kGatixSaveLockCode}, " - Save and Lock RTC",
                       [self = shared_from_this(), setSoFar](bool ok) { self->Done(setSoFar && ok, {}); });
    }

    void Done(bool ok, const std::string& cause) {
        s_.View().ShowMessage(LngText(nullptr, ok ? "Gatix/Config/ModbusSheet/WriteDone" : "Gatix/Config/ModbusSheet/WriteError"));
        s_.ModbusConnectRead(true, true, [self = shared_from_this(), ok, cause](int32_t) {
            self->s_.SetProgress(kProgressMax, kProgressMax, self->s_.ProgressState);
            self->s_.Finish(ok ? 1 : 0, ok, cause);
        });
    }

    GatixModbusSession& s_;
    int32_t lockAddr_ = 0;
    int32_t yearAddr_ = 0;
};

}  // namespace

bool GatixModbusSession::StartRTCRead() {
    return StartOperation(GatixModbusOp::RTCRead, [this] {
        ModbusConnectRead(true, true, [this](int32_t result) {
            // The failed check has said ReadError already; once is enough.
            if (result != 1) return Finish(-1, false);
            SetProgress(kProgressMax, kProgressMax, ProgressState);
            Finish(1, true);
        });
    });
}

bool GatixModbusSession::StartRTCReset() {
    if (!GatixRTCSettable(MBConfigMap)) return false;
    return StartOperation(GatixModbusOp::RTCReset, [this] { std::make_shared<ClockSet>(*this)->Begin(); });
}

GatixRTCView GatixModbusSession::RTCView() const {
    return MakeRTCView(MBConfigMap, RTC_DeviceTime, RTC_LocalTime, Ctx().clock().Now());
}
