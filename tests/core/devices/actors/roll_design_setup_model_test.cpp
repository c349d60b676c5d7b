// The design-frame shutter's setup dialog without its controls: the channel values typed and
// written, what a value that cannot be read stops, a short configuration, the button functions
// on OK, and the state polling after manual commands.
#include "core/devices/actors/roll_design_setup_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/actors/element_roll_design.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using M = TRollDesignSetupModel;
using TRollButton = TRollControlState::TRollButton;

// Dead time 0.1 s, tilt 1 s, travel 60 s, step 0.3 s, gap 0.25 s, 15 steps.
const std::vector<uint8_t> kChannel = {0x02, 0xA0, 0x00, 2, 20, 60, 6, 5, 15, 0x20};

// The member initializers below build a fresh device and an empty model while the fixture is
// constructed, so the device already exists when SetUp loads the texts. The model knows no device
// until a test calls FormShow.
class RollDesignSetupTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // Two records of 16 bytes followed by 8 spare ones. Times are counts of 0.05 s with the high
    // byte first: the second function's 0x02, 0x58 is 600, so 30 s, and its 4 in byte 14 is a
    // reverse time of 0.2 s.
    static std::vector<uint8_t> Functions() {
        std::vector<uint8_t> config(40, 0);
        // Function 1: both buttons, 0x32 by position with a delay; function 2: ON, Roll by time.
        const uint8_t first[16] = {0, 0, 0, 0xC0, 0x0F, 0, 0, 1, 0x32, 0x07, 0x00, 0x64, 200, 200, 0, 0};
        const uint8_t second[16] = {0, 0, 0, 0xC0, 0x0A, 0, 0, 1, 0x33, 0x05, 0x00, 0x00, 0x02, 0x58, 4, 0};
        std::copy(std::begin(first), std::end(first), config.begin());
        std::copy(std::begin(second), std::end(second), config.begin() + 16);
        return config;
    }

    // The state holds position and tilt in half percents: 100 shows as "50.0" and 50 as "25.0".
    // Both arguments are taken by value, so a test can pass a shorter channel or configuration
    // without touching the shared constant.
    std::unique_ptr<TTOLKElementRollDesign> Device(std::vector<uint8_t> channel = kChannel,
                                                   std::vector<uint8_t> config = Functions()) {
        ActorDeviceSpec spec;
        spec.id = 0x340012;
        spec.classType = ectRollDesign;
        spec.channels = {std::move(channel)};
        spec.states = {{0x00, 100, 50}};
        spec.config = std::move(config);
        return MakeActorDevice<TTOLKElementRollDesign>(spec);
    }

    // Goes through roll on each call, so it follows a test that replaces the device. A reference
    // kept across such a replacement would dangle.
    TTOLKObject& Obj() { return *roll->Objects; }

    std::unique_ptr<TTOLKElementRollDesign> roll = Device();
    M m;
};

TEST_F(RollDesignSetupTest, TypedChannelValuesReachTheirBytes) {
    constexpr TTypedTake kTaken = TTypedTake::Taken;
    constexpr TTypedTake kKept = TTypedTake::Kept;  // outside the byte: the nearest, said
    struct Case {
        M::TEdit edit;
        const char* text;
        size_t byte;
        uint8_t value;
        TTypedTake take;
    };
    // Times round up to the next count: "2.01" at 0.05 s a count is 40.2 and becomes 41, and
    // "89.2" at one second a count becomes 90. What falls outside the byte is clamped to 0 or 255
    // and reported as Kept, yet OK still goes through.
    const Case cases[] = {
        {M::eStepMax, "15", 8, 15, kTaken},        // stored as shown
        {M::eStepOnTime, "2.01", 6, 41, kTaken},   // the smallest count reaching it
        {M::eStepOnTime, "0", 6, 0, kTaken},
        {M::ePosScale, "1:30", 5, 90, kTaken},
        {M::ePosScale, "89.2", 5, 90, kTaken},
        {M::ePosScale, "99999999", 5, 255, kKept},
        {M::eInclScale, "300", 4, 255, kKept},
        {M::eInclHyst, "0.05", 3, 1, kTaken},
        {M::eStepOffTime, "-1", 7, 0, kKept},
        {M::eStepMax, "256", 8, 255, kKept},
    };
    for (const Case& c : cases) {
        // A new device for each case, because Write changes the channel and the state check below
        // compares it with the untouched kChannel.
        roll = Device();
        m.FormShow(*roll, false);
        EXPECT_FALSE(m.ChangeObjConfig);
        // EditChange only notes the text. Write reads it, which is why the outcome is asked for
        // after Write.
        m.EditChange(c.edit, c.text);
        ASSERT_TRUE(m.Write(*roll)) << c.text;
        EXPECT_EQ(m.TakeOutcomes()[c.edit].Take, c.take) << c.text;
        EXPECT_EQ(Obj().MemConfig[c.byte], c.value) << c.text;
        // "15" steps is what the channel holds already: nothing to write then.
        EXPECT_EQ(Obj().MemConfigState, Obj().MemConfig == kChannel ? msRead : msChange) << c.text;
        EXPECT_EQ(Obj().MemConfig[9], 0x20);  // bytes beyond 8 untouched
    }
}

