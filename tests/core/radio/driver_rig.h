#pragma once
#include <algorithm>
#include <string>

#include "core/radio/com_drv.h"
#include "core/radio/com_drv_thread.h"
#include "tests/sim/byte_channel.h"
#include "tests/sim/channel_com_drv.h"
#include "tests/sim/transceiver_sim.h"
#include "tests/support/test_context.h"

// A driver on the in-memory channel with the transceiver simulator at the other end, run
// one cycle at a time on the test thread. Waiting in the core (SetDriver, Open, Close)
// runs cycles through the manual pump; the wall clock moves with the driver's sleeps.
struct DriverRig {
    TRF868ComDrvData data;
    ByteChannel channel;
    ChannelComDrv drv{&data, channel};
    TransceiverSim sim{channel};
    TRF868ComDrvThread thread{TRF868ComDrvThread::Start::Manual};

    DriverRig() {
        drv.Init(0xFFFF);
        data.DrvSetupString = "SIM 1";
        TestCtx().pump->onPump = [this](uint32_t ms) { Run(ms); };
    }
    ~DriverRig() { TestCtx().pump->onPump = nullptr; }

    // One thread cycle, then the simulator answers what the program wrote.
    void Cycle() {
        const uint32_t slept = thread.RunCycle();
        TestCtx().clock->Advance(slept);
        sim.Poll();
    }
    // Cycles for about `ms` milliseconds of driver time (at least one).
    void Run(uint32_t ms) {
        for (uint32_t i = 0; i < std::max<uint32_t>(1, ms / 5); ++i) Cycle();
    }
    // Cycles until `done` holds, at most `limit` cycles; true when it held.
    template <typename Pred>
    bool RunUntil(Pred done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Cycle();
        }
        return done();
    }
    // Locks the driver to the thread and opens it; the result of Open.
    int32_t Open() {
        if (!thread.SetDriver(&drv)) return -9999;
        return drv.Open(true);
    }
    // Opens and then empties the register slot until the mirror reads have settled.
    int32_t OpenAndSettle() {
        const int32_t result = Open();
        DrainRegisters();
        return result;
    }
    void DrainRegisters() {
        for (int i = 0; i < 100; ++i) {
            std::string msg;
            uint32_t time = 0;
            drv.GetPacket(kRegisterSlot, msg, time);
            Cycle();
        }
    }
    Z9Frame& Slot(int32_t ft) { return data.FramesBuff[static_cast<size_t>(ft)]; }
    int32_t OutState(int32_t ft) { return Slot(ft).OutFrameState.load(); }
};
