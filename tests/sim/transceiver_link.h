#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/sim/byte_channel.h"
#include "tests/sim/loopback_listener.h"
#include "tests/sim/pty_pair.h"
#include "tests/sim/transceiver_sim.h"

// The transceiver simulator behind a real channel: a pseudo-terminal (the program opens its
// slave as a serial port) or a TCP listener on a loopback port chosen by the system (the
// program connects as to a network interface). Bytes are moved between that channel and
// the simulator's in-memory line by Pump() or by a background thread, which also lets the
// simulator answer at once (one thread, so that an answer needs one wake-up, not two, on a
// busy machine).
//
// Over TCP the link also plays the interface's side of the pipe: it answers the pipe-control
// frames ":T0" and ":T2" with a 'T' data frame carrying the next pipe state of a script
// (the last state repeats; RUN when nothing is scripted), records every pipe frame, and
// hands data frames to the simulator only while the state it announced last is RUN.
class TransceiverLink {
public:
    enum class Kind { Pty, Tcp };
    // `port`: the loopback port to listen on (TCP); 0 lets the system pick one.
    explicit TransceiverLink(Kind kind, uint16_t port = 0);
    ~TransceiverLink();
    TransceiverLink(const TransceiverLink&) = delete;
    TransceiverLink& operator=(const TransceiverLink&) = delete;

    bool Valid() const;
    // Why the TCP listener could not be set up (an errno, EADDRINUSE for a port in use); 0 otherwise.
    int ListenError() const;
    // "COM " + the slave's path, or "TCP 127.0.0.1:" + the port.
    std::string SetupString() const;

    // Moves what the program wrote to the simulator (waiting at most `waitMs` for it), lets
    // the simulator answer and moves its answers to the program. Returns the number of bytes
    // handed to the program.
    size_t Pump(uint32_t waitMs);
    // Pumps every millisecond on a thread of its own, in real time: the simulator also sends
    // again what the program leaves unacknowledged (TransceiverSim::ResendUnacknowledged).
    void StartBackground();
    void StopBackground();

    // Pipe side (TCP only).
    void ScriptPipeStates(const std::vector<int>& states);
    void SetPipeSilent(bool silent);
    // The control characters of the pipe frames received, in order ("0", "2", "3").
    std::string PipeRequests() const;
    int PipeState() const;
    // Data frames that arrived while the pipe was not RUN and were dropped.
    int DroppedFrames() const;
    int Connections() const;

    // Forgets the recorded pipe requests and the simulator's records.
    void ClearRecords();

    // A peer on a slow network: everything it sends reaches the program `ms` later, by the
    // clock `nowMs` gives (a test's clock; the simulator resends by it too). 0: at once. Set
    // it before the link runs in the background: the simulator reads the clock unlocked.
    void DelayToProgram(uint32_t ms, std::function<uint32_t()> nowMs);

    // Set when programs come and go on one running link (a simulation run by hand): each new
    // TCP connection and each new opening of the pty slave starts on a fresh line (see
    // TransceiverSim::ForgetLine), and nothing is written to a pty slave nobody holds open,
    // where it would only pile up.
    bool freshLineOnConnect = false;

    // Straight to the program, past the simulator (garbage, cut frames).
    void SendRaw(const std::string& bytes);
    // Closes the accepted connection (TCP) or nothing (pty).
    void CloseConnection();
    // Stops listening: later connects are refused.
    void StopListening();
    // The interface taken away: the pseudo-terminal is closed (the program's port hangs up;
    // SetupString() is empty until Plug) or the connection dropped and the listener closed.
    void Unplug();
    // The interface back: a new pseudo-terminal (at a new path) or a listener on the same
    // port as before; the simulator starts on a fresh line. False when that failed.
    bool Plug();

    ByteChannel channel;
    TransceiverSim sim{channel};

private:
    // Writes to the program now, or queues the bytes while a delay is set; the bytes written now.
    size_t WriteToProgram(const std::string& bytes);
    bool WriteNow(const std::string& bytes);
    // Writes the delayed bytes that are due; their number.
    size_t WriteDueToProgram();
    std::string ReadFromProgram(uint32_t waitMs);
    void FromProgram(const std::string& bytes);
    void PipeFrame(char control);
    int NextPipeState();
    void StartFreshLine();
    void PollSim();

    Kind kind_;
    std::unique_ptr<PtyPair> pty_;
    std::unique_ptr<LoopbackListener> listener_;
    LoopbackConnection connection_;
    std::string pipeRx_;
    std::deque<int> pipeScript_;
    int lastScripted_ = 0xA5;
    int pipeState_ = -1;
    bool pipeSilent_ = false;
    std::string pipeRequests_;
    int dropped_ = 0;
    int connections_ = 0;
    bool slaveWasOpen_ = false;
    mutable std::recursive_mutex mutex_;
    uint32_t delayMs_ = 0;
    std::function<uint32_t()> delayClock_;
    std::deque<std::pair<uint32_t, std::string>> delayed_;
    std::atomic<bool> running_{false};
    std::thread background_;
};
