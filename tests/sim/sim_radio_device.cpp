/*
 * Models a device on the air: what it hears is recorded, split into inner message and route, and
 * offered to handlers in a fixed order until one takes it. Added behaviours come first, then
 * detection, repeating and search; the rest goes to the session or the plain command reply. The
 * strength per sender and the latest interface are stored before the handlers run, because
 * detection fills its table from them.
 */
#include "tests/sim/sim_radio_device.h"

namespace {

constexpr uint8_t kFirstRouteState = 0xC1;
constexpr int kStepBack = 8;

int32_t Id24At(const AirMessage& m, size_t at) {
    if (at + 2 >= m.size()) return 0;
    return static_cast<int32_t>(m[at]) << 16 | static_cast<int32_t>(m[at + 1]) << 8 | m[at + 2];
}

bool IsCommand(uint8_t type) { return type >= 0x90 && type <= 0x9F; }

constexpr uint8_t kSearchType = 0x84;
constexpr uint8_t kSearchReplyType = 0x85;
constexpr uint8_t kDetectType = 0xC0;
constexpr int kTableFirstByte = 4;
constexpr int kTableSide = 5;

// A well-mixed number of an ID and a count, for the random reply slot.
uint32_t Mix(int32_t id, int count) {
    // Unsigned products wrap without error, and the same ID and count give the same number, so a
    // draw can be repeated.
    uint32_t x = static_cast<uint32_t>(id) * 2654435761u + static_cast<uint32_t>(count) * 40503u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return x;
}

}  // namespace

int32_t SimRadioMessage::AddressedId() const { return Id24At(inner, 3); }

bool ReadSimRadioMessage(int32_t sender, const AirMessage& heard, int8_t rssi, SimRadioMessage& out) {
    out = SimRadioMessage{};
    out.sender = sender;
    out.rssi = rssi;
    out.heard = heard;
    // The length byte does not count itself, so one byte more must be present; surplus bytes are
    // tolerated and left out of the inner message.
    if (heard.size() < 3 || heard[0] + 1u > heard.size()) return false;
    const int length = heard[0];
    if (heard[1] < kFirstRouteState) {
        out.inner.assign(heard.begin(), heard.begin() + length + 1);
        out.type = heard[1];
        return true;
    }
    out.routeState = heard[1];
    out.jumps = ((heard[1] >> 4) & 3) + 1;
    out.step = heard[1] & 0x0F;
    // With length 17 and two jumps, 17 - 6 - 1 leaves 10 inner bytes; the real type is then at
    // index 11 and the route IDs start at 12 and 15. A negative count must be refused before the
    // copy below.
    const int inner = length - 3 * out.jumps - 1;
    if (inner < 2) return false;
    out.inner.assign(heard.begin(), heard.begin() + inner + 1);
    out.inner[0] = static_cast<uint8_t>(inner);
    out.type = heard[static_cast<size_t>(inner + 1)];
    out.inner[1] = out.type;
    for (int k = 0; k < out.jumps; ++k) out.route[static_cast<size_t>(k)] = Id24At(heard, static_cast<size_t>(inner + 2 + 3 * k));
    return true;
}

AirMessage WithRoute(const AirMessage& inner, uint8_t routeState, const std::array<int32_t, 4>& route, int jumps) {
    AirMessage m = inner;
    // The type is saved at the end before the route state overwrites it, and the length is set
    // last, when the IDs are on.
    m.push_back(m.size() > 1 ? m[1] : 0);
    if (m.size() > 1) m[1] = routeState;
    for (int k = 0; k < jumps; ++k) {
        const int32_t id = route[static_cast<size_t>(k)];
        m.push_back(static_cast<uint8_t>(id >> 16));
        m.push_back(static_cast<uint8_t>(id >> 8));
        m.push_back(static_cast<uint8_t>(id));
    }
    m[0] = static_cast<uint8_t>(m.size() - 1);
    return m;
}

SimRadioDevice::SimRadioDevice(int32_t id, const std::string& password) : id_(id) {
    PassTextToBytes(password, pass);
}

void SimRadioDevice::AddBehaviour(Behaviour behaviour) {
    behaviours_.insert(behaviours_.begin(), std::move(behaviour));
}

