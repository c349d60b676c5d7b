#include "core/devices/dali/dali_cfg_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/dali/dali_search.h"
#include "core/devices/dali/dali_search_controls.h"
#include "core/model/cmdi_state.h"
#include "tests/core/devices/dali/dali_engine_rig.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

// What the DALI configuration dialog does with its engine besides drawing: the close that brings
// the gateway's driver to rest within bounded waits, OK's store of the lamps, the report's
// buttons and the reconnect, against the simulated gateway on the manual clock.

namespace {

constexpr uint8_t kRCache = 0x01;
const std::vector<uint8_t> kStopCmd{4, 0xFE, 0x40, 0, 0};

// The dialog while the close waits: its timer steps the engine every 200 ms of pumped time and
// the session kernel carries commands, unless the gateway has fallen silent.
struct PumpedDialog {
    DaliEngineRig& rig;
    bool silent = false;
    bool tickOn = true;
    int tickStops = 0;
    uint32_t sinceTick = 0;

    explicit PumpedDialog(DaliEngineRig& r) : rig(r) {
        TestCtx().pump->onPump = [this](uint32_t ms) {
            TestCtx().clock->Advance(ms);
            rig.gateway.Elapse(ms);
            sinceTick += ms;
            if (sinceTick < kDaliTick) return;
            sinceTick = 0;
            if (!silent) rig.Kernel();
            if (tickOn) rig.engine->TimeProcess(kDaliTick);
        };
    }
    ~PumpedDialog() { TestCtx().pump->onPump = nullptr; }
    void Close() {
        DaliCfgStopOnClose(*rig.engine, [this] {
            tickOn = false;
            ++tickStops;
        });
    }
};

// A search of the gear on the bus under way: through the address cache where the driver keeps
// one, else the driver's own search that gives every gear a new address.
void StartSearch(DaliEngineRig& rig) {
    rig.gateway.bus.gear = {DaliGear(0), DaliGear(0xFF, 0, 0x123456), DaliGear(0xFF, 0, 0x234567)};
    rig.Start();
    rig.Lock();
    const bool cache = rig.engine->isDaliDrvWithRCache();
    rig.engine->ControlAction(cache ? 7 : 5);
    ASSERT_TRUE(rig.RunToState(cache ? 17 : 48, 100));
    rig.Tick(2);
    ASSERT_NE(rig.engine->SearchAState, 0);
    ASSERT_FALSE(rig.obj->CMD.empty()) << "a command waits for the session kernel";
}

TEST(DaliCfgFrame, ClosingOfflineOrIdleSendsNothingAndDoesNotWait) {
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online, idle" : "offline");
        DaliEngineRig rig({}, kRCache);
        rig.engine = std::make_unique<TDALISEARCH>(rig.device.get(), online);
        rig.engine->SetSearchState(0);
        DaliRecordingView view;
        rig.engine->View = &view;
        const uint64_t pumped = TestCtx().pump->pumped;
        bool ticksStopped = false;
        DaliCfgStopOnClose(*rig.engine, [&] { ticksStopped = true; });
        EXPECT_EQ(TestCtx().pump->pumped, pumped);
        EXPECT_FALSE(ticksStopped);
        EXPECT_TRUE(rig.obj->CMD.empty());
        rig.Kernel();
        EXPECT_TRUE(rig.gateway.commands.empty());
    }
}

TEST(DaliCfgFrame, ClosingDuringASearchBringsTheDriverBackToNormal) {
    DaliEngineRig rig({}, kRCache);
    StartSearch(rig);
    DaliRecordingView view;
    rig.engine->View = &view;
    PumpedDialog dialog(rig);
    const uint64_t pumped = TestCtx().pump->pumped;
    dialog.Close();
    EXPECT_LT(TestCtx().pump->pumped - pumped, 5000u) << "the driver answered the unlock";
    EXPECT_EQ(rig.Commands("40").back(), "40 00 00");
    EXPECT_EQ(rig.engine->SearchAState, 0);
    EXPECT_EQ(rig.engine->AState, 0);
    EXPECT_EQ(dialog.tickStops, 1);
    ASSERT_FALSE(view.bars.empty());
    EXPECT_EQ(view.bars.back().label, "......");
    EXPECT_EQ(view.bars.back().position, 100);
    EXPECT_EQ(view.bars.back().state, TDaliBarState::Normal);
}

