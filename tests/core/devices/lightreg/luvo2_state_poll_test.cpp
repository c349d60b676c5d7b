// The state polling of the second-generation regulator's setup dialog on the manual clock, with the
// session kernel's part played by hand (an answered object goes to state 8): when an object counts
// as current after a read request with and without the multi-object exchange and after a command,
// what a read does to pending commands, and that nothing happens offline.
#include "core/devices/lightreg/luvo2_state_poll.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/firmware_flags.h"
#include "core/model/object.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kStateDone = 8;

class Luvo2StatePollTest : public ::testing::Test {
protected:
    // A PIR, a light sensor, an enabled regulator (index 2), a disabled one (3) and, with `ac`, a
    // DALI application controller (4).
    void Open(bool multi, bool online = true, bool ac = false) {
        std::vector<uint8_t> types{20, 20};
        if (ac) types.push_back(8);
        device = MakeLuvo2Device(0x070000, types);
        device->ObjectOfIndex(2)->MemConfig = Bytes(22, 0);
        device->ObjectOfIndex(2)->MemConfig[0] = 20;
        device->ObjectOfIndex(2)->MemConfig[1] = 0x80;
        device->MemBase.Mem[16] = multi ? 10 : 8;  // the protocol brings the multi-object exchange
        model.Load(*device, online, 100);
        ASSERT_EQ(device->IsFWParam(fwMultiObjCmd, fwMultiObjCmd), multi);
    }
    TTOLKObject& Obj(int32_t index) { return *device->ObjectOfIndex(index); }
    static void After(uint32_t ms) { TestCtx().clock->Advance(ms); }
    // The kernel's answers: every object asked (or commanded) is done.
    void Answer() {
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next())
            if (o->MemStateState == 1 || o->MemStateState == 128) o->MemStateState = kStateDone;
    }

    std::unique_ptr<TTOLKElementLuvo2> device;
    TLuvo2SetupModel model;
};

TEST_F(Luvo2StatePollTest, AnAnswerCountsThreeSecondsAfterTheRequestTime) {
    struct Case {
        bool multi;
        uint32_t notYet;  // ms after the answer at which the objects are still not current
        uint32_t ready;   // ... and at which they are
    };
    for (const Case c : {Case{false, 2900, 2901}, Case{true, 100, 101}}) {
        Open(c.multi);
        EXPECT_TRUE(Luvo2PollStates(model)) << "nothing asked yet: the opening's states count";
        Luvo2ReadStates(model);
        EXPECT_EQ(model.OldState, 0);
        EXPECT_EQ(model.StateInit[2], 1);
        EXPECT_FALSE(Luvo2PollStates(model));
        After(100);
        EXPECT_FALSE(Luvo2PollStates(model)) << "not answered";
        Answer();
        After(c.notYet);
        EXPECT_FALSE(Luvo2PollStates(model)) << "multi " << c.multi;
        EXPECT_EQ(model.ReadStateStable[0], 1);
        After(c.ready - c.notYet);
        EXPECT_TRUE(Luvo2PollStates(model)) << "multi " << c.multi;
        EXPECT_EQ(model.ReadStateStable, (std::array<int32_t, 6>{2, 2, 2, 2, 2, 2}));
        EXPECT_EQ(model.StateInit[2], 0);
        EXPECT_EQ(model.OldState, 1);
        EXPECT_EQ(Obj(0).MemStateState, kStateDone) << "one answer is enough after a read request";
    }
}

TEST_F(Luvo2StatePollTest, TheMultiObjectExchangeAsksEveryEnabledObjectAndTheController) {
    Open(true, true, true);
    Obj(3).MemStateState = kStateDone;
    Luvo2ReadStates(model);
    EXPECT_EQ(device->ObjMultiCmdCache, (Bytes{0x80, 0x00, 0x81, 0x00, 0x82, 0x00, 0x84, 0x00}));
    EXPECT_EQ(device->ObjMultiState, 32) << "sent";
    EXPECT_EQ(Obj(3).MemStateState, kStateDone) << "a disabled regulator is not asked";
    EXPECT_EQ(Obj(4).MemStateState, 1) << "the controller is asked";
    EXPECT_EQ(model.ReadStateStable[3], 2);
    EXPECT_EQ(model.ReadStateStable[4], 2) << "the controller is not polled";
}

