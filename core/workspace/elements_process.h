#pragma once
#include <cstdint>

#include "core/workspace/window_timer.h"

class TRF868ComKernel;
class TTOLKElement;
class TTOLKKernel;

// What the element-processing tick asks of the session kernel and the transceiver.
class IElementsProcessKernel {
public:
    virtual ~IElementsProcessKernel() = default;
    // The first device of the project's list.
    virtual TTOLKElement* PrvniPrvek() const = 0;
    // The device the session kernel works with now, null when it is idle.
    virtual TTOLKElement* GetLastPrvek() const = 0;
    // The device's combined transfer state; with autoLogin an idle kernel logs into a
    // device with pending work.
    virtual int32_t GetElementState(TTOLKElement* device, bool autoLogin) = 0;
    // The transceiver is open.
    virtual bool Opened() = 0;
};

// The program's session kernel and transceiver.
class TKernelElementsProcess final : public IElementsProcessKernel {
public:
    TKernelElementsProcess(TTOLKKernel& session, TRF868ComKernel& transceiver)
        : session_(session), transceiver_(transceiver) {}
    TTOLKElement* PrvniPrvek() const override;
    TTOLKElement* GetLastPrvek() const override;
    int32_t GetElementState(TTOLKElement* device, bool autoLogin) override;
    bool Opened() override;

private:
    TTOLKKernel& session_;
    TRF868ComKernel& transceiver_;
};

// One tick of the element-processing timer: hands the session kernel the first device with
// pending work (transmit-only devices are skipped; auto-login only for real project devices
// while the transceiver is open). A tick that re-enters while one is still running (from a
// nested event loop) only counts the timer's Tag down, so a second walk starts only after 100
// such ticks.
void ElementsProcessTick(TWindowTimer& timer, IElementsProcessKernel& kernel);

// Whether the session kernel works with a device now, or the tick would still hand it one: a
// project device (not transmit-only, its sessions not refused) with read or write work left.
// False while the transceiver is closed and the kernel idle.
bool ElementsWorkPending(IElementsProcessKernel& kernel);

// Whether work is left that the session kernel goes on with once the transceiver is open: a
// device in its session, or a project device (not transmit-only, its sessions not refused)
// with read or write work left; whether the transceiver is open or not.
bool ElementsWorkLeft(IElementsProcessKernel& kernel);
