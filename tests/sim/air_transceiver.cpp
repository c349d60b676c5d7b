/*
 * Connects one simulated transceiver to the shared radio air. Frames from the program go out
 * through the onRadioFrame callback, and whatever the air delivers comes back to the program
 * through Hear. Hear and KeepTime share lastHeard_, so each time byte counts from the last frame
 * or tick.
 */
#include "tests/sim/air_transceiver.h"

#include <algorithm>

#include "tests/sim/sim_radio_device.h"

namespace {

constexpr uint8_t kSearchType = 0x84;
constexpr uint8_t kSearchReplyType = 0x85;
constexpr int32_t kWholeId = 0xFFFFFF;

}  // namespace

AirTransceiver::AirTransceiver(TransceiverSim& sim, RadioAir& air, int32_t id) : sim_(sim), air_(air), id_(id) {
    air_.Attach(*this);
    // Called with the simulator locked: the air only queues the packet.
    sim_.onRadioFrame = [this](const std::string& payloadHex) { air_.Transmit(id_, AirMessageFromHex(payloadHex)); };
}

AirTransceiver::~AirTransceiver() {
    // The callback captures this, so it is removed before the object goes away.
    sim_.onRadioFrame = nullptr;
    air_.Detach(*this);
}

void AirTransceiver::Hear(RadioAir& air, int32_t sender, const AirMessage& message, int8_t rssi) {
    const uint32_t now = air.Now();
    // The time byte moves the program's transceiver clock; the first frame moves it by 1.
    const uint32_t delta = heardAny_ ? std::min<uint32_t>(now - lastHeard_, 255) : 1;
    lastHeard_ = now;
    heardAny_ = true;
    sim_.SendRadioFrame(AirMessageHex(message), static_cast<uint8_t>(rssi), lqi, static_cast<uint8_t>(delta));
    if (sender == id_) AnswerOwnSearch(message, rssi);
}

void AirTransceiver::AnswerOwnSearch(const AirMessage& message, int8_t rssi) {
    SimRadioMessage msg;
    if (!ReadSimRadioMessage(id_, message, rssi, msg) || msg.Routed() || msg.type != kSearchType) return;
    const AirMessage& s = msg.inner;
    if (s.size() < 11 || s[0] < 11) return;
    // Mask and ID bytes alternate from s[5] on, lowest byte first: for ID 0x123456, s[6] is 0x56,
    // s[8] is 0x34 and s[10] is 0x12. The reply carries the ID highest byte first.
    const int32_t mask = s[5] | s[7] << 8 | s[9] << 16;
    const int32_t bits = s[6] | s[8] << 8 | s[10] << 16;
    if (mask != kWholeId || bits != (id_ & kWholeId)) return;
    ++ownSearchAnswers;
    // The transceiver has no base memory: its parts of the reply are zeros.
    AirMessage reply = {18, kSearchReplyType, s[2], static_cast<uint8_t>(id_ >> 16), static_cast<uint8_t>(id_ >> 8),
                        static_cast<uint8_t>(id_), static_cast<uint8_t>(rssi)};
    reply.resize(19, 0);
    air_.TransmitLater(id_, reply, (s[3] & 0x1Fu) + 1);
}

void AirTransceiver::KeepTime(uint32_t nowMs) {
    if (!heardAny_) {
        lastHeard_ = nowMs;
        heardAny_ = true;
        return;
    }
    const uint32_t since = nowMs - lastHeard_;
    if (since < tickPeriodMs) return;
    const uint32_t delta = std::min<uint32_t>(since, 255);
    // Only the reported part is added: after 300 ms the tick says 255, and the other 45 ms count
    // towards the next one.
    lastHeard_ += delta;
    sim_.SendTimeTick(static_cast<uint8_t>(delta));
}
