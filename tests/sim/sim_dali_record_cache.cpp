// The record cache of the simulated gateway's DALI driver (feature bit 0) and its macro
// commands (bit 1). Choices of this driver, where the real one is not known:
// - Record reads [1x, 0, 0, selector] are answered with the search-state report (r0 r1 r2, as
//   [1F, 0, 0] gives it) followed by the record code and the two words.
// - The record scan [64, 0, 1] reports 64 (running) and scans `scanChunk` short addresses per
//   driver command that follows, then 67 with the number of present gear. Each gear is read
//   with QUERY STATUS, GROUPS, DEVICE TYPE, PHYSICAL MINIMUM, MIN, MAX, DIMMING CURVE and POWER
//   ON LEVEL; the steps at which it takes them are 3, 16, 17, 18, 36, 37, 38, 98 and 119.
// - The search [62, cfg] runs at once over all gear and reports 62; from the next command on
//   5D (the search is over) with the number found. Read after the search, a record without a
//   unique address gets a proposed free address in its high word (nothing is programmed).
//   With cfg bit 12 it programs those gear a free address itself, and the first plain poll
//   after its 5D report starts the record scan.
// - A macro command runs its whole queue on the bus at once and is acknowledged by a reply
//   [C3, records, 0] carrying the acknowledgment record. Macros 6, 7 and 8 are not simulated
//   (an empty queue).
#include <algorithm>

#include "tests/sim/sim_dali_gateway.h"

namespace {
constexpr uint32_t kPresent = 1u << 23;
constexpr uint32_t kComplete = 1u << 22;
constexpr uint32_t kDtr = 1u << 25;
constexpr uint32_t kTwice = 1u << 26;
constexpr uint32_t kAnswer = 1u << 27;
constexpr std::array<uint8_t, 12> kReadTable = {151, 164, 153, 144, 154, 162, 161, 163, 160, 165, 168, 159};

bool ValidShort(uint32_t b) { return (b & 0x81) == 1; }
void PutLE(std::vector<uint8_t>& out, uint32_t w) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
}
uint32_t WordLE(const std::vector<uint8_t>& c, size_t at) {
    return static_cast<uint32_t>(c[at]) | static_cast<uint32_t>(c[at + 1]) << 8 | static_cast<uint32_t>(c[at + 2]) << 16 |
           static_cast<uint32_t>(c[at + 3]) << 24;
}
}  // namespace

std::vector<uint8_t> SimDaliGateway::CacheCommand(const std::vector<uint8_t>& c, bool& handled) {
    handled = false;
    if (!(features & 0x01)) return {};
    const bool poll = c.size() == 3 && c[0] == 0x1F && c[1] == 0 && c[2] == 0;
    if (searchDoneNext_) {
        searchDoneNext_ = false;
        Report(0x5D, scanFound_, 0);
        scanAfterPoll_ = assignPending_;
        assignPending_ = false;
    } else if (scanAfterPoll_ && poll) {
        scanAfterPoll_ = false;
        handled = true;
        return RecordScanStart();
    }
    if (scanNext_ < 64) RecordScanStep();
    handled = true;
    if (c.size() == 4 && c[0] >= 0x10 && c[0] <= 0x1F && c[1] == 0 && c[2] == 0) return RecordRead(c[3]);
    if (c.size() == 3 && c[0] == 0x64) return RecordScanStart();
    if (c.size() == 3 && c[0] == 0x62) return CacheSearch(static_cast<uint16_t>(c[1] | c[2] << 8));
    if (c.size() == 12 && (c[0] & 0xE0) == 0xE0 && (features & 0x02)) return Makro(c);
    handled = false;
    return {};
}

std::vector<uint8_t> SimDaliGateway::StateReport() const {
    if (searchState == 0) return {0xA0, 0x00, 0x00};
    return {static_cast<uint8_t>(0x40 | (searchState & 0x3F)), reportIndex_, reportShort_};
}

