// The manual control of the shutter setup dialog's model: the command frames, the typed run
// time and targets, the guards of the buttons, the state display and the polling of a moving
// drive on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/actors/shutter_setup_model.h"
#include "core/devices/object_state_follow.h"
#include "core/model/app_mode_flags.h"
#include "core/model/object.h"
#include "tests/core/devices/actors/roll6_fixture.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using M = TRollSetupModel;
using B = M::TRollButton;

// The fixture plays the kernel's part: a test presses a button, puts an answer into the channel
// with Reply and lets time pass with Tick. Nothing reaches the model until a tick runs its timer.
class ShutterSetupControlTest : public Roll6Test {
protected:
    // An online model over a two-channel drive showing channel 1, every state read.
    void OpenOnline(bool online = true) {
        // The second channel is there to show that a command for the shown one leaves it alone.
        // Calling OpenOnline again replaces the drive, so obj is fetched anew below.
        roll = Roll({kNewChannel, kNewChannel});
        model.FormShow(*roll, online, 0);
        // This follows FormShow so that tests start from a known state, and a later request or
        // pending command can only come from the call under test.
        for (TTOLKObject* o = roll->Objects.get(); o; o = o->Next()) o->MemStateState = kObjStateRead;
        obj = roll->ObjectOfIndex(0);
    }
    // The kernel's answer to the channel: its state image, read.
    void Reply(std::vector<uint8_t> state) {
        obj->MemState = std::move(state);
        obj->MemStateTime = 46000.5;
        obj->MemStateState = kObjStateRead;
    }
    // Ticks of the state timer over `ms` of the manual clock.
    void Tick(uint32_t ms) {
        // The clock moves before the timer runs, so the handler sees the time as already passed. A
        // remainder of ms shorter than one period still costs a full tick.
        for (uint32_t t = 0; t < ms; t += M::kObjReadMs) {
            TestCtx().clock->Advance(M::kObjReadMs);
            model.ObjReadTimerTimer();
        }
    }

    std::unique_ptr<TTOLKElementRoll6> roll;
    M model;
    TTOLKObject* obj = nullptr;
};

TEST_F(ShutterSetupControlTest, ButtonsPutTheirFramesIntoTheShownChannel) {
    OpenOnline();
    EXPECT_EQ(model.RollObj[0].GoTimer, 3600) << "the travel time of 180 s";
    struct Case {
        B button;
        std::vector<uint8_t> frame;
    };
    ASSERT_EQ(model.ApplyControlEdit(M::kActPosTag, "50").Take, TTypedTake::Taken);
    ASSERT_EQ(model.ApplyControlEdit(M::kActInclTag, "100").Take, TTypedTake::Taken);
    ASSERT_EQ(model.ApplyControlEdit(M::kGoTimeTag, "3:00").Take, TTypedTake::Taken);
    // The travel frames carry the time high byte first: 3:00 is 3600 units of 0.05 s, or 0x0E,
    // 0x10. GoPos carries the targets in half percents, so 50 % is 0x64 and 100 % is 0xC8. Bit
    // 0x10 of the first byte tells up from down, both for travel and for steps.
    const Case cases[] = {
        {B::GoUp, {0x12, 0x0E, 0x10}},  {B::GoDown, {0x02, 0x0E, 0x10}}, {B::GoPos, {0x08, 0x64, 0xC8}},
        {B::GoStop, {0x00}},            {B::StepDown, {0x01}},           {B::StepUp, {0x11}},
    };
    for (const Case& c : cases) {
        // The state, read count and elapsed time are set to other values first, so each button
        // must itself mark the command pending, ask for two reads and restart the round.
        obj->MemStateState = kObjStateRead;
        model.RollObj[0].ReadCnt = 0;
        model.ObjReadTag = 1500;
        model.ActButtonsClick(c.button);
        EXPECT_EQ(obj->MemCMD, c.frame);
        EXPECT_EQ(obj->MemStateState, kObjStateCmdPending);
        EXPECT_EQ(model.RollObj[0].ReadCnt, 2);
        EXPECT_EQ(model.ObjReadTag, 0u);
    }
    EXPECT_TRUE(roll->ObjectOfIndex(1)->MemCMD.empty()) << "only the shown channel";
}

