#pragma once
#include <cstdint>
#include <memory>

#include "core/model/element.h"
#include "tests/core/workspace/commands_on_the_air.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_radio_device.h"

// The window core on the air with one typical device in the transceiver's range: it accepts a
// session, holds memories 2 and 3 and two objects.
class OneDeviceOnTheAir : protected CommandsOnTheAir {
protected:
    OneDeviceOnTheAir(int32_t interfaceId, int32_t deviceId)
        : CommandsOnTheAir(interfaceId), sim(deviceId), interfaceId_(interfaceId), deviceId_(deviceId) {}

    void StartWithTheDevice() {
        sim.EnableSession("");
        sim.EnableMemories();
        sim.memory.FillTypical(3, 2);
        objects.objects.resize(2);
        sim.session.requestHandlers.push_back(objects.Handler());
        air.Attach(sim);
        air.SetRange(interfaceId_, deviceId_, true, -60);
        StartCore();
    }

    // The device found and taken in: reading it teaches what it holds.
    TTOLKElement* TakeInDevice() {
        auto made = std::make_unique<TTOLKElement>();
        made->Platny = true;
        made->ID = deviceId_;
        made->CMDIMode = cmdiNormal;
        return TakeIn(std::move(made));
    }

    SimRadioDevice sim;
    SimDeviceObjects objects;

private:
    int32_t interfaceId_;
    int32_t deviceId_;
};
