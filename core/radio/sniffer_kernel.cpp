/*
 * Runs the receive tick of the radio message layer and forwards simple calls to the kernel port.
 * RxTimerTimer guards the tick, RxTimerProcess fetches packets, and ProcessPacket turns each into
 * a message, decodes it and offers it to the listeners. The pending command's time-outs are
 * checked last, so a reply taken in the same tick counts first. Without a port the forwarded calls
 * give -1, false or 0, and only VirtualRx can supply a packet.
 */
#include "core/radio/sniffer_kernel.h"

#include <cstdlib>
#include <exception>

#include "core/model/program_context.h"
#include "core/model/radio_security.h"
#include "core/platform/clock.h"
#include "core/radio/com_kernel_sniffer_port.h"

namespace {

// Packets taken per tick at most.
constexpr int kPacketsPerTick = 5;
// Shortest packet text: a message needs more than its RSSI, LQI and time bytes.
constexpr size_t kShortestPacket = 8;

// Value of a hex pair at a 0-based character index; `fallback` when not hex or absent.
int HexPairAt(const std::string& text, size_t index, int fallback) {
    const auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (index + 2 > text.size()) return fallback;
    const int high = nibble(text[index]);
    const int low = nibble(text[index + 1]);
    // Example: "C4" gives 12 << 4 | 4 = 196.
    return (high < 0 || low < 0) ? fallback : (high << 4 | low);
}

// Whole milliseconds of wall time from `since` to `now`.
double WallMsBetween(TDateTime since, TDateTime now) { return (now - since) * kMsPerDay; }

}  // namespace

TRF868SnifferKernel::TRF868SnifferKernel(TRF868ComKernel* AKomKernel)
    : TRF868SnifferKernel(AKomKernel ? std::unique_ptr<ISnifferComPort>(std::make_unique<ComKernelSnifferPort>(*AKomKernel))
                                     : nullptr) {}

TRF868SnifferKernel::TRF868SnifferKernel(std::unique_ptr<ISnifferComPort> komPort) : kom_(std::move(komPort)) {
    // Gives the first tick a real starting point; from the field's 0.0 its period would span the
    // whole date value.
    RxTimerLasttime = Ctx().clock().Now();
}

TRF868SnifferKernel::~TRF868SnifferKernel() = default;

// A positive own value wins, then a positive default of the port, then the magnitude of the own
// value: -5 gives 7 when the default is 7, and 5 without a port.
int32_t TRF868SnifferKernel::GetActualCFGI() {
    if (FCFGI > 0) return FCFGI;
    if (kom_) {
        const int32_t defaultCfgi = kom_->GetDefaultCFGI();
        if (defaultCfgi > 0) return defaultCfgi;
    }
    return std::abs(FCFGI);
}

int32_t TRF868SnifferKernel::ComOpen(bool ShowStatusForm) { return kom_ ? kom_->Open(ShowStatusForm) : -1; }
int32_t TRF868SnifferKernel::ComClose() { return kom_ ? kom_->Close() : -1; }
bool TRF868SnifferKernel::ComOpened() { return kom_ && kom_->Opened(); }
int32_t TRF868SnifferKernel::IsRadioLocked() const { return kom_ ? kom_->IsRadioLocked() : -1; }
int32_t TRF868SnifferKernel::GetInterfaceID() const { return kom_ ? kom_->GetDeviceID() : -1; }
uint32_t TRF868SnifferKernel::GetSniffTime() { return kom_ ? kom_->GetSniffTime() : 0; }

// Stamps both clocks because the time-outs use both: RealTime for the wait for the echo, Time for
// the wait for the reply.
int32_t TRF868SnifferKernel::SetTolkMessageState(TTOLKMessage* AMsg, int32_t nState, bool setTimes) {
    if (!AMsg) return kMsgError;
    AMsg->DecodeState = nState;
    if (setTimes) {
        AMsg->RealTime = Ctx().clock().Now();
        AMsg->Time = GetSniffTime();
    }
    return nState;
}

void TRF868SnifferKernel::Bug(TTOLKMessage* AMsg, const std::string& text) {
    if (!OnBug) return;
    try {
        OnBug(*this, 1, AMsg, text);
    } catch (const std::exception&) {
        ++ExceptCount;
    }
}

// Handler exceptions are not caught here; those raised from WatchPendingCommand end in
// RxTimerTimer.
void TRF868SnifferKernel::RaiseRMMessage(TTOLKMessage* AMsg) {
    if (OnRMMessage) OnRMMessage(*this, AMsg);
}

void TRF868SnifferKernel::RxTimerTimer() {
    // Keeps a handler that triggers the timer again from starting a nested step.
    if (!rxTimerEnabled_ || RxTimerLock > 0) return;
    ++RxTimerLock;
    rxTimerEnabled_ = false;
    try {
        RxTimerProcess();
    } catch (const std::exception&) {
        ++ExceptCount;
    }
    // Reached after a caught exception too, so one failed step does not stop reception.
    rxTimerEnabled_ = true;
    --RxTimerLock;
}

