#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/sim/sim_dali_bus.h"
#include "tests/sim/sim_device_session.h"

class SimRadioDevice;

// The DALI driver inside a simulated gateway, reached through the gateway's DALI object (type 8,
// or the first type-4 object of older gateways). It answers that object's commands in front of
// the other object commands: a state read gives the controller's state image, and commands whose
// data start with FE are driver commands, whose reply the object's state carries:
// byte 0 the flags with bit 4 set, byte 1 the search state, bytes 2-4 the reply r0 r1 r2 (and,
// for a record, its code at byte 5 and two little-endian words). FE alone repeats the reply.
// Driver commands: [20+s, a, op] runs a DALI frame (r0 = 20+s while it is pending, then
// [s, 20 answer / 10 none / 40 collision, byte]); [s, 0, x] fetches its result; [40,0,0] normal
// mode (A0); [41, i, sa] locked ([41, i, sa]); [1F,0,0] the search state ([40 + its low six bits,
// i, sa], A0 when normal); anything else C0. The driver sends a configuration frame twice by
// itself, except opcodes 224..235 on firmware below 514 (the session kernel repeats those).
class SimDaliGateway {
public:
    SimDaliBus bus;
    uint8_t objectIndex = 0;
    // Second firmware version of the gateway, as the program reads it (FW2Ver).
    int32_t fw2Ver = 0x0202;
    uint8_t flags = 0x0E;  // DaliOn, DaliReady, DaliPwr
    uint8_t searchState = 0;
    uint8_t driverMajor = 0x06;
    uint8_t features = 0x00;
    uint8_t devSA = 0xFF;
    uint8_t acByte = 0x80;
    // How many replies (to the frame command and the polls and fetches after it) report a
    // frame as pending before its result comes.
    int pendingPolls = 0;
    // Driver commands taken, as hex texts of their bytes.
    std::vector<std::string> commands;

    // Puts the driver in front of the device's session request handlers.
    void Attach(SimRadioDevice& device);
    SimDeviceSession::RequestHandler Handler();
    // The controller's state image: flags, search state, driver, features, own address, AC byte
    // and the lamp-error bitmap of the gear's short addresses.
    std::vector<uint8_t> BaseState() const;

private:
    struct FrameResult {
        bool known = false;
        uint8_t status = 0;
        uint8_t answer = 0;
        int pending = 0;
    };
    bool Answer(const std::vector<uint8_t>& rq, uint8_t& status, std::vector<uint8_t>& payload);
    std::vector<uint8_t> Driver(const std::vector<uint8_t>& c);
    std::vector<uint8_t> FrameReply(int s);
    std::vector<uint8_t> lastReply_{0xC0, 0x00, 0x00};
    int lastSeq_ = 0;
    bool lastWasFrame_ = false;
    uint8_t lockIndex_ = 0, lockShort_ = 0;
    std::array<FrameResult, 32> results_{};
};
