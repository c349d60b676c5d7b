/*
 * Exchanges radio frames over one TCP connection and manages the link state, the pipe, that
 * decides whether they may pass. The driver thread connects and queues a state question; from then
 * on its steps read bytes, check for late answers and send. Answers come back through
 * ProcessDrvFrame and choose the next question and its time. PipeControl carries this exchange and
 * is shared by the receive, time-out and send steps. Once connected, failures are signalled
 * through DrvData as an error code or a request to close or reopen, not by dropping the socket on
 * the spot.
 */
#include "core/radio/com_drv_tcp_ip.h"

#include <cstdio>
#include <stdexcept>

#include "core/model/program_context.h"
#include "core/radio/com_drv_transport.h"
#include "core/radio/drv_setup_string.h"

using namespace com_drv_transport;

namespace {

constexpr uint32_t kTcpReplyTimeout = 3000;
constexpr uint32_t kWaitRepeatMs = 100;
constexpr uint32_t kKeepAliveMs = 10000;
constexpr int32_t kPipeLostAfter = 3;
// Lower than kPipeLostAfter, so radio frames are held from the second send of a question on,
// before the third one's time-out gives the pipe up.
constexpr int32_t kPipeHoldDataAfter = 2;
constexpr uint32_t kWriteTimeoutMs = 1000;
const std::string kAskPipe = ":T0\r";
const std::string kPipeOn = ":T2\r";
const std::string kReceipt = ":T3\r";

// Pipe out states.
constexpr int32_t kPipeIdle = 0;
constexpr int32_t kPipeQueued = 1;
constexpr int32_t kPipeSent = 2;

// The signed difference keeps the order right when the millisecond counter wraps: now 5 against
// 0xFFFFFFFB gives 10, hence later. Equal times are not later, and gaps must stay below 2^31 ms.
bool Later(uint32_t now, uint32_t than) { return static_cast<int32_t>(now - than) > 0; }

}  // namespace

TRF868ComDrvTcpIp::TRF868ComDrvTcpIp(TRF868ComDrvData* aDrvData, int32_t nDrvIndex)
    : TRF868ComDrv(aDrvData, nDrvIndex) {
    PipeControl.InFrameState = kPipeInit;
    PipeControl.ControlFrame = 0;
}

TRF868ComDrvTcpIp::~TRF868ComDrvTcpIp() {
    if (IdTCPClient) FreeInterface();
}

int32_t TRF868ComDrvTcpIp::Port() const {
    std::lock_guard lock(setupMutex_);
    return port_;
}

std::string TRF868ComDrvTcpIp::HostIP() const {
    std::lock_guard lock(setupMutex_);
    return hostIP_;
}

uint16_t TRF868ComDrvTcpIp::T3AckTimeLimit() const {
    std::lock_guard lock(setupMutex_);
    return t3AckTimeLimit_;
}

void TRF868ComDrvTcpIp::SetPipeState(int32_t state) {
    PipeControl.InFrameLastChange = Now();
    PipeControl.InFrameState.store(state, std::memory_order_release);
}

std::string TRF868ComDrvTcpIp::GetPipeStateString(int32_t aPipeState) const {
    const int32_t state = aPipeState == -99 ? GetPipeState() : aPipeState;
    if (state == kPipeInit) return "-- INIT";
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(state) & 0xFF);
    switch (state) {
        case kPipeOff: return std::string(hex) + " OFF ";
        case kPipeDisabled: return std::string(hex) + " DISABLED";
        case kPipeWait: return std::string(hex) + " WAIT";
        case kPipeRun: return std::string(hex) + " RUN ";
        default: return std::string(hex) + " ??? ";
    }
}

// ---- pipe ---------------------------------------------------------------------------

void TRF868ComDrvTcpIp::QueuePipeFrame(const std::string& frame, uint32_t at) {
    PipeControl.OutFrameData = frame;
    // A new question starts with a full set of tries; `at` is the time after which it may go out.
    PipeControl.OutFrameCounter = 0;
    PipeControl.OutFrameLastChange = at;
    PipeControl.OutFrameState = kPipeQueued;
}

