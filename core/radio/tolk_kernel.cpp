/*
 * Runs the life of a session with one device at a time. SetLastPrvek claims and locks the device,
 * the callers then choose a login state and send through SendCmdFrame, and ClearLastPrvek releases
 * it with a final state. Claiming runs the same reset as releasing, so the login state, AutoLogout
 * and the request fields have to be set after the claim or they are lost. The request buffer holds
 * a single request, with RqMsgType 0 meaning it is free.
 */
#include "core/radio/tolk_kernel.h"

#include <algorithm>
#include <exception>

#include "core/model/element.h"
#include "core/model/mem_read_faults.h"
#include "core/model/program_context.h"
#include "core/radio/diag_log_manager.h"

// Sessions: attaching and releasing the session device and the operations that start and
// end a session.

namespace {

// Room a route of four repeaters takes in a frame: three bytes a hop and the type byte.
constexpr int32_t kFourHopOverhead = 13;

}  // namespace

TTOLKKernel::TTOLKKernel(const std::string& /*ExeName*/) {
    ResetTolkMessage(LastCmdMsg);
    if (!Ctx().diagLog) {
        diagLog_ = std::make_unique<TTolkDiagLog>();
        Ctx().diagLog = diagLog_.get();
    }
    ProcessTimer.Tag = 200;
    ProcessTimer.Interval = 200;
    ProcessTimer.Enabled = true;
}

TTOLKKernel::~TTOLKKernel() {
    ProcessTimer.Enabled = false;
    // The context's pointer is withdrawn only if it still names this kernel's own manager, and
    // before that member is destroyed, so it is not left dangling.
    if (diagLog_ && HasCtx() && Ctx().diagLog == diagLog_.get()) Ctx().diagLog = nullptr;
}

void TTOLKKernel::RaiseChange(int32_t changeType, TTOLKElement* element) {
    if (OnChange) OnChange(*this, changeType, element);
}

int32_t TTOLKKernel::RaiseData(TTOLKElement* element, int32_t result, TTolkRqData& data, int32_t length) {
    // Without a handler the answer is -1, meaning nobody took the data over.
    return OnData ? OnData(*this, element, result, data, length) : -1;
}

void TTOLKKernel::ClearRequest() {
    RqMsgType = 0;
    RqDataLength = 0;
    requestOut_ = false;
}

void TTOLKKernel::ClearTransferMarkers() {
    LastMemActive = -1;
    LastRec = nullptr;
    LastObj = nullptr;
}

double TTOLKKernel::MsSince(TDateTime since) const { return (Ctx().clock().Now() - since) * kMsPerDay; }

bool TTOLKKernel::HoldTimePassed(const TTOLKElement& dev) const { return Ctx().clock().Now() >= dev.CMDIHoldTime; }

void TTOLKKernel::FailSession(TCMDIState endState) {
    // The handler needs the device and the request, both of which ClearLastPrvek resets, so it is
    // told first.
    RaiseData(LastPrvek, -1, RqData, RqDataLength);
    ClearLastPrvek(endState);
}

int32_t TTOLKKernel::SetLastPrvek(TTOLKElement* APrvek) {
    // Claiming the device already in session passes this test: its old session is ended and
    // unlocked below, then it is locked anew.
    if (!APrvek || (LastPrvek && LastPrvek != APrvek) || (APrvek->ArrayIdent & 1) != 0) return -1;
    ClearLastPrvek(stCMDIOff);
    APrvek->Lockup();
    LastCMDTime = Ctx().clock().Now();
    LastPrvek = APrvek;
    ProcessTimer.Enabled = !inTimer_;
    return 0;
}

int32_t TTOLKKernel::ClearLastPrvek(TCMDIState ACMDIState) {
    // The pointer is dropped before the change is raised, so a handler already finds the kernel
    // idle and may claim a device.
    TTOLKElement* former = LastPrvek;
    LastPrvek = nullptr;
    ClearRequest();
    LastCMDReplyTime = 0;
    ClearTransferMarkers();
    LastCMDAtt = 0;
    LastErrNoBaseIDCount = 0;
    LoginState = lsDisconnect;
    AutoLogout = true;
    if (former) {
        // A session that ends well but left a memory unwritten or unread has not done its work.
        if (ACMDIState == stCMDIOff && HasMemWriteFault(*former)) ACMDIState = stCMDINotWritten;
        else if (ACMDIState == stCMDIOff && HasMemReadFault(*former)) ACMDIState = stCMDINotRead;
        former->CMDIState = ACMDIState;
        former->Unlock();
        RaiseChange(1, former);
    }
    return 0;
}

int32_t TTOLKKernel::Login(TTOLKElement* APrvek, bool AAutoLogout) {
    if (SetLastPrvek(APrvek) < 0) return -1;
    LoginState = lsLoginHeslo;
    AutoLogout = AAutoLogout;
    const int32_t sent = SendCmdFrame();
    RaiseChange(1, APrvek);
    return sent > 0 ? 1 : -1;
}

int32_t TTOLKKernel::Logout(TTOLKElement* APrvek) {
    if (!IsTheElementUsed(APrvek)) return -1;
    if (LoginState == lsDisconnect || LoginState == lsError) return 2;
    LoginState = lsLogout;
    AutoLogout = true;
    ClearRequest();
    LastCMDAtt = 0;
    return SendCmdFrame() > 0 ? 1 : -1;
}

int32_t TTOLKKernel::ChangePass(TTOLKElement* APrvek, const std::string& OldPass, const std::string& NewPass) {
    if (!APrvek) return 0;
    APrvek->Heslo = OldPass;
    APrvek->HesloNew = NewPass;
    APrvek->HesloRqSet = true;
    return 0;
}

int32_t TTOLKKernel::SendDbgCmd(TTOLKElement* APrvek, int32_t AMsgType, std::span<const uint8_t> AData,
                                int32_t ADataLength) {
    if (!APrvek || ADataLength <= 0 || RqMsgType != 0) return -1;
    if (LastPrvek != APrvek) {
        if (SetLastPrvek(APrvek) < 0) return -1;
        // The request below waits in the buffer while the login goes on; a session already open
        // keeps its login state.
        LoginState = lsLoginHeslo;
    }
    // Asked for 60 bytes from a 20-byte span, 20 are taken; longer spans stop at the buffer's 51.
    const auto count =
        static_cast<size_t>(std::min({ADataLength, kTolkRqDataSize, static_cast<int32_t>(AData.size())}));
    RqData.fill(0);
    std::copy_n(AData.begin(), count, RqData.begin());
    RqDataLength = static_cast<int32_t>(count);
    RqMsgType = AMsgType;
    LastCMDAtt = 0;
    SendCmdFrame();
    return 1;
}

int32_t TTOLKKernel::GetMaxMessageLen(const TTOLKElement* APrvek) const {
    if (!APrvek) return MsgMaxLen - kFourHopOverhead;
    const int hops = APrvek->RID.GetJMPS(kRouteConnectedInterface);
    // With the default MsgMaxLen of 45, two hops leave 45 - 7 = 38 and no hops 45; without a
    // device four hops are assumed, giving 32.
    return hops > 0 ? MsgMaxLen - (3 * hops + 1) : MsgMaxLen;
}
