/*
 * Drives the session from a periodic timer. Each tick does one step for the device in LastPrvek: a
 * frame awaiting its reply comes first, then new work or the logout, then the keep-alive. A frame
 * that keeps failing moves LoginState along a chain of login steps until the session is given up.
 */
#include <algorithm>
#include <exception>

#include "core/model/element.h"
#include "core/model/program_context.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"

// The session clock: reply time-outs and resends, the fallback of the login steps, the
// scheduler while the device is held, the automatic logout and the keep-alive.

namespace {

constexpr int32_t kShortestInterval = 100;
constexpr int32_t kSendsPerFrame = 3;
constexpr double kKeepAliveMs = 20000.0;

}  // namespace

void TTOLKKernel::ProcessTimerTimer() {
    // inTimer_ also stops a nested call, should a handler run the timer again from within the
    // step.
    if (!ProcessTimer.Enabled || inTimer_) return;
    ProcessTimer.Enabled = false;
    inTimer_ = true;
    ProcessTimer.Tag = std::max(ProcessTimer.Tag, kShortestInterval);
    if (ProcessTimer.Tag != ProcessTimer.Interval) ProcessTimer.Interval = ProcessTimer.Tag;
    try {
        ProcessTimerStep();
    } catch (const std::exception&) {
        // A failing handler must not stop the session clock.
    }
    // Both must be restored after a caught exception too, or the check at the top would refuse
    // every later tick.
    inTimer_ = false;
    ProcessTimer.Enabled = true;
}

bool TTOLKKernel::FrameFailed() const {
    const int32_t state = LastCmdMsg.DecodeState;
    // A failure already reported by the message state is acted on at once, without waiting for the
    // time-out.
    return MsSince(LastCMDTime) > LastCMDReplyTime || state == kMsgNoReply || state < kMsgFree;
}

void TTOLKKernel::ProcessTimerStep() {
    if (!LastPrvek) return;
    TTOLKElement& dev = *LastPrvek;
    // While a reply is awaited nothing else may go out, so each path in this block returns.
    if (LastCMDReplyTime > 0) {
        if (!FrameFailed()) return;
        if (LastCMDAtt < kSendsPerFrame) SendCmdFrame();
        else ProcessFailedFrame(dev);
        return;
    }
    if (LoginState == lsConnect && RqMsgType == 0) {
        if (!HoldTimePassed(dev)) {
            ProcessNextCmd(&dev);
        } else if (AutoLogout) {
            SendLogoutFrame();
            return;
        }
    }
    // ProcessNextCmd may run a hook, so the session is checked to be still with the same device
    // before anything is sent.
    if (LastPrvek != &dev) return;
    if (HasPayloadRequest()) SendCmdFrame();
    else if (LoginState == lsConnect && MsSince(LastCMDTime) > kKeepAliveMs) SendCmdFrame();
}

// A failure while connected starts the login again: lsLoginHeslo, then lsLoginHesloNew if a new
// password is set, then lsLogin3, then the error. A failed logout counts as disconnected.
void TTOLKKernel::ProcessFailedFrame(TTOLKElement& dev) {
    switch (LoginState) {
    case lsConnect:
        SendLoginStep(lsLoginHeslo);
        return;
    case lsLoginHeslo:
        SendLoginStep(dev.HesloNew.empty() ? lsLogin3 : lsLoginHesloNew);
        return;
    case lsLoginHesloNew:
        SendLoginStep(lsLogin3);
        return;
    case lsLogin3:
        LoginState = lsError;
        break;
    case lsLogout:
        LoginState = lsDisconnect;
        break;
    default:
        break;
    }
    if (LoginState == lsDisconnect) ClearLastPrvek(stCMDIOff);
    else FailSession(stCMDILost);
}
