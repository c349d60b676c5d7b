#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/sim/sim_device_memory.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_radio_device.h"

// The outputs of a simulated receiving device obeying the link records in its link memory
// (memory 7): a status message of a transmitter that a record matches (its transmitter ID, its
// message type and its button condition) drives the outputs of the record's channel mask with
// the record's function. Relays switch bit 0 of state byte 0, dimmer channels set their level
// (state byte 1), shutter channels command their drive; a function with a timer or a delay acts
// again when its time has run, on the simulation's clock.
//
// Where the device's side is not laid down anywhere, these are the simulator's choices:
// - a push-button or contact message (message types 0-3) carries the buttons or contact states
//   in the low nibble of data byte 6; a message without any is the release of the buttons;
// - a record's condition (byte 4) is a button mask (high nibble 0) or the same with the pairs
//   inverted (1); it matches a message that has one of its buttons; the top buttons (mask 0A)
//   are the "on" side of two-button functions, the bottom ones (05) the "off" side;
// - copies of one press (alike in type and data within a second) act once;
// - three-button shutter functions and the "/Stop" ones stop a moving drive; a one-button
//   shutter function runs opposite to its last run;
// - an ADDTIMER function adds its time to what is left of the timer, up to the largest time;
//   ADDTIMER/OFF and TIMER/OFF switch off what is on;
// - PUSH switches on at the press and off at the release;
// - what it cannot interpret (group codes, compliance, the only-hold option, the family's
//   special functions, direct values) it leaves alone and reports.
class SimLinkReceiver {
public:
    enum class Outputs { Relay, Shutter, Dimmer };

    // `objects` and `memory` belong to the device and outlive the receiver; `now` is the
    // simulation's clock in ms.
    SimLinkReceiver(Outputs kind, int32_t deviceId, SimDeviceObjects& objects, SimDeviceMemories& memory,
                    std::function<uint32_t()> now);

    // A message the device heard; false always, so the device's other behaviours still see it.
    bool Hear(const SimRadioMessage& msg);
    // Runs the delays and timers that are due.
    void Elapse();
    // One line per output channel: "channel 1: ON", "channel 2: level 50.0 %",
    // "channel 1: stopped, position 100 %, tilt 100 %" (a shutter's drive is brought up to date).
    std::vector<std::string> States();

    // Each output change and each record left alone, as one line
    // ("200101 channel 1: ON (link 1 from 400101 top left)").
    std::function<void(const std::string&)> report;
    // The name of the buttons `mask` of transmitter `id` as the program shows them; the mask in
    // hexadecimal when not set.
    std::function<std::string(int32_t id, uint8_t mask)> buttonNames;

private:
    struct Link {
        int number = 0;  // 1.. in the order of the link memory
        int32_t address = 0;
        std::vector<uint8_t> bytes;  // the head block
    };
    struct Pending {
        uint32_t due = 0;
        size_t channel = 0;
        // A timer ends with a new action on its channel; a delay does not.
        bool timer = false;
        std::function<void()> run;
    };
    enum class Move { Up, Down, Stop };

    std::vector<Link> Links() const;
    void Obey(const Link& link, const std::string& source, bool onSide);
    void Release(int32_t sender, const std::string& source);
    void Relay(const Link& link, size_t channel, bool onSide, const std::string& why);
    void Shutter(const Link& link, size_t channel, bool onSide, const std::string& why);
    void Dimmer(const Link& link, size_t channel, bool onSide, const std::string& why);
    // Switches a relay or sets a dimmer's level (0 off), reporting a change.
    void Set(size_t channel, int level, const std::string& why);
    void Drive(size_t channel, Move move, const Link& link, const std::string& why);
    bool IsOn(size_t channel) const;
    bool Moving(size_t channel);
    // What is left of the channel's timer (ms), 0 when none runs.
    uint32_t TimerLeft(size_t channel) const;
    // Runs `run` `ms` from now: as the channel's timer (a new action cancels it) or as a delay.
    void Later(size_t channel, uint32_t ms, bool timer, std::function<void()> run);
    void CancelTimer(size_t channel);
    void Say(const std::string& line) const;
    std::string ChannelText(size_t channel) const;

    Outputs kind_;
    int32_t id_;
    SimDeviceObjects& objects_;
    SimDeviceMemories& memory_;
    std::function<uint32_t()> now_;
    std::vector<Pending> pending_;
    // The last message of each transmitter (type and data byte) and when it came.
    struct Heard {
        uint16_t message = 0;
        uint32_t time = 0;
    };
    std::map<int32_t, Heard> lastHeard_;
    // Links whose PUSH holds its outputs until the release, by transmitter.
    std::map<int32_t, std::set<int32_t>> held_;
    // The direction each shutter channel ran last (+1 up, -1 down).
    std::map<size_t, int> lastRun_;
};
