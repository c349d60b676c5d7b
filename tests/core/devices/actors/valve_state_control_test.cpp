// The valve setup dialog's state side without its controls: channel 1's level text and PWM hint,
// status and indicator, the manual level command and the state read put into the channel object
// with the session kernel played by the test on the manual clock, and where the state group, the
// diagnostics and the read-all button go on each tab.
#include "core/devices/actors/valve_state_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/actors/element_valve.h"
#include "core/devices/actors/valve_setup_model.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;
using M = TValveSetupModel;

// A valve output in use: PWM of 5 min (code 133), levels 0..200.
const Bytes kValve = {0x07, 0x80, 0x20, 133, 0, 200, 100};

// Each test calls Open to build a device, the dialog model and the state control on top of both,
// then alternates three steps: KernelAnswers plays the device's reply, Poll is the dialog's timer
// tick, and Refresh asks what level the bar should take. A reply becomes visible only through a
// Poll after enough manual clock time, so the order answer, Advance, Poll, Refresh matters.
class ValveStateControlTest : public ::testing::Test {
protected:
    // Status texts and captions are compared as English literals, so the English texts must be
    // loaded before a test opens the dialog.
    void SetUp() override { LoadEnglishWith(""); }
    // The flag lives in the shared context and outlives a test; the tab test raises it to 2, which
    // would otherwise show the diagnostics in whatever runs next.
    void TearDown() override { Ctx().appModeFlags.DbgFcnEn = 0; }

    // May be called repeatedly in one test; each call replaces the device, model and control. The
    // state image belongs to channel 1, and leaving it empty gives the device no state at all.
    // FormShow has to run before the control is built, and Load comes last. When Open returns with
    // the channel in use and the device online, a state read is already pending (MemStateState 1).
    void Open(std::vector<Bytes> channels, bool online = true, Bytes state = {}) {
        ActorDeviceSpec spec;
        spec.id = 0x3D0103;
        spec.classType = ectValve;
        spec.channels = std::move(channels);
        if (!state.empty()) spec.states = {std::move(state)};
        valve = MakeActorDevice<TTOLKElementValve>(spec);
        model = std::make_unique<M>();
        model->FormShow(*valve, online);
        control = std::make_unique<TValveStateControl>(*model, *valve);
        control->Load();
    }
    TTOLKObject& Channel1() { return *valve->ObjectOfIndex(0); }
    // The session kernel: the command or read went out and the device answered with `state`.
    void KernelAnswers(Bytes state) {
        TTOLKObject& o = Channel1();
        // Accepts a pending read (1) or a pending command (64). A failed ASSERT leaves just this
        // helper, not the calling test, so the channel then keeps its old image.
        ASSERT_TRUE(o.MemStateState == 1 || o.MemStateState == 64) << "nothing was asked of channel 1";
        o.MemState = std::move(state);
        // The value only has to differ from 0: a state image with time 0 counts as not read,
        // however many bytes it has.
        o.MemStateTime = 45000.5;
        o.CMD.clear();
        o.MemStateState = 8;
    }
    // A refresh of the 200 ms timer: the level the bar takes, if any.
    std::optional<int32_t> Refresh() { return control->FollowLevel(control->View()); }

    // Declared in the order they are built on one another, so at the end of a test the control is
    // destroyed first and the valve last.
    std::unique_ptr<TTOLKElementValve> valve;
    std::unique_ptr<M> model;
    std::unique_ptr<TValveStateControl> control;
};

