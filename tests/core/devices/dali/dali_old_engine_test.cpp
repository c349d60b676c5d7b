/*
 * Drives the step engine one timer step at a time and compares command words, bus frames, lamp
 * records and simulated gear. A test builds an OldRig, places gear on its bus, starts the engine
 * online or offline and then either ticks it or runs it until idle. Tests that check a single word
 * set SearchAState to 0xC1 themselves to skip locking the driver; those with a whole job first run
 * to idle, so the session is locked before the job begins. Gear has live and saved values, which
 * shows whether a change was made persistent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_old_channels.h"
#include "core/devices/dali/dali_old_engine.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/core/devices/dali/dali_engine_rig.h"
#include "tests/core/devices/dali/dali_old_rig.h"
#include "tests/sim/sim_dali_gateway.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

// The older DALI dialog's step engine on 400 ms steps of the manual clock, against the simulated
// driver behind the first (type-4) object of an older gateway (dali_old_rig.h).

namespace {

TEST(DaliOldEngine, FirstStepOnlineSendsTheIdleWordWithShortHoldAndAsksTheOtherObjects) {
    OldRig rig;
    Engine& e = rig.Start();
    TTOLKObject* second = rig.first->Next();
    ASSERT_NE(second, nullptr);
    // 8 is a state already read, so the change to 1 below shows that the engine asked for it
    // again.
    second->MemStateState = 8;
    e.AutomatTimerTimer();
    EXPECT_EQ(rig.first->CMD, Cmd(0x41, 0, 0));
    EXPECT_EQ(rig.first->MemStateState, 32);
    EXPECT_EQ(second->MemStateState, 1);
    // The hold time is kept in days, hence the factor; the tolerance of 1 ms absorbs rounding.
    EXPECT_NEAR((rig.device->CMDIHoldTime - TestCtx().clock->Now()) * kMsPerDay, 1000, 1);

    // Once the driver is locked, the keep-alive comes every 20th step (8 s), with the short hold.
    rig.Tick();
    ASSERT_EQ(e.SearchAState, 0xC1);
    // With the locking step before it this makes 19 quiet steps, so the next one is the 20th: 20 *
    // 400 ms = 8 s.
    rig.Tick(18);
    EXPECT_TRUE(rig.first->CMD.empty());
    rig.Tick();
    EXPECT_EQ(rig.first->CMD, Cmd(0x41, 0, 0));
    rig.Tick();

    // Any other word holds the session for 5 s.
    e.SendSingleCommand(0x0105);
    rig.Tick();
    EXPECT_NEAR((rig.device->CMDIHoldTime - TestCtx().clock->Now()) * kMsPerDay, 5000, 1);
}

// A first object whose state was never read nor asked for: online the engine asks for it at
// once and says so on the bar; once it is in, the engine works (here a scan finds the gear).
TEST(DaliOldEngine, AFirstObjectNeverReadIsAskedForItsStateAndTheBarSaysSo) {
    // The texts must be loaded before the label is fetched, as the bar is compared with it below.
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    const std::string reading = LngText(nullptr, "DALIConfig/ReadingDriverState");
    OldRig rig;
    rig.gateway.bus.gear = {DaliGear(0, 0x0001)};
    rig.first->MemStateState = 0;
    Engine& e = rig.Start();
    e.StartSearch(Engine::TSearchMode::Short, false);
    e.AutomatTimerTimer();
    EXPECT_EQ(rig.first->MemStateState, 1);
    ASSERT_FALSE(rig.bars.empty());
    EXPECT_EQ(rig.bars.back().label, reading);
    EXPECT_TRUE(rig.bars.back().visible);
    // No command may be written before the object's state has been read, even though a search is
    // already waiting.
    EXPECT_TRUE(rig.first->CMD.empty());
    ASSERT_TRUE(rig.RunToIdle(200));
    EXPECT_EQ(e.Lamp(0)->State, TDaliOldLamp::kStateFound);
    EXPECT_NE(rig.bars.back().label, reading);

    OldRig offline;
    offline.first->MemStateState = 0;
    offline.Start(false).AutomatTimerTimer();
    EXPECT_EQ(offline.first->MemStateState, 0) << "offline nothing is asked";
}

// The search is accepted but ten steps pass without a word, neither left in the object nor
// received by the gateway.
TEST(DaliOldEngine, OfflineNothingIsWritten) {
    OldRig rig;
    Engine& e = rig.Start(false);
    e.StartSearch(Engine::TSearchMode::Short, false);
    rig.Tick(10);
    EXPECT_TRUE(rig.first->CMD.empty());
    EXPECT_TRUE(rig.gateway.commands.empty());
}

TEST(DaliOldEngine, FrameWordRepliesAndAskAgain) {
    OldRig rig;
    Engine& e = rig.Start();
    // Sets the locked state by hand, so the next step sends the frame and not a locking word.
    e.SearchAState = 0xC1;
    e.DaliCmd.seq = 3;
    e.SendSingleCommand(0x0BC0);
    e.AutomatTimerTimer();
    // The low digit is the sequence, raised from 3 to 4, and 0x20 marks a frame. Address byte 0x0B
    // is A5, and 0xC0 asks for groups 0 to 7.
    EXPECT_EQ(rig.first->CMD, Cmd(0x24, 0x0B, 0xC0));
    EXPECT_EQ(e.DaliCmd.seq, 4);

    rig.Reply({0x24, 0x00, 0x00});
    EXPECT_EQ(rig.first->CMD, Cmd(0x04, 0x00, 0x00)) << "pending: asked again";
    EXPECT_EQ(e.AState, Engine::kSingleCmd);

    // Replies that do not fit change nothing.
    const TDaliOldLamp before = *e.Lamp(5);
    rig.Slave({0x03, 32, 0x7F});  // another sequence
    rig.Slave({0x04, 32});        // short
    rig.Slave({0x90, 32, 0x7F});  // unknown
    EXPECT_EQ(e.Lamp(5)->GroupsRead, before.GroupsRead);
    EXPECT_EQ(e.Lamp(5)->Values, before.Values);
    EXPECT_EQ(e.DaliCmd.status, 0);
    // The two-byte reply is logged as short; the wrong sequence and the unknown code are the two
    // ignored ones.
    EXPECT_EQ(std::count_if(rig.log.begin(), rig.log.end(), [](const std::string& l) { return l.starts_with("Short reply"); }), 1);
    EXPECT_EQ(std::count_if(rig.log.begin(), rig.log.end(), [](const std::string& l) { return l.starts_with("Reply ignored"); }), 2);

    // Status 32 delivers an answer. Its bits 0 and 2 land in bits 8 and 10 of the group mask,
    // giving 0x0500.
    rig.Reply({0x04, 32, 0x05});
    EXPECT_EQ(e.Lamp(5)->GroupsRead, 0x0500u) << "groups 0 and 2 read";
    EXPECT_EQ(e.Lamp(5)->Groups, 0x0500u) << "and wanted";
    EXPECT_EQ(e.Lamp(5)->Values[0xC0], 0x05 | kDaliValValid);
    EXPECT_EQ(e.LastRxSlaveState, "04 20 05 ");
    EXPECT_EQ(e.AState, Engine::kIdle) << "the single command is done";
}

// What a frame reply stores, by the status and the address byte of the frame.
TEST(DaliOldEngine, FrameReplyStoresByStatusAndAddress) {
    struct Case {
        int32_t addr;
        uint8_t status;
        int32_t record;  // -1: nothing stored anywhere
        int32_t value;
    };
    // Odd bytes up to 0x7F map to a lamp, so 0x0F is record 7; 0x85 is group 2, record 64 + 2 =
    // 66; 0xFF is record 80. Status 16 stores the byte as no answer, and 0x80 keeps the old 0x33
    // but marks it failed.
    const Case cases[] = {
        {0x0F, 32, 7, 0x42 | kDaliValValid},    {0x0F, 16, 7, 0x42 | kDaliValNoAnswer},
        {0x0F, 0x80, 7, 0x33 | kDaliValFailed}, {0x85, 32, 66, 0x42 | kDaliValValid},
        {0xFF, 32, 80, 0x42 | kDaliValValid},   {0x0E, 32, -1, 0},  // direct level
        {0xA3, 32, -1, 0},                      // special command
    };
    for (const Case& c : cases) {
        OldRig rig;
        Engine& e = rig.Start();
        // The same recognisable value in each record exposes a reply stored in the wrong place, as
        // the loop below compares them all.
        for (TDaliOldLamp& l : e.Lamps) l.Values[0xA0] = 0x33 | kDaliValReadRq;
        const auto before = e.Lamps;
        e.SearchAState = 0xC1;
        e.SendSingleCommand(c.addr << 8 | 0xA0);
        e.AutomatTimerTimer();
        rig.Reply({static_cast<uint8_t>(e.DaliCmd.seq), c.status, 0x42});
        for (int32_t n = 0; n < Engine::kLampCount; ++n) {
            const int32_t want = n == c.record ? c.value : before[static_cast<size_t>(n)].Values[0xA0];
            EXPECT_EQ(e.Lamp(n)->Values[0xA0], want) << std::hex << c.addr << " record " << std::dec << n;
        }
    }
}

TEST(DaliOldEngine, ScanFindsTheGearAndMarksTheMissingLost) {
    OldRig rig;
    rig.gateway.bus.gear = {DaliGear(0, 0x0001), DaliGear(3, 0x0102)};
    Engine& e = rig.Start();
    // A known lamp at A9 with no gear behind it: 9 * 2 + 1 = 0x13.
    e.Lamp(9)->ShortAddr = 0x13;
    e.Lamp(9)->State = TDaliOldLamp::kStateFound;
    ASSERT_TRUE(rig.RunToIdle(10));
    e.StartSearch(Engine::TSearchMode::Short, false);
    // Known lamps are marked lost as soon as the search starts and regain their state when they
    // answer, so one that stays silent needs no further step.
    EXPECT_EQ(e.Lamp(9)->State, TDaliOldLamp::kStateLost);
    ASSERT_TRUE(rig.RunToIdle());
    EXPECT_EQ(e.Lamp(0)->ShortAddr, 1);
    EXPECT_EQ(e.Lamp(0)->State, TDaliOldLamp::kStateFound);
    EXPECT_EQ(e.Lamp(0)->GroupsRead, 0x0100u);
    EXPECT_EQ(e.Lamp(3)->GroupsRead, 0x010200u);
    EXPECT_EQ(e.Lamp(9)->State, TDaliOldLamp::kStateLost);
    EXPECT_TRUE(e.AnyLostLamps());
    EXPECT_EQ(rig.Commands("44").front(), "44 00 01");
    // Scanning writes nothing to the gear, so no lamp is waiting for its values to be saved.
    EXPECT_EQ(e.GetFirstPerVarChanged(), -1);
    e.EraseLostLamps();
    EXPECT_EQ(e.Lamp(9)->ShortAddr, 0);
}

TEST(DaliOldEngine, AddressByteOutsideTheLampSlotsTouchesNothing) {
    OldRig rig;
    Engine& e = rig.Start();
    const auto before = e.Lamps;
    e.AState = Engine::kScan;
    // 0x80 is a group address byte and 0xFE is even; neither names a lamp slot, so the reply must
    // not be used as an index. The engine keeps its state and polls on.
    rig.Reply({0x46, 0x00, 0x80});
    EXPECT_EQ(e.AState, Engine::kScan);
    EXPECT_EQ(rig.first->CMD, Cmd(0x1F, 0, 0)) << "the driver is polled";
    e.AState = Engine::kSearch;
    e.SearchCFG = 0x4E;
    rig.Reply({0x7B, 0x00, 0xFE});
    EXPECT_EQ(rig.first->CMD, Cmd(0x1F, 0, 0));
    for (int32_t n = 0; n < Engine::kLampCount; ++n) EXPECT_EQ(e.Lamp(n)->ShortAddr, before[static_cast<size_t>(n)].ShortAddr) << n;
    EXPECT_FALSE(e.IsPerVarChanged());
}

TEST(DaliOldEngine, NewDeviceSearchGivesTheFirstFreeAddressAndSavesIt) {
    OldRig rig;
    // The third gear has no short address (0xFF) and can be reached only by its random address.
    // With 0 and 1 taken, the first free address is 2, byte 2 * 2 + 1 = 5.
    rig.gateway.bus.gear = {DaliGear(0), DaliGear(1), DaliGear(0xFF, 0, 0x123456)};
    Engine& e = rig.Start();
    ASSERT_TRUE(rig.RunToIdle(10));
    e.StartSearch(Engine::TSearchMode::New, false);
    ASSERT_TRUE(rig.RunToIdle());
    // Comparing the whole list shows that the address was given out once and to one gear.
    EXPECT_EQ(rig.Commands("79"), (Texts{"79 00 05"}));
    EXPECT_EQ(rig.gateway.bus.gear[2].live.shortAddr, 2);
    EXPECT_EQ(rig.gateway.bus.gear[2].saved.shortAddr, 2) << "persistent variables saved";
    EXPECT_EQ(e.Lamp(2)->ShortAddr, 5);
    EXPECT_EQ(e.Lamp(2)->State, TDaliOldLamp::kStateFound);
    for (int n : {0, 1}) EXPECT_EQ(e.Lamp(n)->State, TDaliOldLamp::kStateFound) << n;
    EXPECT_FALSE(e.IsPerVarChanged());
    EXPECT_EQ(e.SearchCFG, 0);
}

TEST(DaliOldEngine, ReAddressAllGivesEveryGearItsOwnAddress) {
    OldRig rig;
    // Two gear share address 4, so a plain scan could not tell them apart; their random addresses
    // differ.
    rig.gateway.bus.gear = {DaliGear(4, 0, 0x100000), DaliGear(4, 0, 0x200000), DaliGear(0xFF, 0, 0x300000)};
    Engine& e = rig.Start();
    ASSERT_TRUE(rig.RunToIdle(10));
    e.Lamp(4)->ShortAddr = 9;
    e.StartSearch(Engine::TSearchMode::All, false);
    EXPECT_EQ(e.Lamp(4)->ShortAddr, 0) << "the records are reset";
    ASSERT_TRUE(rig.RunToIdle());
    std::vector<int> addrs;
    for (const SimDaliGear& g : rig.gateway.bus.gear) {
        addrs.push_back(g.live.shortAddr);
        EXPECT_EQ(g.saved, g.live);
    }
    // Which gear gets which address is left open, so the addresses are sorted before the
    // comparison.
    std::sort(addrs.begin(), addrs.end());
    EXPECT_EQ(addrs, (std::vector<int>{0, 1, 2}));
    for (int n = 0; n < 3; ++n) EXPECT_EQ(e.Lamp(n)->State, TDaliOldLamp::kStateFound) << n;
}

TEST(DaliOldEngine, MaxLevelGoesThroughDtr0IsReadBackAndSaved) {
    OldRig rig;
    rig.gateway.bus.gear = {DaliGear(7)};
    // Live and saved start alike at 200, so a later saved value of 254 proves both the write and
    // the save.
    rig.gateway.bus.gear[0].live.maxLevel = rig.gateway.bus.gear[0].saved.maxLevel = 200;
    Engine& e = rig.Start();
    e.Lamp(7)->ShortAddr = 0x0F;
    e.Lamp(7)->State = TDaliOldLamp::kStateFound;
    ASSERT_TRUE(rig.RunToIdle(10));
    // The rig's list covers the whole session; remembering its length lets the test cut off the
    // frames sent earlier.
    const size_t from = rig.BusFrames().size();
    ASSERT_TRUE(e.StoreLampValue(7, 42, 161, 254));
    ASSERT_TRUE(rig.RunToIdle());
    const Texts all = rig.BusFrames();
    const Texts frames(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    // A3FE loads 254 into DTR0, 0F2A copies it to the maximum level and 0FA1 reads it back. 0F22
    // saves the persistent variables. Configuration commands count only when received twice, hence
    // the pairs.
    EXPECT_EQ(frames, (Texts{"A3FE", "0F2A", "0F2A", "0FA1", "0F22", "0F22"}));
    EXPECT_EQ(e.Lamp(7)->Values[161], 254 | kDaliValValid);
    EXPECT_EQ(rig.gateway.bus.gear[0].saved.maxLevel, 254);
    EXPECT_FALSE(e.IsPerVarChanged());
    EXPECT_FALSE(e.StoreLampValue(7, 42, 161, 255)) << "255 is no value";
}

// Gear no search has found yet sits at a free address of the lamp tree: its values are queried
// and set at that address.
TEST(DaliOldEngine, AFreeAddressIsQueriedAndSetAtItsOwnAddress) {
    OldRig rig;
    rig.gateway.bus.gear = {DaliGear(7)};
    rig.gateway.bus.gear[0].live.maxLevel = rig.gateway.bus.gear[0].saved.maxLevel = 200;
    Engine& e = rig.Start();
    ASSERT_TRUE(rig.RunToIdle(10));
    // The record is free, so the address has to come from the slot number: 7 * 2 + 1 = 0x0F.
    ASSERT_EQ(e.Lamp(7)->ShortAddr, 0);
    ASSERT_EQ(e.Lamp(7)->State, TDaliOldLamp::kStateUnknown);
    const size_t from = rig.BusFrames().size();
    e.QueryLampValue(7, 161);
    ASSERT_TRUE(rig.RunToIdle());
    ASSERT_TRUE(e.StoreLampValue(7, 42, 161, 250));
    ASSERT_TRUE(rig.RunToIdle());
    const Texts all = rig.BusFrames();
    const Texts frames(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    // Must stop the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), "0FA1") << "QUERY MAX LEVEL to A7";
    EXPECT_TRUE(std::find(frames.begin(), frames.end(), "0F2A") != frames.end()) << "DTR0 AS MAX LEVEL to A7";
    EXPECT_EQ(e.Lamp(7)->Values[161], 250 | kDaliValValid);
    EXPECT_EQ(rig.gateway.bus.gear[0].saved.maxLevel, 250);
    EXPECT_EQ(e.Lamp(7)->ShortAddr, 0) << "a query finds no lamp: the record stays free";
}

TEST(DaliOldEngine, ReadAllSkipsTheLedQueriesOfOtherDeviceTypes) {
    OldRig rig;
    rig.gateway.bus.gear = {DaliGear(2)};
    // Type 0 is not an LED gear (type 6), so the queries specific to that type do not apply.
    rig.gateway.bus.gear[0].deviceType = 0;
    Engine& e = rig.Start();
    e.Lamp(2)->ShortAddr = 5;
    e.Lamp(2)->State = TDaliOldLamp::kStateFound;
    ASSERT_TRUE(rig.RunToIdle(10));
    e.ReadLampState(2);
    ASSERT_TRUE(rig.RunToIdle());
    const Texts frames = rig.BusFrames();
    EXPECT_TRUE(std::find(frames.begin(), frames.end(), "0599") != frames.end()) << "QUERY DEVICE TYPE";
    // 05ED would be query 237 to A2; frames starting with C1 announce a device type before such a
    // query.
    EXPECT_TRUE(std::none_of(frames.begin(), frames.end(), [](const std::string& f) { return f == "05ED" || f.starts_with("C1"); }));
    EXPECT_EQ(e.Lamp(2)->Values[237], 0);
    // Type 0 with the valid flag equals the flag alone, which differs from the plain 0 of a value
    // not read.
    EXPECT_EQ(e.Lamp(2)->Values[153], kDaliValValid);
    EXPECT_EQ(e.Lamp(2)->Values[160] & kDaliValValid, kDaliValValid);
}

TEST(DaliOldEngine, GroupWriteSendsTheChangesReadsThemBackAndSaves) {
    OldRig rig;
    rig.gateway.bus.gear = {DaliGear(3, 0x0001)};
    Engine& e = rig.Start();
    TDaliOldLamp& lamp = *e.Lamp(3);
    lamp.ShortAddr = 7;
    lamp.State = TDaliOldLamp::kStateFound;
    // Equal masks mean nothing is pending, so the two calls below are the only changes to write.
    lamp.GroupsRead = lamp.Groups = 0x0100;
    e.Lamp(20)->ShortAddr = 0xFF;  // a broken record: never an address to send to
    e.Lamp(20)->Groups = 0x0200;
    ASSERT_TRUE(rig.RunToIdle(10));
    e.SetLampGroup(3, 0, false);
    e.SetLampGroup(3, 9, true);
    EXPECT_TRUE(e.AnyChangesPending());
    const size_t from = rig.BusFrames().size();
    e.WriteChanges();
    ASSERT_TRUE(rig.RunToIdle());
    const Texts all = rig.BusFrames();
    const Texts frames(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    // 0x70 leaves group 0 and 0x69 joins group 9, each sent twice. C0 and C1 then read both halves
    // back before the save; untouched groups cause no frames.
    EXPECT_EQ(frames, (Texts{"0770", "0770", "0769", "0769", "07C0", "07C1", "0722", "0722"}));
    EXPECT_EQ(rig.gateway.bus.gear[0].saved.groups, 0x0200);
    EXPECT_EQ(lamp.GroupsRead, 0x020000u);
    EXPECT_FALSE(lamp.ChangesPending());
}

TEST(DaliOldEngine, SilentGatewayTurnsTheProgressToErrorThenReportsTheCommandError) {
    OldRig rig;
    rig.silent = true;
    Engine& e = rig.Start();
    e.Caption = "DALI 380000";
    rig.device->CMDIState = stCMDILost;
    // 75 steps of 400 ms are exactly 30 s, which is still allowed; the 76th step turns the bar to
    // error and also takes the interface out of its lost state.
    rig.Tick(75);  // 30 s
    EXPECT_NE(e.Progress().state, TDaliBarState::Error);
    EXPECT_EQ(rig.device->CMDIState, stCMDILost);
    rig.Tick(1);
    EXPECT_EQ(e.Progress().state, TDaliBarState::Error);
    EXPECT_EQ(rig.device->CMDIState, stCMDIOff);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    // 76 + 225 = 301 steps, so the message comes on the first step past 120 s.
    rig.Tick(225);  // 120.4 s
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].caption, "DALI 380000");
    // The expected text is looked up in the same way as the shown one, so the test does not depend
    // on the language loaded.
    EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "DALIConfig/CmdError"));
    // Another 301 steps bring a second message, so the count restarts from zero after each.
    rig.Tick(301);  // the count starts again
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u);
}

TEST(DaliOldEngine, CloseReportAndConfigurationVersion) {
    struct Case {
        Bytes config;
        int32_t version;
        int32_t pauses;
    };
    // The version is read from bytes 2 and 3, high byte first, so 01 07 gives 0x0107. A
    // configuration too short for both bytes has version 0.
    const Case cases[] = {
        {{0x00, 0x01, 0x07}, 0, 0},  // byte 3 is missing: no version
        {{0x00, 0x00, 0x01, 0x07}, 0x0107, 4},
        {OlderConfig(0x0106), 0x0106, 0},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        OldRig rig(c.config);
        EXPECT_EQ(DaliOldConfigVersion(*rig.device), c.version);
        Engine& e = rig.Start();
        // The return value is the number of pauses the caller should make: 4 with version 0x0107
        // and 0 with the older ones here. The closing word is sent in either case.
        EXPECT_EQ(e.SendCloseStateReport(), c.pauses);
        EXPECT_EQ(rig.first->CMD, Cmd(0x40, 0, 0));
        EXPECT_EQ(rig.first->MemStateState, 32);
    }
    OldRig offline;
    EXPECT_EQ(offline.Start(false).SendCloseStateReport(), 0);
    EXPECT_TRUE(offline.first->CMD.empty());
}

TEST(DaliOldEngine, FrameWithTheKernelsRepeatNeverTakesSequenceFifteen) {
    OldRig rig(OlderConfig(), 0x0105);
    Engine& e = rig.Start();
    rig.device->FW2Ver = 0x0105;
    e.SearchAState = 0xC1;
    // From 14 the next number would be 15, whose repeat no longer fits the four-bit sequence. The
    // engine goes to 0 instead and expects the reply under 1.
    e.DaliCmd.seq = 14;
    e.SendSingleCommand(0x0BE3);
    e.AutomatTimerTimer();
    EXPECT_EQ(rig.first->CMD, Cmd(0x20, 0x0B, 0xE3)) << "15 would be repeated as 16";
    EXPECT_EQ(e.DaliCmd.seq, 1) << "the reply comes under the repeat's sequence";
    // Frees the channel by hand, since no reply was played and the next step could not send
    // otherwise.
    rig.first->CMD.clear();
    rig.first->MemStateState = 8;
    e.DaliCmd = {3, 0, 255, 240, 0};
    e.SendSingleCommand(0x0BE4);
    e.AutomatTimerTimer();
    EXPECT_EQ(rig.first->CMD, Cmd(0x24, 0x0B, 0xE4));
    // Away from the wrap the sequence advances by two: the frame goes out as 4 and the reply is
    // expected as 5.
    EXPECT_EQ(e.DaliCmd.seq, 5);
}

TEST(DaliOldEngine, PerVarFlagsOnlyForLamps) {
    OldRig rig;
    Engine& e = rig.Start();
    EXPECT_EQ(e.GetFirstPerVarChanged(), -1);
    EXPECT_TRUE(e.SetClearPerVarChanged(40, 1));
    // The argument -1 reads the flag without changing it, while 1 sets and 0 clears; the result is
    // the flag afterwards. Numbers outside 0 to 63 give false.
    EXPECT_TRUE(e.SetClearPerVarChanged(40, -1));
    EXPECT_FALSE(e.SetClearPerVarChanged(64, 1));
    EXPECT_FALSE(e.SetClearPerVarChanged(-1, 1));
    EXPECT_EQ(e.GetFirstPerVarChanged(), 40);
    // A pending flag sends the engine to saving before it may rest; once the flag is cleared, the
    // same call ends in idle.
    e.ReturnToLockState(true);
    EXPECT_EQ(e.AState, Engine::kSaveStart);
    EXPECT_FALSE(e.SetClearPerVarChanged(40, 0));
    e.ReturnToLockState(true);
    EXPECT_EQ(e.AState, Engine::kIdle);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