TEST_F(RollDesignSetupTest, AChannelValueTypedAsItWasLeavesTheChannelUnchanged) {
    m.FormShow(*roll, false);
    // The text "1:00" reads back as 60, the byte already there. Being typed into is therefore not
    // enough to mark the channel; its bytes must differ.
    m.EditChange(M::ePosScale, m.Texts[M::ePosScale]);
    ASSERT_TRUE(m.Write(*roll));
    EXPECT_EQ(Obj().MemConfig, kChannel);
    EXPECT_EQ(Obj().MemConfigState, msRead) << "nothing differs: nothing to write";
}

TEST_F(RollDesignSetupTest, ValuesShowAsClockTextAndTheRunTimeStartsAt7_5s) {
    m.FormShow(*roll, false);
    EXPECT_EQ(m.Texts[M::ePosScale], "1:00");
    EXPECT_EQ(m.Texts[M::eInclScale], "1");
    EXPECT_EQ(m.Texts[M::eStepOnTime], "0.3");
    EXPECT_EQ(m.Texts[M::eStepOffTime], "0.25");
    EXPECT_EQ(m.Texts[M::eStepMax], "15");
    EXPECT_EQ(m.Texts[M::eActPos], "50.0");
    EXPECT_EQ(m.Texts[M::eGoTime], "7.5");
    EXPECT_EQ(m.Texts[M::eTime], "1:30");  // function 1 is by position
    // The bar runs from the other end of the 0 to 200 scale: a tilt of 50 stands at 200 - 50 =
    // 150.
    EXPECT_EQ(m.BarPosition(M::kActInclTag), 150);
}

TEST_F(RollDesignSetupTest, UnreadableNumberStopsTheReadingAndRefusesOk) {
    m.FormShow(*roll, false);
    m.EditChange(M::ePosScale, "2:00");
    m.EditChange(M::eStepMax, "abc");
    m.EditChange(M::eActPos, "20");
    // Fields are read in a fixed order up to the first failure. The travel time comes before the
    // step count and is taken as 120; the position comes after it, so the typed "20" is not
    // reached and 100 stays.
    EXPECT_FALSE(m.ReadEdits());
    EXPECT_EQ(m.FailedEdit, M::eStepMax);
    EXPECT_TRUE(m.FailedMessage);  // "Nelpatná hodnota"
    EXPECT_EQ(m.TakeOutcomes()[M::eStepMax].Text, "Nelpatná hodnota");
    EXPECT_EQ(m.RollObj.PosScale, 120);  // read before the failure
    EXPECT_EQ(m.RollObj.ActPos, 100);    // after it: untaken
    // The unreadable text is still in its field, so OK fails again, and it does so before a byte
    // of the channel is changed, although the travel time had already been read into the model.
    EXPECT_FALSE(m.Write(*roll));
    EXPECT_EQ(Obj().MemConfig, kChannel);
    EXPECT_EQ(Obj().MemConfigState, msRead);

    // A time that does not read fails without the message.
    m.EditChange(M::eStepMax, "3");
    m.EditChange(M::eGoTime, "1:x");
    EXPECT_FALSE(m.ReadEdits());
    EXPECT_EQ(m.FailedEdit, M::eGoTime);
    EXPECT_FALSE(m.FailedMessage);
    EXPECT_EQ(m.TakeOutcomes()[M::eGoTime].Take, TTypedTake::Unreadable);
    // TakeOutcomes hands the outcomes over and clears them, so a second call finds the field at
    // its default, Taken.
    EXPECT_EQ(m.TakeOutcomes()[M::eGoTime].Take, TTypedTake::Taken) << "each outcome is said once";
}

