/*
 * Holds the common part of a radio driver: the calls the program makes and the default steps of
 * the driver loop, which meet in one shared TRF868ComDrvData. SendPacket puts a command into a
 * numbered frame slot and marks it waiting, and GetPacket takes a received one out; FrameLock
 * guards the slot contents while atomic states show whose turn it is. Open and Close only raise
 * request flags and, if asked, watch the driver state for the outcome. Ages and lock times are
 * measured on LockTime, a counter that the wake-up step and DrvPause advance. DrvLock must have
 * run before Open is accepted.
 */
#include "core/radio/com_drv.h"

#include <cstdio>

#include "core/model/program_context.h"

namespace {

// Loops packs two values: the low byte is the step in progress, bits 8 to 23 count the wake-ups.
constexpr uint32_t kStepMask = 0xFF;
constexpr uint32_t kCycleMask = 0xFFFF00;
constexpr uint32_t kMinReplyTimeout = 55;

TDateTime WallNow() { return Ctx().clock().Now(); }

std::string TimeOfDayText(TDateTime t) {
    const CalendarTime c = DateTimeToCalendar(t);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", c.hour, c.minute, c.second);
    return text;
}

const char* SlotStateWord(int32_t state) {
    switch (state) {
        case kFrameFree: return "[FREE]";
        case kFrameWait: return "[WAIT]";
        case kFrameSend: return "[SEND]";
        case kFrameBusy: return "[BUSY]";
        case kFrameLock: return "[LOCK]";
        case kFrameRx: return "[-RX-]";
        case kFrameOff: return "[ OFF]";
        default: return "[????]";
    }
}

bool ValidSlot(int32_t ft) { return ft >= 1 && ft <= kFrameSlotCount; }

// Clears a request only when it still holds what the caller saw, so that a request the
// other thread wrote meanwhile survives.
bool ReplaceRequest(std::atomic<int32_t>& request, int32_t seen, int32_t next) {
    return request.compare_exchange_strong(seen, next, std::memory_order_acq_rel);
}

}  // namespace

TRF868ComDrv::TRF868ComDrv(TRF868ComDrvData* aDrvData, int32_t nDrvIndex)
    : DrvData(aDrvData), DrvIndex(nDrvIndex) {}

TRF868ComDrv::~TRF868ComDrv() = default;

// ---- virtual steps ------------------------------------------------------------------

void TRF868ComDrv::ProcessDrvFrame(std::string&, int32_t&) {}

// Open answers -1001 until FThreadLock is set here. LockTime and TxDisabledTime restart together
// because IsRadioLocked subtracts one from the other.
void TRF868ComDrv::DrvLock() {
    SetStep(1);
    FThreadLock = true;
    DrvData->DrvType = -1;
    DrvData->LockTime = 0;
    DrvData->TxDisabledTime = 0;
    DrvData->ComLogWrIndex = 0;
    DrvData->ComLogRdIndex = 0;
    DrvData->GoReopen = false;
}

void TRF868ComDrv::DrvUnlock() {
    SetStep(14);
    FThreadLock = false;
    SetStep(15);
}

void TRF868ComDrv::DrvWakeUpProcess(uint32_t lastSleepTime) {
    const uint32_t loops = DrvData->Loops.load(std::memory_order_relaxed);
    // Adds one to the cycle count and sets step 16: 0x0002E0 becomes 0x000310, and 0xFFFFE0 wraps
    // to 0x000010. The separate load and store would lose an update if two threads wrote Loops at
    // once.
    DrvData->Loops.store((((loops & kCycleMask) + 0x100) & kCycleMask) | 16,
                         std::memory_order_relaxed);
    DrvData->RxFrameCount = 0;
    DrvData->LockTime.fetch_add(lastSleepTime, std::memory_order_relaxed);
}

void TRF868ComDrv::DrvRxProcess() { SetStep(64); }

