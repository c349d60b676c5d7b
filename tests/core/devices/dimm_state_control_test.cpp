// The channels' state and manual control of the second-generation dimmer setup without its
// controls: what a set-level command and a state read put into the channel objects, the polling
// after a command with the session kernel played by the test on the manual clock, the typed
// levels and the texts of the state groups.
#include "core/devices/dimm_state_control.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/devices/actors/dimm_level_edit.h"
#include "core/devices/actors/dimm_setup_model.h"
#include "core/devices/dali_ac.h"
#include "core/model/level_texts.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/devices/actors/dimm_kernel_answer.h"
#include "tests/core/devices/actors/dimm_setup_fixture.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Drives a control that works on a setup model loaded from a dimmer object. A command or a read
// request is left in the channel object as MemStateState 64 or 1, the test answers in the kernel's
// place, and Poll then compares the level with the last one and decides whether to ask again.
// Timing comes from the manual clock, so a test has to advance it by more than a second between
// polls. The model has to be loaded before the control.
class DimmStateControlTest : public DimmSetupTest {
protected:
    void Open(TTOLKElementDimm1& e, bool online = true) {
        element = &e;
        model.Load(e, online, 0, true, e.isDimmDefineV3());
        control.Load(false);
    }
    TTOLKObject& Obj(int index) { return *element->ObjectOfIndex(index); }
    void KernelAnswers(int channel, Bytes state) { DimmKernelAnswers(Obj(channel), std::move(state)); }
    // Byte 0 is the status and byte 1 the level in half percents, so 100 means 50 % and 200 means
    // 100 %.
    static Bytes State(uint8_t status, uint8_t level) { return {status, level, 0, 0, 0}; }

    // Points to a device the test body owns, so it is valid only while that device lives; Open
    // sets it anew for each one.
    TTOLKElementDimm1* element = nullptr;
    TDimmSetup2Model model;
    // Has to stay declared after model: members are built in declaration order and the control is
    // built on the model.
    TDimmStateControl control{model};
};

// What a label's tag means depends on the channel's configuration: tag 10 gives the minimum on the
// 0x3F family but 0 on a colour channel, and tag 11 gives 0 on a level channel but 1 on a colour
// one.
TEST_F(DimmStateControlTest, LabelDoubleClicksQueueTheLevelWithTheCommandOfTheGeneration) {
    struct Case {
        const char* what;
        int32_t id;
        int32_t fw;
        Bytes config;
        int tag;
        Bytes cmd;
    };
    // A command starts with the count of bytes after it, then the command code (0x03, or 0x21 for
    // family 0x3F), the level and 0x33. The minimum is configuration byte 4, yet the five-byte
    // configuration gives 1 although it still holds that byte: having byte 4 is not enough.
    const Case cases[] = {
        {"second generation, 100 %", 0x320034, 0x0516, Level(), TDimmStateControl::kTagHigh, {3, 0x03, 0xC8, 0x33}},
        {"family 0x3F, 100 %", 0x3F0010, 0x0414, {0x03, 0x80, 0x00, 0x22, 0x05, 0x00, 0x96}, 13, {3, 0x21, 0xC8, 0x33}},
        {"minimum label gives byte 4", 0x3F0010, 0x0414, {0x03, 0x80, 0x00, 0x22, 0x05, 0x00, 0x96}, 10,
         {3, 0x21, 0x05, 0x33}},
        {"minimum of a short configuration is 1", 0x3F0010, 0x0414, {0x03, 0x80, 0x00, 0x22, 0x05}, 10,
         {3, 0x21, 0x01, 0x33}},
        {"new-level caption gives REG", 0x320034, 0x0516, Level(), 14, {3, 0x03, 252, 0x33}},
        {"0 % label", 0x320034, 0x0516, Level(), 11, {3, 0x03, 0, 0x33}},
        {"value label gives 50 %", 0x320034, 0x0516, Level(), 12, {3, 0x03, 100, 0x33}},
        {"colour: caption gives 0", 0x320034, 0x0516, Colour(), 10, {3, 0x03, 0, 0x33}},
        {"colour: coolest label gives 1", 0x320034, 0x0516, Colour(), 11, {3, 0x03, 1, 0x33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = Dimmer(c.id, c.fw, {c.config});
        Open(*e);
        ASSERT_TRUE(control.GoUp(0, control.LabelLevel(0, c.tag)));
        EXPECT_EQ(Obj(0).CMD, c.cmd);
        EXPECT_EQ(Obj(0).MemStateState, 64);
        EXPECT_EQ(control.Channel(0).StateInit, 1);
        EXPECT_EQ(control.Channel(0).ReadStateStable, 0);
        // The commanded level is kept as the last one seen, so a first answer that already shows
        // it counts as an equal reading.
        EXPECT_EQ(control.Channel(0).ReadStateLastLevel, c.cmd[2]);
    }
}

TEST_F(DimmStateControlTest, OfflineNothingIsQueuedOrPolled) {
    auto e = Gateway();
    Open(*e, false);
    // A state already read stands in object 0, so the loop below also shows that the refused calls
    // leave it at 8 and do not ask for it again.
    Obj(0).MemStateState = 8;
    EXPECT_FALSE(control.GoUp(0, 200));
    EXPECT_FALSE(control.ReadState(0));
    control.ReadAll(true);
    control.Poll();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Obj(i).CMD.empty());
        EXPECT_EQ(Obj(i).MemStateState, i == 0 ? 8 : 0) << i;
    }
    EXPECT_FALSE(control.ControlsEnabled(0));
}

