#pragma once
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/radio/com_drv_serial.h"
#include "core/radio/com_drv_tcp_ip.h"
#include "core/radio/com_drv_thread.h"
#include "tests/sim/transceiver_link.h"
#include "tests/support/test_context.h"

inline uint32_t InputWaiting(TRF868ComDrvSerial& drv) { return drv.ComPort ? drv.ComPort->InQueue() : 0; }
inline uint32_t InputWaiting(TRF868ComDrvTcpIp& drv) { return drv.IdTCPClient ? drv.IdTCPClient->Available() : 0; }

// A serial or TCP driver against the transceiver simulator behind a pseudo-terminal or a
// loopback listener, run one thread cycle at a time on the test thread with the manual
// clock. After a cycle in which the program wrote, the rig waits (a bounded real time)
// for the bytes to reach the simulator, and for the simulator's answer to reach the
// program's side before the next cycle, so the exchange is as deterministic as in memory.
template <typename Driver>
struct TransportRig {
    TRF868ComDrvData data;
    TransceiverLink link;
    Driver drv{&data};
    TRF868ComDrvThread thread{TRF868ComDrvThread::Start::Manual};
    // Every frame-log line, oldest first.
    std::vector<std::string> log;

    explicit TransportRig(TransceiverLink::Kind kind, const std::string& options = "") : link(kind) {
        drv.Init(0xFFFF);
        data.DrvSetupString = link.SetupString() + options;
        data.ComLogEnabled = true;
        TestCtx().pump->onPump = [this](uint32_t ms) { Run(ms); };
    }
    ~TransportRig() {
        TestCtx().pump->onPump = nullptr;
        thread.NewActiveDriver = nullptr;
        thread.RunCycle();
    }

    void Cycle() {
        const uint32_t slept = thread.RunCycle();
        TestCtx().clock->Advance(slept);
        const bool wrote = DrainLog();
        const size_t answered = link.Pump(wrote ? 20 : 0);
        if (answered > 0) WaitForInput(static_cast<uint32_t>(answered));
    }
    void Run(uint32_t ms) {
        for (uint32_t i = 0; i < std::max<uint32_t>(1, ms / 5); ++i) Cycle();
    }
    template <typename Pred>
    bool RunUntil(Pred done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Cycle();
        }
        return done();
    }
    int32_t Open() {
        if (!thread.SetDriver(&drv)) return -9999;
        return drv.Open(true);
    }
    // Whether a log line of the sent direction holds `text`.
    bool Sent(const std::string& text) const {
        for (const auto& line : log)
            if (line.find(",ToRF, ") != std::string::npos && line.find(text) != std::string::npos) return true;
        return false;
    }
    Z9Frame& Slot(int32_t ft) { return data.FramesBuff[static_cast<size_t>(ft)]; }

private:
    bool DrainLog() {
        bool wrote = false;
        std::string line;
        while (drv.ReadComLog(line)) {
            wrote = wrote || line.find(",ToRF, ") != std::string::npos;
            log.push_back(line);
        }
        return wrote;
    }
    void WaitForInput(uint32_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (InputWaiting(drv) < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
};