void TRF868ComDrv::DrvDataProcess() {
    SetStep(96);
    if (!Working()) return;
    SetStep(97);
    // Input is handled before FramesProcess and SetBuffProcess, so both run after this cycle's
    // received data has been analysed.
    RxPendingFrames(-1);
    if (!DrvData->RxBuf.empty()) {
        SetStep(98);
        const int32_t handled = RxAnalyse();
        if (handled > 0) {
            SetStep(99);
            DrvData->RxFrameCount.fetch_add(handled, std::memory_order_relaxed);
        }
    }
    SetStep(100);
    FramesProcess();
    SetStep(101);
    SetBuffProcess();
}

void TRF868ComDrv::DrvTxProcess() { SetStep(112); }
bool TRF868ComDrv::DrvSyncRequest() { return false; }
void TRF868ComDrv::DrvSyncProcess() { SetStep(176); }

uint32_t TRF868ComDrv::DrvSleepProcess(uint32_t SleepTime) {
    SetStep(224);
    return SleepTime;
}

// Open takes 0 or less as a refusal, so a driver that can be opened has to override this with a
// positive result.
int32_t TRF868ComDrv::VerifyDrvSetup() { return 0; }
bool TRF868ComDrv::Opened() { return DrvState() == dstOpened; }
uintptr_t TRF868ComDrv::GetInterfaceAddress() { return 0; }
int32_t TRF868ComDrv::CreateInterface() { return -1; }
int32_t TRF868ComDrv::FreeInterface() { return 0; }
int32_t TRF868ComDrv::TransferFrame(const std::string&) { return -1; }

// ---- helpers ------------------------------------------------------------------------

void TRF868ComDrv::SetStep(uint32_t code) {
    if (!DrvData) return;
    const uint32_t loops = DrvData->Loops.load(std::memory_order_relaxed);
    DrvData->Loops.store((loops & ~kStepMask) | (code & kStepMask), std::memory_order_relaxed);
}

// Milliseconds on the driver's own counter, not wall time. It is 32 bits wide and may wrap, so
// compare two readings by unsigned subtraction, never by size.
uint32_t TRF868ComDrv::Now() const {
    return DrvData ? DrvData->LockTime.load(std::memory_order_relaxed) : 0;
}

bool TRF868ComDrv::Working() const {
    const auto state = DrvData->DrvState.load(std::memory_order_acquire);
    return state == dstIdentifying || state == dstOpened;
}

void TRF868ComDrv::DrvPause(uint32_t ms) {
    // The counter moves even when no handler is installed, so the pause still counts in ages and
    // lock times.
    DrvData->LockTime.fetch_add(ms, std::memory_order_relaxed);
    if (pauseHandler_) pauseHandler_(ms);
}

// ---- kernel side --------------------------------------------------------------------

void TRF868ComDrv::Init(uint32_t mode) {
    if (!DrvData) return;
    TRF868ComDrvData& d = *DrvData;
    // Each bit of mode resets one group and leaves the others alone, so bits can be combined:
    // 0x8010 clears the frame slots and returns the state to created, but keeps the setup string,
    // registers and log.
    if (mode & 1) d.Loops = 0;
    if (mode & 2) {
        d.DrvSetupString.clear();
        d.DrvType = -1;
    }
    if (mode & 4) {
        d.OnlyIdentifyDevice = false;
        d.GoOpen = false;
        d.GoClose = false;
        d.GoReopen = false;
        d.GoSnifferMode = false;
        d.DisableControlFrame = false;
        d.AddFillers = 0;
    }
    if (mode & 8) {
        d.OpenTime = 0.0;
        d.SniffTime = 0;
    }
    if (mode & 16) {
        DrvDataInitFrames(&d);
        d.TxDisabledTime = 0;
        d.LastRxFrameTime = 0.0;
    }
    if (mode & 32) d.RxBuf.clear();
    if (mode & 64) {
        d.TxLatencyHWMax = kMinReplyTimeout;
        SetTxLatency(0);
    }
    if (mode & 128) DrvDataInitSetBuff(&d, 0);
    if (mode & 256) {
        d.ComLogEnabled = false;
        d.ComLogWrIndex = 0;
        d.ComLogRdIndex = 0;
        for (auto& line : d.ComLogStrings) line.clear();
    }
    // Handled last, so the state turns to created only after the other chosen groups have been
    // reset.
    if (mode & 0x8000) {
        d.DrvState = dstCreated;
        d.ErrCode = 0;
    }
}

