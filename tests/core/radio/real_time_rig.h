#pragma once
#include <chrono>
#include <memory>
#include <thread>

#include "core/model/program_context.h"
#include "core/platform/pump_port.h"
#include "core/radio/com_kernel.h"

// A program context in real time, installed for its lifetime, for tests with the real driver
// thread: waiting sleeps, and the communication kernel's timer (when one is given) is stood
// in for by a tick per wait.
struct RealTimeContext {
    class SleepingPump final : public IPumpPort {
    public:
        void PumpFor(uint32_t ms) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            if (kernel) kernel->AutomatTimerTimer();
        }
        TRF868ComKernel* kernel = nullptr;
    };

    RealTimeContext() {
        auto sleeping = std::make_unique<SleepingPump>();
        pump = sleeping.get();
        context.SetPumpPort(std::move(sleeping));
    }

    ProgramContext context;
    SleepingPump* pump = nullptr;
    ProgramContextScope scope{context};
};