// Each field taken on its own, as the dialog's binding takes it: what the text means, what the
// field shows then, and what is said. A text that cannot be read leaves the value and the text of
// the value as they were.
TEST_F(RollDesignSetupTest, EachFieldIsTakenOnItsOwn) {
    constexpr TTypedTake kTaken = TTypedTake::Taken;
    constexpr TTypedTake kKept = TTypedTake::Kept;
    constexpr TTypedTake kUnreadable = TTypedTake::Unreadable;
    struct Case {
        M::TEdit edit;
        const char* text;
        TTypedTake take;
        const char* shows;  // the field's text in the model afterwards
        const char* said;   // the start of what is said, "" when nothing
    };
    const Case cases[] = {
        {M::ePosScale, "90", kTaken, "1:30", ""},
        {M::ePosScale, "1:x", kUnreadable, "1:00", "\"1:x\" is not a time."},
        {M::eStepMax, "abc", kUnreadable, "15", "Nelpatná hodnota"},
        {M::eStepMax, "300", kKept, "255", "\"300\" is outside what this field holds (0 to 255): it keeps 255."},
        {M::eStepOffTime, "-1", kKept, "0", "\"-1\" is outside"},
        {M::eActPos, "20", kTaken, "20.0", ""},
        {M::eActIncl, "x", kUnreadable, "25.0", "Nelpatná hodnota"},
        {M::eGoTime, "2", kTaken, "2", ""},
        {M::eGoTime, "abc", kUnreadable, "7.5", "\"abc\" is not a time."},
        {M::eOpenPos, "120", kKept, "100.0", "\"120\" is outside"},
        {M::eOpenIncl, "?", kUnreadable, "100.0", "Nelpatná hodnota"},
        {M::eTime, "45", kTaken, "45", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " into edit " + std::to_string(c.edit));
        // Showing the form again restores all texts and values from the device, so no case sees
        // what the one before it typed. Nothing is written here, so the device itself can be
        // shared.
        m.FormShow(*roll, false);
        // Unlike EditChange, TakeEdit reads the text at once and returns the outcome itself,
        // leaving nothing for TakeOutcomes to report later.
        const TTypedOutcome outcome = m.TakeEdit(c.edit, c.text);
        EXPECT_EQ(outcome.Take, c.take);
        // Finding the text at position 0 makes this a comparison of the beginning only, so the
        // table can leave out the rest of a long message.
        EXPECT_EQ(outcome.Text.rfind(c.said, 0), 0u) << outcome.Text;
        if (c.take == kKept) {
            EXPECT_EQ(outcome.Shown, c.shows);
        }
        EXPECT_EQ(m.Texts[c.edit], c.shows);
        EXPECT_EQ(m.TakeOutcomes()[c.edit].Take, kTaken) << "said once, by the take";
    }
}

