/*
 * Exercises the receiving side: queued frames, control answers, radio frames with their time, the
 * frame log and the measured latency. The fixture opens a driver and notes how many control
 * characters were written by then, so tests can compare only later ones. A frame sent by the
 * simulator waits in the channel until rig.Run lets driver cycles read it; GetPacket then takes it
 * from its slot. The latency test works on a bare driver without cycles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/radio/driver_rig.h"

namespace VORNA_UNITY_ID {

namespace {

class DriverReceive : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(rig.OpenAndSettle(), 1);
        // Opening and draining produce acknowledgements of their own, so the mark must be taken
        // after them.
        settled_ = rig.sim.ProgramControls().size();
    }
    // The program's control answers since the driver was opened and settled.
    std::string Controls() { return rig.sim.ProgramControls().substr(settled_); }
    // Runs no cycles, so nothing new can arrive between takes. It ends at the first result of 0 or
    // less, or at the limit.
    std::vector<std::string> TakeAll(int32_t slot, int limit = 10) {
        std::vector<std::string> taken;
        std::string msg;
        uint32_t time = 0;
        for (int i = 0; i < limit && rig.drv.GetPacket(slot, msg, time) > 0; ++i) taken.push_back(msg);
        return taken;
    }
    DriverRig rig;
    size_t settled_ = 0;
};

TEST_F(DriverReceive, GetPacketTakesABurstOfQueuedFramesInOneTick) {
    const std::vector<std::string> sent = {"01A0", "02A1", "03A2", "04A3", "05A4"};
    for (const auto& p : sent) rig.sim.SendFrame('<', p);
    rig.Run(100);  // the transceiver sends each after the acknowledgement of the one before
    std::string msg;
    uint32_t time = 0;
    // A frame with a 4-character payload is 9 characters long: colon, type, payload, two checksum
    // digits and carriage return. One of the five already sits in the slot, so 36 characters are
    // queued.
    ASSERT_EQ(rig.drv.GetPacket(5, msg, time), 4 * 9);  // the queued text before this take
    EXPECT_EQ(msg, "01A0");
    std::vector<std::string> taken = {msg};
    for (const auto& m : TakeAll(5)) taken.push_back(m);
    EXPECT_EQ(taken, sent);
    EXPECT_EQ(rig.drv.GetPacket(5, msg, time), 0);
    EXPECT_EQ(rig.sim.AwaitedAcks(), 0u);
    EXPECT_EQ(rig.sim.UnexpectedAcks(), 0);
}

TEST_F(DriverReceive, FullQueueAnswersBusy) {
    // 254 characters at most wait behind a taken frame: 28 frames of 9 fit, the 29th not.
    for (int i = 0; i < 30; ++i) rig.sim.SendFrame('#', HexByte(static_cast<uint32_t>(i)) + "00");
    rig.Run(1000);
    EXPECT_NE(rig.sim.ProgramControls().find('@'), std::string::npos);
    const auto taken = TakeAll(4, 40);
    // One taken frame plus 28 queued ones (252 characters) make 29; a further 9 would reach 261.
    // Numbered from 0, the last is 28, or 1C in hex.
    ASSERT_EQ(taken.size(), 29u);
    EXPECT_EQ(taken.back(), "1C00");
}

TEST_F(DriverReceive, RadioFramesCarryTheTransceiverTime) {
    rig.sim.SendTimeTick(20);
    rig.sim.SendRadioFrame("C0FFEE", 0x9A, 0x30, 7);
    rig.Run(20);
    // The tick sets 20 and the radio frame adds its own 7.
    EXPECT_EQ(rig.drv.GetSniffTime(), 27u);
    std::string msg;
    uint32_t time = 0;
    ASSERT_EQ(rig.drv.GetPacket(kRadioSlot, msg, time), 1);
    EXPECT_EQ(msg, "C0FFEE9A3007");
    EXPECT_EQ(time, 27u);
    // Outside sniffer mode radio frames are not acknowledged.
    EXPECT_EQ(Controls(), "");
    EXPECT_EQ(rig.sim.UnexpectedAcks(), 0);
}

TEST(DriverSniffer, SnifferModeIsWrittenAndThenRadioFramesAreAcknowledged) {
    DriverRig old;
    old.sim.SetIdentity(5, 0x40, 0x123456);
    old.sim.SetRegister(0, 0x11);
    old.sim.SetRegister(3, 0x22);
    ASSERT_EQ(old.Open(), 1);
    old.data.GoSnifferMode = true;
    old.DrainRegisters();
    EXPECT_EQ(old.sim.Register(4), 'U');
    // Entering the mode clears the low hex digit and keeps the high one: 0x11 becomes 0x10 and
    // 0x22 becomes 0x20.
    EXPECT_EQ(old.sim.Register(0), 0x10);
    EXPECT_EQ(old.sim.Register(3), 0x20);
    EXPECT_EQ(old.drv.IsSnifferMode(), 'U');
    old.sim.SendRadioFrame("0102", 0x50, 0x20, 1);
    old.Run(20);
    EXPECT_EQ(old.sim.AwaitedAcks(), 0u);
    EXPECT_EQ(old.sim.UnexpectedAcks(), 0);
    // Sniffer mode off again.
    old.data.GoSnifferMode = false;
    old.DrainRegisters();
    EXPECT_EQ(old.sim.Register(4), 0);
    EXPECT_EQ(old.drv.IsSnifferMode(), 0);
}

TEST_F(DriverReceive, BadFrameIsAnsweredRepeatButNotASixthTimeInARow) {
    // One bad frame per 10 ms: the line is paced 6 ms after every answer.
    for (int i = 0; i < 6; ++i) {
        // The right checksum is FD, as 01 + 02 + FD is 100 in hex; FF breaks it.
        rig.sim.SendRaw(":M0102FF\r");
        rig.Run(10);
    }
    EXPECT_EQ(Controls(), "!!!!!");
    // A good frame in between starts the count again.
    rig.sim.SendFrame('M', "0102");
    rig.Run(10);
    for (int i = 0; i < 3; ++i) {
        rig.sim.SendRaw(":M0102FF\r");
        rig.Run(10);
    }
    EXPECT_EQ(Controls(), "!!!!!.!!!");
}

TEST_F(DriverReceive, ZeroByteOnTheLineSpoilsTheFrame) {
    // The length of 10 is given because a C string would end at the zero byte. The literal is
    // split so that the digits 02 are not read as part of the octal escape.
    rig.sim.SendRaw(std::string(":M01\0" "02FD\r", 10));
    rig.Run(10);
    EXPECT_EQ(Controls(), "!");
    EXPECT_EQ(rig.Slot(2).InFrameState.load(), kFrameFree);
}

TEST_F(DriverReceive, ControlAnswersStopWhileAcknowledgementsAreSlow) {
    // Ten values fill the average. The frame is still taken into its slot below; only its answer
    // is held back.
    for (int i = 0; i < 10; ++i) rig.drv.SetTxLatency(120);
    ASSERT_GT(rig.drv.GetTxLatency(6), 50u);
    rig.sim.SendFrame('M', "0102");
    rig.Run(10);
    EXPECT_EQ(Controls(), "");
    EXPECT_EQ(rig.Slot(2).InFrameState.load(), kFrameRx);
}

TEST_F(DriverReceive, FrameLogRingKeepsAtMost255UnreadLines) {
    rig.data.ComLogEnabled = true;
    for (int i = 0; i < 300; ++i) rig.drv.AddComLog(i % 2 == 0, "line" + std::to_string(i));
    std::vector<std::string> lines;
    std::string line;
    while (rig.drv.ReadComLog(line)) lines.push_back(line);
    // The oldest 255 lines stay and the 45 later ones are dropped, so the last one kept is
    // line254.
    ASSERT_EQ(lines.size(), 255u);
    EXPECT_EQ(lines.front().substr(8), ",ToRF, line0");
    EXPECT_EQ(lines[1].substr(8), ",ToPC, line1");
    EXPECT_EQ(lines.back().substr(8), ",ToRF, line254");
    EXPECT_EQ(line, "");
    // Once read, the ring takes lines again.
    rig.drv.AddComLog(true, "again");
    ASSERT_TRUE(rig.drv.ReadComLog(line));
    EXPECT_EQ(line.substr(8), ",ToRF, again");
}

TEST_F(DriverReceive, FrameLogRecordsBothDirectionsOnTheWire) {
    rig.data.ComLogEnabled = true;
    rig.sim.SendRaw("xx");
    rig.sim.SendFrame('M', "0102");
    rig.Run(10);
    std::vector<std::string> lines;
    std::string line;
    while (rig.drv.ReadComLog(line)) lines.push_back(line.substr(8));
    const std::vector<std::string> expected = {",ToPC, xx", ",ToPC, :M0102FD\r", ",ToRF, :M.\r"};
    EXPECT_EQ(lines, expected);
}

TEST_F(DriverReceive, FillerCharacterGoesBeforeEveryFrame) {
    rig.data.ComLogEnabled = true;
    rig.data.AddFillers = '~';
    ASSERT_EQ(rig.drv.SendPacket(2, "0102", 0, 0), 1);
    rig.Run(10);
    std::string line;
    ASSERT_TRUE(rig.drv.ReadComLog(line));
    EXPECT_EQ(line.substr(8), ",ToRF, ~:M0102FD\r");
    EXPECT_EQ(rig.sim.ProgramPayloads('M'), std::vector<std::string>{"0102"});
}

TEST(DriverLatency, ReplyTimeOutFollowsTheMeasuredAcknowledgements) {
    TRF868ComDrvData data;
    TRF868ComDrv drv(&data, 0);
    drv.Init(0xFFFF);
    EXPECT_EQ(drv.GetTxLatency(5), 55u);
    for (uint32_t d : {10u, 20u, 30u, 40u, 50u, 60u, 70u, 80u, 90u}) drv.SetTxLatency(d);
    EXPECT_EQ(drv.GetTxLatency(5), 55u);  // fewer than 10 values: the hardware maximum
    EXPECT_EQ(drv.GetTxLatency(6), 0u + 450u / 18u);
    // The tenth value completes the first average: 450 + 100 is 550, and a tenth of it is 55.
    // Selector 2 follows the latest value, 100 here and 0 after the next call.
    drv.SetTxLatency(100);
    EXPECT_EQ(drv.GetTxLatency(1), 10u);
    EXPECT_EQ(drv.GetTxLatency(2), 100u);
    EXPECT_EQ(drv.GetTxLatency(5), 150u);
    EXPECT_EQ(drv.GetTxLatency(6), 55u);  // the first average: the sum of ten / 10
    EXPECT_EQ(drv.GetTxLatency(4), (200u + 10u + 500u) / 8u);
    drv.SetTxLatency(0);
    EXPECT_EQ(drv.GetTxLatency(2), 0u);
    EXPECT_EQ(drv.GetTxLatency(3), 55u);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
