#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/byte_channel.h"

// A scriptable transceiver on the peer end of a byte channel. It speaks the frame protocol:
// answers each data frame of the program with a control character ('.' unless the script
// says otherwise), answers register reads, writes and read-all on slot "S", sends radio
// frames and time ticks on slot "*", and records every frame in both directions. It waits
// for the program's acknowledgement of its own data frames, of radio frames only in
// sniffer mode 'U' (register 4 = 85); like the transceiver it sends the next frame of a
// type only after that acknowledgement and sends a frame again on '!' or '@'. In real time it
// also sends a frame again that stays unacknowledged for 100 ms, three times in all, and then
// goes on with the next one of its type (ResendUnacknowledged): the program drops an answer it
// cannot write within 40 ms, and a transceiver never waits for one forever.
class TransceiverSim {
public:
    explicit TransceiverSim(ByteLink& link);
    explicit TransceiverSim(ByteChannel& channel) : TransceiverSim(channel.PeerEnd()) {}
    ~TransceiverSim();
    TransceiverSim(const TransceiverSim&) = delete;
    TransceiverSim& operator=(const TransceiverSim&) = delete;

    // Register file and read-all: `count` values answer a read-all (24 in full, fewer for a
    // short answer); a negative count refuses read-all with '?'.
    void SetRegister(int reg, int value);
    int Register(int reg) const;
    void SetReadAllCount(int count);
    // A typical transceiver: firmware level, hardware type and the 24-bit device ID.
    void SetIdentity(int firmware, int hardware, uint32_t deviceId);

    // Answers for the coming data frames of the program, one character each, in order;
    // when the script is empty each frame is answered '.'. A blank means no answer at all.
    void ScriptAnswers(const std::string& answers);
    // While silent, the program's frames are recorded but not answered.
    void SetSilent(bool silent);
    // While off, register frames are acknowledged but their values are not sent.
    void SetRegisterAnswers(bool on);

    // Frames to the program.
    void SendFrame(char type, const std::string& payloadHex);
    void SendRadioFrame(const std::string& payloadHex, uint8_t rssi, uint8_t lqi, uint8_t timeDelta);
    void SendTimeTick(uint8_t timeDelta);
    void SendRaw(const std::string& bytes);

    // Handles what the program wrote; the background loop does this every millisecond.
    void Poll();
    // The real-time resending above; the background loops call it after each Poll. A
    // simulator driven by a test's pumps sees the program's time only through them and waits,
    // unless it is given the test's clock (clockMs), by which it then resends.
    void ResendUnacknowledged();
    // Milliseconds of the clock the resending goes by; unset: real time.
    std::function<uint32_t()> clockMs;
    void StartBackground();
    void StopBackground();

    // Receives the payload of every radio frame ('*') the program writes and the transceiver
    // accepts, to carry it on to simulated devices; called with the simulator locked.
    std::function<void(const std::string& payloadHex)> onRadioFrame;

    // A new program on the line: frames still waiting for the old one's acknowledgement and
    // the unread part of a frame are dropped, so they cannot hold up the answers to the new one.
    void ForgetLine();

    // Records.
    std::vector<std::string> ProgramDataFrames() const;
    std::vector<std::string> ProgramPayloads(char type) const;
    std::string ProgramControls() const;
    int UnexpectedAcks() const;
    size_t AwaitedAcks() const;
    // Forgets the recorded frames and controls (a long run keeps its memory bounded).
    void ClearRecords();

private:
    void HandleFrame(const std::string& frame);
    void HandleControl(char type, char control);
    void HandleData(char type, const std::string& payload);
    void AnswerRegister(const std::string& payload);
    void SendFrameLocked(char type, const std::string& payloadHex, bool awaitAck);
    // Writes the first frame of the type's outbox (`again`: the same frame once more).
    void WriteFirst(char type, bool again);

    ByteLink& link_;
    mutable std::mutex mutex_;
    std::array<int, 24> registers_{};
    int readAllCount_ = 24;
    std::deque<char> script_;
    bool silent_ = false;
    bool registerAnswers_ = true;
    std::string rx_;
    std::vector<std::string> programFrames_;
    std::string programControls_;
    // Data frames waiting for the program's acknowledgement, per type; the first of each
    // type is on the line, the others follow one by one as it is acknowledged.
    std::map<char, std::deque<std::string>> outbox_;
    // When the first frame of each type in the outbox was written last, and how often.
    struct AckWait {
        uint32_t sentAtMs = 0;
        int sends = 0;
    };
    uint32_t NowMs() const;
    std::map<char, AckWait> ackWait_;
    int unexpectedAcks_ = 0;
    std::atomic<bool> running_{false};
    std::thread background_;
};