// A field that cannot be read holds no other field back: the values typed elsewhere are taken
// and written, the field's own value stays as it was.
TEST_F(RollDesignSetupTest, AnUnreadableFieldStopsNoOtherFieldsTake) {
    m.FormShow(*roll, false);
    // A text refused by TakeEdit is not left waiting in the model. That is why the Write below
    // succeeds here, while the same "abc" given through EditChange refuses OK.
    EXPECT_EQ(m.TakeEdit(M::eStepMax, "abc").Take, TTypedTake::Unreadable);
    EXPECT_EQ(m.TakeEdit(M::ePosScale, "2:00").Take, TTypedTake::Taken);
    // The time field belongs to the function whose tab is open, so the second tab has to be chosen
    // before "45" is taken.
    ASSERT_TRUE(m.TxButtonTabControlChange(1));
    EXPECT_EQ(m.TakeEdit(M::eTime, "45").Take, TTypedTake::Taken);
    ASSERT_TRUE(m.Write(*roll));
    std::vector<uint8_t> channel = kChannel;
    channel[5] = 120;
    EXPECT_EQ(Obj().MemConfig, channel);
    // 45 s is 900 counts, 0x0384, stored high byte first in bytes 12 and 13 of the second record,
    // which starts at 16.
    EXPECT_EQ(roll->MemConfig.Mem[16 + 12], 0x03);
    EXPECT_EQ(roll->MemConfig.Mem[16 + 13], 0x84);
}

TEST_F(RollDesignSetupTest, ShortConfigurationShowsAndWritesOnlyItsBytes) {
    // Seven bytes end with the step time in byte 6. The gap (byte 7) and the step count (byte 8)
    // have no place, so their fields are empty, and Write must not lengthen the channel to make
    // room for them.
    roll = Device({0x02, 0xA0, 0x00, 2, 20, 60, 6});
    m.FormShow(*roll, false);
    EXPECT_EQ(m.Texts[M::eStepOnTime], "0.3");
    EXPECT_EQ(m.Texts[M::eStepOffTime], "");
    EXPECT_EQ(m.Texts[M::eStepMax], "");
    m.EditChange(M::eStepOnTime, "1");
    ASSERT_TRUE(m.Write(*roll));
    EXPECT_EQ(Obj().MemConfig, (std::vector<uint8_t>{0x02, 0xA0, 0x00, 2, 20, 60, 20}));
}

TEST_F(RollDesignSetupTest, UntouchedFunctionsSurviveAnOkThatChangedOnlyTheVisibility) {
    m.FormShow(*roll, false);
    m.Page.SearchItem = 0;
    m.ConfigClick();
    // Changing the tab stores the first function and loads the second. The first holds code 0x32
    // and a delay, which composing it anew from the controls would lose, so an untouched record
    // has to be kept as it is.
    ASSERT_TRUE(m.TxButtonTabControlChange(1));
    ASSERT_TRUE(m.EditExit());
    ASSERT_TRUE(m.Write(*roll));
    EXPECT_EQ(roll->MemConfig.Mem, Functions());
    EXPECT_EQ(roll->MemConfig.State, msRead) << "the functions as the device holds them: nothing to write";
    // The visibility sits in the top two bits of byte 27, and item 0 is stored there as 1. Each
    // memory has its own state, so the device options are marked for writing while the functions
    // are not.
    EXPECT_EQ(roll->MemBase.Mem[27] >> 6, 1);
    EXPECT_EQ(roll->MemBase.State, msChange);
}

TEST_F(RollDesignSetupTest, ChangedFunctionIsWrittenWithTheTypedTime) {
    m.FormShow(*roll, false);
    ASSERT_TRUE(m.TxButtonTabControlChange(1));
    m.EditChange(M::eTime, "45");
    m.EditChange(M::eReversTime, "0.5");
    ASSERT_TRUE(m.Write(*roll));
    const std::vector<uint8_t> second(roll->MemConfig.Mem.begin() + 16, roll->MemConfig.Mem.begin() + 32);
    // Only bytes 12 to 14 differ from the loaded record: 900 counts for 45 s and 10 counts for 0.5
    // s.
    EXPECT_EQ(second, (std::vector<uint8_t>{0, 0, 0, 0xC0, 0x0A, 0, 0, 1, 0x33, 0x05, 0, 0, 0x03, 0x84, 10, 0}));
}