// A gateway that falls silent during the search: each wait ends at its bound, the driver's stop
// command is queued, and the close ends after 5 + 4 s, or 5 + 4 + 4 x 1 s for a driver after
// version 1.06 without address cache.
TEST(DaliCfgFrame, ClosingFromASilentGatewayEndsWithinItsBoundedWaits) {
    struct Case {
        const char* name;
        uint8_t features;
        uint8_t versionMinor;
        uint32_t waitedMs;
    };
    const Case cases[] = {
        {"driver 1.07 without address cache", 0x00, 0x07, 13000},
        {"driver 1.06 without address cache", 0x00, 0x06, 9000},
        {"driver 1.07 with address cache", kRCache, 0x07, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> config(16, 0);
        config[2] = 0x01;
        config[3] = c.versionMinor;
        DaliEngineRig rig(DaliDeviceSpec{}.ElementCfg(config), c.features);
        StartSearch(rig);
        DaliRecordingView view;
        rig.engine->View = &view;
        PumpedDialog dialog(rig);
        dialog.silent = true;
        const uint64_t pumped = TestCtx().pump->pumped;
        dialog.Close();
        const uint64_t waited = TestCtx().pump->pumped - pumped;
        EXPECT_GE(waited, c.waitedMs);
        EXPECT_LE(waited, c.waitedMs + 100);
        EXPECT_EQ(rig.obj->CMD, kStopCmd);
        EXPECT_EQ(rig.obj->MemStateState, 32);
        EXPECT_EQ(dialog.tickStops, 1);
        int unanswered = 0;
        for (const TDaliProgressView& bar : view.bars) unanswered += bar.label == ".." && bar.state == TDaliBarState::Error;
        EXPECT_EQ(unanswered, 2) << "both waits for the gateway ended without its answer";
        EXPECT_EQ(view.bars.back().label, "......");
    }
}

TEST(DaliCfgFrame, OKStoresTheShortAddressLampsInTheDevice) {
    DaliEngineRig rig({}, kRCache);
    rig.gateway.bus.gear = {DaliGear(0, 0x0001), DaliGear(5)};
    {
        // An earlier entry for A40, whose gear has gone since.
        TDALISEARCH earlier(rig.device.get(), false);
        earlier.Lamp(40)->ShortAddr = 81;
        earlier.Lamp(40)->ConfigState = 3;
        earlier.Lamp(40)->SaveDataToElement(rig.device.get());
    }
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    e.ControlAction(8);
    ASSERT_TRUE(rig.RunToState(18, 500));
    e.ShowReportOnClick(2);
    ASSERT_TRUE(rig.RunToLocked(500));
    ASSERT_EQ(e.Lamp(40)->ConfigState, 0);
    DaliCfgStoreLamps(e);

    TDALISEARCH reopened(rig.device.get(), false);
    EXPECT_EQ(reopened.Lamp(0)->ConfigState, 3);
    EXPECT_EQ(reopened.Lamp(0)->GroupsRead, 0x0100u);
    EXPECT_EQ(reopened.Lamp(5)->ConfigState, 3);
    EXPECT_EQ(reopened.Lamp(40)->ConfigState, 0) << "the entry of the free slot is gone";
    EXPECT_EQ(rig.device->CfgPlus.Find(reopened.Lamp(40)->CacheKey()), nullptr);
}

TEST(DaliCfgFrame, AReportButtonActsOnlyWhileTheEngineWaitsOnItsReport) {
    struct Case {
        int32_t state;
        int32_t button;
        bool taken;
        int32_t after;
    };
    const Case cases[] = {
        {18, 2, true, 7},  // "@Read": the record scan
        {18, 3, true, 1},  // "@Cancel"
        {7, 2, false, 7},  // the engine moved on: the scan it runs goes on
        {16, 1, false, 16},
    };
    for (const Case& c : cases) {
        DaliEngineRig rig({}, kRCache);
        TDALISEARCH& e = rig.Start();
        e.AState = c.state;
        EXPECT_EQ(DaliCfgReportClick(e, c.button), c.taken) << c.state;
        EXPECT_EQ(e.AState, c.after) << c.state;
    }
}

TEST(DaliCfgFrame, ReconnectTriesTheLostDeviceAgainWithItsAttemptsReset) {
    DaliEngineRig rig;
    TDALISEARCH& e = rig.Start();
    rig.device->CMDIState = stCMDILost;
    e.AttemptsToCon = 100;
    ASSERT_EQ(DaliSearchControlWord(e).reconnect, TDaliReconnect::Device);
    TestCtx().clock->Advance(60000);
    DaliCfgReconnect(e);
    EXPECT_EQ(e.AttemptsToCon, 0);
    EXPECT_EQ(rig.device->CMDIState, stCMDIOff);
    EXPECT_EQ(rig.obj->MemStateState, 1) << "the controller's state is read again";
    EXPECT_DOUBLE_EQ(e.LastRxTime, TestCtx().clock->Now());
    EXPECT_EQ(DaliSearchControlWord(e).reconnect, TDaliReconnect::None);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
