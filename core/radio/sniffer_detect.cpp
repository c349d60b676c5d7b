#include <algorithm>
#include "core/model/program_context.h"
#include "core/model/rssi_texts.h"
#include "core/radio/sniffer_kernel.h"

// Radio-range detection of the message layer: a detection message travels along a route
// through up to four devices, each fills its row of the strength table, and the interface
// collects the table from every hop it hears.

namespace {

constexpr uint8_t kDetectType = 0xC0;
constexpr uint8_t kDetectLength = 28;
constexpr int kTableFirstByte = 4;
constexpr int kTableSide = 5;
constexpr int kAttempts = 5;
constexpr int kMaxSendFailures = 100;
constexpr double kResendMs = 20;
constexpr double kReplyWaitMs = 2000;
// Route through all four devices in order (cut at the first missing one).
constexpr int32_t kFullRouteMap = 0x4321;
constexpr uint8_t kAnswerLastHop = 8;
// Route steps below this carry a message out, from it on back.
constexpr int kFirstStepBack = 8;

TDateTime AfterMs(TDateTime from, double ms) { return from + ms / kMsPerDay; }

// Whether hop `hop` (between route nodes hop and hop+1) was passed, either way.
bool HopPassed(uint16_t steps, int hop) {
    const unsigned bit = 1u << hop;
    return (steps & bit) != 0 || ((steps >> 8) & bit) != 0;
}

// The hops a heard message has passed. Its route steps count the hop it is on as well; on the
// way out nobody has heard that hop yet (its receiver may never), so a device that never
// answered is not taken for one that heard the route.
uint16_t CompletedHops(const TTOLKMessage& msg) {
    uint16_t steps = msg.GetRouteSteps();
    const int step = msg.RouteState & 0x0F;
    if (msg.GetRouteJMPS() > 0 && step >= 1 && step < kFirstStepBack)
        steps = static_cast<uint16_t>(steps & ~(1u << (step - 1)));
    return steps;
}

}  // namespace

int32_t TRF868SnifferKernel::StartDetectRssi(int32_t AID1, int32_t AID2, int32_t AID3, int32_t AID4) {
    TDetectRssiData& t = Detect;
    t.ClearIDs();
    t.ID[0] = GetInterfaceID();
    if (AID1 != 0) {
        t.ID[1] = AID1;
        t.ID[2] = AID2;
        t.ID[3] = AID3;
        t.ID[4] = AID4;
    }
    t.ClearRssi();
    t.ClearCPPI();
    t.TimeOut = Ctx().clock().Now();
    t.Pokusu = kAttempts;
    ++t.CPPI;
    t.State = 1;
    t.ErrCount = 0;
    return 1;
}

void TRF868SnifferKernel::DetectBuildMsg(int32_t nCPPImapID, bool force) {
    TDetectRssiData& t = Detect;
    t.UpdateCPPI(nCPPImapID, force);
    const int hops = TDetectRssiData::HopsOfMap(t.CPPImapID);
    TTOLKMessage& msg = t.Msg;
    ResetTolkMessage(msg);
    msg.MsgData.fill(0);
    auto& d = msg.MsgData;
    d[0] = kDetectLength;
    d[1] = kDetectType;
    d[2] = static_cast<uint8_t>(FCFGI & 0xFF);
    d[3] = t.CPPI;
    for (int k = 0; k < kTableSide * kTableSide; ++k) d[static_cast<size_t>(kTableFirstByte + k)] = 0x80;
    msg.MsgType = kDetectType;
    msg.RID.Clear();
    for (int k = 0; k < hops; ++k) msg.RID.RouteID[static_cast<size_t>(k)] = t.CPPIshadowID[static_cast<size_t>(k + 1)];
    msg.SetRouteState(hops);
    SetTolkMessageState(&msg, kMsgRequested, true);
    CompileTolkMessage(&msg);
}

int32_t TRF868SnifferKernel::DetectSend() {
    const int32_t state = SendRadioMessage(&Detect.Msg);
    if (state == kMsgHandedOver) return 1;
    return state == kMsgToSend ? 0 : -1;
}

