/*
 * Carries bytes between a program, reached over a pseudo-terminal or a TCP connection, and the
 * simulator's in-memory channel. One Pump takes the lock, reads what the program wrote, passes it
 * on (over TCP by way of the pipe framing, which is answered right here), lets the simulator work,
 * and writes out or queues its answers. The background thread is just Pump in a loop, so a test
 * may pump by hand or start the thread. Delayed bytes wait in a queue until a later Pump finds
 * them due by the given clock.
 */
#include "tests/sim/transceiver_link.h"

#include <chrono>
#include <cstdio>

namespace {

std::string PipeAnswer(int state) {
    char text[16];
    // The last byte brings the sum of the data bytes to 0 modulo 256: state 0xA5 is 165, 256 - 165
    // = 91 = 0x5B, which gives ":T00A55B\r". For state 0 the outer mask turns 256 into 00.
    std::snprintf(text, sizeof text, ":T00%02X%02X\r", state & 255, (256 - (state & 255)) & 255);
    return text;
}

constexpr size_t kPipeRxLimit = 1024;

}  // namespace

TransceiverLink::TransceiverLink(Kind kind, uint16_t port) : kind_(kind) {
    if (kind_ == Kind::Pty) pty_ = std::make_unique<PtyPair>();
    else listener_ = std::make_unique<LoopbackListener>(port);
}

TransceiverLink::~TransceiverLink() { StopBackground(); }

bool TransceiverLink::Valid() const {
    return kind_ == Kind::Pty ? pty_ && pty_->Valid() : listener_ && listener_->Valid();
}

int TransceiverLink::ListenError() const { return listener_ ? listener_->Error() : 0; }

std::string TransceiverLink::SetupString() const {
    if (kind_ == Kind::Pty) return pty_ ? "COM " + pty_->SlavePath() : std::string();
    return "TCP 127.0.0.1:" + std::to_string(listener_ ? listener_->Port() : 0);
}

bool TransceiverLink::WriteNow(const std::string& bytes) {
    if (bytes.empty()) return true;
    if (kind_ == Kind::Pty) return pty_ && pty_->Write(bytes);
    return connection_.Valid() && connection_.Write(bytes);
}

size_t TransceiverLink::WriteToProgram(const std::string& bytes) {
    if (delayMs_ > 0 && delayClock_) {
        if (!bytes.empty()) delayed_.emplace_back(delayClock_() + delayMs_, bytes);
        return 0;
    }
    return WriteNow(bytes) ? bytes.size() : 0;
}

size_t TransceiverLink::WriteDueToProgram() {
    size_t written = 0;
    // The signed difference survives a wrap of the 32-bit clock: due at 5 with the clock at
    // 0xFFFFFFFE gives -7, not yet due.
    while (!delayed_.empty() && delayClock_ && static_cast<int32_t>(delayClock_() - delayed_.front().first) >= 0) {
        // The entry leaves the queue even when the write fails, so bytes that come due with nobody
        // connected are lost, not kept for the next connection.
        if (WriteNow(delayed_.front().second)) written += delayed_.front().second.size();
        delayed_.pop_front();
    }
    return written;
}

void TransceiverLink::DelayToProgram(uint32_t ms, std::function<uint32_t()> nowMs) {
    std::lock_guard lock(mutex_);
    delayMs_ = ms;
    delayClock_ = std::move(nowMs);
    sim.clockMs = ms > 0 ? delayClock_ : nullptr;
}

std::string TransceiverLink::ReadFromProgram(uint32_t waitMs) {
    if (kind_ == Kind::Pty) return pty_ ? pty_->Read(waitMs) : std::string();
    if (!connection_.Valid() && listener_ && listener_->Valid()) {
        connection_ = listener_->Accept(0);
        if (connection_.Valid()) {
            ++connections_;
            // No state has been announced on this connection yet, so data frames are dropped until
            // the program asks for one. Clearing pipeRx_ keeps half a frame of the previous
            // connection from joining the first frame of this one.
            pipeState_ = -1;
            pipeRx_.clear();
            if (freshLineOnConnect) StartFreshLine();
        }
    }
    if (!connection_.Valid()) return {};
    bool closed = false;
    std::string bytes = connection_.Read(waitMs, 0, &closed);
    if (closed) connection_.Close();
    return bytes;
}

void TransceiverLink::StartFreshLine() {
    channel.Clear();
    sim.ForgetLine();
}