TEST_F(ValveStateControlTest, AnAppliedLevelIsQueuedAndTheBarTakesTheReportedLevelOnceTheStateIsBack) {
    Open({kValve}, true, {0x00, 40, 0, 0, 0, 0});
    ManualClock& clock = *TestCtx().clock;
    KernelAnswers({0x00, 40, 0, 0, 0, 0});  // the read as the dialog opens
    EXPECT_EQ(Refresh(), std::nullopt) << "the read is not settled yet";
    // The same image as before must still be reported once: the opening read settles after this
    // wait and a Poll, and only then does FollowLevel give 40.
    clock.Advance(1001);
    control->Poll();
    EXPECT_EQ(Refresh(), 40) << "the first state settles the bar";

    const uint32_t now = clock.TickMs();
    ASSERT_TRUE(control->Apply(130));
    // The third byte is the level in half-percent steps: 130 is 0x82, or 65 %.
    EXPECT_EQ(Channel1().CMD, (Bytes{0x03, 0x01, 0x82, 0x00}));
    EXPECT_EQ(Channel1().MemStateState, 64);
    // The stamp is set back by 1800 ms, so after the 200 ms step further down it is 2000 ms old
    // and a single Poll takes the answer, without the 1001 ms wait used for the opening read.
    EXPECT_EQ(control->Channel(0).ReadStateTime, now - 1800);
    EXPECT_EQ(control->Channel(0).ReadStateStable, 0);
    EXPECT_EQ(control->Channel(0).StateInit, 1);
    control->Poll();
    EXPECT_EQ(Refresh(), std::nullopt) << "the command is still under way";

    // The device reports 131 although 130 was applied, so the test can tell a level read back from
    // one merely echoed. 131 half-percent steps give the 65.5 % expected below.
    KernelAnswers({0x40, 131, 0, 0, 0, 10});
    EXPECT_EQ(Refresh(), std::nullopt) << "taken at the next tick, not before";
    clock.Advance(200);
    control->Poll();
    EXPECT_EQ(control->Channel(0).ReadStateStable, 2);
    EXPECT_EQ(Refresh(), 131) << "the device's level, not the one applied";
    EXPECT_EQ(Refresh(), std::nullopt) << "only once";
    EXPECT_EQ(control->View().LevelText, "65.5 %");

    // Settled: the tick only renews the time stamp, and the user's bar stays the user's.
    control->UserMovedBar();
    clock.Advance(5000);
    control->Poll();
    EXPECT_EQ(Channel1().MemStateState, 8) << "nothing is read again";
    EXPECT_EQ(Refresh(), std::nullopt);
    EXPECT_EQ(control->Apply(250), true);
    EXPECT_EQ(Channel1().CMD[2], 200) << "a level above 100 % is sent as 100 %";
}

