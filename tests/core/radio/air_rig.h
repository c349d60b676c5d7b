#pragma once
#include <cstdint>
#include <memory>

#include "core/model/program_context.h"
#include "core/radio/sniffer_kernel.h"
#include "tests/core/radio/kernel_rig.h"
#include "tests/sim/air_transceiver.h"
#include "tests/sim/radio_air.h"

// The message layer on the communication kernel, the transceiver simulator behind a
// pseudo-terminal, and the air. Time runs on the manual clock in 5 ms driver cycles with
// the message layer's 10 ms receive tick.
struct AirRig {
    static constexpr int32_t kInterface = 0x123456;

    KernelRig rig{TransceiverLink::Kind::Pty};
    RadioAir air;
    std::unique_ptr<AirTransceiver> radio;
    std::unique_ptr<TRF868SnifferKernel> sniffer;

    // The transceiver's ID: kInterface unless a test needs another.
    explicit AirRig(int32_t interfaceId = kInterface) : interfaceId_(interfaceId) {
        rig.link.sim.SetIdentity(8, 0x40, interfaceId);
        radio = std::make_unique<AirTransceiver>(rig.link.sim, air, interfaceId);
        sniffer = std::make_unique<TRF868SnifferKernel>(rig.kernel.get());
    }
    ~AirRig() { sniffer.reset(); }

    bool Open() {
        return sniffer->ComOpen(false) > 0 && RunUntil([this] { return Ctx().RFInterfaceDevID == interfaceId_; });
    }

    template <typename Pred>
    bool RunUntil(Pred done, int limitMs = 4000) {
        for (int ms = 0; ms < limitMs; ms += 5) {
            if (done()) return true;
            rig.Cycle();
            const uint32_t now = TestCtx().clock->TickMs();
            air.Poll(now);
            radio->KeepTime(now);
            sinceTick_ += 5;
            if (sinceTick_ >= 10) {
                sinceTick_ = 0;
                sniffer->RxTimerTimer();
            }
        }
        return done();
    }
    void Run(int ms) {
        RunUntil([] { return false; }, ms);
    }

private:
    int32_t interfaceId_;
    uint32_t sinceTick_ = 0;
};
