#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_device_session.h"

class TTOLKElement;

// The objects of a simulated second-generation regulator (PIR, light sensor, regulators, DALI
// application controller) as its element describes them: state reads, singly and in the
// multi-object exchange, answer the state bytes the test sets; every object command is recorded
// with its bytes, and the device keeps its states through them (see SimDeviceObjects::keepsState).
struct SimLuvo2Device {
    explicit SimLuvo2Device(const TTOLKElement& element);

    // An object command as the device took it: the object's index and the command byte with its data.
    struct Command {
        uint8_t index = 0;
        std::vector<uint8_t> bytes;
        bool operator==(const Command&) const = default;
    };

    SimDeviceObjects objects;
    std::vector<Command> commands;

    void SetState(uint8_t index, std::vector<uint8_t> state);
    // The handlers for the device session, in order: the recorder in front, then the objects.
    std::vector<SimDeviceSession::RequestHandler> Handlers();
};
