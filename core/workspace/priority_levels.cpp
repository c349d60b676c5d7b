/*
 * Places set and read requests in the top byte of the objects' priority words, with levels cut to
 * the caller's limit. Both kinds of request end by switching a stuck device session to off.
 */
#include "core/workspace/priority_levels.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"

namespace {

// A lost session or an active menu would keep the kernel from sending the request.
void ResetStuckSession(TTOLKElement* device) {
    if (device && (device->CMDIState == stCMDILost || device->CMDIState == stCMDIActiveMenu))
        device->CMDIState = stCMDIOff;
}

}  // namespace

uint8_t PriorityMaxLevel() { return (DbgFcnOn() || BetaFcnOn() || DbgModeOn()) ? 20 : 15; }

void PrioritySetLevel(TTOLKObject& object, int32_t value, uint8_t maxPriority) {
    const uint32_t level = static_cast<uint32_t>(std::clamp<int32_t>(value, 0, maxPriority));
    // Value 25 with a limit of 15 and low bits 0x0003 gives 0x200F0003.
    object.Priority = (level << 16) | (object.Priority & 0xFFFFu) | (kPrioritySetRequested << 24);
    ResetStuckSession(object.Parent);
}

void PriorityReadLevels(TTOLKElement& device, int32_t objIndex) {
    // The level bytes stay, so the known level can still be shown while the read is pending.
    for (TTOLKObject* o = device.Objects.get(); o; o = o->Next())
        if (objIndex < 0 || o->Index == objIndex)
            o->Priority = (o->Priority & 0xFFFFFFu) | (kPriorityReadRequested << 24);
    if (device.IsFWParam(fwMultiObjCmd, 0)) {
        device.CmdForObject(0, "80E8", cfoMULTIset);
        device.CmdForObject(0, "", cfoMULTItx);
    }
    ResetStuckSession(&device);
}