TEST_F(RollDesignSetupTest, ActiveFunctionWithoutButtonRefusesTabChangeAndOk) {
    m.FormShow(*roll, false);
    m.Buttons.OnBox = m.Buttons.OffBox = false;
    m.Buttons.BSBoxClick();
    EXPECT_FALSE(m.TxButtonTabControlChange(1));
    EXPECT_EQ(m.Buttons.TxI, 0);
    // The refused tab change showed the function as stored again, with both boxes ticked, so they
    // are cleared once more before OK is tried.
    m.Buttons.OffBox = false;
    m.Buttons.OnBox = false;
    m.Buttons.BSBoxClick();
    m.Page.SearchItem = 0;
    m.ConfigClick();
    // OK is all or nothing: the invalid function also keeps back the visibility, which by itself
    // could have been written.
    EXPECT_FALSE(m.Write(*roll));
    EXPECT_EQ(roll->MemConfig.State, msRead);
    EXPECT_NE(roll->MemBase.Mem[27] >> 6, 1);
}

TEST_F(RollDesignSetupTest, ShortConfigurationMemoryIsNeitherShownNorWritten) {
    // The two records need 32 bytes, so 31 is the longest image that is still too short. OK
    // succeeds all the same, since the rest of the dialog does not depend on the functions.
    for (const size_t size : {size_t{30}, size_t{31}}) {
        roll = Device(kChannel, std::vector<uint8_t>(size, 0x42));
        m.FormShow(*roll, false);
        EXPECT_FALSE(m.Buttons.Visible);
        m.Page.SearchItem = 0;
        m.ConfigClick();
        ASSERT_TRUE(m.Write(*roll));
        EXPECT_EQ(roll->MemConfig.Mem, std::vector<uint8_t>(size, 0x42));
        EXPECT_EQ(roll->MemConfig.State, msRead) << size;
    }
}

// The state polling against a hand-run session kernel: a requested read or a sent command
// comes back with the state given.
class RollDesignPollingTest : public RollDesignSetupTest {
protected:
    // Opens the dialog online and settles its first state, then clears the counter, so a test
    // counts only the reads it causes itself.
    void SetUp() override {
        RollDesignSetupTest::SetUp();
        m.FormShow(*roll, true);
        Answer({0x00, 100, 50});
        Run(100);
        reads = 0;
    }

    // Looks at the state before overwriting it: 1 is a requested read, 64 a command waiting to be
    // sent, and 8 marks the answer as arrived. The order matters, because after the last line
    // nobody could tell what had been answered.
    void Answer(std::vector<uint8_t> state) {
        if (Obj().MemStateState == 1) ++reads;
        if (Obj().MemStateState == 64) commands.push_back(Obj().MemCMD);
        Obj().MemState = std::move(state);
        Obj().MemStateTime = 46000.5;
        Obj().MemStateState = 8;
    }

    // Advances the clock in steps of 50 ms, ticking the dialog.
    void Run(uint32_t ms) {
        // The clock moves before each tick, so a timer due at the end of the span fires within it.
        // Run(100) gives two ticks.
        for (uint32_t t = 0; t < ms; t += 50) {
            TestCtx().clock->Advance(50);
            m.Tick();
        }
    }

    int reads = 0;
    std::vector<std::vector<uint8_t>> commands;
};

TEST_F(RollDesignPollingTest, GoToPositionStoppedAtOnceIsReadTwiceMore) {
    m.RollObj.ActPos = 40;
    m.RollObj.ActIncl = 200;
    // The command carries the targets as they stand in the model, in half percents: 40 and 200 are
    // 20 % and 100 %.
    m.ActButtonsClick(TRollButton::GoPos);
    EXPECT_EQ(Obj().MemStateState, 64);
    Answer({0x00, 100, 50});  // the drive did not move
    EXPECT_EQ(commands, (std::vector<std::vector<uint8_t>>{{0x08, 40, 200}}));
    Run(100);
    // A standing drive right after a go command may simply not have started yet. Taking its
    // position now would overwrite the target, so the model holds 40 until further readings
    // confirm the standstill.
    EXPECT_EQ(m.RollObj.ActPos, 40);  // not taken yet
    EXPECT_EQ(m.ForceRead, 1);
    Run(1000);
    EXPECT_EQ(Obj().MemStateState, 1);
    Answer({0x00, 100, 50});
    Run(100);
    EXPECT_EQ(m.RollObj.ActPos, 40);
    Run(1000);
    Answer({0x00, 100, 50});
    Run(100);
    // Only the two follow-up reads count; the first answer belonged to the command. The second of
    // them is believed, and the timer then stops.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(m.RollObj.ActPos, 100);
    EXPECT_EQ(m.RollObj.ActIncl, 50);
    EXPECT_TRUE(m.TargetsMoved);
    EXPECT_FALSE(m.ObjReadTimerOn());
    EXPECT_FALSE(m.ObjStateReadPending());
}

