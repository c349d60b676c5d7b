#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/dali/dali_search.h"
#include "tests/core/radio/object_fixture.h"
#include "tests/core/radio/session_rig.h"
#include "tests/sim/sim_dali_gateway.h"
#include "tests/sim/sim_device_objects.h"

namespace VORNA_UNITY_ID {

// The driver command channel end to end: the engine's channel puts driver commands into the
// gateway's DALI object, the session kernel sends them over the message layer, the transceiver
// simulator and the air to a simulated gateway whose driver runs the frames on a simulated DALI
// bus, and the replies come back into the lamp table.

namespace {

using Texts = std::vector<std::string>;

struct DaliRig : SessionRig {
    SimDeviceObjects objects;
    SimDaliGateway gateway;
    std::unique_ptr<TDALISEARCH> engine;
    TTOLKObject* obj = nullptr;

    // A gateway with a DALI controller object (type 8) behind a dimmer object, or an older one
    // whose only dimmer object (type 4) is the channel.
    DaliRig(bool withAC, int32_t fw2Ver) {
        dataAnswer = -1;
        const int n = withAC ? 2 : 1;
        AddTestObjects(element, n);
        objects.objects.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const uint8_t type = withAC && i == 1 ? 8 : 4;
            TTOLKObject& o = *element.ObjectOfIndex(i);
            o.MemConfig = {type, 0x80, 0x00, 0x00};
            o.ObjType = type;
            o.MemConfigState = 8;
            o.MemStateState = 8;
            objects.objects[static_cast<size_t>(i)].config = o.MemConfig;
        }
        device.session.requestHandlers.push_back(objects.Handler());
        gateway.objectIndex = static_cast<uint8_t>(n - 1);
        gateway.fw2Ver = fw2Ver;
        gateway.Attach(device);
        element.FWVer = 0x0500;
        element.FW2Ver = fw2Ver;
        element.FWAbleFnc |= 1;
        engine = std::make_unique<TDALISEARCH>(&element, true);
        obj = engine->DaliACObject;
    }
    // What the engine's timer step does first: take the reply, or read the object's state.
    void TakeReply() {
        if (obj->MemSlaveState.size() > 2) engine->ProcessDriverReply(true);
        else if (obj->MemStateState == 8) engine->ProcessDriverReply(false);
    }
    // Lets the session kernel send what the channel queued and read the reply back.
    bool Transfer() {
        kernel->GetElementState(&element, true);
        return RunUntil([&] { return obj->MemStateState == 8 && obj->CMD.empty(); }, 20000);
    }
    // Drives a frame to its answer as an engine state does; answer + status << 8, or -1.
    int32_t Request(uint16_t frame) {
        engine->NewRqDaliCmd = frame;
        for (int step = 0; step < 20; ++step) {
            TakeReply();
            const int32_t r = engine->DaliCmdRequest(1 | 2 | 16, 0);
            if (r > 0) return r;
            if (!engine->Volny() && !Transfer()) return -1;
        }
        return -1;
    }
    // A driver command and its reply taken.
    void Command(uint32_t cmd) {
        if (!engine->Volny()) {
            ASSERT_TRUE(Transfer());
        }
        TakeReply();
        ASSERT_NE(engine->SendDriverCmd(cmd, true), 0u);
        ASSERT_TRUE(Transfer());
        TakeReply();
    }
    std::vector<std::string> BusFrames() const { return gateway.bus.FrameTexts(); }
};

TEST(DaliDriverBus, FramesAndAnswersThroughTheGatewayDriver) {
    DaliRig t(true, 0x0202);
    auto& gear = t.gateway.bus.gear;
    gear.push_back(SimDaliGear::At(1));
    gear.push_back(SimDaliGear::At(2));
    gear.back().deviceType = 8;
    gear.push_back(SimDaliGear::At(5));
    gear.push_back(SimDaliGear::At(5));
    gear[0].lampFailure = true;
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.obj, t.element.ObjectOfIndex(1));

    // QUERY STATUS to A1: lamp failure and lamp on.
    EXPECT_EQ(t.Request(0x0390), 0x2006);
    EXPECT_EQ(t.engine->Lamp(1)->Values[144], 0x06 | kDaliValValid);
    EXPECT_EQ(t.engine->Lamp(1)->ConfigState, 6);
    EXPECT_EQ(t.gateway.commands, (Texts{"21 03 90"}));

    // A frame the driver reports as pending is fetched by its sequence.
    t.gateway.pendingPolls = 2;
    EXPECT_EQ(t.Request(0x03A0), 0x20FE);  // QUERY ACTUAL LEVEL
    EXPECT_EQ(t.gateway.commands.back(), "02 00 01");
    t.gateway.pendingPolls = 0;

    // Two gear at A5 answer at once.
    EXPECT_EQ(t.Request(0x0B91), 0x4000);
    EXPECT_EQ(t.engine->Lamp(5)->Values[145], kDaliValFailed);
    EXPECT_EQ(t.engine->Lamp(5)->BWDCollCount, 1);

