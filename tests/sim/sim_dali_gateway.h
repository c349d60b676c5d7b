#pragma once
#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/sim/sim_dali_bus.h"
#include "tests/sim/sim_dali_lamp_error_scan.h"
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
// Scan and search (simulator choices; the reports are what the engine reacts to):
// [44, i, sa] scans upward from sa: 44 (busy), then on the next poll 46 with the next gear's
// short address number and address byte, or 47 past A63. [63, cfg, initSA] reports 63 and
// runs the random-address search over the bus (INITIALISE, RANDOMISE, COMPARE, PROGRAM SHORT
// ADDRESS, WITHDRAW), on all gear when cfg bit 0 is set, else on gear without a short address.
// Per gear found: with cfg bit 4 clear it reports 78 and waits for [79, i, sa]; with bit 4 set
// it gives the next address counting from initSA itself; then 7B; with cfg AND 28 = 8 it waits
// for [70, i, sa], with 0 for [56, i, sa], reports 57 and waits for [70]; 7F when none is left.
// Each report carries i (the count of gear found before) and the gear's address byte.
// The record cache (features bit 0; macro commands with bit 1) is in sim_dali_record_cache.cpp,
// the driver's own lamp flashing (features bit 4) in sim_dali_flash.cpp, the diagnostic records
// [1E, 0, 1, D0..DF] in sim_dali_diag.cpp.
// The controller's lamp-error scan [80, mask, the advanced command's four bytes, 0, 0] on the
// DALI object runs in simulated time (Elapse, sim_dali_lamp_error_scan.h); the DALI channel d
// of a gear is its group d (the simulator's choice). The state's bytes 6..13 carry the scan's
// marks, not the lamps' live failures. The addressing of an output channel's gear, sent to
// that channel's object, is in sim_dali_channel_addressing.cpp.
class SimDaliGateway {
public:
    SimDaliBus bus;
    uint8_t objectIndex = 0;
    // False for the first type-4 object of an older gateway: that object is a dimmer channel too,
    // so a plain state read gets the channel's state; only driver commands (FE ...) come here.
    bool answersStateReads = true;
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
    // How many unlock commands [40, 0, 0] the driver refuses (stays locked) before it obeys.
    int unlockRefusals = 0;

    // ---- record cache ----
    struct Record {
        uint32_t low = 0;
        uint32_t high = 0;
        bool operator==(const Record&) const = default;
    };
    std::array<Record, 64> records{};
    uint8_t cacheKind = 0;
    // Knobs: the record of these short addresses stays incomplete, with the error mark and the
    // step count given (the values the driver got to before it gave up).
    std::vector<std::pair<uint8_t, uint8_t>> incompleteSteps;
    // Macro commands the driver takes without acknowledging them (it drops them).
    int macroDrops = 0;
    // Short addresses the record scan covers per driver command.
    int scanChunk = 16;
    // Macro commands taken and the queues they expanded into (records from the first on).
    std::vector<std::vector<Record>> queues;

    // ---- driver flashing ----
    // The flash word the driver runs (0: none) and its pattern, as record 0 of cache kind 4.
    uint32_t flashState = 0;
    uint32_t flashPattern = 0;
    // Lets `ms` of simulated time pass: the running flash pattern puts its frames on the bus and
    // a running lamp-error scan comes to its end.
    void Elapse(uint32_t ms);

    // ---- lamp-error scan ----
    SimDaliLampErrorScanner lampScan;
    // The gear as the scan sees them.
    std::vector<SimDaliScanLamp> ScanLamps() const;

