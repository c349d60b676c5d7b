#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/platform/serial_port.h"
#include "core/radio/com_drv.h"

// The transceiver on a serial port (a USB adapter, a real port or a pseudo-terminal):
// the "COM " setup string, opening at 57600 (or 19200) baud with 8 data bits, no parity
// and two stop bits, RTS raised; reading bytes into the receive buffer and writing frames
// byte by byte. Its steps run on the driver thread.
class TRF868ComDrvSerial final : public TRF868ComDrv {
public:
    TRF868ComDrvSerial(TRF868ComDrvData* aDrvData, int32_t nDrvIndex = 1);
    ~TRF868ComDrvSerial() override;

    void DrvLock() override;
    void DrvUnlock() override;
    void DrvWakeUpProcess(uint32_t lastSleepTime) override;
    void DrvRxProcess() override;
    void DrvDataProcess() override;
    void DrvTxProcess() override;
    bool DrvSyncRequest() override { return false; }
    void DrvSyncProcess() override;
    uint32_t DrvSleepProcess(uint32_t SleepTime) override;
    // The port number when the setup string is accepted, -2 for a "COM " string without a
    // usable port, 0 for any other string; also sets the filler, the device and the speed.
    int32_t VerifyDrvSetup() override;
    uintptr_t GetInterfaceAddress() override;
    int32_t CreateInterface() override;
    int32_t FreeInterface() override;
    int32_t TransferFrame(const std::string& text) override;

    // The open port, null while closed (driver thread).
    std::unique_ptr<TSerial> ComPort;
    // Read by the kernel's setup helpers; written by VerifyDrvSetup.
    int32_t Port() const;
    uint16_t UserComSpeed() const;
    std::string Device() const;

private:
    mutable std::mutex setupMutex_;
    int32_t port_ = 0;
    uint16_t userComSpeed_ = 57600;
    std::string device_;
};
