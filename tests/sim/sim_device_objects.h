#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/sim/sim_device_session.h"

class SimRadioDevice;

// The device side of the object commands: configurations, states, scenes and priorities of
// the device's objects, and the multi-object exchange answered in pieces.
struct SimDeviceObjects {
    struct Object {
        std::vector<uint8_t> config;
        std::vector<uint8_t> state;
        // Bytes of one scene record; 16 scenes of `sceneSize` bytes each.
        int sceneSize = 1;
        std::array<uint32_t, 16> scenes{};
        uint8_t priority = 0x10;
        uint8_t priorityExtra = 0x60;
        // Bus answers of object types 4 and 8: the state a poll (command 01, data FE) answers.
        std::vector<uint8_t> pollAnswer;
        // Slot table of object type 84: ten state bytes per slot, asked by command 02 with FE and the slot.
        std::vector<std::vector<uint8_t>> slotTable;
        // Commands whose data start with FE go here first when set (an analog input's service
        // memory): the reply command and its data, or empty to leave the command to the rest.
        std::function<std::vector<uint8_t>(Object& self, uint8_t cmd, const std::vector<uint8_t>& data)> service;
        // Every state frame (a read without data, a command with it) goes here first when set: the
        // reply command and its data, or empty to leave the frame to the rest (a data node's data
        // channel, whose answers are not only its state).
        std::function<std::vector<uint8_t>(Object& self, uint8_t cmd, const std::vector<uint8_t>& data)> answer;
        // A switched object (the outputs of a two-in-two-out device, a relay channel): the
        // one-byte commands $1F and $0F switch it on and off, kept as bit 0 of its state byte 0,
        // instead of replacing the state; the rest of the state (a power-measuring relay's power
        // in bytes 4-5) stays as the test set it, and the answer is the whole new state. The
        // device's side of these commands is not laid down anywhere; this is the simulator's choice.
        bool switched = false;
        // A pulse relay's output: the state command with data C7 TT TT TT DD DD (pulse time and
        // delay in tenths, big-endian) closes the output (bit 0 of state byte 0) for the pulse
        // time once the delay has run. Its state has 4 bytes; byte 1 counts the tenths left of
        // delay and pulse (at most 255) and is 0 when nothing runs. The device's side is not laid
        // down anywhere; this is the simulator's choice, timed by the program context's clock.
        bool pulseRelay = false;
        bool pulseRunning = false;
        uint32_t pulseStart = 0;
        uint32_t pulseDelayMs = 0;
        uint32_t pulseWidthMs = 0;
        // A drive that moves by itself (a shutter): every state frame (a read without data, a
        // command with it) goes to it, and it leaves the object's state up to date for the answer.
        std::function<void(Object& self, const std::vector<uint8_t>& data)> drive;
        // A pulse counter object (ten state bytes, the count in bytes 6-9): a state command
        // $C0 $00 with the count and the complement of each of its bytes sets the count, and
        // the quantity bytes 1-4 then carry the plain count; a command whose complement does
        // not match is refused. How a device checks and answers it is not laid down anywhere;
        // this is the simulator's choice.
        bool counter = false;
        // A dimmer channel: a state command whose data start with $21 or $03 (set level) sets
        // the level, state byte 1, at once; the state keeps its other bytes. How fast a real
        // channel ramps is not modelled; this is the simulator's choice.
        bool dimmer = false;
        // A valve output: a state command with data $01 L $00 sets the level L at once. Its state
        // has six bytes: status OK in byte 0 with bit 6 set while the output is on within its PWM
        // period, the level in byte 1, the position within the period (0..200) in byte 5. The
        // period is configuration byte 3 while byte 2 bit 5 is set; the fast PWM is on for any
        // level but 0. How a drive times its period is not laid down anywhere; this is the
        // simulator's choice, timed by the program context's clock.
        bool valve = false;
        // An object that takes its commands without showing them in its state (a regulator's
        // PIR, light sensor and regulators): a state command with data is answered with the state
        // as it stands, until the test sets another. The simulator's choice; a real device reacts
        // in its own time.
        bool keepsState = false;
    };
    std::vector<Object> objects;
    // Largest number of reply bytes a multi-object piece carries.
    int pieceSize = 8;
    // What the device did: "cfg read 1", "cfg write 1", "state 0", "command 0", "scene read 1/5",
    // "scene write 1/5", "priority read 1", "priority write 1", "multi", "continue".
    std::vector<std::string> log;
    // Called after a configuration write, so a device can keep its object memory in step.
    std::function<void()> configWritten;

    // The request handler that answers object frames ($94); add it to the session's handlers.
    SimDeviceSession::RequestHandler Handler();

private:
    bool Answer(const std::vector<uint8_t>& rq, uint8_t& status, std::vector<uint8_t>& payload);
    std::vector<uint8_t> Command(uint8_t index, const std::vector<uint8_t>& cmd);
    static void PulseCommand(Object& o, const std::vector<uint8_t>& data);
    static void PulseState(Object& o);
    static void ValveState(Object& o, const std::vector<uint8_t>& data);
    static std::vector<uint8_t> SetCounter(Object& o, const std::vector<uint8_t>& data);
    std::vector<uint8_t> MultiPiece(int offset, uint8_t& status);
    std::vector<uint8_t> multiReply_;
    uint8_t session_ = 0;
};