TEST_F(ShutterSetupControlTest, TypedValuesRoundUpOnlyBeyondFourTenthsOfAUnit) {
    constexpr TTypedTake kTaken = TTypedTake::Taken;
    constexpr TTypedTake kKept = TTypedTake::Kept;  // outside the range: the nearest, said
    struct Case {
        int32_t tag;
        const char* text;
        int32_t stored;
        const char* shown;
        TTypedTake take;
    };
    // Times are divided by 0.05 s and positions by 0.5 %. 1.03 s is 20.6 units and becomes 21,
    // 12.7 % is 25.4 and becomes 25, and 12.75 % is 25.5 and becomes 26. Only a result outside the
    // range after rounding is reported as kept, which is why -0.2 % still counts as taken.
    const Case cases[] = {
        {M::kGoTimeTag, "0.2", 10, "0.50", kKept},       // at least 0.5 s
        {M::kGoTimeTag, "1.02", 20, "1.00", kTaken},     // 0.02 s is 0.4 unit: not rounded up
        {M::kGoTimeTag, "1.03", 21, "1.05", kTaken},
        {M::kGoTimeTag, "700", 11940, "9:57", kKept},    // at most 597 s
        {M::kGoTimeTag, "3:00", 3600, "3:00", kTaken},
        {M::kActPosTag, "150", 200, "100.0", kKept},
        {M::kActPosTag, "-5", 0, "0.0", kKept},
        {M::kActPosTag, "-0.2", 0, "0.0", kTaken},       // within 0.4 unit of 0
        {M::kActPosTag, "12.7", 25, "12.5", kTaken},
        {M::kActInclTag, "12.75", 26, "13.0", kTaken},
    };
    for (const Case& c : cases) {
        OpenOnline();
        ASSERT_EQ(model.ApplyControlEdit(c.tag, c.text).Take, c.take) << c.text;
        const TRollObj& slot = model.RollObj[0];
        const int32_t value = c.tag == M::kGoTimeTag ? slot.GoTimer : c.tag == M::kActPosTag ? slot.ActPos : slot.ActIncl;
        EXPECT_EQ(value, c.stored) << c.text;
        EXPECT_EQ(model.ControlText(c.tag), c.shown) << c.text;
    }
    OpenOnline();
    EXPECT_EQ(model.ApplyControlEdit(M::kGoTimeTag, "abc").Take, TTypedTake::Unreadable);
    // An unreadable text leaves the 180 s set when the dialog opened.
    EXPECT_EQ(model.RollObj[0].GoTimer, 3600);
}

TEST_F(ShutterSetupControlTest, SpinsAndBarsStayWithinTheirRanges) {
    OpenOnline();
    TRollObj& slot = model.RollObj[0];
    // The limits are written straight into the slot, so one step beyond either end shows that the
    // value stays there instead of wrapping.
    slot.GoTimer = M::kGoTimeMax;
    model.StepControlValue(M::kGoTimeTag, true);
    EXPECT_EQ(slot.GoTimer, M::kGoTimeMax);
    slot.GoTimer = M::kGoTimeMin;
    model.StepControlValue(M::kGoTimeTag, false);
    EXPECT_EQ(slot.GoTimer, M::kGoTimeMin);
    slot.ActPos = 0;
    model.StepControlValue(M::kActPosTag, false);
    EXPECT_EQ(slot.ActPos, 0);
    model.StepControlValue(M::kActPosTag, true);
    EXPECT_EQ(slot.ActPos, 1);
    // A thumb stands at 200 minus the target.
    model.ActPosBarChange(M::kActInclTag, 30);
    EXPECT_EQ(slot.ActIncl, 170);
    EXPECT_EQ(model.BarPosition(M::kActInclTag), 30);
}

TEST_F(ShutterSetupControlTest, ReadButtonsLeaveAWaitingCommandAlone) {
    OpenOnline();
    // A read request here would overwrite the pending state and the command would be lost. The
    // button still sets the read count to 1.
    obj->MemStateState = kObjStateCmdPending;
    model.ActButtonsClick(B::ReadState);
    EXPECT_EQ(obj->MemStateState, kObjStateCmdPending);
    EXPECT_EQ(model.RollObj[0].ReadCnt, 1);
    obj->MemStateState = 128;
    model.ReadAllStateButtonClick();
    EXPECT_EQ(obj->MemStateState, 128);
    // The guard works per channel: reading all skips the busy channel but still requests the other
    // one.
    EXPECT_EQ(roll->ObjectOfIndex(1)->MemStateState, kObjStateReadRq);
    model.ActButtonsClick(B::ReadState);
    EXPECT_EQ(obj->MemStateState, 128);
    obj->MemStateState = kObjStateRead;
    model.ActButtonsClick(B::ReadState);
    EXPECT_EQ(obj->MemStateState, kObjStateReadRq);
}

