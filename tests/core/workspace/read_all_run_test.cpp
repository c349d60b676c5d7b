#include "core/workspace/read_all_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/radio/session_progress.h"
#include "core/workspace/device_work_meter.h"
#include "tests/core/workspace/fake_elements_kernel.h"

namespace VORNA_UNITY_ID {

// A read-all run is followed to its end, and the end says how many devices were read and
// which failed and why: a session that left a memory unread counts as failed, as every other
// failed session does.

namespace {

class ReadAllRunTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        const int32_t ids[] = {0x2F0201, 0x230201, 0x2A0201, 0x200201};
        for (size_t i = 0; i < chain.all.size(); ++i) chain.all[i]->ID = ids[i];
        kernel.first = chain.all[0];
        run.Start(chain.all);
    }
    // The device's state as the kernel answers it: read, or still to read.
    void Work(int i, int32_t state) { kernel.states[chain.all[static_cast<size_t>(i)]] = state; }
    TTOLKElement& Device(int i) { return *chain.all[static_cast<size_t>(i)]; }

    DeviceChain chain{{{cmdiNormal, laReal}, {cmdiNormal, laReal}, {cmdiNormal, laReal}, {cmdiNormal, laReal}}};
    FakeSessionKernel kernel;
    TReadAllRun run;
};

TEST_F(ReadAllRunTest, EndsWhenEveryDeviceIsDoneAndCountsTheFailures) {
    for (int i = 0; i < 4; ++i) Work(i, 1);
    EXPECT_EQ(run.ProgressText(), "Read all: 0 of 4 devices done");
    kernel.current = &Device(0);
    EXPECT_EQ(run.Step(kernel), std::nullopt) << "a device in its session";
    kernel.current = nullptr;

    // The short device's session left its channel settings unread; the third refused the
    // password; the fourth did not answer.
    Work(1, 8);
    Device(1).MemOBJ.ReadFault = kReadFaultShort;
    Device(1).CMDIState = stCMDINotRead;
    Device(2).CMDIState = stCMDIBadPass;
    Device(3).CMDIState = stCMDILost;
    EXPECT_EQ(run.Step(kernel), std::nullopt) << "the first device has work left while the transceiver is open";
    EXPECT_TRUE(run.Running());
    EXPECT_EQ(run.ProgressText(), "Read all: 3 of 4 devices done") << "failed devices are done too";

    Work(0, 8);
    const std::optional<TReadAllResult> result = run.Step(kernel);
    ASSERT_TRUE(result.has_value()) << "a refused session waits for the user, not for the run";
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(result->read, 1);
    EXPECT_EQ(result->failed, 3);
    EXPECT_EQ(result->Summary(), "Read all: devices read 1, failed 3");
    EXPECT_FALSE(result->transceiverClosed);
    ASSERT_EQ(result->failures.size(), 3u);
    EXPECT_EQ(result->failures[0].rfind("230201 ", 0), 0u) << result->failures[0];
    EXPECT_NE(result->failures[0].find(": Memory not read: channel settings (its answers came back short)"),
              std::string::npos)
        << result->failures[0];
    EXPECT_NE(result->failures[1].find("Invalid password"), std::string::npos) << result->failures[1];
    EXPECT_NE(result->failures[2].find("Not responding"), std::string::npos) << result->failures[2];
    EXPECT_EQ(run.Step(kernel), std::nullopt) << "a run ends once";
    EXPECT_EQ(run.ProgressText(), "") << "no progress once it ended";
}

