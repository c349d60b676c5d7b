/*
 * Runs Modbus requests as a chain of steps that Tick() advances, so that the caller never waits
 * for the network. A Start call only stores the first step; a later Tick() runs it, and the step
 * leaves a request, a pause or a result behind. Replies pass through OnReply(), which stores the
 * words read in the register image, repeats failed attempts and then calls the routine's
 * continuation. The last continuation calls Finish(), and the same Tick() hands the result to the
 * view. The operation, the pending request and the pause are single slots, so a step must not
 * start a second request while one is pending.
 */
#include "core/devices/gateways/gatix_modbus_session.h"

#include <algorithm>
#include <span>

#include "core/devices/gateways/gatix_modbus_host.h"
#include "core/devices/gateways/gatix_modbus_log.h"
#include "core/devices/gateways/gatix_simulated_apps.h"
#include "core/model/hex_texts.h"
#include "core/model/program_context.h"

namespace {

constexpr int32_t kAttempts = 3;
constexpr int32_t kBroken = 3;  // ModbusRWCnt from which the connection counts as broken
// A 32-bit read at this address still covers 65533 and 65534, both inside the image.
constexpr int32_t kLastValueAddr = 65533;
// Compared with the address after the block, so the last register of an accepted block is at most
// 65532: address 65531 takes 2 registers, but not 3.
constexpr int32_t kBlockEndLimit = 65534;
// Keeps a 32-bit value from turning negative as int32_t, because the negative results are the
// routines' error codes.
constexpr uint32_t kBit31Cleared = 0x7FFFFFFF;

// Takes 64-bit arguments so that start + count cannot overflow for any pair of 32-bit values.
bool IsWholeRange(int64_t start, int64_t count) { return start >= 0 && count >= 1 && start + count <= kGatixRegisterCount; }

}  // namespace

GatixModbusSession::GatixModbusSession(IGatixModbusView* view)
    : view_(view ? view : &noView_), modbusTemp_(std::make_unique<TGatixRegisterImage>()) {}

GatixModbusSession::~GatixModbusSession() = default;

// --- operations ---

bool GatixModbusSession::StartOperation(GatixModbusOp op, Step begin) {
    if (op_) return false;
    op_ = RunningOp{op, std::move(begin), false, std::nullopt};
    return true;
}

bool GatixModbusSession::StartConnectRead(bool ShowProgress, bool ReadRTC) {
    return StartOperation(GatixModbusOp::ConnectRead, [this, ShowProgress, ReadRTC] {
        ModbusConnectRead(ShowProgress, ReadRTC, [this](int32_t result) { Finish(result, result == 1); });
    });
}

bool GatixModbusSession::StartReadValue(int32_t Addr, int32_t Mode, const std::string& LogText) {
    return StartOperation(GatixModbusOp::ReadValue, [this, Addr, Mode, LogText] {
        // The arguments are captured by value, since this step runs in a later Tick(), after the
        // Start call has returned.
        ModbusReadValue(Addr, Mode, LogText, [this](int32_t value) { Finish(value, value >= 0, CauseOf(value)); });
    });
}

bool GatixModbusSession::StartReadBlock(int32_t Addr, bool IsLong, const std::string& LogText, int32_t Count) {
    return StartOperation(GatixModbusOp::ReadBlock, [this, Addr, IsLong, LogText, Count] {
        ModbusReadBlock(Addr, IsLong, LogText, Count,
                        [this](int32_t value) { Finish(value, value >= 0, CauseOf(value)); });
    });
}

bool GatixModbusSession::StartReadRegsLogged(int32_t Start, int32_t Count) {
    return StartOperation(GatixModbusOp::ReadRegsLogged, [this, Start, Count] {
        ModbusReadRegsLogged(Start, Count, [this](bool ok) { Finish(ok ? 1 : 0, ok); });
    });
}

