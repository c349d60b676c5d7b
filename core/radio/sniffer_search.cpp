#include <algorithm>
#include <exception>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/radio/sniffer_kernel.h"

// Device search and listen mode of the message layer. The decoder hands the search its
// commands and replies (types 84-87 hex), the receive step every received message to the
// listen mode and its ticks to the search.

namespace {

constexpr uint8_t kSearchCmdType = 0x84;
constexpr uint8_t kSearchReplyType = 0x85;
constexpr uint8_t kSearchCmdLength = 11;
constexpr int32_t kWholeIdMask = 0xFFFFFF;
// Families whose interfaces answer a search for themselves in the last round of a search
// for new devices (bits 18-23 of the ID).
constexpr int32_t kSearchableInterfaceFamily = 0x38;
// A search reply with at least this length carries base-memory bytes 13-16 too.
constexpr int kLongSearchReply = 18;
// Wait for the echo of a search command beyond the transceiver's acknowledgement time.
constexpr double kEchoWaitMs = 500;
// Listen mode: a repeated press is the same device again within this time.
constexpr double kPressRepeatMs = 3000;
// Listen mode: the family of push-button transmitters whose presses are detected.
constexpr int32_t kPushButtonFamily = 0xBF;
// Listen mode: bit of the control byte with which a transmitter announces itself.
constexpr uint8_t kAnnounceBit = 0x80;

TDateTime AfterMs(TDateTime from, double ms) { return from + ms / kMsPerDay; }

int32_t OurCfgiByte(int32_t cfgi) { return cfgi & 0xFF; }

}  // namespace

bool TRF868SnifferKernel::IsProjectDevice(int32_t id) const {
    const TTOLKElements* project = Ctx().deviceServicesPort().ProjectElements();
    return project && project->SearchElementID(id, laProject, true) != nullptr;
}

void TRF868SnifferKernel::SearchInit(int32_t idMask, int32_t idBits, int32_t nMode, int32_t nRound) {
    if (nMode < 0 || nMode > 3) nMode = 0;
    const int32_t iface = Ctx().RFInterfaceDevID;
    const bool ifaceFree = iface > 0 && !IsProjectDevice(iface);
    if (idBits < 0 || idMask < 0) {
        switch (nMode) {
        case 1:
            idMask = IdIsRFSysCompatible(0x208000) ? 0 : 0x8000;
            idBits = 0xFF;
            break;
        case 2:
            idMask = kWholeIdMask;
            idBits = ifaceFree ? iface : 0;
            break;
        case 3:
            idMask = kWholeIdMask;
            idBits = 0;
            break;
        default:
            idMask = 0;
            idBits = 0xFF;
            break;
        }
    }
    if (nRound <= 0) nRound = nMode == 1 ? 5 : 1;
    TSearchParams& s = SearchSetup;
    s.SearchMode = nMode;
    s.SearchRound = 0;
    s.SearchRoundCount = nRound;
    s.RSIB = 6;
    s.StartTime = 20;
    s.bRNDSI = true;
    s.bCLRHIDE = true;
    s.RSTIME = 10;
    s.IDA = idMask;
    s.IDB = idBits;
    s.RQDG = 0;
    s.SearchInterfaceID = 0;
    s.RID.Clear();
    if (nMode == 1 && ifaceFree && ((iface >> 18) & 0x3F) == kSearchableInterfaceFamily) s.SearchInterfaceID = iface;
}

int32_t TRF868SnifferKernel::SearchSetRoute(const TTOLKROUTEIDS& nRoute) {
    TSearchParams& s = SearchSetup;
    s.RID.Clear();
    int32_t count = 0;
    for (const int32_t id : nRoute.RouteID)
        if (id != 0) s.RID.RouteID[static_cast<size_t>(count++)] = id;
    if (count > 0) s.RSTIME = 31;
    return count;
}