// The transceiver went: what was not done yet is left, not failed (Connect goes on with it), and
// no line blames a device for it; a device whose own session failed still counts as failed. Each
// run names itself in its progress and says at its end that it stopped. A device's command cut
// so fails, and its one line says why.
TEST_F(ReadAllRunTest, TransceiverClosedEndsTheRunWithTheDevicesLeft) {
    struct Case {
        TDeviceRunKind kind;
        const char* progress;
        const char* summary;
    };
    const Case cases[] = {
        {TDeviceRunKind::ReadAll, "Read all: 2 of 4 devices done", "Read all stopped: devices read 1, failed 1, left 2"},
        {TDeviceRunKind::WriteChanges, "Write changes: 2 of 4 devices done",
         "Write changes stopped: devices written 1, failed 1, left 2"},
        {TDeviceRunKind::WriteAll, "Write all: 2 of 4 devices done", "Write all stopped: devices written 1, failed 1, left 2"},
        {TDeviceRunKind::TakeIn, "Reading the devices taken in: 2 of 4 done",
         "Reading the devices taken in stopped: read 1, failed 1, left 2"},
        {TDeviceRunKind::Resume, "Work resumed after Connect: 2 of 4 devices done",
         "Work resumed after Connect stopped: devices done 1, failed 1, left 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        kernel.opened = true;
        // Done; refused its password, the work still marked; to be written; left a memory
        // unwritten in a session of its own and still has work, which a session would do.
        Work(0, 8);
        Device(1).CMDIState = stCMDIBadPass;
        Work(1, 0x20);
        Device(2).CMDIState = stCMDIOff;
        Work(2, 0x20 | 8);
        Device(3).CMDIState = stCMDINotWritten;
        Work(3, 0x01);
        TReadAllRun other(c.kind);
        for (int i = 0; i < 4; ++i) other.Add(&Device(i));
        other.Add(&Device(0));
        EXPECT_EQ(other.Step(kernel), std::nullopt);
        EXPECT_EQ(other.ProgressText(), c.progress) << "a device added twice counts once";
        EXPECT_EQ(other.NotDone(kernel), 2) << "the stop line counts what the end counts as left";
        kernel.opened = false;
        const std::optional<TReadAllResult> result = other.Step(kernel);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->transceiverClosed) << "the loss, said already, keeps the status bar";
        EXPECT_EQ(result->Summary(), c.summary);
        ASSERT_EQ(result->failures.size(), 1u) << "only the device that failed on its own";
        EXPECT_NE(result->failures[0].find("230201 "), std::string::npos) << result->failures[0];
        EXPECT_NE(result->failures[0].find("Invalid password"), std::string::npos) << result->failures[0];
    }

    // A run over devices that were all done before the transceiver went did not stop.
    TReadAllRun done(TDeviceRunKind::WriteAll);
    done.Add(&Device(0));
    const std::optional<TReadAllResult> finished = done.Step(kernel);
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(finished->Summary(), "Write all: devices written 1, failed 0");

    const struct {
        TDeviceRunKind kind;
        const char* line;
    } commands[] = {
        {TDeviceRunKind::ReadDevice, "Read 200201 failed: not read, the transceiver was disconnected"},
        {TDeviceRunKind::WriteDevice, "Write 200201 failed: not written, the transceiver was disconnected"},
    };
    Device(3).CMDIState = stCMDIOff;
    for (const auto& c : commands) {
        TReadAllRun one(c.kind);
        one.Add(&Device(3));
        const std::optional<TReadAllResult> result = one.Step(kernel);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->left, 0);
        EXPECT_EQ(result->Summary(), c.line);
    }
}