std::vector<uint8_t> SimDaliGateway::RecordRead(uint8_t selector) {
    Record rec;
    const auto low = [&](int n) { return n < 64 ? records[static_cast<size_t>(n)].low : (cacheKind == 1 ? 0xFFFFFFFFu : 0u); };
    if (selector < 0x40) {
        if (cacheKind == 1 && searchState == 0xDD) ProposeAddress(selector);
        rec = records[selector];
    } else if (selector < 0x80) {
        rec = {low(selector - 0x40), low(selector - 0x40 + 1)};
    } else if (selector < 0xC0) {
        for (int k = 0; k < 8; ++k) {
            const uint32_t top = low(selector - 0x80 + k) >> 24;
            (k < 4 ? rec.low : rec.high) |= top << (8 * (k % 4));
        }
    } else if (selector == 0xF0 || selector == 0xF1) {
        rec = {specPresent_[0], specPresent_[1]};
    } else if (selector == 0xF8) {
        rec = {specUsed_[0], specUsed_[1]};
    }
    std::vector<uint8_t> reply = StateReport();
    reply.push_back(selector);
    PutLE(reply, rec.low);
    PutLE(reply, rec.high);
    return reply;
}

void SimDaliGateway::ProposeAddress(int index) {
    Record& r = records[static_cast<size_t>(index)];
    if ((r.low & 0xFFFFFF) == 0xFFFFFF || ValidShort(r.high >> 24)) return;
    uint64_t used = 0, earlier = 0;
    for (int i = 0; i < 64; ++i) {
        const Record& o = records[static_cast<size_t>(i)];
        if ((o.low & 0xFFFFFF) == 0xFFFFFF) continue;
        if (ValidShort(o.low >> 24)) used |= 1ull << ((o.low >> 25) & 63);
        if (ValidShort(o.high >> 24)) used |= 1ull << ((o.high >> 25) & 63);
        if (i < index && ValidShort(o.low >> 24)) earlier |= 1ull << ((o.low >> 25) & 63);
    }
    if (ValidShort(r.low >> 24) && !((earlier >> ((r.low >> 25) & 63)) & 1)) return;  // unique already
    for (uint32_t a = 0; a < 64; ++a)
        if (!((used >> a) & 1)) {
            r.high = (a * 2 + 1) << 24 | 0x00FFFFFF;
            return;
        }
}

std::vector<uint8_t> SimDaliGateway::RecordScanStart() {
    cacheKind = 2;
    records = {};
    specPresent_ = {};
    scanNext_ = 0;
    scanFound_ = 0;
    return Report(0x64, 0, 0);
}

void SimDaliGateway::RecordScanStep() {
    const int end = std::min(64, scanNext_ + std::max(1, scanChunk));
    for (; scanNext_ < end; ++scanNext_) {
        const Record r = ScanRecord(static_cast<uint8_t>(scanNext_));
        if (!(r.low & kPresent)) continue;
        records[static_cast<size_t>(scanNext_)] = r;
        specPresent_[static_cast<size_t>(scanNext_ / 32)] |= 1u << (scanNext_ % 32);
        ++scanFound_;
    }
    Report(scanNext_ >= 64 ? 0x67 : 0x64, scanFound_, 0);
}

SimDaliGateway::Record SimDaliGateway::ScanRecord(uint8_t sa) {
    const auto a = static_cast<uint8_t>(sa * 2 + 1);
    const auto query = [&](uint8_t op) {
        const SimDaliBus::Result r = bus.Send(a, op);
        return static_cast<uint32_t>(r.status == SimDaliBus::kAnswer ? r.answer : 0);
    };
    const SimDaliBus::Result status = bus.Send(a, 144);
    if (status.status == SimDaliBus::kNoAnswer) return {};
    int steps = 1000;
    for (const auto& [addr, s] : incompleteSteps)
        if (addr == sa) steps = s;
    Record r{kPresent, 0};
    if (steps > 3) r.low |= static_cast<uint32_t>(status.answer) << 24;
    if (steps > 16) r.low |= query(192);
    if (steps > 17) r.low |= query(193) << 8;
    uint32_t dt = 0;
    if (steps > 18) {
        dt = query(153);
        r.low |= (dt >= 252 ? dt - 240 : dt & 0x0F) << 16;
    }
    if (steps > 36) r.high |= query(154);
    if (steps > 37) r.high |= query(162) << 8;
    if (steps > 38) r.high |= query(161) << 16;
    uint32_t curve = 1u << 21;
    if (steps > 98 && dt == 6) {
        bus.Send(0xC1, 6);
        const SimDaliBus::Result c = bus.Send(a, 238);
        if (c.status == SimDaliBus::kAnswer) curve = c.answer == 1 ? 1u << 20 : 0;
    }
    if (steps > 98) r.low |= curve;
    if (steps >= 1000) {
        r.high |= query(163) << 24;
        r.low |= kComplete;
    } else {
        r.high = (r.high & 0x00FFFFFF) | 0x80000000u | static_cast<uint32_t>(steps & 0x7F) << 24;
    }
    return r;
}