TEST_F(DimmStateControlTest, TypedLevelsAndSpinSteps) {
    struct Case {
        const char* text;
        bool colour;
        bool ok;
        int level;
    };
    // A level is twice the percentage, rounded up: 37.2 gives 74.4 and so 75. Results are clipped
    // to 0 to 200, even for 1e300, and text that is no number leaves the caller's 7 alone. For
    // colour the size of the number decides its meaning: 50 is a percentage and gives 100, 180 is
    // taken as the level itself, and 99999 is a temperature beyond the coolest level, which is 1.
    const Case cases[] = {
        {"37.2", false, true, 75}, {"37.5", false, true, 75}, {"150", false, true, 200}, {"-5", false, true, 0},
        {"1e300", false, true, 200}, {"abc", false, false, 7}, {"", false, false, 7},
        {"50", true, true, 100},   {"180", true, true, 180},  {"250", true, true, 200}, {"-3", true, true, 0},
        {"99999", true, true, 1},  {"x", true, false, 7},
    };
    for (const Case& c : cases) {
        int level = 7;
        EXPECT_EQ(DimmEditTextToLevel(c.text, c.colour, level), c.ok) << c.text;
        EXPECT_EQ(level, c.level) << c.text << (c.colour ? " colour" : " level");
    }
    // 3000 K: the warmest level that is still at least 3000 K.
    int level = 0;
    ASSERT_TRUE(DimmEditTextToLevel("3000", true, level));
    // The temperature falls as the level rises, so these two checks pin the level exactly: the
    // next one is already below 3000.
    EXPECT_GE(LevelToValue(level, 0xC0), 3000);
    EXPECT_LT(LevelToValue(level + 1, 0xC0), 3000);

    EXPECT_EQ(DimmLevelEditText(75, false), "37.5");
    EXPECT_EQ(DimmLevelEditText(0, true), LevelToText(0, 0xC0));
    EXPECT_EQ(DimmLevelEditText(200, true), "2525.0");
    // Case and surrounding spaces do not matter, but the whole word has to match, not just its
    // beginning.
    EXPECT_TRUE(DimmEditIsReg(" Reg "));
    EXPECT_FALSE(DimmEditIsReg("regulator"));

    // The arguments are the level, whether the step goes up, and whether it is a colour. A level
    // stops at 0 and 200, while a colour stops at 1 because 0 means disabled, and its steps run
    // the other way.
    EXPECT_EQ(DimmSpinStep(200, true, false), 200);
    EXPECT_EQ(DimmSpinStep(0, false, false), 0);
    EXPECT_EQ(DimmSpinStep(10, true, false), 11);
    EXPECT_EQ(DimmSpinStep(10, true, true), 9) << "up is cooler";
    EXPECT_EQ(DimmSpinStep(1, true, true), 1) << "never down to disabled";
    EXPECT_EQ(DimmSpinStep(200, false, true), 200);
}

