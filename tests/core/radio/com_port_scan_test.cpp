/*
 * Runs the COM port scan against simulated transceivers on pseudo-terminals and compares the text
 * it puts on each entry, the entry it selects and the order of its progress calls. Most tests use
 * a rig that hands the scan a kernel with a hand-run driver thread: when the scan waits, the
 * context's pump hook runs driver cycles, advances the manual clock and lets the simulators
 * answer, so timeouts pass in simulated time. One test uses the scan's own kernel in real time to
 * see that its thread ends. The last one checks the text helpers directly.
 */
#include "core/radio/com_port_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/app/device_services.h"
#include "core/model/program_context.h"
#include "core/platform/serial_port.h"
#include "core/radio/com_kernel.h"
#include "tests/core/radio/real_time_rig.h"
#include "tests/sim/pty_pair.h"
#include "tests/sim/transceiver_link.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Kind = TransceiverLink::Kind;

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the subtraction is unsigned: a text shorter than the tail
    // would wrap to a huge offset and make compare throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Transceivers on pseudo-terminals and the scan's temporary kernels, whose driver thread is
// run by hand: waiting in a kernel runs 5 ms driver cycles on the manual clock and pumps
// every simulator.
class ScanRig {
public:
    ScanRig() {
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        // The hook captures this, so the rig must stay at one address while it is installed, and
        // the destructor has to take it out before the rig's members are gone.
        TestCtx().pump->onPump = [this](uint32_t ms) { Run(ms); };
    }
    ~ScanRig() { TestCtx().pump->onPump = nullptr; }

    TransceiverLink& AddTransceiver(uint32_t deviceId) {
        // Each link is held through its own allocation, so the references returned to the tests
        // stay valid when the vector grows with the next transceiver.
        links_.push_back(std::make_unique<TransceiverLink>(Kind::Pty));
        links_.back()->sim.SetIdentity(8, 0x40, deviceId);
        return *links_.back();
    }
    // Builds the entry of a port not scanned yet. The scan puts its result text where the question
    // mark stands.
    static std::string Entry(const std::string& setupString) { return setupString + " - ?"; }

    // The kernel takes ownership of the driver thread and the scan takes the kernel; the rig keeps
    // plain pointers to both so that Cycle can run them. The lambda captures the rig, which must
    // therefore outlive the scan.
    TComPortScan::KernelFactory Factory() {
        return [this] {
            auto manual = std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual);
            // Set before the kernel is built, while kernel_ is still null: a wait inside the
            // kernel's constructor would already run driver cycles but no timer tick on a
            // half-built kernel.
            thread_ = manual.get();
            kernel_ = nullptr;  // the one of an earlier scan is gone
            auto kernel = std::make_unique<TRF868ComKernel>(std::move(manual));
            kernel_ = kernel.get();
            ++kernelsMade;
            return kernel;
        };
    }
    int kernelsMade = 0;

private:
    void Run(uint32_t ms) {
        // A wait shorter than 5 ms still runs one cycle; otherwise a loop waiting in tiny steps
        // would never move the clock. A wait of 20 ms gives 4 cycles.
        for (uint32_t i = 0; i < std::max<uint32_t>(1, ms / 5); ++i) Cycle();
    }
    // One step of simulated time: driver first, then the simulators, then the kernel's timer.
    // Before a factory has made a driver there is nothing to run, and only the clock moves.
    void Cycle() {
        if (!thread_) {
            TestCtx().clock->Advance(5);
            return;
        }
        const uint32_t slept = thread_->RunCycle();
        TestCtx().clock->Advance(slept);
        size_t answered = 0;
        for (auto& link : links_) answered += link->Pump(2);
        // The only real delay, taken just when a simulator answered, so that the bytes can pass
        // through the pseudo-terminal before the next driver cycle looks for them.
        if (answered > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        sinceTick_ += slept;
        // The kernel's timer fires once at least 10 ms of simulated time have gathered, which is
        // every second cycle when the driver sleeps 5 ms.
        if (kernel_ && sinceTick_ >= 10) {
            sinceTick_ = 0;
            kernel_->AutomatTimerTimer();
        }
    }

    std::vector<std::unique_ptr<TransceiverLink>> links_;
    TRF868ComDrvThread* thread_ = nullptr;
    TRF868ComKernel* kernel_ = nullptr;
    uint32_t sinceTick_ = 0;
};

