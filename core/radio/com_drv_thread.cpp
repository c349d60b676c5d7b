/*
 * Runs one driver at a time in a repeating cycle, either on its own thread or, in manual mode, one
 * call at a time. Callers only post the wanted driver; the cycle notices the difference, unlocks
 * the old driver, locks the new one and then calls the driver's steps in order. ThreadStep and the
 * two driver pointers are the shared state from which progress is read. Termination acts as a
 * request for no driver, so the loop ends only once the driver has been given up.
 */
#include "core/radio/com_drv_thread.h"

#include <chrono>

#include "core/model/program_context.h"

namespace {

constexpr uintptr_t kStepMask = 0xFF;
constexpr uint16_t kDefaultSleep = 5;
constexpr uint32_t kIdleSleepFactor = 10;
constexpr uint32_t kFailedSleepMs = 100;
constexpr int32_t kWaitChecks = 100;
constexpr uint32_t kWaitStepMs = 10;

}  // namespace

TRF868ComDrvThread::TRF868ComDrvThread(Start start) : manual_(start == Start::Manual) {
    if (!manual_) thread_ = std::thread([this] { Execute(); });
}

TRF868ComDrvThread::~TRF868ComDrvThread() {
    // The owner clears the driver before; a running thread still unlocks what is left.
    WaitFor();
}

void TRF868ComDrvThread::Terminate() { terminated_.store(true, std::memory_order_release); }

void TRF868ComDrvThread::WaitFor() {
    // Joining without this would never return, as the loop ends only on termination.
    Terminate();
    if (thread_.joinable()) thread_.join();
}

void TRF868ComDrvThread::SetThreadStep(uintptr_t step) {
    const uintptr_t current = ThreadStep.load(std::memory_order_relaxed);
    // The low byte is the step and the rest counts cycles: 0x0305 with step 0x40 becomes 0x0340.
    // Load and store are separate, so only one thread may write it.
    ThreadStep.store((current & ~kStepMask) | step, std::memory_order_release);
}