// The readings 100, 180, 180, 180 after a command for 200 leave the stable count at 0, 0, 1, 2.
// Each differing level sets it back to 0, and polling ends at 2.
TEST_F(DimmStateControlTest, ALevelThatStillMovesIsPolledUntilTwoEqualReadingsAndTheBarFollowsIt) {
    auto e = Gateway();
    Open(*e);
    ManualClock& clock = *TestCtx().clock;
    ASSERT_TRUE(control.GoUp(0, 200));
    KernelAnswers(0, State(1, 100));  // still ramping
    control.Poll();
    EXPECT_EQ(Obj(0).MemStateState, 1) << "polled at once after the command";
    KernelAnswers(0, State(1, 180));
    control.Poll();
    EXPECT_EQ(Obj(0).MemStateState, 8) << "not again within a second";
    clock.Advance(1001);
    control.Poll();
    EXPECT_EQ(Obj(0).MemStateState, 1);
    EXPECT_EQ(control.Channel(0).ReadStateStable, 0) << "the level changed";
    KernelAnswers(0, State(0, 180));
    clock.Advance(1001);
    control.Poll();
    EXPECT_EQ(control.Channel(0).ReadStateStable, 1);
    ASSERT_EQ(Obj(0).MemStateState, 1) << "one equal reading is not enough";
    // The level is already 180 here, but the count is 1, so the bar would still be moved too
    // early.
    TDimmStateGroupView view = control.GroupView(0, 0, false, false);
    EXPECT_FALSE(control.FollowLevel(0, view)) << "the bar waits while the command runs";
    KernelAnswers(0, State(0, 180));
    clock.Advance(1001);
    control.Poll();
    EXPECT_EQ(control.Channel(0).ReadStateStable, 2);
    EXPECT_EQ(Obj(0).MemStateState, 8) << "idle";
    view = control.GroupView(0, 0, false, false);
    EXPECT_EQ(control.FollowLevel(0, view), 180);
    EXPECT_FALSE(control.FollowLevel(0, view)) << "only once";
    clock.Advance(5000);
    control.Poll();
    EXPECT_EQ(Obj(0).MemStateState, 8) << "an idle channel is not read again";

    // The user moves the bar while a command is polled: the settled level leaves it alone.
    ASSERT_TRUE(control.GoUp(1, 200));
    control.UserMovedBar(1);
    // Two answers are enough here because both show the commanded 200, which GoUp has stored as
    // the last level: the count goes 0, 1, 2.
    for (int i = 0; i < 2; ++i) {
        KernelAnswers(1, State(0, 200));
        clock.Advance(1001);
        control.Poll();
    }
    EXPECT_EQ(control.Channel(1).ReadStateStable, 2);
    EXPECT_FALSE(control.FollowLevel(1, control.GroupView(1, 0, false, false)));
}

TEST_F(DimmStateControlTest, ReadsRequestStatesWithoutDroppingACommand) {
    auto e = Gateway({Level(), Level(0x00), Level(), Level()});
    // The stored configuration disables channel 1; the controller is object 4.
    Open(*e);
    // A command still waiting to be sent. Turning its 64 into 1 would lose it, so ReadAll has to
    // pass over this channel.
    Obj(3).MemStateState = 64;
    Obj(3).CMD = {3, 0x03, 0x10, 0x33};
    control.ReadAll(true);
    EXPECT_EQ(Obj(0).MemStateState, 1);
    EXPECT_EQ(Obj(1).MemStateState, 0) << "a disabled channel's read button is disabled";
    EXPECT_EQ(Obj(2).MemStateState, 1);
    EXPECT_EQ(Obj(3).MemStateState, 64) << "the queued command stays";
    EXPECT_EQ(Obj(3).CMD, (Bytes{3, 0x03, 0x10, 0x33}));
    EXPECT_EQ(Obj(4).MemStateState, 1) << "the controller's state";
    // A plain read starts the count at 1 and a command at 0, so after a read one equal level fewer
    // is needed to settle.
    EXPECT_EQ(control.Channel(0).ReadStateStable, 1);
    EXPECT_EQ(control.Channel(0).StateInit, 1);

    // Opening with every state read at once.
    TDimmSetup2Model m;
    m.Load(*e, true, 100, true, true);
    TDimmStateControl c(m);
    // ReadAll has left this at 1, so it is put back to 8; otherwise the check below would pass
    // even if Load asked for nothing.
    Obj(0).MemStateState = 8;
    c.Load(true);
    EXPECT_EQ(Obj(0).MemStateState, 1);
}