// An answer ends the wait for the current question and then picks the next step. State 0xA5, for
// instance, queues the next question 10000 ms ahead, which serves as the keep-alive.
void TRF868ComDrvTcpIp::HandlePipeAnswer(int32_t state) {
    const uint32_t now = Now();
    PipeControl.OutFrameState = kPipeIdle;
    PipeControl.OutFrameCounter = 0;
    PipeControl.OutFrameLastChange = now;
    SetPipeState(state);
    switch (state) {
        case kPipeOff: QueuePipeFrame(kPipeOn, now); break;
        case kPipeDisabled:
            DrvData->ErrCode = -4;
            DrvData->GoClose = true;
            break;
        case kPipeWait: QueuePipeFrame(kAskPipe, now + kWaitRepeatMs); break;
        case kPipeRun: QueuePipeFrame(kAskPipe, now + kKeepAliveMs); break;
        default:
            DrvData->ErrCode = -5;
            DrvData->GoClose = true;
            break;
    }
}

void TRF868ComDrvTcpIp::ProcessDrvFrame(std::string& frame, int32_t& length) {
    const int32_t valid = ValidateFrame(frame, length);
    if (valid == -4 || valid == -3 || valid == -2) return;
    if (frame[1] == 'T') {
        if (valid != 0 || length < 9) return;
        // For a frame beginning :T00A5 the first pair is 0 and the second gives state 0xA5. With
        // any other first pair the frame is dropped without effect.
        const int32_t first = HexPairValue(frame, 2);
        const int32_t state = HexPairValue(frame, 4);
        if (first == 0 && state >= 0) HandlePipeAnswer(state);
    } else if (GetPipeState() == kPipeRun) {
        // Only a running pipe leaves the frame for further handling; in any other state radio
        // frames are emptied below, as pipe answers are.
        return;
    }
    frame.clear();
    length = 0;
}

void TRF868ComDrvTcpIp::PipeAnswerTimeOut() {
    if (PipeControl.OutFrameState != kPipeSent) return;
    if (Now() - PipeControl.OutFrameLastChange <= PipeControl.OutFrameRxTime) return;
    if (PipeControl.OutFrameCounter >= kPipeLostAfter) {
        SetPipeState(kPipeInit);
        PipeControl.OutFrameState = kPipeIdle;
        // During identification the open request is withdrawn too and the code is -3; a later loss
        // gives -5.
        if (DrvState() == dstIdentifying) {
            DrvData->ErrCode = -3;
            DrvData->GoOpen = false;
        } else {
            DrvData->ErrCode = -5;
        }
        DrvData->GoClose = true;
        return;
    }
    // Counter and send time stay as they are, so the repeat is due at once and DrvTxProcess, which
    // runs after this step, can send it in the same cycle. The pipe is lost when the third send
    // times out.
    PipeControl.OutFrameState = kPipeQueued;
}

// ---- driver steps -------------------------------------------------------------------

void TRF868ComDrvTcpIp::DrvLock() {
    TRF868ComDrv::DrvLock();
    SetStep(2);
    DrvData->DrvType = 2;
    SetStep(7);
}

void TRF868ComDrvTcpIp::DrvUnlock() {
    SetStep(8);
    CloseWithState(*this);
    SetStep(9);
    TRF868ComDrv::DrvUnlock();
}

void TRF868ComDrvTcpIp::DrvWakeUpProcess(uint32_t lastSleepTime) {
    TRF868ComDrv::DrvWakeUpProcess(lastSleepTime);
    WakeUpRequests(*this, IdTCPClient != nullptr);
}

void TRF868ComDrvTcpIp::DrvRxProcess() {
    TRF868ComDrv::DrvRxProcess();
    if (!Working() || !IdTCPClient) return;
    SetStep(65);
    SetStep(66);
    std::string& buf = DrvData->RxBuf;
    // Available is asked first so that an idle line does not cost the read time-out. What exceeds
    // the limit waits in the socket for a later cycle.
    while (buf.size() < kRxBufLimit && IdTCPClient->Available() > 0) {
        uint8_t byte = 0;
        if (!IdTCPClient->ReadByte(byte, kReadTimeoutMs)) break;
        SetStep(67);
        // A zero byte is kept as the two characters ^0, so the buffer can end one character above
        // the limit.
        if (byte == 0) buf += "^0";
        else buf += static_cast<char>(byte);
    }
    // Everything the peer sent is read: a closed connection is noticed now, not by a time-out.
    if (IdTCPClient->Available() == 0) ConnectionUp();
    SetStep(79);
}

