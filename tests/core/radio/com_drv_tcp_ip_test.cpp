/*
 * Drives the TCP driver against a simulated transceiver link, chiefly through its pipe: the state
 * the peer answers decides whether data frames flow, are held back or the connection is given up.
 * A test scripts or silences the pipe answers, opens the driver, lets time pass with Run or
 * RunUntil, then compares the driver's state, the shared data record and the requests the link has
 * logged. Where the handshake must be watched halfway, the test attaches the driver to the rig's
 * thread and calls the driver's Open itself; elsewhere rig.Open returns the port or a negative
 * error code.
 */
#include "core/radio/com_drv_tcp_ip.h"

#include <gtest/gtest.h>

#include "tests/core/radio/transport_rig.h"

namespace VORNA_UNITY_ID {

namespace {

struct TcpRig : TransportRig<TRF868ComDrvTcpIp> {
    explicit TcpRig(const std::string& options = "") : TransportRig(TransceiverLink::Kind::Tcp, options) {}
    int32_t PipeOut() const { return drv.PipeControl.OutFrameState.load(); }
};

TEST(TcpTransport, OpensThroughTheRunningPipeIdentifiesAndCloses) {
    TcpRig rig;
    ASSERT_TRUE(rig.link.Valid());
    rig.link.sim.SetIdentity(8, 0x80, 0x3F0010);
    const int32_t port = rig.Open();
    // The port returned is the number after the last colon of the setup string, so an address
    // ending in ":9600" must give 9600.
    EXPECT_EQ(port, std::stoi(rig.data.DrvSetupString.substr(rig.data.DrvSetupString.rfind(':') + 1)));
    EXPECT_EQ(rig.drv.DrvState(), dstOpened);
    EXPECT_EQ(rig.data.DrvType, 2);
    EXPECT_EQ(rig.drv.GetPipeState(), kPipeRun);
    EXPECT_EQ(rig.drv.GetPipeStateString(), "A5 RUN ");
    EXPECT_EQ(rig.link.PipeRequests().substr(0, 1), "0");
    // The ID is spread over registers 19 to 21, high byte first: 0x3F0010 becomes 0x3F, 0x00 and
    // 0x10.
    EXPECT_EQ(rig.data.SetBuff[19], 0x3F);
    EXPECT_EQ(rig.data.SetBuff[21], 0x10);
    EXPECT_EQ(rig.link.Connections(), 1);
    EXPECT_EQ(rig.drv.Close(true), 1);
    EXPECT_EQ(rig.drv.DrvState(), dstClosed);
    EXPECT_EQ(rig.drv.IdTCPClient, nullptr);
}

TEST(TcpTransport, PipeOffIsAnsweredWithT2AndWaitAsksAgainAfter100ms) {
    TcpRig rig;
    // One answer for each request: 0x00 (off) draws the request '2', 0xA0 (wait) draws a repeat
    // after a pause, and 0xA5 (run) lets the opening go on.
    rig.link.ScriptPipeStates({0x00, 0xA0, 0xA5});
    ASSERT_TRUE(rig.thread.SetDriver(&rig.drv));
    ASSERT_GT(rig.drv.Open(false), 0);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.drv.GetPipeState() == kPipeWait; }, 200));
    EXPECT_EQ(rig.link.PipeRequests(), "02");
    const uint32_t waitSeen = rig.drv.Now();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.link.PipeRequests().size() == 3; }, 200));
    EXPECT_GE(rig.drv.Now() - waitSeen, 100u);
    // The repeat is due after 100 ms; the upper bound leaves 15 ms for the steps in which the test
    // sees the state and the request.
    EXPECT_LE(rig.drv.Now() - waitSeen, 115u);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.drv.DrvState() == dstOpened; }));
}

