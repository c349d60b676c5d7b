/*
 * Simulates a shared radio channel on a clock that moves only when Poll is called. Transmit
 * records a message, settles its fate (counted faults first, then random weather) and queues the
 * copies; Poll later hands the due ones to the nodes in range, whose answers join the same queues.
 * Delayed sends wait in a separate schedule and go through Transmit when their time comes. One
 * recursive mutex guards the shared state, so methods that hold it can call each other, but it is
 * released while a node hears a message.
 */
#include "tests/sim/radio_air.h"

#include <algorithm>

namespace {

// Deliveries per Poll at most, so that two nodes answering each other cannot hang a test.
constexpr int kMaxDeliveryRounds = 1000;

int Nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string AirMessageHex(const AirMessage& message) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t b : message) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

AirMessage AirMessageFromHex(const std::string& hex) {
    AirMessage message;
    // A single digit left over at the end is dropped: "0A1" gives the one byte 0A.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int h = Nibble(hex[i]);
        const int l = Nibble(hex[i + 1]);
        if (h < 0 || l < 0) break;
        message.push_back(static_cast<uint8_t>(h << 4 | l));
    }
    return message;
}

// Keeps a bare pointer, so a node must be detached before it is destroyed. Attaching twice changes
// nothing; otherwise the node would hear each message twice.
void RadioAir::Attach(AirNode& node) {
    std::lock_guard lock(mutex_);
    if (std::find(nodes_.begin(), nodes_.end(), &node) == nodes_.end()) nodes_.push_back(&node);
}

void RadioAir::Detach(AirNode& node) {
    std::lock_guard lock(mutex_);
    std::erase(nodes_, &node);
}

void RadioAir::SetRange(int32_t a, int32_t b, bool inRange, int8_t rssi) {
    std::lock_guard lock(mutex_);
    links_[Key(a, b)] = {inRange, rssi};
}

std::pair<bool, int8_t> RadioAir::LinkOf(int32_t a, int32_t b) const {
    const auto it = links_.find(Key(a, b));
    return it == links_.end() ? std::pair<bool, int8_t>{defaultInRange_, defaultRssi_} : it->second;
}

void RadioAir::SetDefaultRange(bool inRange, int8_t rssi) {
    std::lock_guard lock(mutex_);
    defaultInRange_ = inRange;
    defaultRssi_ = rssi;
}

bool RadioAir::Reach(int32_t a, int32_t b, int8_t& rssi) const {
    std::lock_guard lock(mutex_);
    const auto link = LinkOf(a, b);
    rssi = link.second;
    return link.first;
}

// Counts from the clock of the latest Poll, not from real time: at 1000 with `afterMs` 40 the
// message is due at 1040.
void RadioAir::TransmitLater(int32_t sender, const AirMessage& message, uint32_t afterMs) {
    std::lock_guard lock(mutex_);
    scheduled_.push_back({now_ + afterMs, sender, message});
}

// Sends at most one scheduled message, the first due one in order of scheduling, and tells Poll
// whether to look again.
bool RadioAir::TransmitDue(uint32_t nowMs) {
    std::lock_guard lock(mutex_);
    const auto due = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& s) {
        // The signed difference survives the wrap of the 32-bit clock: due 0xFFFFFFF0 at time 0x10
        // gives 32, so it is due.
        return static_cast<int32_t>(nowMs - s.due) >= 0;
    });
    if (due == scheduled_.end()) return false;
    // Copied before the erase, which would leave `due` pointing at nothing usable.
    const Scheduled item = *due;
    scheduled_.erase(due);
    now_ = nowMs;
    Transmit(item.sender, item.message);
    return true;
}

bool RadioAir::InRange(int32_t a, int32_t b) const {
    std::lock_guard lock(mutex_);
    return LinkOf(a, b).first;
}

void RadioAir::AddFault(const AirFault& fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(fault);
}