void TRF868SnifferKernel::BuildSearchCmd() {
    TSearchParams& s = SearchSetup;
    TTOLKMessage& msg = SearchCmdMsg;
    ResetTolkMessage(msg);
    msg.MsgData.fill(0);
    msg.RID.Clear();
    auto& d = msg.MsgData;
    int32_t mask = s.IDA;
    int32_t bits = s.IDB;
    uint8_t rqdg = s.RQDG;
    if (s.SearchRound == s.SearchRoundCount - 1 && s.SearchInterfaceID > 0) {
        // The interface answers only a direct search for its own ID.
        mask = kWholeIdMask;
        bits = s.SearchInterfaceID;
        rqdg = 0;
        s.SearchInterfaceID = 0;
        s.RID.Clear();
    }
    d[0] = kSearchCmdLength;
    d[1] = kSearchCmdType;
    d[2] = static_cast<uint8_t>(OurCfgiByte(GetActualCFGI()));
    d[3] = static_cast<uint8_t>(s.RSIB * 32 + (s.StartTime & 0x1F));
    d[4] = static_cast<uint8_t>((s.RSTIME & 0x3F) | (s.bCLRHIDE ? 0x40 : 0) | (s.bRNDSI ? 0x80 : 0));
    for (int k = 0; k < 3; ++k) {
        d[static_cast<size_t>(5 + 2 * k)] = static_cast<uint8_t>(mask >> (8 * k));
        d[static_cast<size_t>(6 + 2 * k)] = static_cast<uint8_t>(bits >> (8 * k));
    }
    d[11] = rqdg;
    msg.MsgType = kSearchCmdType;
    msg.DevID2 = d[2];
    int jumps = 0;
    if (s.RID.GetJMPS(0) > 0) jumps = msg.RID.CompileFrom(s.RID, s.RID, 0, Ctx().RFInterfaceDevID);
    msg.SetRouteState(jumps);
    msg.ReplyTimeout = (1u << (s.RSIB % 8 + 1)) * (s.RSTIME % 64u) + s.StartTime % 32u;
    SetTolkMessageState(&msg, kMsgRequested, true);
    CompileTolkMessage(&msg);
}

int32_t TRF868SnifferKernel::SearchStart() {
    TSearchParams& s = SearchSetup;
    if (s.State != 0) return -1;
    if (s.SearchRoundCount <= 0) s.SearchRoundCount = 1;
    s.SearchRound = 0;
    BuildSearchCmd();
    const int32_t result = SendRadioMessage(&SearchCmdMsg);
    if (result > 0) {
        const double wait = kEchoWaitMs + (kom_ ? kom_->GetTxLatency(2) : 0);
        s.EndTime = AfterMs(Ctx().clock().Now(), wait);
        s.State = 1;
    }
    return result;
}

int32_t TRF868SnifferKernel::SearchStartByElement(const TTOLKElement* aElement) {
    if (!aElement || !aElement->IsRCAvailable()) return -1;
    SearchInit(kWholeIdMask, aElement->ID, 2, 2);
    SearchSetRoute(aElement->RID);
    return SearchStart();
}

int32_t TRF868SnifferKernel::SearchStartSpecificID(const TTOLKROUTEIDS& nRoute, int32_t sID) {
    if (!IsProjectDevice(sID) && !DbgFcnOn()) return -1;
    SearchInit(kWholeIdMask, sID, 2, 2);
    // Over the hops before the device only: as the route's last hop it would broadcast the
    // search and never answer it, further in it would answer over hops beyond itself.
    SearchSetRoute(nRoute.RouteTo(sID));
    return SearchStart();
}

TTOLKElement* TRF868SnifferKernel::RaiseSearchFound(TRF868SnifferKernel* sender, int32_t id, uint8_t rssi,
                                                    TTOLKMessage* msg, int32_t type) {
    if (!OnSearchFound) return nullptr;
    try {
        return OnSearchFound(sender, id, rssi, msg, type);
    } catch (const std::exception&) {
        ++ExceptCount;
        return nullptr;
    }
}