void SimRadioDevice::Hear(RadioAir& air, int32_t sender, const AirMessage& message, int8_t rssi) {
    heard_.push_back(AirMessageHex(message));
    lastRssi_[sender] = rssi;
    SimRadioMessage msg;
    if (!ReadSimRadioMessage(sender, message, rssi, msg)) return;
    // Searches, detections and commands come from an interface when they are direct or on
    // their first hop.
    if ((msg.type == kSearchType || msg.type == kDetectType || IsCommand(msg.type)) && (!msg.Routed() || msg.step == 1))
        interface_ = sender;
    // The loop runs over a copy, since a behaviour may add another one to this device and so
    // invalidate iterators into the list. The addition takes part from the next message on.
    for (const Behaviour& behaviour : std::vector<Behaviour>(behaviours_))
        if (behaviour(*this, air, msg)) return;
    // Detection must come before repeating: a repeater would otherwise forward the message without
    // filling in its row.
    if (PassDetection(air, msg)) return;
    if (Repeat(air, msg)) return;
    if (AnswerSearch(air, msg)) return;
    if (session.on) AnswerSession(air, msg);
    else ReplyToCommand(air, msg);
}

void SimRadioDevice::ClearRecords() {
    // Only records go. The found state, the answer count and the stored strengths stay, so a
    // device that has gone quiet remains so.
    commands_.clear();
    heard_.clear();
    answerDelays.clear();
    session.log.clear();
    memory.log.clear();
}

bool SimRadioDevice::IsForMe(const SimRadioMessage& msg) const {
    if (msg.AddressedId() != id_) return false;
    // A routed command can be overheard on earlier hops; only the hop after the last repeater
    // delivers it.
    return !msg.Routed() || msg.step == msg.jumps + 1;
}

AirMessage SimRadioDevice::Plain(const SimRadioMessage& msg) const {
    AirMessage plain = msg.inner;
    const int length = plain[0];
    if ((msg.type & 0x02) && length >= 22) {
        MakeMsgKey(plain[2], id_, pass);
        DecryptMsgBytes(plain, 7, length);
    }
    return plain;
}

bool SimRadioDevice::Repeat(RadioAir& air, const SimRadioMessage& msg) {
    if (!repeater_ || !msg.Routed()) return false;
    int position = 0;
    for (int k = 0; k < msg.jumps; ++k)
        if (msg.route[static_cast<size_t>(k)] == id_) position = k + 1;
    if (position == 0) return false;
    // Out: repeater p takes the hop that node p-1 sent and counts the step up. Back: the
    // device starts at 8 + jumps, repeater p takes the hop that node p+1 sent and counts the
    // step down, so the answer reaches the interface with step 8.
    const bool out = msg.step < kStepBack;
    // With two jumps, repeater 1 takes step 1 and sends 2. The answer starts at 10, repeater 2
    // sends 9, and repeater 1 takes that and sends 8.
    const int expected = out ? position : kStepBack + position;
    if (msg.step != expected) return false;
    AirMessage next = msg.heard;
    next[1] = static_cast<uint8_t>((msg.routeState & 0xF0) | (out ? msg.step + 1 : msg.step - 1));
    air.Transmit(id_, next);
    return true;
}

bool SimRadioDevice::ReplyToCommand(RadioAir& air, const SimRadioMessage& msg) {
    // Commands have even types and replies the odd type above, 91 hex for 90, so a reply heard
    // here is not answered in turn.
    if (!IsCommand(msg.type) || (msg.type & 0x01) || !IsForMe(msg)) return false;
    AirMessage reply = Plain(msg);
    commands_.push_back(AirMessageHex(reply));
    reply[1] = static_cast<uint8_t>(msg.type | 0x01);
    if (msg.type & 0x02) {
        MakeMsgKey(reply[2], id_, pass);
        EncryptMsgBytes(reply, 7, reply[0]);
    }
    Answer(air, msg, reply);
    return true;
}

void SimRadioDevice::Answer(RadioAir& air, const SimRadioMessage& heard, const AirMessage& inner, uint32_t afterMs) {
    AirMessage out = inner;
    if (heard.Routed()) {
        const auto back = static_cast<uint8_t>((heard.routeState & 0xF0) | (kStepBack + heard.jumps));
        out = WithRoute(inner, back, heard.route, heard.jumps);
    }
    if (afterMs == 0) air.Transmit(id_, out);
    else air.TransmitLater(id_, out, afterMs);
}