// Uses up one count of the oldest fault that fits the kind and sender, and removes the fault when
// its count runs out. The caller holds the mutex.
bool RadioAir::TakeFault(int32_t sender, AirFault::Kind kind, uint32_t* delayMs) {
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->kind != kind || (it->sender != 0 && it->sender != sender)) continue;
        if (delayMs) *delayMs = it->delayMs;
        if (--it->count <= 0) faults_.erase(it);
        return true;
    }
    return false;
}

void RadioAir::SetLoss(int percent) {
    std::lock_guard lock(mutex_);
    lossPercent_ = std::clamp(percent, 0, 100);
}

void RadioAir::SetDelay(uint32_t ms) {
    std::lock_guard lock(mutex_);
    delayMs_ = ms;
}

void RadioAir::SetGarbling(int percent) { SetGarblingPerMille(std::clamp(percent, 0, 100) * 10); }

void RadioAir::SetGarblingPerMille(int perMille) {
    std::lock_guard lock(mutex_);
    garblePerMille_ = std::clamp(perMille, 0, 1000);
}

void RadioAir::SetDuplication(int percent) {
    std::lock_guard lock(mutex_);
    duplicatePercent_ = std::clamp(percent, 0, 100);
}

void RadioAir::SetDuplicateLag(uint32_t ms) {
    std::lock_guard lock(mutex_);
    duplicateLagMs_ = ms;
}

void RadioAir::SeedWeather(uint32_t seed) {
    std::lock_guard lock(mutex_);
    weather_.seed(seed);
}

// With 0 percent no random number is taken, so weather that is switched off doesn't shift the
// sequence for the other draws.
bool RadioAir::Draw(int percent) { return percent > 0 && static_cast<int>(weather_() % 100) < percent; }

// Whole percents draw as Draw does, so a seeded run given in percents repeats as before.
bool RadioAir::DrawPerMille(int perMille) {
    // 50 goes to Draw as 5 percent; 5 is compared with a number from 0 to 999, so five values in a
    // thousand hit.
    if (perMille % 10 == 0) return Draw(perMille / 10);
    return static_cast<int>(weather_() % 1000) < perMille;
}

int RadioAir::Loss() const {
    std::lock_guard lock(mutex_);
    return lossPercent_;
}

uint32_t RadioAir::Delay() const {
    std::lock_guard lock(mutex_);
    return delayMs_;
}

// Only queues; no node hears anything before Poll. The branches exclude each other, so a
// transmission suffers one fault at most, and a counted fault spares it the weather, including the
// general delay.
void RadioAir::Transmit(int32_t sender, const AirMessage& message) {
    std::lock_guard lock(mutex_);
    AirRecord record{now_, sender, message, "", {}};
    AirMessage carried = message;
    uint32_t delay = 0;
    uint32_t lag = 0;
    int copies = 1;
    if (TakeFault(sender, AirFault::Kind::Lose, nullptr)) {
        record.fault = "lost";
        copies = 0;
    } else if (TakeFault(sender, AirFault::Kind::Garble, nullptr)) {
        record.fault = "garbled";
        // Flipping the last byte leaves the length byte of a longer message intact, so a node that
        // takes raw bytes still gets a message of the right size.
        if (!carried.empty()) carried.back() ^= 0xFF;
    } else if (TakeFault(sender, AirFault::Kind::Duplicate, &lag)) {
        record.fault = "duplicated";
        copies = 2;
    } else if (TakeFault(sender, AirFault::Kind::Delay, &delay)) {
        record.fault = "delayed";
    } else if (Draw(lossPercent_)) {
        record.fault = "lost";
        copies = 0;
    } else if (DrawPerMille(garblePerMille_)) {
        record.fault = "garbled";
        if (!carried.empty()) carried.back() ^= 0xFF;
        delay = delayMs_;
    } else if (Draw(duplicatePercent_)) {
        record.fault = "duplicated";
        copies = 2;
        delay = delayMs_;
        // Drawn only with a lag set, so that a seeded run without one repeats as before.
        if (duplicateLagMs_ > 0) lag = weather_() % (duplicateLagMs_ + 1);
    } else if (delayMs_ > 0) {
        record.fault = "delayed";
        delay = delayMs_;
    }
    records_.push_back(record);
    // Position over all records since the last clearing: with 10 forgotten and 3 kept, the newest
    // has index 12.
    const size_t index = forgottenRecords_ + records_.size() - 1;
    // What a node sends reaches its own receiver without crossing the air: no fault touches it.
    pending_.push_back({now_, index, sender, true, false, message});
    // At time 100 with delay 20 and lag 30 the copies are due at 120 and 150. A lost transmission
    // queues none, though its sender's echo is already queued.
    const bool garbled = record.fault == "garbled";
    for (int i = 0; i < copies; ++i)
        pending_.push_back({now_ + delay + (i > 0 ? lag : 0), index, sender, false, garbled, carried});
}