std::vector<uint8_t> SimDaliGateway::CacheSearch(uint16_t cfg) {
    cacheKind = 1;
    records.fill({0xFFFFFFFF, 0xFFFFFFFF});
    specUsed_ = {};
    scanNext_ = 64;
    Twice(0xA5, 0x00);  // INITIALISE all
    Twice(0xA7, 0x00);  // RANDOMISE
    struct Found {
        uint32_t random;
        uint8_t sa;
        uint8_t assigned = 0xFF;
    };
    std::vector<Found> found;
    while (found.size() < 64) {
        const std::optional<uint32_t> r = LowestRandom();
        if (!r) break;
        const SimDaliBus::Result q = bus.Send(0xBB, 0);  // QUERY SHORT ADDRESS
        found.push_back({*r, q.status == SimDaliBus::kAnswer ? q.answer : uint8_t{0xFF}});
        bus.Send(0xAB, 0);  // WITHDRAW
    }
    if (cfg & 0x1000) {
        uint64_t used = 0;
        std::vector<Found*> change;
        for (Found& f : found) {
            if (ValidShort(f.sa) && !((used >> (f.sa >> 1)) & 1)) used |= 1ull << (f.sa >> 1);
            else change.push_back(&f);
        }
        Twice(0xA5, 0x00);  // all gear back into the search, with their random addresses
        for (Found* f : change) {
            uint32_t a = 0;
            while (a < 64 && ((used >> a) & 1)) ++a;
            if (a >= 64) break;
            used |= 1ull << a;
            f->assigned = static_cast<uint8_t>(a * 2 + 1);
            SetSearchAddr(f->random);
            bus.Send(0xB7, f->assigned);  // PROGRAM SHORT ADDRESS
        }
        assignPending_ = true;
    }
    bus.Send(0xA1, 0);  // TERMINATE
    for (size_t i = 0; i < found.size(); ++i) {
        const Found& f = found[i];
        records[i] = {f.random | static_cast<uint32_t>(f.sa) << 24, static_cast<uint32_t>(f.assigned) << 24 | 0x00FFFFFF};
        const uint8_t now = ValidShort(f.assigned) ? f.assigned : f.sa;
        if (ValidShort(now)) specUsed_[now >> 6] |= 1u << ((now >> 1) % 32);
    }
    scanFound_ = static_cast<int>(found.size());
    searchDoneNext_ = true;
    return Report(0x62, 0, 0);
}

std::vector<uint8_t> SimDaliGateway::Makro(const std::vector<uint8_t>& c) {
    if (macroDrops > 0) {
        --macroDrops;
        return {0xC0, c[0], 0x00};
    }
    const uint32_t w0 = WordLE(c, 0), w1 = WordLE(c, 4), w2 = WordLE(c, 8);
    const int maxCount = driverMajor >= 5 ? 56 : driverMajor == 4 ? 32 : 0;
    const int first = (w0 & 0x8000) ? 0 : static_cast<int>((w0 >> 16) & 0x3F);
    cacheKind = 3;
    for (int i = first; i < 64; ++i) records[static_cast<size_t>(i)] = {};
    std::vector<Record> queue = (w0 & 0x00C00000) ? Expand(w1, w2, maxCount - first) : std::vector<Record>{{w1, w2}};
    if (static_cast<int>(queue.size()) > std::max(0, maxCount - first)) queue.resize(static_cast<size_t>(std::max(0, maxCount - first)));
    queues.push_back(queue);
    for (size_t i = 0; i < queue.size(); ++i) {
        records[static_cast<size_t>(first) + i] = queue[i];
        RunRecord(first + static_cast<int>(i));
    }
    const uint8_t ack = static_cast<uint8_t>(w0 >> 24);
    const Record r = ack < 64 ? records[ack] : Record{};
    std::vector<uint8_t> reply{0xC3, static_cast<uint8_t>(queue.size()), 0x00, ack};
    PutLE(reply, r.low);
    PutLE(reply, r.high);
    return reply;
}

