/*
 * Answers requests to the DALI object and the output channels from simulated driver state, and
 * turns driver commands into frames on the bus. A request passes from the session handler through
 * Answer to ObjectCommand and then Driver, which asks the diagnostic, flashing and cache handlers
 * before trying its own commands. searchState, reportIndex_ and reportShort_ hold the report that
 * polls repeat, while pending_ holds back one for the next poll. The address search spans several
 * commands: Search starts it, NextGear selects one gear, and each further step is accepted only in
 * its matching state.
 */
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
    // The handler captures this gateway by pointer, so the gateway must stay alive and at the same
    // address while the session can call it.
    handlers.insert(handlers.begin(), Handler());
}

SimDeviceSession::RequestHandler SimDaliGateway::Handler() {
    return [this](SimRadioDevice&, const AirMessage& plain, uint8_t& status, std::vector<uint8_t>& payload) {
        // plain[0] counts the bytes after itself and the request starts at byte 9, so both size
        // checks together guarantee at least one request byte. With plain[0] = 12 the request is
        // bytes 9 to 12; bytes beyond the count are dropped.
        if (plain.size() < 10 || (plain[1] & 0xFC) != kObjFrame || plain[0] < 9) return false;
        const size_t end = std::min<size_t>(plain.size(), static_cast<size_t>(plain[0]) + 1);
        return Answer(std::vector<uint8_t>(plain.begin() + 9, plain.begin() + static_cast<std::ptrdiff_t>(end)), status,
                      payload);
    };
}

std::vector<uint8_t> SimDaliGateway::BaseState() const {
    std::vector<uint8_t> s{flags, searchState, driverMajor, features, devSA, acByte};
    const SimDaliLampErrorScan::Marks& marks = lampScan.Marks();
    s.insert(s.end(), marks.begin(), marks.end());
    return s;
}

std::vector<SimDaliScanLamp> SimDaliGateway::ScanLamps() const {
    std::vector<SimDaliScanLamp> lamps;
    for (const SimDaliGear& g : bus.gear)
        lamps.push_back({g.live.shortAddr, static_cast<uint8_t>(g.live.groups & 0xFF), g.lampFailure});
    return lamps;
}

void SimDaliGateway::Elapse(uint32_t ms) {
    lampScan.Elapse(ms, ScanLamps());
    ElapseFlash(ms);
}

bool SimDaliGateway::Answer(const std::vector<uint8_t>& rq, uint8_t& status, std::vector<uint8_t>& payload) {
    // Only state reads and commands of the DALI object and the addressing of the output
    // channels; the rest is the other objects' business.
    if (rq.size() < 2 || (rq[1] & 0xC0) != 0) return false;
    const size_t n = std::min(DataLength(rq[1]), rq.size() - 2);
    const std::vector<uint8_t> data(rq.begin() + 2, rq.begin() + 2 + static_cast<std::ptrdiff_t>(n));
    // Channel addressing is asked first, then the lamp-error scan, whose start is answered with
    // the marks as they stood before it; what neither takes goes on to the object's own commands.
    std::optional<std::vector<uint8_t>> state = ChannelCommand(rq[0], data);
    if (!state && rq[0] == objectIndex && answersStateReads && lampScan.Start(data)) state = BaseState();
    if (!state) {
        if (rq[0] != objectIndex) return false;
        if (!data.empty() && data[0] != 0xFE) return false;
        if (data.empty() && !answersStateReads) return false;
        state = ObjectCommand(data);
    }
    status = 0;
    payload = {rq[0], static_cast<uint8_t>(state->size())};
    payload.insert(payload.end(), state->begin(), state->end());
    return true;
}

std::vector<uint8_t> SimDaliGateway::ObjectCommand(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> state;
    if (data.empty() || data[0] != 0xFE) {
        state = BaseState();
    } else if (data[0] == 0xFE) {
        std::vector<uint8_t> reply;
        if (data.size() == 1) {
            // Reading a frame again goes through FrameReply so that its pending count runs down;
            // other replies come back unchanged.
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
    }
    return state;
}

std::vector<uint8_t> SimDaliGateway::FrameReply(int s) {
    FrameResult& r = results_[static_cast<size_t>(s)];
    // The frame has already run on the bus and only its result is held back. With pendingPolls = 2
    // the command and the next poll say pending, and the third reply brings the result.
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
    bool handled = false;
    std::vector<uint8_t> diag = DiagCommand(c, handled);
    if (handled) return diag;
    std::vector<uint8_t> flashing = FlashCommand(c, handled);
    if (handled) return flashing;
    // Comes before the commands below because it also advances a running record scan on commands
    // it leaves unhandled.
    std::vector<uint8_t> cached = CacheCommand(c, handled);
    if (handled) return cached;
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
        if (unlockRefusals > 0) {
            --unlockRefusals;
            return Report(0x41, reportIndex_, reportShort_);
        }
        searchState = 0;
        pending_.clear();
        return {0xA0, 0x00, 0x00};
    }
    if (c.size() == 3 && c0 == 0x41) return Report(0x41, c1, c2);
    if (c.size() == 3 && c0 == 0x1F && c1 == 0 && c2 == 0) {
        if (!pending_.empty()) {
            const std::vector<uint8_t> r = pending_;
            pending_.clear();
            return Report(r[0], r[1], r[2]);
        }
        if (searchState == 0) return {0xA0, 0x00, 0x00};
        return {static_cast<uint8_t>(0x40 + (searchState & 0x3F)), reportIndex_, reportShort_};
    }
    if (c.size() == 3 && c0 == 0x44) {
        // An address byte has bit 0 set and bit 7 clear; any other value starts at 64 and so gives
        // 47. From 0B the scan begins at A5 itself, and if A7 is the first gear found the held
        // report is 46, 7, 0F.
        int a = (c2 & 0x81) == 1 ? c2 >> 1 : 64;
        while (a < 64 && std::none_of(bus.gear.begin(), bus.gear.end(), [&](const SimDaliGear& g) { return g.live.shortAddr == a; }))
            ++a;
        pending_ = a < 64 ? std::vector<uint8_t>{0x46, static_cast<uint8_t>(a), static_cast<uint8_t>(a * 2 + 1)}
                          : std::vector<uint8_t>{0x47, 64, 0xFF};
        return Report(0x44, c1, c2);
    }
    if (c.size() == 3 && (c0 == 0x63 || c0 == 0x79 || c0 == 0x56 || c0 == 0x70)) return Search(c);
    return {0xC0, c0, 0x00};
}

