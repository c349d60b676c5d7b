#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/sim/sim_device_objects.h"

// A simulated floor-heating regulator behind SimDeviceObjects: its relay (object type 17) and
// its temperature (80) and humidity (81) objects. The device's side of them is not laid down
// anywhere; these are the simulator's choices:
// - the relay answers a state read with five bytes: byte 0 bit 0 the relay, byte 4 the regulator
//   state (bit 0 RegOut, bit 3 RelayOut, ...); the one-byte commands $1F and $0F set or clear
//   RegOut and RelayOut (and the relay bit of byte 0) at once, whatever the thermostat says;
// - a temperature or humidity object answers with its flags in byte 0 (bit 5 sensor invalid,
//   bit 1 floor limit exceeded) and an IEEE single-precision value, most significant byte first,
//   in bytes 1-4; commands change nothing.
struct SimFervo {
    static constexpr uint8_t kRelayType = 17;
    static constexpr uint8_t kTempType = 80;
    static constexpr uint8_t kRHType = 81;

    // The relay's configuration: power-on state kept, offline after 3600 s, floor limit 27.0 °C,
    // offline temperature 20.0 °C, hysteresis 0.5 °C, load 1500 W, fallback period 60 min at 25 %.
    static std::vector<uint8_t> RelayConfig();
    // A sensor's state: flags and value.
    static std::vector<uint8_t> SensorState(uint8_t flags, float value);
    // The configurations of a device's objects by index: the relay (0), then on the second
    // generation the floor temperature (1); on the first the ambient temperature (1), the ambient
    // humidity (2) and the floor temperature (3).
    static std::vector<std::vector<uint8_t>> Configs(bool secondGeneration);

    // Gives objects with those configurations their behaviour and a first state: the regulator
    // idle (relay off), 23.5 °C on the floor, 21.0 °C and 45 % in the room.
    static void Attach(std::vector<SimDeviceObjects::Object>& objects, bool secondGeneration);

    // The device-type row text (as a row file holds it after "CreateByStr('") of a regulator
    // with this ID: second generation with firmware 2.01, or first with 0.1F; its type name, base
    // (visible, manual programming off, repeater off), name and link memories and the objects of
    // Configs.
    static std::string RowText(int32_t id, bool secondGeneration);
};
