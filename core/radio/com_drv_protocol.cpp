// The frame protocol of the driver base: splitting, dispatching, control answers,
// writing, slot time-outs and the register scheduler.
#include <algorithm>

#include "core/model/program_context.h"
#include "core/radio/com_drv.h"

namespace {

// A control answer is worth sending for 40 ms. The value is in days because it is added to a
// TDateTime.
constexpr double kControlAnswerDays = 40.0 / kMsPerDay;
constexpr uint32_t kBusyRetryMs = 100;
constexpr uint32_t kRegisterReplyMs = 200;
constexpr uint32_t kMaxAverageForControl = 50;
constexpr uint32_t kReopenPauseMs = 1000;
constexpr uint32_t kTransferErrorPauseMs = 100;
constexpr int32_t kMaxRepeatedControl = 5;
constexpr size_t kNextDataLimit = 255;
constexpr size_t kRxDropLength = 251;
constexpr size_t kRxDropCount = 250;
constexpr int32_t kFirmwareWithReadAll = 8;
constexpr int32_t kFirmwareWithIdRegisters = 7;
constexpr int32_t kReadAllMarker = 255;

TDateTime WallNow() { return Ctx().clock().Now(); }

// The swap succeeds only while the request still holds the value seen, so a request placed by the
// other thread in between is kept for a later pass instead of being overwritten.
bool ReplaceRequest(std::atomic<int32_t>& request, int32_t seen, int32_t next) {
    return request.compare_exchange_strong(seen, next, std::memory_order_acq_rel);
}

// Publishes an out-state change: the time first, the state last.
void SetOutState(Z9Frame& f, int32_t state, uint32_t now) {
    // A thread that loads the new state with acquire also sees this time. In the other order it
    // could pair the new state with an old time and compute far too long an age.
    f.OutFrameLastChange.store(now, std::memory_order_relaxed);
    f.OutFrameState.store(state, std::memory_order_release);
}

bool Known(int32_t value) { return value >= 0; }

}  // namespace

// ---- receiving ----------------------------------------------------------------------

int32_t TRF868ComDrv::RxAnalyse() {
    std::string& buf = DrvData->RxBuf;
    int32_t handled = 0;
    // Each round removes at least one character or leaves the loop, so it ends on any input. An
    // unfinished frame stays in the buffer for the next call.
    while (!buf.empty()) {
        SetStep(81);
        if (buf[0] == kFrameStart) {
            // The search starts at 1 to pass over the frame's own start. A second start before the
            // end means the first frame was cut off: of ":ab:cd\r", ":ab" is logged and dropped,
            // and ":cd\r" is split off in the next round.
            const size_t end = buf.find_first_of(":\r", 1);
            if (end != std::string::npos && buf[end] == kFrameStart) {
                SetStep(82);
                AddComLog(false, buf.substr(0, end));
                buf.erase(0, end);
            } else if (end != std::string::npos) {
                SetStep(83);
                std::string frame = buf.substr(0, end + 1);
                buf.erase(0, end + 1);
                AddComLog(false, frame);
                const auto length = static_cast<int32_t>(frame.size());
                // The result is ignored: the count returned covers the complete frames split off,
                // including those the dispatch rejects.
                ProcessFrame(std::move(frame), length);
                ++handled;
            } else if (buf.size() >= kRxDropLength) {
                SetStep(84);
                AddComLog(false, buf);
                buf.clear();
            } else {
                break;
            }
            continue;
        }
        const size_t colon = buf.find(kFrameStart);
        const size_t cr = buf.find(kFrameEnd);
        if (colon != std::string::npos && (cr == std::string::npos || colon < cr)) {
            SetStep(85);
            AddComLog(false, buf.substr(0, colon));
            buf.erase(0, colon);
        } else if (cr != std::string::npos) {
            SetStep(86);
            AddComLog(false, buf.substr(0, cr + 1));
            buf.erase(0, cr + 1);
        } else if (buf.size() >= kRxDropLength) {
            SetStep(87);
            AddComLog(false, buf.substr(0, kRxDropCount));
            buf.erase(0, kRxDropCount);
        } else {
            break;
        }
    }
    SetStep(91);
    return handled;
}

