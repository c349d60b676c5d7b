/*
 * Requests, commands and progress of an element's objects all go through their state field, which
 * FollowObjectStates polls until every object reads as done.
 */
#include "core/devices/object_state_follow.h"

#include "core/model/element.h"
#include "core/model/object.h"

bool ObjectIsOn(const TTOLKObject& object) { return object.GetStateValue(0, 1, 1, 0) == 1; }

// Commands pending at 64 are above the limit, so a read request cannot overwrite them.
void RequestObjectStates(TTOLKElement& element) {
    for (TTOLKObject* o = element.Objects.get(); o; o = o->Next())
        if (o->MemStateState <= kObjStateRead) o->MemStateState = kObjStateReadRq;
}

void QueueObjectSwitch(TTOLKObject& object, bool on) {
    object.MemCMD = {on ? kObjCmdOn : kObjCmdOff};
    object.MemStateState = kObjStateCmdPending;
}

bool FollowObjectStates(TTOLKElement& element, const std::function<void(TTOLKObject&)>& show) {
    // An element without objects counts as finished at once.
    bool all = true;
    for (TTOLKObject* o = element.Objects.get(); o; o = o->Next()) {
        if (o->MemStateState == kObjStateRead) {
            if (show) show(*o);
        } else {
            all = false;
        }
    }
    return all;
}