void TRF868ComDrv::DrvDataInitFrames(TRF868ComDrvData* pDrvData) {
    if (!pDrvData) return;
    std::lock_guard lock(pDrvData->FrameLock);
    for (int32_t ft = 1; ft <= kFrameSlotCount; ++ft) {
        Z9Frame& f = pDrvData->FramesBuff[static_cast<size_t>(ft)];
        f.OutFrameData.clear();
        f.InFrameData.clear();
        f.InFrameNextData.clear();
        f.OutFrameLastChange = 0;
        f.OutFrameRxTime = 0;
        f.OutFrameCounter = 0;
        f.OutFrameTag = 0;
        f.OutReplyTimeMax = 0;
        f.OutReplyTimeMin = 0;
        f.OutReplyTimeLast = 0;
        f.InFrameLastChange = 0;
        f.InFrameRxTime = 0;
        f.ControlRqTime = 0.0;
        f.ControlFrame = ' ';
        f.ControlCounter = 0;
        // The states are released last, so a thread that sees a slot free through an acquire load
        // also sees its fields cleared.
        f.OutFrameState.store(kFrameFree, std::memory_order_release);
        f.InFrameState.store(kFrameFree, std::memory_order_release);
    }
}

void TRF868ComDrv::DrvDataInitSetBuff(TRF868ComDrvData* pDrvData, int32_t SetRead) {
    if (!pDrvData) return;
    TRegisterArray& values = pDrvData->SetBuff;
    TRegisterArray& requests = pDrvData->SetBuffRq;
    // Asks for a read only where nothing is requested yet, so a request already pending in that
    // register is not overwritten.
    auto requestIfNone = [&](int32_t reg) { ReplaceRequest(requests[reg], kRequestNone, kRequestRead); };
    // Modes 0, 1 and 4 forget the stored values: 0 requests nothing, 1 a short list, 4 the whole
    // range. Modes 2, 3 and 5 keep the values and only add reads: 2 for unknown registers, 3 for 0
    // to 18 without 6 and 7, 5 for register 4 and, if its value is positive, the read-all entry.
    switch (SetRead) {
        case 0:
        case 1:
            for (int32_t r = kReadAllEntry; r < kRegisterCount; ++r) {
                values[r] = kRegisterUnknown;
                requests[r] = kRequestNone;
            }
            break;
        case 2:
            for (int32_t r = 0; r < kRegisterCount; ++r)
                if (values[r] == kRegisterUnknown) requestIfNone(r);
            break;
        case 3:
            for (int32_t r = 0; r <= 18; ++r)
                if (r != 6 && r != 7) requestIfNone(r);
            break;
        case 4:
            for (int32_t r = kReadAllEntry; r < kRegisterCount; ++r) {
                values[r] = kRegisterUnknown;
                requests[r] = kRequestRead;
            }
            break;
        case 5:
            if (values[kReadAllEntry] > 0) requestIfNone(kReadAllEntry);
            requestIfNone(4);
            break;
        default:
            break;
    }
    if (SetRead == 1 || SetRead == 4) {
        // The loops above set this entry to unknown, so it has to be filled afterwards. Its
        // positive value is what mode 5 tests later.
        values[kReadAllEntry] = kRegisterCount;
        for (int32_t r : {kReadAllEntry, 4, 6, 7, 19, 20, 21, 22, 23}) requests[r] = kRequestRead;
    }
}

int32_t TRF868ComDrv::SetNewDrvState(TDRVSTATE nDrvState, int32_t nErrCode) {
    if (DrvData) {
        // The code goes in before the state is released, so whoever sees the new state, as Open
        // does with dstError, reads the code that belongs to it.
        DrvData->ErrCode = nErrCode;
        DrvData->DrvState.store(nDrvState, std::memory_order_release);
    }
    return nErrCode;
}

TDRVSTATE TRF868ComDrv::DrvState() const {
    if (!DrvData) return dstTerminated;
    return static_cast<TDRVSTATE>(DrvData->DrvState.load(std::memory_order_acquire));
}