void TRF868ComDrvThread::Sleep(uint32_t ms) {
    if (!manual_) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int32_t TRF868ComDrvThread::GetThreadState() const {
    const uintptr_t step = ThreadStep.load(std::memory_order_acquire);
    TRF868ComDrv* active = ActiveDriver.load(std::memory_order_acquire);
    // -2 needs a low byte of 0 with cycles counted, which Execute leaves at its very end; until
    // then the state is -1.
    if (Terminated()) return (active == nullptr && (step & kStepMask) == 0 && step != 0) ? -2 : -1;
    if (step == 0 || step == 1) return 0;
    if (active != NewActiveDriver.load(std::memory_order_acquire)) return 2;
    return active == nullptr ? 1 : 3;
}

// Waits through up to 100 pumps of 10 ms. On false the request still stands and may be met later.
// Null never gives true, as state 3 needs a driver.
bool TRF868ComDrvThread::SetDriver(TRF868ComDrv* nDriver) {
    NewActiveDriver.store(nDriver, std::memory_order_release);
    for (int32_t i = 0; i < kWaitChecks; ++i) {
        Ctx().pumpPort().PumpFor(kWaitStepMs);
        if (GetThreadState() == 3 && GetActiveDriver() == nDriver) return true;
    }
    return false;
}

// Until this returns true the thread may still be using the driver, so the driver must stay alive.
bool TRF868ComDrvThread::ClearDriver() {
    NewActiveDriver.store(nullptr, std::memory_order_release);
    for (int32_t i = 0; i < kWaitChecks; ++i) {
        if (GetThreadState() == 1) return true;
        Ctx().pumpPort().PumpFor(kWaitStepMs);
    }
    return false;
}

TRF868ComDrv* TRF868ComDrvThread::GetActiveDriver() const {
    if (Terminated()) return nullptr;
    return ActiveDriver.load(std::memory_order_acquire);
}

bool TRF868ComDrvThread::IsActive() const { return GetThreadState() == 2; }

void TRF868ComDrvThread::StartUp() {
    started_ = true;
    ThreadStep.store(1, std::memory_order_release);
    SleepTime = kDefaultSleep;
    carriedSleep_ = 0;
}

void TRF868ComDrvThread::Execute() {
    StartUp();
    do {
        Cycle();
    } while (!(Terminated() && ActiveDriver.load() == nullptr));
    SetThreadStep(0);
}

void TRF868ComDrvThread::ChangeDriver() {
    TRF868ComDrv* wanted = NewActiveDriver.load(std::memory_order_acquire);
    if (TRF868ComDrv* old = ActiveDriver.load(); old != nullptr) {
        SetThreadStep(2);
        try {
            old->DrvUnlock();
        } catch (...) {
            // An unlock that fails still gives the driver up.
        }
        old->SetPauseHandler(nullptr);
        ActiveDriver.store(nullptr, std::memory_order_release);
    }
    if (wanted == nullptr) return;
    SetThreadStep(3);
    // Set before locking and removed after unlocking, so both can pause.
    wanted->SetPauseHandler([this](uint32_t ms) { Sleep(ms); });
    try {
        wanted->DrvLock();
    } catch (...) {
        // The request stays posted, so the next cycle tries the lock again, by default after an
        // idle sleep of 5 * 10 = 50 ms.
        wanted->SetPauseHandler(nullptr);
        return;
    }
    ActiveDriver.store(wanted, std::memory_order_release);
}

uint32_t TRF868ComDrvThread::RunCycle() { return manual_ ? Cycle() : 0; }

uint32_t TRF868ComDrvThread::Cycle() {
    if (!started_) StartUp();
    ThreadStep.fetch_add(256, std::memory_order_acq_rel);
    // Done before the comparison, so a terminated thread unlocks its driver in this same cycle.
    if (Terminated()) NewActiveDriver.store(nullptr, std::memory_order_release);
    if (ActiveDriver.load() != NewActiveDriver.load(std::memory_order_acquire)) ChangeDriver();
    TRF868ComDrv* driver = ActiveDriver.load();
    if (driver == nullptr) {
        SetThreadStep(0x10);
        if (SleepTime == 0) SleepTime = kDefaultSleep;
        const uint32_t idle = SleepTime * kIdleSleepFactor;
        Sleep(idle);
        SetThreadStep(0x1F);
        return idle;
    }
    carriedSleep_ = DriverCycle(*driver);
    SetThreadStep(0xFF);
    return carriedSleep_;
}

uint32_t TRF868ComDrvThread::DriverCycle(TRF868ComDrv& driver) {
    // Each step has its own guard: an error ends only that step.
    auto guarded = [&](uintptr_t step, auto&& action) {
        SetThreadStep(step);
        try {
            action();
        } catch (...) {
        }
    };
    guarded(0x20, [&] { driver.DrvWakeUpProcess(carriedSleep_); });
    guarded(0x30, [&] { driver.DrvRxProcess(); });
    guarded(0x40, [&] { driver.DrvDataProcess(); });
    guarded(0x50, [&] { driver.DrvTxProcess(); });
    // Stays false if the request throws, which skips the sync step.
    bool sync = false;
    guarded(0x90, [&] { sync = driver.DrvSyncRequest(); });
    if (sync) guarded(0x91, [&] { driver.DrvSyncProcess(); });
    SetThreadStep(0xF0);
    uint32_t sleep = 0;
    try {
        sleep = driver.DrvSleepProcess(SleepTime);
    } catch (...) {
        SetThreadStep(0xFE);
        Sleep(kFailedSleepMs);
        return kFailedSleepMs;
    }
    SetThreadStep(0xF1);
    // At least 1 ms, so that the loop does not spin without a pause.
    if (sleep == 0) sleep = 1;
    Sleep(sleep);
    return sleep;
}
