/*
 * Drives a unit-ID change as a chain of Modbus writes: unlock code, new ID, pause, run code. Each
 * step starts in the completion callback of the one before, and a failed write goes straight to
 * Done, which reports and finishes the operation. The object has no owner besides the callbacks:
 * each captures a shared pointer to it, so it lives as long as a step is pending. TakeNewUnitId
 * reads the typed answer beforehand and sends nothing.
 */
#include "core/devices/gateways/gatix_uid_change.h"

#include <memory>
#include <string>

#include "core/devices/gateways/gatix_lock_codes.h"
#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/devices/gateways/gatix_operation_steps.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "core/platform/modbus_transaction.h"
#include "core/setup/typed_count.h"

namespace {

constexpr int32_t kProgressMax = 999;
constexpr int32_t kLockAddr = 98;
constexpr int32_t kUnitIdAddr = 96;
// The gateway takes the new ID over before it is told to resume.
constexpr uint32_t kRunCodePauseMs = 1000;
constexpr int32_t kRunStateUnlocked = 3;
constexpr int32_t kRunStateRunning = 0;
// The IDs the protocol can address (ModbusUnitIdOrDefault).
constexpr int64_t kUnitIdMin = 1;
constexpr int64_t kUnitIdMax = 247;
constexpr const char* kCauseGrids = "the grids could not be put into the register image";

// The steps of one unit-ID change.
class UIDChange : public std::enable_shared_from_this<UIDChange> {
public:
    UIDChange(GatixModbusSession& session, int32_t newUnitId) : s_(session), newUnitId_(newUnitId) {}

    // Needs an object already held by a shared_ptr, since shared_from_this throws otherwise.
    void Begin() {
        s_.ModbusSetHost("");
        s_.SetProgress(0, kProgressMax, s_.ProgressState);
        if (!s_.View().GridsToModbusTemp()) {
            s_.View().ShowMessage(LngText(nullptr, "Gatix/Config/ModbusSheet/WriteError"));
            return s_.Finish(0, false, kCauseGrids);
        }
        s_.View().EnableModbusControls(false);
        // Remembered before the unlock, whose callback shows state 3, so that Run can show this
        // one again.
        runStateBefore_ = s_.ModbusAppRunState;
        GatixWriteStep(s_, kLockAddr, {kGatixUnlockCode}, " - Unlock ", [self = shared_from_this()](bool ok) {
            if (!ok) return self->Done(false);
            self->s_.ShowAppRunState(kRunStateUnlocked);
            self->WriteUnitId();
        });
    }

private:
    void WriteUnitId() {
        // The cast to 16 bits loses nothing because StartGatixUIDChange lets through 1..247 only.
        GatixWriteStep(s_, kUnitIdAddr, {static_cast<uint16_t>(newUnitId_)}, " - UnitID ",
                       [self = shared_from_this()](bool ok) {
                           // The gateway stays unlocked: resuming it would not undo the failure.
                           if (!ok) return self->Done(false);
                           self->s_.Pause(kRunCodePauseMs, [self] { self->Run(); });
                       });
    }

    void Run() {
        // A remembered state of 2 is shown again; -1 or 3 becomes 0, as the gateway is no longer
        // unlocked once the run code went through.
        GatixWriteStep(s_, kLockAddr, {kGatixRunCode}, " - Lock ", [self = shared_from_this()](bool ok) {
            // Running as before: the run code changes nothing else.
            if (ok) self->s_.ShowAppRunState(self->runStateBefore_ >= 0 && self->runStateBefore_ != kRunStateUnlocked
                                                 ? self->runStateBefore_
                                                 : kRunStateRunning);
            self->Done(ok);
        });
    }

    void Done(bool ok) {
        // Changed only on success, so after a failure the text still names the old ID.
        if (ok) s_.ModbusUnitIDText = std::to_string(newUnitId_);
        s_.View().ShowMessage(
            LngText(nullptr, ok ? "Gatix/Config/ModbusSheet/WriteUIDDone" : "Gatix/Config/ModbusSheet/WriteError"));
        s_.Finish(ok ? 1 : 0, ok);
    }

    GatixModbusSession& s_;
    int32_t newUnitId_;
    int32_t runStateBefore_ = -1;
};

}  // namespace

TTypedOutcome TakeNewUnitId(std::string_view answer, std::string_view currentText, GatixNewUnitId& taken) {
    // Texts are compared, not numbers: with "5" in the edit, "$05" is still parsed and comes out
    // as Valid with 5.
    if (answer == currentText) {
        taken = {GatixNewUnitIdKind::Unchanged, 0};
        return {};
    }
    int64_t unitId = 0;
    TTypedOutcome outcome = TakeTypedCount(answer, kUnitIdMin, kUnitIdMax, unitId, true);
    if (!outcome.Read()) {
        outcome.Text = StrReplace(LngText(nullptr, "Gatix/Config/ModbusSheet/InvalidUID"), "%s", answer, true);
        return outcome;
    }
    taken = {GatixNewUnitIdKind::Valid, static_cast<int32_t>(unitId)};
    return outcome;
}

bool StartGatixUIDChange(GatixModbusSession& session, int32_t newUnitId) {
    // An ID that would be replaced by a default is refused here, so the gateway never gets a
    // number nobody typed.
    if (ModbusUnitIdOrDefault(newUnitId) != newUnitId) return false;
    return session.StartOperation(GatixModbusOp::Other, [&session, newUnitId] {
        std::make_shared<UIDChange>(session, newUnitId)->Begin();
    });
}
