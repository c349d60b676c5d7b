/*
 * Plays a transceiver on the far end of a byte link. Poll cuts the received bytes into frames:
 * four-character ones are acknowledgements that move the outbox on, longer ones are data frames
 * that are recorded, checked and answered. Outgoing frames that need an acknowledgement queue up
 * per type, with the first of each queue on the line, until the program's control character or
 * ResendUnacknowledged releases it. The mutex is not recursive, so the private handlers expect it
 * to be held already and must not call the public methods that lock it.
 */
#include "tests/sim/transceiver_sim.h"

#include <chrono>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Bytes of a hex text; false when a pair is not hex.
bool HexBytes(const std::string& hex, std::vector<int>& bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexValue(hex[i]);
        const int lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(hi * 16 + lo);
    }
    return true;
}

std::string Hex2(int value) {
    static const char* digits = "0123456789ABCDEF";
    return {digits[(value >> 4) & 15], digits[value & 15]};
}

// The checksum makes all bytes add up to 0 modulo 256. For type 'S' and "0455": 4 + 85 = 89, 256 -
// 89 = 167 = 0xA7, so the frame is ":S0455A7\r".
std::string Frame(char type, const std::string& payloadHex) {
    std::vector<int> bytes;
    HexBytes(payloadHex, bytes);
    int sum = 0;
    for (int b : bytes) sum += b;
    return std::string(1, ':') + type + payloadHex + Hex2((256 - (sum & 255)) & 255) + '\r';
}

constexpr int kSnifferU = 85;
// How long a frame waits for the program's acknowledgement in real time, and how often it is
// written in all before the next one of its type follows.
constexpr uint32_t kAckWaitMs = 100;
constexpr int kSendsWithoutAck = 3;

}  // namespace

TransceiverSim::TransceiverSim(ByteLink& link) : link_(link) {
    SetIdentity(8, 0x40, 0x123456);
}

TransceiverSim::~TransceiverSim() { StopBackground(); }

void TransceiverSim::SetRegister(int reg, int value) {
    std::lock_guard lock(mutex_);
    if (reg >= 0 && reg < 24) registers_[static_cast<size_t>(reg)] = value & 255;
}

int TransceiverSim::Register(int reg) const {
    std::lock_guard lock(mutex_);
    return (reg >= 0 && reg < 24) ? registers_[static_cast<size_t>(reg)] : -1;
}

void TransceiverSim::SetReadAllCount(int count) {
    std::lock_guard lock(mutex_);
    // The cap keeps the read-all loop inside the 24 registers. 0 is a valid count too: the answer
    // is then "FF" without values.
    readAllCount_ = count > 24 ? 24 : count;
}

void TransceiverSim::SetIdentity(int firmware, int hardware, uint32_t deviceId) {
    std::lock_guard lock(mutex_);
    // Overwrites the whole register file, so a SetRegister made before is lost. Registers not set
    // below hold three times their number, which tells them apart in a read-all.
    for (size_t r = 0; r < registers_.size(); ++r) registers_[r] = static_cast<int>(r) * 3 & 255;
    registers_[0] = 0x10;
    registers_[3] = 0x20;
    registers_[4] = 0;
    registers_[6] = firmware;
    registers_[7] = hardware;
    registers_[19] = static_cast<int>((deviceId >> 16) & 255);
    registers_[20] = static_cast<int>((deviceId >> 8) & 255);
    registers_[21] = static_cast<int>(deviceId & 255);
    registers_[22] = 1;
    registers_[23] = 0;
}

void TransceiverSim::ScriptAnswers(const std::string& answers) {
    std::lock_guard lock(mutex_);
    script_.insert(script_.end(), answers.begin(), answers.end());
}

