#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/radio/real_time_rig.h"
#include "tests/core/radio/session_rig.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

// The transceiver taken away in the middle of a command session and brought back: a USB
// stick pulled out (its pseudo-terminal closed) and plugged in again, where it appears as a
// new pseudo-terminal under the same path (the setup string names a symbolic link that is
// pointed at it); a network interface that drops the connection in the middle of a frame and
// whose listener comes back on the same port, and one that closes its connection while its
// listener stays. Time runs on the manual clock, within a wall-clock deadline.

namespace {

using Kind = TransceiverLink::Kind;
using Status = std::pair<TDRVSTATE, int32_t>;

// Each test runs up to a minute on the session's clock, in a few seconds of real time.
constexpr auto kWallDeadline = std::chrono::seconds(20);

// The symbolic link the setup string names, pointed at the link's pseudo-terminal.
void PointLinkAtThePty(const std::string& linkPath, const TransceiverLink& link) {
    std::error_code ec;
    std::filesystem::remove(linkPath, ec);
    std::filesystem::create_symlink(link.SetupString().substr(4), linkPath);
}

struct UnplugRig {
    explicit UnplugRig(Kind kind) : t(kind), kind_(kind) {
        // Each new connection and each new pseudo-terminal starts the simulator on a fresh line.
        t.rig.link.freshLineOnConnect = true;
        if (kind_ == Kind::Pty) {
            PointLinkAtThePty(linkPath, t.rig.link);
            t.rig.kernel->SetSetupString("COM " + linkPath);
        }
        t.rig.kernel->OnStatus = [this](TRF868ComKernel&, TDRVSTATE s, int32_t e) {
            statuses.emplace_back(s, e);
            // On the driver's clock, which the monitor measures the silence by.
            statusTimes.push_back(t.rig.kernel->DrvData.LockTime);
        };
    }
    ~UnplugRig() {
        EXPECT_LT(std::chrono::steady_clock::now() - wallStart, kWallDeadline) << "wall-clock deadline";
    }

    // A session with the device: logged in and kept alive once.
    bool InSession() {
        return t.Open() && t.kernel->Login(&t.element, false) == 1 &&
               RunUntil([&] { return t.device.session.log.size() == 2; }, 30000);
    }

    void Unplug() {
        statuses.clear();
        statusTimes.clear();
        t.rig.link.Unplug();
    }
    bool Plug() {
        if (!t.rig.link.Plug()) return false;
        if (kind_ == Kind::Pty) PointLinkAtThePty(linkPath, t.rig.link);
        return true;
    }

    // Runs the session's clock until `done` (false after `limitMs` or past the deadline).
    template <typename Pred>
    bool RunUntil(Pred done, int limitMs) {
        t.RunUntil([&] { return done() || std::chrono::steady_clock::now() - wallStart > kWallDeadline; }, limitMs);
        return done();
    }
    bool Reported(Status s) const { return std::find(statuses.begin(), statuses.end(), s) != statuses.end(); }
    int32_t DriverState() const { return t.rig.kernel->DrvData.DrvState.load(); }