void TRF868ComDrvTcpIp::DrvDataProcess() {
    TRF868ComDrv::DrvDataProcess();
    SetStep(104);
    // Without a connection there is no pipe whose answer could be late.
    if (IdTCPClient) PipeAnswerTimeOut();
    SetStep(111);
}

void TRF868ComDrvTcpIp::DrvTxProcess() {
    TRF868ComDrv::DrvTxProcess();
    if (!Working()) return;
    auto noteWrite = [&](int32_t written) {
        // A successful write clears the count of received frames, so no separate receipt is raised
        // for them.
        if (written > 0) DrvData->RxFrameCount = 0;
        return written;
    };
    if (PipeControl.OutFrameState == kPipeQueued && Later(Now(), PipeControl.OutFrameLastChange)) {
        SetStep(120);
        if (PipeControl.OutFrameData.empty()) PipeControl.OutFrameData = kAskPipe;
        SetStep(121);
        noteWrite(SendToInterface(kPipeSlot, false));
    }
    SetStep(114);
    if (const int32_t ctrl = GetTxCtrlSlot(); ctrl > 0) {
        SetStep(115);
        noteWrite(SendToInterface(ctrl, true));
    }
    SetStep(116);
    if (const int32_t data = GetTxDataSlot(0); data > 0) {
        SetStep(117);
        if (noteWrite(SendToInterface(data, false)) < 0)
            DrvData->FramesBuff[static_cast<size_t>(data)].OutFrameCounter.fetch_sub(1);
    }
    // A receipt raised below goes out in a later cycle at the earliest, and only if no other frame
    // was sent meanwhile, because TransferFrame withdraws it.
    if (PipeControl.ControlFrame == '3') {
        SetStep(122);
        SetStep(123);
        noteWrite(SendToInterface(kPipeSlot, true));
    } else if (DrvState() == dstOpened && DrvData->RxFrameCount > 0 &&
               GetTxLatency(6) < T3AckTimeLimit()) {
        PipeControl.ControlFrame = '3';
    }
    SetStep(127);
}

void TRF868ComDrvTcpIp::DrvSyncProcess() {
    TRF868ComDrv::DrvSyncProcess();
    SetStep(177);
    SetStep(191);
}

uint32_t TRF868ComDrvTcpIp::DrvSleepProcess(uint32_t SleepTime) {
    TRF868ComDrv::DrvSleepProcess(SleepTime);
    SetStep(225);
    SetStep(239);
    return SleepTime;
}

int32_t TRF868ComDrvTcpIp::VerifyDrvSetup() {
    if (!DrvData) return 0;
    std::string text;
    {
        std::lock_guard lock(DrvData->FrameLock);
        // Copied under the lock and parsed outside it. FrameLock and setupMutex_ are not held
        // together here, so they need no lock order.
        text = DrvData->DrvSetupString;
    }
    const TTcpSetup setup = ParseTcpSetup(text);
    if (setup.result == 0) return 0;
    // A rejected TCP string still changes the fillers, while port, host and receipt limit keep
    // their earlier values.
    DrvData->AddFillers = setup.fillers;
    if (setup.result < 0) return setup.result;
    std::lock_guard lock(setupMutex_);
    port_ = setup.port;
    hostIP_ = setup.host;
    t3AckTimeLimit_ = setup.t3AckTimeLimit;
    return setup.result;
}

uintptr_t TRF868ComDrvTcpIp::GetInterfaceAddress() { return reinterpret_cast<uintptr_t>(IdTCPClient.get()); }