TEST(ComPortScan, EachPortGetsItsResultAndTheCompatibleTransceiverIsSelected) {
    ScanRig rig;
    TransceiverLink& compatible = rig.AddTransceiver(0x0A0B0C);
    // This ID differs from the compatible one in a single bit, 0x008000, and that is enough for
    // the scan to refuse the device.
    TransceiverLink& foreign = rig.AddTransceiver(0x0A8B0C);
    TransceiverLink& held = rig.AddTransceiver(0x0A0B0D);
    PtyPair silent;
    ASSERT_TRUE(compatible.Valid() && foreign.Valid() && held.Valid() && silent.Valid());
    // Another opener (a second copy of the program) holds this port through the serial layer.
    TSerial holder(held.SetupString().substr(4), 57600);

    const std::vector<std::string> ports = {compatible.SetupString(), foreign.SetupString(),
                                            "COM " + silent.SlavePath(), held.SetupString()};
    std::vector<std::string> entries;
    // The leftover text after the question mark must be gone by the first progress call, which
    // comes with index -1 before any port is tried.
    for (const std::string& port : ports) entries.push_back(ScanRig::Entry(port) + " old result");
    std::vector<int> progress;
    std::vector<uint32_t> doneAt;
    TComPortScan scan(rig.Factory());
    scan.OnProgress = [&](const std::vector<std::string>& shown, int index) {
        if (index < 0) {
            for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], ScanRig::Entry(ports[i]));
        }
        progress.push_back(index);
        doneAt.push_back(TestCtx().clock->TickMs());
    };
    // A value none of the simulators has, so that the last check would notice if the scan let an
    // identified transceiver overwrite it.
    Ctx().RFInterfaceDevID = 0x123456;
    const TComPortScan::Outcome outcome = scan.Scan(entries);

    ASSERT_EQ(outcome.entries.size(), 4u);
    EXPECT_EQ(rig.kernelsMade, 1) << "one temporary kernel for the whole scan";
    EXPECT_EQ(progress, (std::vector<int>{-1, 3, 2, 1, 0})) << "from the last entry to the first";
    EXPECT_EQ(outcome.entries[3], ports[3] + " - Lock");
    // Nobody answers the identification on the silent port: the driver gives up with -3
    // within the port's 5 s.
    EXPECT_EQ(outcome.entries[2], ports[2] + " - Unknown");
    // The calls come as -1, 3, 2, 1, 0, so doneAt[1] is the end of port 3 and doneAt[2] the end of
    // port 2: the difference is the time spent on the silent port alone.
    EXPECT_LT(doneAt[2] - doneAt[1], TComPortScan::kPortTimeoutMs);
    EXPECT_EQ(outcome.entries[1], ports[1] + " - Incompatible RF device!");
    EXPECT_TRUE(outcome.entries[0].starts_with(ports[0] + " - ")) << outcome.entries[0];
    EXPECT_TRUE(EndsWith(outcome.entries[0], " (ID: $0A0B0C)")) << outcome.entries[0];
    EXPECT_EQ(outcome.selected, 0);
    EXPECT_EQ(Ctx().RFInterfaceDevID, 0x123456) << "the program's transceiver identity is kept";
}

TEST(ComPortScan, NoTransceiverSelectsNothing) {
    ScanRig rig;
    TransceiverLink& foreign = rig.AddTransceiver(0xF00001);
    ASSERT_TRUE(foreign.Valid());
    TComPortScan scan(rig.Factory());
    const TComPortScan::Outcome outcome =
        scan.Scan({ScanRig::Entry(foreign.SetupString()), "COM /dev/ttyNoSuchPort0 - ?", "COM ??"});
    ASSERT_EQ(outcome.entries.size(), 3u);
    EXPECT_EQ(outcome.entries[0], foreign.SetupString() + " - Incompatible RF device!");
    EXPECT_EQ(outcome.entries[1], "COM /dev/ttyNoSuchPort0 - Lock");
    EXPECT_TRUE(outcome.entries[2].starts_with("COM ?? - ")) << outcome.entries[2];
    EXPECT_EQ(outcome.selected, -1);
    // An empty list gives an empty result.
    EXPECT_TRUE(TComPortScan(rig.Factory()).Scan({}).entries.empty());
}