bool GatixModbusSession::StartWriteRegsLogged(int32_t Start, int32_t Count) {
    return StartOperation(GatixModbusOp::WriteRegsLogged, [this, Start, Count] {
        ModbusWriteRegsLogged(Start, Count, [this](bool ok) { Finish(ok ? 1 : 0, ok); });
    });
}

// The value -1 has no text here: after failed attempts Finish() takes the cause from lastFailure_
// instead.
std::string GatixModbusSession::CauseOf(int32_t value) {
    if (value == -2) return kGatixCauseConnectionBroken;
    if (value == -3) return kGatixCauseBadAddress;
    return {};
}

void GatixModbusSession::Finish(int32_t value, bool ok, const std::string& causeWithoutRequest) {
    GatixModbusResult result;
    result.value = value;
    if (!ok) {
        result.outcome = lastFailure_ ? lastFailure_->outcome : ModbusOutcome::Failed;
        result.cause = lastFailure_ ? lastFailure_->cause : causeWithoutRequest;
        result.exceptionCode = lastFailure_ ? lastFailure_->exceptionCode : 0;
    }
    Finish(std::move(result));
}

void GatixModbusSession::Finish(GatixModbusResult result) {
    // The first result stands and later calls are ignored. Dropping the request and the pause
    // below makes sure that no further step of the ended operation runs.
    if (!op_ || op_->result) return;
    result.op = op_->op;
    op_->result = std::move(result);
    pending_.reset();
    pause_.reset();
}

void GatixModbusSession::Tick() {
    // A step or a view callback may lead back here; the nested call returns at once, so steps
    // never run inside each other.
    if (inTick_) return;
    inTick_ = true;
    if (!op_) {
        // A reply of an operation that ended early is of no use any more.
        if (!pending_) client_.TakeReply();
    } else if (!op_->begun) {
        op_->begun = true;
        // Without this, an operation that fails before sending anything would report the cause of
        // the previous one.
        lastFailure_.reset();
        const Step begin = std::move(op_->begin);
        begin();
        EndOperationIfStalled();
    } else if (pending_ && !pending_->submitted) {
        // The pending request was not accepted yet, so a waiting reply belongs to an earlier one
        // and must not be taken for its answer. If Submit() refuses again, the next Tick() retries
        // without using up an attempt.
        client_.TakeReply();
        pending_->submitted = client_.Submit(RequestTarget(), pending_->request);
    } else if (pending_) {
        if (std::optional<ModbusReply> reply = client_.TakeReply()) {
            OnReply(std::move(*reply));
            EndOperationIfStalled();
        }
    } else if (pause_ && TickReached(Ctx().clock().TickMs(), pause_->deadline)) {
        // The step is moved out and the slot emptied first, because the step may call Pause()
        // again, and resetting afterwards would delete the new pause.
        const Step then = std::move(pause_->then);
        pause_.reset();
        then();
        EndOperationIfStalled();
    }
    if (op_ && op_->result) {
        // The result is stored and op_ cleared before the view is told, so OperationDone() can
        // read LastResult() and start the next operation; that one begins in the next Tick().
        lastResult_ = std::move(op_->result);
        op_.reset();
        connectRead_.reset();
        view_->OperationDone(*lastResult_);
    }
    inTick_ = false;
}

void GatixModbusSession::EndOperationIfStalled() {
    // Every step leaves a request, a pause or the end behind; anything else would hang.
    if (op_ && !op_->result && !pending_ && !pause_) Finish(0, false, "operation stopped without a result");
}

// --- requests ---

ModbusTarget GatixModbusSession::RequestTarget() const {
    // Built anew for each submission, so changed time-outs apply from the next attempt on.
    ModbusTarget target = target_;
    target.connectTimeoutMs = ConnectTimeoutMs;
    target.answerTimeoutMs = AnswerTimeoutMs;
    return target;
}

