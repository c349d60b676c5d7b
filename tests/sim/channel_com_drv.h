#pragma once
#include <string>
#include <vector>

#include "core/radio/com_drv.h"
#include "tests/sim/byte_channel.h"

// A transceiver driver over an in-memory byte channel that opens, reads and writes the way
// the serial transport does: the setup string "SIM " opens the channel (a channel that is
// not available fails like a missing port), bytes are read one at a time up to 254
// buffered characters with a byte 0 stored as "^0", and each frame is written whole.
class ChannelComDrv final : public TRF868ComDrv {
public:
    ChannelComDrv(TRF868ComDrvData* data, ByteChannel& channel);
    ~ChannelComDrv() override;

    void DrvLock() override;
    void DrvUnlock() override;
    void DrvWakeUpProcess(uint32_t lastSleepTime) override;
    void DrvRxProcess() override;
    void DrvDataProcess() override;
    void DrvTxProcess() override;
    void DrvSyncProcess() override;
    uint32_t DrvSleepProcess(uint32_t SleepTime) override;
    int32_t VerifyDrvSetup() override;
    uintptr_t GetInterfaceAddress() override { return open_ ? 1 : 0; }
    int32_t CreateInterface() override;
    int32_t FreeInterface() override;
    int32_t TransferFrame(const std::string& text) override;

    // Every driver state seen at the end of a step, without repeats (driver thread only).
    std::vector<TDRVSTATE> stateTrail;
    // Number of connections made.
    int opens = 0;

private:
    void CloseWithState();
    void NoteState();

    ByteChannel& channel_;
    bool open_ = false;
};
