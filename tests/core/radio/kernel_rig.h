#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/radio/com_kernel.h"
#include "tests/sim/transceiver_link.h"
#include "tests/support/test_context.h"

// A communication kernel whose driver thread is run by hand: waiting in the kernel
// (through the pump port) runs driver cycles of 5 ms and a kernel tick every 10 ms on the
// manual clock, with the simulator behind a pseudo-terminal or a loopback listener.
struct KernelRig {
    TransceiverLink link;
    TRF868ComDrvThread* thread = nullptr;
    std::unique_ptr<TRF868ComKernel> kernel;
    std::vector<std::pair<TDRVSTATE, int32_t>> statuses;

    explicit KernelRig(TransceiverLink::Kind kind) : link(kind) {
        auto manual = std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual);
        thread = manual.get();
        TestCtx().pump->onPump = [this](uint32_t ms) { Run(ms); };
        kernel = std::make_unique<TRF868ComKernel>(std::move(manual));
        kernel->SetSetupString(link.SetupString());
        kernel->OnStatus = [this](TRF868ComKernel&, TDRVSTATE s, int32_t e) { statuses.emplace_back(s, e); };
    }
    // A kernel built elsewhere around the rig's driver thread (the main window's core builds
    // its own); it keeps its own status handler and outlives the rig. `kernel` stays empty.
    using KernelMaker = std::function<TRF868ComKernel&(std::unique_ptr<TRF868ComDrvThread>)>;
    KernelRig(TransceiverLink::Kind kind, const KernelMaker& make) : link(kind) {
        auto manual = std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual);
        thread = manual.get();
        TestCtx().pump->onPump = [this](uint32_t ms) { Run(ms); };
        adopted_ = &make(std::move(manual));
        adopted_->SetSetupString(link.SetupString());
    }
    ~KernelRig() {
        kernel.reset();
        TestCtx().pump->onPump = nullptr;
    }

    void Cycle() {
        const uint32_t txBefore = Data().TxDisabledTime;
        const uint32_t slept = thread->RunCycle();
        TestCtx().clock->Advance(slept);
        sinceTick_ += slept;
        const bool wrote = Data().TxDisabledTime != txBefore;
        const size_t answered = link.Pump(wrote ? 20 : 0);
        if (answered > 0) WaitForInput(static_cast<uint32_t>(answered));
        if (Active() && sinceTick_ >= 10) {
            sinceTick_ = 0;
            Active()->AutomatTimerTimer();
        }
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
    TRF868ComDrvData& Data() { return Active() ? Active()->DrvData : spare_; }

private:
    TRF868ComKernel* Active() const { return kernel ? kernel.get() : adopted_; }
    uint32_t InputWaiting() {
        TRF868ComKernel* active = Active();
        if (!active) return 0;
        if (active->DrvSerial->ComPort) return active->DrvSerial->ComPort->InQueue();
        if (active->DrvTcpIp->IdTCPClient) return active->DrvTcpIp->IdTCPClient->Available();
        return 0;
    }
    void WaitForInput(uint32_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (InputWaiting() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    uint32_t sinceTick_ = 0;
    TRF868ComDrvData spare_;
    TRF868ComKernel* adopted_ = nullptr;
};