void GatixModbusSession::Send(const ModbusRequest& request, int32_t attempts, AttemptRule rule,
                              Then<const ModbusReply&> failedAttempt, Then<const ModbusReply&> then) {
    // Fills the one request slot and submits at once. When the client does not accept the request,
    // it stays in the slot with submitted false and Tick() offers it again.
    PendingRequest pending;
    pending.request = request;
    pending.attemptsLeft = std::max(1, attempts);
    pending.rule = rule;
    pending.failedAttempt = std::move(failedAttempt);
    pending.then = std::move(then);
    pending.submitted = client_.Submit(RequestTarget(), request);
    pending_ = std::move(pending);
}

void GatixModbusSession::Exchange(const ModbusRequest& request, int32_t attempts,
                                  Then<const ModbusReply&> failedAttempt, Then<const ModbusReply&> then) {
    Send(request, attempts, AttemptRule::Local, std::move(failedAttempt), std::move(then));
}

void GatixModbusSession::Pause(uint32_t ms, Step then) {
    // Only notes the deadline; the calling step must return for time to pass. Tick() looks at the
    // pause only when no request is pending.
    pause_ = PendingPause{Ctx().clock().TickMs() + ms, std::move(then)};
}

void GatixModbusSession::OnReply(ModbusReply reply) {
    PendingRequest& pending = *pending_;
    const ModbusRequest& request = pending.request;
    if (reply.outcome == ModbusOutcome::Ok && request.function == ModbusFunction::ReadHoldingRegisters) {
        // Only a complete, checked answer reaches the image.
        if (reply.words.size() == static_cast<size_t>(request.count) && IsWholeRange(request.start, request.count)) {
            std::copy(reply.words.begin(), reply.words.end(), ModbusTemp().begin() + request.start);
        } else {
            // A reply of the wrong length becomes an ordinary failure, so it uses up an attempt
            // and is repeated like the others.
            reply = ModbusReply{ModbusOutcome::Failed, kModbusCauseMalformedReply, 0, {}};
        }
    }
    if (reply.outcome != ModbusOutcome::Ok) {
        lastFailure_ = reply;
        if (reply.outcome == ModbusOutcome::ConnectionError) {
            if (pending.rule == AttemptRule::Local) {
                // Where the dialog lets the client's error escape, the operation ends here.
                Finish(GatixModbusResult{GatixModbusOp::Other, 0, reply.outcome, reply.cause, 0});
                return;
            }
            // Later value and block reads then return -2 without sending. No attempts are left,
            // but the continuation still receives the failed reply, unlike under the Local rule.
            ModbusRWCnt = kBroken;
            pending.attemptsLeft = 0;
        } else {
            // ModbusReadValue() starts from 0 with 3 attempts: three failures bring the counter to
            // 3 and mark the connection as broken, while two failures and a success leave it at 2.
            if (pending.rule == AttemptRule::Counter) ++ModbusRWCnt;
            --pending.attemptsLeft;
        }
        if (pending.failedAttempt) {
            // Copied because the callback may call Finish(), which destroys the pending request
            // and with it the function being run.
            const Then<const ModbusReply&> failedAttempt = pending.failedAttempt;
            failedAttempt(reply);
            if (!pending_) return;  // the step ended the operation
        }
        if (pending.attemptsLeft > 0) {
            pending.submitted = client_.Submit(RequestTarget(), request);
            return;
        }
    }
    // The slot must be free before the continuation runs, since it often sends the next request
    // into it. On failure it gets the reply of the last attempt.
    const Then<const ModbusReply&> then = std::move(pending.then);
    pending_.reset();
    then(reply);
}

void GatixModbusSession::TakeEditTarget() {
    // The logged reads and writes take the edits' current texts each time; ModbusReadValue() and
    // ModbusReadBlock() use the target as last set.
    ModbusSetHost("");
    target_.unitId = ModbusUnitIdFromText(ModbusUnitIDText);
}

// --- routines ---

