/*
 * Drives a commissioning engine through a rig that joins it to a device, a simulated gateway and a
 * bus with chosen gear. A typical test sets up the gear, starts the engine, locks the driver,
 * requests an action by number and lets ticks pass until the engine rests locked again. The
 * outcome is read from the lamp table, the commands at the gateway, the frames on the bus and the
 * gear's live and saved values. Tests of a single reaction instead set the engine's state, place a
 * reply in the channel object and run one step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/dali/dali_search.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/core/devices/dali/dali_engine_rig.h"
#include "tests/sim/sim_dali_gateway.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

// The commissioning engine on 200 ms ticks of the manual clock, against the simulated gateway
// driver and DALI bus: life cycle, lock and unlock, the address scan, the searches of drivers
// without record cache, the single command and the saving of persistent variables.

namespace {

using Texts = DaliTexts;
using Rig = DaliEngineRig;
using RecordingView = DaliRecordingView;
constexpr uint32_t kTick = kDaliTick;
// Here sa is the plain number 0 to 63, or 0xFF for gear without an address, and bit g of groups
// stands for group g. The engine's lamp table holds both differently: the short address as 2n+1,
// so A5 is 0x0B, and the groups shifted up by eight bits, so group 0 is 0x0100.
SimDaliGear Gear(uint8_t sa, uint16_t groups = 0, uint32_t random = 0xFFFFFF) { return DaliGear(sa, groups, random); }

TEST(DaliSearchEngine, WithoutChannelObjectNothingIsQueued) {
    Rig rig(DaliDeviceSpec{}.Apps(0).WithAC(false));
    TDALISEARCH& e = rig.Start();
    EXPECT_EQ(e.DaliACObject, nullptr);
    e.ControlAction(0);
    rig.Tick(20);
    e.ControlAction(3);
    rig.Tick(20);
    for (TTOLKObject* o = rig.device->Objects.get(); o; o = o->Next()) EXPECT_TRUE(o->CMD.empty());
}

// A controller object without state and without a request for one (announced by the device
// after its read was asked for): online the engine asks for it at once, says so on the bar and
// steps only once the state is in, taking the driver as the state gives it; offline it asks
// nothing.
TEST(DaliSearchEngine, AChannelNeverReadIsAskedForItsStateBeforeTheEngineSteps) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    {
        Rig rig;
        rig.obj->MemState.clear();
        rig.obj->MemStateState = 0;
        TDALISEARCH offline(rig.device.get(), false);
        offline.ControlAction(0);
        offline.TimeProcess(kTick);
        EXPECT_EQ(rig.obj->MemStateState, 0) << "offline nothing is asked";
        EXPECT_TRUE(offline.ChannelStateKnown());
    }
    // Features 0x00 give a driver without record cache, while the engine assumes one until the
    // state is in. The change of that answer shows that it comes from the state.
    Rig rig({}, 0x00);
    rig.obj->MemState.clear();
    rig.obj->MemStateState = 0;
    RecordingView view;
    TDALISEARCH& e = rig.Start();
    e.View = &view;
    EXPECT_FALSE(e.ChannelStateKnown());
    EXPECT_TRUE(e.isDaliDrvWithRCache()) << "assumed until the state says";
    e.ControlAction(0);
    e.TimeProcess(kTick);
    EXPECT_EQ(rig.obj->MemStateState, 1);
    EXPECT_TRUE(rig.obj->CMD.empty()) << "nothing sent before the state";
    ASSERT_FALSE(view.bars.empty());
    EXPECT_TRUE(view.bars.back().visible);
    EXPECT_EQ(view.bars.back().label, LngText(nullptr, "DALIConfig/ReadingDriverState"));
    ASSERT_TRUE(rig.RunToLocked(20));
    EXPECT_TRUE(e.ChannelStateKnown());
    EXPECT_FALSE(e.isDaliDrvWithRCache()) << "the driver as its state gives it";
    EXPECT_EQ(rig.Commands("41").front(), "41 00 00");
}

TEST(DaliSearchEngine, CreateTakesTheGatewayEntryOfLampsWithoutCacheEntry) {
    Rig rig;
    // Gear table of the gateway: A0 in group 0, A1 in group 1, A2 unknown.
    SetMem6(*rig.device, Mem6Image(40, {{10, {16, 2}}, {16, {0x81, 0, 0x83, 0, 0, 0}}}));
    {
        // An offline engine writes lamp 1 into the device's cache. This has to happen before
        // rig.Start(), because the tested engine combines cache and gateway table before its first
        // tick.
        TDALISEARCH first(rig.device.get(), false);
        TDaliLamp& cached = *first.Lamp(1);
        cached.ShortAddr = 3;
        cached.ConfigState = 3;
        cached.Groups = cached.GroupsRead = 0x0400;  // group 2: the cache wins
        cached.SaveDataToElement(rig.device.get());
    }
    TDALISEARCH& e = rig.Start();
    EXPECT_EQ(e.Lamp(0)->ShortAddr, 1);
    EXPECT_EQ(e.Lamp(0)->ConfigState, 3);
    EXPECT_EQ(e.Lamp(0)->GroupsRead, 0x0100u);
    EXPECT_EQ(e.Lamp(1)->GroupsRead, 0x0400u);
    EXPECT_EQ(e.Lamp(2)->ShortAddr, 0);
    EXPECT_EQ(e.Lamp(2)->ConfigState, 0);
    EXPECT_EQ(e.LampsValid, 1);
    EXPECT_EQ(e.LampsColission, 1) << "lamp 1's groups differ from its gateway entry";
}

TEST(DaliSearchEngine, LockKeepsAliveEveryTwentySecondsAndUnlockRepeatsUntilNormal) {
    Rig rig;
    TDALISEARCH& e = rig.Start();
    rig.Tick(5);
    EXPECT_TRUE(rig.gateway.commands.empty()) << "normal mode needs no command";
    rig.Lock();
    EXPECT_EQ(rig.Commands("41"), (Texts{"41 00 00"}));
    // 95 ticks of 200 ms are 19 s and the 10 that follow make it 21 s, so one keep-alive falls
    // between the two checks.
    rig.Tick(95);
    EXPECT_EQ(rig.Commands("41").size(), 1u) << "no keep-alive before 20 s";
    rig.Tick(10);
    EXPECT_EQ(rig.Commands("41").size(), 2u);
    EXPECT_EQ(e.AState, 1);

    // Two refused unlocks and the accepted third give the three 40 commands counted below. The 20
    // extra ticks in normal mode would reveal a repeat that does not stop.
    rig.gateway.unlockRefusals = 2;
    e.ControlAction(2);
    for (int i = 0; i < 50 && e.SearchAState != 0; ++i) rig.Tick();
    EXPECT_EQ(e.SearchAState, 0);
    rig.Tick(20);
    EXPECT_EQ(rig.Commands("40").size(), 3u) << "sent until the driver is normal, then no more";
    EXPECT_EQ(e.AState, 0);
}

TEST(DaliSearchEngine, ScanReadsAddressedGearAndMarksTheMissingLost) {
    Rig rig;
    rig.gateway.bus.gear = {Gear(0, 0x0001), Gear(3, 0x0102), Gear(63, 0x8000)};
    {
        // Lamp 5 is cached as present at A5, but no such gear is on the bus. The scan must turn
        // its ConfigState from 3 to 1, while lamp 4, which was never known, stays 0.
        TDALISEARCH first(rig.device.get(), false);
        TDaliLamp& gone = *first.Lamp(5);
        gone.ShortAddr = 0x0B;
        gone.ConfigState = 3;
        gone.SaveDataToElement(rig.device.get());
    }
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    e.ControlAction(3);
    ASSERT_TRUE(rig.RunToLocked());
    struct Want {
        int lamp;
        uint32_t groups;
    };
    for (const Want& w : {Want{0, 0x0001}, Want{3, 0x0102}, Want{63, 0x8000}}) {
        EXPECT_EQ(e.Lamp(w.lamp)->ConfigState, 3) << w.lamp;
        EXPECT_EQ(e.Lamp(w.lamp)->GroupsRead, w.groups << 8) << w.lamp;
    }
    EXPECT_EQ(e.Lamp(5)->ConfigState, 1) << "known but gone";
    EXPECT_EQ(e.Lamp(4)->ConfigState, 0);
    const Texts scans = rig.Commands("44");
    ASSERT_FALSE(scans.empty());
    EXPECT_EQ(scans.front(), "44 00 01");
    EXPECT_EQ(scans.back(), "44 04 09") << "no scan word after A63's groups";
    const Texts frames = rig.gateway.bus.FrameTexts();
    // 0x7F is 2 * 63 + 1 and 0xC1 queries groups 8 to 15, so the scan ends with the last group
    // query of A63.
    EXPECT_EQ(frames.back(), "7FC1");
}

TEST(DaliSearchEngine, ScanThenSearchGivesNewGearTheFreeAddresses) {
    Rig rig;
    rig.gateway.bus.gear = {Gear(0), Gear(1), Gear(0xFF), Gear(0xFF)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    e.ControlAction(4);
    ASSERT_TRUE(rig.RunToLocked());
    std::vector<int> addrs;
    for (const SimDaliGear& g : rig.gateway.bus.gear) {
        addrs.push_back(g.live.shortAddr);
        EXPECT_EQ(g.saved, g.live) << "persistent variables saved";
    }
    // Which new gear gets A2 and which A3 is left open, so the addresses are sorted before
    // comparing.
    std::sort(addrs.begin(), addrs.end());
    EXPECT_EQ(addrs, (std::vector<int>{0, 1, 2, 3}));
    for (int n : {2, 3}) {
        EXPECT_EQ(e.Lamp(n)->ConfigState, 3) << n;
        EXPECT_TRUE(e.Lamp(n)->NewLamp) << n;
    }
    // The last byte is the address in bus form: 5 is A2 and 7 is A3, the first two slots the scan
    // found empty.
    EXPECT_EQ(rig.Commands("79"), (Texts{"79 00 05", "79 01 07"}));
    EXPECT_FALSE(e.IsPerVarChanged());
    EXPECT_EQ(e.SearchCFG, 0);
}

TEST(DaliSearchEngine, SearchAllSeparatesSharedAddressesAndSavesTheirVariables) {
    Rig rig;
    // Two gear share A4 and would answer together there. Action 5 hands out addresses from A0
    // upwards regardless of the old ones, so the three gear end at A0 to A2.
    rig.gateway.bus.gear = {Gear(4), Gear(4), Gear(0xFF)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    e.ControlAction(5);
    ASSERT_TRUE(rig.RunToLocked());
    std::vector<int> addrs;
    for (const SimDaliGear& g : rig.gateway.bus.gear) {
        addrs.push_back(g.live.shortAddr);
        EXPECT_EQ(g.saved, g.live);
    }
    std::sort(addrs.begin(), addrs.end());
    EXPECT_EQ(addrs, (std::vector<int>{0, 1, 2}));
    const Texts frames = rig.gateway.bus.FrameTexts();
    // 01, 03 and 05 address A0, A1 and A2, and 22 is the save command. Gear obeys a configuration
    // command only when it arrives twice, hence the count of 2.
    for (const std::string save : {"0122", "0322", "0522"})
        EXPECT_EQ(std::count(frames.begin(), frames.end(), save), 2) << save << ": SAVE PERSISTENT VARIABLES, twice";
    for (int n = 0; n < 3; ++n) EXPECT_EQ(e.Lamp(n)->ConfigState, 3) << n;
    EXPECT_EQ(e.Lamp(4)->ConfigState, 0) << "the table was cleared before the search";
    EXPECT_FALSE(e.IsPerVarChanged());
}

TEST(DaliSearchEngine, StopDuringAScanReturnsToTheLockedIdle) {
    Rig rig;
    rig.gateway.bus.gear = {Gear(0), Gear(9)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    e.ControlAction(3);
    // Stops ticking in the middle of the scan, while a frame still awaits its answer. The limit of
    // 100 ticks, 20 s, keeps a stalled engine from hanging the test.
    for (int i = 0; i < 100 && e.AState != 5; ++i) rig.Tick();
    ASSERT_EQ(e.AState, 5) << "reading the first gear's groups";
    e.ControlAction(1);
    EXPECT_TRUE(rig.obj->CMD.empty()) << "the queued command is dropped";
    EXPECT_EQ(e.DaliCmd.opcode, 255) << "the frame in flight is forgotten";
    const size_t scans = rig.Commands("44").size();
    ASSERT_TRUE(rig.RunToLocked(50));
    rig.Tick(20);
    EXPECT_EQ(rig.Commands("44").size(), scans);
    EXPECT_EQ(e.AState, 1);
}

// After the end-of-assignment command the engine polls the driver and ends as at the search's end.
TEST(DaliSearchEngine, EndOfAssignmentWaitsForTheSearchEnd) {
    Rig rig;
    TDALISEARCH& e = rig.Start();
    e.AState = 48;
    e.SearchCFG = 0x17;
    e.SetClearPerVarChanged(2, 1);
    // Delivers one driver reply and runs one step. Emptying CMD first makes sure that what is
    // found there afterwards was queued by this step; MemStateState 8 marks the state as received.
    const auto reply = [&](std::vector<uint8_t> r) {
        rig.obj->CMD.clear();
        rig.obj->MemStateState = 8;
        rig.obj->MemSlaveState = std::move(r);
        e.TimeProcess(kTick);
    };
    reply({0x7C, 0x02, 0x05});
    EXPECT_EQ(rig.obj->CMD, (std::vector<uint8_t>{4, 0xFE, 0x7E, 0x00, 0x00}));
    EXPECT_EQ(e.AState, 62);
    reply({0x7C, 0x02, 0x05});
    EXPECT_EQ(rig.obj->CMD, (std::vector<uint8_t>{4, 0xFE, 0x1F, 0x00, 0x00})) << "polls";
    EXPECT_EQ(e.AState, 62);
    reply({0x7F, 0x03, 0xFF});
    EXPECT_EQ(e.AState, 8704) << "the changed persistent variables are saved first";
    EXPECT_EQ(e.SearchCFG, 0);
}

// The driver asks for an address for new gear: the first slot without gear gets it. A vacated
// slot is not free: its gear still answers there until it has moved.
TEST(DaliSearchEngine, AddressAssignmentGivesTheFirstFreeSlotNotAVacatedOne) {
    Rig rig;
    TDALISEARCH& e = rig.Start();
    e.AState = 48;
    e.SearchCFG = 0;
    e.Lamp(0)->ShortAddr = 1;
    e.Lamp(1)->ShortAddr = 0xFF;  // vacated
    rig.obj->CMD.clear();
    rig.obj->MemStateState = 8;
    rig.obj->MemSlaveState = {0x78, 0x02, 0x00};
    e.TimeProcess(kTick);
    // Slot 0 is taken and slot 1 vacated, so slot 2 is the first whose ShortAddr is 0. Its address
    // byte is 2 * 2 + 1 = 5.
    EXPECT_EQ(rig.obj->CMD, (std::vector<uint8_t>{4, 0xFE, 0x79, 0x02, 0x05})) << "A2";
    EXPECT_EQ(e.SearchSHORT, 5);
    // A second argument of 1 sets the mark, as in the test above, while -1 asks for it.
    EXPECT_TRUE(e.SetClearPerVarChanged(2, -1)) << "the new gear's variables are saved at the end";
    EXPECT_FALSE(e.SetClearPerVarChanged(1, -1));
}

TEST(DaliSearchEngine, SingleCommandRunsItsFollowUps) {
    struct Case {
        const char* name;
        int32_t cmd;
        Texts frames;
    };
    // The low 16 bits of cmd are the first frame. In 0x0B63, 0B is A5 and 63 is 0x60 + 3, add to
    // group 3, which goes out twice as a configuration command; the follow-up 0BC0 reads groups 0
    // to 7. Group 9 lies in the upper half, so its removal, 0x70 + 9, is followed by 0BC1 instead.
    // Arc power has no follow-up.
    const Case cases[] = {
        {"add to group 3", 0x0B63, {"0B63", "0B63", "0BC0"}},
        {"remove from group 9", 0x0B79, {"0B79", "0B79", "0BC1"}},
        {"groups with power-on", 0x01050BC0, {"0BC0", "A300", "0B2D", "0B2D"}},
        {"DTR0 with power-on", 0x0105A3C8, {"A3C8", "0B2D", "0B2D"}},
        {"arc power", 0x0A80, {"0A80"}},
    };
    for (const Case& k : cases) {
        Rig rig;
        // Group 9 is preset so that the removal case has something to remove.
        rig.gateway.bus.gear = {Gear(5, 0x0200)};
        TDALISEARCH& e = rig.Start();
        rig.Lock();
        e.SetSearchStateWithCmd(256, k.cmd);
        EXPECT_TRUE(rig.RunToLocked(100)) << k.name;
        EXPECT_EQ(rig.gateway.bus.FrameTexts(), k.frames) << k.name;
    }
}

TEST(DaliSearchEngine, SetSearchStateRedirects) {
    struct Case {
        uint32_t features;
        int32_t state;
        int32_t want;
        int32_t kind;
    };
    // A cache driver turns state 4 into 7 with kind 2, while state 16 keeps its number and gets
    // kind 1. In 0x20305 the middle byte is the slot, lamp 3, and a driver with macros adds
    // 0x40000, giving 0x60305. In 0x25005 the slot is 0x50, or 80, just above the group slots 64
    // to 79.
    const Case cases[] = {
        {kDaliDrvRCache, 4, 7, 2},           {0, 4, 4, 0},
        {kDaliDrvRCache, 16, 16, 1},         {0, 16, 16, 0},
        {kDaliDrvRCF0_5, 0x20305, 0x60305, 0}, {0, 0x20305, 0x20305, 0},
        {kDaliDrvRCF0_5, 0x25005, 0x25005, 0},  // broadcast stays without macros
    };
    for (const Case& k : cases) {
        Rig rig;
        TDALISEARCH& e = rig.Start();
        e.SetDriverInfo(0x0600, k.features);
        e.RCSpecType = 200;
        e.RCSpecTime = 1;
        EXPECT_EQ(e.SetSearchState(k.state), k.want) << std::hex << k.state;
        EXPECT_EQ(e.RCType, k.kind) << std::hex << k.state;
        EXPECT_EQ(e.RCSpecType, k.kind ? 0 : 200) << "the special record cleared with a cache kind";
    }
}

TEST(DaliSearchEngine, ProgressTurnsNegativeAfterThirtySecondsWithoutReplyWhileBusy) {
    struct Case {
        int32_t state;
        uint32_t silentMs;
        TDaliBarState look;
    };
    const Case cases[] = {
        {4, 29000, TDaliBarState::Paused},
        {4, 31000, TDaliBarState::Error},
        {0, 31000, TDaliBarState::Paused},  // idle: silence is no fault
    };
    for (const Case& k : cases) {
        Rig rig;
        TDALISEARCH& e = rig.Start();
        RecordingView view;
        e.View = &view;
        e.AState = k.state;
        TestCtx().clock->Advance(k.silentMs);
        // 5 of 64 is 7.8 percent; with an empty text the bar shows the percentage, cut to 7.
        e.ShowProgress(5, 0, "", 64);
        ASSERT_FALSE(view.bars.empty());
        EXPECT_EQ(view.bars.back().state, k.look) << k.state << " " << k.silentMs;
        EXPECT_EQ(view.bars.back().position, 5);
        EXPECT_EQ(view.bars.back().label, "7 %");
    }
    Rig rig;
    TDALISEARCH& e = rig.Start();
    RecordingView view;
    e.View = &view;
    e.ShowProgress(64, 0, "x", 64);
    EXPECT_EQ(view.bars.back().state, TDaliBarState::Normal);
    e.ShowProgress(0, -1, "", 64);
    EXPECT_FALSE(view.bars.back().visible);
}

TEST(DaliSearchEngine, ReportWithoutShortAddressTouchesNoLampAndPolls) {
    struct Case {
        int32_t state;
        int32_t cfg;
        std::vector<uint8_t> reply;
    };
    // The byte of a short address is odd and at most 0x7F. No third byte here qualifies: halved,
    // 0x81 would land on slot 64, which is group 0, and 0xA3 on slot 81, so the engine must not
    // turn them into a lamp index.
    const Case cases[] = {
        {4, 0, {0x46, 0x51, 0xA3}},     // gear found "at" a group address byte
        {48, 0x46, {0x7B, 0x01, 0x81}},  // address given: group 0's byte
        {48, 0x46, {0x57, 0x01, 0xFF}},
        {48, 0x08, {0x7B, 0x01, 0xA3}},
    };
    for (const Case& k : cases) {
        Rig rig;
        TDALISEARCH& e = rig.Start();
        RecordingView view;
        e.View = &view;
        e.AState = k.state;
        e.SearchCFG = k.cfg;
        rig.obj->MemSlaveState = k.reply;
        // The state has two bytes ahead of the reply, the second being the first reply byte with
        // its top two bits set: 0x46 gives 0xC6.
        rig.obj->MemState = {0x1E, static_cast<uint8_t>(k.reply[0] | 0xC0)};
        rig.obj->MemState.insert(rig.obj->MemState.end(), k.reply.begin(), k.reply.end());
        rig.obj->MemStateTime += 1;
        std::vector<uint32_t> before;
        // Packs two fields of a lamp into one number, A5 with ConfigState 3 giving 0x0B03, so a
        // single vector comparison covers the table.
        for (int n = 0; n < kDaliLampCount; ++n) before.push_back(e.Lamp(n)->ConfigState | e.Lamp(n)->ShortAddr << 8);
        e.TimeProcess(kTick);
        std::vector<uint32_t> after;
        for (int n = 0; n < kDaliLampCount; ++n) after.push_back(e.Lamp(n)->ConfigState | e.Lamp(n)->ShortAddr << 8);
        EXPECT_EQ(after, before) << std::hex << int(k.reply[2]);
        EXPECT_FALSE(e.IsPerVarChanged());
        EXPECT_EQ(rig.obj->CMD, (std::vector<uint8_t>{4, 0xFE, 0x1F, 0x00, 0x00})) << "a poll, no frame";
        EXPECT_EQ(e.AState, k.state);
        const std::string bad = " " + IntToHexStrAnsi(k.reply[2], 2);
        EXPECT_TRUE(std::any_of(view.log.begin(), view.log.end(),
                                [&](const std::string& s) { return !s.starts_with("<<") && s.ends_with(bad); }))
            << "the report is logged";
    }
}

TEST(DaliSearchEngine, ReportWithoutViewGoesToTheMessagePort) {
    Rig rig;
    TDALISEARCH& e = rig.Start();
    // Taken as the starting count, so the checks do not depend on messages shown earlier. Once a
    // view is attached the report goes there instead and the count stays put.
    const size_t shown = TestCtx().messages->shown.size();
    e.ShowReport(true, "Found", "Dali search", "", "", "@Cancel");
    e.ShowReport(false, "", "", "", "", "");
    ASSERT_EQ(TestCtx().messages->shown.size(), shown + 1) << "hiding needs no message";
    EXPECT_EQ(TestCtx().messages->shown.back().text, "Found");
    RecordingView view;
    e.View = &view;
    e.ShowReport(true, "Found", "Dali search", "", "", "@Cancel");
    EXPECT_EQ(view.reports, (Texts{"Found"}));
    EXPECT_EQ(TestCtx().messages->shown.size(), shown + 1);
}

TEST(DaliSearchEngine, DebugLineShowsStateAndHoldTime) {
    Rig rig;
    TDALISEARCH& e = rig.Start();
    e.AState = 4;
    // 1500 ms appears as 2s, so the age is not cut to whole seconds. The received text keeps its
    // trailing space, which is why the expected line ends in one.
    e.StateAge = 1500;
    e.SearchAState = 0xC6;
    e.SearchSHORT = 0x07;
    e.SearchINDEX = 3;
    e.LastRxSlaveState = "46 03 07 ";
    std::string text;
    e.GetDbgStateStr(0, text);
    EXPECT_EQ(text, "AS: 04 (2s)  SAState: C6 ShortAddr: 07 Index: 3   Rx:46 03 07 ");
    rig.device->SetCMDIHoldTime(4000);
    e.GetDbgStateStr(0, text);
    EXPECT_TRUE(text.ends_with("(HoldTime:0:00:04s)")) << text;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