void TRF868SnifferKernel::RxTimerProcess() {
    const TDateTime now = Ctx().clock().Now();
    const double period = WallMsBetween(RxTimerLasttime, now);
    // A wall clock set back gives a negative period, which must not be converted to unsigned.
    RxTimerLastPeriodMs = period > 0 ? static_cast<uint32_t>(period) : 0;
    RxTimerLasttime = now;

    std::string packet;
    uint32_t time = 0;
    int32_t result = kom_ ? kom_->GetPacket(kRadioSlot, packet, time) : -1;
    if (result <= 0 && !VirtualRx.empty()) {
        packet = std::move(VirtualRx);
        // A moved-from string has no guaranteed content, so clearing it keeps the packet from
        // being taken twice.
        VirtualRx.clear();
        time = GetSniffTime();
        // Exactly 1 ends the loop after this packet, so kom_, possibly null here, is not called
        // again.
        result = 1;
    }
    for (int taken = 0; result > 0;) {
        ProcessPacket(packet, time);
        if (++taken >= kPacketsPerTick || result <= 1) break;
        packet.clear();
        result = kom_->GetPacket(kRadioSlot, packet, time);
    }
    SearchDetectStep();
    WatchPendingCommand();
}

void TRF868SnifferKernel::ProcessPacket(const std::string& packet, uint32_t time) {
    std::unique_ptr<TTOLKMessage> msg = NewTolkMessage(time);
    if (!msg) {
        Bug(nullptr, "Chyba alokace pameti pro zpravu.");
        return;
    }
    PassTextToBytes(DefaultPass, msg->PassData);
    if (packet.size() < kShortestPacket) {
        // The negative state lets OnlyValidMessage drop the message below.
        SetTolkMessageState(msg.get(), kMsgFree, false);
        Bug(msg.get(), "SniffData= " + packet);
    } else {
        // The packet ends with the RSSI, link-quality and time bytes; the time byte is not
        // part of the message text.
        const size_t pairs = packet.size() / 2;
        // With 20 characters there are 10 pairs: the text keeps characters 0-17, RSSI is read at
        // 14 and LQI at 16. An odd last character is ignored.
        msg->RAWData = packet.substr(0, (pairs - 1) * 2);
        // RSSI is a signed byte: C4 hex, 196, becomes -60.
        msg->RSSI = static_cast<int8_t>(static_cast<uint8_t>(HexPairAt(packet, (pairs - 3) * 2, 0)));
        msg->LQI = static_cast<uint8_t>(HexPairAt(packet, (pairs - 2) * 2, 0));
        try {
            DecodeRAWData(msg.get(), false);
        } catch (const std::exception&) {
            ++ExceptCount;
            Bug(msg.get(), "Exception in DecodeRaw (" + packet + ")");
        }
    }
    if (msg->DecodeState < 0 && OnlyValidMessage) return;
    // Must come before OnNewMessage, whose handler may move the message out.
    ListenProcess(*msg);
    if (!OnNewMessage) return;
    try {
        OnNewMessage(*this, msg);
    } catch (const std::exception&) {
        ++ExceptCount;
        // The message is null here if the handler took it over before throwing.
        Bug(msg.get(), "Exception v OnNewMessage (" + packet + ")");
    }
}

void TRF868SnifferKernel::WatchPendingCommand() {
    TTOLKMessage* cmd = pRMCmdMsg;
    if (!cmd) return;
    switch (cmd->DecodeState) {
    case kMsgToSend:
        // Repeated on each tick for as long as the command stays in this state.
        SendRadioMessage(cmd);
        break;
    case kMsgHandedOver: {
        const uint32_t latency = kom_ ? kom_->GetTxLatency(5) : 0;
        const double limit = static_cast<double>(latency) + cmd->ReplyTimeout;
        if (WallMsBetween(cmd->RealTime, Ctx().clock().Now()) > limit) {
            // Leaving the watched state before raising the event makes the time-out fire once.
            // With a latency of 200 and a ReplyTimeout of 300, it comes after more than 500 ms.
            SetTolkMessageState(cmd, kMsgLostBeforeEcho, true);
            RaiseRMMessage(cmd);
        }
        break;
    }
    // MatchReply stamps Time when the echo arrives, so the reply wait starts there and runs on
    // transceiver time.
    case kMsgSent:
        // Transceiver time wraps after 49 days; compare across the wrap.
        if (!TickReached(cmd->Time + cmd->ReplyTimeout, GetSniffTime())) {
            SetTolkMessageState(cmd, kMsgNoReply, true);
            RaiseRMMessage(cmd);
        }
        break;
    default:
        break;
    }
}
