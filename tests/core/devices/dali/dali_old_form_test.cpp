/*
 * Drives the older dialog's decision functions through a rig that joins its engine to a simulated
 * gateway and bus. Each test sets engine state and lamp records directly, calls the functions
 * under test, then compares their results with the records, the device's cache entries or the
 * frames on the bus. A lamp record keeps the groups read from the lamp in GroupsRead and the
 * wanted ones in Groups; a difference between the two is a pending change. The pump and clock are
 * shared through the test context, so the close test resets them itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_old_form_actions.h"
#include "core/devices/dali/dali_old_lamp_page.h"
#include "core/setup/typed_value.h"
#include "tests/core/devices/dali/dali_old_rig.h"

namespace VORNA_UNITY_ID {

// What the older DALI dialog decides from its engine: the buttons an installer may use, the group
// and lamp buttons, what OK stores, the close, and the lamp page's grid and value buttons.

namespace {

TEST(DaliOldForm, ButtonsFollowBusyPendingAndLostLamps) {
    struct Case {
        const char* name;
        int32_t state;
        bool pending, lost;
        // Pending changes take away Start and block OK. A busy engine hides both write/discard and
        // erase lost: the same lost lamp is offered for erasing at idle but not during kSaveStart.
        TDaliOldButtonStates want;
    };
    // busy, start, stop, modes enabled, modes visible, write/discard, OK, erase lost
    const Case cases[] = {
        {"idle", Engine::kIdle, false, false, {false, true, false, true, true, false, true, false}},
        {"searching", Engine::kScan, false, false, {true, false, true, false, true, false, true, false}},
        {"changes pending", Engine::kIdle, true, false, {false, false, false, true, false, true, false, false}},
        {"writing changes", Engine::kGroupWrite, true, false, {true, false, true, false, false, false, false, false}},
        {"lost lamps", Engine::kIdle, false, true, {false, true, false, true, true, false, true, true}},
        {"lost lamps while busy", Engine::kSaveStart, false, true, {true, false, true, false, true, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OldRig rig;
        Engine& e = rig.Start();
        e.AState = c.state;
        // A record's address byte is twice its number plus one, here 2 * 2 + 1 = 5; zero would
        // mean a record without a lamp.
        e.Lamp(2)->ShortAddr = 5;
        e.Lamp(2)->State = c.lost ? TDaliOldLamp::kStateLost : TDaliOldLamp::kStateFound;
        if (c.pending) e.Lamp(2)->Groups = 0x0100;
        const TDaliOldButtonStates s = DaliOldButtonStates(e);
        EXPECT_EQ(s.busy, c.want.busy);
        EXPECT_EQ(s.startVisible, c.want.startVisible);
        EXPECT_EQ(s.stopVisible, c.want.stopVisible);
        EXPECT_EQ(s.modesEnabled, c.want.modesEnabled);
        EXPECT_EQ(s.modesVisible, c.want.modesVisible);
        EXPECT_EQ(s.changesVisible, c.want.changesVisible);
        EXPECT_EQ(s.okEnabled, c.want.okEnabled);
        EXPECT_EQ(s.eraseLostVisible, c.want.eraseLostVisible);
    }
}

TEST(DaliOldForm, GroupButtonsChangeOnlyTheFormAndLampButtonsSend) {
    OldRig rig;
    rig.gateway.bus.gear = {DaliGear(5, 0x0001)};
    Engine& e = rig.Start();
    TDaliOldLamp& lamp = *e.Lamp(5);
    lamp.ShortAddr = 11;
    lamp.State = TDaliOldLamp::kStateFound;
    lamp.GroupsRead = lamp.Groups = 0x0100;
    ASSERT_TRUE(rig.RunToIdle(10));
    const size_t frames = rig.BusFrames().size();

    // The tag carries the address byte 2 * 5 + 1 = 0x0B above an operation byte, which is 0x60
    // plus the group to add or 0x70 plus the group to remove.
    EXPECT_EQ(DaliOldAddTag(5, 1), 0x0B61);
    EXPECT_EQ(DaliOldRemoveTag(5, 0), 0x0B70);
    DaliOldShortButton(e, DaliOldAddTag(5, 1));
    DaliOldShortButton(e, DaliOldRemoveTag(5, 0));
    // Group g sits at bit 8 + g, so 0x0100 becomes 0x0300 with group 1 added and 0x0200 with group
    // 0 taken out. GroupsRead must stay behind, or the change would no longer count as pending.
    EXPECT_EQ(lamp.Groups, 0x0200u);
    EXPECT_EQ(lamp.GroupsRead, 0x0100u);
    EXPECT_EQ(e.AState, Engine::kIdle) << "nothing is sent";
    rig.Tick(3);
    EXPECT_EQ(rig.BusFrames().size(), frames);

    // ON is RECALL MAX LEVEL to the lamp, OFF direct level 0 to its even address byte; the lamp
    // number above bit 16 is never sent.
    DaliOldShortButton(e, DaliOldOnTag(5));
    EXPECT_EQ(e.AState, Engine::kSingleCmd);
    ASSERT_TRUE(rig.RunToIdle());
    DaliOldShortButton(e, DaliOldOffTag(5));
    ASSERT_TRUE(rig.RunToIdle());
    const Texts all = rig.BusFrames();
    const Texts sent(all.begin() + static_cast<std::ptrdiff_t>(frames), all.end());
    EXPECT_EQ(sent, (Texts{"0B05", "0A00"}));
    EXPECT_EQ(rig.gateway.bus.gear[0].level, 0);

    // While the engine works a phase of its own, no button starts another.
    e.AState = Engine::kScan;
    DaliOldShortButton(e, DaliOldOnTag(5));
    DaliOldShortButton(e, DaliOldAddTag(5, 3));
    EXPECT_EQ(e.AState, Engine::kScan);
    EXPECT_EQ(lamp.Groups, 0x0200u);
}

// Lamp n has its entry under key -(100 + n), and the store returns how many entries it changed. An
// unchanged lamp must be skipped, because its entry can hold bits that the newer dialog put there.
TEST(DaliOldForm, OkStoresOnlyTheLampsThatChanged) {
    OldRig rig;
    // Lamp 1 as the newer dialog stored it, with its own state bits 28-30 and an answer.
    rig.device->CfgPlus.SetValue(-101, 0x50000303, "Hall\t #STATE=A0FE");
    rig.device->CfgPlus.SetValue(-102, 0x03000105, "Stairs");
    Engine& e = rig.Start(false);
    ASSERT_EQ(e.Lamp(1)->Name, "Hall");
    ASSERT_EQ(e.Lamp(1)->Values[0xA0], 0xFE | kDaliValValid);
    EXPECT_EQ(DaliOldStoreChangedLamps(e), 0) << "nothing changed: nothing written";
    EXPECT_EQ(rig.device->CfgPlus.Find(-101)->Value(), 0x50000303) << "the newer dialog's bits stay";
    EXPECT_EQ(rig.device->CfgPlus.Find(-101)->Text(), "Hall\t #STATE=A0FE");

    e.Lamp(2)->Name = "Landing";
    e.Lamp(3)->ShortAddr = 7;
    e.Lamp(3)->State = TDaliOldLamp::kStateFound;
    e.Lamp(3)->GroupsRead = e.Lamp(3)->Groups = 0x0400;
    EXPECT_EQ(DaliOldStoreChangedLamps(e), 2);
    EXPECT_EQ(rig.device->CfgPlus.Find(-101)->Value(), 0x50000303);
    EXPECT_EQ(rig.device->CfgPlus.Find(-102)->Text(), "Landing");
    EXPECT_EQ(rig.device->CfgPlus.Find(-103)->Value(), 0x03000407);

    // A lamp erased from the list loses its entry.
    e.Lamp(2)->Reset(2);
    // Reset leaves the address byte at 0, which turns the store into a deletion, and that counts
    // as a change. Lamp 3 is not counted again, since the previous call already stored it.
    EXPECT_EQ(DaliOldStoreChangedLamps(e), 1);
    EXPECT_EQ(rig.device->CfgPlus.Find(-102), nullptr);
}

// The close: the state report and the waits, on the manual clock through the pump.
TEST(DaliOldForm, CloseWaitsForTheReportAndOnNewerConfigurationsFourSeconds) {
    struct Case {
        uint16_t version;
        bool silent;
        // Total time spent waiting. A report that is taken costs 10 ms, version 0x0107 adds 4000
        // ms to that, and with a silent gateway the close goes on after 4000 ms instead of waiting
        // forever.
        uint64_t pumpedMs;
        TDaliBarState last;
    };
    const Case cases[] = {{0x0106, false, 10, TDaliBarState::Normal},
                          {0x0107, false, 10 + 4000, TDaliBarState::Normal},
                          {0x0106, true, 4000, TDaliBarState::Normal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version << (c.silent ? " silent" : ""));
        OldRig rig(OlderConfig(c.version));
        Engine& e = rig.Start();
        rig.silent = c.silent;
        TestCtx().pump->pumped = 0;
        // The hook plays the outside world during a wait: it moves the manual clock on and runs
        // the object kernel, so that the gateway can take the report. Without the clock step no
        // timeout would ever be reached. It captures the rig by reference, so it must be cleared
        // before the rig goes out of scope.
        TestCtx().pump->onPump = [&rig](uint32_t ms) {
            TestCtx().clock->Advance(ms);
            if (!rig.silent) DaliObjectKernel(rig.gateway, *rig.first);
        };
        DaliOldCloseSequence(e);
        TestCtx().pump->onPump = nullptr;
        EXPECT_EQ(TestCtx().pump->pumped, c.pumpedMs);
        if (!c.silent) {
            EXPECT_EQ(rig.gateway.commands.back().substr(0, 8), "40 00 00");
        }
        ASSERT_GE(rig.bars.size(), 3u);
        EXPECT_EQ(rig.bars[0].label, ".");
        EXPECT_EQ(rig.bars[1].label, "..");
        EXPECT_EQ(rig.bars[1].state, c.silent ? TDaliBarState::Error : TDaliBarState::Paused)
            << "a report the gateway never took shows the error";
        EXPECT_EQ(rig.bars.back().label, "......");
        EXPECT_EQ(rig.bars.back().state, c.last);
    }
    OldRig offline;
    Engine& e = offline.Start(false);
    TestCtx().pump->pumped = 0;
    DaliOldCloseSequence(e);
    EXPECT_EQ(TestCtx().pump->pumped, 0u);
    EXPECT_TRUE(offline.first->CMD.empty()) << "offline nothing is sent";
}

// Rows come in a display order, not by code: 160 stands before 154 and 162 before 161, and the row
// indexes below depend on it. A value's flag becomes its text, such as "?" for a requested read.
TEST(DaliOldLampPage, GridRowsOfLampsGroupsAndBroadcast) {
    OldRig rig;
    Engine& e = rig.Start(false);
    TDaliOldLamp& lamp = *e.Lamp(4);
    lamp.Values[153] = 6 | kDaliValValid;
    lamp.Values[161] = 254 | kDaliValValid;
    lamp.Values[162] = kDaliValReadRq;
    lamp.Values[163] = kDaliValNoAnswer;
    lamp.Values[164] = kDaliValFailed;
    lamp.Values[238] = 1 | kDaliValValid;
    const std::vector<TDaliOldGridRow> rows = DaliOldLampGridRows(lamp);
    std::vector<int32_t> codes;
    for (const TDaliOldGridRow& r : rows) codes.push_back(r.code);
    EXPECT_EQ(codes, (std::vector<int32_t>{144, 153, 160, 154, 162, 161, 163, 164, 238, 241}));
    EXPECT_EQ(rows[5], (TDaliOldGridRow{161, "QUERY MAX LEVEL", "254", "100.0 % arc power"}));
    EXPECT_EQ(rows[4].value, "?");
    EXPECT_EQ(rows[6].value, "No");
    EXPECT_EQ(rows[7].value, "!");
    EXPECT_EQ(rows[8], (TDaliOldGridRow{238, "QUERY DIMMING CURVE", "1", "linear"}));
    EXPECT_EQ(rows[1].desc, "LED modules (EN 62386-207)");

    // Values[238] still holds its answer, yet its row disappears: the device type in 153 decides
    // on rows 238 and 241, leaving 10 - 2 = 8.
    lamp.Values[153] = 0 | kDaliValValid;
    EXPECT_EQ(DaliOldLampGridRows(lamp).size(), 8u) << "no LED rows for other device types";
    for (const int32_t record : {64 + 3, 80}) {
        std::vector<int32_t> groupCodes;
        for (const TDaliOldGridRow& r : DaliOldLampGridRows(*e.Lamp(record))) groupCodes.push_back(r.code);
        EXPECT_EQ(groupCodes, (std::vector<int32_t>{161, 162, 163, 164})) << record;
    }
}

TEST(DaliOldLampPage, ValueButtonsAndTypedValues) {
    OldRig rig;
    Engine& e = rig.Start(false);
    TDaliOldLamp& lamp = *e.Lamp(4);
    lamp.ShortAddr = 9;
    lamp.Values[153] = 6 | kDaliValValid;

    // A tag holds the command code above the low byte and the value in the low byte: preset 254 of
    // code 42 is 42 << 8 | 254 = 0x2AFE. Reading uses the query code 161 and storing the set code
    // 42. A tag of 0 stands for a button that is not there.
    const TDaliOldValueButtons max = DaliOldValueButtons(lamp, 161);
    EXPECT_EQ(max.queryTag, 161 << 8);
    EXPECT_EQ(max.storeTag, 42 << 8);
    EXPECT_EQ(max.presetTags, (std::array<int32_t, 4>{42 << 8 | 240, 42 << 8 | 245, 42 << 8 | 250, 42 << 8 | 254}));
    EXPECT_EQ(DaliOldValueButtons(lamp, 162).presetTags[0], 43 << 8 | 55) << "the older presets of MIN LEVEL";
    const TDaliOldValueButtons curve = DaliOldValueButtons(lamp, 238);
    EXPECT_EQ(curve.presetCaptions[0], "logarithmic");
    EXPECT_EQ(curve.presetTags[1], 227 << 8 | 1);
    EXPECT_EQ(curve.presetTags[2], 0) << "the curve has two presets";
    const TDaliOldValueButtons status = DaliOldValueButtons(lamp, 144);
    EXPECT_EQ(status.queryTag, 0);
    EXPECT_EQ(status.storeTag, 0);
    EXPECT_EQ(status.presetTags, (std::array<int32_t, 4>{}));

    // A typed value: a level 0..254 is written; one beyond is kept at the nearer end; a blank
    // answer writes nothing; a text that is no number leaves the value as it was.
    struct Typed {
        const char* text;
        TTypedTake take;
        int32_t value;  // afterwards; -1: none (7 before, or none for a blank answer)
    };
    // Range and readability are separate outcomes: 255 is a number and is brought down to 254,
    // while 12x is rejected whole instead of being read as 12. Blanks around a number are ignored.
    for (const Typed t : {Typed{" 200 ", TTypedTake::Taken, 200}, Typed{"0", TTypedTake::Taken, 0},
                          Typed{"254", TTypedTake::Taken, 254}, Typed{"255", TTypedTake::Kept, 254},
                          Typed{"999", TTypedTake::Kept, 254}, Typed{"-1", TTypedTake::Kept, 0},
                          Typed{"  ", TTypedTake::Taken, -1}, Typed{"abc", TTypedTake::Unreadable, 7},
                          Typed{"12x", TTypedTake::Unreadable, 7}}) {
        SCOPED_TRACE(t.text);
        std::optional<int32_t> value = 7;
        const TTypedOutcome outcome = DaliOldTakeTypedValue(t.text, value);
        EXPECT_EQ(outcome.Take, t.take);
        EXPECT_EQ(value.value_or(-1), t.value);
        if (t.take == TTypedTake::Kept) {
            EXPECT_EQ(outcome.Shown, std::to_string(t.value));
        }
        if (!value || t.take == TTypedTake::Unreadable) continue;
        // Slot and state are put back on each pass, so the write request checked below comes from
        // this store and not from the previous value.
        lamp.Values[42] = 0;
        e.AState = Engine::kIdle;
        ASSERT_TRUE(e.StoreLampValue(4, 42, DaliOldQueryOfSetCode(42), *value));
        EXPECT_EQ(lamp.Values[42], *value | kDaliValWriteRq);
    }
    EXPECT_LT(DaliOldQueryOfSetCode(0x90), 0) << "only levels and the curve are written";
    EXPECT_EQ(DaliOldCommandName(227), "SELECT DIMMING CURVE");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
