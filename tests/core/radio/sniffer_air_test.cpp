/*
 * Sends commands from the message layer over a simulated air to simulated devices and repeaters,
 * then tests that air on its own with plain listeners. A command test attaches its nodes, opens
 * the rig, hands a command to RMSendCmd and runs the rig until the layer has written a final state
 * into that same command object. Meanwhile MessageAirRig collects the decoded messages and the
 * reported states, and the air's records show what was transmitted. The SimAir tests use no rig
 * and move time themselves through Poll.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/model/program_context.h"
#include "core/radio/sniffer_kernel.h"
#include "tests/core/radio/air_rig.h"
#include "tests/sim/sim_radio_device.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kInterface = 0x123456;
constexpr int32_t kDevice = 0x2A0011;
constexpr int32_t kRepeater1 = 0x2B0021;
constexpr int32_t kRepeater2 = 0x2B0022;

// The air rig that keeps every message the layer hands over and the states of the
// pending command it reports.
struct MessageAirRig : AirRig {
    std::vector<std::unique_ptr<TTOLKMessage>> received;
    std::vector<int32_t> rmStates;

    MessageAirRig() {
        sniffer->OnNewMessage = [this](TRF868SnifferKernel&, std::unique_ptr<TTOLKMessage>& m) {
            received.push_back(std::move(m));
        };
        // The state is copied at once because the command goes on changing: an answered one passes
        // kMsgSent before kMsgReplied, and a kept pointer would show just the last value.
        sniffer->OnRMMessage = [this](TRF868SnifferKernel&, TTOLKMessage* m) { rmStates.push_back(m->DecodeState); };
    }
};

// A command of the session kernel: type, device, three data bytes.
TTOLKMessage Command(uint8_t type, int32_t device) {
    TTOLKMessage msg;
    ResetTolkMessage(msg);
    msg.MsgType = type;
    msg.DevID = device;
    msg.Tag = 5;
    msg.ReplyTimeout = 400;
    // Byte 0 counts the bytes after itself, so 9 makes byte 9 the last one and leaves bytes 7 to 9
    // for data. The layer fills in the bytes between: type, network, device ID and FF.
    msg.MsgData[0] = 9;
    msg.MsgData[7] = 0xA1;
    msg.MsgData[8] = 0xA2;
    msg.MsgData[9] = 0xA3;
    msg.DecodeState = kMsgRequested;
    return msg;
}

// Failures are the negative states, kMsgNoReply among them. A command that is merely sent has not
// ended, so a wait on this goes on until a reply or a failure.
bool Ended(const TTOLKMessage& cmd) { return cmd.DecodeState == kMsgReplied || cmd.DecodeState < 0; }

TEST(SnifferAir, DirectCommandIsEchoedAndAnswered) {
    MessageAirRig t;
    SimRadioDevice device(kDevice);
    t.air.Attach(device);
    ASSERT_TRUE(t.Open());

    TTOLKMessage cmd = Command(0x90, kDevice);
    ASSERT_EQ(t.sniffer->RMSendCmd(&cmd), kMsgHandedOver);
    ASSERT_TRUE(t.RunUntil([&] { return Ended(cmd); }));
    EXPECT_EQ(cmd.DecodeState, kMsgReplied);
    EXPECT_EQ(t.rmStates, (std::vector<int32_t>{kMsgSent, kMsgReplied}));
    // The frame reads 09 length, 90 type, 56 network, 2A0011 device, FF, then the three data
    // bytes. The reply differs in its type alone, 91 for 90.
    EXPECT_EQ(device.Commands(), std::vector<std::string>{"099056" "2A0011" "FF" "A1A2A3"});
    EXPECT_EQ(t.air.SentBy(kDevice), std::vector<std::string>{"099156" "2A0011" "FF" "A1A2A3"});
    ASSERT_EQ(t.received.size(), 2u);
    // The tag is not among the bytes on the air, so the layer has to carry it over from the
    // pending command to the reply.
    EXPECT_EQ(t.received[1]->Tag, 5);
    EXPECT_EQ(t.received[1]->RSSI, -60);
}

TEST(SnifferAir, SecuredCommandTravelsThroughTwoRepeatersAndBack) {
    MessageAirRig t;
    SimRadioDevice device(kDevice, "secret");
    SimRadioDevice r1(kRepeater1);
    SimRadioDevice r2(kRepeater2);
    r1.SetRepeater(true);
    r2.SetRepeater(true);
    for (SimRadioDevice* d : {&device, &r1, &r2}) t.air.Attach(*d);
    // A chain: interface - r1 - r2 - device.
    t.air.SetRange(kInterface, kRepeater2, false);
    // With these three links cut, only interface to r1, r1 to r2 and r2 to device remain, so a
    // reply proves that both repeaters passed the frames on.
    t.air.SetRange(kInterface, kDevice, false);
    t.air.SetRange(kRepeater1, kDevice, false);
    ASSERT_TRUE(t.Open());

    TTOLKMessage cmd = Command(0x92, kDevice);
    PassTextToBytes("secret", cmd.PassData);
    cmd.RID.SetRouteIDs(kRepeater1, kRepeater2, 0, 0);
    cmd.SetRouteState(2);
    ASSERT_EQ(t.sniffer->RMSendCmd(&cmd), kMsgHandedOver);
    ASSERT_TRUE(t.RunUntil([&] { return Ended(cmd); }));
    EXPECT_EQ(cmd.DecodeState, kMsgReplied);

    ASSERT_EQ(device.Commands().size(), 1u);
    // Twenty digits are the first ten bytes, up to the last data byte. The length byte is 16
    // hexadecimal, 22, instead of 9 because a secured command is padded; the padding behind A3 is
    // not compared.
    EXPECT_EQ(device.Commands()[0].substr(0, 20), "169256" "2A0011" "FF" "A1A2A3") << "deciphered with its password";
    EXPECT_EQ(t.air.SentBy(kRepeater1).size(), 2u) << "out and back";
    EXPECT_EQ(t.air.SentBy(kRepeater2).size(), 2u);

    const TTOLKMessage& reply = *t.received.back();
    EXPECT_EQ(reply.DecodeState, kMsgReplied);
    EXPECT_EQ(reply.RouteState, 0xD8) << "the last hop back counts down to step 8";
    EXPECT_EQ(reply.RID, cmd.RID);
    EXPECT_EQ(reply.MsgData[7], 0xA1);
    EXPECT_EQ(reply.MsgData[9], 0xA3);
}

TEST(SnifferAir, LostReplyEndsInNoReplyAndADuplicateChangesNothing) {
    {
        MessageAirRig t;
        SimRadioDevice device(kDevice);
        t.air.Attach(device);
        // The fault applies to what the device transmits, so the command itself gets through and
        // the first reply is lost.
        t.air.AddFault({AirFault::Kind::Lose, kDevice, 1, 0});
        ASSERT_TRUE(t.Open());
        TTOLKMessage cmd = Command(0x90, kDevice);
        t.sniffer->RMSendCmd(&cmd);
        ASSERT_TRUE(t.RunUntil([&] { return Ended(cmd); }));
        EXPECT_EQ(cmd.DecodeState, kMsgNoReply);
        EXPECT_EQ(t.rmStates.back(), kMsgNoReply);
        EXPECT_EQ(t.air.Records().back().fault, "lost");
    }
    {
        MessageAirRig t;
        SimRadioDevice device(kDevice);
        t.air.Attach(device);
        t.air.AddFault({AirFault::Kind::Duplicate, kDevice, 1, 0});
        ASSERT_TRUE(t.Open());
        TTOLKMessage cmd = Command(0x90, kDevice);
        t.sniffer->RMSendCmd(&cmd);
        // Waiting for Ended would stop at the first copy of the reply. The third message is the
        // second copy, which arrives when the command is already answered.
        ASSERT_TRUE(t.RunUntil([&] { return t.received.size() >= 3; }));
        EXPECT_EQ(cmd.DecodeState, kMsgReplied);
        EXPECT_EQ(t.received[2]->DecodeState, kMsgReplied);
    }
}

// Nodes that only record what they hear.
struct Ear final : AirNode {
    explicit Ear(int32_t id) : id(id) {}
    int32_t AirId() const override { return id; }
    void Hear(RadioAir& air, int32_t, const AirMessage& m, int8_t) override {
        // The time stands first so that a test can read it back with stoul, which stops at the
        // colon.
        heard.push_back(std::to_string(air.Now()) + ":" + AirMessageHex(m));
    }
    int32_t id;
    std::vector<std::string> heard;
};

TEST(SimAir, FaultsRangeAndRecords) {
    RadioAir air;
    Ear a(1), b(2), c(3);
    for (Ear* e : {&a, &b, &c}) air.Attach(*e);
    air.SetRange(1, 3, false);
    // Faults for one sender are used up in the order added: the first frame of node 1 is garbled,
    // its second delayed. Node 2 loses its first frame, and its second goes through.
    air.AddFault({AirFault::Kind::Garble, 1, 1, 0});
    air.AddFault({AirFault::Kind::Delay, 1, 1, 30});
    air.AddFault({AirFault::Kind::Lose, 2, 1, 0});

    // Poll sets the air's time, so it has to come before Transmit. The frame delayed by 30 ms is
    // sent at 100 and due at 130, so the polls at 110 leave it waiting.
    air.Poll(100);
    air.Transmit(1, {0x02, 0x90, 0x0F});  // garbled
    air.Transmit(1, {0x02, 0x90, 0x01});  // delayed by 30 ms
    air.Transmit(2, {0x02, 0x91, 0x01});  // lost
    air.Poll(100);
    air.Poll(110);
    air.Transmit(2, {0x02, 0x91, 0x02});
    air.Poll(110);
    air.Poll(130);
    EXPECT_EQ(b.heard, (std::vector<std::string>{"100:0290F0", "130:029001"}));
    EXPECT_EQ(a.heard, std::vector<std::string>{"110:029102"});
    EXPECT_EQ(c.heard, std::vector<std::string>{"110:029102"}) << "out of the first node's range";
    const auto records = air.Records();
    // A transmission is recorded even when nobody hears it, hence four records for four calls.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].fault, "garbled");
    EXPECT_EQ(records[1].fault, "delayed");
    EXPECT_EQ(records[2].fault, "lost");
    EXPECT_TRUE(records[2].heardBy.empty());
    EXPECT_EQ(records[3].heardBy, (std::vector<int32_t>{1, 3}));
}

// A duplicated transmission is heard twice: both copies at once, or the second one later, by
// the fault's lag or, in the weather, by a lag drawn up to the one set.
TEST(SimAir, DuplicatesComeAtOnceOrLate) {
    RadioAir air;
    Ear a(1), b(2);
    for (Ear* e : {&a, &b}) air.Attach(*e);
    air.AddFault({AirFault::Kind::Duplicate, 1, 1, 0});
    air.AddFault({AirFault::Kind::Duplicate, 1, 1, 25});
    air.Poll(100);
    air.Transmit(1, {0x02, 0x90, 0x01});
    air.Transmit(1, {0x02, 0x90, 0x02});
    air.Poll(100);
    // The late copy of the second frame is due at 100 + 25, so at 124 there are still three
    // copies.
    air.Poll(124);
    EXPECT_EQ(b.heard, (std::vector<std::string>{"100:029001", "100:029001", "100:029002"}));
    air.Poll(125);
    EXPECT_EQ(b.heard.back(), "125:029002");

    b.heard.clear();
    air.SetDuplication(100);
    air.SetDuplicateLag(40);
    uint32_t now = 200;
    std::vector<uint32_t> lags;
    // Frames are 100 ms apart and the lag is at most 40, so both copies arrive before the next
    // frame is sent and the last entry belongs to this one.
    for (int i = 0; i < 30; ++i, now += 100) {
        air.Poll(now);
        air.Transmit(1, {0x02, 0x90, static_cast<uint8_t>(i)});
        // Polling at each millisecond makes the stamp the exact arrival time; a coarser step would
        // lengthen the measured lag.
        for (uint32_t t = now; t <= now + 40; ++t) air.Poll(t);
        ASSERT_EQ(b.heard.size(), 2u * static_cast<size_t>(i + 1)) << "both copies within the lag";
        // An entry stamped 237 for a frame sent at 200 gives a lag of 37.
        lags.push_back(static_cast<uint32_t>(std::stoul(b.heard.back())) - now);
    }
    EXPECT_LE(*std::max_element(lags.begin(), lags.end()), 40u);
    EXPECT_GE(*std::max_element(lags.begin(), lags.end()), 20u) << "some copies come late";
    EXPECT_LT(*std::min_element(lags.begin(), lags.end()), 10u) << "and some nearly at once";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
