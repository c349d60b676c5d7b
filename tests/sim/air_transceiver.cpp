#include "tests/sim/air_transceiver.h"

#include <algorithm>

AirTransceiver::AirTransceiver(TransceiverSim& sim, RadioAir& air, int32_t id) : sim_(sim), air_(air), id_(id) {
    air_.Attach(*this);
    // Called with the simulator locked: the air only queues the packet.
    sim_.onRadioFrame = [this](const std::string& payloadHex) { air_.Transmit(id_, AirMessageFromHex(payloadHex)); };
}

AirTransceiver::~AirTransceiver() {
    sim_.onRadioFrame = nullptr;
    air_.Detach(*this);
}

void AirTransceiver::Hear(RadioAir& air, int32_t, const AirMessage& message, int8_t rssi) {
    const uint32_t now = air.Now();
    // The time byte moves the program's transceiver clock; the first frame moves it by 1.
    const uint32_t delta = heardAny_ ? std::min<uint32_t>(now - lastHeard_, 255) : 1;
    lastHeard_ = now;
    heardAny_ = true;
    sim_.SendRadioFrame(AirMessageHex(message), static_cast<uint8_t>(rssi), lqi, static_cast<uint8_t>(delta));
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
    lastHeard_ += delta;
    sim_.SendTimeTick(static_cast<uint8_t>(delta));
}