void TransceiverSim::SetSilent(bool silent) {
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

void TransceiverSim::SetRegisterAnswers(bool on) {
    std::lock_guard lock(mutex_);
    registerAnswers_ = on;
}

// Call with mutex_ held. A frame that needs no acknowledgement goes out at once, past the queue.
// Another is written now only if its queue was empty; otherwise it waits until HandleControl or
// ResendUnacknowledged has removed the frames before it.
void TransceiverSim::SendFrameLocked(char type, const std::string& payloadHex, bool awaitAck) {
    const std::string frame = Frame(type, payloadHex);
    if (!awaitAck) {
        link_.Write(frame);
        return;
    }
    auto& queue = outbox_[type];
    queue.push_back(frame);
    if (queue.size() == 1) WriteFirst(type, false);
}

uint32_t TransceiverSim::NowMs() const {
    if (clockMs) return clockMs();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// The type's outbox must not be empty. Without `again` the count starts over at 1, which gives the
// frame its full number of sends.
void TransceiverSim::WriteFirst(char type, bool again) {
    AckWait& wait = ackWait_[type];
    wait.sentAtMs = NowMs();
    wait.sends = again ? wait.sends + 1 : 1;
    link_.Write(outbox_[type].front());
}

void TransceiverSim::ResendUnacknowledged() {
    std::lock_guard lock(mutex_);
    const uint32_t now = NowMs();
    for (auto& [type, queue] : outbox_) {
        // Unsigned subtraction stays right when the clock wraps: sent at 0xFFFFFFF0 and now 84
        // gives 100, so the wait is over.
        if (queue.empty() || now - ackWait_[type].sentAtMs < kAckWaitMs) continue;
        // A frame first written at 0 ms goes out again at 100 and 200 ms and is given up at 300
        // ms, when the next one of its type takes its place.
        if (ackWait_[type].sends < kSendsWithoutAck) {
            WriteFirst(type, true);
            continue;
        }
        queue.pop_front();
        if (!queue.empty()) WriteFirst(type, false);
    }
}

void TransceiverSim::SendFrame(char type, const std::string& payloadHex) {
    std::lock_guard lock(mutex_);
    SendFrameLocked(type, payloadHex, type != '*' || registers_[4] == kSnifferU);
}

void TransceiverSim::SendRadioFrame(const std::string& payloadHex, uint8_t rssi, uint8_t lqi,
                                    uint8_t timeDelta) {
    SendFrame('*', payloadHex + Hex2(rssi) + Hex2(lqi) + Hex2(timeDelta));
}

void TransceiverSim::SendTimeTick(uint8_t timeDelta) { SendFrame('*', Hex2(timeDelta)); }

// Takes no lock and leaves the outbox alone, so no acknowledgement is awaited for these bytes.
void TransceiverSim::SendRaw(const std::string& bytes) { link_.Write(bytes); }

void TransceiverSim::Poll() {
    const std::string bytes = link_.Read();
    std::lock_guard lock(mutex_);
    rx_ += bytes;
    for (;;) {
        const size_t start = rx_.find(':');
        if (start == std::string::npos) {
            rx_.clear();
            return;
        }
        const size_t end = rx_.find('\r', start);
        if (end == std::string::npos) {
            // The frame is not complete yet: keep it from its ':' on and drop the noise before it;
            // the next Poll appends the rest.
            rx_.erase(0, start);
            return;
        }
        const std::string frame = rx_.substr(start, end - start + 1);
        rx_.erase(0, end + 1);
        HandleFrame(frame);
    }
}

void TransceiverSim::HandleFrame(const std::string& frame) {
    if (frame.size() == 4) {
        HandleControl(frame[1], frame[2]);
        return;
    }
    // Recorded before the silence and checksum checks, so ProgramDataFrames() also holds frames
    // that were refused or left unanswered.
    programFrames_.push_back(frame);
    const char type = frame[1];
    const std::string hex = frame.substr(2, frame.size() - 3);
    std::vector<int> bytes;
    int sum = 0;
    if (HexBytes(hex, bytes))
        for (int b : bytes) sum += b;
    if (silent_) return;
    if (bytes.size() < 2 || (sum & 255) != 0) {
        link_.Write(std::string(1, ':') + type + "!\r");
        return;
    }
    HandleData(type, hex.substr(0, hex.size() - 2));
}

void TransceiverSim::HandleControl(char type, char control) {
    programControls_ += control;
    auto found = outbox_.find(type);
    if (found == outbox_.end() || found->second.empty()) {
        ++unexpectedAcks_;
        return;
    }
    auto& queue = found->second;
    // The program asks for the frame again. The count restarts, so a frame refused this way is not
    // given up after three sends in all. Other control characters count as an acknowledgement and
    // release the next frame.
    if (control == '!' || control == '@') {
        WriteFirst(type, false);
        return;
    }
    queue.pop_front();
    if (!queue.empty()) WriteFirst(type, false);
}

void TransceiverSim::HandleData(char type, const std::string& payload) {
    char answer = '.';
    if (!script_.empty()) {
        answer = script_.front();
        script_.pop_front();
    }
    if (type == 'S' && answer == '.' && payload == "FF" && readAllCount_ < 0) answer = '?';
    if (answer == ' ') return;
    // The control character goes out before the register values, so the program sees its frame
    // acknowledged before the data frame arrives.
    link_.Write(std::string(1, ':') + type + answer + '\r');
    if (answer != '.') return;
    if (type == 'S' && registerAnswers_) AnswerRegister(payload);
    // mutex_ is held during this call, so a callback that calls SendFrame or another locking
    // method on the same thread would deadlock; it has to pass its answer on for later.
    if (type == '*' && onRadioFrame) onRadioFrame(payload);
}

// One payload byte reads a register, two write it, and both are answered with the stored value.
// "0455" sets register 4 to 85 and sends back "0455"; from then on radio frames wait for
// acknowledgement as well. A number from 24 to 254 has been acknowledged but gets no values.
void TransceiverSim::AnswerRegister(const std::string& payload) {
    std::vector<int> bytes;
    if (!HexBytes(payload, bytes) || bytes.empty()) return;
    const int reg = bytes[0];
    if (reg == 255) {
        std::string values = "FF";
        for (int r = 0; r < readAllCount_; ++r) values += Hex2(registers_[static_cast<size_t>(r)]);
        SendFrameLocked('S', values, true);
        return;
    }
    if (reg >= 24) return;
    if (bytes.size() >= 2) registers_[static_cast<size_t>(reg)] = bytes[1];
    SendFrameLocked('S', Hex2(reg) + Hex2(registers_[static_cast<size_t>(reg)]), true);
}

void TransceiverSim::StartBackground() {
    if (running_.exchange(true)) return;
    background_ = std::thread([this] {
        while (running_) {
            Poll();
            ResendUnacknowledged();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

void TransceiverSim::StopBackground() {
    running_ = false;
    if (background_.joinable()) background_.join();
}

std::vector<std::string> TransceiverSim::ProgramDataFrames() const {
    std::lock_guard lock(mutex_);
    return programFrames_;
}

std::vector<std::string> TransceiverSim::ProgramPayloads(char type) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> payloads;
    // Five characters are not payload: ':', the type, two checksum digits and CR. ":S0455A7\r" has
    // nine, so four remain: "0455".
    for (const std::string& f : programFrames_)
        if (f[1] == type && f.size() >= 5) payloads.push_back(f.substr(2, f.size() - 5));
    return payloads;
}

std::string TransceiverSim::ProgramControls() const {
    std::lock_guard lock(mutex_);
    return programControls_;
}

int TransceiverSim::UnexpectedAcks() const {
    std::lock_guard lock(mutex_);
    return unexpectedAcks_;
}

size_t TransceiverSim::AwaitedAcks() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& [type, queue] : outbox_) n += queue.size();
    return n;
}

// Registers, scripted answers and records stay as they are; only the state of the conversation
// goes.
void TransceiverSim::ForgetLine() {
    std::lock_guard lock(mutex_);
    outbox_.clear();
    ackWait_.clear();
    rx_.clear();
}

void TransceiverSim::ClearRecords() {
    std::lock_guard lock(mutex_);
    programFrames_.clear();
    programControls_.clear();
}
