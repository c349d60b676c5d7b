/*
 * Runs the transceiver driver's process steps over an in-memory channel. DrvWakeUpProcess acts on
 * the GoClose and GoOpen requests in DrvData, DrvRxProcess fills RxBuf from the channel, and
 * DrvTxProcess runs TxFramesProcess. The open_ flag is the whole connection: CreateInterface sets
 * it, FreeInterface clears it, and neither DrvRxProcess nor TransferFrame moves a byte without it.
 */
#include "tests/sim/channel_com_drv.h"

#include "core/model/program_context.h"

namespace {
constexpr size_t kRxBufLimit = 254;
constexpr uint32_t kErrorPauseMs = 100;
}  // namespace

ChannelComDrv::ChannelComDrv(TRF868ComDrvData* data, ByteChannel& channel)
    : TRF868ComDrv(data, 9), channel_(channel) {}

ChannelComDrv::~ChannelComDrv() {
    if (open_) FreeInterface();
}

void ChannelComDrv::NoteState() {
    const TDRVSTATE state = DrvState();
    // Only changes are stored, but a state that comes back later is added again.
    if (stateTrail.empty() || stateTrail.back() != state) stateTrail.push_back(state);
}

void ChannelComDrv::DrvLock() {
    TRF868ComDrv::DrvLock();
    SetStep(2);
    DrvData->DrvType = 1;
    SetStep(7);
}

void ChannelComDrv::CloseWithState() {
    FreeInterface();
    // Read after FreeInterface, which hands the same code on with dstClosing; a negative one ends
    // in dstError instead of dstClosed.
    const int32_t err = DrvData->ErrCode;
    if (err < 0) SetNewDrvState(dstError, err);
    else SetNewDrvState(dstClosed, 0);
}

void ChannelComDrv::DrvUnlock() {
    SetStep(8);
    CloseWithState();
    SetStep(9);
    TRF868ComDrv::DrvUnlock();
}

void ChannelComDrv::DrvWakeUpProcess(uint32_t lastSleepTime) {
    TRF868ComDrv::DrvWakeUpProcess(lastSleepTime);
    SetStep(17);
    // The close comes before the open, so when both are requested an open channel is closed and
    // opened again in one pass.
    if (DrvData->GoClose) {
        SetStep(18);
        if (open_) {
            SetStep(19);
            CloseWithState();
        }
        DrvData->GoClose = false;
        SetStep(20);
    }
    if (DrvData->GoOpen) {
        if (open_) {
            // An open request on an open channel becomes a close request for the next wake-up.
            // GoOpen is still cleared below, so opening again takes a new request.
            DrvData->GoClose = true;
        } else {
            SetStep(21);
            if (CreateInterface() > 0) {
                SetStep(22);
                DrvData->OpenTime = Ctx().clock().Now();
                DrvDataInitFrames(DrvData);
                DrvDataInitSetBuff(DrvData, 4);
                SetNewDrvState(dstIdentifying, 0);
            }
        }
        DrvData->GoOpen = false;
        SetStep(23);
    }
    if (DrvState() == dstIdentifying) {
        SetStep(24);
        Slot(kRegisterSlot).InFrameState.store(kFrameFree, std::memory_order_release);
    }
    SetStep(31);
    NoteState();
}

void ChannelComDrv::DrvRxProcess() {
    TRF868ComDrv::DrvRxProcess();
    if (!Working() || !open_) return;
    SetStep(65);
    SetStep(66);
    std::string& buf = DrvData->RxBuf;
    char byte = 0;
    // A zero byte takes two characters, so one read at 253 fills the buffer to 255. Bytes beyond
    // the limit stay in the channel for the next call.
    while (buf.size() < kRxBufLimit && channel_.ProgramEnd().ReadByte(byte)) {
        SetStep(67);
        if (byte == 0) buf += "^0";
        else buf += byte;
    }
    SetStep(79);
}

void ChannelComDrv::DrvDataProcess() {
    TRF868ComDrv::DrvDataProcess();
    SetStep(104);
    SetStep(111);
    NoteState();
}

void ChannelComDrv::DrvTxProcess() {
    TRF868ComDrv::DrvTxProcess();
    SetStep(113);
    TxFramesProcess();
    SetStep(127);
}

void ChannelComDrv::DrvSyncProcess() {
    TRF868ComDrv::DrvSyncProcess();
    SetStep(177);
    SetStep(191);
}

uint32_t ChannelComDrv::DrvSleepProcess(uint32_t SleepTime) {
    TRF868ComDrv::DrvSleepProcess(SleepTime);
    SetStep(225);
    SetStep(239);
    return SleepTime;
}

int32_t ChannelComDrv::VerifyDrvSetup() {
    return DrvData->DrvSetupString.rfind("SIM ", 0) == 0 ? 1 : 0;
}

int32_t ChannelComDrv::CreateInterface() {
    SetStep(48);
    if (open_) FreeInterface();
    SetStep(49);
    if (VerifyDrvSetup() <= 0) {
        SetNewDrvState(dstError, -1);
        SetStep(56);
        return -1;
    }
    SetStep(50);
    SetNewDrvState(dstOpening, 0);
    NoteState();
    DrvData->TxLatencyHWMax = 55;
    SetTxLatency(0);
    if (!channel_.Available()) {
        SetStep(61);
        // A channel that is not available gives -5 while GoReopen is set and -2 otherwise; -1
        // above stands for a setup string without the "SIM " prefix.
        const int32_t err = SetNewDrvState(dstError, DrvData->GoReopen ? -5 : -2);
        DrvPause(kErrorPauseMs);
        SetStep(62);
        return err;
    }
    open_ = true;
    ++opens;
    SetStep(51);
    return 1;
}

int32_t ChannelComDrv::FreeInterface() {
    SetStep(32);
    if (!open_) return 0;
    SetStep(33);
    SetNewDrvState(dstClosing, DrvData->ErrCode);
    SetStep(35);
    open_ = false;
    SetStep(36);
    return 1;
}

int32_t ChannelComDrv::TransferFrame(const std::string& text) {
    if (!open_) return -1;
    channel_.ProgramEnd().Write(text);
    return static_cast<int32_t>(text.size());
}