bool SimRadioDevice::AnswerSearch(RadioAir& air, const SimRadioMessage& msg) {
    const AirMessage& s = msg.inner;
    // The length check covers the reads up to byte 10. From here on a search counts as taken even
    // when the device stays silent.
    if (msg.type != kSearchType || s[0] < 11) return false;
    // A routed search is for the devices that hear its last hop.
    if (msg.Routed() && msg.step != msg.jumps + 1) return true;
    const int32_t mask = s[5] | s[7] << 8 | s[9] << 16;
    const int32_t bits = s[6] | s[8] << 8 | s[10] << 16;
    // Only ID bits set in the mask are compared: mask 0000FF with bits 000001 picks the IDs ending
    // in 01, and a zero mask picks every ID.
    if (((id_ ^ bits) & mask) != 0) return true;
    const bool showAgain = (s[4] & 0x40) != 0;
    const bool randomSlot = (s[4] & 0x80) != 0;
    // The flag is cleared before the test, so a show-again search gets an answer from a found
    // device, which then hides again.
    if (showAgain) hidden_ = false;
    if (hidden_) return true;
    hidden_ = true;
    const uint32_t slots = 1u << ((s[3] >> 5) + 1);
    const uint32_t slot = (randomSlot ? Mix(id_, searchAnswers) : static_cast<uint32_t>(id_)) % slots;
    // Example: byte 3 = 45 hex gives 8 slots and a start of 5 ms; with byte 4 = 0A hex, ID 3 takes
    // slot 3 and answers after 5 + 3 * 10 = 35 ms.
    const uint32_t delay = (s[3] & 0x1Fu) + slot * (s[4] & 0x3Fu);
    ++searchAnswers;
    answerDelays.push_back(delay);
    AirMessage reply = {18, kSearchReplyType, s[2], static_cast<uint8_t>(id_ >> 16), static_cast<uint8_t>(id_ >> 8),
                        static_cast<uint8_t>(id_), static_cast<uint8_t>(msg.rssi)};
    reply.insert(reply.end(), baseMemory.begin() + 24, baseMemory.begin() + 32);
    reply.insert(reply.end(), baseMemory.begin() + 13, baseMemory.begin() + 17);
    Answer(air, msg, reply, delay);
    return true;
}

bool SimRadioDevice::PassDetection(RadioAir& air, const SimRadioMessage& msg) {
    if (msg.type != kDetectType || !msg.Routed()) return false;
    int position = 0;
    for (int k = 0; k < msg.jumps; ++k)
        if (msg.route[static_cast<size_t>(k)] == id_) position = k + 1;
    if (position == 0) return false;
    AirMessage next = msg.heard;
    const int innerLength = msg.inner[0];
    if (msg.step < kStepBack) {
        // A hop meant for another node is taken without sending, which also keeps it from the
        // handlers that follow.
        if (msg.step != position) return true;
        // Row `position`: how this device hears the interface (column 0) and the route's devices.
        for (int tx = 0; tx < kTableSide; ++tx) {
            const int32_t node = tx == 0 ? interface_ : (tx <= msg.jumps ? msg.route[static_cast<size_t>(tx - 1)] : 0);
            const auto heard = lastRssi_.find(node);
            // Rows have five columns: device 2 writes how it hears device 1 at byte 4 + 2 * 5 + 1
            // = 15. Cells for itself, for unheard nodes or beyond the inner message keep their
            // bytes.
            const int at = kTableFirstByte + position * kTableSide + tx;
            if (node == 0 || node == id_ || heard == lastRssi_.end() || at > innerLength) continue;
            next[static_cast<size_t>(at)] = static_cast<uint8_t>(heard->second);
        }
        // The last device turns the message round: with two jumps it sends step 9, which device 1
        // expects on the way back.
        const int step = position == msg.jumps ? kStepBack + msg.jumps - 1 : msg.step + 1;
        next[1] = static_cast<uint8_t>((msg.routeState & 0xF0) | step);
    } else {
        if (msg.step != kStepBack + position) return true;
        next[1] = static_cast<uint8_t>((msg.routeState & 0xF0) | (msg.step - 1));
    }
    air.Transmit(id_, next);
    return true;
}