void SimDaliGateway::RunRecord(int index) {
    Record& r = records[static_cast<size_t>(index)];
    const auto a = static_cast<uint8_t>(r.low >> 8);
    const auto op = static_cast<uint8_t>(r.low);
    const auto dt = static_cast<uint8_t>(r.low >> 16);
    if (r.low & kDtr) bus.Send(0xA3, static_cast<uint8_t>(r.high >> 16));
    const auto send = [&](uint8_t opcode) {
        if (dt) bus.Send(0xC1, dt);
        return bus.Send(a, opcode);
    };
    SimDaliBus::Result res = send(op);
    if (r.low & kTwice) res = bus.Send(a, op);
    const auto query = static_cast<uint8_t>(r.high >> 24);
    if ((r.low & kDtr) && !(r.low & kAnswer) && query) res = send(query);
    const uint32_t result = res.status == SimDaliBus::kAnswer ? 2 : res.status == SimDaliBus::kNoAnswer ? 1 : 4;
    const uint8_t answer = result == 2 ? res.answer : 0;
    r.low = (r.low & 0x0FFFFFFF) | result << 28;
    r.high = (r.high & 0xFFFF0F00) | result << 12 | answer;
    if (index < 56) {
        Record& answers = records[static_cast<size_t>(56 + index / 8)];
        uint32_t& word = index % 8 < 4 ? answers.low : answers.high;
        const int shift = 8 * (index % 4);
        word = (word & ~(0xFFu << shift)) | static_cast<uint32_t>(answer) << shift;
    }
}

// The queue of a macro word: a device type is enabled only before application extended
// commands (224..255).
std::vector<SimDaliGateway::Record> SimDaliGateway::Expand(uint32_t w1, uint32_t w2, int room) const {
    std::vector<Record> q;
    const uint32_t makro = w1 & 0xFF, addr = (w1 >> 8) & 0xFF, dt = (w1 >> 16) & 0xFF;
    const uint32_t n = (w1 >> 28) & 7;
    const auto frame = [&](uint32_t op, uint32_t a) { return a << 8 | op | (op >= 224 ? dt << 16 : 0); };
    const auto query = [&](uint32_t op) { q.push_back({frame(op, addr) | kAnswer, 0}); };
    const auto groupPart = [&](bool single) {
        for (uint32_t g = 0; g < 16; ++g) {
            if (!((w2 >> (16 + g)) & 1)) continue;
            const bool add = single ? ((w2 >> 8) & 0x1F) == g : ((w2 >> g) & 1) != 0;
            q.push_back({frame((add ? 96 : 112) + g, addr) | kTwice, 0});
        }
        if (room - static_cast<int>(q.size()) >= 2) {
            query(192);
            query(193);
        }
    };
    switch (makro) {
    case 0:
    case 1:
    case 2:
    case 3:
        for (uint32_t i = 0; i < 4 * makro; ++i) query(kReadTable[i]);
        for (uint32_t i = 0; i < n && i < 4; ++i) query((w2 >> (8 * i)) & 0xFF);
        break;
    case 4: groupPart(false); break;
    case 5:
        if (ValidShort(w2 & 0xFF)) {
            if (w2 & 0x8000) q.push_back({frame(128, addr) | kDtr | kTwice, 0xFFu << 16});
            q.push_back({frame(128, w2 & 0xFF) | kDtr | kTwice, addr << 16});
        }
        query(144);
        groupPart(true);
        break;
    case 9:
    case 10:
        for (uint32_t i = 0; i < (makro == 9 ? 32u : 16u); ++i) {
            const uint32_t sa = 8 * n + i;
            if (!((w2 >> i) & 1) || sa > 63) continue;
            const uint32_t low = (sa * 2 + 1) << 8 | ((w1 >> 8) & 0xFF) | (w1 & 0x0EFF0000);
            q.push_back(makro == 10 ? Record{low | kDtr, w2 & 0xFFFF0000} : Record{low, 0});
        }
        break;
    default: break;
    }
    return q;
}