int32_t TRF868ComDrv::ProcessFrame(std::string frame, int32_t length) {
    if (!DrvData) return 0;
    // FrameLock is not recursive and is held through the whole dispatch, so nothing called from
    // DispatchLocked may take it again, as PlaceRegisterFrame and RxPendingFrames do.
    std::lock_guard lock(DrvData->FrameLock);
    return DispatchLocked(std::move(frame), length);
}

int32_t TRF868ComDrv::DispatchLocked(std::string frame, int32_t length) {
    ProcessDrvFrame(frame, length);
    if (length < 4 || frame.size() < static_cast<size_t>(length)) return 0;
    const int32_t slot = FrameSlotOfType(frame[1]);
    if (slot == 0) return 0;
    const bool identifying = DrvState() == dstIdentifying;
    if (identifying && slot != kRegisterSlot) return 0;
    // 0 is a data frame, 1 to 255 the character of a control answer, and -1 a frame answered with
    // '!'. Other results are dropped without an answer.
    const int32_t valid = ValidateFrame(frame, length);
    if (valid < -1 || valid >= 256) return 0;
    if (valid == -1) {
        SetControlFrame(slot, '!');
        return 0;
    }
    if (valid > 0) return TakeControlAnswer(slot, static_cast<char>(valid), 0);
    DrvData->LastRxFrameTime = WallNow();
    if (slot == kRegisterSlot) {
        UpdateRegisters(frame, length);
        // While identifying, a register frame ends in the mirror and is not stored in the slot, so
        // no message waits there for the kernel.
        if (identifying) {
            TestIdentification();
            SetControlFrame(slot, '.');
            return 1;
        }
    }
    return StoreInSlot(slot, frame, length);
}

int32_t TRF868ComDrv::TakeControlAnswer(int32_t slot, char ch, int32_t result) {
    Z9Frame& f = Slot(slot);
    // An answer counts only while a frame is out in this slot. One that arrives after the
    // time-out, or after the register reply has freed the slot, changes nothing.
    if (f.OutFrameState.load(std::memory_order_acquire) != kFrameSend) return result;
    const uint32_t now = Now();
    switch (ch) {
        case '.': {
            const uint32_t d = now - f.OutFrameLastChange;
            SetTxLatency(d);
            const auto reply = static_cast<int32_t>(d);
            f.OutReplyTimeLast = reply;
            if (f.OutReplyTimeMin == 0 || f.OutReplyTimeMin > reply) f.OutReplyTimeMin = reply;
            if (f.OutReplyTimeMax < reply) f.OutReplyTimeMax = reply;
            // '.' confirms receipt only. The locked slot still waits for a reply frame until
            // OutFrameRxTime has passed; then SlotTimeOut frees it.
            SetOutState(f, kFrameLock, now);
            break;
        }
        case '!':
            // A register refused on the last attempt is given up. For payload "FF" the count 0
            // with a read request sends SetBuffProcess to DrvDataInitSetBuff; for "06" register 6
            // becomes unknown and its request is cleared.
            if (slot == kRegisterSlot && f.OutFrameCounter <= 0) {
                const int32_t reg = HexPairValue(f.OutFrameData, 0);
                if (reg == kReadAllMarker) {
                    DrvData->SetBuff[kReadAllEntry] = 0;
                    DrvData->SetBuffRq[kReadAllEntry] = kRequestRead;
                } else if (reg >= 0 && reg < kRegisterCount) {
                    DrvData->SetBuff[reg] = kRegisterUnknown;
                    DrvData->SetBuffRq[reg] = kRequestNone;
                }
            }
            // With attempts left the frame is sent again; with none left SlotTimeOut turns the
            // waiting slot into a free one.
            SetOutState(f, kFrameWait, now);
            break;
        case '?': SetOutState(f, kFrameOff, now); break;
        case '@': SetOutState(f, kFrameBusy, now); break;
        default: break;
    }
    return result;
}