TEST_F(RollDesignPollingTest, StopStartsNoFollowUpRead) {
    m.ActButtonsClick(TRollButton::GoStop);
    Answer({0x00, 70, 20});
    Run(100);
    // After a stop a standing drive is what was asked for, so the very first answer is taken and
    // no confirming read is needed.
    EXPECT_EQ(m.RollObj.ActPos, 70);
    EXPECT_FALSE(m.ObjStateReadPending());
    EXPECT_FALSE(m.ObjReadTimerOn());
    Run(3000);
    EXPECT_EQ(Obj().MemStateState, 8);
    EXPECT_EQ(reads, 0);
}

TEST_F(RollDesignPollingTest, MovingDriveIsReadEverySecondAndShowsItsDirection) {
    m.RollObj.GoTimer = 0x0E10;
    m.ActButtonsClick(TRollButton::GoUp);
    Answer({0x50, 120, 200});
    Run(100);
    EXPECT_TRUE(m.UpArrow);
    EXPECT_FALSE(m.DownArrow);
    // The position bar is reversed like the tilt bar: 200 - 120 = 80.
    EXPECT_EQ(m.PosSelStart, 80);
    Run(1000);
    Answer({0x40, 110, 200});
    Run(100);
    EXPECT_TRUE(m.DownArrow);
    Run(1000);
    Answer({0x00, 110, 200});
    Run(100);
    // While the drive moved, the readings 120 and 110 changed the display but not the target
    // values, which still hold the 100 from opening.
    EXPECT_EQ(m.RollObj.ActPos, 100);  // one confirming reading after the stop
    Run(1000);
    Answer({0x00, 110, 200});
    Run(100);
    EXPECT_EQ(m.RollObj.ActPos, 110);
    // The readings 0x40, 0x00 and 0x00 were requested; the 0x50 came back with the command and is
    // not counted. The run time 0x0E10 goes out high byte first.
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(commands, (std::vector<std::vector<uint8_t>>{{0x12, 0x0E, 0x10}}));
}

TEST_F(RollDesignPollingTest, ReadRequestNeverReplacesAPendingCommand) {
    m.ActButtonsClick(TRollButton::StepUp);
    ASSERT_EQ(Obj().MemStateState, 64);
    Run(1100);  // the follow-up read falls due while the command waits
    // State and command share one slot on the object, so a read request written over the 64 would
    // lose the step command before it was sent.
    EXPECT_EQ(Obj().MemStateState, 64);
    EXPECT_EQ(Obj().MemCMD, (std::vector<uint8_t>{0x11}));
    // The read button keeps to the same rule as the timer: it leaves state 128 alone too.
    Obj().MemStateState = 128;
    m.ReadStateButtonClick();
    EXPECT_EQ(Obj().MemStateState, 128);
}

TEST_F(RollDesignPollingTest, TypedValueIsNotOverwrittenByTheStateDisplay) {
    m.EditChange(M::ePosScale, "2:0");
    m.ActButtonsClick(TRollButton::GoStop);
    Answer({0x00, 70, 20});
    TestCtx().clock->Advance(100);
    m.Tick();
    EXPECT_EQ(m.Texts[M::ePosScale], "2:0");
    // The answer has arrived but is still waiting to be worked in, so it is put off and not lost
    // while "2:0" stands half typed.
    EXPECT_TRUE(m.ProcessPending());
}

TEST_F(RollDesignPollingTest, OfflineCommandsDoNothing) {
    m.FormShow(*roll, false);
    m.ActButtonsClick(TRollButton::GoDown);
    m.ReadStateButtonClick();
    // The 8 is left over from SetUp's answer. A command would have made it 64 and a read request
    // 1.
    EXPECT_EQ(Obj().MemStateState, 8);
    EXPECT_FALSE(m.ObjReadTimerOn());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
