// The light calibration against a simulated regulator on the air behind the transceiver
// simulator on a pseudo-terminal, with the real message layer and session kernel on the manual
// clock: the commands of start, step and stop as the device receives them, the waits, and the
// internal light worked out from the sensor value the device answers.
#include "tests/core/radio/session_object_serve.h"
#include "tests/sim/lightreg/sim_luvo2_light.h"
#include "tests/sim/sim_device_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/lightreg/light_calib.h"
#include "core/model/element_list.h"
#include "core/model/firmware_flags.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/support/fake_ports.h"

namespace VORNA_UNITY_ID {

namespace {

using Payloads = std::vector<std::string>;

class LightCalibAir : public ::testing::Test {
protected:
    void Build(std::vector<uint8_t> regulators) {
        services.project = &project;
        t.dataAnswer = -1;  // the kernel takes the replies itself
        auto e = MakeLuvo2Device(SessionRig::kDevice, regulators);
        e->FWAbleFnc |= fwMultiObjCmd;
        // Sensor LS0; factors 2.0 and 1.5.
        e->ObjectOfType(83)->MemConfig = {83, 0x81, 0x00, 0x40, 0x00, 0x3F, 0x80, 0x3F, 0xC0};
        for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
            SimDeviceObjects::Object so;
            so.config = o->MemConfig;
            so.state = {0x00};
            sim.objects.push_back(so);
        }
        device = static_cast<TTOLKElementLuvo2*>(project.Add(std::move(e)));
        light = std::make_unique<SimLuvo2Light>(sim, 2, 1);
        t.device.session.requestHandlers.push_back(light->Handler());
        t.device.session.requestHandlers.push_back(sim.Handler());
        calib = std::make_unique<TLIGHTCALIB>(device);
        calib->Init();
        ASSERT_TRUE(t.Open());
        // The host dialog reads the objects' states when it opens.
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->MemStateState = 1;
        ASSERT_TRUE(ServeObjects(t, *device));
        t.device.ClearRecords();
    }
    // Runs the session and the sequence's 200 ms timer until `done` (at most limitMs).
    template <typename Pred>
    bool Drive(Pred done, int limitMs = 30000) {
        return t.RunUntil(
            [&] {
                if (t.Idle()) t.kernel->GetElementState(device, true);
                const uint32_t now = TestCtx().clock->TickMs();
                if (TickElapsed(now, lastProcess_) >= 200) {
                    lastProcess_ = now;
                    calib->Process(200);
                }
                return done();
            },
            limitMs);
    }
    // Object frames the device took since the last call, without the continuations of
    // multi-object replies.
    Payloads NewPayloads() {
        Payloads all;
        for (const std::string& p : ObjectPayloads(t))
            if (p.size() < 2 || std::stoi(p.substr(0, 2), nullptr, 16) < 0xC0) all.push_back(p);
        Payloads fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, all.size())), all.end());
        seen_ = all.size();
        return fresh;
    }

    TTOLKElements project;
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    SessionRig t;
    SimDeviceObjects sim;
    std::unique_ptr<SimLuvo2Light> light;
    TTOLKElementLuvo2* device = nullptr;
    std::unique_ptr<TLIGHTCALIB> calib;

private:
    uint32_t lastProcess_ = 0;
    size_t seen_ = 0;
};

TEST_F(LightCalibAir, StartReadStoreStepAndStop) {
    Build({20});
    calib->StartStopClick();
    ASSERT_TRUE(Drive([&] { return calib->AState == 22; }));
    const uint32_t settled = TestCtx().clock->TickMs();
    EXPECT_EQ(NewPayloads(), (Payloads{"82F1108202A800820440C8000D", "020440C8000D"}))
        << "start as one multi-object command, then the level on its own";
    EXPECT_EQ(light->levels, (std::vector<int>{200, 200}));
    EXPECT_EQ(calib->IntLightText(), "?");

    // Five seconds after both commands are done the light object is read.
    ASSERT_TRUE(Drive([&] { return calib->AState == 23; }));
    EXPECT_GE(TickElapsed(TestCtx().clock->TickMs(), settled), TLIGHTCALIB::kSettleMs);
    ASSERT_TRUE(Drive([&] { return calib->AState == 32; }));
    EXPECT_EQ(NewPayloads(), (Payloads{"82008100", "82008100"}));
    // LS0 = 10 + 2 x 200 lux on the device, times the factors 2.0 and 1.5.
    EXPECT_FLOAT_EQ(calib->LightIntRAW, 410);
    EXPECT_FLOAT_EQ(calib->LightIntFin, 1230);
    EXPECT_EQ(calib->IntLightText(), "1230.000");
    EXPECT_GT(calib->LightIntTime, 0);
    // Read again every three seconds.
    ASSERT_TRUE(Drive([&] { return calib->AState == 30; }));
    ASSERT_TRUE(Drive([&] { return calib->AState == 32; }));
    EXPECT_EQ(NewPayloads(), (Payloads{"82008100"}));

    // The luxmeter shows 1500 lux: "-" stores the reading and sends the output 20 lower.
    calib->ExtLightChange("1500");
    EXPECT_EQ(calib->AddStepClick(-20), 0);
    EXPECT_EQ(calib->OutputLevelRQ, 180);
    ASSERT_TRUE(Drive([&] { return calib->AState == 32; }));
    EXPECT_EQ(NewPayloads(), (Payloads{"020440B4000D", "82008100", "82008100"}));
    EXPECT_FLOAT_EQ(calib->LightIntFin, (10 + 2 * 180) * 3.0f);
    const TLIGHTCALIB::TRow& row = calib->Table[0];
    EXPECT_EQ(row.Output, 200);
    EXPECT_FLOAT_EQ(row.IntLight, 1230);
    EXPECT_FLOAT_EQ(row.Delta, 270);
    EXPECT_EQ(calib->ExtLightText(), "") << "a new level needs a new external reading";

    // Stop: the regulator goes back to its own control at the level last asked for.
    calib->StartStopClick();
    std::vector<int> states;
    ASSERT_TRUE(Drive([&] {
        if (states.empty() || states.back() != calib->AState) states.push_back(calib->AState);
        return calib->AState == 0 && t.Idle() && device->ObjMultiState == 8;
    }));
    EXPECT_EQ(states, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(NewPayloads(), (Payloads{"82F1008202A400820440B40005"}));
    EXPECT_EQ(calib->StartCaption(), "Start");
}

TEST_F(LightCalibAir, ADeviceWithoutTheDaliRegulatorIsSentNothing) {
    Build({19, 19});
    calib->StartStopClick();
    ASSERT_FALSE(Drive([] { return false; }, 8000));
    for (const std::string& p : NewPayloads()) EXPECT_EQ(p.substr(2), "00") << "state reads only: " << p;
    EXPECT_EQ(calib->AState, 0);
    EXPECT_TRUE(light->levels.empty());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