TEST(TcpTransport, RunKeepsThePipeAliveEvery10Seconds) {
    TcpRig rig;
    ASSERT_GT(rig.Open(), 0);
    // Opening has already made requests of its own, so keep-alives are counted from here. The
    // first 9900 ms may hold one at most; by 20000 ms at least one must have gone out.
    const size_t before = rig.link.PipeRequests().size();
    rig.Run(9900);
    EXPECT_LE(rig.link.PipeRequests().size(), before + 1);
    rig.Run(10100);
    EXPECT_GE(rig.link.PipeRequests().size(), before + 1);
    EXPECT_EQ(rig.drv.DrvState(), dstOpened);
    EXPECT_EQ(rig.link.PipeRequests().find('2'), std::string::npos);
}

TEST(TcpTransport, WaitHoldsDataFramesUntilRun) {
    TcpRig rig;
    // At one request every 100 ms, five wait answers outlast the 300 ms run below, so the pipe
    // cannot reach run before the checks.
    rig.link.ScriptPipeStates({0xA0, 0xA0, 0xA0, 0xA0, 0xA0});
    ASSERT_TRUE(rig.thread.SetDriver(&rig.drv));
    ASSERT_GT(rig.drv.Open(false), 0);
    rig.Run(300);
    EXPECT_EQ(rig.drv.DrvState(), dstIdentifying);
    EXPECT_EQ(rig.drv.GetPipeState(), kPipeWait);
    EXPECT_EQ(rig.Slot(kRegisterSlot).OutFrameState.load(), kFrameWait) << "the register read is held";
    EXPECT_TRUE(rig.link.sim.ProgramDataFrames().empty());
    EXPECT_EQ(rig.link.DroppedFrames(), 0);
    rig.link.ScriptPipeStates({0xA5});
    ASSERT_TRUE(rig.RunUntil([&] { return rig.drv.DrvState() == dstOpened; }));
    EXPECT_FALSE(rig.link.sim.ProgramDataFrames().empty());
}

TEST(TcpTransport, FramesOutsideRunAreDropped) {
    TcpRig rig;
    rig.link.ScriptPipeStates({0xA0, 0xA0, 0xA0, 0xA0, 0xA0});
    ASSERT_TRUE(rig.thread.SetDriver(&rig.drv));
    ASSERT_GT(rig.drv.Open(false), 0);
    rig.Run(50);
    // The frame is well formed: 0x06 + 0x12 + 0xE8 = 0x100, so the checksum fits. Only the pipe's
    // state can be the reason why register 6 stays unknown.
    rig.link.SendRaw(":S0612E8\r");
    rig.Run(50);
    EXPECT_EQ(rig.data.SetBuff[6], kRegisterUnknown);
}

struct PipeEndCase {
    const char* what;
    std::vector<int> states;
    bool silent;
    int32_t err;
    const char* requests;
};

TEST(TcpTransport, PipeRefusedOrUnansweredClosesTheConnection) {
    const PipeEndCase cases[] = {
        {"disabled", {0x50}, false, -4, "0"},
        {"unknown state", {0x33}, false, -5, "0"},
        {"three unanswered", {}, true, -3, "000"},
    };
    // A new rig for each case, because a refused pipe leaves the driver in its error state with
    // the client gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TcpRig rig;
        rig.link.ScriptPipeStates(c.states);
        rig.link.SetPipeSilent(c.silent);
        EXPECT_EQ(rig.Open(), c.err);
        EXPECT_EQ(rig.drv.DrvState(), dstError);
        EXPECT_EQ(rig.data.ErrCode, c.err);
        EXPECT_EQ(rig.drv.IdTCPClient, nullptr);
        EXPECT_EQ(rig.link.PipeRequests(), c.requests);
    }
}

TEST(TcpTransport, UnansweredPipeWhileOpenedEndsWithConnectionLost) {
    TcpRig rig;
    ASSERT_GT(rig.Open(), 0);
    rig.link.SetPipeSilent(true);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.drv.DrvState() == dstError; }, 10000));
    // The same silence gives -3 while opening, but -5 once the driver has been opened.
    EXPECT_EQ(rig.data.ErrCode, -5);
    EXPECT_EQ(rig.drv.GetPipeState(), kPipeInit);
}