std::vector<uint8_t> SimDaliGateway::Report(uint8_t r0, int index, uint8_t sa) {
    // Setting the top two bits keeps the low six, from which a poll rebuilds the code: 78 is
    // stored as F8, and 40 + 38 gives 78 again.
    searchState = static_cast<uint8_t>(r0 | 0xC0);
    reportIndex_ = static_cast<uint8_t>(index);
    reportShort_ = sa;
    return {r0, reportIndex_, sa};
}

void SimDaliGateway::Twice(uint8_t addr, uint8_t data) {
    bus.Send(addr, data);
    bus.Send(addr, data);
}

void SimDaliGateway::SetSearchAddr(uint32_t a) {
    bus.Send(0xB1, static_cast<uint8_t>(a >> 16));
    bus.Send(0xB3, static_cast<uint8_t>(a >> 8));
    bus.Send(0xB5, static_cast<uint8_t>(a));
}

// The lowest random address still in the search, found by COMPARE as a driver does.
std::optional<uint32_t> SimDaliGateway::LowestRandom() {
    // Silence at the highest address means no gear is left. Otherwise the lowest address stays
    // within lo..hi while each COMPARE halves the range: at 7FFFFF silence moves lo to 800000, and
    // a reply, even a collision, moves hi to 7FFFFF.
    SetSearchAddr(0xFFFFFF);
    if (bus.Send(0xA9, 0).status == SimDaliBus::kNoAnswer) return std::nullopt;
    uint32_t lo = 0, hi = 0xFFFFFF;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        SetSearchAddr(mid);
        if (bus.Send(0xA9, 0).status == SimDaliBus::kNoAnswer) lo = mid + 1;
        else hi = mid;
    }
    // The last probe may have been at another address, and programming and withdrawing act on the
    // gear whose random address matches the search address.
    SetSearchAddr(lo);
    return lo;
}

std::vector<uint8_t> SimDaliGateway::NextGear() {
    current_ = LowestRandom();
    if (!current_) {
        bus.Send(0xA1, 0);  // TERMINATE
        return Report(0x7F, found_, 0xFF);
    }
    uint8_t sa = 0xFF;
    for (const SimDaliGear& g : bus.gear)
        if (g.initialised && !g.withdrawn && g.live.randomAddr == *current_ && g.live.shortAddr < 64)
            sa = static_cast<uint8_t>(g.live.shortAddr * 2 + 1);
    if (!(searchCfg_ & 0x10)) return Report(0x78, found_, sa);
    // Wraps after A63: a start of 63 gives the address byte 7F, then 01.
    sa = static_cast<uint8_t>((nextSA_++ & 63) * 2 + 1);
    bus.Send(0xB7, sa);  // PROGRAM SHORT ADDRESS
    // Without this the next COMPARE would find the same gear again.
    bus.Send(0xAB, 0);   // WITHDRAW
    return Report(0x7B, found_, sa);
}

std::vector<uint8_t> SimDaliGateway::Search(const std::vector<uint8_t>& c) {
    const uint8_t c0 = c[0], c1 = c[1], c2 = c[2];
    if (c0 == 0x63) {
        searchCfg_ = c1;
        nextSA_ = c2 == 0xFF ? 0 : c2;
        found_ = 0;
        Twice(0xA5, (c1 & 1) ? 0x00 : 0xFF);  // INITIALISE all, or the gear without short address
        Twice(0xA7, 0x00);                    // RANDOMISE
        std::vector<uint8_t> r = Report(0x63, c1, c2);
        pending_ = NextGear();
        // NextGear has already set the state to its own report; E3 goes back in so that no step is
        // accepted until a poll delivers the held report.
        searchState = 0xE3;
        return r;
    }
    if (!current_) return Report(0x7F, found_, 0xFF);
    if (c0 == 0x79 && searchState == 0xF8) {
        bus.Send(0xB7, c2);
        bus.Send(0xAB, 0);
        return Report(0x7B, found_, c2);
    }
    if (c0 == 0x56 && searchState == 0xFB && (searchCfg_ & 0x28) == 0) return Report(0x57, found_, c2);
    if (c0 == 0x70 && (searchState == 0xFB || searchState == 0xD7)) {
        // Counted before the next search so that its report includes the gear just finished.
        ++found_;
        return NextGear();
    }
    // A step out of turn sends nothing on the bus and repeats the current report.
    return Report(static_cast<uint8_t>(0x40 + (searchState & 0x3F)), reportIndex_, reportShort_);
}
