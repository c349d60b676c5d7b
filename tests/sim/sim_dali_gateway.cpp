#include "tests/sim/sim_dali_gateway.h"

#include <algorithm>
#include <cstdio>

#include "tests/sim/sim_radio_device.h"

namespace {

constexpr uint8_t kObjFrame = 0x94;

size_t DataLength(uint8_t cmd) { return cmd >= 0xC0 ? (cmd & 0x07) : (cmd & 0x3F); }

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string s;
    for (uint8_t b : bytes) {
        char t[4];
        std::snprintf(t, sizeof t, s.empty() ? "%02X" : " %02X", b);
        s += t;
    }
    return s;
}

}  // namespace

void SimDaliGateway::Attach(SimRadioDevice& device) {
    auto& handlers = device.session.requestHandlers;
    handlers.insert(handlers.begin(), Handler());
}

SimDeviceSession::RequestHandler SimDaliGateway::Handler() {
    return [this](SimRadioDevice&, const AirMessage& plain, uint8_t& status, std::vector<uint8_t>& payload) {
        if (plain.size() < 10 || (plain[1] & 0xFC) != kObjFrame || plain[0] < 9) return false;
        const size_t end = std::min<size_t>(plain.size(), static_cast<size_t>(plain[0]) + 1);
        return Answer(std::vector<uint8_t>(plain.begin() + 9, plain.begin() + static_cast<std::ptrdiff_t>(end)), status,
                      payload);
    };
}

std::vector<uint8_t> SimDaliGateway::BaseState() const {
    std::vector<uint8_t> s{flags, searchState, driverMajor, features, devSA, acByte};
    std::array<uint8_t, 8> errors{};
    for (const SimDaliGear& g : bus.gear)
        if (g.lampFailure && g.live.shortAddr < 64) errors[g.live.shortAddr / 8] |= static_cast<uint8_t>(1 << (g.live.shortAddr % 8));
    s.insert(s.end(), errors.begin(), errors.end());
    return s;
}

bool SimDaliGateway::Answer(const std::vector<uint8_t>& rq, uint8_t& status, std::vector<uint8_t>& payload) {
    // Only state reads and commands of the DALI object; the rest is the other objects' business.
    if (rq.size() < 2 || rq[0] != objectIndex || (rq[1] & 0xC0) != 0) return false;
    const size_t n = std::min(DataLength(rq[1]), rq.size() - 2);
    const std::vector<uint8_t> data(rq.begin() + 2, rq.begin() + 2 + static_cast<std::ptrdiff_t>(n));
    std::vector<uint8_t> state;
    if (data.empty()) {
        state = BaseState();
    } else if (data[0] == 0xFE) {
        std::vector<uint8_t> reply;
        if (data.size() == 1) {
            reply = lastWasFrame_ ? FrameReply(lastSeq_) : lastReply_;
        } else {
            const std::vector<uint8_t> c(data.begin() + 1, data.end());
            commands.push_back(Hex(c));
            lastWasFrame_ = false;
            reply = Driver(c);
        }
        lastReply_ = reply;
        state = {static_cast<uint8_t>(flags | 0x10), searchState};
        state.insert(state.end(), reply.begin(), reply.end());
    } else {
        return false;
    }
    status = 0;
    payload = {objectIndex, static_cast<uint8_t>(state.size())};
    payload.insert(payload.end(), state.begin(), state.end());
    return true;
}

std::vector<uint8_t> SimDaliGateway::FrameReply(int s) {
    FrameResult& r = results_[static_cast<size_t>(s)];
    if (r.pending > 0) {
        --r.pending;
        return {static_cast<uint8_t>(0x20 + s), 0x00, 0x00};
    }
    return {static_cast<uint8_t>(s), r.status, r.answer};
}

std::vector<uint8_t> SimDaliGateway::Driver(const std::vector<uint8_t>& c) {
    const uint8_t c0 = c[0];
    const uint8_t c1 = c.size() > 1 ? c[1] : 0;
    const uint8_t c2 = c.size() > 2 ? c[2] : 0;
    if (c.size() >= 3 && c0 >= 0x20 && c0 <= 0x3F) {
        const int s = c0 & 0x1F;
        const bool twice = bus.IsConfigFrame(c1, c2) && !(c2 >= 224 && c2 <= 235 && fw2Ver < 514);
        SimDaliBus::Result r = bus.Send(c1, c2);
        if (twice) r = bus.Send(c1, c2);
        results_[static_cast<size_t>(s)] = {true, r.status, r.answer, pendingPolls};
        lastSeq_ = s;
        lastWasFrame_ = true;
        return FrameReply(s);
    }
    if (c.size() >= 3 && c0 <= 0x0F && c1 == 0 && results_[c0].known) {
        lastSeq_ = c0;
        lastWasFrame_ = true;
        return FrameReply(c0);
    }
    if (c.size() == 3 && c0 == 0x40) {
        searchState = 0;
        return {0xA0, 0x00, 0x00};
    }
    if (c.size() == 3 && c0 == 0x41) {
        searchState = 0xC1;
        lockIndex_ = c1;
        lockShort_ = c2;
        return {0x41, c1, c2};
    }
    if (c.size() == 3 && c0 == 0x1F && c1 == 0 && c2 == 0) {
        if (searchState == 0) return {0xA0, 0x00, 0x00};
        return {static_cast<uint8_t>(0x40 + (searchState & 0x3F)), lockIndex_, lockShort_};
    }
    return {0xC0, c0, 0x00};
}
