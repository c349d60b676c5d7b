#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/platform/tcp_socket.h"
#include "core/radio/com_drv.h"

// Pipe states of the TCP transceiver link.
inline constexpr int32_t kPipeInit = -1;
inline constexpr int32_t kPipeOff = 0;
inline constexpr int32_t kPipeDisabled = 0x50;
inline constexpr int32_t kPipeWait = 0xA0;
inline constexpr int32_t kPipeRun = 0xA5;
// The slot number under which pipe-control frames are written.
inline constexpr int32_t kPipeSlot = 100;

// The transceiver of a network interface, reached over one TCP connection (the pipe) that
// carries the same frames as a serial line. The pipe itself is managed with frames of type
// 'T': the program asks for the pipe state (":T0"), answers OFF with ":T2", keeps the pipe
// alive every 10 s and confirms received data with ":T3". Data frames flow only while the
// pipe is RUN. Its steps run on the driver thread.
class TRF868ComDrvTcpIp final : public TRF868ComDrv {
public:
    TRF868ComDrvTcpIp(TRF868ComDrvData* aDrvData, int32_t nDrvIndex = 2);
    ~TRF868ComDrvTcpIp() override;

    void ProcessDrvFrame(std::string& frame, int32_t& length) override;
    void DrvLock() override;
    void DrvUnlock() override;
    void DrvWakeUpProcess(uint32_t lastSleepTime) override;
    void DrvRxProcess() override;
    void DrvDataProcess() override;
    void DrvTxProcess() override;
    bool DrvSyncRequest() override { return false; }
    void DrvSyncProcess() override;
    uint32_t DrvSleepProcess(uint32_t SleepTime) override;
    // The TCP port when the setup string is accepted; 0 for a string not beginning with
    // "TCP "; -2 host of 6 characters or fewer; -3 bad port; -4 receipt latency limit 0.
    int32_t VerifyDrvSetup() override;
    uintptr_t GetInterfaceAddress() override;
    int32_t CreateInterface() override;
    int32_t FreeInterface() override;
    int32_t TransferFrame(const std::string& text) override;

    // Writes a data or control frame of slot 1..7, or a pipe-control frame (kPipeSlot).
    int32_t SendToInterface(int32_t slot, bool control);

    int32_t GetPipeState() const { return PipeControl.InFrameState.load(std::memory_order_acquire); }
    void SetPipeState(int32_t state);
    // -99 for the current state.
    std::string GetPipeStateString(int32_t aPipeState = -99) const;

    std::unique_ptr<TcpSocket> IdTCPClient;
    // The pipe: the frame to send, its send state and unanswered count, the pipe state.
    Z9Frame PipeControl;
    int32_t PipeReadStateLost = 0;
    int32_t Port() const;
    std::string HostIP() const;
    uint16_t T3AckTimeLimit() const;

    // How long a connect may take; the read time-out of one byte.
    static constexpr uint32_t kConnectTimeoutMs = 10000;
    static constexpr uint32_t kReadTimeoutMs = 20;

private:
    void HandlePipeAnswer(int32_t state);
    void QueuePipeFrame(const std::string& frame, uint32_t at);
    void PipeAnswerTimeOut();
    int32_t WritePipeFrame(bool control);
    int32_t WriteToClient(const std::string& frame);
    bool ConnectionUp();

    mutable std::mutex setupMutex_;
    int32_t port_ = 9500;
    std::string hostIP_;
    uint16_t t3AckTimeLimit_ = 50;
};
