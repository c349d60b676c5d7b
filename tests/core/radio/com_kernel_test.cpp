/*
 * Checks the radio kernel from setup string to closed interface, against a simulated transceiver
 * reached over a pseudo-terminal or loopback TCP. The setup string picks the transport, Open runs
 * the driver until it is opened or has failed, and the outcome arrives both as a return value and
 * through OnStatus, which the rig collects in statuses. Registers read from the transceiver land
 * in DrvData.SetBuff, from which the kernel derives device ID, hardware type, default CFGI and
 * message length. The settings tests cover storing, changing and choosing setup strings, with
 * fakes in place of the windows. The last group gives up simulated time and runs the driver on its
 * real thread and clock.
 */
#include "core/radio/com_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "tests/core/radio/kernel_rig.h"
#include "tests/core/radio/real_time_rig.h"
#include "tests/sim/loopback_listener.h"

namespace VORNA_UNITY_ID {

namespace {

using Kind = TransceiverLink::Kind;

// The kernel takes ownership of the window, so the hints are written to a vector belonging to the
// test, which can read them without reaching into the kernel.
class FakeStatusWindow final : public IComDrvStatusWindow {
public:
    explicit FakeStatusWindow(std::vector<std::string>& hints) : hints_(hints) {}
    void Refresh(TRF868ComKernel&) override { ++refreshes; }
    bool LogBoxVisible() const override { return true; }
    void InsertLogLine(const std::string&) override {}
    void SetOkHint(const std::string& hint) override { hints_.push_back(hint); }
    void Close() override {}
    int refreshes = 0;

private:
    std::vector<std::string>& hints_;
};

// The tests of this fixture run once for each transport, so what they expect must hold for both
// unless they look at GetParam().
class KernelTransports : public testing::TestWithParam<Kind> {};

TEST_P(KernelTransports, OpensIdentifiesReportsAndCloses) {
    KernelRig rig(GetParam());
    ASSERT_TRUE(rig.link.Valid());
    rig.link.sim.SetIdentity(8, 0x40, 0x123456);
    TRF868ComKernel& k = *rig.kernel;

    const int32_t port = k.Open(false);
    EXPECT_GT(port, 0);
    EXPECT_TRUE(k.Opened());
    ASSERT_FALSE(rig.statuses.empty());
    EXPECT_EQ(rig.statuses.back(), std::make_pair(dstOpened, 0));
    rig.Run(50);
    EXPECT_EQ(Ctx().RFInterfaceDevID, 0x123456);
    EXPECT_EQ(k.GetDeviceID(), 0x123456);
    EXPECT_EQ(k.GetPcbHwType(), phtUSB);
    // The default CFGI here is the low byte of the ID 0x123456.
    EXPECT_EQ(k.GetDefaultCFGI(), 0x56);
    EXPECT_EQ(k.GetMsgMaxLen(), 47);
    // Only a TCP interface has an active TCP device ID; over the pseudo-terminal the answer is -1
    // although the device ID is known.
    EXPECT_EQ(k.GetActiveTCPdevID(), GetParam() == Kind::Tcp ? 0x123456 : -1);

    EXPECT_EQ(k.Close(), 0);
    EXPECT_FALSE(k.Opened());
    EXPECT_EQ(rig.statuses.back(), std::make_pair(dstClosed, 0));
    EXPECT_EQ(k.DrvThread->GetThreadState(), 1);
    EXPECT_EQ(k.Close(), -2000) << "nothing left to close";
}

TEST_P(KernelTransports, SilentSlotOneIsReopenedByTheMonitorAfter16To32Seconds) {
    KernelRig rig(GetParam());
    std::vector<std::string> hints;
    rig.kernel->SetStatusWindow(std::make_unique<FakeStatusWindow>(hints));
    TRF868ComKernel& k = *rig.kernel;
    ASSERT_GT(k.Open(false), 0);
    rig.Run(500);
    EXPECT_EQ(k.Reopens(), 0u) << "a Connect is no reopen";
    rig.link.sim.SetRegisterAnswers(false);
    const uint32_t silentFrom = TestCtx().clock->TickMs();
    uint32_t closedAt = 0;
    // What the receiver of the opened report can read: this opening was the kernel's own.
    uint32_t reopensWhenOpened = 0;
    // Assigning OnStatus displaces the handler that was set before, so this one has to go on
    // filling rig.statuses itself.
    k.OnStatus = [&](TRF868ComKernel&, TDRVSTATE s, int32_t e) {
        rig.statuses.emplace_back(s, e);
        // Only the first close is timed. The register answers come back in the same callback, so
        // that the reopening that follows can identify the transceiver.
        if (s == dstClosed && closedAt == 0) {
            closedAt = TestCtx().clock->TickMs();
            rig.link.sim.SetRegisterAnswers(true);
        }
        // The count is read inside the opened report, so the kernel must have raised it before it
        // reports. Reading it later would not show that order.
        if (s == dstOpened) reopensWhenOpened = k.Reopens();
    };
    ASSERT_TRUE(rig.RunUntil([&] { return closedAt != 0; }, 10000));
    ASSERT_TRUE(rig.RunUntil([&] { return reopensWhenOpened != 0; }, 2000));
    EXPECT_EQ(reopensWhenOpened, 1u);
    // Unsigned subtraction gives the right span even if the tick counter wraps in between:
    // 0x00000100 - 0xFFFFFF00 = 0x200.
    const uint32_t silence = closedAt - silentFrom;
    EXPECT_GT(silence, 16000u);
    // The extra 4000 ms on top of the monitor's 32 s leave room for the close itself to be carried
    // out and reported.
    EXPECT_LE(silence, 32000u + 4000u);
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back().substr(0, 3), " ($");
    EXPECT_TRUE(k.Opened()) << "the reopen identified the transceiver again";
}

INSTANTIATE_TEST_SUITE_P(PtyAndTcp, KernelTransports, testing::Values(Kind::Pty, Kind::Tcp),
                         [](const auto& info) { return info.param == Kind::Pty ? "Pty" : "Tcp"; });

// The peer closes and does not listen any more: noticed at once, opened once more after the
// driver's pause, then given up as a lost connection, not after the pipe's or the monitor's time-outs.
TEST(ComKernel, PeerThatClosesIsNoticedAtOnceAndEndsInConnectionLostWhenGone) {
    KernelRig rig(Kind::Tcp);
    TRF868ComKernel& k = *rig.kernel;
    ASSERT_GT(k.Open(false), 0);
    rig.Run(500);
    // Half a frame without its end, so that the close falls in the middle of reception.
    rig.link.SendRaw(":S06");
    rig.link.CloseConnection();
    rig.link.StopListening();
    ASSERT_TRUE(rig.RunUntil([&] { return k.LastDrvState == dstError; }, 2000));
    EXPECT_EQ(k.LastErrCode, -5);
    EXPECT_EQ(rig.statuses.back(), std::make_pair(dstError, -5));
}

// The value returned by Open and the code left in LastErrCode are separate: "COM x" returns -2 but
// leaves -1, and an unknown transport such as "XYZ 1" returns 0 and leaves -1.
struct OpenFailureCase {
    const char* setup;
    int32_t result;
    int32_t err;
};

TEST(ComKernel, SetupStringsThatOpenNothing) {
    const OpenFailureCase cases[] = {
        {"COM 99", -2, -2},
        {"COM /dev/ttyNoSuchPort0", -2, -2},
        {"XYZ 1", 0, -1},
        {"COM x", -2, -1},
        {"TCP gw-01", -2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        // The rig's own pseudo-terminal is not used here, as its setup string is replaced before
        // Open.
        KernelRig rig(Kind::Pty);
        rig.kernel->SetSetupString(c.setup);
        EXPECT_EQ(rig.kernel->Open(false), c.result);
        EXPECT_FALSE(rig.kernel->Opened());
        EXPECT_EQ(rig.kernel->LastDrvState, dstError);
        EXPECT_EQ(rig.kernel->LastErrCode, c.err);
    }
}

TEST(ComKernel, RefusedTcpConnectionOpensNothing) {
    KernelRig rig(Kind::Tcp);
    rig.link.StopListening();
    EXPECT_EQ(rig.kernel->Open(false), -2);
    EXPECT_EQ(rig.statuses.back(), std::make_pair(dstError, -2));
}

// An interface refused, then another chosen and connected at once: the refusal stays in the
// record until the driver thread takes up the new request, and the kernel's timer may look
// before it does (here it always runs first). The new opening reports only its own outcome.
TEST(ComKernel, OpeningRightAfterARefusalReportsOnlyItsOwnOutcome) {
    KernelRig rig(Kind::Tcp);
    TRF868ComKernel& k = *rig.kernel;
    const std::string listening = rig.link.SetupString();
    const RefusingLoopbackPort nobody;
    k.SetSetupString("TCP 127.0.0.1:" + std::to_string(nobody.Port()));
    ASSERT_EQ(k.Open(false), -2);
    ASSERT_EQ(rig.statuses.back(), std::make_pair(dstError, -2));
    // The condition the test depends on: the old refusal is still in the record when the next
    // opening begins.
    ASSERT_EQ(k.DrvData.OpenFailure.load(), kOpenFailRefused);
    k.Close();  // as the window does once it has told the failure
    k.ChangeSetupString(listening, false, false);

    // Forgets the refusal already reported, so that an error found below can only come from the
    // new opening.
    rig.statuses.clear();
    // Whenever the kernel waits, its timer runs ahead of the driver's cycle, the order in which a
    // stale refusal would be seen. The wait is cut into steps of 5 ms: 12 ms give three rounds (0,
    // 5, 10), and a wait of 0 still gives one, so the driver always gets on.
    TestCtx().pump->onPump = [&](uint32_t ms) {
        for (uint32_t t = 0; t < std::max<uint32_t>(ms, 5); t += 5) {
            k.AutomatTimerTimer();
            rig.Cycle();
        }
    };
    EXPECT_GT(k.Open(false), 0);
    for (const auto& [state, err] : rig.statuses) EXPECT_NE(state, dstError) << "error " << err;
    ASSERT_FALSE(rig.statuses.empty());
    EXPECT_EQ(rig.statuses.back(), std::make_pair(dstOpened, 0));
    EXPECT_EQ(k.DrvData.OpenFailure.load(), kOpenFailNone);
    // The refused attempt went to another port, so the link has seen only the second one.
    EXPECT_EQ(rig.link.Connections(), 1);
}

// A network interface on a slow network answers every frame 300 ms late, well within the
// time-outs: the frames' answer time (3000 ms, then one and a half times the slowest answer),
// the pipe's, the monitor's 16 s of silence. It opens, and stays open and answering through
// several keep-alives of the pipe and rounds of the monitor, on the one connection.
TEST(ComKernel, SlowNetworkInterfaceIsNeverTakenAsStopped) {
    KernelRig rig(Kind::Tcp);
    TRF868ComKernel& k = *rig.kernel;
    rig.link.sim.SetIdentity(8, 0x40, 0x123456);
    // The delay is measured on the test's clock, so the 300 ms pass in simulated time along with
    // the driver's time-outs.
    rig.link.DelayToProgram(300, [] { return TestCtx().clock->TickMs(); });
    ASSERT_GT(k.Open(false), 0);
    ASSERT_FALSE(rig.statuses.empty());
    EXPECT_EQ(rig.statuses.back(), std::make_pair(dstOpened, 0));
    EXPECT_EQ(k.DrvData.SetBuff[21].load(), 0x56);
    // Cleared after the opening, so that the comparison with an empty list below covers just the
    // 45 s that follow.
    rig.statuses.clear();
    const size_t pipeAsked = rig.link.PipeRequests().size();
    const size_t registerReads = rig.link.sim.ProgramPayloads('S').size();
    // Long enough for four keep-alives (at about 10, 20, 30 and 40 s) and for more than two of the
    // monitor's 16 s periods, so a wrong verdict of silence would have time to show.
    rig.Run(45000);
    EXPECT_TRUE(k.Opened());
    EXPECT_EQ(rig.statuses, (std::vector<std::pair<TDRVSTATE, int32_t>>{})) << "no change after it opened";
    EXPECT_EQ(rig.link.Connections(), 1) << "never reopened";
    EXPECT_GE(rig.link.PipeRequests().size(), pipeAsked + 4) << "the pipe kept alive every 10 s";
    EXPECT_GT(rig.link.sim.ProgramPayloads('S').size(), registerReads + 10) << "the monitor's reads went on";
    EXPECT_GE(k.GetTxLatency(1), 300u);
    EXPECT_LT(k.GetTxLatency(2), k.GetTxLatency(5)) << "the slowest answer within the answer time";
}

TEST(ComKernel, UnreadSlotsAreDrainedWithinATickButTheMessageLayersSlotWaits) {
    KernelRig rig(Kind::Pty);
    TRF868ComKernel& k = *rig.kernel;
    std::vector<int32_t> receipts;
    // Frames the kernel drains from a slot are reported here with the slot number as frame type,
    // which is how the test sees that slot 4 was emptied.
    k.OnReceipt = [&](TRF868ComKernel&, int32_t ft, const std::string&, uint32_t) { receipts.push_back(ft); };
    ASSERT_GT(k.Open(false), 0);
    std::string msg;
    uint32_t time = 0;
    k.GetPacket(kRadioSlot, msg, time);  // the message layer reads slot 3
    // Opening brings receipts of its own; without this a 4 among them could pass for the frame
    // sent below.
    receipts.clear();
    rig.link.sim.SendFrame('#', "0102");
    rig.link.sim.SendRadioFrame("0A0B0C", 0x40, 0x10, 2);
    rig.Run(30);
    EXPECT_EQ(k.DrvData.FramesBuff[4].InFrameState.load(), kFrameFree);
    EXPECT_NE(std::find(receipts.begin(), receipts.end(), 4), receipts.end());
    // The radio frame arrived in the same 30 ms but stays in its slot until GetPacket takes it, so
    // the kernel's draining must leave this slot alone.
    EXPECT_EQ(k.DrvData.FramesBuff[kRadioSlot].InFrameState.load(), kFrameRx);
    EXPECT_EQ(k.GetPacket(kRadioSlot, msg, time), 1);
    // The three numbers given to SendRadioFrame follow the payload as hex bytes: 0x40, 0x10 and 2
    // become "401002".
    EXPECT_EQ(msg, "0A0B0C401002");
    // A slot number that does not exist gives -3, unlike the 1 for a packet delivered.
    EXPECT_EQ(k.GetPacket(9, msg, time), -3);
}

TEST(ComKernel, FrameLogGoesToTheLogAndTxRxEvents) {
    KernelRig rig(Kind::Pty);
    TRF868ComKernel& k = *rig.kernel;
    std::vector<std::string> tx, rx, lines;
    k.OnTx = [&](TRF868ComKernel&, const std::string& p) { tx.push_back(p); };
    k.OnRx = [&](TRF868ComKernel&, const std::string& p) { rx.push_back(p); };
    k.OnLogData = [&](TRF868ComKernel&, int32_t ft, const std::string& l, uint32_t) {
        // Log lines carry the frame type -1, which sets them apart from the slot numbers of
        // received frames.
        EXPECT_EQ(ft, -1);
        lines.push_back(l);
    };
    // Switched on before Open, so that the very first frame, the read of register 6, is among
    // those logged.
    k.OnLogDataEnabled = true;
    rig.Run(20);
    ASSERT_GT(k.Open(false), 0);
    rig.Run(50);
    EXPECT_FALSE(tx.empty());
    EXPECT_FALSE(rx.empty());
    // Every frame logged gives one line and one Tx or Rx event, so the two counts must agree.
    EXPECT_EQ(lines.size(), tx.size() + rx.size());
    EXPECT_EQ(tx.front().substr(0, 4), ":S06");
}

TEST(ComKernel, DefaultCfgiAndMessageLengthFromTheRegisters) {
    KernelRig rig(Kind::Pty);
    TRF868ComKernel& k = *rig.kernel;
    EXPECT_EQ(k.GetDefaultCFGI(), -1) << "nothing known yet";
    EXPECT_EQ(k.GetMsgMaxLen(), 45);
    struct Case {
        uint32_t id;
        int32_t n;
        int32_t cfgi;
    };
    // The expected values fit the ID shifted right by the smallest s with 2^s >= n, cut to its low
    // byte. For n = 4, 0x123456 >> 2 = 0x48D15 gives 0x15; 9 and 16 both shift by 4 and give 0x45;
    // 17 shifts by 5 and gives 0xA2. A low byte of 0, as with the ID 0x000100 and n = 1, comes out
    // as 255. The row with n = 0 has to stay last, because its 0x56 is the value remembered below.
    const Case cases[] = {
        {0x123456, 4, 0x15}, {0x000100, 1, 255}, {0x123456, 2, 0x2B}, {0x123456, 8, 0x8A},
        {0x123456, 9, 0x45}, {0x123456, 16, 0x45}, {0x123456, 17, 0xA2}, {0x123456, 0, 0x56},
    };
    for (const auto& c : cases) {
        // Registers 19 to 21 hold the ID from high byte to low; register 22 holds the n of the
        // table.
        k.DrvData.SetBuff[19] = static_cast<int32_t>(c.id >> 16);
        k.DrvData.SetBuff[20] = static_cast<int32_t>((c.id >> 8) & 255);
        k.DrvData.SetBuff[21] = static_cast<int32_t>(c.id & 255);
        k.DrvData.SetBuff[22] = c.n;
        EXPECT_EQ(k.GetDefaultCFGI(), c.cfgi) << std::hex << c.id << " n=" << std::dec << c.n;
    }
    // One unknown byte makes the whole ID unknown, and the kernel then falls back on the value it
    // worked out last.
    k.DrvData.SetBuff[20] = kRegisterUnknown;
    EXPECT_EQ(k.GetDefaultCFGI(), 0x56) << "the last known value while the ID is unknown";
    // The length changes between 4 and 5 in register 6. When the register becomes unknown again,
    // the 47 found last is kept, whereas a kernel that has never known it starts from 45.
    k.DrvData.SetBuff[6] = 4;
    EXPECT_EQ(k.GetMsgMaxLen(), 45);
    k.DrvData.SetBuff[6] = 5;
    EXPECT_EQ(k.GetMsgMaxLen(), 47);
    k.DrvData.SetBuff[6] = kRegisterUnknown;
    EXPECT_EQ(k.GetMsgMaxLen(), 47);
}

TEST(ComKernel, HardwareNamesAndAddresses) {
    KernelRig rig(Kind::Pty);
    TRF868ComKernel& k = *rig.kernel;
    EXPECT_EQ(k.GetPcbHwName(), "?");
    k.DrvData.SetBuff[7] = 0x40;
    EXPECT_EQ(k.GetPcbHwName(), "USB RF Device");
    k.DrvData.SetBuff[7] = 0x80;
    EXPECT_EQ(k.GetPcbHwName(), "BX417");
    k.DrvData.SetBuff[7] = 0xC0;
    EXPECT_EQ(k.GetPcbHwName(), "Special RF device");
    // The address is returned without port and note. An argument of 0 matches whatever interface
    // is set, while an ID that is not this interface's gives an empty string.
    k.SetSetupString("TCP 10.0.0.9:9600,hall");
    EXPECT_EQ(k.GetIPAddress(0), "10.0.0.9");
    EXPECT_EQ(k.GetIPAddress(0x123), "") << "another interface's ID";
    k.SetSetupString("COM 3");
    EXPECT_EQ(k.GetIPAddress(0), "");
    // A numbered port gives its number, a device path gives 1, and a TCP string without a port
    // gives -1.
    EXPECT_EQ(k.GetPort(), 3);
    k.SetSetupString("COM /dev/ttyUSB0 SLOW");
    EXPECT_EQ(k.GetPort(), 1);
    k.SetSetupString("TCP 10.0.0.9");
    EXPECT_EQ(k.GetPort(), -1);
    // Command 10 stops the control answers and 11 allows them again. The flag is plain state of
    // the record and can be switched with no interface open.
    EXPECT_EQ(k.DebugCmd(10, 0), 1);
    EXPECT_TRUE(k.DrvData.DisableControlFrame);
    EXPECT_EQ(k.DebugCmd(11, 0), 1);
    EXPECT_FALSE(k.DrvData.DisableControlFrame);
    EXPECT_EQ(k.DebugCmd(3, 77), 77);
}

TEST(ComKernel, SetCfgByteWaitsUntilTheRegisterIsWritten) {
    KernelRig rig(Kind::Pty);
    TRF868ComKernel& k = *rig.kernel;
    ASSERT_GT(k.Open(false), 0);
    // With true as the last argument the call returns only once the byte is written: no rig.Run
    // stands between it and the look into the simulator's register.
    EXPECT_EQ(k.SetCfgByte(9, 0x5A, true), 1);
    EXPECT_EQ(k.GetCfgByte(9), 0x5A);
    EXPECT_EQ(rig.link.sim.Register(9), 0x5A);
    // Register 24 is out of range: writing is refused and reading gives -1, which no register byte
    // can be.
    EXPECT_EQ(k.SetCfgByte(24, 1, false), -1);
    EXPECT_EQ(k.GetCfgByte(24), -1);
}

// ---- settings and setup strings -----------------------------------------------------

TEST(ComKernelSettings, LoadAndSaveTheSetupSection) {
    KernelRig rig(Kind::Pty);
    TRF868ComKernel& k = *rig.kernel;
    // The empty History1 is skipped on loading and the list closes up, so "COM 3" is read from
    // index 2 and saved under index 1.
    IniFile ini = IniFile::FromText(
        "[Setup]\r\nComDrvSetup=COM /dev/ttyUSB0 SLOW\r\nComDrvSetupHistory0=TCP 10.0.0.9:9600,hall\r\n"
        "ComDrvSetupHistory1=\r\nComDrvSetupHistory2=COM 3\r\nCFGI=17\r\n");
    EXPECT_EQ(k.AppIniLoad(&ini), 1);
    EXPECT_EQ(k.GetSetupString(), "COM /dev/ttyUSB0 SLOW");
    EXPECT_EQ(k.DrvSetupHistory, (std::vector<std::string>{"TCP 10.0.0.9:9600,hall", "COM 3"}));

    IniFile out = IniFile::FromText("[Setup]\r\nCFGI=17\r\n");
    EXPECT_EQ(k.AppIniSave(&out), 1);
    EXPECT_EQ(out.ReadString("Setup", "ComDrvSetup", ""), "COM /dev/ttyUSB0 SLOW");
    EXPECT_EQ(out.ReadString("Setup", "ComDrvSetupHistory0", ""), "TCP 10.0.0.9:9600,hall");
    EXPECT_EQ(out.ReadString("Setup", "ComDrvSetupHistory1", ""), "COM 3");
    // Key 10 is written although only two entries exist. Indexes 0 to 10 are the 11 entries to
    // which the history is limited.
    EXPECT_TRUE(out.ValueExists("Setup", "ComDrvSetupHistory10"));
    EXPECT_EQ(out.ReadInteger("Setup", "CFGI", 0), 17) << "other owners' keys stay";

    // With no ComDrvSetup in the file, the number under ComPort is turned into a setup string.
    IniFile windows = IniFile::FromText("[Setup]\r\nComPort=4\r\n");
    k.AppIniLoad(&windows);
    EXPECT_EQ(k.GetSetupString(), "COM 4");
    // Loading an empty section resets the kernel rather than keeping the old values: the history
    // is emptied and the string becomes "COM 99", which opens nothing in this rig.
    IniFile empty = IniFile::FromText("");
    k.AppIniLoad(&empty);
    EXPECT_EQ(k.GetSetupString(), "COM 99");
    EXPECT_TRUE(k.DrvSetupHistory.empty());
    EXPECT_EQ(k.AppIniLoad(nullptr), 0);
}

TEST(ComKernelSettings, SetupHistoryKeepsAsManyEntriesAsTheSettingsSave) {
    KernelRig rig(Kind::Pty);
    TRF868ComKernel& k = *rig.kernel;
    // Each change puts the string being replaced into the history, not the new one. After i = 39
    // that string is current and the newest entry is the one ending in .38.
    for (int i = 0; i < 40; ++i) k.ChangeSetupString("TCP 10.0.0." + std::to_string(i) + ":9600", false, false);
    ASSERT_EQ(k.DrvSetupHistory.size(), 11u);
    EXPECT_EQ(k.DrvSetupHistory.front(), "TCP 10.0.0.38:9600") << "newest first";
    // Passing true puts the current string in front. The list is already full, so its oldest entry
    // has to make room and the size stays 11.
    k.GetDrvSetupHistory(true, -1);
    EXPECT_EQ(k.DrvSetupHistory.size(), 11u);
    EXPECT_EQ(k.DrvSetupHistory.front(), "TCP 10.0.0.39:9600");
}

TEST(ComKernelSettings, JoinsTheSettingsPasses) {
    KernelRig rig(Kind::Pty);
    TRF868ComKernel& k = *rig.kernel;
    IniFile ini = IniFile::FromText("[Setup]\r\nComDrvSetup=TCP 10.0.0.17\r\n");
    const TSettingsParticipant p = ComKernelSettingsParticipant(k);
    EXPECT_EQ(p.name, "Setup");
    p.load(ini);
    EXPECT_EQ(k.GetSetupString(), "TCP 10.0.0.17");
    // Changed between load and save, so the participant must work on the live kernel and not on a
    // copy of its settings.
    k.SetSetupString("COM 5");
    p.save(ini);
    EXPECT_EQ(ini.ReadString("Setup", "ComDrvSetup", ""), "COM 5");
}

TEST(ComKernelSettings, HistoryKeepsOneCopyNewestFirstAsCommaText) {
    KernelRig rig(Kind::Pty);
    TRF868ComKernel& k = *rig.kernel;
    // The current string is already third in the list; it must move to the front without leaving a
    // second copy behind.
    k.DrvSetupHistory = {"COM 3", "TCP 10.0.0.9:9600,hall", "COM /dev/ttyUSB0"};
    k.SetSetupString("COM /dev/ttyUSB0");
    // Index -1 asks for the whole list as one text. Entries are quoted here because they contain
    // spaces or commas; a single entry, as below, comes back bare, and an index past the end gives
    // an empty string.
    EXPECT_EQ(k.GetDrvSetupHistory(true, -1), "\"COM /dev/ttyUSB0\",\"COM 3\",\"TCP 10.0.0.9:9600,hall\"");
    EXPECT_EQ(k.GetDrvSetupHistory(false, 1), "COM 3");
    EXPECT_EQ(k.GetDrvSetupHistory(false, 7), "");
    // Quotes inside an entry are doubled, and an empty last entry leaves just the comma before it.
    EXPECT_EQ(CommaText({"a", "say \"hi\"", ""}), "a,\"say \"\"hi\"\"\",");
}

TEST(ComKernelSettings, ChangeSetupStringAsksOnlyForANewStringAndClosesTheInterface) {
    KernelRig rig(Kind::Pty);
    TRF868ComKernel& k = *rig.kernel;
    const std::string pty = rig.link.SetupString();
    ASSERT_GT(k.Open(false), 0);
    // Choosing the string already set asks nothing and keeps it, yet still closes the open
    // interface.
    EXPECT_EQ(k.ChangeSetupString(pty, true, false), 0);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    EXPECT_FALSE(k.Opened());
    EXPECT_EQ(k.GetSetupString(), pty);

    // The refused question leaves the string as it was. The count of shown messages includes all
    // earlier ones, so 1 also confirms that the first call asked nothing.
    TestCtx().messages->answers = {mrNo};
    k.ChangeSetupString("COM 7", true, false);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(k.GetSetupString(), pty);

    TestCtx().messages->answers = {mrYes};
    k.ChangeSetupString("COM 7", true, false);
    EXPECT_EQ(k.GetSetupString(), "COM 7");
    EXPECT_EQ(k.DrvSetupHistory.front(), pty);

    // With true as the last argument the new string is only noted in NewDrvSetupRq and the current
    // one stays. An empty string afterwards withdraws the request.
    k.ChangeSetupString("COM 8", false, true);
    EXPECT_EQ(k.GetSetupString(), "COM 7");
    EXPECT_EQ(k.NewDrvSetupRq, "COM 8");
    EXPECT_EQ(k.ChangeSetupString("", true, false), 0);
    EXPECT_EQ(k.NewDrvSetupRq, "");
}

// Stands in for the user at the setup window. It first copies what the kernel offered, so that a
// test can check the prefilled values, then writes its prepared answer over the entry fields but
// leaves the history as offered. It does so whatever the result, which lets the cancel test show
// that the kernel ignores the fields then.
class FakeSetupWindow final : public IComSetupWindow {
public:
    FakeSetupWindow(TComSetupChoice answer, int result, TComSetupChoice& seen)
        : answer_(std::move(answer)), result_(result), seen_(seen) {}
    int Execute(TRF868ComKernel&, TComSetupChoice& choice) override {
        seen_ = choice;
        TComSetupChoice a = answer_;
        choice.local = a.local;
        choice.portEntry = a.portEntry;
        choice.address = a.address;
        choice.port = a.port;
        choice.note = a.note;
        choice.cfgi = a.cfgi;
        choice.autoCfgi = a.autoCfgi;
        return result_;
    }

private:
    TComSetupChoice answer_;
    int result_;
    TComSetupChoice& seen_;
};

TEST(ComKernelSettings, SetupWindowChoiceBecomesTheSetupString) {
    struct Case {
        bool local;
        const char* entry;
        const char* address;
        const char* port;
        const char* note;
        const char* setup;
    };
    const Case cases[] = {
        {true, "COM 12 - Lock", "", "", "", "COM 12"},
        {true, "COM 3 - RF868 USB interface (ID: $123456)", "", "", "", "COM 3"},
        {true, "COM /dev/ttyUSB0 - ?", "", "", "", "COM /dev/ttyUSB0"},
        {true, "COM ??", "", "", "", "COM "},
        {false, "", "10.0.0.9", "9600", "hall", "TCP 10.0.0.9:9600,hall"},
        {false, "", "10.0.0.9", "9500", "", "TCP 10.0.0.9:9500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        KernelRig rig(Kind::Pty);
        TRF868ComKernel& k = *rig.kernel;
        k.SetSetupString("COM 1");
        TComSetupChoice answer;
        answer.local = c.local;
        answer.portEntry = c.entry;
        answer.address = c.address;
        answer.port = c.port;
        answer.note = c.note;
        answer.cfgi = 20;
        TComSetupChoice seen;
        k.SetSetupWindow(std::make_unique<FakeSetupWindow>(answer, mrOk, seen));
        // A negative CFGI stands for the automatic choice: the window is offered 7 with autoCfgi
        // set, and the plain 20 it answers comes back positive.
        int32_t cfgi = -7;
        EXPECT_EQ(k.Setup(cfgi), 1);
        EXPECT_EQ(seen.cfgi, 7);
        EXPECT_TRUE(seen.autoCfgi);
        EXPECT_EQ(seen.history, std::vector<std::string>{"COM 1"});
        EXPECT_EQ(cfgi, 20);
        EXPECT_EQ(k.GetSetupString(), c.setup);
        EXPECT_EQ(k.DrvSetupHistory.front(), c.setup);
    }
}

TEST(ComKernelSettings, SetupWindowCancelAndOutOfRangeCfgi) {
    KernelRig rig(Kind::Pty);
    TRF868ComKernel& k = *rig.kernel;
    k.SetSetupString("COM 1");
    TComSetupChoice answer;
    answer.portEntry = "COM 2 - ?";
    answer.cfgi = 0;
    answer.autoCfgi = true;
    TComSetupChoice seen;
    k.SetSetupWindow(std::make_unique<FakeSetupWindow>(answer, mrCancel, seen));
    int32_t cfgi = 5;
    // A cancelled window returns 2 and must leave both the caller's cfgi and the setup string
    // untouched, although the fake has filled in other values.
    EXPECT_EQ(k.Setup(cfgi), 2);
    EXPECT_EQ(cfgi, 5);
    EXPECT_EQ(k.GetSetupString(), "COM 1");

    k.SetSetupWindow(std::make_unique<FakeSetupWindow>(answer, mrOk, seen));
    EXPECT_EQ(k.Setup(cfgi), 1);
    // The answer is automatic with a CFGI of 0, which is out of range. The kernel replaces it by a
    // value from 1 to 254 and returns it negated to keep the automatic mark.
    EXPECT_LE(cfgi, -1);
    EXPECT_GE(cfgi, -254);
    EXPECT_EQ(k.GetSetupString(), "COM 2");
}

}  // namespace

namespace {

struct OnItsThreadCase {
    Kind kind;
    // The debug command that stops the program's control answers: the transceiver then
    // waits for none in vain, sends its frame again and goes on, so opening never hangs on
    // an answer the program dropped (one not written within 40 ms on a busy machine).
    bool controlAnswersOff;
    // GoogleTest finds this function through the argument's type and uses it to name the parameter
    // in its messages; without it the struct would be printed as raw bytes.
    friend void PrintTo(const OnItsThreadCase& c, std::ostream* os) {
        *os << (c.kind == Kind::Pty ? "pty" : "tcp") << (c.controlAnswersOff ? ", control answers off" : "");
    }
};

// Nothing steps the driver here: it runs on its own thread, so these tests check outcomes and a
// generous time limit instead of exact ticks.
class KernelOnItsThread : public testing::TestWithParam<OnItsThreadCase> {};

TEST_P(KernelOnItsThread, OpensAndClosesWithTheRealDriverThreadAndClock) {
    RealTimeContext realTime;

    TransceiverLink link(GetParam().kind);
    ASSERT_TRUE(link.Valid());
    link.sim.SetIdentity(8, 0x40, 0x0A0B0C);
    // The simulated transceiver must answer from a thread of its own, since this test blocks
    // inside Open and has no rig to run it in between.
    link.StartBackground();
    {
        // The inner block ends the kernel's life before StopBackground, so the transceiver still
        // answers while the interface is being closed.
        TRF868ComKernel kernel;
        realTime.pump->kernel = &kernel;
        kernel.SetSetupString(link.SetupString());
        if (GetParam().controlAnswersOff) {
            // Given before Open, because the transceiver already expects control answers to the
            // frames of the opening.
            EXPECT_EQ(kernel.DebugCmd(10, 0), 1);
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_GT(kernel.Open(false), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_TRUE(kernel.Opened());
        EXPECT_EQ(kernel.GetDeviceID(), 0x0A0B0C);
        if (GetParam().controlAnswersOff) {
            EXPECT_EQ(link.sim.ProgramControls(), "") << "the program answered nothing";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(kernel.Close(), 0);
        EXPECT_FALSE(kernel.Opened());
        // The pump keeps a plain pointer, which must be cleared before the kernel goes out of
        // scope at the end of this block.
        realTime.pump->kernel = nullptr;
    }
    link.StopBackground();
}

INSTANTIATE_TEST_SUITE_P(PtyAndTcp, KernelOnItsThread,
                         testing::Values(OnItsThreadCase{Kind::Pty, false}, OnItsThreadCase{Kind::Tcp, false},
                                         OnItsThreadCase{Kind::Pty, true}),
                         [](const auto& info) {
                             // The std::string is needed because two character pointers cannot be
                             // joined with +. The names must differ between cases, hence the
                             // suffix that separates "Pty" from "PtyWithoutControlAnswers".
                             return std::string(info.param.kind == Kind::Pty ? "Pty" : "Tcp") +
                                    (info.param.controlAnswersOff ? "WithoutControlAnswers" : "");
                         });

}  // namespace

}  // namespace VORNA_UNITY_ID
