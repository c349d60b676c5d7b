/*
 * Feeds pending devices to the session kernel from a timer and tells whether such work remains.
 * The tick and both queries walk the same linked device list through the kernel interface, whose
 * implementation here forwards to the session kernel and the transceiver. The timer's Tag is the
 * state shared between nested ticks.
 */
#include "core/workspace/elements_process.h"

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/radio/com_kernel.h"
#include "core/radio/element_work.h"
#include "core/radio/tolk_kernel.h"

namespace {

// Ticks a running walk lets pass before another may start (about ten seconds).
constexpr int32_t kReentryGuardTicks = 100;

}  // namespace

TTOLKElement* TKernelElementsProcess::PrvniPrvek() const { return session_.PrvniPrvek(); }
TTOLKElement* TKernelElementsProcess::GetLastPrvek() const { return session_.GetLastPrvek(); }
int32_t TKernelElementsProcess::GetElementState(TTOLKElement* device, bool autoLogin) {
    return session_.GetElementState(device, autoLogin);
}
bool TKernelElementsProcess::Opened() { return transceiver_.Opened(); }

void ElementsProcessTick(TWindowTimer& timer, IElementsProcessKernel& kernel) {
    if (timer.Tag > 0) {
        --timer.Tag;
        return;
    }
    timer.Tag = kReentryGuardTicks;
    // Clears the Tag however the walk ends, an exception included, so the next tick walks at once.
    struct Done {
        TWindowTimer& timer;
        ~Done() { timer.Tag = 0; }
    } done{timer};
    // Checked before each device, so the walk stops once the kernel has taken one and does nothing
    // if it was busy already.
    for (TTOLKElement* device = kernel.PrvniPrvek(); device && !kernel.GetLastPrvek(); device = device->Dalsi.get()) {
        if (device->CMDIMode == cmdiTxOnly) continue;
        kernel.GetElementState(device, device->IsInArray(laReal) && kernel.Opened());
    }
}

bool ElementsWorkPending(IElementsProcessKernel& kernel) {
    if (kernel.GetLastPrvek()) return true;
    return kernel.Opened() && ElementsWorkLeft(kernel);
}

bool ElementsWorkLeft(IElementsProcessKernel& kernel) {
    if (kernel.GetLastPrvek()) return true;
    for (TTOLKElement* device = kernel.PrvniPrvek(); device; device = device->Dalsi.get()) {
        if (device->CMDIMode == cmdiTxOnly || !device->IsInArray(laReal) || SessionRefused(device->CMDIState)) continue;
        // Auto-login is off here, so asking does not start a session.
        if ((kernel.GetElementState(device, false) & kWorkToLogIn) != 0) return true;
    }
    return false;
}