std::string TRF868ComDrv::ActDrvStateStr() const {
    if (!DrvData) return "!data lost!";
    return DrvStateToStr(DrvState());
}

int32_t TRF868ComDrv::Open(bool WaitToDrvState) {
    if (!DrvData) return -1000;
    if (!FThreadLock) return -1001;
    const int32_t verified = VerifyDrvSetup();
    if (verified <= 0) {
        DrvData->ErrCode = -1;
        return verified;
    }
    // An older close request is withdrawn before the open request is published, so the two are not
    // left raised together.
    DrvData->GoClose = false;
    DrvData->GoOpen.store(true, std::memory_order_release);
    if (!WaitToDrvState) return verified;
    // 6000 rounds of 10 ms give about a minute, provided the installed pump port really waits; the
    // loop itself measures no time.
    for (int32_t i = 0; i < 6000; ++i) {
        Ctx().pumpPort().PumpFor(10);
        // The state left by an earlier connection says nothing until the request is taken.
        if (DrvData->GoOpen.load(std::memory_order_acquire)) continue;
        const TDRVSTATE state = DrvState();
        if (state == dstOpened) return verified;
        if (state == dstError) return DrvData->ErrCode;
    }
    return -1002;
}

int32_t TRF868ComDrv::Close(bool WaitToDrvState) {
    if (!DrvData) return -1000;
    DrvData->GoOpen = false;
    DrvData->GoClose.store(true, std::memory_order_release);
    // Without the thread lock the close request is not waited for; the wake-up step is run once
    // from here, with no sleep time to add.
    if (!FThreadLock) {
        DrvWakeUpProcess(0);
        return 0;
    }
    if (!WaitToDrvState) return 1;
    for (int32_t i = 0; i < 200; ++i) {
        // Relies on the order of TDRVSTATE: dstClosed and every state after it count as closed.
        // Testing before pumping returns at once if that already holds.
        if (DrvState() >= dstClosed) return 1;
        Ctx().pumpPort().PumpFor(10);
    }
    return -1003;
}

int32_t TRF868ComDrv::SendPacket(int32_t FT, const std::string& ACmd, uint32_t ARxTime,
                                 int32_t ATag) {
    if (!DrvData || !Opened()) return -1;
    if (DrvData->OnlyIdentifyDevice || !ValidSlot(FT)) return 0;
    std::lock_guard lock(DrvData->FrameLock);
    Z9Frame& f = Slot(FT);
    // Checked under the lock, so two senders cannot both claim the slot. The state is set to
    // waiting last, once command, reply time and attempts are in place.
    const int32_t state = f.OutFrameState.load(std::memory_order_acquire);
    if (state != kFrameFree && state != kFrameOff) return 0;
    f.OutFrameData = ACmd;
    f.OutFrameRxTime = ARxTime;
    f.OutFrameCounter = kFrameAttempts;
    f.OutFrameLastChange = Now();
    f.OutFrameTag = ATag;
    f.OutFrameState.store(kFrameWait, std::memory_order_release);
    return 1;
}

int32_t TRF868ComDrv::SendingState(int32_t FT) {
    if (!DrvData || !Opened()) return -1;
    if (DrvData->OnlyIdentifyDevice || !ValidSlot(FT)) return 0;
    const int32_t state = Slot(FT).OutFrameState.load(std::memory_order_acquire);
    // 1 means only that the slot can take a new frame; it does not tell whether the last one was
    // answered. An invalid slot gives 0, the same as a busy one.
    return (state == kFrameFree || state == kFrameOff) ? 1 : 0;
}