    // ---- addressing of an output channel's gear (sim_dali_channel_addressing.cpp) ----
    // The objects of the output channels 0, 1, ... whose addressing commands the driver takes.
    std::vector<uint8_t> channelObjects;
    // The level an output channel's object reports (state byte 1) in its addressing replies.
    std::function<uint8_t(uint8_t object)> channelLevel;
    // An output channel's command with data FE ..., as the device's objects pass it on also from
    // a multi-object exchange: the reply command and the channel's state, empty when it is not
    // one of the addressing.
    std::vector<uint8_t> ChannelService(uint8_t object, const std::vector<uint8_t>& data);
    // Addressing commands the channel objects took, as hex texts of their bytes after FE ("92B180").
    std::vector<std::string> channelCommands;

    // ---- diagnostic records (sim_dali_diag.cpp) ----
    // The records the driver says it supports (record D0, bytes 4-5), and those it answers
    // without a record although asked.
    uint16_t diagMask = 0x00FF;
    uint16_t diagUnanswered = 0;

    // The DALI object's answer to a command with the given data (empty: a state read): the
    // object's state bytes.
    std::vector<uint8_t> ObjectCommand(const std::vector<uint8_t>& data);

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
    // The search state, index and address byte that the poll reports; a report held back for the
    // next poll.
    uint8_t reportIndex_ = 0, reportShort_ = 0;
    std::vector<uint8_t> pending_;
    // The running search: its configuration, next own address, count and the gear in hand.
    uint8_t searchCfg_ = 0;
    int nextSA_ = 0;
    int found_ = 0;
    std::optional<uint32_t> current_;
    std::vector<uint8_t> Report(uint8_t r0, int index, uint8_t sa);
    std::vector<uint8_t> NextGear();
    std::optional<uint32_t> LowestRandom();
    void SetSearchAddr(uint32_t a);
    void Twice(uint8_t addr, uint8_t data);
    std::vector<uint8_t> Search(const std::vector<uint8_t>& c);
    std::array<FrameResult, 32> results_{};
    // Record cache: the special records, the running record scan, the search's outcome.
    std::array<uint32_t, 2> specPresent_{}, specUsed_{};
    int scanNext_ = 64;
    int scanFound_ = 0;
    bool searchDoneNext_ = false;
    bool scanAfterPoll_ = false;
    bool assignPending_ = false;
    std::vector<uint8_t> CacheCommand(const std::vector<uint8_t>& c, bool& handled);
    std::vector<uint8_t> FlashCommand(const std::vector<uint8_t>& c, bool& handled);
    std::vector<uint8_t> FlashReply(uint8_t code) const;
    std::vector<uint8_t> DiagCommand(const std::vector<uint8_t>& c, bool& handled) const;
    void ElapseFlash(uint32_t ms);
    // Addressing of an output channel's gear: the state a channel object answers, none when the
    // command is not one of the addressing.
    std::optional<std::vector<uint8_t>> ChannelCommand(uint8_t object, const std::vector<uint8_t>& data);
    std::optional<std::vector<uint8_t>> ChannelStep(uint8_t object, const std::vector<uint8_t>& data);
    std::vector<uint8_t> ChannelReply(uint8_t object, uint8_t r0, uint8_t r1, uint8_t r2) const;
    struct Addressing {
        bool running = false;
        uint8_t object = 0;
        uint16_t groups = 0;
        std::vector<size_t> waiting;  // gear still without an address
        uint8_t given = 0;            // gear addressed so far
        uint8_t lastShort = 0xFF;
        std::vector<uint8_t> lastReply;  // what a poll of the channel repeats
    };
    Addressing addressing_;
    void FlashLevel(uint32_t arc);
    uint32_t flashBudget_ = 0;
    std::vector<uint8_t> StateReport() const;
    std::vector<uint8_t> RecordRead(uint8_t selector);
    std::vector<uint8_t> RecordScanStart();
    void RecordScanStep();
    Record ScanRecord(uint8_t sa);
    std::vector<uint8_t> CacheSearch(uint16_t cfg);
    std::vector<uint8_t> Makro(const std::vector<uint8_t>& c);
    std::vector<Record> Expand(uint32_t w1, uint32_t w2, int room) const;
    void RunRecord(int index);
    void ProposeAddress(int index);
};
