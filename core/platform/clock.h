#pragma once
#include <cstdint>

#include "core/platform/date_time.h"

// Time source of the kernels: a 32-bit millisecond tick (wraps after ~49 days,
// so compare with TickElapsed/TickReached) and the wall time.
class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t TickMs() const = 0;
    virtual TDateTime Now() const = 0;
};

// Milliseconds from `since` to `now`, correct across the 32-bit wrap.
inline uint32_t TickElapsed(uint32_t now, uint32_t since) { return now - since; }

// True when `now` has reached or passed `deadline` (deadlines less than 2^31 ms ahead).
inline bool TickReached(uint32_t now, uint32_t deadline) {
    return static_cast<int32_t>(now - deadline) >= 0;
}

// The machine's monotonic tick and local wall time.
class RealClock final : public IClock {
public:
    uint32_t TickMs() const override;
    TDateTime Now() const override;
};

// A clock that only moves when told to; tests use it to reach time-outs without sleeping.
class ManualClock final : public IClock {
public:
    explicit ManualClock(uint32_t startTick = 1000, TDateTime startTime = 46000.5)
        : tick_(startTick), now_(startTime) {}
    uint32_t TickMs() const override { return tick_; }
    TDateTime Now() const override { return now_; }
    // Moves both the tick and the wall time forward.
    void Advance(uint32_t ms) {
        tick_ += ms;
        now_ += static_cast<double>(ms) / kMsPerDay;
    }
    void SetTick(uint32_t tick) { tick_ = tick; }
    void SetNow(TDateTime now) { now_ = now; }

private:
    uint32_t tick_;
    TDateTime now_;
};
