#pragma once
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/object.h"
#include "tests/core/radio/session_rig.h"

// Driving the objects of one device of a session rig, as a setup dialog's state reading needs.

// Whether every object of the device has its state read.
inline bool AllObjectsRead(const TTOLKElement& device) {
    for (const TTOLKObject* o = device.Objects.get(); o; o = o->Next())
        if (o->MemStateState != 8) return false;
    return true;
}

// Lets the session kernel work on the device until every object is read again; while the kernel
// is idle the device is offered to it, as the program's device walk does.
inline bool ServeObjects(SessionRig& rig, TTOLKElement& device) {
    return rig.RunUntil(
        [&] {
            if (rig.Idle()) rig.kernel->GetElementState(&device, true);
            return AllObjectsRead(device);
        },
        30000);
}

// Object frames the simulated device took, without their header: index, command, data.
inline std::vector<std::string> ObjectPayloads(const SessionRig& rig) {
    std::vector<std::string> payloads;
    for (const std::string& f : rig.device.Commands())
        if (f.substr(2, 2) == "94") payloads.push_back(f.substr(18));
    return payloads;
}