void GatixModbusSession::ModbusReadValue(int32_t Addr, int32_t Mode, const std::string& LogText, Then<int32_t> then) {
    // This check comes before the reset below; otherwise each call would clear the broken state
    // and wait for the time-outs again.
    if (ModbusRWCnt >= kBroken) return then(-2);
    if (Addr <= 0 || Addr > kLastValueAddr) return then(-3);
    ModbusRWCnt = 0;
    const bool is32 = Mode == 1;
    // Here the continuation runs before this routine returns, so nothing may rely on code after
    // the call running first.
    if (SimulatedApp != 0) return SimulatedReadValue(Addr, is32, LogText, std::move(then));
    const ModbusRequest request{ModbusFunction::ReadHoldingRegisters, Addr, is32 ? 2 : 1, {}};
    Send(request, kAttempts, AttemptRule::Counter, {}, [this, Addr, is32, LogText, then](const ModbusReply& reply) {
        const bool ok = reply.outcome == ModbusOutcome::Ok;
        int32_t value = -1;
        if (ok) {
            value = is32 ? static_cast<int32_t>(GetModbusTemp32(Addr, kBit31Cleared)) : ModbusTemp()[Addr];
            // The progress position is the register address itself, so the maximum has to be set
            // in addresses too.
            MoveProgressTo(Addr, true);
        }
        if (!LogText.empty()) Log(ReadValueLogLine(Addr, reply.words, ok, LogText));
        then(value);
    });
}

void GatixModbusSession::SimulatedReadValue(int32_t Addr, bool is32, const std::string& LogText, Then<int32_t> then) {
    SimulateGatixRegister(SimulatedApp, Addr, ModbusTemp());
    const int32_t value = is32 ? static_cast<int32_t>(GetModbusTemp32(Addr, kBit31Cleared)) : ModbusTemp()[Addr];
    // A view into the image, not a copy. ModbusReadValue() has limited the address to 65533, so
    // the second word exists as well.
    const std::span<const uint16_t> words(ModbusTemp().data() + Addr, is32 ? 2 : 1);
    MoveProgressTo(Addr, true);
    if (!LogText.empty()) Log(ReadValueLogLine(Addr, words, true, LogText));
    then(value);
}

void GatixModbusSession::ModbusReadBlock(int32_t Addr, bool IsLong, const std::string& LogText, int32_t Count,
                                         Then<int32_t> then) {
    if (ModbusRWCnt >= kBroken) return then(-2);
    // The block is checked by the registers it covers (2 x Count for pairs), so that it
    // never reaches past the image.
    const int64_t registers = IsLong ? 2 * int64_t{Count} : int64_t{Count};
    if (Addr <= 0 || Count < 1 || Addr + registers >= kBlockEndLimit) return then(-3);
    ModbusRWCnt = 0;
    if (SimulatedApp != 0) return then(-1);
    const ModbusRequest request{ModbusFunction::ReadHoldingRegisters, Addr, static_cast<int32_t>(registers), {}};
    Send(request, kAttempts, AttemptRule::Counter, {}, [this, Addr, IsLong, LogText, then](const ModbusReply& reply) {
        const bool ok = reply.outcome == ModbusOutcome::Ok;
        int32_t value = -1;
        if (ok) {
            value = static_cast<int32_t>(GetModbusTemp32(Addr, kBit31Cleared));
            // Moves to the last register read, backwards too: 10 pairs from address 100 are 20
            // words and give position 119.
            MoveProgressTo(Addr + static_cast<int32_t>(reply.words.size()) - 1, false);
        }
        if (!LogText.empty()) Log(ReadBlockLogLine(Addr, reply.words, IsLong, ok, LogText));
        then(value);
    });
}

