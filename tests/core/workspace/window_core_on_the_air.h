#pragma once
#include <cstdint>
#include <memory>

#include "core/radio/com_drv_thread.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "tests/core/radio/kernel_rig.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/sim/air_transceiver.h"
#include "tests/sim/radio_air.h"
#include "tests/support/test_context.h"

// The window core with its own kernels on the rig's driver thread, the transceiver simulator
// behind a pseudo-terminal on the air; time runs on the manual clock: 5 ms driver cycles, the
// message layer's 10 ms tick, the session kernel's tick, the window's 100 ms refresh tick and its
// element-processing tick, which hands the session kernel the devices with work left.
struct WindowCoreOnTheAir {
    explicit WindowCoreOnTheAir(int32_t interfaceId)
        : rig(TransceiverLink::Kind::Pty, [this](std::unique_ptr<TRF868ComDrvThread> thread) -> TRF868ComKernel& {
              core = std::make_unique<TMainWindowCore>(shell, std::move(thread));
              return *core->KomKernel;
          }) {
        rig.link.sim.SetIdentity(8, 0x40, interfaceId);
        radio = std::make_unique<AirTransceiver>(rig.link.sim, air, interfaceId);
    }

    template <typename Pred>
    bool RunUntil(Pred done, int limitMs) {
        for (int ms = 0; ms < limitMs; ms += 5) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Step() {
        rig.Cycle();
        const uint32_t now = TestCtx().clock->TickMs();
        air.Poll(now);
        radio->KeepTime(now);
        sinceRx_ += 5;
        sinceSession_ += 5;
        sinceRefresh_ += 5;
        if (sinceRx_ >= 10) {
            sinceRx_ = 0;
            core->SnifferKernel->RxTimerTimer();
        }
        if (sinceSession_ >= core->RFKernel->ProcessTimer.Interval) {
            sinceSession_ = 0;
            core->RFKernel->ProcessTimerTimer();
        }
        if (sinceRefresh_ >= 100) {
            sinceRefresh_ = 0;
            if (core->RefreshTimer.Enabled) core->RefreshTimerTimer();
            if (core->ElementsProcessTimer.Enabled) core->ElementsProcessTimerTimer();
        }
    }

    FakeWindowShell shell;
    std::unique_ptr<TMainWindowCore> core;
    KernelRig rig;
    RadioAir air;
    std::unique_ptr<AirTransceiver> radio;

private:
    uint32_t sinceRx_ = 0;
    int32_t sinceSession_ = 0;
    uint32_t sinceRefresh_ = 0;
};