// A command on one device ends with a line that names the device and says how it went: done,
// failed for the reason its session gave, or given no work for the reason the command names.
TEST_F(ReadAllRunTest, ADevicesCommandEndsWithItsOwnLine) {
    struct Case {
        const char* name;
        TDeviceRunKind kind;
        TCMDIState state;
        const char* noWorkReason;  // the device could not be given work for this reason
        const char* summary;
        size_t failures;
        bool nothingUnread = false;  // the session read every memory it was to read
    };
    const Case cases[] = {
        {"read", TDeviceRunKind::ReadDevice, stCMDIOff, nullptr, "Read 230201: done", 0},
        {"read short", TDeviceRunKind::ReadDevice, stCMDINotRead, nullptr,
         "Read 230201 failed: Memory not read: channel settings (its answers came back short)", 1},
        {"read locked", TDeviceRunKind::ReadDevice, stCMDIDeviceLock, nullptr, "Read 230201 failed: Device is locked now", 1},
        {"write", TDeviceRunKind::WriteDevice, stCMDIOff, nullptr, "Write 230201: done", 0},
        {"write short", TDeviceRunKind::WriteDevice, stCMDINotWritten, nullptr,
         "Write 230201 failed: Memory not written: extended settings (its answers came back short); Memory not "
         "read: channel settings (its answers came back short)",
         1},
        // The reading that waited and the changes written in one session: the line says both,
        // and which of them failed.
        {"read and write", TDeviceRunKind::ReadWriteDevice, stCMDIOff, nullptr, "Read and write 230201: done", 0},
        {"read and write, only the write short", TDeviceRunKind::ReadWriteDevice, stCMDINotWritten, nullptr,
         "Read 230201: done; write failed: Memory not written: extended settings (its answers came back short)", 1,
         true},
        {"read and write, both short", TDeviceRunKind::ReadWriteDevice, stCMDINotWritten, nullptr,
         "Read and write 230201 failed: Memory not written: extended settings (its answers came back short); "
         "Memory not read: channel settings (its answers came back short)",
         1},
        {"read and write, the read short", TDeviceRunKind::ReadWriteDevice, stCMDINotRead, nullptr,
         "Read and write 230201 failed: Memory not read: channel settings (its answers came back short)", 1},
        {"read and write, password refused", TDeviceRunKind::ReadWriteDevice, stCMDIBadPass, nullptr,
         "Read and write 230201 failed: Invalid password", 1, true},
        {"write all never read", TDeviceRunKind::WriteAllDevice, stCMDIOff, "ReadAll/NothingRead",
         "Write all 230201 failed: not written, its settings were never read from the device: read it first", 1},
        {"reconnect", TDeviceRunKind::Reconnect, stCMDIOff, nullptr, "Reconnect 230201: done", 0},
        {"reconnect lost", TDeviceRunKind::Reconnect, stCMDILost, nullptr, "Reconnect 230201 failed: Not responding", 1},
    };
    TTOLKElement& device = Device(1);
    device.MemOBJ.ReadFault = kReadFaultShort;
    device.MemConfig.WriteFault = kReadFaultShort;
    Work(1, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.CMDIState = c.state;
        device.MemOBJ.ReadFault = c.nothingUnread ? 0 : kReadFaultShort;
        TReadAllRun one(c.kind);
        if (c.noWorkReason) one.AddFailed(&device, c.noWorkReason);
        else one.Add(&device);
        EXPECT_EQ(one.ProgressText(), "") << "a device's command tells no count";
        const std::optional<TReadAllResult> result = one.Step(kernel);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(IsDeviceCommand(result->kind));
        const std::string summary = result->Summary();
        EXPECT_EQ(summary.substr(0, summary.find(" (#")), c.summary);
        EXPECT_EQ(result->failures.size(), c.failures);
    }
}

// Devices taken in one after another are read in runs that end as the devices are done; each
// run's end counts every device taken in since the search that found them, not only its own.
TEST_F(ReadAllRunTest, TheTakeInCountsEveryBatchSinceItsSearch) {
    TReadAllRun takeIn(TDeviceRunKind::TakeIn);
    const auto batch = [&](std::vector<int> devices) {
        for (int i : devices) takeIn.Add(&Device(i));
        const std::optional<TReadAllResult> result = takeIn.Step(kernel);
        return result ? result->Summary() : std::string("running");
    };
    for (int i = 0; i < 4; ++i) Work(i, 8);
    Device(2).CMDIState = stCMDIDeviceLock;
    EXPECT_EQ(batch({0, 2}), "Devices taken in: read 1, failed 1");
    Device(3).CMDIState = stCMDIBadPass;
    EXPECT_EQ(batch({1, 3}), "Devices taken in: read 2, failed 2") << "both batches";
    takeIn.NewTakeIn();
    EXPECT_EQ(batch({1}), "Devices taken in: read 1, failed 0") << "a new search begins a new take-in";
}

// The progress is handed out when it moved on, so that a line put on the status bar meanwhile
// stays until then.
TEST_F(ReadAllRunTest, ProgressIsToldWhenItMovesOn) {
    for (int i = 0; i < 4; ++i) Work(i, 1);
    EXPECT_EQ(run.Step(kernel), std::nullopt);
    EXPECT_EQ(run.ProgressChange(), std::optional<std::string>("Read all: 0 of 4 devices done"));
    EXPECT_EQ(run.Step(kernel), std::nullopt);
    EXPECT_EQ(run.ProgressChange(), std::nullopt) << "unchanged";
    Work(0, 8);
    EXPECT_EQ(run.Step(kernel), std::nullopt);
    EXPECT_EQ(run.ProgressChange(), std::optional<std::string>("Read all: 1 of 4 devices done"));
}

