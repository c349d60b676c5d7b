#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/model/element.h"
#include "tests/core/workspace/commands_on_the_air.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_radio_device.h"

// The window core on the air with one typical device in the transceiver's range: it accepts a
// session (with a password or none), holds typical memories and two objects.
class OneDeviceOnTheAir : protected CommandsOnTheAir {
protected:
    OneDeviceOnTheAir(int32_t interfaceId, int32_t deviceId)
        : CommandsOnTheAir(interfaceId), sim(deviceId), interfaceId_(interfaceId), deviceId_(deviceId) {}

    // `password` empty: the device asks for none; `seed` makes its memories' typical contents.
    void StartWithTheDevice(const std::string& password = "", uint32_t seed = 3, int rssi = -60) {
        sim.EnableSession(password);
        sim.EnableMemories();
        sim.memory.FillTypical(seed, 2);
        objects.objects.resize(2);
        sim.session.requestHandlers.push_back(objects.Handler());
        air.Attach(sim);
        air.SetRange(interfaceId_, deviceId_, true, rssi);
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

// A test of one typical device without a password in the transceiver's range, the window core
// started before each case and the transceiver closed after it. `freshLine`: a connection after a
// Disconnect starts the transceiver's line afresh.
class OneTypicalDeviceTest : public testing::Test, protected OneDeviceOnTheAir {
protected:
    static constexpr int32_t kInterface = 0x123456;
    static constexpr int32_t kDevice = 0x2A0301;

    explicit OneTypicalDeviceTest(bool freshLine = false)
        : OneDeviceOnTheAir(kInterface, kDevice), freshLine_(freshLine) {}
    void SetUp() override {
        rig.link.freshLineOnConnect = freshLine_;
        StartWithTheDevice();
    }
    void TearDown() override { StopCore(); }

private:
    bool freshLine_;
};