// While DaliAdresace names the channel, Poll queues a progress query in place of a plain state
// read. Its index runs from 0 to 15 and wraps, so after 15 comes 0 and then 1.
TEST_F(DimmStateControlTest, ADaliAddressingIsPolledWithARollingProgressQuery) {
    auto e = Gateway();
    Open(*e);
    control.StartPolling(2, 0);
    control.DaliAdresace = 2;
    control.DaliAdresaceIndex = 15;
    Obj(2).MemStateState = 8;
    Obj(2).MemState = State(0x10, 0);
    control.Poll();
    EXPECT_EQ(Obj(2).CMD, (Bytes{4, 0xFE, 0x00, 0, 0})) << "(15 + 1) AND 0x0F";
    EXPECT_EQ(Obj(2).MemStateState, 64);
    KernelAnswers(2, State(0x10, 0));
    TestCtx().clock->Advance(1001);
    control.Poll();
    EXPECT_EQ(Obj(2).CMD, (Bytes{4, 0xFE, 0x01, 0, 0}));
    // Both answers carry the same level 0, which would otherwise count as settling and stop the
    // polling in the middle of the addressing.
    EXPECT_EQ(control.Channel(2).ReadStateStable, 0) << "an addressing never settles by itself";
    // The read button ends it.
    KernelAnswers(2, State(0, 0));
    control.ReadState(2);
    // -1 means that no addressing runs, so later polls are plain state reads again.
    EXPECT_EQ(control.DaliAdresace, -1);
}