TEST_F(Luvo2StatePollTest, AfterACommandOnlyTheSecondAnswerCounts) {
    Open(false);
    ASSERT_TRUE(Luvo2QueueCommand(model, Obj(2), {0x03, 0x40, 0x01, 0x02, 0xEE}, kLuvo2DialogShiftMs));
    EXPECT_EQ(Obj(2).CMD, (Bytes{0x03, 0x40, 0x01, 0x02})) << "only the counted bytes";
    EXPECT_EQ(Obj(2).MemStateState, 64);
    EXPECT_EQ(model.ReadStateStable[2], 0);
    EXPECT_FALSE(Luvo2PollStates(model));

    Obj(2).MemStateState = 128;  // sent
    After(300);
    Answer();
    After(699);  // 2.0 s earlier: the check comes 1 s after the command
    EXPECT_FALSE(Luvo2PollStates(model));
    EXPECT_EQ(Obj(2).MemStateState, kStateDone);
    After(2);
    EXPECT_FALSE(Luvo2PollStates(model)) << "the first answer only asks again";
    EXPECT_EQ(model.ReadStateStable[2], 1);
    EXPECT_EQ(Obj(2).MemStateState, 1);
    After(150);
    Answer();
    After(51);
    EXPECT_TRUE(Luvo2PollStates(model)) << "0.2 s after the second answer";
    EXPECT_EQ(model.StateInit[2], 0);
    EXPECT_EQ(model.OldState, -1) << "a command alone is no read of every state";
}

TEST_F(Luvo2StatePollTest, AReadKeepsACommandThatWaitsOrRuns) {
    for (const bool multi : {false, true}) {
        for (const int32_t state : {0, 8, 32, 64, 128}) {
            Open(multi);
            Obj(2).CMD = {0x02, 0xFD, 0x0A};
            Obj(2).MemStateState = state;
            Luvo2ReadStates(model);
            const bool command = state >= 32;
            EXPECT_EQ(Obj(2).MemStateState, command ? state : 1) << state;
            EXPECT_EQ(Obj(2).CMD, (Bytes{0x02, 0xFD, 0x0A})) << state;
        }
    }
}

TEST_F(Luvo2StatePollTest, OfflineNothingIsAskedSentOrCounted) {
    Open(true, false);
    Luvo2ReadStates(model);
    EXPECT_EQ(Obj(0).MemStateState, 0);
    EXPECT_TRUE(device->ObjMultiCmdCache.empty());
    EXPECT_EQ(model.OldState, -1);
    EXPECT_FALSE(Luvo2QueueCommand(model, Obj(0), Luvo2IdentCmd(10), kLuvo2IdentShiftMs));
    EXPECT_TRUE(Obj(0).CMD.empty());
    EXPECT_FALSE(Luvo2PollStates(model));
}

TEST_F(Luvo2StatePollTest, CommandBytesAndTheirServiceText) {
    Open(false);
    EXPECT_FALSE(Luvo2QueueCommand(model, Obj(0), {}, 0));
    EXPECT_FALSE(Luvo2QueueCommand(model, Obj(0), {0x00}, 0)) << "an empty frame";
    EXPECT_FALSE(Luvo2QueueCommand(model, Obj(0), {0x04, 0xFD}, 0)) << "fewer bytes than counted";
    EXPECT_EQ(Obj(0).MemStateState, 0);

    EXPECT_EQ(Luvo2IdentCmd(10), (Bytes{0x02, 0xFD, 0x0A}));
    EXPECT_EQ(Luvo2IdentCmd(0), (Bytes{0x02, 0xFD, 0x00}));
    EXPECT_EQ(Luvo2PirDebugTxCmd(), (Bytes{0x04, 0xFD, 0x00, 0x02, 0xFF}));
    TLuvo2ControlCmd frame{};
    EXPECT_TRUE(Luvo2DialogCmdBytes(frame).empty());
    frame = {4, 0x40, 0x05, 0x64, 0x00, 0x77};
    EXPECT_EQ(Luvo2DialogCmdBytes(frame), (Bytes{4, 0x40, 0x05, 0x64, 0x00}));
    frame[0] = 13;
    EXPECT_TRUE(Luvo2DialogCmdBytes(frame).empty()) << "a count beyond the frame";
    EXPECT_EQ(Luvo2CmdServiceText({0x02, 0xFD, 0x0A}), "CMD:02 FD 0A");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
