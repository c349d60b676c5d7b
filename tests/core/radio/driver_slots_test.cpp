/*
 * Follows an outgoing frame through its slot. SendPacket puts it there as waiting, a cycle writes
 * it, and the simulator's scripted or default answer moves it on to locked, busy, back to waiting,
 * free or off. Answers must be scripted before the cycle that writes the frame. Written counts
 * what reached the simulator, while OutState shows the slot as the last cycle left it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/radio/driver_rig.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kSlotM = 2;

class DriverSlots : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(rig.OpenAndSettle(), 1); }
    // Counts over the simulator's whole record, not since the last call, so a test that sends
    // twice needs different payloads.
    size_t Written(const std::string& payload) {
        size_t n = 0;
        for (const auto& p : rig.sim.ProgramPayloads('M')) n += p == payload;
        return n;
    }
    // The out states of slot M seen at the end of each cycle, without repeats.
    std::vector<int32_t> StatesOver(int cycles) {
        // A state entered and left within one cycle is not seen here.
        std::vector<int32_t> seen = {rig.OutState(kSlotM)};
        for (int i = 0; i < cycles; ++i) {
            rig.Cycle();
            if (seen.back() != rig.OutState(kSlotM)) seen.push_back(rig.OutState(kSlotM));
        }
        return seen;
    }
    DriverRig rig;
};

TEST_F(DriverSlots, AcknowledgedFrameIsLockedForItsReplyTimeThenFree) {
    ASSERT_EQ(rig.drv.SendPacket(kSlotM, "0102", 300, 7), 1);
    EXPECT_EQ(rig.drv.SendingState(kSlotM), 0);
    EXPECT_EQ(rig.drv.SendPacket(kSlotM, "0304", 0, 0), 0);  // slot taken
    rig.Cycle();
    EXPECT_EQ(rig.OutState(kSlotM), kFrameSend);
    rig.Cycle();
    ASSERT_EQ(rig.OutState(kSlotM), kFrameLock);
    // The answer is read one cycle after the write, hence 5 ms.
    EXPECT_EQ(rig.Slot(kSlotM).OutReplyTimeLast, 5);
    const uint32_t locked = rig.drv.Now();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.OutState(kSlotM) == kFrameFree; }));
    // Strictly more than 300 ms must pass; the upper bound allows for the 5 ms steps in which
    // cycles move the clock.
    EXPECT_GT(rig.drv.Now() - locked, 300u);
    EXPECT_LE(rig.drv.Now() - locked, 310u);
    EXPECT_EQ(Written("0102"), 1u);
    EXPECT_EQ(rig.drv.SendingState(kSlotM), 1);
}

TEST_F(DriverSlots, RepeatRequestWritesAgainUntilAttemptsRunOutThenFrees) {
    rig.sim.ScriptAnswers("!!!!!");
    ASSERT_EQ(rig.drv.SendPacket(kSlotM, "0102", 0, 0), 1);
    const auto states = StatesOver(60);
    // Five writes are allowed in all. After each of the first four the slot goes back to waiting;
    // the fifth repeat request frees it.
    const std::vector<int32_t> expected = {kFrameWait, kFrameSend, kFrameWait, kFrameSend, kFrameWait,
                                           kFrameSend, kFrameWait, kFrameSend, kFrameWait, kFrameSend,
                                           kFrameFree};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(Written("0102"), 5u);
}

TEST_F(DriverSlots, RefusedOrUnansweredFrameEndsOff) {
    struct Case {
        const char* name;
        // Each character answers one write: a question mark ends the frame at once, while five
        // spaces leave five writes unanswered.
        std::string answers;
        size_t writes;
    } cases[] = {{"refused", "?", 1}, {"never answered", "     ", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.sim.ScriptAnswers(c.answers);
        const std::string payload = c.name[0] == 'r' ? "AA01" : "AA02";
        ASSERT_EQ(rig.drv.SendPacket(kSlotM, payload, 0, 0), 1);
        ASSERT_TRUE(rig.RunUntil([&] { return rig.OutState(kSlotM) == kFrameOff; }));
        EXPECT_EQ(Written(payload), c.writes);
        // An Off slot takes the next frame.
        EXPECT_EQ(rig.drv.SendingState(kSlotM), 1);
    }
    // The time-out asked for register 6 again.
    const auto reads = rig.sim.ProgramPayloads('S');
    EXPECT_EQ(reads.back(), "06");
}

TEST_F(DriverSlots, BusyAnswerWaitsOneHundredMillisecondsBeforeWritingAgain) {
    rig.sim.ScriptAnswers("@");
    ASSERT_EQ(rig.drv.SendPacket(kSlotM, "0102", 0, 0), 1);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.OutState(kSlotM) == kFrameBusy; }));
    const uint32_t busySince = rig.drv.Now();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.OutState(kSlotM) != kFrameBusy; }));
    // Back to waiting, and written again in the same cycle.
    EXPECT_EQ(rig.OutState(kSlotM), kFrameSend);
    EXPECT_EQ(Written("0102"), 2u);
    EXPECT_GT(rig.drv.Now() - busySince, 100u);
    EXPECT_LE(rig.drv.Now() - busySince, 105u);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.OutState(kSlotM) == kFrameFree; }));
}

TEST_F(DriverSlots, InvalidPayloadUsesUpItsAttemptsWithoutWriting) {
    // Three hex digits are no whole number of bytes. SendPacket still accepts them, and the slot
    // ends free, unlike a refused frame, which ends off.
    ASSERT_EQ(rig.drv.SendPacket(kSlotM, "123", 0, 0), 1);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.OutState(kSlotM) == kFrameFree; }, 20));
    EXPECT_TRUE(rig.sim.ProgramPayloads('M').empty());
}

TEST_F(DriverSlots, WritesArePacedByTheLineTime) {
    // Two slots wait at once: the second frame follows only after the first frame's
    // characters (190 us each) and 6 ms.
    ASSERT_EQ(rig.drv.SendPacket(kSlotM, "0102", 0, 0), 1);
    ASSERT_EQ(rig.drv.SendPacket(5, std::string(200, 'A'), 0, 0), 1);
    rig.Cycle();
    // For 9 characters 1710 us is cut to 1 ms, and 6 more give 7 ms; the 205 characters of the
    // second frame give 38 + 6 = 44.
    EXPECT_EQ(rig.drv.IsRadioLocked(), 9 * 190 / 1000 + 6);
    EXPECT_EQ(rig.OutState(5), kFrameWait);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.OutState(5) == kFrameSend; }, 5));
    EXPECT_EQ(rig.drv.IsRadioLocked(), 205 * 190 / 1000 + 6);
}

TEST_F(DriverSlots, StatusLineShowsStatesTimesAndReplyTimes) {
    EXPECT_EQ(rig.drv.GetStateFramesBuff(kSlotM), "Out:[FREE](-)<0ms,0ms,0ms>,In:[FREE](-)");
    // The long reply time keeps the slot locked through the 12 seconds run below, and the last
    // argument returns as the number after Out.
    ASSERT_EQ(rig.drv.SendPacket(kSlotM, "0102", 20000, 3), 1);
    rig.Cycle();
    rig.Cycle();
    rig.sim.SendFrame('M', "0A0B");
    // The first frame occupies the slot, so this one is queued and shows as next:9B.
    rig.sim.SendFrame('M', "0C0D");
    rig.Cycle();
    rig.Cycle();
    EXPECT_EQ(rig.drv.GetStateFramesBuff(kSlotM), "Out(3):[LOCK](10ms)<5ms,5ms,5ms>,In:[-RX-][next:9B](5ms)");
    rig.Run(12000);
    EXPECT_EQ(rig.drv.GetStateFramesBuff(kSlotM), "Out(3):[LOCK](12s)<5ms,5ms,5ms>,In:[-RX-][next:9B](12s)");
    EXPECT_EQ(rig.drv.GetStateFramesBuff(0), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
