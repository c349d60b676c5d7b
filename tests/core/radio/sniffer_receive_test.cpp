/*
 * Feeds hex packets and send results to a sniffer kernel through a fake port and checks which
 * messages it hands on and how a pending command changes state. RMSendCmd hands a command to the
 * port, Receive queues a packet, and nothing is processed until RxTimerTimer runs, so the tests
 * follow that order. One tick serves both reception and time-outs: a matching packet moves the
 * command to sent or replied, silence ends it. The rig records what reached the two handlers,
 * OnNewMessage and OnRMMessage, and the tests compare these lists with the command, which the
 * kernel changes in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "tests/core/radio/fake_sniffer_port.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A command of the session kernel to device 123456 (type 90, three data bytes).
TTOLKMessage PendingCommand() {
    TTOLKMessage msg;
    ResetTolkMessage(msg);
    msg.MsgType = 0x90;
    msg.DevID = 0x123456;
    msg.Tag = 77;
    msg.ReplyTimeout = 300;
    // MsgData is indexed like the bytes on the air: byte 0 counts the bytes that follow it, here
    // 9, and bytes 7 to 9 are the data. With the network and device ID filled in, the frame is the
    // ten bytes of kEcho.
    msg.MsgData[0] = 9;
    msg.MsgData[7] = 1;
    msg.MsgData[8] = 2;
    msg.MsgData[9] = 3;
    msg.DecodeState = kMsgRequested;
    return msg;
}

// Echo and reply differ only in the type byte, 90 against 91. Both carry FF in byte 6, and a reply
// with a status of C0 or more is accepted whatever its counter, so kReply completes the command
// although its counter byte is still 02.
const std::string kEcho = "099015123456FF010203";
const std::string kReply = "099115123456FF010203";

TEST(SnifferReceive, PacketBecomesMessageWithReceptionData) {
    SnifferRig rig;
    // The second argument is the trailer the receiver adds: C8 is the signal strength, -56 as a
    // signed byte, and 32 the link quality. RAWData keeps these two bytes and drops the last one.
    rig.Receive("060500ABCDEF11", "C83207");
    rig.kernel->RxTimerTimer();
    ASSERT_EQ(rig.received.size(), 1u);
    const TTOLKMessage& msg = *rig.received[0];
    EXPECT_EQ(msg.RAWData, "060500ABCDEF11C832");
    EXPECT_EQ(msg.RSSI, static_cast<int8_t>(0xC8));
    EXPECT_EQ(msg.LQI, 0x32);
    EXPECT_EQ(msg.Time, rig.port->sniffTime);
    EXPECT_EQ(msg.DecodeState, 0);
    EXPECT_EQ(msg.DevID, 0xABCDEF);
}

TEST(SnifferReceive, ShortOrInvalidPacketsAreReportedAndDroppedOnlyWhenAsked) {
    SnifferRig rig;
    // This packet goes straight into the port's queue without the help of Receive, so it stays
    // three bytes long and is rejected with -1. The next one announces 4 following bytes but
    // carries 5, and gets -6.
    rig.port->packets.push_back("0605C8");
    rig.Receive("040500123456");
    rig.kernel->RxTimerTimer();
    ASSERT_EQ(rig.received.size(), 2u);
    EXPECT_EQ(rig.received[0]->DecodeState, -1);
    EXPECT_EQ(rig.received[1]->DecodeState, -6);
    ASSERT_EQ(rig.bugs.size(), 2u);
    EXPECT_EQ(rig.bugs[0], "SniffData= 0605C8");

    // From here invalid packets no longer reach the handler: two more packets arrive, but the list
    // grows only from 2 to 3.
    rig.kernel->OnlyValidMessage = true;
    rig.Receive("040500123456");
    rig.Receive("060500ABCDEF11");
    rig.kernel->RxTimerTimer();
    ASSERT_EQ(rig.received.size(), 3u);
    EXPECT_EQ(rig.received[2]->DecodeState, 0);
}

TEST(SnifferReceive, TakesAtMostFivePacketsPerTickThenTheVirtualOne) {
    SnifferRig rig;
    for (int i = 0; i < 7; ++i) rig.Receive("060500ABCDEF1" + std::to_string(i));
    // The virtual packet does not pass through Receive, so its trailer is written out. Seven real
    // packets take two ticks, 5 and then 2; the third tick finds the queue empty and takes the
    // virtual one, giving 8.
    rig.kernel->VirtualRx = "060500ABCDEF99C83200";
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(rig.received.size(), 5u);
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(rig.received.size(), 7u);
    EXPECT_FALSE(rig.kernel->VirtualRx.empty()) << "kept while real packets arrive";
    rig.kernel->RxTimerTimer();
    ASSERT_EQ(rig.received.size(), 8u);
    EXPECT_EQ(rig.received[7]->MsgData[6], 0x99);
    EXPECT_TRUE(rig.kernel->VirtualRx.empty());
}

TEST(SnifferReceive, HandlerErrorsAreCountedAndTheTimerRunsOn) {
    SnifferRig rig;
    rig.kernel->OnNewMessage = [](TRF868SnifferKernel&, std::unique_ptr<TTOLKMessage>&) {
        throw std::runtime_error("handler");
    };
    rig.Receive("060500ABCDEF11", "C83207");
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(rig.kernel->ExceptCount, 1);
    ASSERT_EQ(rig.bugs.size(), 1u);
    EXPECT_EQ(rig.bugs[0], "Exception v OnNewMessage (060500ABCDEF11C83207)");
    EXPECT_TRUE(rig.kernel->RxTimerEnabled());

    // The first handler is removed so that only the session handler can throw, and the count goes
    // from 1 to 2. The network byte is set to 15 to match the echo, since a command of another
    // network would not be passed to OnRMMessage.
    rig.kernel->OnNewMessage = nullptr;
    rig.kernel->OnRMMessage = [](TRF868SnifferKernel&, TTOLKMessage*) { throw std::runtime_error("rm"); };
    rig.kernel->SetCFGI(0x15);
    rig.Receive(kEcho, "C83207");
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(rig.kernel->ExceptCount, 2);
    EXPECT_EQ(rig.bugs.back(), "Exception in DecodeRaw (" + kEcho + "C83207)");
}

TEST(SnifferSend, PendingCommandGoesFromEchoToReply) {
    SnifferRig rig;
    // The kernel keeps a pointer to this message and updates it on later ticks, so it must outlive
    // them.
    TTOLKMessage cmd = PendingCommand();
    EXPECT_EQ(rig.kernel->RMSendCmd(&cmd), kMsgHandedOver);
    ASSERT_EQ(rig.port->sent.size(), 1u);
    EXPECT_EQ(rig.port->sent[0], "3:" + kEcho);

    rig.Receive(kEcho);
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(cmd.DecodeState, kMsgSent);
    ASSERT_EQ(rig.received.size(), 1u);
    EXPECT_EQ(rig.received[0]->DecodeState, kMsgSent);
    EXPECT_EQ(rig.received[0]->Tag, 77);

    // Both packets are handled in one tick, in queue order. The reply ends the command, so the
    // echo behind it finds nothing to change, yet the session handler still hears of it as the
    // third call.
    rig.Receive(kReply);
    rig.Receive(kEcho);
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(cmd.DecodeState, kMsgReplied) << "a late echo leaves the reply";
    ASSERT_EQ(rig.rmStates.size(), 3u);
    EXPECT_EQ(rig.rmStates[1], kMsgReplied);
    EXPECT_EQ(rig.rmMessages[1], rig.received[1].get());
}

TEST(SnifferSend, ReplyWithoutEchoCompletesTheCommand) {
    SnifferRig rig;
    TTOLKMessage cmd = PendingCommand();
    rig.kernel->RMSendCmd(&cmd);
    // No echo has been seen, so the command goes from handed over to replied directly; the echo
    // state is not a precondition for a reply.
    rig.Receive(kReply);
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(cmd.DecodeState, kMsgReplied);
}

TEST(SnifferSend, OnlyCommandsOfOurNetworkReachTheSessionKernelUnasked) {
    SnifferRig rig;
    rig.Receive("099115654321FF010203");  // our network, another device
    rig.Receive("099116123456FF010203");  // another network
    rig.kernel->RxTimerTimer();
    ASSERT_EQ(rig.rmMessages.size(), 1u);
    EXPECT_EQ(rig.rmMessages[0]->DevID, 0x654321);
    // State 0 marks a message that answered no command of ours.
    EXPECT_EQ(rig.rmStates[0], 0);
}

TEST(SnifferSend, SecuredReplyIsDecipheredWithTheCommandsPassword) {
    SnifferRig rig;
    TTOLKMessage cmd = PendingCommand();
    cmd.MsgType = 0x92;
    cmd.PassData = {9, 8, 7, 6, 5, 4};
    ASSERT_EQ(rig.kernel->RMSendCmd(&cmd), kMsgHandedOver);

    // The device answers with the same data, enciphered with the same key.
    TTOLKMessage reply = PendingCommand();
    reply.MsgType = 0x93;
    reply.PassData = cmd.PassData;
    // Compiling puts the enciphered frame into RAWData. The received message brings no password of
    // its own, so the plain values 1 and 3 below can appear only if the kernel takes the password
    // from the pending command.
    ASSERT_EQ(rig.kernel->CompileTolkMessage(&reply), kMsgCompiled);
    rig.Receive(reply.RAWData);
    rig.kernel->RxTimerTimer();
    ASSERT_EQ(rig.received.size(), 1u);
    const TTOLKMessage& got = *rig.received[0];
    EXPECT_EQ(got.DecodeState, kMsgReplied);
    EXPECT_EQ(got.MsgData[7], 1);
    EXPECT_EQ(got.MsgData[9], 3);
}

// Which received command messages answer the pending command (type 90 to device 123456,
// counter and first data byte as the case says). Among the messages of its device the
// counter tells the frame: the echo carries the command's own counter, the reply the next
// one; a copy of the reply to the frame before carries this frame's counter and answers
// nothing, so the command's time-outs keep running. A command still waiting for the radio
// slot is answered by nothing and goes out in its turn. Refusals, busy and no-base-ID answers
// (status C0 hex and up) are taken whatever their counter, as the session kernel takes them.
struct MatchCase {
    const char* name;
    // Command bytes 7, 8 (the counter) and 9 (a session frame's sub-command).
    std::array<uint8_t, 3> sent;
    // What the port returns for the first send: 1 means the frame was taken, 0 that the slot is
    // busy and the command stays to be sent.
    int32_t sendResult;
    std::string received;
    // State of the command after one tick, followed by the state of the received message, which is
    // 0 when it answered nothing.
    int32_t commandState;
    int32_t messageState;
};

TEST(SnifferSend, MessagesAnswerOnlyTheFrameTheyBelongTo) {
    // The command counter is bytes 7 and 8. With 01 02 sent, a reply with 01 03 matches, while 01
    // 02 is a copy of the previous reply and 01 04 is too far ahead. Byte 9 chooses the
    // exceptions: 0 (login) and 1 (logout) accept any counter, 2 (keep-alive) does not.
    const MatchCase cases[] = {
        {"reply with the next counter", {1, 2, 3}, 1, "09911512345600010303", kMsgReplied, kMsgReplied},
        {"echo with the frame's counter", {1, 2, 3}, 1, "099015123456FF010203", kMsgSent, kMsgSent},
        {"copy of the reply before", {1, 2, 3}, 1, "09911512345600010203", kMsgHandedOver, 0},
        {"reply two ahead", {1, 2, 3}, 1, "09911512345600010403", kMsgHandedOver, 0},
        {"echo of the frame before", {1, 2, 3}, 1, "099015123456FF010103", kMsgHandedOver, 0},
        {"reply while the frame waits for the slot", {1, 2, 3}, 0, "09911512345600010303", kMsgHandedOver, 0},
        {"login reply of any counter", {0, 0, 0}, 1, "09911512345600123400", kMsgReplied, kMsgReplied},
        {"logout reply of any counter", {1, 2, 1}, 1, "09911512345601777701", kMsgReplied, kMsgReplied},
        {"keep-alive reply of its own counter", {1, 2, 2}, 1, "09911512345602010202", kMsgHandedOver, 0},
        {"busy answer of any counter", {1, 2, 3}, 1, "099115123456C2000000", kMsgReplied, kMsgReplied},
        {"no-base-ID answer of any counter", {1, 2, 3}, 1, "099115123456F5000000", kMsgReplied, kMsgReplied},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        SnifferRig rig;
        TTOLKMessage cmd = PendingCommand();
        std::copy(c.sent.begin(), c.sent.end(), cmd.MsgData.begin() + 7);
        // Only the first send uses this result; later ones succeed. In the waiting case the tick
        // therefore ignores the reply and then sends the frame, which ends as handed over with one
        // entry in the sent list, because the refused attempt is not recorded there.
        rig.port->sendResults = {c.sendResult};
        ASSERT_EQ(rig.kernel->RMSendCmd(&cmd), c.sendResult == 1 ? kMsgHandedOver : kMsgToSend);
        rig.Receive(c.received);
        rig.kernel->RxTimerTimer();
        EXPECT_EQ(cmd.DecodeState, c.commandState);
        ASSERT_EQ(rig.received.size(), 1u);
        EXPECT_EQ(rig.received[0]->DecodeState, c.messageState);
        EXPECT_EQ(rig.port->sent.size(), 1u) << "the frame went out once";
        ASSERT_EQ(rig.rmStates.size(), 1u) << "the session kernel hears of it in any case (our network)";
        EXPECT_EQ(rig.rmMessages[0], rig.received[0].get());
    }
}

// The counter of a secured command sent along a route is read from the frame as it went out:
// the route taken off and the frame deciphered.
TEST(SnifferSend, SecuredRoutedCommandIsAnsweredByTheNextCounterOnly) {
    // The command carries counter 2, so 3 is the true reply and 2 a copy of the reply before,
    // which must leave the command waiting.
    for (const uint8_t counterLow : {3, 2}) {
        SnifferRig rig;
        TTOLKMessage cmd = PendingCommand();
        cmd.MsgType = 0x92;
        cmd.PassData = {9, 8, 7, 6, 5, 4};
        cmd.RID.SetRouteIDs(0x2B0001, 0, 0, 0);
        cmd.SetRouteState(1);
        ASSERT_EQ(rig.kernel->RMSendCmd(&cmd), kMsgHandedOver);

        TTOLKMessage reply = PendingCommand();
        reply.MsgType = 0x93;
        reply.MsgData[8] = counterLow;
        reply.PassData = cmd.PassData;
        reply.RID = cmd.RID;
        reply.RouteState = 0xC8;
        ASSERT_EQ(rig.kernel->CompileTolkMessage(&reply), kMsgCompiled);
        // A device's status byte in place of the command's FF (it is not enciphered).
        std::string raw(reply.RAWData);
        // Characters 12 and 13 are byte 6, the status. Left at FF it would be accepted whatever
        // its counter, and the case with counter 2 would prove nothing.
        raw.replace(12, 2, "00");
        rig.Receive(raw);
        rig.kernel->RxTimerTimer();
        ASSERT_EQ(rig.received.size(), 1u);
        EXPECT_EQ(rig.received[0]->MsgData[9], 3) << "deciphered with the command's password";
        EXPECT_EQ(cmd.DecodeState, counterLow == 3 ? kMsgReplied : kMsgHandedOver) << int{counterLow};
    }
}

TEST(SnifferSend, BusySlotIsRetriedAndSilenceEndsTheCommand) {
    SnifferRig rig;
    TTOLKMessage cmd = PendingCommand();
    // One zero is used up by RMSendCmd and the other by the first tick, so the second tick is the
    // first to find the slot free.
    rig.port->sendResults = {0, 0};
    EXPECT_EQ(rig.kernel->RMSendCmd(&cmd), kMsgToSend);
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(cmd.DecodeState, kMsgToSend);
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(cmd.DecodeState, kMsgHandedOver);

    // No echo within the latency plus the reply time (wall time).
    TestCtx().clock->Advance(350);
    // The reply time is 300 ms. At 350 ms the command is still waiting and at 360 ms it is lost,
    // so the latency added to the reply time is about 50 ms.
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(cmd.DecodeState, kMsgHandedOver);
    TestCtx().clock->Advance(10);
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(cmd.DecodeState, kMsgLostBeforeEcho);
    ASSERT_EQ(rig.rmMessages.size(), 1u);
    // No packet exists to report a time-out with, so the session handler gets the command itself.
    EXPECT_EQ(rig.rmMessages[0], &cmd);
}

TEST(SnifferSend, NoReplyAfterTheEchoCountsInTransceiverTime) {
    SnifferRig rig;
    TTOLKMessage cmd = PendingCommand();
    rig.kernel->RMSendCmd(&cmd);
    rig.Receive(kEcho);
    rig.kernel->RxTimerTimer();
    ASSERT_EQ(cmd.DecodeState, kMsgSent);
    TestCtx().clock->Advance(10000);  // wall time does not count here
    // The limit is exclusive: exactly 300 after the echo still waits, 301 gives up.
    rig.port->sniffTime += 300;
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(cmd.DecodeState, kMsgSent);
    rig.port->sniffTime += 1;
    rig.kernel->RxTimerTimer();
    EXPECT_EQ(cmd.DecodeState, kMsgNoReply);
    EXPECT_EQ(rig.rmStates.back(), kMsgNoReply);
}

TEST(SnifferSend, SendHookResults) {
    SnifferRig rig;
    EXPECT_EQ(rig.kernel->RMSendCmd(nullptr), kMsgError);

    TTOLKMessage cmd = PendingCommand();
    // A failed driver does not release the command. It stays pending, which is why the next one is
    // refused as busy.
    rig.port->sendResults = {-1};
    EXPECT_EQ(rig.kernel->RMSendCmd(&cmd), kMsgDriverOff);
    EXPECT_EQ(rig.kernel->pRMCmdMsg, &cmd);

    TTOLKMessage other = PendingCommand();
    EXPECT_EQ(rig.kernel->RMSendCmd(&other), kMsgBusy);

    TTOLKMessage invalid = PendingCommand();
    invalid.MsgData[0] = 60;
    // The pending place is emptied by hand; otherwise the call would return busy and never show
    // how an invalid length byte is treated.
    rig.kernel->pRMCmdMsg = nullptr;
    EXPECT_EQ(rig.kernel->RMSendCmd(&invalid), kMsgError) << "an invalid message is not sendable";
    EXPECT_EQ(invalid.DecodeState, kMsgInvalid);
    EXPECT_EQ(rig.port->sent.size(), 0u);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