void TRF868ComDrv::StoreRegister(int32_t reg, int32_t value) {
    DrvData->SetBuff[reg] = value;
    std::atomic<int32_t>& request = DrvData->SetBuffRq[reg];
    const int32_t seen = request.load(std::memory_order_acquire);
    // A pending write of another value must survive: with 84 requested, an incoming 84 clears the
    // request, while an incoming 0 leaves it to be written.
    if (seen == kRequestRead || seen == value) ReplaceRequest(request, seen, kRequestNone);
}

void TRF868ComDrv::UpdateRegisters(const std::string& frame, int32_t length) {
    const int32_t reg = HexPairValue(frame, 2);
    // Five characters of a frame are not payload, and the register number counts as a byte. Length
    // 9 gives 2, the register and one value; length 55 gives 25, the read-all marker and 24
    // values.
    const int32_t bytes = (length - 5) / 2;
    Z9Frame& out = Slot(kRegisterSlot);
    const int32_t outState = out.OutFrameState.load(std::memory_order_acquire);
    // The reply itself confirms the request, so the slot is freed without waiting for '.' or for
    // the rest of the reply time. A reply for another register leaves it occupied.
    if ((outState == kFrameSend || outState == kFrameLock) && reg == HexPairValue(out.OutFrameData, 0)) {
        out.OutFrameRxTime = 0;
        SetOutState(out, kFrameFree, Now());
    }
    if (reg == kReadAllMarker) {
        DrvData->SetBuff[kReadAllEntry] = bytes;
        const int32_t values = std::min(bytes - 1, kRegisterCount);
        for (int32_t i = 0; i < values; ++i) StoreRegister(i, HexPairValue(frame, 4 + 2 * static_cast<size_t>(i)));
        return;
    }
    if (reg < 0 || reg >= kRegisterCount || bytes < 2) return;
    const int32_t value = HexPairValue(frame, 4);
    if (reg == 6 && value < kFirmwareWithReadAll) {
        DrvData->SetBuff[kReadAllEntry] = 0;
        DrvData->SetBuffRq[kReadAllEntry] = kRequestNone;
    }
    StoreRegister(reg, value);
}

void TRF868ComDrv::TestIdentification() {
    const TRegisterArray& r = DrvData->SetBuff;
    if (!Known(r[6]) || !Known(r[7])) return;
    // Register 6 decides how much must be known: below 7, registers 6 and 7 are enough; from 7 on,
    // 19 to 23 are needed too. Until then the state stays dstIdentifying and the next register
    // frame repeats the test.
    if (r[6] >= kFirmwareWithIdRegisters) {
        for (int32_t reg = 19; reg <= 23; ++reg)
            if (!Known(r[reg])) return;
    }
    // Counted before the state says so: whoever sees the state sees the count.
    if (DrvData->GoReopen) DrvData->Reopens.fetch_add(1, std::memory_order_relaxed);
    DrvData->DrvState.store(dstOpened, std::memory_order_release);
    // With the flag cleared, DelayToReopen grants the next loss a reopen of its own instead of
    // giving up with -5.
    DrvData->GoReopen = false;
    DrvDataInitSetBuff(DrvData, 2);
}