    // Gear of device type 8 drops the DT6 reads asked for it.
    t.engine->Lamp(2)->Values[238] = kDaliValReadRq;
    EXPECT_EQ(t.Request(0x0599), 0x2008);
    EXPECT_EQ(t.engine->Lamp(2)->Values[238], 0);

    // A configuration frame goes twice on the bus; levels follow at once.
    t.gateway.bus.frames.clear();
    EXPECT_EQ(t.Request(0xA3C8), 0x1000);  // DTR0 200
    EXPECT_EQ(t.Request(0x032A), 0x1000);  // SET MAX LEVEL
    EXPECT_EQ(t.Request(0x02FE), 0x1000);  // direct arc power 254
    EXPECT_EQ(t.BusFrames(), (Texts{"A3C8", "032A", "032A", "02FE"}));
    EXPECT_EQ(gear[0].live.maxLevel, 200);
    EXPECT_EQ(gear[0].level, 200);
    EXPECT_EQ(gear[0].saved.maxLevel, 254) << "not saved yet";

    // SAVE PERSISTENT VARIABLES has no answer; its bit is cleared all the same.
    t.engine->SetClearPerVarChanged(1, 1);
    EXPECT_EQ(t.Request(0x0322), 0x1000);
    EXPECT_FALSE(t.engine->IsPerVarChanged());
    gear[0].PowerCycle();
    EXPECT_EQ(gear[0].live.maxLevel, 200);
    EXPECT_EQ(gear[1].live.maxLevel, 254);
}

TEST(DaliDriverBus, LockAndUnlockReportTheSearchState) {
    DaliRig t(true, 0x0202);
    ASSERT_TRUE(t.Open());
    t.Command(0x410203);
    EXPECT_EQ(t.engine->SearchAState, 0xC1);
    EXPECT_EQ(t.gateway.searchState, 0xC1);
    // The report of the locked state asks for the object's state again.
    ASSERT_TRUE(t.Transfer());
    t.TakeReply();
    EXPECT_EQ(t.engine->SearchLastFlags, 0x0E);
    EXPECT_EQ(t.engine->DaliDrvVersion, 0x0600u);
    t.engine->AState = 48;
    t.Command(0x1F0000);
    EXPECT_EQ(t.engine->SearchINDEX, 2);
    EXPECT_EQ(t.engine->SearchSHORT, 3);
    t.Command(0x400000);
    EXPECT_EQ(t.engine->SearchAState, 0);
    t.Command(0x7E0000);
    EXPECT_EQ(t.gateway.commands, (Texts{"41 02 03", "1F 00 00", "40 00 00", "7E 00 00"}));
    EXPECT_EQ(t.engine->LastRxSlaveState, "C0 7E 00 ");
}

// SELECT DIMMING CURVE must reach the gear twice: a new gateway's driver doubles it, an older
// one's session kernel sends it again under the next sequence, also where the sequence wraps.
TEST(DaliDriverBus, SelectDimmingCurveReachesTheGearTwice) {
    struct Case {
        bool withAC;
        int32_t fw2;
        int seqBefore;
        Texts driverFrames;
    };
    const Case cases[] = {
        {true, 0x0202, 3, {"23 A3 01", "24 C1 06", "25 03 E3"}},
        {false, 0x0201, 3, {"23 A3 01", "24 C1 06", "25 03 E3", "26 03 E3"}},
        {false, 0x0201, 13, {"2D A3 01", "2E C1 06", "20 03 E3", "21 03 E3"}},
    };
    for (const Case& k : cases) {
        DaliRig t(k.withAC, k.fw2);
        t.gateway.bus.gear.push_back(SimDaliGear::At(1));
        ASSERT_TRUE(t.Open());
        t.engine->ResetDaliSeq(80 + k.seqBefore - 1);
        EXPECT_EQ(t.Request(0xA301), 0x1000);
        EXPECT_EQ(t.Request(0xC106), 0x1000);
        EXPECT_EQ(t.Request(0x03E3), 0x1000) << "the status of the frame is taken";
        Texts frames;
        for (const auto& c : t.gateway.commands)
            if (c[0] == '2') frames.push_back(c);
        EXPECT_EQ(frames, k.driverFrames) << "fw " << k.fw2 << " seq " << k.seqBefore;
        EXPECT_EQ(t.BusFrames(), (Texts{"A301", "C106", "03E3", "03E3"}));
        EXPECT_EQ(t.gateway.bus.gear[0].live.dimmingCurve, 1);
        EXPECT_EQ(t.gateway.bus.gear[0].acted, (Texts{"03E3"}));
        EXPECT_EQ(t.engine->Lamp(1)->Values[227], kDaliValNoAnswer);
        // QUERY DIMMING CURVE after ENABLE DEVICE TYPE 6.
        EXPECT_EQ(t.Request(0xC106), 0x1000);
        EXPECT_EQ(t.Request(0x03EE), 0x2001);
    }
}

