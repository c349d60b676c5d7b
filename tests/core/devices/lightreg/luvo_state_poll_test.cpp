// The first-generation sensor's state polling and command queuing on the manual clock, with the
// session kernel's part played by hand (an object asked or commanded goes to state 8 when answered).
#include "core/devices/lightreg/luvo_state_poll.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/lightreg/luvo2_state_poll.h"
#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/model/object.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Checks when the state page may trust what it shows: each object must be answered twice, more
// than three seconds apart, before polling reports true. A read request or a queued command sets
// an object's state, Answer turns that into a finished one, and After moves the manual clock.
// LuvoPollStates then counts the answer and, after the first, asks again by itself. The steps must
// keep the order of request, answer, time and poll, because a poll looks only at the states and
// the clock as they stand.
constexpr int32_t kStateRead = 1;
constexpr int32_t kStateDone = 8;

class LuvoStatePollTest : public ::testing::Test {
protected:
    // Replaces the device and loads the model from the new one at once, since until then the model
    // still belongs to the replaced device. Cases call it again to start afresh within a loop.
    void Open(bool online = true) {
        device = MakeLuvoDevice();
        model.Load(*device, online);
    }
    TTOLKObject& Obj(int32_t index) { return *device->ObjectOfIndex(index); }
    static void After(uint32_t ms) { TestCtx().clock->Advance(ms); }
    // The kernel answers every object asked or commanded; `except` stays unanswered.
    void Answer(int32_t except = -1) {
        // Touches only objects waiting for an answer, in state 1 after a read request or 64 with a
        // queued command. Idle and finished ones keep their state.
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next())
            if (o->Index != except && (o->MemStateState == kStateRead || o->MemStateState == 64))
                o->MemStateState = kStateDone;
    }

    std::unique_ptr<TTOLKElementLuvo> device;
    TLuvoSetupModel model;
};

// The limit is strict: 3000 ms is too early and 3001 ms counts. The first counted answer restarts
// the wait, so the earliest true comes 6002 ms after the request.
TEST_F(LuvoStatePollTest, ObjectsCountAsCurrentAfterTwoAnswersThreeSecondsApart) {
    Open();
    LuvoReadStates(model);
    EXPECT_EQ(model.StateInit[0], 1);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Obj(i).MemStateState, kStateRead) << i;
    Answer();
    After(3000);
    EXPECT_FALSE(LuvoPollStates(model)) << "not yet more than 3 s after the request";
    After(1);
    EXPECT_FALSE(LuvoPollStates(model)) << "the first answer asks once more";
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(model.ReadStateStable[static_cast<size_t>(i)], 1) << i;
        EXPECT_EQ(Obj(i).MemStateState, kStateRead) << i;
    }
    Answer();
    After(3000);
    EXPECT_FALSE(LuvoPollStates(model)) << "the second answer counts only more than 3 s after the first";
    After(1);
    EXPECT_TRUE(LuvoPollStates(model));
    EXPECT_EQ(model.StateInit[2], 0);
    EXPECT_EQ(Obj(0).MemStateState, kStateDone) << "no third read";

    LuvoReadStates(model);
    EXPECT_FALSE(LuvoPollStates(model)) << "the read button starts the count anew";
    EXPECT_EQ(model.ReadStateStable[1], 0);
}

// One silent object is enough to hold the result at false. The others reach 2 in the second round
// and stay there, so further rounds do not count beyond it.
TEST_F(LuvoStatePollTest, AnObjectNeverAnsweredKeepsTheButtonsDisabled) {
    Open();
    LuvoReadStates(model);
    for (int round = 0; round < 5; ++round) {
        Answer(1);
        After(3001);
        EXPECT_FALSE(LuvoPollStates(model)) << round;
    }
    EXPECT_EQ(model.ReadStateStable[0], 2);
    EXPECT_EQ(model.ReadStateStable[1], 0);
}

