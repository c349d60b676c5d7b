#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/sim/radio_air.h"

class SimRadioDevice;

// The device side of the command session: which password and master key the device takes,
// what it answers instead of a normal answer, and the session it holds.
struct SimDeviceSession {
    // Answers the device gives to every frame in place of a normal one (Password: to logins only).
    enum class Refusal { None, Password, Locked, MenuOpen, NoBaseId, Busy, Silent };
    // A request in a session (a frame that is no login, logout, keep-alive or password change):
    // fills the status and payload of the answer and returns true, or leaves it to the next.
    using RequestHandler =
        std::function<bool(SimRadioDevice&, const AirMessage& plain, uint8_t& status, std::vector<uint8_t>& payload)>;

    bool on = false;
    // 32 hexadecimal digits the master-key login must carry; empty: no master-key login.
    std::string masterKey;
    // The password the device holds after a master-key login.
    std::string passwordAfterMasterKey;
    Refusal refusal = Refusal::None;
    // Number of frames still answered with the refusal; -1 all.
    int refusalCount = -1;
    // Bytes 9-11 of the locked (first two) and no-base-ID answers.
    std::array<uint8_t, 3> detail{0x12, 0x34, 0x56};
    // Counter of the next login answer.
    uint16_t firstCounter = 0x1230;
    // Number of coming answers to session frames the device loses after acting on the frame.
    int dropAnswers = 0;
    // In front of the default, which echoes the request's payload with status 0.
    std::vector<RequestHandler> requestHandlers;

    // The session as the device holds it.
    bool loggedIn = false;
    uint16_t counter = 0;
    // What the device did, in order: "login", "login refused" (also any frame it cannot
    // read while not logged in), "master key", "logout",
    // "keep-alive", "password change", "request", "repeat", "refused", "busy", "locked",
    // "menu", "no base id", "silent", "dropped".
    std::vector<std::string> log;
};