TEST(DaliDriverBus, SilentGatewayGivesUpAfterTwoAttempts) {
    DaliRig t(true, 0x0202);
    ASSERT_TRUE(t.Open());
    t.device.session.refusal = SimDeviceSession::Refusal::Silent;
    ASSERT_NE(t.engine->SendDriverCmd(0x1F0000, true), 0u);
    t.engine->LastRxTime = Ctx().clock().Now();
    std::vector<int32_t> attempts;
    for (int ms = 0; ms < 120000 && t.engine->AttemptsToCon < 100; ms += 200) {
        t.TakeReply();
        t.engine->ConnectionWatch();
        if (attempts.empty() || attempts.back() != t.engine->AttemptsToCon) attempts.push_back(t.engine->AttemptsToCon);
        if (t.Idle() && t.obj->MemStateState != 8) t.kernel->GetElementState(&t.element, true);
        t.Run(200);
    }
    EXPECT_EQ(attempts, (std::vector<int32_t>{0, 1, 2, 100}));
}

// The engine's lock and address scan end to end over the air, on 200 ms engine ticks: the
// driver information comes with the state read after the lock, the scan finds the gear and
// reads their groups.
TEST(DaliDriverBus, EngineScanFindsTheGearOverTheAir) {
    DaliRig t(true, 0x0202);
    auto& gear = t.gateway.bus.gear;
    gear = {SimDaliGear::At(0), SimDaliGear::At(2)};
    gear[1].live.groups = gear[1].saved.groups = 0x0105;
    ASSERT_TRUE(t.Open());
    TDALISEARCH& e = *t.engine;
    e.SetSearchState(0);
    e.ControlAction(0);
    int phase = 0;  // 0 locking, 1 scanning, 2 done
    for (int ms = 0; ms < 600000 && phase < 2; ms += 200) {
        e.TimeProcess(200);
        if (e.AState == 1 && e.SearchAState == 0xC1 && e.Volny()) {
            if (phase == 0) e.ControlAction(3);
            ++phase;
        }
        if (t.Idle() && (t.obj->MemStateState != 8 || !t.obj->CMD.empty())) t.kernel->GetElementState(&t.element, true);
        t.Run(200);
    }
    ASSERT_EQ(phase, 2) << "AState " << e.AState << " SearchAState " << std::hex << e.SearchAState;
    EXPECT_EQ(e.RCacheAvailable, 0u) << "the driver's features came with the state read";
    EXPECT_EQ(e.Lamp(0)->ConfigState, 3);
    EXPECT_EQ(e.Lamp(2)->ConfigState, 3);
    EXPECT_EQ(e.Lamp(2)->GroupsRead, 0x010500u);
    EXPECT_EQ(e.Lamp(1)->ConfigState, 0);
    Texts scans;
    for (const auto& c : t.gateway.commands)
        if (c.starts_with("44")) scans.push_back(c);
    EXPECT_EQ(scans, (Texts{"44 00 01", "44 01 03", "44 03 07"}));
}

// A macro command and its record replies over the air: the twelve-byte command reaches the
// gateway's driver, the records come back through the session kernel, the lamp gets its values.
TEST(DaliDriverBus, LampValuesByMacroOverTheAir) {
    DaliRig t(true, 0x0202);
    t.gateway.features = 0x03;
    t.gateway.driverMajor = 0x05;
    t.gateway.bus.gear = {SimDaliGear::At(1)};
    ASSERT_TRUE(t.Open());
    TDALISEARCH& e = *t.engine;
    e.SetDriverInfo(0x0500, 0x03);
    e.SetSearchState(0);
    e.ControlAction(0);
    TDaliLamp& lamp = *e.Lamp(1);
    lamp.ShortAddr = 3;
    lamp.ConfigState = 3;
    int phase = 0;  // 0 locking, 1 reading, 2 done
    for (int ms = 0; ms < 600000 && phase < 2; ms += 200) {
        e.TimeProcess(200);
        if (e.AState == 1 && e.SearchAState == 0xC1 && e.Volny()) {
            if (phase == 0) {
                for (int op : {144, 153, 161, 238}) lamp.Values[static_cast<size_t>(op)] |= kDaliValReadRq;
                e.SetSearchState(0x20100);
            }
            ++phase;
        }
        if (t.Idle() && (t.obj->MemStateState != 8 || !t.obj->CMD.empty())) t.kernel->GetElementState(&t.element, true);
        t.Run(200);
    }
    ASSERT_EQ(phase, 2) << "AState " << std::hex << e.AState;
    for (int op : {144, 153, 161, 238}) EXPECT_TRUE(lamp.Values[static_cast<size_t>(op)] & kDaliValValid) << op;
    EXPECT_EQ(lamp.Values[161] & 0xFF, 254);
    // The device type 6 query waits for the device type: a second macro asks it.
    const Texts macros = {"FF 83 E0 00 00 03 00 30 90 99 A1 00", "FF 83 E0 00 00 03 06 10 EE 00 00 00"};
    Texts sent;
    for (const std::string& c : t.gateway.commands)
        if (c.starts_with("FF 83")) sent.push_back(c);
    EXPECT_EQ(sent, macros);
    EXPECT_EQ(t.gateway.queues.size(), 2u);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
