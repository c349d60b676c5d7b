#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/sim/sim_dali_lamp_error_scan.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_device_session.h"

class TTOLKElement;

// The objects of a simulated second-generation regulator (PIR, light sensor, regulators, DALI
// application controller) as its element describes them: state reads, singly and in the
// multi-object exchange, answer the state bytes the test sets; every object command is recorded
// with its bytes, and the device keeps its states through them (see SimDeviceObjects::keepsState).
// The DALI application controller (the first object of type 8) runs the shared lamp-error scan
// over `daliLamps`: the scan command sets its state byte 0 bit 4 (the lamp states are not valid
// while it runs) and, once the scan's time has passed (Elapse), state bytes 6..13 mark the failed
// lamps and bit 4 is clear again. How the device shows a running scan is the simulator's choice.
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
    std::vector<SimDaliScanLamp> daliLamps;
    SimDaliLampErrorScanner lampScan;

    void SetState(uint8_t index, std::vector<uint8_t> state);
    // Lets `ms` of the device's time pass: a lamp-error scan whose time is up ends.
    void Elapse(uint32_t ms);
    // The handlers for the device session, in order: the recorder in front, then the objects.
    std::vector<SimDeviceSession::RequestHandler> Handlers();

private:
    void Take(const Command& command);
    std::vector<uint8_t>* AcState();
    int acIndex_ = -1;
};