void GatixModbusSession::ModbusReadRegsLogged(int32_t Start, int32_t Count, Then<bool> then) {
    TakeEditTarget();
    const ModbusRequest request{ModbusFunction::ReadHoldingRegisters, Start, Count, {}};
    Send(request, kAttempts, AttemptRule::Local, {}, [this, Start, Count, then](const ModbusReply& reply) {
        const bool ok = reply.outcome == ModbusOutcome::Ok;
        Log(ok ? ReadRegsLogLine(Start, reply.words) : ReadRegsErrorLogLine(Start, Count));
        then(ok);
    });
}

void GatixModbusSession::ModbusWriteRegsLogged(int32_t Start, int32_t Count, Then<bool> then) {
    TakeEditTarget();
    // Checked before the words are copied from the image below. The failure is recorded first
    // because the continuation may call Finish(), which takes its cause from there.
    if (!IsWholeRange(Start, Count)) {
        lastFailure_ = ModbusReply{ModbusOutcome::Failed, kModbusCauseBadRange, 0, {}};
        return then(false);
    }
    ModbusRequest request;
    request.function = Count == 1 ? ModbusFunction::WriteSingleRegister : ModbusFunction::WriteMultipleRegisters;
    request.start = Start;
    request.count = Count;
    // The words are fixed here, so a repeated attempt sends the same values even if the image has
    // changed since.
    request.words.assign(ModbusTemp().begin() + Start, ModbusTemp().begin() + Start + Count);
    // The continuation keeps its own copy of the words, as the pending request is gone by the time
    // it logs them.
    Send(request, kAttempts, AttemptRule::Local, {}, [this, Start, words = request.words, then](const ModbusReply& reply) {
        const bool ok = reply.outcome == ModbusOutcome::Ok;
        if (ok) Log(WriteRegsLogLine(Start, words));
        then(ok);
    });
}

// --- without traffic ---

int32_t GatixModbusSession::ModbusSetHost(const std::string& Text) {
    const GatixModbusHost host = ParseModbusHost(Text.empty() ? ModbusIPAddressText : Text);
    // Changes just the stored target, leaving the unit ID alone; the next submission uses it.
    target_.host = host.host;
    target_.port = host.port;
    return 1;
}

uint32_t GatixModbusSession::GetModbusTemp32(int32_t Index, uint32_t Mask) const {
    const auto word = [this](int64_t i) -> uint32_t { return i >= 0 && i < kGatixRegisterCount ? ModbusTemp()[static_cast<size_t>(i)] : 0; };
    // The index is widened before adding 1, so the largest int32_t cannot overflow. Words 0x8001
    // and 0x0002 give 0x80010002, or 0x00010002 with bit 31 masked out.
    const uint32_t value = word(Index) << 16 | word(int64_t{Index} + 1);
    return Mask != 0 ? value & Mask : value;
}

std::string GatixModbusSession::GetModbusTempHex(int32_t Index, bool Is32) const {
    if (Is32) return "$" + IntToHexStrAnsi(GetModbusTemp32(Index, 0), 8);
    // The word at Index is the high half of the pair, hence the shift.
    return "$" + IntToHexStrAnsi(GetModbusTemp32(Index, 0) >> 16, 4);
}

void GatixModbusSession::SetProgress(int32_t position, int32_t max, GatixProgressState state) {
    // Set before the position, which is clamped to it; a negative maximum becomes 0 because
    // std::clamp needs an upper bound not below the lower one.
    ProgressMax = std::max(0, max);
    ProgressState = state;
    ProgressPosition = std::clamp(position, 0, ProgressMax);
    view_->ShowProgress(ProgressPosition, ProgressMax, ProgressState);
}

void GatixModbusSession::MoveProgressTo(int32_t position, bool forwardOnly) {
    // Reading a lower address again does not pull the bar back, and the view is not redrawn.
    if (forwardOnly && ProgressPosition >= position) return;
    ProgressPosition = std::clamp(position, 0, ProgressMax);
    view_->ShowProgress(ProgressPosition, ProgressMax, ProgressState);
}