size_t TransceiverLink::Pump(uint32_t waitMs) {
    std::lock_guard lock(mutex_);
    if (freshLineOnConnect && kind_ == Kind::Pty) {
        const bool open = pty_ && pty_->SlaveOpen();
        if (open && !slaveWasOpen_) StartFreshLine();
        slaveWasOpen_ = open;
        if (!open) {
            // The simulator keeps running while nobody holds the slave open; what it sends is read
            // here and thrown away, so the next program does not find it.
            PollSim();
            channel.ProgramEnd().Read();
            return 0;
        }
    }
    FromProgram(ReadFromProgram(waitMs));
    PollSim();
    const size_t now = WriteToProgram(channel.ProgramEnd().Read());
    return now + WriteDueToProgram();
}

void TransceiverLink::FromProgram(const std::string& bytes) {
    if (kind_ == Kind::Pty) {
        channel.ProgramEnd().Write(bytes);
        return;
    }
    pipeRx_ += bytes;
    for (size_t end; (end = pipeRx_.find('\r')) != std::string::npos;) {
        const std::string chunk = pipeRx_.substr(0, end + 1);
        pipeRx_.erase(0, end + 1);
        const size_t start = chunk.rfind(':');
        if (start != std::string::npos && chunk.size() - start == 4 && chunk[start + 1] == 'T') {
            PipeFrame(chunk[start + 2]);
        } else if (pipeState_ == 0xA5) {
            channel.ProgramEnd().Write(chunk);
        } else {
            ++dropped_;
        }
    }
    // What is left here holds no CR, so it is an unfinished frame; the limit keeps a peer that
    // sends none from growing the buffer forever.
    if (pipeRx_.size() > kPipeRxLimit) pipeRx_.clear();
}

int TransceiverLink::NextPipeState() {
    if (!pipeScript_.empty()) {
        lastScripted_ = pipeScript_.front();
        pipeScript_.pop_front();
    }
    return lastScripted_;
}

void TransceiverLink::PipeFrame(char control) {
    pipeRequests_ += control;
    // The request is recorded first, so PipeRequests() also shows those left unanswered. While
    // silent, neither the script nor the announced state moves on.
    if (pipeSilent_ || (control != '0' && control != '2')) return;
    pipeState_ = NextPipeState();
    WriteToProgram(PipeAnswer(pipeState_));
}

void TransceiverLink::PollSim() {
    sim.Poll();
    // Resending needs a clock that runs: real time in the background, or the test's own. A link
    // pumped by hand without one waits for the acknowledgement instead.
    if (running_ || sim.clockMs) sim.ResendUnacknowledged();
}

void TransceiverLink::StartBackground() {
    if (running_.exchange(true)) return;
    background_ = std::thread([this] {
        while (running_) Pump(1);
    });
}

// Must not be called with mutex_ held: the background thread may need it to finish its last Pump,
// and join would then wait forever.
void TransceiverLink::StopBackground() {
    if (!running_.exchange(false)) return;
    if (background_.joinable()) background_.join();
}

void TransceiverLink::ScriptPipeStates(const std::vector<int>& states) {
    std::lock_guard lock(mutex_);
    pipeScript_.assign(states.begin(), states.end());
}

void TransceiverLink::SetPipeSilent(bool silent) {
    std::lock_guard lock(mutex_);
    pipeSilent_ = silent;
}

std::string TransceiverLink::PipeRequests() const {
    std::lock_guard lock(mutex_);
    return pipeRequests_;
}

int TransceiverLink::PipeState() const {
    std::lock_guard lock(mutex_);
    return pipeState_;
}

int TransceiverLink::DroppedFrames() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

int TransceiverLink::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

void TransceiverLink::ClearRecords() {
    std::lock_guard lock(mutex_);
    pipeRequests_.clear();
    sim.ClearRecords();
}

void TransceiverLink::SendRaw(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    WriteToProgram(bytes);
}

void TransceiverLink::CloseConnection() {
    std::lock_guard lock(mutex_);
    connection_.Close();
}

void TransceiverLink::StopListening() {
    std::lock_guard lock(mutex_);
    if (listener_) listener_->Close();
}

void TransceiverLink::Unplug() {
    std::lock_guard lock(mutex_);
    if (kind_ == Kind::Pty) {
        pty_.reset();
        return;
    }
    connection_.Close();
    if (listener_) listener_->Close();
}

bool TransceiverLink::Plug() {
    std::lock_guard lock(mutex_);
    if (kind_ == Kind::Pty) pty_ = std::make_unique<PtyPair>();
    else listener_ = std::make_unique<LoopbackListener>(listener_ ? listener_->Port() : uint16_t{0});
    StartFreshLine();
    // The first opening of the new slave must count as a change from closed to open.
    slaveWasOpen_ = false;
    return Valid();
}