void TRF868SnifferKernel::DetectProcess() {
    TDetectRssiData& t = Detect;
    const TDateTime now = Ctx().clock().Now();
    if (t.State < 1 || now < t.TimeOut) return;
    if (t.Pokusu <= 0) {
        t.State = 0;
        return;
    }
    // A message that could not be sent goes again as it is.
    if (t.ErrCount == 0) DetectBuildMsg(kFullRouteMap, false);
    if (DetectSend() <= 0) {
        t.TimeOut = AfterMs(now, kResendMs);
        if (++t.ErrCount > kMaxSendFailures) t.State = -1;
        return;
    }
    t.ErrCount = 0;
    --t.Pokusu;
    t.TimeOut = AfterMs(now, kReplyWaitMs);
    t.State = 2;
}

int32_t TRF868SnifferKernel::DetectNodeID(const TTOLKMessage& msg, int index) const {
    if (index == 0) return Detect.ID[0];
    if (index <= msg.GetRouteJMPS()) return msg.RID.RouteID[static_cast<size_t>(index - 1)];
    return Detect.CPPIshadowID[static_cast<size_t>(index)];
}

void TRF868SnifferKernel::DetectReplyProcess(TTOLKMessage& msg) {
    TDetectRssiData& t = Detect;
    const auto& d = msg.MsgData;
    const auto& sent = t.Msg.MsgData;
    if (sent[0] == 0 || d[2] != sent[2] || d[3] != sent[3]) return;
    const int lastRow = std::min(msg.RxCPP_MaxRowRxIndex(), kTableSide - 1);
    const int tableSize = msg.RxCPP_RssiTabSize();
    const uint16_t steps = CompletedHops(msg);
    for (int i = 0; i <= lastRow; ++i) {
        const int32_t rx = DetectNodeID(msg, i);
        // An empty place of the route is no node; its 0 must not be taken for the interface.
        if (rx <= 0) continue;
        for (int j = 0; j < kTableSide; ++j) {
            const int cell = i * kTableSide + j;
            if (cell >= tableSize) break;
            if (DetectNodeID(msg, j) <= 0) continue;
            int rssi = ByteToRssi(d[static_cast<size_t>(kTableFirstByte + cell)]);
            const bool adjacent = (i - j == 1 || j - i == 1) && HopPassed(steps, std::min(i, j));
            if (rssi == kRssiUnknown && adjacent) rssi = j == i + 1 ? kRssiHeardOnRoute : kRssiHeard;
            t.RxTxRssiSet(rx, DetectNodeID(msg, j), rssi);
        }
    }
    // The interface hearing its own message is no measurement.
    const int32_t lastTx = msg.RouteTxID();
    if (msg.RouteTxIndex() != 0) t.RxTxRssiSet(t.ID[0], lastTx, msg.RSSI);
    if ((msg.RouteState & 0x0F) == kAnswerLastHop) t.TimeOut = Ctx().clock().Now();
}

void TRF868SnifferKernel::DetectSearchReply(const TTOLKMessage& msg) {
    TDetectRssiData& t = Detect;
    const int jumps = msg.GetRouteJMPS();
    const int32_t iface = t.ID[0];
    const int32_t lastHop = jumps > 0 ? msg.RID.RouteID[static_cast<size_t>(jumps - 1)] : iface;
    t.RxTxRssiSet(iface, msg.RouteTxID(), msg.RSSI);
    t.RxTxRssiSet(msg.DevID, lastHop, ByteToRssi(msg.MsgData[6]));
    t.RxTxRssiSet(lastHop, msg.DevID, kRssiHeardOnRoute);
    const uint16_t steps = msg.GetRouteSteps();
    for (int hop = 0; hop <= jumps; ++hop) {
        if (!HopPassed(steps, hop)) continue;
        const int32_t near = hop == 0 ? iface : msg.RID.RouteID[static_cast<size_t>(hop - 1)];
        const int32_t far = hop == jumps ? msg.DevID : msg.RID.RouteID[static_cast<size_t>(hop)];
        t.RxTxRssiSet(near, far, kRssiHeardOnRoute);
        t.RxTxRssiSet(far, near, kRssiHeardOnRoute);
    }
}