// The shift shortens the 3000 ms wait. First looks at 1201 and 2001 ms mean that 1800 ms are taken
// off for the identification command and 1000 ms for the other.
TEST_F(LuvoStatePollTest, ACommandGoesToTheRegulatorAndItsStateIsReadBackEarlier) {
    struct Case {
        Bytes bytes;
        uint32_t shift;
        uint32_t firstCheck;  // ms after queuing at which the answer is first looked at
    };
    // 13 bytes of 0x0C form a valid command, because the first byte, 12, matches the number of
    // bytes after it.
    for (const Case& c : {Case{Luvo2IdentCmd(10), kLuvoIdentShiftMs, 1201}, Case{Bytes(13, 0x0C), kLuvoCmdShiftMs, 2001}}) {
        Open();
        ASSERT_TRUE(LuvoQueueCommand(model, c.bytes, c.shift));
        EXPECT_EQ(Obj(2).CMD, c.bytes);
        EXPECT_EQ(Obj(2).MemStateState, 64);
        EXPECT_EQ(model.ReadStateStable[2], 0);
        EXPECT_EQ(model.StateInit[2], 1);
        EXPECT_TRUE(Obj(0).CMD.empty());
        Answer();
        After(c.firstCheck - 1);
        LuvoPollStates(model);
        // One millisecond before the limit the answer is already there but must not be counted
        // yet.
        EXPECT_EQ(model.ReadStateStable[2], 0) << c.shift;
        After(1);
        LuvoPollStates(model);
        EXPECT_EQ(model.ReadStateStable[2], 1) << c.shift;
        EXPECT_EQ(Obj(2).MemStateState, kStateRead) << "the state is read after the command";
    }
}

// States from 32 upwards mean that a command is still under way. Overwriting one with the read
// state would drop the command before it is sent, so only 0 and 8 become a read request.
TEST_F(LuvoStatePollTest, AReadKeepsAPendingCommand) {
    for (const int32_t state : {0, 8, 32, 64, 128}) {
        Open();
        Obj(2).CMD = {0x02, 0xFD, 0x0A};
        Obj(2).MemStateState = state;
        LuvoReadStates(model);
        EXPECT_EQ(Obj(2).MemStateState, state >= 32 ? state : kStateRead) << state;
        EXPECT_EQ(Obj(2).CMD, (Bytes{0x02, 0xFD, 0x0A})) << state;
    }
}

TEST_F(LuvoStatePollTest, NothingIsAskedOrSentOfflineOrWithoutARegulator) {
    Open(false);
    LuvoReadStates(model);
    EXPECT_EQ(Obj(0).MemStateState, 0);
    EXPECT_FALSE(LuvoQueueCommand(model, Luvo2IdentCmd(10), kLuvoIdentShiftMs));
    EXPECT_TRUE(Obj(2).CMD.empty());
    // Gives the poll finished states and full counts, so that being offline is the only thing left
    // to make it answer false.
    Obj(0).MemStateState = Obj(1).MemStateState = Obj(2).MemStateState = kStateDone;
    model.ReadStateStable = {2, 2, 2, 2};
    EXPECT_FALSE(LuvoPollStates(model)) << "offline the buttons stay disabled";

    Open();
    // The first byte promises 3 more bytes, but only 2 follow.
    EXPECT_FALSE(LuvoQueueCommand(model, {3, 1, 2}, kLuvoCmdShiftMs)) << "a count the bytes do not hold";
    // Renumbers the object that follows index 1 in the list, so that the search for index 2 finds
    // nothing.
    device->ObjectOfIndex(1)->Next()->Index = 7;  // no object of index 2 left
    EXPECT_FALSE(LuvoQueueCommand(model, Luvo2IdentCmd(10), kLuvoIdentShiftMs));
}

TEST_F(LuvoStatePollTest, TheCommandTextEndsEachByteWithABlank) {
    EXPECT_EQ(LuvoCmdText({0x02, 0xFD, 0x0A}), "CMD:02 FD 0A ");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
