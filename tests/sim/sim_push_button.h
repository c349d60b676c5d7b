#pragma once
#include <cstdint>

#include "tests/sim/radio_air.h"

// A simulated push-button transmitter. Each press sends its status message a few times over;
// the copies of one press are alike, and the next press differs only in the press counter
// kept in the top bits of the type byte, which is how a listening program tells a second
// press from a repeated copy.
class SimPushButton final : public AirNode {
public:
    SimPushButton(RadioAir& air, int32_t id);
    ~SimPushButton() override;
    SimPushButton(const SimPushButton&) = delete;
    SimPushButton& operator=(const SimPushButton&) = delete;

    int32_t AirId() const override { return id_; }
    void Hear(RadioAir&, int32_t, const AirMessage&, int8_t) override {}

    void Press();
    // Copies sent per press; the button code (data byte); the control byte (bit 7: announce);
    // the message-type group in the low nibble of the type byte (its channels' group).
    int copies = 2;
    uint8_t group = 0x01;
    uint8_t button = 0x01;
    uint8_t control = 0x00;

private:
    RadioAir& air_;
    int32_t id_;
    int presses_ = 0;
};