int32_t TRF868ComDrvTcpIp::CreateInterface() {
    SetStep(48);
    if (IdTCPClient) FreeInterface();
    SetStep(49);
    const int32_t port = VerifyDrvSetup();
    if (port <= 0) {
        SetNewDrvState(dstError, -1);
        SetStep(56);
        return -1;
    }
    SetStep(50);
    SetNewDrvState(dstOpening, 0);
    DrvData->TxLatencyHWMax = kTcpReplyTimeout;
    SetTxLatency(0);
    IdTCPClient = std::make_unique<TcpSocket>();
    PipeReadStateLost = 0;
    SetPipeState(kPipeInit);
    PipeControl.ControlFrame = 0;
    // The pipe is reset and the first question queued before connecting, so it is due as soon as
    // the connection stands.
    QueuePipeFrame(kAskPipe, Now());
    DrvData->OpenFailure = kOpenFailNone;
    if (!IdTCPClient->Connect(HostIP(), static_cast<uint16_t>(port), kConnectTimeoutMs)) {
        SetStep(61);
        // The reason for the failure is read from the socket before that is released. A failed
        // reopen reports -5, a failed first open -2.
        DrvData->OpenFailure = IdTCPClient->Refused() ? kOpenFailRefused : kOpenFailNoAnswer;
        const int32_t err = SetNewDrvState(dstError, DrvData->GoReopen ? -5 : -2);
        IdTCPClient.reset();
        DrvPause(kErrorPauseMs);
        SetStep(62);
        return err;
    }
    SetStep(51);
    return port;
}

int32_t TRF868ComDrvTcpIp::FreeInterface() {
    SetStep(32);
    if (!IdTCPClient) return 0;
    SetStep(33);
    SetNewDrvState(dstClosing, DrvData->ErrCode);
    SetStep(35);
    IdTCPClient.reset();
    SetStep(36);
    return Port();
}

// A connection the peer reset or closed is lost at once: the reopen rule takes over (closed,
// opened once more, then given up with -5) instead of waiting for the pipe's answer time-out.
bool TRF868ComDrvTcpIp::ConnectionUp() {
    if (IdTCPClient->Connected()) return true;
    if (!DrvData->GoClose) DelayToReopen();
    return false;
}

int32_t TRF868ComDrvTcpIp::SendToInterface(int32_t slot, bool control) {
    if (!IdTCPClient || !ConnectionUp()) return -1;
    if (slot >= 1 && slot <= kFrameSlotCount) {
        // 0 means held, not failed. Only the frame slots wait for RUN; pipe frames pass in any
        // state, otherwise RUN could never be reached.
        if (GetPipeState() != kPipeRun || PipeControl.OutFrameCounter >= kPipeHoldDataAfter) return 0;
        return TRF868ComDrv::SendToInterface(slot, control);
    }
    if (slot != kPipeSlot) return -1;
    SetStep(148);
    return WritePipeFrame(control);
}

int32_t TRF868ComDrvTcpIp::WritePipeFrame(bool control) {
    std::string frame;
    if (control) {
        SetStep(150);
        PipeControl.ControlRqTime = 0.0;
        PipeControl.ControlFrame = 0;
        frame = kReceipt;
    } else {
        SetStep(149);
        // Marked as sent before the write: if the write throws, the answer time-out still runs and
        // decides between a repeat and giving up.
        PipeControl.OutFrameState = kPipeSent;
        PipeControl.OutFrameLastChange = Now();
        PipeControl.OutFrameCounter.fetch_add(1);
        PipeControl.OutFrameRxTime = GetTxLatency(5);
        frame = PipeControl.OutFrameData;
    }
    SetStep(152);
    int32_t written = 0;
    try {
        written = TransferFrame(frame);
    } catch (const std::exception&) {
        DrvPause(kErrorPauseMs);
        SetStep(158);
        return -1003;
    }
    SetStep(153);
    if (written > 0) AddComLog(true, frame);
    SetStep(159);
    return written;
}

int32_t TRF868ComDrvTcpIp::TransferFrame(const std::string& text) {
    if (PipeControl.ControlFrame == '3') PipeControl.ControlFrame = 0;
    // A missing socket and a failed write both throw; WritePipeFrame turns this into -1003.
    if (!IdTCPClient || !IdTCPClient->Write(text, kWriteTimeoutMs)) throw std::runtime_error("write failed");
    return static_cast<int32_t>(text.size());
}