// The device under way is followed within too: the progress line says what is done with it,
// and the bar moves by its share, so a long read never stands still; the bar stands full only
// when every device is done. A device's command tells what is done with its device.
TEST_F(ReadAllRunTest, TheDeviceUnderWayMovesTheProgressAndTheBar) {
    for (int i = 0; i < 4; ++i) Work(i, 1);
    TDeviceWorkMeter meter;
    const auto session = [&](int device, int32_t partsLeft, int32_t memId = -1, int32_t done = 0, int32_t total = 0) {
        TSessionProgress p;
        p.device = &Device(device);
        p.partsLeft = partsLeft;
        p.memId = memId;
        p.memDone = done;
        p.memTotal = total;
        kernel.current = &Device(device);
        meter.Follow(p);
        return run.Step(kernel);
    };
    Work(0, 8);
    Work(1, 8);
    EXPECT_EQ(session(2, 10, 3, 128, 512), std::nullopt);
    EXPECT_EQ(run.ProgressChange(&meter),
              std::optional<std::string>("Read all: 2 of 4 devices done - 2A0201: 2 %, memory 3, 128 of 512 bytes"));
    EXPECT_EQ(run.BarPosition(meter), 50) << "two devices and a quarter of a part of ten, of four";
    EXPECT_EQ(session(2, 10, 3, 256, 512), std::nullopt);
    EXPECT_EQ(run.ProgressChange(&meter),
              std::optional<std::string>("Read all: 2 of 4 devices done - 2A0201: 5 %, memory 3, 256 of 512 bytes"))
        << "each segment moves the line";
    EXPECT_EQ(session(2, 5), std::nullopt);
    EXPECT_EQ(run.ProgressText(&meter), "Read all: 2 of 4 devices done - 2A0201: 50 %");
    EXPECT_EQ(run.BarPosition(meter), 61);
    EXPECT_EQ(session(2, 12), std::nullopt) << "parts found on the way (the objects the base memory announces)";
    EXPECT_EQ(run.BarPosition(meter), 61) << "the bar never goes back";

    // The last device, all but done: the bar is not full while its session lasts.
    Work(2, 8);
    EXPECT_EQ(session(3, 0), std::nullopt);
    EXPECT_EQ(run.ProgressText(&meter), "Read all: 3 of 4 devices done - 200201: 0 %");
    EXPECT_EQ(session(3, 30), std::nullopt);
    EXPECT_EQ(session(3, 0), std::nullopt);
    EXPECT_EQ(run.BarPosition(meter), 98);
    kernel.current = nullptr;
    meter.Follow({});
    EXPECT_EQ(run.ProgressText(&meter), "Read all: 3 of 4 devices done") << "no session, no line of it";
    Work(3, 8);
    EXPECT_TRUE(run.Step(kernel).has_value());

    TReadAllRun one(TDeviceRunKind::WriteDevice);
    one.Add(&Device(1));
    Work(1, 32);
    TSessionProgress login;
    login.device = &Device(1);
    login.loggingIn = true;
    login.partsLeft = 3;
    kernel.current = &Device(1);
    meter.Follow(login);
    EXPECT_EQ(one.Step(kernel), std::nullopt);
    EXPECT_EQ(one.ProgressText(&meter), "Write 230201: 0 %, logging in");
    EXPECT_EQ(one.BarPosition(meter), 0);
    TSessionProgress object = login;
    object.loggingIn = false;
    object.objectIndex = 2;
    object.partsLeft = 1;
    meter.Follow(object);
    EXPECT_EQ(one.ProgressText(&meter), "Write 230201: 66 %, object 2");
    EXPECT_EQ(one.BarPosition(meter), 66);
    EXPECT_EQ(run.ProgressText(&meter), "") << "a run that ended tells nothing";
}

// Devices removed from the project during the run are left out; a run none of whose devices
// is left ends without a line.
TEST_F(ReadAllRunTest, DevicesGoneFromTheListAreLeftOut) {
    for (int i = 0; i < 4; ++i) Work(i, 8);
    kernel.first = &Device(2);
    std::optional<TReadAllResult> result = run.Step(kernel);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->read + result->failed, 2);

    run.Start(chain.all);
    kernel.first = nullptr;
    EXPECT_EQ(run.Step(kernel), std::nullopt);
    EXPECT_FALSE(run.Running());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
