#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/radio/com_drv_data.h"

// Text of a driver step code; with `withHex` prefixed by "$", the whole Loops value in
// eight hex digits and "=".
std::string DrvStepToStr(uint32_t loops, bool withHex);

// Base of the transceiver drivers: the frame protocol, the slots, the register mirror,
// the latency statistics and the frame log, independent of the transport. The transports
// derive from it and add opening, closing, reading bytes and writing frames. The Drv...
// steps run on the driver thread; the packet, state and log operations are called by the
// communication kernel on the user-interface thread.
class TRF868ComDrv {
public:
    TRF868ComDrv(TRF868ComDrvData* aDrvData, int32_t nDrvIndex);
    virtual ~TRF868ComDrv();
    TRF868ComDrv(const TRF868ComDrv&) = delete;
    TRF868ComDrv& operator=(const TRF868ComDrv&) = delete;

    // Transport pre-filter of every split frame; may change or consume it.
    virtual void ProcessDrvFrame(std::string& frame, int32_t& length);
    virtual void DrvLock();
    virtual void DrvUnlock();
    virtual void DrvWakeUpProcess(uint32_t lastSleepTime);
    virtual void DrvRxProcess();
    virtual void DrvDataProcess();
    virtual void DrvTxProcess();
    virtual bool DrvSyncRequest();
    virtual void DrvSyncProcess();
    virtual uint32_t DrvSleepProcess(uint32_t SleepTime);
    virtual int32_t VerifyDrvSetup();
    virtual bool Opened();
    virtual uintptr_t GetInterfaceAddress();

    // Transport operations. CreateInterface makes the connection (result > 0) or fails
    // (negative); FreeInterface closes it. TransferFrame writes the built frame text and
    // returns the characters written (fewer when writing stopped part-way); it may throw.
    virtual int32_t CreateInterface();
    virtual int32_t FreeInterface();
    virtual int32_t TransferFrame(const std::string& text);

    // Kernel side.
    void Init(uint32_t mode);
    static void DrvDataInitFrames(TRF868ComDrvData* pDrvData);
    static void DrvDataInitSetBuff(TRF868ComDrvData* pDrvData, int32_t SetRead);
    int32_t SetNewDrvState(TDRVSTATE nDrvState, int32_t nErrCode);
    TDRVSTATE DrvState() const;
    std::string ActDrvStateStr() const;
    int32_t Open(bool WaitToDrvState);
    int32_t Close(bool WaitToDrvState);
    int32_t SendPacket(int32_t FT, const std::string& ACmd, uint32_t ARxTime, int32_t ATag);
    int32_t SendingState(int32_t FT);
    int32_t GetPacket(int32_t FT, std::string& AMsg, uint32_t& AMsgTime);
    std::string GetStateFramesBuff(int32_t aFT);
    uint32_t GetLastInChangeAge(int32_t aFT);
    TDateTime GetLastRxFrameTime() const;
    uint32_t GetSniffTime() const;
    uint32_t GetTxLatency(int32_t ResultType) const;
    int32_t IsRadioLocked() const;
    int32_t IsSnifferMode();
    bool ReadComLog(std::string& line);

    // Protocol steps (driver thread; public so that transports and tests can drive them).
    int32_t RxAnalyse();
    int32_t ProcessFrame(std::string frame, int32_t length);
    int32_t RxPendingFrames(int32_t slot);
    void SetControlFrame(int32_t slot, char ch);
    int32_t GetTxCtrlSlot();
    int32_t GetTxDataSlot(int32_t n);
    void TxFramesProcess();
    int32_t SendToInterface(int32_t slot, bool control);
    void FramesProcess();
    void DelayToReopen();
    void SetBuffProcess();
    void SetTxLatency(uint32_t d);
    void AddComLog(bool toRF, const std::string& text);

    // Pauses the driver: the driver clock advances by `ms` and, on the thread, the thread
    // sleeps as long.
    void DrvPause(uint32_t ms);
    // What a pause does besides advancing the clock; the driver thread installs a real sleep.
    void SetPauseHandler(std::function<void(uint32_t)> handler) { pauseHandler_ = std::move(handler); }

    void SetStep(uint32_t code);
    uint32_t Now() const;

    std::atomic<bool> FThreadLock{false};
    TRF868ComDrvData* DrvData = nullptr;
    int32_t DrvIndex = 0;
    int32_t Tag = 0;

protected:
    // True in dstIdentifying and dstOpened, where data and transmit steps do their work.
    bool Working() const;
    Z9Frame& Slot(int32_t ft) { return DrvData->FramesBuff[static_cast<size_t>(ft)]; }

private:
    int32_t DispatchLocked(std::string frame, int32_t length);
    int32_t PendingLocked(int32_t slot);
    int32_t TakeControlAnswer(int32_t slot, char ch, int32_t result);
    void UpdateRegisters(const std::string& frame, int32_t length);
    void StoreRegister(int32_t reg, int32_t value);
    void TestIdentification();
    int32_t StoreInSlot(int32_t slot, const std::string& frame, int32_t length);
    void PlaceRegisterFrame(const std::string& payload);
    bool PlaceRegisterWrite();
    void PlaceRegisterRead(bool identifying);
    void EnforceSnifferMode();
    void SlotTimeOut(int32_t slot, uint32_t timeout);
    std::string AgeText(uint32_t change) const;

    std::function<void(uint32_t)> pauseHandler_;
};