    TempFolder tmp;
    const std::string linkPath = tmp / "ttyRF868";
    SessionRig t;
    std::vector<Status> statuses;
    std::vector<uint32_t> statusTimes;

private:
    Kind kind_;
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
};

TEST(TransceiverUnplug, StickBackWithinTheReopenPauseIsReopenedByTheDriverAndTheSessionGoesOn) {
    UnplugRig u(Kind::Pty);
    ASSERT_TRUE(u.InSession());
    u.t.rig.link.SendRaw(":*0B90");  // pulled in the middle of a frame
    u.Unplug();
    // Writes fail, slot 1 goes unanswered, and the driver closes the port to open it again
    // after its pause; the stick is back by then, under the same path.
    ASSERT_TRUE(u.RunUntil([&] { return u.t.rig.kernel->DrvData.GoReopen.load(); }, 10000));
    u.t.rig.link.ClearRecords();
    ASSERT_TRUE(u.Plug());
    ASSERT_TRUE(u.RunUntil([&] { return u.DriverState() == dstOpened && !u.t.rig.kernel->DrvData.GoReopen; }, 2000));
    EXPECT_TRUE(u.statuses.empty()) << "a reopen by the driver is not reported";
    EXPECT_EQ(u.t.rig.kernel->Reopens(), 1u) << "but counted, for the window to tell";
    const std::vector<std::string> registerFrames = u.t.rig.link.sim.ProgramPayloads('S');
    ASSERT_FALSE(registerFrames.empty());
    EXPECT_EQ(registerFrames.front(), "06") << "identified afresh on the new port";

    const size_t before = u.t.device.session.log.size();
    ASSERT_TRUE(u.RunUntil([&] { return u.t.device.session.log.size() > before + 1; }, 30000));
    EXPECT_EQ(u.t.device.session.log.back(), "keep-alive");
    EXPECT_EQ(u.t.kernel->LoginState, lsConnect);
    EXPECT_EQ(u.t.element.CMDIState, stCMDIConnect);
    EXPECT_TRUE(u.t.rig.kernel->Opened());
}

TEST(TransceiverUnplug, StickPulledForLongEndsInConnectionLostAndConnectsOnceItIsBack) {
    UnplugRig u(Kind::Pty);
    ASSERT_TRUE(u.InSession());
    u.t.rig.link.SendRaw(":*0B90");
    u.Unplug();
    // The driver's one reopen finds no port: the connection is lost (-5), and the session
    // with it.
    ASSERT_TRUE(u.RunUntil([&] { return u.Reported({dstError, -5}); }, 10000));
    ASSERT_TRUE(u.RunUntil([&] { return u.t.kernel->LoginState == lsDisconnect; }, 30000));
    EXPECT_EQ(u.t.element.CMDIState, stCMDILost);
    // The monitor reopens only an open interface: the state stays over its 16-32 s.
    u.t.Run(34000);
    EXPECT_EQ(u.statuses, std::vector<Status>{Status(dstError, -5)});
    EXPECT_FALSE(u.t.rig.kernel->Opened());

    // The stick is back under the same path: connecting (as the main window does) opens it.
    ASSERT_TRUE(u.Plug());
    EXPECT_GT(u.t.rig.kernel->Open(false), 0);
    EXPECT_EQ(u.statuses.back(), Status(dstOpened, 0));
    EXPECT_EQ(u.t.rig.kernel->Reopens(), 0u) << "a reopen that failed and a Connect are no reopens";
    ASSERT_EQ(u.t.kernel->Login(&u.t.element, false), 1);
    const size_t before = u.t.device.session.log.size();
    ASSERT_TRUE(u.RunUntil([&] { return u.t.device.session.log.size() >= before + 2; }, 30000));
    EXPECT_EQ(std::vector<std::string>(u.t.device.session.log.begin() + static_cast<long>(before),
                                       u.t.device.session.log.end()),
              (std::vector<std::string>{"login", "keep-alive"}));
    EXPECT_EQ(u.t.element.CMDIState, stCMDIConnect);
}

TEST(TransceiverUnplug, PeerClosingIsReopenedAtOnceByTheDriverAndTheSessionGoesOn) {
    UnplugRig u(Kind::Tcp);
    ASSERT_TRUE(u.InSession());
    u.statuses.clear();
    u.t.rig.link.CloseConnection();  // the peer closes; its listener stays
    ASSERT_TRUE(u.RunUntil([&] { return u.t.rig.link.Connections() == 2 && u.DriverState() == dstOpened; }, 1000))
        << "noticed at once, not after the pipe's keep-alive";
    EXPECT_TRUE(u.statuses.empty()) << "a reopen by the driver is not reported";
    EXPECT_EQ(u.t.rig.kernel->Reopens(), 1u) << "but counted, for the window to tell";
    const size_t before = u.t.device.session.log.size();
    ASSERT_TRUE(u.RunUntil([&] { return u.t.device.session.log.size() > before + 1; }, 30000));
    EXPECT_EQ(u.t.device.session.log.back(), "keep-alive");
    EXPECT_EQ(u.t.element.CMDIState, stCMDIConnect);
}

TEST(TransceiverUnplug, PeerDroppingMidFrameEndsInConnectionLostAtOnceAndConnectsOnceTheListenerIsBack) {
    UnplugRig u(Kind::Tcp);
    ASSERT_TRUE(u.InSession());
    const uint32_t dropped = u.t.rig.kernel->DrvData.LockTime;
    u.t.rig.link.SendRaw(":*0B90");  // the connection drops in the middle of a frame
    u.Unplug();
    // The driver notices at once; its one reopen, after its pause of a second, finds no listener:
    // the connection is lost (-5), not after the pipe's answer time-out or the monitor's 16-32 s.
    ASSERT_TRUE(u.RunUntil([&] { return u.Reported({dstError, -5}); }, 2000));
    EXPECT_LE(u.statusTimes.front() - dropped, 1500u) << "noticed at once, given up after the driver's 1 s pause";
    ASSERT_TRUE(u.RunUntil([&] { return u.t.kernel->LoginState == lsDisconnect; }, 30000));
    EXPECT_EQ(u.t.element.CMDIState, stCMDILost);

    // The listener is back on the same port: connecting (as the main window does) opens it.
    ASSERT_TRUE(u.Plug());
    EXPECT_GT(u.t.rig.kernel->Open(false), 0);
    EXPECT_EQ(u.statuses.back(), Status(dstOpened, 0));
    EXPECT_EQ(u.t.rig.link.Connections(), 2);
    ASSERT_EQ(u.t.kernel->Login(&u.t.element, false), 1);
    const size_t before = u.t.device.session.log.size();
    ASSERT_TRUE(u.RunUntil([&] { return u.t.device.session.log.size() >= before + 2; }, 30000));
    EXPECT_EQ(u.t.element.CMDIState, stCMDIConnect);
}

// The same faults with the real driver thread, the real clock and the simulator on a thread
// of its own. The monitor looks every second instead of every 4 s, so that a test that waited
// for it would still end in time; the driver notices a lost port or connection, and gives it up
// after its one reopen, before the monitor's 4 to 8 s of silence.
class TransceiverUnplugOnItsThread : public testing::TestWithParam<Kind> {};

TEST_P(TransceiverUnplugOnItsThread, PulledAndBackWithTheRealDriverThread) {
    RealTimeContext realTime;
    const auto wallStart = std::chrono::steady_clock::now();
    const auto deadline = wallStart + std::chrono::seconds(10);

    TempFolder tmp;
    const std::string linkPath = tmp / "ttyRF868";
    TransceiverLink link(GetParam());
    ASSERT_TRUE(link.Valid());
    link.sim.SetIdentity(8, 0x40, 0x0A0B0C);
    if (GetParam() == Kind::Pty) PointLinkAtThePty(linkPath, link);
    link.StartBackground();
    {
        TRF868ComKernel kernel;
        realTime.pump->kernel = &kernel;
        kernel.MonitorPeriod = 1000;
        kernel.SetSetupString(GetParam() == Kind::Pty ? "COM " + linkPath : link.SetupString());
        std::vector<Status> statuses;
        kernel.OnStatus = [&](TRF868ComKernel&, TDRVSTATE s, int32_t e) { statuses.emplace_back(s, e); };
        const auto waitFor = [&](auto done) {
            while (!done() && std::chrono::steady_clock::now() < deadline) realTime.pump->PumpFor(10);
            return done();
        };
        const auto reported = [&](Status s) { return std::find(statuses.begin(), statuses.end(), s) != statuses.end(); };

        ASSERT_GT(kernel.Open(false), 0);
        ASSERT_TRUE(waitFor([&] { return kernel.GetDeviceID() == 0x0A0B0C; }));
        link.SendRaw(":*0B90");
        link.Unplug();
        statuses.clear();
        // Noticed at once; the driver's one reopen finds no port or listener: connecting again
        // once the interface is back.
        ASSERT_TRUE(waitFor([&] { return reported({dstError, -5}); })) << ::testing::PrintToString(statuses);
        ASSERT_TRUE(link.Plug());
        if (GetParam() == Kind::Pty) PointLinkAtThePty(linkPath, link);
        EXPECT_GT(kernel.Open(false), 0);
        if (GetParam() == Kind::Tcp) {
            EXPECT_EQ(link.Connections(), 2);
        }
        // Opened again means identified again: the open reads every register afresh.
        EXPECT_TRUE(kernel.Opened());
        EXPECT_EQ(kernel.GetDeviceID(), 0x0A0B0C);
        EXPECT_EQ(kernel.Close(), 0);
        realTime.pump->kernel = nullptr;
    }
    link.StopBackground();
    EXPECT_LT(std::chrono::steady_clock::now(), deadline) << "wall-clock deadline";
}

INSTANTIATE_TEST_SUITE_P(PtyAndTcp, TransceiverUnplugOnItsThread, testing::Values(Kind::Pty, Kind::Tcp),
                         [](const auto& info) { return info.param == Kind::Pty ? "Pty" : "Tcp"; });

}  // namespace

}  // namespace VORNA_UNITY_ID