TEST(TcpTransport, DataWaitsWhileTwoPipeFramesAreUnanswered) {
    TcpRig rig;
    ASSERT_GT(rig.Open(), 0);
    rig.link.SetPipeSilent(true);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.drv.PipeControl.OutFrameCounter.load() >= 2; }, 10000));
    // The packet is accepted with 1 although the pipe is blocked; it then stays in its slot as
    // waiting, and the link's count of data frames must not move.
    ASSERT_EQ(rig.drv.SendPacket(2, "0102", 100, 0), 1);
    const size_t framesBefore = rig.link.sim.ProgramDataFrames().size();
    rig.Run(20);
    EXPECT_EQ(rig.Slot(2).OutFrameState.load(), kFrameWait);
    EXPECT_EQ(rig.link.sim.ProgramDataFrames().size(), framesBefore);
}

TEST(TcpTransport, RefusedConnectionEndsInErrorMinus2) {
    TcpRig rig;
    rig.link.StopListening();
    EXPECT_EQ(rig.Open(), -2);
    EXPECT_EQ(rig.drv.DrvState(), dstError);
    EXPECT_EQ(rig.drv.IdTCPClient, nullptr);
}

TEST(TcpTransport, GarbageFromThePeerIsSkippedAndAnsweredWhereDue) {
    TcpRig rig;
    ASSERT_GT(rig.Open(), 0);
    // Holds text with no frame start, an unknown frame type, a bare T, a data frame with a wrong
    // checksum (0x01 + 0x02 needs 0xFD, not 0xF0) and two zero bytes. The explicit length 2 is
    // needed, as a plain literal would end at the first zero.
    rig.link.SendRaw(std::string(300, 'x') + "\r:Zxx\r:T\r:M0102F0\r" + std::string("\0\0", 2) + "\r");
    rig.Run(100);
    EXPECT_EQ(rig.drv.DrvState(), dstOpened);
    EXPECT_LT(rig.data.RxBuf.size(), 254u);
    EXPECT_TRUE(rig.Sent(":M!\r")) << "the bad checksum is answered '!'";
}

// The cut frame is never dispatched; the closed connection is noticed at once, opened once more
// and, with nobody listening, given up as lost (-5).
TEST(TcpTransport, PeerClosingMidFrameNeitherCrashesNorHangs) {
    TcpRig rig;
    ASSERT_GT(rig.Open(), 0);
    rig.link.SendRaw(":S06");
    rig.link.CloseConnection();
    rig.link.StopListening();
    rig.Run(200);
    EXPECT_TRUE(rig.data.GoReopen.load()) << "the reopen rule took over at once";
    ASSERT_TRUE(rig.RunUntil([&] { return rig.drv.DrvState() == dstError; }, 2000));
    EXPECT_EQ(rig.data.ErrCode, -5);
    EXPECT_EQ(rig.drv.IdTCPClient, nullptr);
    EXPECT_EQ(rig.drv.SendPacket(2, "0102", 100, 0), -1) << "nothing is taken to send over a lost connection";
}

TEST(TcpTransport, ReceiptFollowsUnansweredRadioFramesWhileLatencyIsBelowTheLimit) {
    TcpRig rig("/1000");
    ASSERT_GT(rig.Open(), 0);
    rig.Run(300);
    // No '3' has been asked so far, so one found after the radio frame can only be its receipt.
    ASSERT_EQ(rig.link.PipeRequests().find('3'), std::string::npos);
    rig.link.sim.SendRadioFrame("0102030405", 0x40, 0x10, 3);
    rig.Run(20);
    EXPECT_NE(rig.link.PipeRequests().find('3'), std::string::npos);

    // The same steps with a limit of 1 instead of 1000 show that the latency alone holds the
    // receipt back.
    TcpRig strict("/1");
    ASSERT_GT(strict.Open(), 0);
    strict.Run(300);
    strict.link.sim.SendRadioFrame("0102030405", 0x40, 0x10, 3);
    strict.Run(20);
    EXPECT_EQ(strict.link.PipeRequests().find('3'), std::string::npos) << "average latency above the limit";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
