#pragma once
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/object.h"
#include "core/platform/clock.h"
#include "tests/core/radio/session_rig.h"
#include "tests/sim/sim_radio_device.h"
#include "tests/support/test_context.h"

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

// Object frames a simulated device took, without their header: index, command, data.
inline std::vector<std::string> ObjectPayloads(const SimRadioDevice& device) {
    std::vector<std::string> payloads;
    for (const std::string& f : device.Commands())
        if (f.substr(2, 2) == "94") payloads.push_back(f.substr(18));
    return payloads;
}
inline std::vector<std::string> ObjectPayloads(const SessionRig& rig) { return ObjectPayloads(rig.device); }

// Lets the session kernel work on the device and runs a dialog's state timer (`tick`) every
// periodMs of the manual clock until `done` (at most limitMs).
template <typename Tick, typename Pred>
bool ServeWithStateTimer(SessionRig& rig, TTOLKElement& device, uint32_t periodMs, Tick tick, Pred done,
                         int limitMs = 30000) {
    uint32_t last = TestCtx().clock->TickMs();
    return rig.RunUntil(
        [&] {
            if (rig.Idle()) rig.kernel->GetElementState(&device, true);
            const uint32_t now = TestCtx().clock->TickMs();
            if (TickElapsed(now, last) >= periodMs) {
                last = now;
                tick();
            }
            return done();
        },
        limitMs);
}
