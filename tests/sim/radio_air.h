#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

// A radio message on the air: the length byte (the number of bytes that follow) and the bytes.
using AirMessage = std::vector<uint8_t>;

std::string AirMessageHex(const AirMessage& message);
// The bytes of a hexadecimal text (pairs that are not hexadecimal end it).
AirMessage AirMessageFromHex(const std::string& hex);

class RadioAir;

// Anything with an antenna: the simulated transceiver, devices, repeaters.
class AirNode {
public:
    virtual ~AirNode() = default;
    virtual int32_t AirId() const = 0;
    // A message sent by `sender`, heard with the signal strength `rssi`.
    virtual void Hear(RadioAir& air, int32_t sender, const AirMessage& message, int8_t rssi) = 0;
    // The transceiver hears what it sends itself and reports it as its echo.
    virtual bool HearsItself() const { return false; }
    // A radio checks each frame's CRC and drops a garbled one, so it never hears it; a node
    // that takes the bytes as they come (a test's ear) hears them garbled.
    virtual bool ChecksFrames() const { return false; }
};

// A fault the air does to the coming transmissions of a sender (0: of anybody). `delayMs`:
// how late a delayed transmission is heard, or how long after the first copy of a
// duplicated one the second copy comes (0: both at once).
struct AirFault {
    enum class Kind { Lose, Garble, Duplicate, Delay };
    Kind kind = Kind::Lose;
    int32_t sender = 0;
    int count = 1;
    uint32_t delayMs = 0;
};

// One transmission as the air carried it.
struct AirRecord {
    uint32_t time = 0;
    int32_t sender = 0;
    AirMessage message;
    // Empty, or "lost", "garbled", "duplicated", "delayed".
    std::string fault;
    // The nodes that heard it (the sender itself for its own echo).
    std::vector<int32_t> heardBy;
};

// The air between the simulated transceiver and the simulated devices: it carries each
// transmission to the nodes in range of the sender, applies the faults it is told to, and
// records everything. Nodes that hear may transmit again (repeaters, replies); Poll carries
// on until nothing is due. The air knows the reach of every pair of nodes (both directions
// alike): whether they hear each other and with what signal strength. Every node is in
// range of every other unless told otherwise (or the default reach is changed).
class RadioAir {
public:
    void Attach(AirNode& node);
    void Detach(AirNode& node);

    // Range and signal strength between two nodes (both directions).
    void SetRange(int32_t a, int32_t b, bool inRange, int8_t rssi = -60);
    bool InRange(int32_t a, int32_t b) const;
    // Reach of the pairs not set with SetRange.
    void SetDefaultRange(bool inRange, int8_t rssi = -60);
    // The signal strength with which `a` hears `b`; false when out of range.
    bool Reach(int32_t a, int32_t b, int8_t& rssi) const;

    void AddFault(const AirFault& fault);
    // Weather for every transmission that no counted fault takes: the share (0-100 %) lost on
    // the way, drawn at random, and a delay (ms) before the rest is heard. A node's own echo
    // never crosses the air and is never touched.
    void SetLoss(int percent);
    void SetDelay(uint32_t ms);
    int Loss() const;
    uint32_t Delay() const;
    // More weather, drawn after the loss for what is not lost: the shares (0-100 %) of
    // transmissions garbled (as AirFault::Kind::Garble) and duplicated; the delay applies
    // to them too. The draws follow `seed`, so a run can be repeated.
    void SetGarbling(int percent);
    // The same in thousandths, for rarer garbling (5: one transmission in 200).
    void SetGarblingPerMille(int perMille);
    void SetDuplication(int percent);
    // The second copy of a duplicated transmission comes a drawn 0..`ms` ms after the first
    // (a copy caught late by a repeater, an echo off a wall); 0, the default: at once.
    void SetDuplicateLag(uint32_t ms);
    void SeedWeather(uint32_t seed);

    // A node sends a message; it reaches the others at the next Poll (or later when delayed).
    void Transmit(int32_t sender, const AirMessage& message);
    // A node sends a message `afterMs` from now (a device answering in its time slot).
    void TransmitLater(int32_t sender, const AirMessage& message, uint32_t afterMs);
    // Delivers everything due at `nowMs`; returns the number of messages heard.
    size_t Poll(uint32_t nowMs);
    uint32_t Now() const;

    std::vector<AirRecord> Records() const;
    // The messages a node sent, as hexadecimal texts, in order.
    std::vector<std::string> SentBy(int32_t sender) const;
    void ClearRecords();
    // Forgets the records of transmissions before `time` (a long run keeps its memory bounded);
    // what is still on its way is recorded as before.
    void ForgetRecordsBefore(uint32_t time);

private:
    struct Pending {
        uint32_t due = 0;
        // Counted over every record ever made, the forgotten ones too.
        size_t record = 0;
        int32_t sender = 0;
        bool ownEcho = false;
        bool garbled = false;
        AirMessage message;
    };
    struct Scheduled {
        uint32_t due = 0;
        int32_t sender = 0;
        AirMessage message;
    };
    using Link = std::pair<int32_t, int32_t>;
    bool TransmitDue(uint32_t nowMs);
    static Link Key(int32_t a, int32_t b) { return a < b ? Link{a, b} : Link{b, a}; }
    bool TakeFault(int32_t sender, AirFault::Kind kind, uint32_t* delayMs);
    bool Draw(int percent);
    bool DrawPerMille(int perMille);
    std::pair<bool, int8_t> LinkOf(int32_t a, int32_t b) const;

    mutable std::recursive_mutex mutex_;
    std::vector<AirNode*> nodes_;
    std::map<Link, std::pair<bool, int8_t>> links_;
    std::vector<AirFault> faults_;
    std::deque<Pending> pending_;
    std::vector<Scheduled> scheduled_;
    bool defaultInRange_ = true;
    int8_t defaultRssi_ = -60;
    std::deque<AirRecord> records_;
    size_t forgottenRecords_ = 0;
    int lossPercent_ = 0;
    int garblePerMille_ = 0;
    int duplicatePercent_ = 0;
    uint32_t duplicateLagMs_ = 0;
    uint32_t delayMs_ = 0;
    std::mt19937 weather_{20240611u};
    uint32_t now_ = 0;
};
