#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "core/radio/com_drv.h"

// The worker thread of the radio road: runs the steps of one active transceiver driver in
// a loop (wake-up, receive, data, transmit, synchronisation, sleep). The driver is changed
// on the thread, so that DrvLock and DrvUnlock always run there. Built without starting,
// the same cycles can be run one at a time from the calling thread (tests on fake clocks).
class TRF868ComDrvThread {
public:
    enum class Start { Running, Manual };

    explicit TRF868ComDrvThread(Start start = Start::Running);
    ~TRF868ComDrvThread();
    TRF868ComDrvThread(const TRF868ComDrvThread&) = delete;
    TRF868ComDrvThread& operator=(const TRF868ComDrvThread&) = delete;

    int32_t GetThreadState() const;
    bool SetDriver(TRF868ComDrv* nDriver);
    bool ClearDriver();
    TRF868ComDrv* GetActiveDriver() const;
    bool IsActive() const;

    // Asks the thread to end; it unlocks its driver in the next cycle first.
    void Terminate();
    bool Terminated() const { return terminated_.load(std::memory_order_acquire); }
    // Terminates and waits until the thread has ended.
    void WaitFor();

    // One cycle on the calling thread; returns the sleep of the cycle, which the next cycle
    // hands to the driver's clock. Does nothing (0) on a running thread.
    uint32_t RunCycle();

    std::atomic<TRF868ComDrv*> ActiveDriver{nullptr};
    std::atomic<TRF868ComDrv*> NewActiveDriver{nullptr};
    std::atomic<uint16_t> SleepTime{5};
    std::atomic<uintptr_t> ThreadStep{0};

private:
    void Execute();
    uint32_t Cycle();
    void StartUp();
    void ChangeDriver();
    uint32_t DriverCycle(TRF868ComDrv& driver);
    void SetThreadStep(uintptr_t step);
    void Sleep(uint32_t ms);

    std::atomic<bool> terminated_{false};
    bool manual_ = false;
    bool started_ = false;
    uint32_t carriedSleep_ = 0;
    std::thread thread_;
};
