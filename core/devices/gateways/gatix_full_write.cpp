// The IP gateway session's full write (the dialog's Write button): the grids into the image,
// then the configuration into the gateway inside its lock sequence: unlock register 98 and
// the day plans' locks, write the visibility and every type's configuration area, save and
// lock the day plans, and after a pause the run code that makes the gateway save and resume.
#include <memory>
#include <vector>

#include "core/devices/gateways/gatix_config_areas.h"
#include "core/devices/gateways/gatix_lock_codes.h"
#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/devices/gateways/gatix_operation_steps.h"
#include "core/model/language.h"

namespace {

constexpr int32_t kProgressMax = 999;
constexpr int32_t kLockAddr = 98;
constexpr int32_t kVisibleAddr = 94;
constexpr uint32_t kTypePauseMs = 200;
// The gateway stores the day plans before it is told to resume.
constexpr uint32_t kRunCodePauseMs = 5000;
constexpr int32_t kRunStateUnlocked = 3;
constexpr int32_t kRunStateRunning = 0;
constexpr const char* kCauseGrids = "the grids could not be put into the register image";

// The steps of one full write.
//
// A step that fails three times stops the visibility, the later types and the run code for
// good; the lock steps of the day plans still run (so that the day-plan areas are closed
// again), but they never undo that failure. Letting a later lock step clear it would send
// the configuration into a gateway that was never unlocked, or resume one whose
// configuration was left half written, and report WriteDone.
class FullWrite : public std::enable_shared_from_this<FullWrite> {
public:
    explicit FullWrite(GatixModbusSession& session) : s_(session) {}

    void Begin() {
        GatixCheckThen(s_, false, [self = shared_from_this()] { self->Unlock(); });
    }

private:
    void Unlock() {
        if (!s_.View().GridsToModbusTemp()) {
            // A half-built image would overwrite the gateway's configuration with whatever
            // the grids left in it: nothing is sent.
            s_.View().ShowMessage(LngText(nullptr, "Gatix/Config/ModbusSheet/WriteError"));
            return s_.Finish(0, false, kCauseGrids);
        }
        Step(kLockAddr, {kGatixUnlockCode}, " - Unlock CFG", [self = shared_from_this()] {
            if (!self->failed_) self->s_.ShowAppRunState(kRunStateUnlocked);
            self->LockSteps(GatixDayPlanLockSteps(self->s_.MBConfigMap, self->s_.DayPlanReadWriteCheck, false),
                            kGatixUnlockCode, 0, [self] { self->WriteVisibility(); });
        });
    }

    void WriteVisibility() {
        if (failed_) return WriteType(kGatixObjTypeMax + 1);
        Step(kVisibleAddr, {s_.ModbusTemp()[kVisibleAddr]}, " - Visibility ",
             [self = shared_from_this()] { self->WriteType(1); });
    }

    // The next type from `type` on that has an area to write; then the save-and-lock steps.
    void WriteType(int32_t type) {
        for (; type <= kGatixObjTypeMax && !failed_; ++type) {
            const GatixRegRange area = GatixConfigArea(s_.MBConfigMap, type, s_.DayPlanReadWriteCheck);
            if (area.count == 0) continue;
            return s_.Pause(kTypePauseMs, [self = shared_from_this(), type, area] {
                self->WriteArea(type, area.start, area.start + area.count);
            });
        }
        LockSteps(GatixDayPlanLockSteps(s_.MBConfigMap, s_.DayPlanReadWriteCheck, true), kGatixSaveLockCode, 0,
                  [self = shared_from_this()] { self->Run(); });
    }

    void WriteArea(int32_t type, int32_t next, int32_t end) {
        if (next >= end || failed_) return WriteType(type + 1);
        const int32_t size = GatixWriteBlockSize(end - next);
        s_.SetProgress(next, kProgressMax, s_.ProgressState);
        const auto& image = s_.ModbusTemp();
        Step(next, std::vector<uint16_t>(image.begin() + next, image.begin() + next + size), "",
             [self = shared_from_this(), type, next, size, end] { self->WriteArea(type, next + size, end); });
    }

    void LockSteps(std::vector<GatixLockStep> steps, uint16_t code, size_t next, GatixModbusSession::Step then) {
        if (next >= steps.size()) return then();
        const GatixLockStep step = steps[next];
        Step(step.addr, {code}, step.name, [self = shared_from_this(), steps = std::move(steps), code, next, then] {
            self->LockSteps(steps, code, next + 1, then);
        });
    }

    void Run() {
        if (failed_) return Check();
        s_.Pause(kRunCodePauseMs, [self = shared_from_this()] {
            self->Step(kLockAddr, {kGatixRunCode}, " - Lock ", [self] {
                if (!self->failed_) self->s_.ShowAppRunState(kRunStateRunning);
                self->Check();
            });
        });
    }

    void Check() {
        GatixCheckThen(s_, false, [self = shared_from_this()] { self->Done(); });
    }

    void Done() {
        const bool ok = !failed_;
        s_.View().ShowMessage(LngText(nullptr, ok ? "Gatix/Config/ModbusSheet/WriteDone" : "Gatix/Config/ModbusSheet/WriteError"));
        s_.SetProgress(kProgressMax, kProgressMax, s_.ProgressState);
        // A failed write leaves the changes unwritten: the mark stays for the next write.
        if (ok) s_.View().SetModbusChangeMark(0);
        s_.Finish(ok ? 1 : 0, ok);
    }

    // One write; three failures mark the write failed.
    void Step(int32_t start, std::vector<uint16_t> words, const std::string& name, GatixModbusSession::Step then) {
        GatixWriteStep(s_, start, std::move(words), name, [self = shared_from_this(), then](bool ok) {
            if (!ok) self->failed_ = true;
            then();
        });
    }

    GatixModbusSession& s_;
    bool failed_ = false;
};

}  // namespace

bool GatixModbusSession::StartModbusWrite() {
    return StartOperation(GatixModbusOp::ModbusWrite, [this] { std::make_shared<FullWrite>(*this)->Begin(); });
}