int32_t TRF868ComDrv::StoreInSlot(int32_t slot, const std::string& frame, int32_t length) {
    Z9Frame& f = Slot(slot);
    const int32_t state = f.InFrameState.load(std::memory_order_acquire);
    if (state == kFrameOff) {
        SetControlFrame(slot, '?');
        return 0;
    }
    if (state == kFrameRx) {
        // The slot still holds an unread message, so the frame is queued whole, with its start and
        // end, for PendingLocked to split and dispatch again. With 200 characters queued, a frame
        // of 54 fits (254) and one of 55 is refused with '@'.
        if (f.InFrameNextData.size() + static_cast<size_t>(length) < kNextDataLimit) {
            f.InFrameNextData.append(frame, 0, static_cast<size_t>(length));
            SetControlFrame(slot, '.');
            return 1;
        }
        SetControlFrame(slot, '@');
        return 0;
    }
    const uint32_t now = Now();
    const bool answerRadio = DrvData->SetBuff[4] == kSnifferModeU;
    if (slot == kRadioSlot) {
        // Length 7 leaves two payload digits, which are just a time step: the sniff time advances
        // and no message is stored.
        if (length == 7) {
            DrvData->SniffTime.fetch_add(static_cast<uint32_t>(HexPairValue(frame, 2)));
            if (answerRadio) SetControlFrame(slot, '.');
            return 1;
        }
        // The last two payload digits are the time step. In a frame of length 15 the payload is at
        // 2 to 11 and the step at 10 and 11.
        const int32_t delta = HexPairValue(frame, static_cast<size_t>(length) - 5);
        if (delta < 0) return -1;
        // fetch_add returns the old total, so the step is added once more to give a time that
        // includes this message's own step.
        f.InFrameRxTime = DrvData->SniffTime.fetch_add(static_cast<uint32_t>(delta)) +
                          static_cast<uint32_t>(delta);
    } else {
        f.InFrameRxTime = DrvData->SniffTime.load();
    }
    f.InFrameData.assign(frame, 2, static_cast<size_t>(length) - 5);
    f.InFrameLastChange = now;
    f.InFrameState.store(kFrameRx, std::memory_order_release);
    if (slot != kRadioSlot || answerRadio) SetControlFrame(slot, '.');
    return 1;
}

int32_t TRF868ComDrv::RxPendingFrames(int32_t slot) {
    if (!DrvData) return 0;
    std::lock_guard lock(DrvData->FrameLock);
    if (slot > 0) return PendingLocked(slot);
    int32_t counted = 0;
    for (int32_t ft = 1; ft <= kFrameSlotCount; ++ft) counted += PendingLocked(ft);
    return counted;
}

int32_t TRF868ComDrv::PendingLocked(int32_t slot) {
    if (slot < 1 || slot > kFrameSlotCount) return 0;
    Z9Frame& f = Slot(slot);
    // A queued frame is taken only once the slot is free; while a message is unread, the dispatch
    // would just append the frame to the queue again.
    if (f.InFrameState.load(std::memory_order_acquire) != kFrameFree || f.InFrameNextData.empty())
        return 0;
    const size_t end = f.InFrameNextData.find(kFrameEnd);
    if (end == std::string::npos) {
        f.InFrameNextData.clear();
        return 0;
    }
    std::string frame = f.InFrameNextData.substr(0, end + 1);
    f.InFrameNextData.erase(0, end + 1);
    const auto length = static_cast<int32_t>(frame.size());
    return DispatchLocked(std::move(frame), length) >= 0 ? 1 : 0;
}

// ---- control answers ----------------------------------------------------------------

void TRF868ComDrv::SetControlFrame(int32_t slot, char ch) {
    if (!DrvData || slot < 1 || slot > kFrameSlotCount) return;
    if (DrvData->DisableControlFrame || GetTxLatency(6) > kMaxAverageForControl) return;
    if (slot == kRadioSlot && DrvData->SetBuff[4] == kSnifferModeT) return;
    Z9Frame& f = Slot(slot);
    // Counts the same refusal in a row. The first five '!' are requested; the sixth brings the
    // count to 6, which cancels the request below and starts the count again. A '.' resets it.
    if (ch == '.') f.ControlCounter = 0;
    else if (ch == f.ControlFrame) f.ControlCounter.fetch_add(1);
    else f.ControlCounter = 1;
    f.ControlFrame = ch;
    f.ControlRqTime = WallNow() + kControlAnswerDays;
    if (f.ControlCounter > kMaxRepeatedControl) {
        f.ControlRqTime = 0.0;
        f.ControlCounter = 0;
    }
}