int32_t TRF868ComDrv::GetPacket(int32_t FT, std::string& AMsg, uint32_t& AMsgTime) {
    if (!DrvData || !Opened()) return -1;
    if (DrvData->OnlyIdentifyDevice || !ValidSlot(FT)) return 0;
    std::lock_guard lock(DrvData->FrameLock);
    Z9Frame& f = Slot(FT);
    if (f.InFrameState.load(std::memory_order_acquire) != kFrameRx) return 0;
    AMsg = std::move(f.InFrameData);
    f.InFrameData.clear();
    AMsgTime = f.InFrameRxTime;
    f.InFrameState.store(kFrameFree, std::memory_order_release);
    if (f.InFrameNextData.empty()) return 1;
    // Measured before PendingLocked gets at the queue, and called with FrameLock still held. A
    // result above 1 is thus a byte count of what was queued behind this packet, 24 for 24 bytes,
    // not a number of packets.
    const auto queued = static_cast<int32_t>(f.InFrameNextData.size());
    PendingLocked(FT);
    return queued;
}

std::string TRF868ComDrv::AgeText(uint32_t change) const {
    if (change == 0) return "(-)";
    // Unsigned subtraction stays right across a wrap of the counter: a change at 4294967290 seen
    // at 10 is 16 ms old. Ages up to 10000 stay in milliseconds; 12999 shows as 12s.
    const uint32_t age = Now() - change;
    if (age > 10000) return "(" + std::to_string(age / 1000) + "s)";
    return "(" + std::to_string(age) + "ms)";
}

std::string TRF868ComDrv::GetStateFramesBuff(int32_t aFT) {
    if (!DrvData || !ValidSlot(aFT)) return "";
    Z9Frame& f = Slot(aFT);
    // Builds a line such as Out(3):[WAIT](120ms)<0ms,0ms,0ms>,In:[FREE](-), with the reply times
    // in the order shortest, last, longest.
    std::string s = f.OutFrameTag > 0 ? "Out(" + std::to_string(f.OutFrameTag) + "):" : "Out:";
    s += SlotStateWord(f.OutFrameState);
    s += AgeText(f.OutFrameLastChange);
    s += "<" + std::to_string(f.OutReplyTimeMin) + "ms," + std::to_string(f.OutReplyTimeLast) +
         "ms," + std::to_string(f.OutReplyTimeMax) + "ms>";
    s += ",In:";
    s += SlotStateWord(f.InFrameState);
    size_t next = 0;
    {
        std::lock_guard lock(DrvData->FrameLock);
        next = f.InFrameNextData.size();
    }
    if (next > 0) s += "[next:" + std::to_string(next) + "B]";
    s += AgeText(f.InFrameLastChange);
    return s;
}

uint32_t TRF868ComDrv::GetLastInChangeAge(int32_t aFT) {
    if (!DrvData || !ValidSlot(aFT)) return 0;
    // A slot that has never changed holds 0 and so yields the whole counter value, where AgeText
    // would show a dash.
    return Now() - Slot(aFT).InFrameLastChange;
}

TDateTime TRF868ComDrv::GetLastRxFrameTime() const { return DrvData ? DrvData->LastRxFrameTime.load() : 0.0; }
uint32_t TRF868ComDrv::GetSniffTime() const { return DrvData ? DrvData->SniffTime.load() : 0; }

int32_t TRF868ComDrv::IsRadioLocked() const {
    if (!DrvData) return 0;
    // Positive is the time the lock still lasts, zero or negative means it has run out: an end at
    // 5200 gives 200 at time 5000 and -100 at 5300.
    return static_cast<int32_t>(DrvData->TxDisabledTime - Now());
}

int32_t TRF868ComDrv::IsSnifferMode() {
    if (!DrvData || !Opened()) return -1;
    const int32_t mode = DrvData->SetBuff[4];
    return (mode == kSnifferModeU || mode == kSnifferModeT) ? mode : 0;
}

// ---- latency statistics -------------------------------------------------------------

