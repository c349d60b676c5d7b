#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/device_services.h"
#include "core/model/program_context.h"
#include "core/radio/sniffer_kernel.h"
#include "tests/core/radio/kernel_rig.h"
#include "tests/sim/air_transceiver.h"
#include "tests/sim/radio_air.h"

// The message layer on the communication kernel, the transceiver simulator behind a
// pseudo-terminal and the air, with the program's answer to which IDs belong to the radio
// system. Time runs on the manual clock in 5 ms driver cycles with the 10 ms receive tick.
struct SearchRig {
    static constexpr int32_t kInterface = 0x123456;

    KernelRig rig{TransceiverLink::Kind::Pty};
    RadioAir air;
    std::unique_ptr<AirTransceiver> radio;
    std::unique_ptr<TRF868SnifferKernel> sniffer;

    SearchRig() {
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        rig.link.sim.SetIdentity(8, 0x40, kInterface);
        radio = std::make_unique<AirTransceiver>(rig.link.sim, air, kInterface);
        sniffer = std::make_unique<TRF868SnifferKernel>(rig.kernel.get());
    }
    ~SearchRig() { sniffer.reset(); }

    bool Open() {
        return sniffer->ComOpen(false) > 0 && RunUntil([] { return Ctx().RFInterfaceDevID == kInterface; });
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
    // The frames the interface put on the air whose (inner) type is `type`.
    std::vector<AirRecord> SentOfType(uint8_t type) const {
        std::vector<AirRecord> out;
        for (const AirRecord& r : air.Records()) {
            if (r.sender != kInterface || r.message.size() < 2) continue;
            const bool routed = r.message[1] >= 0xC1;
            const uint8_t inner = routed ? r.message[r.message.size() - 3 * (((r.message[1] >> 4) & 3) + 1) - 1]
                                         : r.message[1];
            if (inner == type) out.push_back(r);
        }
        return out;
    }

private:
    uint32_t sinceTick_ = 0;
};