TEST_F(ShutterSetupControlTest, ButtonsDoNothingOfflineWhileTheTimerWorksOrWithoutAChannel) {
    // Offline, neither a command nor a read request may be left in the channel, so both the frame
    // and the state are checked.
    OpenOnline(false);
    model.ActButtonsClick(B::GoStop);
    model.ReadAllStateButtonClick();
    EXPECT_TRUE(obj->MemCMD.empty());
    EXPECT_EQ(obj->MemStateState, kObjStateRead);

    OpenOnline();
    // Any button press is refused while StateInit is not zero; it is put back to 0 so that the
    // next check tests the lack of a channel alone.
    model.StateInit = 1;
    model.ActButtonsClick(B::GoStop);
    EXPECT_TRUE(obj->MemCMD.empty());
    model.StateInit = 0;
    // Without tabs there is no shown channel, though the drive still has its objects. obj
    // therefore remains valid and can show that no frame was written.
    model.Tabs.clear();
    model.ShowChannel();
    EXPECT_TRUE(model.ReadAllVisible) << "online without a channel";
    model.ActButtonsClick(B::GoStop);
    EXPECT_TRUE(obj->MemCMD.empty());
}

TEST_F(ShutterSetupControlTest, TheStateShowsDirectionMarksAndMeasuredTimes) {
    OpenOnline();
    struct Case {
        uint8_t flags;
        bool up;
        bool down;
    };
    // Bit 0x40 says the drive is moving and bit 0x10 gives the direction, up when set. 0x10 alone
    // shows no arrow, because the direction means nothing at rest.
    for (const Case c : {Case{0x50, true, false}, Case{0x40, false, true}, Case{0x10, false, false}}) {
        Reply({c.flags, 60, 150, 0, 0, 0x10, 0x0E, 0x14, 0x02});
        Tick(M::kObjReadMs);
        EXPECT_EQ(model.UpArrow, c.up) << int(c.flags);
        EXPECT_EQ(model.DownArrow, c.down) << int(c.flags);
        // Marks are placed at 200 minus the state byte, as the thumbs are: 200 - 60 is 140 and 200
        // - 150 is 50.
        EXPECT_EQ(model.PosSelStart, 140);
        EXPECT_EQ(model.InclSelStart, 50);
    }
    // Bytes 5 and 6 hold the travel time low byte first, unlike the command frame: 0x0E10 is 3600
    // units of 50 ms, or 180000 ms. Byte 7 is 20 units and byte 8 is 2. The text is built even
    // while debug mode is off; only its visibility depends on the mode.
    EXPECT_EQ(model.DebugText, "Pos/Incl/Hyst[ms]=180000/1000/100");
    EXPECT_FALSE(model.DebugVisible);
    Ctx().appModeFlags.DbgMode = true;
    Reply({0x00, 60, 150, 0, 0, 0x10, 0x0E, 0x14});
    Tick(M::kObjReadMs);
    EXPECT_TRUE(model.DebugVisible);
    EXPECT_EQ(model.DebugText, "") << "eight state bytes hold no measured times";
    // The flag is in the shared context and would otherwise carry over into later tests.
    Ctx().appModeFlags.DbgMode = false;
}

TEST_F(ShutterSetupControlTest, AMovingDriveIsReadEveryRoundAndTheFirstStopMovesTheTargets) {
    OpenOnline();
    model.RollObj[0].ActPos = 100;
    model.ActButtonsClick(B::GoPos);
    // The kernel sends the command; its reply shows the drive running.
    Reply({0x40, 150, 0});
    // Pressing the button set the count to 2 and the elapsed time to 0. Ticks short of 2000 ms
    // must change neither the count nor the state.
    Tick(1950);
    EXPECT_EQ(obj->MemStateState, kObjStateRead) << "no round before 2000 ms";
    EXPECT_EQ(model.RollObj[0].ReadCnt, 2);
    Tick(M::kObjReadMs);
    EXPECT_EQ(obj->MemStateState, kObjStateReadRq) << "moving: read again";
    // The round uses up one read. While the drive reports movement, later rounds keep the count at
    // 1, so polling goes on as long as the travel lasts.
    EXPECT_EQ(model.RollObj[0].ReadCnt, 1);
    EXPECT_EQ(model.ObjReadTag, 0u);

    Reply({0x50, 120, 0});
    Tick(2100);
    EXPECT_EQ(obj->MemStateState, kObjStateReadRq) << "still moving";
    EXPECT_EQ(model.RollObj[0].ReadCnt, 1);
    EXPECT_EQ(model.RollObj[0].ActPos, 100) << "targets stay while it moves";

    // With bit 0x40 clear the drive has stopped. The count falls to 0 and the targets take the
    // reported 101 and 7, replacing the 100 that was asked for.
    Reply({0x00, 101, 7});
    Tick(2100);
    EXPECT_EQ(obj->MemStateState, kObjStateRead) << "stopped: no more reads";
    EXPECT_EQ(model.RollObj[0].ReadCnt, 0);
    EXPECT_EQ(model.RollObj[0].ActPos, 101);
    EXPECT_EQ(model.RollObj[0].ActIncl, 7);
    // This spans two more rounds, enough to show that polling has ended and not just paused.
    Tick(4200);
    EXPECT_EQ(obj->MemStateState, kObjStateRead);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