// Two ports failing alike get their own result each, at once.
TEST(ComPortScan, TheSameErrorOnTwoPortsIsReportedForEach) {
    ScanRig rig;
    TComPortScan scan(rig.Factory());
    std::vector<uint32_t> doneAt;
    scan.OnProgress = [&](const std::vector<std::string>&, int) { doneAt.push_back(TestCtx().clock->TickMs()); };
    const TComPortScan::Outcome outcome = scan.Scan({"COM /dev/ttyNoSuchPort0 - ?", "COM /dev/ttyNoSuchPort1 - ?"});
    EXPECT_EQ(outcome.entries,
              (std::vector<std::string>{"COM /dev/ttyNoSuchPort0 - Lock", "COM /dev/ttyNoSuchPort1 - Lock"}));
    // One call before the first port and one after each of the two ports. The difference below is
    // thus the time of the second port, which would reach the timeout if an error equal to the
    // previous one went unnoticed.
    ASSERT_EQ(doneAt.size(), 3u);
    EXPECT_LT(doneAt[2] - doneAt[1], TComPortScan::kPortTimeoutMs);
}

// Counts this process's threads on Linux, where /proc/self/task holds one folder per thread. The
// error_code forms keep a failure from throwing: the loop then ends, with 0 if the folder could
// not be opened.
size_t ThreadCount() {
    std::error_code error;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++n;
    return n;
}

TEST(ComPortScan, TheTemporaryKernelsThreadIsJoinedWhenTheScanEnds) {
    RealTimeContext realTime;
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    // A sanitizer's runtime starts a helper thread of its own with the process's first thread:
    // one thread made and joined first keeps it out of the count.
    std::thread([] {}).join();
    const size_t before = ThreadCount();
    // Without a factory the scan makes its own kernel, whose driver runs on a real thread.
    TComPortScan scan;
    size_t during = 0;
    // The highest count over all progress calls is kept, so it does not matter at which of them
    // the thread is already running.
    scan.OnProgress = [&](const std::vector<std::string>&, int) { during = std::max(during, ThreadCount()); };
    const TComPortScan::Outcome outcome = scan.Scan({"COM /dev/ttyNoSuchPort0 - ?"});
    EXPECT_EQ(outcome.entries, std::vector<std::string>{"COM /dev/ttyNoSuchPort0 - Lock"});
    EXPECT_EQ(during, before + 1) << "the driver thread ran during the scan";
    EXPECT_EQ(ThreadCount(), before) << "and is gone after it";
}

TEST(ComPortScanTexts, StatusResultsByStateAndErrorCode) {
    ScanRig rig;
    struct Case {
        int32_t err;
        const char* text;
    };
    // Codes without a text of their own, here -5 and 0, give "Unknown!" with an exclamation mark,
    // which tells them from the plain "Unknown" of -1 and -3.
    const Case cases[] = {{-4, "Defend"}, {-3, "Unknown"}, {-2, "Lock"}, {-1, "Unknown"}, {-5, "Unknown!"}, {0, "Unknown!"}};
    TRF868ComKernel kernel(std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const auto result = ComScanStatusResult(kernel, dstError, c.err);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->text, c.text);
        EXPECT_FALSE(result->valid);
    }
    // No value means that the port has no result yet while it is closed or still opening.
    EXPECT_FALSE(ComScanStatusResult(kernel, dstClosed, 0).has_value());
    EXPECT_FALSE(ComScanStatusResult(kernel, dstOpening, 0).has_value());
    // The port part ends before the " - " separator; an entry without one is returned whole.
    EXPECT_EQ(ComScanPortPart("COM /dev/ttyUSB0 - RF (ID: $010203)"), "COM /dev/ttyUSB0");
    EXPECT_EQ(ComScanPortPart("COM ??"), "COM ??");
    EXPECT_EQ(ComScanPortPart(""), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