int32_t TRF868ComDrv::GetTxCtrlSlot() {
    const TDateTime now = WallNow();
    int32_t best = 0;
    TDateTime bestTime = 0.0;
    for (int32_t ft = 1; ft <= kFrameSlotCount; ++ft) {
        const TDateTime due = Slot(ft).ControlRqTime;
        // 0.0 means nothing is requested. An expired answer is passed over, not sent late; among
        // the others the earliest deadline wins.
        if (due == 0.0 || due <= now) continue;
        if (best == 0 || due < bestTime) {
            best = ft;
            bestTime = due;
        }
    }
    return best;
}

int32_t TRF868ComDrv::GetTxDataSlot(int32_t n) {
    int32_t found = 0;
    int32_t seen = 0;
    for (int32_t ft = 1; ft <= kFrameSlotCount; ++ft) {
        const Z9Frame& f = Slot(ft);
        if (f.OutFrameState.load(std::memory_order_acquire) != kFrameWait || f.OutFrameCounter <= 0)
            continue;
        found = ft;
        // With slots 2 and 5 waiting, n = 0 gives 2, n = 1 gives 5 and n = 2 gives 0. A negative n
        // runs to the end and gives the last one, 5.
        if (n >= 0 && seen++ == n) return ft;
    }
    return n < 0 ? found : 0;
}

// ---- transmitting -------------------------------------------------------------------

void TRF868ComDrv::TxFramesProcess() {
    if (!Working()) return;
    SetStep(114);
    // Control answers go first because they expire. A data frame tried right after one is held
    // back by TxDisabledTime; that returns 0 and costs no attempt.
    if (const int32_t ctrl = GetTxCtrlSlot(); ctrl > 0) {
        SetStep(115);
        if (SendToInterface(ctrl, true) > 0) DrvData->RxFrameCount = 0;
    }
    SetStep(116);
    if (const int32_t data = GetTxDataSlot(0); data > 0) {
        SetStep(117);
        const int32_t written = SendToInterface(data, false);
        // A payload rejected by CheckPayload never reaches the count in SendToInterface. Without
        // this step its slot would stay waiting for good; so it runs out of attempts and is freed.
        if (written < 0) Slot(data).OutFrameCounter.fetch_sub(1);
        else if (written > 0) DrvData->RxFrameCount = 0;
    }
}

int32_t TRF868ComDrv::SendToInterface(int32_t slot, bool control) {
    SetStep(control ? 128 : 144);
    if (!DrvData || GetInterfaceAddress() == 0 || slot < 1 || slot > kFrameSlotCount) return -1;
    const uint32_t now = Now();
    if (!TickReached(now, DrvData->TxDisabledTime)) return 0;
    Z9Frame& f = Slot(slot);
    const char type = FrameTypeOfSlot(slot);
    TDateTime due = 0.0;
    std::string frame;
    if (control) {
        due = f.ControlRqTime;
        if (DrvData->DisableControlFrame) {
            f.ControlRqTime.compare_exchange_strong(due, 0.0);
            SetStep(129);
            return 0;
        }
        frame = ComposeControlFrame(type, f.ControlFrame);
        SetStep(130);
    } else {
        std::string payload;
        {
            // The lock covers just the copy of the text, so a slow or pausing write does not hold
            // up the other thread.
            std::lock_guard lock(DrvData->FrameLock);
            payload = f.OutFrameData;
        }
        const int32_t check = CheckPayload(payload);
        if (check < 0) {
            if (check == -2) SetStep(145);
            return check;
        }
        frame = ComposeDataFrame(type, payload);
        SetStep(146);
        f.OutFrameCounter.fetch_sub(1);
        // Set before the write, so the latency counts from here and a write that throws still ends
        // in the time-out of SlotTimeOut.
        SetOutState(f, kFrameSend, now);
    }
    // Quiet time after a frame, in whole milliseconds: 20 characters give 3800 / 1000 = 3, plus 6,
    // so the next write is possible from now + 9. The filler is not counted.
    DrvData->TxDisabledTime = now + static_cast<uint32_t>(frame.size()) * 190 / 1000 + 6;
    if (const char filler = DrvData->AddFillers; filler != 0) frame.insert(frame.begin(), filler);
    SetStep(152);
    int32_t written = 0;
    try {
        written = TransferFrame(frame);
    } catch (...) {
        DrvPause(kTransferErrorPauseMs);
        SetStep(158);
        return -1003;
    }
    // Clears the request only if its deadline is still the one read above; an answer requested
    // meanwhile stays pending. After a failed write the request also stays, until it expires.
    if (control && written > 0) f.ControlRqTime.compare_exchange_strong(due, 0.0);
    SetStep(153);
    if (written > 0) AddComLog(true, frame.substr(0, std::min(frame.size(), static_cast<size_t>(written))));
    SetStep(159);
    return written;
}

