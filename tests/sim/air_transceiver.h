#pragma once
#include <cstdint>

#include "tests/sim/radio_air.h"
#include "tests/sim/transceiver_sim.h"

// The simulated transceiver's radio side: every radio packet the program hands it goes on
// the air, and everything it hears (its own packets included, as their echo) goes to the
// program as a received radio frame with the signal strength, a link quality and the time
// since the frame before. A search that asks for the transceiver itself it answers as a device.
class AirTransceiver final : public AirNode {
public:
    AirTransceiver(TransceiverSim& sim, RadioAir& air, int32_t id);
    ~AirTransceiver() override;
    AirTransceiver(const AirTransceiver&) = delete;
    AirTransceiver& operator=(const AirTransceiver&) = delete;

    int32_t AirId() const override { return id_; }
    bool HearsItself() const override { return true; }
    bool ChecksFrames() const override { return true; }
    void Hear(RadioAir& air, int32_t sender, const AirMessage& message, int8_t rssi) override;
    // Like the transceiver, sends a time tick after `tickPeriodMs` without radio frames.
    void KeepTime(uint32_t nowMs);

    uint32_t tickPeriodMs = 100;

    uint8_t lqi = 0x32;
    // Searches that asked for the transceiver itself and were answered.
    int ownSearchAnswers = 0;

private:
    // A direct search whose whole-ID mask asks for this transceiver's ID: answered with a search
    // reply for its own ID, as a device on the air answers one for its ID.
    void AnswerOwnSearch(const AirMessage& message, int8_t rssi);

    TransceiverSim& sim_;
    RadioAir& air_;
    int32_t id_;
    uint32_t lastHeard_ = 0;
    bool heardAny_ = false;
};
