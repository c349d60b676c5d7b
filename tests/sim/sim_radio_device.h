#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/model/radio_security.h"
#include "tests/sim/radio_air.h"
#include "tests/sim/sim_device_memory.h"
#include "tests/sim/sim_device_session.h"

// A radio message as a simulated node reads it, with its route taken off.
struct SimRadioMessage {
    int32_t sender = 0;
    int8_t rssi = 0;
    AirMessage heard;
    // 0 for a direct message; else the route state: jumps less one in bits 4-5, the step in
    // bits 0-3 (1.. out towards the destination, 8.. back).
    uint8_t routeState = 0;
    int jumps = 0;
    int step = 0;
    std::array<int32_t, 4> route{};
    // The message without its route (its length byte counts the inner bytes only).
    AirMessage inner;
    uint8_t type = 0;

    bool Routed() const { return routeState != 0; }
    // Bytes 3-5 of the inner message.
    int32_t AddressedId() const;
};

// Reads a heard message; false when it is too short or its route does not fit.
bool ReadSimRadioMessage(int32_t sender, const AirMessage& heard, int8_t rssi, SimRadioMessage& out);
// An inner message with a route put on: the type moves behind the message, the route state
// takes its place and the route IDs follow, three bytes each.
AirMessage WithRoute(const AirMessage& inner, uint8_t routeState, const std::array<int32_t, 4>& route, int jumps);

// A simulated device on the air. What it does with a message comes from a list of
// behaviours, the first that takes the message wins: those a test adds come in front of the
// defaults, which rebroadcast along routes (when the device is a repeater) and answer every
// command addressed to it: as a device in a command session once the session is enabled
// (login, logout, keep-alive, password change, then requests with their counter), else with
// its reply type and the same data, enciphered like the command.
// A device answers a search (type 84 hex) whose ID mask and bits match its ID: with its ID,
// the strength with which it heard the search and parts of its base memory, after a delay
// inside the reply window that the search's timing fields give (start time plus one of
// 2^(RSIB+1) slots of RSTIME ms, the slot drawn from its ID when the search asks for random
// slots). Once it has answered it stays quiet while the searches do not ask found devices to
// show themselves again (flag 40 hex of byte 4 clear). A device on the route of a range
// detection (type C0 hex) fills its row of the table with the strengths it last heard from
// the other nodes of the route, passes the message on and, as the last one, sends it back.
// Everything it hears and every command it takes is recorded.
class SimRadioDevice : public AirNode {
public:
    using Behaviour = std::function<bool(SimRadioDevice&, RadioAir&, const SimRadioMessage&)>;

    explicit SimRadioDevice(int32_t id, const std::string& password = "");

    int32_t AirId() const override { return id_; }
    bool ChecksFrames() const override { return true; }
    void Hear(RadioAir& air, int32_t sender, const AirMessage& message, int8_t rssi) override;

    // A behaviour in front of the others.
    void AddBehaviour(Behaviour behaviour);
    void SetRepeater(bool on) { repeater_ = on; }
    // Answers as a device in a command session, holding `password`.
    void EnableSession(const std::string& password);
    // Answers the memory requests of a session from `memory` (the session must be enabled).
    void EnableMemories();
    // The password the device holds (its key bytes).
    void SetPassword(const std::string& password);
    // Sends an inner message in answer to `heard`: back along its route when it had one;
    // `afterMs` later than now.
    void Answer(RadioAir& air, const SimRadioMessage& heard, const AirMessage& inner, uint32_t afterMs = 0);
    // Whether this device is the destination of a command it heard (final hop or direct).
    bool IsForMe(const SimRadioMessage& msg) const;
    // The inner message of a command with its secured part deciphered with this device's key.
    AirMessage Plain(const SimRadioMessage& msg) const;

    // Records: commands taken (plain inner messages) and everything heard, as hexadecimal texts.
    std::vector<std::string> Commands() const { return commands_; }
    std::vector<std::string> Heard() const { return heard_; }
    // Forgets what the device recorded (commands, messages heard, answer delays, the logs of
    // its session and memories), so a long run keeps its memory bounded.
    void ClearRecords();
    TPassBytes pass{};
    SimDeviceSession session;
    // Base memory; a search reply carries bytes 24-31 and 13-16.
    std::array<uint8_t, 40> baseMemory{};
    // Searches answered, and the delays of the answers (ms after hearing the search).
    int searchAnswers = 0;
    std::vector<uint32_t> answerDelays;
    SimDeviceMemories memory;

private:
    bool Repeat(RadioAir& air, const SimRadioMessage& msg);
    bool AnswerSearch(RadioAir& air, const SimRadioMessage& msg);
    bool PassDetection(RadioAir& air, const SimRadioMessage& msg);
    bool ReplyToCommand(RadioAir& air, const SimRadioMessage& msg);
    // The session side (sim_device_session.cpp).
    bool AnswerSession(RadioAir& air, const SimRadioMessage& msg);
    bool SessionRefusal(RadioAir& air, const SimRadioMessage& msg);
    void SessionLogin(RadioAir& air, const SimRadioMessage& msg, const AirMessage& plain);
    void SessionFrame(RadioAir& air, const SimRadioMessage& msg, const AirMessage& plain);
    void SessionReply(RadioAir& air, const SimRadioMessage& msg, uint8_t type, uint8_t status, uint16_t counter,
                      const std::vector<uint8_t>& payload, const TPassBytes& key);
    AirMessage lastReply_;

    int32_t id_;
    bool repeater_ = false;
    std::vector<Behaviour> behaviours_;
    std::vector<std::string> commands_;
    std::vector<std::string> heard_;
    // The strength of the last message heard from each sender; the interface that sent last.
    std::map<int32_t, int8_t> lastRssi_;
    int32_t interface_ = 0;
    bool hidden_ = false;
};