// ---- time-outs and reopening --------------------------------------------------------

void TRF868ComDrv::FramesProcess() {
    const uint32_t timeout = GetTxLatency(5);
    for (int32_t ft = 1; ft <= kFrameSlotCount; ++ft) SlotTimeOut(ft, timeout);
}

void TRF868ComDrv::SlotTimeOut(int32_t slot, uint32_t timeout) {
    Z9Frame& f = Slot(slot);
    const uint32_t now = Now();
    const uint32_t age = now - f.OutFrameLastChange;
    switch (f.OutFrameState.load(std::memory_order_acquire)) {
        case kFrameWait:
            if (f.OutFrameCounter <= 0) SetOutState(f, kFrameFree, now);
            break;
        case kFrameSend:
            if (age <= timeout) break;
            if (f.OutFrameCounter > 0) {
                SetOutState(f, kFrameWait, now);
                break;
            }
            SetOutState(f, kFrameOff, now);
            // Reading register 6 tests the link after any slot has run out of attempts. If that
            // read gets no answer either, the register slot itself ends here and the connection is
            // reopened.
            DrvData->SetBuffRq[6] = kRequestRead;
            if (slot == kRegisterSlot) DelayToReopen();
            break;
        case kFrameBusy:
            if (age > kBusyRetryMs) SetOutState(f, kFrameWait, now);
            break;
        case kFrameLock:
            if (age > f.OutFrameRxTime) {
                f.OutFrameRxTime = 0;
                SetOutState(f, kFrameFree, now);
            }
            break;
        default:
            break;
    }
}

void TRF868ComDrv::DelayToReopen() {
    TRF868ComDrvData& d = *DrvData;
    if (DrvState() == dstIdentifying) {
        // The error code tells the cases apart: -3 when a first identification fails, -5 when it
        // fails after a reopen. Clearing GoOpen keeps the driver from opening again.
        d.ErrCode = d.GoReopen ? -5 : -3;
        d.GoOpen = false;
        d.GoClose = true;
    } else if (d.GoReopen) {
        d.GoReopen = false;
        d.ErrCode = -5;
        d.GoClose = true;
    } else {
        // First loss of an opened connection: it is closed and opened once more. GoReopen stays
        // set until identification succeeds, so a failure before that leads to one of the -5
        // branches.
        d.GoReopen = true;
        d.GoOpen = true;
        d.GoClose = true;
        SetStep(95);
        DrvPause(kReopenPauseMs);
    }
}

// ---- register scheduler -------------------------------------------------------------