// Byte 0 of the state carries the status in its low two bits (0 OK, 1 detecting, 2 overheated, 3
// error) and the output in bit 0x40; byte 1 is the level in half percent. Thus 0x42 with 200 reads
// as overheated, output on, 100.0 %. Fewer than five bytes count as no state.
TEST_F(ValveStateControlTest, TheLevelTextStatusAndPwmIndicatorFollowTheStateImage) {
    struct Case {
        const char* what;
        Bytes config;
        Bytes state;
        const char* level;
        bool pwmVisible;
        bool pwmOn;
        const char* status;
        TDimmStatusColour colour;
    };
    // Type 0x02 in byte 0 instead of the valve's 0x07; used after the loop to show that the level
    // is still given while status and PWM indicator are hidden.
    const Bytes otherOutput = {0x02, 0x80, 0x20, 133, 0, 200, 0};
    const Case cases[] = {
        {"four bytes are no state", kValve, {0x00, 100, 0, 0}, "? %", false, false, "?", TDimmStatusColour::Highlight},
        {"nothing read", kValve, {}, "? %", false, false, "?", TDimmStatusColour::Highlight},
        {"OK, output off", kValve, {0x00, 130, 0, 0, 0}, "65.0 %", true, false, "OK", TDimmStatusColour::Highlight},
        {"OK, output on", kValve, {0x40, 1, 0, 0, 0}, "0.5 %", true, true, "OK", TDimmStatusColour::Highlight},
        {"detecting", kValve, {0x01, 0, 0, 0, 0}, "0.0 %", true, false, "Detecting the valve",
         TDimmStatusColour::Highlight},
        {"overheated is red", kValve, {0x42, 200, 0, 0, 0}, "100.0 %", true, true, "Overheated",
         TDimmStatusColour::Error},
        {"error is red", kValve, {0x03, 200, 0, 0, 0}, "100.0 %", true, false, "Error", TDimmStatusColour::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened offline, so no read is queued and the view rests on the given image alone.
        Open({c.config}, false, c.state);
        const TValveStateView v = control->View();
        EXPECT_EQ(v.LevelText, c.level);
        // The case's text is turned into a std::string because comparing two char pointers would
        // compare addresses, not characters.
        EXPECT_EQ(v.HasState, std::string(c.level) != "? %");
        // HasState is tested first because the "nothing read" case has an empty image, where
        // state[1] would be out of range.
        EXPECT_EQ(v.Selection, v.HasState ? c.state[1] : 0) << "the bar marks 0..level";
        EXPECT_EQ(v.PwmVisible, c.pwmVisible);
        EXPECT_EQ(v.PwmOn, c.pwmOn);
        EXPECT_TRUE(v.StatusVisible);
        EXPECT_EQ(v.StatusText, c.status);
        EXPECT_EQ(v.StatusColour, c.colour);
        EXPECT_EQ(v.Diagnostics, v.HasState);
    }
    // A state image that is not the device's answer (a project file's) shows as not read.
    Open({kValve}, false, {0x00, 130, 0, 0, 0});
    Channel1().MemStateTime = 0;
    EXPECT_EQ(control->View().LevelText, "? %");
    EXPECT_EQ(control->View().StatusText, "?");
    EXPECT_FALSE(control->View().HasState);
    // 0x43 would mean "Error" with the output on for a valve, so hidden fields here come from the
    // output type and not from an idle state.
    Open({otherOutput}, false, {0x43, 100, 0, 0, 0});
    EXPECT_EQ(control->View().LevelText, "50.0 %");
    EXPECT_FALSE(control->View().StatusVisible) << "no status for another output type";
    EXPECT_FALSE(control->View().PwmVisible);
}

// On time is level/200 of the period and the position is state byte 5 over 200 of it. Code 133 is
// 300 s: level 50 gives 75 s on (1:15) and 225 s off (3:45), and position 100 gives 150 s (2:30).
// Levels 0 and 200 never switch, so the ON/OFF part drops out; times below a minute are written in
// seconds.
TEST_F(ValveStateControlTest, TheHintGivesTheOnAndOffTimesOfThePeriodAndWhereTheOutputStands) {
    struct Case {
        const char* what;
        uint8_t mode;
        uint8_t code;
        Bytes state;
        const char* hint;
    };
    const Case cases[] = {
        {"5 min, 25 %, half way", 0x20, 133, {0, 50, 0, 0, 0, 100}, "ON (1:15) / OFF (3:45) ActualTime: 2:30/ MaxTime: 5:00"},
        {"5 min, five bytes: no position", 0x20, 133, {0, 50, 0, 0, 0}, "ON (1:15) / OFF (3:45)"},
        {"10 s: no position below a minute", 0x20, 10, {0, 50, 0, 0, 0, 100}, "ON (2.5) / OFF (7.5)"},
        {"closed: the position alone", 0x20, 129, {0, 0, 0, 0, 0, 20}, " ActualTime: 6.0/ MaxTime: 1:00"},
        {"open: the position alone", 0x20, 129, {0, 200, 0, 0, 0, 0}, " ActualTime: 0/ MaxTime: 1:00"},
        {"code 128 is 128 s", 0x20, 128, {0, 100, 0, 0, 0}, "ON (1:04) / OFF (1:04)"},
        {"fast PWM: no hint", 0x00, 133, {0, 50, 0, 0, 0, 100}, ""},
        {"period code 0: no hint", 0x20, 0, {0, 50, 0, 0, 0, 100}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only bytes 2 and 3 of the configuration, the PWM mode and the period code, vary between
        // cases; the level range stays 0..200.
        Open({{0x07, 0x80, c.mode, c.code, 0, 200, 0}}, false, c.state);
        EXPECT_EQ(control->View().LevelHint, c.hint);
    }
    // Changed settings in the dialog make the stored period uncertain.
    Open({kValve}, false, {0, 50, 0, 0, 0, 100});
    model->PWMPeriodComboChange(10);
    EXPECT_EQ(control->View().LevelHint, "");
}

// Three conditions are kept apart: the controls need a channel in use, commands and state reads
// need that and an online device, and reloading the diagnostics needs just the device online. A
// configuration of two bytes counts as not in use even though bit 7 of its byte 1 is set.
TEST_F(ValveStateControlTest, CommandsAndReadsNeedTheChannelInUseAndTheDeviceOnline) {
    const Bytes notInUse = {0x07, 0x00, 0x20, 133, 0, 200, 0};
    struct Case {
        const char* what;
        Bytes config;
        bool online;
        bool controls;
        bool buttons;
    };
    const Case cases[] = {
        {"online, in use", kValve, true, true, true},
        {"offline", kValve, false, true, false},
        {"byte 1 bit 7 clear", notInUse, true, false, false},
        {"two bytes only", {0x07, 0x80}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open({c.config}, c.online, {0x00, 20, 0, 0, 0});
        EXPECT_EQ(Channel1().MemStateState, c.buttons ? 1 : 8) << "the read as the dialog opens";
        // Puts the channel back to settled, so the MemStateState and CMD seen later come from the
        // calls below and not from the opening read.
        Channel1().MemStateState = 8;
        const TValveStateView v = control->View();
        EXPECT_EQ(v.ControlsEnabled, c.controls);
        EXPECT_EQ(v.ButtonsEnabled, c.buttons);
        EXPECT_EQ(control->Apply(100), c.buttons);
        EXPECT_EQ(Channel1().CMD.empty(), !c.buttons);
        // Clears the 64 left by Apply; with a command still waiting, ReadState would leave the
        // state at 64 instead of setting 1.
        Channel1().MemStateState = 8;
        valve->MemConfig.State = msRead;
        EXPECT_EQ(control->ReadState(), c.buttons);
        EXPECT_EQ(Channel1().MemStateState, c.buttons ? 1 : 8);
        EXPECT_EQ(valve->MemConfig.State, c.buttons ? msPresent : msRead) << "the diagnostics come with a read";
        EXPECT_EQ(control->ReloadDiagnostics(), c.online);
    }
}

// A read request must not overwrite work still to go out: MemStateState stays 64 rather than
// dropping to 1, and a device configuration marked msChange is not set to msPresent, which would
// lose the mark for unwritten edits.
TEST_F(ValveStateControlTest, AReadLeavesAWaitingCommandAndTheDiagnosticsReloadLeavesUnwrittenEdits) {
    Open({kValve}, true, {0x00, 20, 0, 0, 0});
    ASSERT_TRUE(control->Apply(130));
    valve->MemConfig.State = msChange;
    ASSERT_TRUE(control->ReadState());
    EXPECT_EQ(Channel1().MemStateState, 64) << "the command still goes out";
    EXPECT_EQ(Channel1().CMD, (Bytes{0x03, 0x01, 0x82, 0x00}));
    EXPECT_EQ(valve->MemConfig.State, msChange);
    // After a read request the stable count is 1, whereas Apply alone leaves it at 0.
    EXPECT_EQ(control->Channel(0).ReadStateStable, 1);
    EXPECT_EQ(control->Channel(0).StateInit, 1);

    // The command's answer settles the read as well.
    KernelAnswers({0x00, 130, 0, 0, 0});
    // The later read request calls for the long wait again, not the 200 ms that follow a plain
    // Apply.
    TestCtx().clock->Advance(1001);
    control->Poll();
    EXPECT_EQ(Refresh(), 130);
}

TEST_F(ValveStateControlTest, TheStateGroupDiagnosticsAndReadAllGoWhereTheTabSays) {
    Ctx().appModeFlags.DbgFcnEn = 2;
    Open({kValve, kValve}, true);
    valve->NastavNazev(0, "Kitchen");
    // Open has already shown the form once; this repeats it after the channel is named, with the
    // control still working on the same model.
    model->FormShow(*valve, true);
    // One tab for each channel and then the all-states tab. The all-states tab is the one showing,
    // hence the caption with channel number and name; on the channel's own tab the caption is
    // shorter.
    ASSERT_EQ(model->Tabs, (std::vector<int32_t>{0, 1, M::kAllStatesTab}));
    TValveStateSide side = control->Side();
    EXPECT_TRUE(side.GroupVisible);
    EXPECT_EQ(side.GroupCaption, "Channel 1 \"Kitchen\" - State and control");
    EXPECT_TRUE(side.DiagVisible);
    EXPECT_TRUE(side.ReadAllVisible);
    EXPECT_TRUE(side.ReloadEnabled);

    model->KanalTabControlChange(0);
    side = control->Side();
    EXPECT_TRUE(side.GroupVisible);
    EXPECT_EQ(side.GroupCaption, "State and control");
    EXPECT_FALSE(side.DiagVisible);
    EXPECT_FALSE(side.ReadAllVisible);

    model->KanalTabControlChange(1);
    EXPECT_FALSE(control->Side().GroupVisible) << "only channel 1 has a state";

    // Without the advanced functions no diagnostics; offline no read-all and no reload.
    Ctx().appModeFlags.DbgFcnEn = 0;
    Open({kValve, kValve}, false);
    side = control->Side();
    EXPECT_TRUE(side.GroupVisible);
    EXPECT_FALSE(side.DiagVisible);
    EXPECT_FALSE(side.ReadAllVisible);
    EXPECT_FALSE(side.ReloadEnabled);

    // Channel 1 not in use: the all-states tab shows no state group.
    Open({{0x07, 0x00, 0x20, 133, 0, 200, 0}, kValve, kValve}, true);
    // Makes sure the all-states tab is showing, so the hidden group below is due to channel 1
    // being unused and not to the tab.
    ASSERT_EQ(model->TabChannel(), M::kAllStatesTab);
    EXPECT_FALSE(control->Side().GroupVisible);
}

TEST_F(ValveStateControlTest, PeriodCodesAreSecondsUpTo128AndMinutesAbove) {
    // Above 128 the period is (code - 128) * 60: 133 gives 300 s and 255 gives 7620 s. The scale
    // is not monotonic at the boundary, as 128 means 128 s but 129 only 60 s, so codes cannot be
    // compared in place of periods.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {10, 10}, {127, 127}, {128, 128},
                                                 {129, 60}, {133, 300}, {248, 7200}, {255, 7620}};
    for (const auto& [code, seconds] : cases) EXPECT_EQ(TValveStateControl::PwmPeriodSeconds(code), seconds) << code;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
