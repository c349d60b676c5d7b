/*
 * Runs the driver thread in two ways. With Start::Manual the test calls RunCycle itself and
 * compares state codes, locks and sleep times exactly. With the live fixture the thread and the
 * simulator run on their own while the test sleeps for real in the pump hook. Either way a driver
 * is requested first, locked by a cycle of the thread, and unlocked there again when it is cleared
 * or the thread is terminated.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/radio/driver_rig.h"

namespace VORNA_UNITY_ID {

namespace {

// A driver whose lock fails, or whose sleep step asks for no sleep at all.
class OddDriver final : public TRF868ComDrv {
public:
    OddDriver(TRF868ComDrvData* data, bool failLock) : TRF868ComDrv(data, 0), failLock_(failLock) {}
    // With failLock_ set it throws before the base class runs, so the base lock is not reached.
    void DrvLock() override {
        if (failLock_) throw std::runtime_error("no port");
        TRF868ComDrv::DrvLock();
    }
    uint32_t DrvSleepProcess(uint32_t) override { return 0; }
    void DrvWakeUpProcess(uint32_t lastSleepTime) override {
        TRF868ComDrv::DrvWakeUpProcess(lastSleepTime);
        wakeUps.push_back(lastSleepTime);
    }
    std::vector<uint32_t> wakeUps;

private:
    bool failLock_;
};

TEST(DriverThreadCycles, ChangesDriversOnTheThreadAndSleepsAsTold) {
    TRF868ComDrvData data;
    OddDriver drv(&data, false);
    TRF868ComDrvThread thread(TRF868ComDrvThread::Start::Manual);
    EXPECT_EQ(thread.GetThreadState(), 0);
    EXPECT_EQ(thread.RunCycle(), 50u);  // idle
    EXPECT_EQ(thread.GetThreadState(), 1);
    // Set directly because SetDriver would wait for the change, and no pump hook runs cycles here.
    thread.NewActiveDriver = &drv;
    EXPECT_TRUE(thread.IsActive());
    EXPECT_EQ(thread.RunCycle(), 1u);  // a sleep of 0 is raised to 1 ms
    EXPECT_EQ(thread.RunCycle(), 1u);
    EXPECT_EQ(thread.GetThreadState(), 3);
    EXPECT_TRUE(drv.FThreadLock);
    // Each wake-up gets the sleep of the cycle before; the first after the change gets 0 and not
    // the idle 50.
    EXPECT_EQ(drv.wakeUps, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(data.LockTime, 1u);
    EXPECT_EQ(thread.ThreadStep & 0xFF, 0xFFu);
    // The bits above the low byte count the three cycles run so far.
    EXPECT_EQ(thread.ThreadStep >> 8, 3u);
    thread.Terminate();
    EXPECT_EQ(thread.GetActiveDriver(), nullptr);
    EXPECT_EQ(thread.GetThreadState(), -1);
    // The getters already report the end after Terminate; the unlocking itself is done by this
    // further cycle.
    thread.RunCycle();
    EXPECT_FALSE(drv.FThreadLock);
    EXPECT_EQ(thread.ActiveDriver.load(), nullptr);
}

TEST(DriverThreadCycles, DriverWhoseLockFailsIsNotMadeActive) {
    TRF868ComDrvData data;
    OddDriver drv(&data, true);
    TRF868ComDrvThread thread(TRF868ComDrvThread::Start::Manual);
    TestCtx().pump->onPump = [&](uint32_t) { thread.RunCycle(); };
    EXPECT_FALSE(thread.SetDriver(&drv));
    EXPECT_EQ(TestCtx().pump->pumped, 1000u);
    EXPECT_EQ(thread.ActiveDriver.load(), nullptr);
    EXPECT_EQ(thread.NewActiveDriver.load(), &drv);  // the request stays
    EXPECT_TRUE(thread.ClearDriver());
    // The hook refers to the local thread, so it must go before that does.
    TestCtx().pump->onPump = nullptr;
}

// The real thread: waiting in the core sleeps the test thread for real, and the simulator
// answers from its own thread.
class DriverThreadLive : public testing::Test {
protected:
    void SetUp() override {
        TestCtx().pump->onPump = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        drv.Init(0xFFFF);
        data.DrvSetupString = "SIM 1";
        sim.StartBackground();
    }
    void TearDown() override {
        // ClearDriver waits through the pump hook, so the hook is removed last. The simulator
        // keeps answering until the thread has ended.
        thread.ClearDriver();
        thread.WaitFor();
        sim.StopBackground();
        TestCtx().pump->onPump = nullptr;
    }
    TRF868ComDrvData data;
    ByteChannel channel;
    ChannelComDrv drv{&data, channel};
    TransceiverSim sim{channel};
    // Declared last so that it is destroyed first, before the driver and data it works on.
    TRF868ComDrvThread thread;
};

TEST_F(DriverThreadLive, ExchangesHundredsOfFramesWithoutLoss) {
    ASSERT_TRUE(thread.SetDriver(&drv));
    ASSERT_EQ(drv.Open(true), 1);
    constexpr int kFrames = 300;
    std::vector<std::string> toSend, toReceive;
    for (int i = 0; i < kFrames; ++i) {
        // Number 258 gives 01025A here and C00201 below. No two neighbours are equal, which the
        // removal of repeats at the end relies on.
        toSend.push_back(HexByte(static_cast<uint32_t>(i >> 8)) + HexByte(static_cast<uint32_t>(i)) + "5A");
        toReceive.push_back("C0" + HexByte(static_cast<uint32_t>(i)) + HexByte(static_cast<uint32_t>(i >> 8)));
    }
    size_t sent = 0, radioSent = 0;
    std::vector<std::string> received;
    // A lost frame ends in a failed comparison after 60 seconds and not in an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((sent < toSend.size() || received.size() < toReceive.size()) &&
           std::chrono::steady_clock::now() < deadline) {
        if (sent < toSend.size() && drv.SendingState(2) == 1 &&
            drv.SendPacket(2, toSend[sent], 0, static_cast<int32_t>(sent)) == 1)
            ++sent;
        // Radio traffic is not acknowledged outside sniffer mode: keep a few in flight.
        while (radioSent < toReceive.size() && radioSent < received.size() + 4)
            sim.SendRadioFrame(toReceive[radioSent++], 0x40, 0x20, 1);
        std::string msg;
        uint32_t time = 0;
        // Cuts off the three bytes that follow the payload, keeping its 6 digits.
        for (int i = 0; i < 5 && drv.GetPacket(kRadioSlot, msg, time) > 0; ++i) received.push_back(msg.substr(0, 6));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(received, toReceive);
    // Wait for the last frame to be acknowledged.
    for (int i = 0; i < 1000 && drv.SendingState(2) != 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<std::string> written = sim.ProgramPayloads('M');
    // A frame written again after a late acknowledgement is no loss; drop such repeats.
    written.erase(std::unique(written.begin(), written.end()), written.end());
    EXPECT_EQ(written, toSend);
    // Each radio frame adds 1 to the time, so 300 frames add up to 300.
    EXPECT_EQ(drv.GetSniffTime(), static_cast<uint32_t>(kFrames));
}

TEST_F(DriverThreadLive, ClearDriverUnlocksOnTheThread) {
    ASSERT_TRUE(thread.SetDriver(&drv));
    EXPECT_EQ(thread.GetThreadState(), 3);
    ASSERT_EQ(drv.Open(true), 1);
    EXPECT_TRUE(thread.ClearDriver());
    // Clearing also closes the open driver and leaves the thread running idle; it has ended only
    // after WaitFor.
    EXPECT_EQ(thread.GetThreadState(), 1);
    EXPECT_FALSE(drv.FThreadLock);
    EXPECT_EQ(drv.DrvState(), dstClosed);
    thread.WaitFor();
    EXPECT_EQ(thread.GetThreadState(), -2);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