TEST_F(DimmStateControlTest, GroupTexts) {
    auto e = Gateway({Level(), Colour(), {0x05, 0x80, 0, 0x22, 0, 0xC8, 0, 0, 0, 0, 0}, Level()});
    e->MemConfig.Mem.assign(32, 0);
    // The error code is held low byte first: 0x12 and then 0x80 make the 8012 in the status text
    // of channel 2 below.
    e->MemConfig.Mem[10] = 0x12;
    e->MemConfig.Mem[11] = 0x80;
    Open(*e);

    // A state image never read from the device (a project file's, a device row's) shows no
    // level and no status: offline nothing says "OK".
    for (int channel = 0; channel < 3; ++channel) {
        // The image is long enough and holds a level, a target and status 0, so the missing read
        // time alone is what hides them.
        Obj(channel).MemState = {0x00, 100, 0, 0, 0, 252, 200};
        const TDimmStateGroupView unread = control.GroupView(channel, 0, false, false);
        EXPECT_FALSE(unread.HasState) << channel;
        EXPECT_EQ(unread.ValueText, "? %") << channel;
        EXPECT_EQ(unread.StatusText, "?") << channel;
    }
    // From here on each state is as the device answered it.
    for (int channel = 0; channel < 3; ++channel) Obj(channel).MemStateTime = 45000.5;

    // The read time is set now, but four bytes are too few for a state: the value stays unknown
    // while the captions and labels, which do not depend on it, are filled.
    Obj(0).MemState = {0x00, 100, 0, 0};
    TDimmStateGroupView v = control.GroupView(0, 0, false, false);
    EXPECT_EQ(v.ValueText, "? %");
    EXPECT_FALSE(v.HasState);
    EXPECT_EQ(v.ActualCaption, "Current level");
    EXPECT_EQ(v.LowText, "0 %");

    // Byte 1 is the current level, 50.0 %, and byte 6 the target, 100 %. Byte 5 decides how they
    // are joined: 252 puts an arrow between them, and 0, set below, puts the target in brackets.
    Obj(0).MemState = {0x00, 100, 0, 0, 0, 252, 200};
    v = control.GroupView(0, 0, false, false);
    EXPECT_EQ(v.ValueText, "50.0 %" + std::string(" << ") + "100 %");
    EXPECT_EQ(v.Selection, 200) << "the target";
    EXPECT_EQ(v.StatusText, "OK");
    EXPECT_TRUE(v.StatusCaptionVisible);
    Obj(0).MemState[5] = 0;
    // The meaning of a status depends on the kind of channel: 3 is a bus failure here, but on
    // channel 2 below it lists the errors held in the device's configuration.
    Obj(0).MemState[0] = 0x03;
    v = control.GroupView(0, 0, false, false);
    EXPECT_EQ(v.ValueText, "50.0 % (100 %)");
    EXPECT_EQ(v.StatusText, "Error: DALI bus failure");
    EXPECT_EQ(v.StatusColour, TDimmStatusColour::Error);

    // A colour channel with status 0 shows the bar's percentage instead of the caption.
    Obj(1).MemState = {0x00, 1, 0, 0, 0};
    // The second argument is the bar's position in half percents, so 80 shows as 40.0 %.
    v = control.GroupView(1, 80, false, false);
    EXPECT_EQ(v.ActualCaption, "Current colour");
    EXPECT_EQ(v.Unit, "K");
    EXPECT_EQ(v.ValueText, LevelToText(1, 0x80));
    EXPECT_EQ(v.StatusText, "OK         (40.0 %)");
    EXPECT_FALSE(v.StatusCaptionVisible);
    // An unsaved colour mode shows no value.
    model.ChannelCfgShadow[1][2] = 0xC2;
    // The text is empty, not the "? %" of an unread state: the level is known, but not in the mode
    // now chosen.
    EXPECT_EQ(control.GroupView(1, 80, false, false).ValueText, "");

    struct Case {
        Bytes state;
        bool diag;
        std::string text;
        bool red;
    };
    // A status is matched as a whole and not bit by bit: 1 is running and 2 overheating, but 5 is
    // a plain error and 7 an identification. The latter takes its two percentages from bytes 3 and
    // 4, where 20 is 10.0 % and 200 is 100 %. The timer is told only when the third argument of
    // GroupView asks for diagnostics.
    const Case cases[] = {
        {{0x03, 0, 0, 0, 0}, false, "Error (8012,Error: short circuit of the load,Error: overheating)", true},
        {{0x00, 0, 0, 0x01, 0x2C}, true, "OK (Timer: 31 s)", false},
        {{0x00, 0, 0, 0x01, 0x2C}, false, "OK", false},
        {{0x01, 0, 0, 0, 0}, false, "Running", false},
        {{0x02, 0, 0, 0, 0}, false, "Error: overheating", true},
        {{0x08, 0, 0, 0, 0}, false, "Error", false},
        {{0x05, 0, 0, 0, 0}, false, "Error", false},
        {{0x07, 1, 0, 20, 200}, false, "Identification (10.0 %/100 %) ", true},
    };
    for (const Case& c : cases) {
        Obj(2).MemState = c.state;
        v = control.GroupView(2, 0, c.diag, false);
        EXPECT_EQ(v.StatusText, c.text);
        EXPECT_EQ(v.StatusColour == TDimmStatusColour::Error, c.red) << c.text;
        EXPECT_TRUE(v.ControllerDiag);
    }
    // Shows the state the loop left behind, its last case, in hexadecimal: 20 is 14 and 200 is C8.
    // A case added at the end changes this text. The channel is counted from 0 here but from 1 in
    // the group caption.
    EXPECT_EQ(control.GroupView(2, 0, false, true).DebugCaption, "2 DBG-STATE: 07 01 00 14 C8 ");
    EXPECT_EQ(control.GroupCaption(1, false), "State and control");
    model.JmenoKanalu[1] = "Hall";
    EXPECT_EQ(control.GroupCaption(1, true), "Channel 2 \"Hall\" - State and control");
    model.JmenoKanalu[1].clear();
    EXPECT_EQ(control.GroupCaption(1, true), "Channel 2 - State and control") << "no empty quotes without a name";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
