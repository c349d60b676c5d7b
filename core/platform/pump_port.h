#pragma once
#include <cstdint>

// Lets the core wait without blocking the user-interface thread: the program
// runs its event loop (timers and kernels keep running) for the given time,
// tests advance their clocks and run the due ticks instead.
class IPumpPort {
public:
    virtual ~IPumpPort() = default;
    virtual void PumpFor(uint32_t ms) = 0;
};