void TRF868SnifferKernel::SearchReplyProcess(TTOLKMessage& msg) {
    TSearchParams& s = SearchSetup;
    const auto& d = msg.MsgData;
    const uint8_t ours = static_cast<uint8_t>(OurCfgiByte(GetActualCFGI()));
    if (msg.MsgType == kSearchCmdType) {
        if (d[2] == ours && s.State == 1) {
            s.State = 2;
            s.EndTime = AfterMs(Ctx().clock().Now(), SearchCmdMsg.ReplyTimeout);
        }
        return;
    }
    if (msg.MsgType != kSearchReplyType || (d[2] != ours && d[2] != 0)) return;
    if (Detect.SearchUsedNow && d[2] == ours) DetectSearchReply(msg);
    TSearchImage image{};
    std::copy(d.begin() + 7, d.begin() + 15, image.begin() + 24);
    if (d[0] >= kLongSearchReply) std::copy(d.begin() + 15, d.begin() + 19, image.begin() + 13);
    if (!IdIsRFSysCompatible(msg.DevID)) return;
    if (d[2] == ours) {
        if (s.State != 2) return;
        if (s.SearchMode != 3) RaiseSearchFound(this, msg.DevID, d[6], &msg, msg.MsgType);
        // A search for exactly this device has its answer.
        if (s.IDA == kWholeIdMask && s.IDB == msg.DevID && s.SearchRound < s.SearchRoundCount - 1)
            s.SearchRound = s.SearchRoundCount - 1;
    } else if (OnResetFound) {
        try {
            OnResetFound(this, msg.DevID, static_cast<uint8_t>(msg.RSSI), image, -1);
        } catch (const std::exception&) {
            ++ExceptCount;
        }
    }
}

void TRF868SnifferKernel::SearchProcess() {
    TSearchParams& s = SearchSetup;
    const TDateTime now = Ctx().clock().Now();
    if (now <= s.EndTime) return;
    ++s.SearchRound;
    if (s.SearchRound < s.SearchRoundCount) {
        BuildSearchCmd();
        if (SendRadioMessage(&SearchCmdMsg) > 0) s.State = 1;
        s.EndTime = AfterMs(now, kEchoWaitMs);
        return;
    }
    s.State = 0;
    RaiseSearchFound(nullptr, 0, 0, nullptr, -1);
}

void TRF868SnifferKernel::SearchDetectStep() {
    if (SearchSetup.State != 0) SearchProcess();
    if (Detect.State != 0) DetectProcess();
}

bool TRF868SnifferKernel::SearchBLDetectIni(const TTOLKMessage& msg) {
    const TDateTime now = Ctx().clock().Now();
    const auto& d = msg.MsgData;
    const int32_t value = static_cast<int32_t>(d[1]) << 16 | static_cast<int32_t>(d[2]) << 8 | d[6];
    for (TSearchBLEntry& e : SearchBL)
        if (e.ID != 0 && (now - e.Time) * kMsPerDay > kPressRepeatMs) e = TSearchBLEntry{};
    TSearchBLEntry* entry = nullptr;
    for (TSearchBLEntry& e : SearchBL)
        if (e.ID == msg.DevID) entry = &e;
    bool press = false;
    if (entry) {
        // The device counts its presses in the top bits; a copy of the same press changes nothing.
        const int32_t changed = value ^ entry->Value;
        press = changed != 0 && (changed & 0x0FFFFF) == 0;
    } else {
        // A free entry, else the one heard longest ago.
        entry = &SearchBL[0];
        for (TSearchBLEntry& e : SearchBL) {
            if (e.ID == 0) {
                entry = &e;
                break;
            }
            if (e.Time < entry->Time) entry = &e;
        }
    }
    *entry = TSearchBLEntry{msg.DevID, now, value};
    return press;
}

void TRF868SnifferKernel::ListenProcess(TTOLKMessage& msg) {
    if (!SearchListenMode || !OnSearchFound || msg.DecodeState < 0) return;
    const int32_t family = (msg.DevID >> 16) & 0xFF;
    if (family == 0 || msg.MsgType >= 0x10 || !IdIsRFSysCompatible(msg.DevID)) return;
    bool report = false;
    if (msg.MsgData[2] & kAnnounceBit) report = true;
    else if (SearchListenAll) report = msg.MsgType != 0x0D && msg.MsgType != 0x0F;
    else if (family == kPushButtonFamily) report = SearchBLDetectIni(msg);
    if (report) RaiseSearchFound(this, msg.DevID, static_cast<uint8_t>(msg.RSSI), &msg, msg.MsgType);
}
