#pragma once
#include <cstdint>

#include "core/model/program_context.h"
#include "core/radio/com_drv.h"

// What the serial and TCP transports share beyond the driver base: the close and open
// requests of the wake-up step and the closing state.
namespace com_drv_transport {

inline constexpr uint32_t kErrorPauseMs = 100;
inline constexpr size_t kRxBufLimit = 254;

// Frees the connection and leaves dstError with a negative ErrCode, else dstClosed with 0.
template <typename Driver>
void CloseWithState(Driver& drv) {
    drv.FreeInterface();
    const int32_t err = drv.DrvData->ErrCode;
    if (err < 0) drv.SetNewDrvState(dstError, err);
    else drv.SetNewDrvState(dstClosed, 0);
}

// The close request, then the open request (a connection that is still there is closed
// first and opened in the next cycle), then the register answers of an identification
// are not kept in slot 1.
template <typename Driver>
void WakeUpRequests(Driver& drv, bool connected) {
    TRF868ComDrvData& d = *drv.DrvData;
    drv.SetStep(17);
    if (d.GoClose.load(std::memory_order_acquire)) {
        drv.SetStep(18);
        if (connected) {
            drv.SetStep(19);
            CloseWithState(drv);
            connected = false;
        }
        d.GoClose = false;
        drv.SetStep(20);
    }
    if (d.GoOpen.load(std::memory_order_acquire)) {
        if (connected) {
            d.GoClose = true;
        } else {
            drv.SetStep(21);
            if (drv.CreateInterface() > 0) {
                drv.SetStep(22);
                d.OpenTime = Ctx().clock().Now();
                TRF868ComDrv::DrvDataInitFrames(&d);
                TRF868ComDrv::DrvDataInitSetBuff(&d, 4);
                drv.SetNewDrvState(dstIdentifying, 0);
            }
        }
        d.GoOpen.store(false, std::memory_order_release);
        drv.SetStep(23);
    }
    if (drv.DrvState() == dstIdentifying) {
        drv.SetStep(24);
        d.FramesBuff[kRegisterSlot].InFrameState.store(kFrameFree, std::memory_order_release);
    }
    drv.SetStep(31);
}

}  // namespace com_drv_transport