void TRF868ComDrv::SetTxLatency(uint32_t d) {
    TRF868ComDrvData& s = *DrvData;
    // Zero is the reset signal, so it cannot be recorded as a sample. TxLatencyHWMax is left as it
    // was.
    if (d == 0) {
        s.TxLatency = 0;
        s.TxLatencyMin = 0;
        s.TxLatencyMax = 0;
        s.TxLatencyCount = 0;
        s.TxLatencyFloatSUM = 0;
        s.TxLatencyFloatAVR = 0;
        return;
    }
    s.TxLatency = d;
    const uint32_t count = s.TxLatencyCount.fetch_add(1) + 1;
    if (s.TxLatencyMin == 0 || s.TxLatencyMin > d) s.TxLatencyMin = d;
    if (s.TxLatencyMax < d) s.TxLatencyMax = d;
    const uint32_t sum = s.TxLatencyFloatSUM.fetch_add(d) + d;
    if (count % 10 == 0) {
        const uint32_t avr = s.TxLatencyFloatAVR;
        // The first ten samples give a plain mean. Later the old average weighs as 5 samples
        // against 10 new ones: average 60 and sum 900 give (300 + 900) / 15 = 80.
        s.TxLatencyFloatAVR = avr == 0 ? sum / 10 : (avr * 5 + sum) / 15;
        s.TxLatencyFloatSUM = 0;
    }
}

uint32_t TRF868ComDrv::GetTxLatency(int32_t ResultType) const {
    const TRF868ComDrvData& s = *DrvData;
    switch (ResultType) {
        case 1: return s.TxLatencyMin;
        case 2: return s.TxLatencyMax;
        case 3: return s.TxLatencyHWMax;
        case 4: return (2 * s.TxLatency + s.TxLatencyMin + 5 * s.TxLatencyMax) / 8;
        case 5: {
            // Half as much again as the longest latency once ten samples exist, before that the
            // preset maximum, and never below 55: a maximum of 80 gives 120, one of 30 gives 45
            // and is raised to 55.
            const uint32_t t = s.TxLatencyCount >= 10 ? s.TxLatencyMax * 150 / 100 : s.TxLatencyHWMax.load();
            return t < kMinReplyTimeout ? kMinReplyTimeout : t;
        }
        case 6: {
            const uint32_t r = s.TxLatencyCount % 10;
            if (r == 0) return s.TxLatencyFloatAVR;
            // Mean of the last average and that of the unfinished batch: average 80 with 4 samples
            // summing to 360 gives (320 + 360) / 8 = 85. The return above keeps r = 0 out of the
            // division.
            return (s.TxLatencyFloatAVR * r + s.TxLatencyFloatSUM) / (2 * r);
        }
        default: return s.TxLatency;
    }
}

// ---- frame log ----------------------------------------------------------------------

void TRF868ComDrv::AddComLog(bool toRF, const std::string& text) {
    if (!DrvData || !DrvData->ComLogEnabled.load(std::memory_order_relaxed)) return;
    TRF868ComDrvData& d = *DrvData;
    const auto write = static_cast<uint32_t>(d.ComLogWrIndex.load(std::memory_order_relaxed));
    const auto read = static_cast<uint32_t>(d.ComLogRdIndex.load(std::memory_order_acquire));
    // One slot stays unused to tell full from empty. When the ring is full the new line is dropped
    // and the unread ones are kept.
    if ((write + 1) % kComLogSize == read % kComLogSize) return;
    SetStep(113);
    d.ComLogStrings[(write + 1) % kComLogSize] =
        TimeOfDayText(WallNow()) + (toRF ? ",ToRF, " : ",ToPC, ") + text;
    // Published after the text is complete. Only this side advances the write index and only
    // ReadComLog the read index, which suits one writer and one reader.
    d.ComLogWrIndex.store(static_cast<int32_t>(write + 1), std::memory_order_release);
    SetStep(127);
}

bool TRF868ComDrv::ReadComLog(std::string& line) {
    line.clear();
    if (!DrvData) {
        line = "!";
        return false;
    }
    TRF868ComDrvData& d = *DrvData;
    const int32_t read = d.ComLogRdIndex.load(std::memory_order_relaxed);
    if (read >= d.ComLogWrIndex.load(std::memory_order_acquire)) return false;
    std::string& slot = d.ComLogStrings[static_cast<uint32_t>(read + 1) % kComLogSize];
    line = std::move(slot);
    slot.clear();
    // Hands the slot back only after the line has been moved out; earlier, AddComLog could write
    // into it during the move.
    d.ComLogRdIndex.store(read + 1, std::memory_order_release);
    return true;
}
