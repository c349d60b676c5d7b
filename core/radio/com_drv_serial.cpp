/*
 * Runs the radio driver's frame protocol over a serial port. Setup text is parsed into port, speed
 * and device, from which the port is opened; received bytes are then collected in RxBuf, and the
 * base class's built frames are written byte by byte. The port object exists only between a
 * successful open and the close, and its presence decides whether reading and writing do any work.
 * The parsed setup has its own mutex, apart from the lock on the shared record.
 */
#include "core/radio/com_drv_serial.h"

#include <stdexcept>

#include "core/model/program_context.h"
#include "core/radio/com_drv_transport.h"
#include "core/radio/drv_setup_string.h"

using namespace com_drv_transport;

TRF868ComDrvSerial::TRF868ComDrvSerial(TRF868ComDrvData* aDrvData, int32_t nDrvIndex)
    : TRF868ComDrv(aDrvData, nDrvIndex) {}

TRF868ComDrvSerial::~TRF868ComDrvSerial() {
    // FreeInterface still uses DrvData, so the shared record must outlive the driver.
    if (ComPort) FreeInterface();
}

int32_t TRF868ComDrvSerial::Port() const {
    std::lock_guard lock(setupMutex_);
    return port_;
}

uint16_t TRF868ComDrvSerial::UserComSpeed() const {
    std::lock_guard lock(setupMutex_);
    return userComSpeed_;
}

std::string TRF868ComDrvSerial::Device() const {
    std::lock_guard lock(setupMutex_);
    return device_;
}

void TRF868ComDrvSerial::DrvLock() {
    TRF868ComDrv::DrvLock();
    SetStep(2);
    DrvData->DrvType = 1;
    SetStep(7);
}

void TRF868ComDrvSerial::DrvUnlock() {
    SetStep(8);
    // The port is closed before the base class unlocks, the reverse of the order in DrvLock.
    CloseWithState(*this);
    SetStep(9);
    TRF868ComDrv::DrvUnlock();
}

void TRF868ComDrvSerial::DrvWakeUpProcess(uint32_t lastSleepTime) {
    TRF868ComDrv::DrvWakeUpProcess(lastSleepTime);
    WakeUpRequests(*this, ComPort != nullptr);
}

void TRF868ComDrvSerial::DrvRxProcess() {
    TRF868ComDrv::DrvRxProcess();
    if (!Working() || !ComPort) return;
    SetStep(65);
    SetStep(66);
    std::string& buf = DrvData->RxBuf;
    // At the limit reading stops and the remaining bytes stay queued in the port.
    while (buf.size() < kRxBufLimit && ComPort->InQueue() > 0) {
        uint8_t byte = 0;
        if (!ComPort->ReadByte(byte)) {
            DrvPause(kErrorPauseMs);
            SetStep(78);
            break;
        }
        SetStep(67);
        // A byte 0 would end the text in the frame log and the status views.
        if (byte == 0) buf += "^0";
        else buf += static_cast<char>(byte);
    }
    // A port whose device is gone is lost at once: the reopen rule takes over (closed, opened once
    // more, then given up with -5) instead of waiting for the slot time-out.
    if (buf.size() < kRxBufLimit && ComPort->InQueue() == 0 && ComPort->Lost() && !DrvData->GoClose) DelayToReopen();
    SetStep(79);
}

void TRF868ComDrvSerial::DrvDataProcess() {
    TRF868ComDrv::DrvDataProcess();
    SetStep(104);
    SetStep(111);
}

void TRF868ComDrvSerial::DrvTxProcess() {
    TRF868ComDrv::DrvTxProcess();
    SetStep(113);
    TxFramesProcess();
    SetStep(127);
}

void TRF868ComDrvSerial::DrvSyncProcess() {
    TRF868ComDrv::DrvSyncProcess();
    SetStep(177);
    SetStep(191);
}

uint32_t TRF868ComDrvSerial::DrvSleepProcess(uint32_t SleepTime) {
    TRF868ComDrv::DrvSleepProcess(SleepTime);
    SetStep(225);
    SetStep(239);
    return SleepTime;
}

int32_t TRF868ComDrvSerial::VerifyDrvSetup() {
    if (!DrvData) return 0;
    std::string text;
    {
        // The text is copied and this lock released before setupMutex_ is taken, so the two are
        // not held together here.
        std::lock_guard lock(DrvData->FrameLock);
        text = DrvData->DrvSetupString;
    }
    const TSerialSetup setup = ParseSerialSetup(text);
    if (setup.result == 0) return 0;
    // The filler is stored even when the setup is then rejected with a negative result; port,
    // speed and device keep their old values in that case.
    DrvData->AddFillers = setup.fillers;
    if (setup.result < 0) return setup.result;
    std::lock_guard lock(setupMutex_);
    port_ = setup.result;
    userComSpeed_ = setup.speed;
    device_ = setup.device;
    return setup.result;
}

// 0 without a port, which makes SendToInterface return -1 before it touches the slot.
uintptr_t TRF868ComDrvSerial::GetInterfaceAddress() { return reinterpret_cast<uintptr_t>(ComPort.get()); }

int32_t TRF868ComDrvSerial::CreateInterface() {
    SetStep(48);
    if (ComPort) FreeInterface();
    SetStep(49);
    const int32_t port = VerifyDrvSetup();
    if (port <= 0) {
        SetNewDrvState(dstError, -1);
        SetStep(56);
        return -1;
    }
    SetStep(50);
    SetNewDrvState(dstOpening, 0);
    DrvData->TxLatencyHWMax = 55;
    SetTxLatency(0);
    try {
        ComPort = std::make_unique<TSerial>(Device(), UserComSpeed());
        ComPort->SetStopBits(2);
        ComPort->ClearInBuffer();
        ComPort->ClearOutBuffer();
        // A pseudo-terminal has no modem lines; the port works without them.
        ComPort->SetRTS(true);
    } catch (const std::exception&) {
        SetStep(61);
        // A failure while opening or configuring ends here: -2 on a normal open, -5 when the
        // reopen rule was trying again. The reset below drops a port that was opened but not fully
        // configured.
        const int32_t err = SetNewDrvState(dstError, DrvData->GoReopen ? -5 : -2);
        ComPort.reset();
        DrvPause(kErrorPauseMs);
        SetStep(62);
        return err;
    }
    SetStep(51);
    return port;
}

int32_t TRF868ComDrvSerial::FreeInterface() {
    SetStep(32);
    // A second call finds no port and returns 0 without touching the state.
    if (!ComPort) return 0;
    SetStep(33);
    // The error code is passed on unchanged, so the reason for the close survives it.
    SetNewDrvState(dstClosing, DrvData->ErrCode);
    ComPort->SetRTS(false);
    ComPort->ClearInBuffer();
    ComPort->ClearOutBuffer();
    SetStep(35);
    ComPort.reset();
    SetStep(36);
    return Port();
}

int32_t TRF868ComDrvSerial::TransferFrame(const std::string& text) {
    if (!ComPort) throw std::runtime_error("port closed");
    int32_t written = 0;
    for (char c : text) {
        // A failed byte ends the frame, and the count so far is returned: if the fourth byte
        // fails, the result is 3 and SendToInterface logs just those three.
        if (!ComPort->WriteByte(static_cast<uint8_t>(c))) {
            DrvPause(kErrorPauseMs);
            break;
        }
        ++written;
    }
    return written;
}
