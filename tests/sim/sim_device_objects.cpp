/*
 * Plays the device's part in the object commands: a frame's request bytes are cut out, run against
 * the in-memory objects and turned into a status and payload. Answer sorts requests by their first
 * byte into continuation, multi-object block or single command. Blocks and single requests share
 * Command, where an empty result means the command failed. A block's replies gather in multiReply_
 * and leave in pieces, so a continuation reads what the latest block left there. Pulse and valve
 * states are worked out from the clock when a frame asks for them, without a timer.
 */
#include "tests/sim/sim_device_objects.h"

#include <algorithm>

#include "core/devices/actors/valve_state_control.h"
#include "core/model/program_context.h"
#include "core/platform/clock.h"
#include "tests/sim/sim_radio_device.h"

namespace {

// The handler masks off the low two bits before comparing, so types $94 to $97 are taken.
constexpr uint8_t kObjFrame = 0x94;
constexpr uint8_t kError = 0x80;
constexpr uint8_t kPulseCommand = 0xC7;
constexpr uint8_t kValveSetLevel = 0x01;
constexpr size_t kValveStateBytes = 6;
constexpr int32_t kFullLevel = 200;

// The command byte carries its own data length: from $C0 on in the low three bits, below that in
// the low six. $F1 has 1 data byte, $8A has 10. Answer needs this to find where the next entry of
// a block starts.
size_t DataLength(uint8_t cmd) { return cmd >= 0xC0 ? (cmd & 0x07) : (cmd & 0x3F); }

// The length shares a byte with the class bits, so the data must stay below 64 bytes; ten bytes of
// class $80 start with $8A.
std::vector<uint8_t> WithLength(uint8_t cls, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> r{static_cast<uint8_t>(cls | data.size())};
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

}  // namespace

SimDeviceSession::RequestHandler SimDeviceObjects::Handler() {
    return [this](SimRadioDevice&, const AirMessage& plain, uint8_t& status, std::vector<uint8_t>& payload) {
        // Byte 0 is the index of the frame's last byte and the request starts at byte 9, so a
        // smaller value means there is no request. False leaves the frame to the next handler.
        if ((plain[1] & 0xFC) != kObjFrame || plain[0] < 9) return false;
        const std::vector<uint8_t> rq(plain.begin() + 9, plain.begin() + plain[0] + 1);
        return Answer(rq, status, payload);
    };
}

bool SimDeviceObjects::Answer(const std::vector<uint8_t>& rq, uint8_t& status, std::vector<uint8_t>& payload) {
    if (rq.empty()) return false;
    if (rq[0] >= 0xC0 && rq.size() >= 2) {  // continuation of a multi-object reply
        log.push_back("continue");
        payload = MultiPiece(rq[1] & 0x7F, status);
        return true;
    }
    if (rq[0] >= 0x80) {  // the multi-object block
        log.push_back("multi");
        multiReply_.clear();
        session_ = static_cast<uint8_t>((session_ + 1) & 0x1F);
        for (size_t i = 0; i + 1 < rq.size();) {
            const uint8_t index = rq[i] & 0x3F;
            const size_t n = DataLength(rq[i + 1]);
            // A cut-off entry ends the block, but the entries before it have already run and their
            // replies are still sent.
            if (i + 2 + n > rq.size()) break;
            const std::vector<uint8_t> cmd(rq.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                           rq.begin() + static_cast<std::ptrdiff_t>(i + 2 + n));
            const std::vector<uint8_t> r = Command(index, cmd);
            if (r.empty()) {
                // A failed entry does not stop the block: object 2 gives $C2 $80 on failure, and
                // $82 followed by its reply on success.
                multiReply_.insert(multiReply_.end(), {static_cast<uint8_t>(0xC0 + index), kError});
            } else {
                multiReply_.push_back(static_cast<uint8_t>(0x80 + index));
                multiReply_.insert(multiReply_.end(), r.begin(), r.end());
            }
            i += 2 + n;
        }
        payload = MultiPiece(0, status);
        return true;
    }
    if (rq.size() < 2) return false;
    const std::vector<uint8_t> r = Command(rq[0], std::vector<uint8_t>(rq.begin() + 1, rq.end()));
    if (r.empty()) {
        status = kError;
        payload = {rq[0]};
        return true;
    }
    status = 0;
    payload = {rq[0]};
    payload.insert(payload.end(), r.begin(), r.end());
    return true;
}

// The status tells how many bytes are still to fetch: with 20 bytes collected and a piece size of
// 8, offsets 0, 8 and 16 give 12, 4 and 0. An offset past the end is clamped and yields just the
// two leading bytes.
std::vector<uint8_t> SimDeviceObjects::MultiPiece(int offset, uint8_t& status) {
    const int total = static_cast<int>(multiReply_.size());
    const int from = std::min(offset, total);
    const int n = std::min(pieceSize, total - from);
    std::vector<uint8_t> piece{static_cast<uint8_t>(0x80 | session_), static_cast<uint8_t>(from)};
    piece.insert(piece.end(), multiReply_.begin() + from, multiReply_.begin() + from + n);
    status = static_cast<uint8_t>(total - from - n);
    return piece;
}

// The set-counter command of a counter object: its new state, empty when refused.
std::vector<uint8_t> SimDeviceObjects::SetCounter(Object& o, const std::vector<uint8_t>& data) {
    if (data.size() != 10 || data[1] != 0x00) return {};
    // Bytes 2-5 hold the count and bytes 6-9 its complement, so $12 in byte 2 needs $ED in byte 6.
    // The check finishes before the state is touched, so a refused command changes nothing.
    for (size_t i = 2; i < 6; ++i)
        if (static_cast<uint8_t>(~data[i]) != data[i + 4]) return {};
    o.state.resize(std::max<size_t>(o.state.size(), 10), 0);
    for (size_t i = 0; i < 4; ++i) {
        o.state[6 + i] = data[2 + i];
        o.state[1 + i] = data[2 + i];
    }
    return WithLength(0x00, o.state);
}

// Answers one command of an object: its reply command and data; empty for a failed command.
std::vector<uint8_t> SimDeviceObjects::Command(uint8_t index, const std::vector<uint8_t>& cmd) {
    if (index >= objects.size() || cmd.empty()) return {};
    Object& o = objects[index];
    const uint8_t c = cmd[0];
    // Bytes beyond the length named in the command byte are dropped; a shorter command runs with
    // the data it has.
    const std::vector<uint8_t> data(cmd.begin() + 1, cmd.begin() + 1 + std::min(cmd.size() - 1, DataLength(c)));
    const std::string which = std::to_string(index);
    if ((c & 0xC0) == 0x80) {
        if (!data.empty()) o.config = data;
        log.push_back((data.empty() ? "cfg read " : "cfg write ") + which);
        if (!data.empty() && configWritten) configWritten();
        return WithLength(0x80, o.config);
    }
    if ((c & 0xC0) == 0x00) {
        log.push_back((data.empty() ? "state " : "command ") + which);
        if (o.answer)
            if (std::vector<uint8_t> r = o.answer(o, c, data); !r.empty()) return r;
        // Data starting with FE ask the bus behind the object: a poll, a slot or an address.
        if (!data.empty() && data[0] == 0xFE) {
            if (o.service)
                if (std::vector<uint8_t> r = o.service(o, c, data); !r.empty()) return r;
            if (c == 0x01 && !o.pollAnswer.empty()) return WithLength(0x00, o.pollAnswer);
            if (c == 0x02 && data.size() >= 2) {
                // Bits 6-7 select a group of eight and bits 0-2 the place in it: $42 is slot 10.
                const size_t slot = static_cast<size_t>((data[1] >> 6) << 3 | (data[1] & 0x07));
                if (slot < o.slotTable.size()) return WithLength(0x00, o.slotTable[slot]);
            }
            // Unanswered FE requests fail here, so they cannot reach the branches below and
            // overwrite the state.
            return {};
        }
        if (o.counter && !data.empty() && data[0] == 0xC0) return SetCounter(o, data);
        if (o.pulseRelay) {
            // The pulse starts before the state is computed, so the answer to the command already
            // shows it.
            if (data.size() >= 6 && data[0] == kPulseCommand) PulseCommand(o, data);
            PulseState(o);
        } else if (o.drive) {
            o.drive(o, data);
        } else if (o.valve) {
            ValveState(o, data);
        } else if (o.dimmer && data.size() >= 2 && (data[0] == 0x21 || data[0] == 0x03)) {
            if (o.state.size() < 2) o.state.resize(2, 0);
            o.state[1] = data[1];
        } else if (o.switched && data.size() == 1 && (data[0] == 0x1F || data[0] == 0x0F)) {
            if (o.state.empty()) o.state.push_back(0);
            o.state[0] = static_cast<uint8_t>(data[0] == 0x1F ? o.state[0] | 1 : o.state[0] & ~1);
        } else if (!data.empty() && !o.keepsState) {
            // Commands the dimmer and switched branches do not match also land here and replace
            // the whole state.
            o.state = data;
        }
        return WithLength(0x00, o.state);
    }
    if ((c & 0xC0) == 0x40) {
        if (data.empty()) return {};
        const uint8_t addr = data[0];
        const size_t scene = addr & 0x0F;
        // The top three address bits all set mean a write and the low four pick the scene, so $E5
        // writes scene 5. A write without value bytes stores nothing and is answered with the held
        // value.
        const bool write = (addr & 0xE0) == 0xE0;
        if (write && data.size() > 1) {
            uint32_t value = 0;
            for (size_t i = 1; i < data.size(); ++i) value = value << 8 | data[i];
            o.scenes[scene] = value;
        }
        log.push_back((write ? "scene write " : "scene read ") + which + "/" + std::to_string(scene));
        // The further read forms are answered at an address the program does not take as a scene.
        const bool further = (addr & 0xE0) == 0x80 || (addr & 0xE0) == 0xC0;
        std::vector<uint8_t> r{static_cast<uint8_t>(0x40 + 1 + o.sceneSize),
                               static_cast<uint8_t>((further ? 0x60 : 0x40) + scene)};
        // Most significant byte first: scene 5 with size 2 and value $0102 answers a plain read
        // with $43 $45 $01 $02. The value has 32 bits, so the size must not exceed 4.
        for (int i = o.sceneSize - 1; i >= 0; --i) r.push_back(static_cast<uint8_t>(o.scenes[scene] >> (8 * i)));
        return r;
    }
    if (c == 0xF0 || c == 0xF1) {
        if (c == 0xF1 && !data.empty()) o.priority = data[0];
        log.push_back((c == 0xF1 ? "priority write " : "priority read ") + which);
        return {0xF2, o.priority, o.priorityExtra};
    }
    return {};
}

void SimDeviceObjects::PulseCommand(Object& o, const std::vector<uint8_t>& data) {
    const uint32_t width = static_cast<uint32_t>(data[1] << 16 | data[2] << 8 | data[3]);
    const uint32_t delay = static_cast<uint32_t>(data[4] << 8 | data[5]);
    o.pulseRunning = true;
    // A new command replaces a running pulse, as start, delay and width are all set anew.
    o.pulseStart = Ctx().clock().TickMs();
    o.pulseDelayMs = delay * 100;
    o.pulseWidthMs = width * 100;
}

void SimDeviceObjects::PulseState(Object& o) {
    o.state.assign(4, 0);
    if (!o.pulseRunning) return;
    const uint32_t elapsed = TickElapsed(Ctx().clock().TickMs(), o.pulseStart);
    const uint32_t total = o.pulseDelayMs + o.pulseWidthMs;
    if (elapsed >= total) {
        o.pulseRunning = false;
        return;
    }
    o.state[0] = elapsed >= o.pulseDelayMs ? 1 : 0;
    // Rounded up, so the count stays above 0 until the pulse ends: with delay 1000 ms and width
    // 3000 ms, 1500 ms after the start gives 25, and 3950 ms gives 1.
    o.state[1] = static_cast<uint8_t>(std::min<uint32_t>((total - elapsed + 99) / 100, 255));
}

void SimDeviceObjects::ValveState(Object& o, const std::vector<uint8_t>& data) {
    o.state.resize(std::max(o.state.size(), kValveStateBytes), 0);
    if (data.size() >= 3 && data[0] == kValveSetLevel) o.state[1] = std::min<uint8_t>(data[1], kFullLevel);
    const int32_t level = o.state[1];
    const std::vector<uint8_t>& cfg = o.config;
    const bool slow = cfg.size() > 3 && (cfg[2] & 0x20) != 0;
    const uint32_t periodMs = slow ? static_cast<uint32_t>(TValveStateControl::PwmPeriodSeconds(cfg[3])) * 1000 : 0;
    int32_t position = 0;
    // Scales the time within the period to 0..199; 2500 ms into a 10 s period is 50. The product
    // is taken in 64 bits because it could overflow 32 with a long period.
    if (periodMs > 0) position = static_cast<int32_t>(uint64_t{Ctx().clock().TickMs() % periodMs} * kFullLevel / periodMs);
    // At position 50 a level of 60 is on and a level of 50 is off. Without a slow period the
    // position stays 0, so any level above 0 is on.
    const bool on = level > 0 && (level >= kFullLevel || position < level);
    o.state[0] = on ? 0x40 : 0x00;
    o.state[5] = static_cast<uint8_t>(position);
}