size_t RadioAir::Poll(uint32_t nowMs) {
    size_t heard = 0;
    for (int round = 0; round < kMaxDeliveryRounds; ++round) {
        // Scheduled messages go first, so that what they put on the air can be delivered in this
        // same Poll. Each one uses up a round.
        if (TransmitDue(nowMs)) continue;
        Pending item;
        std::vector<std::pair<AirNode*, int8_t>> hearers;
        {
            std::lock_guard lock(mutex_);
            now_ = nowMs;
            const auto due = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) {
                return static_cast<int32_t>(nowMs - p.due) >= 0;
            });
            if (due == pending_.end()) break;
            item = *due;
            pending_.erase(due);
            for (AirNode* node : nodes_) {
                const int32_t id = node->AirId();
                // The echo goes to the sender alone, with signal strength 0, whatever ranges are
                // set.
                if (item.ownEcho) {
                    if (id == item.sender && node->HearsItself()) hearers.emplace_back(node, int8_t{0});
                    continue;
                }
                if (id == item.sender || (item.garbled && node->ChecksFrames())) continue;
                const auto link = LinkOf(item.sender, id);
                if (link.first) hearers.emplace_back(node, link.second);
            }
        }
        // Runs without the lock, on a list collected beforehand, so a node may transmit or change
        // the set of nodes from inside Hear without disturbing the search above.
        for (auto& [node, rssi] : hearers) {
            node->Hear(*this, item.sender, item.message, rssi);
            ++heard;
            std::lock_guard lock(mutex_);
            // The record may have been forgotten while its message was under way, or cleared by
            // the node that just heard it.
            if (item.record >= forgottenRecords_ && item.record - forgottenRecords_ < records_.size())
                records_[item.record - forgottenRecords_].heardBy.push_back(node->AirId());
        }
    }
    return heard;
}

uint32_t RadioAir::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

std::vector<AirRecord> RadioAir::Records() const {
    std::lock_guard lock(mutex_);
    return {records_.begin(), records_.end()};
}

std::vector<std::string> RadioAir::SentBy(int32_t sender) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> sent;
    for (const AirRecord& r : records_)
        if (r.sender == sender) sent.push_back(AirMessageHex(r.message));
    return sent;
}

void RadioAir::ClearRecords() {
    std::lock_guard lock(mutex_);
    records_.clear();
    // Numbering can restart at 0 only because the pending messages, which hold old indices, are
    // dropped as well.
    forgottenRecords_ = 0;
    pending_.clear();
    scheduled_.clear();
}

void RadioAir::ForgetRecordsBefore(uint32_t time) {
    std::lock_guard lock(mutex_);
    // Stops at the first record that is recent enough: with `time` 500, records of 400 and 499 go
    // and one of 500 stays. The count of forgotten ones keeps the pending indices valid.
    while (!records_.empty() && static_cast<int32_t>(records_.front().time - time) < 0) {
        records_.pop_front();
        ++forgottenRecords_;
    }
}