void TRF868ComDrv::SetBuffProcess() {
    SetStep(11);
    const int32_t out = Slot(kRegisterSlot).OutFrameState.load(std::memory_order_acquire);
    // One register frame is under way at a time, and none is placed while a register message is
    // unread. A slot that is off is accepted, which lets the test read of register 6 go out.
    if ((out != kFrameFree && out != kFrameOff) ||
        Slot(kRegisterSlot).InFrameState.load(std::memory_order_acquire) == kFrameRx)
        return;
    const bool identifying = DrvState() == dstIdentifying;
    if (!identifying) EnforceSnifferMode();
    SetStep(12);
    if (PlaceRegisterWrite()) return;
    std::atomic<int32_t>& readAll = DrvData->SetBuffRq[kReadAllEntry];
    // Read-all without a positive count cannot be sent as "FF". The request is taken even while
    // identifying, but DrvDataInitSetBuff runs only outside it.
    if (readAll == kRequestRead && DrvData->SetBuff[kReadAllEntry] <= 0 &&
        ReplaceRequest(readAll, kRequestRead, kRequestNone) && !identifying)
        DrvDataInitSetBuff(DrvData, 3);
    SetStep(13);
    PlaceRegisterRead(identifying);
}

void TRF868ComDrv::EnforceSnifferMode() {
    TRegisterArray& values = DrvData->SetBuff;
    TRegisterArray& requests = DrvData->SetBuffRq;
    const int32_t mode = values[4];
    if (!DrvData->GoSnifferMode) {
        if (mode == kSnifferModeU || mode == kSnifferModeT) requests[4] = 0;
        return;
    }
    const int32_t wanted = values[6] >= kFirmwareWithReadAll ? kSnifferModeT : kSnifferModeU;
    if (mode != wanted) {
        requests[4] = wanted;
        return;
    }
    // Looked at only once the mode is confirmed. Just the one bit is cleared: 19 in register 0
    // becomes 18, and 6 in register 3 becomes 4.
    if (Known(values[0]) && (values[0] & 1)) requests[0] = values[0] & ~1;
    if (Known(values[3]) && (values[3] & 2)) requests[3] = values[3] & ~2;
}

bool TRF868ComDrv::PlaceRegisterWrite() {
    for (int32_t reg = 0; reg < kRegisterCount; ++reg) {
        std::atomic<int32_t>& request = DrvData->SetBuffRq[reg];
        const int32_t value = request.load(std::memory_order_acquire);
        if (value < 0 || value > 255) continue;
        // The write turns into a read request, so the register is read back afterwards. Register 4
        // with value 84 goes out as "0454"; the later read sends "04".
        if (!ReplaceRequest(request, value, kRequestRead)) continue;
        PlaceRegisterFrame(HexByte(static_cast<uint32_t>(reg)) + HexByte(static_cast<uint32_t>(value)));
        return true;
    }
    return false;
}

void TRF868ComDrv::PlaceRegisterRead(bool identifying) {
    TRegisterArray& requests = DrvData->SetBuffRq;
    // Register 6 comes first while identifying, since its value decides which others
    // TestIdentification needs.
    if (identifying && ReplaceRequest(requests[6], kRequestRead, kRequestNone)) {
        PlaceRegisterFrame("06");
        return;
    }
    if (DrvData->SetBuff[kReadAllEntry] > 0 &&
        ReplaceRequest(requests[kReadAllEntry], kRequestRead, kRequestNone)) {
        PlaceRegisterFrame("FF");
        return;
    }
    for (int32_t reg = 0; reg < kRegisterCount; ++reg) {
        if (ReplaceRequest(requests[reg], kRequestRead, kRequestNone)) {
            PlaceRegisterFrame(HexByte(static_cast<uint32_t>(reg)));
            return;
        }
    }
}

void TRF868ComDrv::PlaceRegisterFrame(const std::string& payload) {
    std::lock_guard lock(DrvData->FrameLock);
    Z9Frame& f = Slot(kRegisterSlot);
    f.OutFrameData = payload;
    // Reply time and attempts are set before the state, because kFrameWait releases the frame for
    // sending.
    f.OutFrameRxTime = kRegisterReplyMs;
    f.OutFrameCounter = kFrameAttempts;
    SetOutState(f, kFrameWait, Now());
}
