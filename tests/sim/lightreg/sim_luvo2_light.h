#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_device_session.h"

// The light side of a simulated second-generation regulator with a DALI application
// controller: its regulator object takes the output level LL of a command [04 40 LL 00 xx],
// and its light object's state follows that level. How the device works out its sensor values
// is not laid down anywhere; this simulator's choice: sensor k reads offset[k] + slope[k] x LL
// lux, and the light object answers a state read with 14 bytes: the level in byte 0, zeros in
// bytes 1-4, then the three sensor values LS0..LS2 in bytes 5-13 as 24-bit device floats, high
// byte first. The handler goes in front of the objects' own, which answers the frame.
struct SimLuvo2Light {
    SimLuvo2Light(SimDeviceObjects& objects, uint8_t regulatorIndex, uint8_t lightIndex);

    SimDeviceObjects& objects;
    uint8_t regulator;
    uint8_t light;
    std::array<double, 3> offset{10, 20, 30};
    std::array<double, 3> slope{2, 3, 4};
    // Levels taken, in order.
    std::vector<int> levels;

    SimDeviceSession::RequestHandler Handler();
    // Writes the light object's state for a level.
    void SetLevel(int level);
};

// A value as a 24-bit device float (bit 23 sign, bits 22-15 exponent, 15 bits of mantissa
// below a hidden bit 15).
uint32_t FloatToFloat24(double x);
// The same as the three bytes of a state, high byte first.
std::vector<uint8_t> Float24Bytes(double x);
