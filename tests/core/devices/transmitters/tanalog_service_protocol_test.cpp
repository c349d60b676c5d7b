// The service protocol of an analog input channel against a simulated transmitter, over the
// transceiver link and the session kernel, on the manual clock: what it reads and writes in
// the channel's service memory, how it waits for a reference measurement to lock, and what
// it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/devices/transmitters/tanalog_calibration.h"
#include "core/devices/transmitters/tanalog_calibration_data.h"
#include "core/devices/transmitters/tanalog_ref_types.h"
#include "core/devices/transmitters/tanalog_service_protocol.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"
#include "tests/core/devices/transmitters/analog_rig.h"
#include "tests/core/radio/object_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

using Log = std::vector<std::string>;

TEST(TAnalogServiceProtocol, StartReadsTheServiceBlocksAndGivesTheDeviceSet) {
    AnalogRig t;
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Started());
    EXPECT_EQ(t.input.log,
              (Log{"read 0", "read 8", "read 9", "read 16", "read 17", "read 18", "read 19", "read 20", "read 24"}));
    const std::vector<std::string> sent = t.ObjectCommands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "0002FE00");
    EXPECT_EQ(sent.back(), "0000") << "a plain state read ends the chain";
    ASSERT_EQ(t.Image().size(), 256u);
    EXPECT_TRUE(std::equal(t.Image().begin(), t.Image().end(), t.input.memory.begin()));
    t.Ticks(100);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(t.cal.CalibData.DeviceSet[i], kFactory[i]) << "C" << i;
    EXPECT_EQ(t.cal.CalibData.Raw[arUIn], 49431);
    EXPECT_EQ(t.cal.CalibData.NewSet, t.cal.CalibData.DeviceSet) << "no point: the new set is the device's";
}

// Each reference type: the measurement it sets up (START off, LOCK on, its switches, lock
// time unlimited), and the fields appear once the device reports that lock.
TEST(TAnalogServiceProtocol, ReferenceTypeConfiguresItsMeasurementAndWaitsForTheLock) {
    struct Case {
        int32_t kind;
        const char* setup;  // the setup command as the device took it
        int32_t stage;
    };
    const Case cases[] = {
        {apkVoltage, "000AFEA040010200FFFF0000", 1},
        {apkCurrent, "000AFEA040820200FFFF0000", 2},
        {apkResistance, "000AFEA040430200FFFF0000", 3},
        {apkResistance | apkVoltmeter, "000AFEA040430200FFFF0000", 19},
        {apkCurrent | apkVoltmeter, "000AFEA040820200FFFF0000", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        AnalogRig t;
        ASSERT_TRUE(t.Open());
        ASSERT_TRUE(t.Started());
        t.protocol.ChooseReference(c.kind);
        EXPECT_FALSE(t.protocol.Panel.ValuesShown);
        ASSERT_TRUE(t.TicksUntil([&] { return t.protocol.Panel.ValuesShown; }, 3000));
        const std::vector<std::string> sent = t.ObjectCommands();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), c.setup), 1);
        EXPECT_EQ(t.input.memory[128], 0x40) << "locked, not started";
        EXPECT_EQ(t.protocol.Panel.Type, c.kind);
        EXPECT_EQ(t.protocol.Panel.Stage, c.stage);
        EXPECT_EQ(t.protocol.AState, TAnalogRefTypeOfKind(c.kind)->StartState + 1);
    }
}

TEST(TAnalogServiceProtocol, LockNotReportedWithinFiveSecondsConfiguresTheTypeAgain) {
    AnalogRig t;
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Started());
    t.input.ignoreLocks = 1;
    t.protocol.ChooseReference(apkVoltage);
    t.Ticks(4500);
    EXPECT_EQ(t.Count("write 16"), 1);
    EXPECT_FALSE(t.protocol.Panel.ValuesShown) << "the device reported no lock: the fields stay hidden";
    EXPECT_GT(t.Count("read 16"), 10) << "the control block is polled meanwhile";
    ASSERT_TRUE(t.TicksUntil([&] { return t.protocol.Panel.ValuesShown; }, 3000));
    EXPECT_EQ(t.Count("write 16"), 2) << "configured once more";
    EXPECT_EQ(t.input.memory[128], 0x40);
}

TEST(TAnalogServiceProtocol, LockWithASwitchTheTypeDoesNotWantIsNoLock) {
    AnalogRig t;
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Started());
    t.input.stuckSwitches = 0x40;  // the pull-up stays in
    t.protocol.ChooseReference(apkVoltage);
    t.Ticks(11000);
    EXPECT_EQ(t.input.memory[128], 0x40) << "the device reports LOCK";
    EXPECT_FALSE(t.protocol.Panel.ValuesShown) << "but with the pull-up in: no voltage reference";
    EXPECT_EQ(t.Count("write 16"), 3) << "configured again every 5 s";
    EXPECT_EQ(t.protocol.InsertReference(), -1);
}

TEST(TAnalogServiceProtocol, InsertTakesAPointFromFreshReadingsOnlyWithValidReferences) {
    AnalogRig t;
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Started());
    t.protocol.ChooseReference(apkVoltage);
    ASSERT_TRUE(t.TicksUntil([&] { return t.protocol.Panel.ValuesShown; }, 3000));
    EXPECT_EQ(t.protocol.InsertReference(), 1) << "an empty reference is refused";
    t.protocol.RefText = "15";
    t.Ticks(100);
    EXPECT_TRUE(t.protocol.Panel.RefInvalid) << "15 V is outside 0.5 to 12 V";
    EXPECT_EQ(t.protocol.InsertReference(), 1);
    // The input changes before the point is taken: the point holds the new readings.
    t.input.SetRaw(34000, 65535, 34068, 2005);
    t.protocol.RefText = "6.8398";
    EXPECT_EQ(t.protocol.InsertReference(), 0);
    ASSERT_TRUE(t.TicksUntil([&] { return t.protocol.AState == apsIdle; }, 5000));
    const TTAnalogTestPoint& p = t.cal.TestPoints[0];
    ASSERT_TRUE(p.Used());
    EXPECT_EQ(p.Kind, apkVoltage);
    EXPECT_EQ(p.Setup, 0x01);
    EXPECT_EQ(p.Raw, (TTAnalogRaw{34000, 65535, 34068, 2005}));
    EXPECT_FLOAT_EQ(p.RefValue, 6.8398f);
    EXPECT_EQ(t.protocol.Panel.Type, -1) << "the panel closes";
    EXPECT_FALSE(t.cal.TestPoints[1].Used());
}

TEST(TAnalogServiceProtocol, WriteSendsBothCoefficientBlocksThenReadsEverythingBack) {
    AnalogRig t;
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Started());
    // Two voltage points move C0 and C2 away from the device's values.
    t.cal.AddRefPoint(apkVoltage, 0x01, {49273, 65535, 49431, 0}, 0, 9.9299f);
    t.cal.AddRefPoint(apkVoltage, 0x01, {33956, 65535, 34068, 0}, 0, 6.8398f);
    t.Ticks(100);
    const TTAnalogCoefficients newSet = t.cal.CalibData.NewSet;
    ASSERT_NE(newSet[0], kFactory[0]);
    t.input.log.clear();
    ASSERT_TRUE(t.protocol.WriteToDevice());
    ASSERT_TRUE(t.TicksUntil([&] { return t.Settled() && t.input.log.size() > 2; }));
    EXPECT_EQ(t.input.log, (Log{"write 8", "write 9", "read 0", "read 8", "read 9", "read 16", "read 17", "read 18",
                                "read 19", "read 20", "read 24"}));
    std::string low = "000AFE60";
    std::string high = "000AFE61";
    for (size_t i = 0; i < 8; ++i) {
        const auto c = static_cast<uint32_t>(newSet[i]);
        (i < 4 ? low : high) += ByteToHex2(static_cast<uint8_t>(c)) + ByteToHex2(static_cast<uint8_t>(c >> 8));
    }
    const std::vector<std::string> sent = t.ObjectCommands();
    EXPECT_NE(std::find(sent.begin(), sent.end(), low), sent.end()) << low;
    EXPECT_NE(std::find(sent.begin(), sent.end(), high), sent.end()) << high;
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(t.input.Word(64 + 2 * i), newSet[i]) << "device C" << i;
    t.Ticks(100);
    EXPECT_EQ(t.cal.CalibData.DeviceSet, newSet) << "read back as the device set";
}

// Nothing read, a blank device or a device that does not answer: the image holds zeros and a
// write would put them over the device's calibration.
TEST(TAnalogServiceProtocol, WriteRefusedWhileTheCoefficientsWereNeverRead) {
    AnalogRig t;
    t.input.SetCoefficients({});
    ASSERT_TRUE(t.Open());
    t.protocol.Begin();
    EXPECT_FALSE(t.protocol.WriteToDevice()) << "the first read has not run yet";
    EXPECT_FALSE(t.protocol.Message.empty());
    ASSERT_TRUE(t.TicksUntil([&] { return t.Settled(); }));
    EXPECT_FALSE(t.protocol.WriteToDevice()) << "a blank device";
    // Set by hand past the button, the state still writes nothing.
    t.protocol.AState = apsWriteLow;
    t.Ticks(2000);
    EXPECT_EQ(t.Count("write 8") + t.Count("write 9"), 0);
    EXPECT_EQ(t.protocol.AState, apsIdle);

    t.cal.LoadFactoryCoefficients();
    ASSERT_TRUE(t.protocol.WriteToDevice());
    EXPECT_TRUE(t.protocol.Message.empty());
    ASSERT_TRUE(t.TicksUntil([&] { return t.Settled() && t.Count("write 9") == 1; }));
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(t.input.Word(64 + 2 * i), kFactory[i]) << "C" << i;

    // A read that brings coefficients allows a write too.
    AnalogRig u;
    ASSERT_TRUE(u.Open());
    u.protocol.Begin();
    EXPECT_FALSE(u.protocol.WriteToDevice());
    ASSERT_TRUE(u.TicksUntil([&] { return u.Settled(); }));
    EXPECT_TRUE(u.protocol.WriteToDevice());
}

// A read that brought block 8 but not block 9: the new set's C4-C7 would be the image's zeros.
TEST(TAnalogServiceProtocol, WriteRefusedUntilBothCoefficientBlocksHoldSomething) {
    struct Case {
        size_t zeroFrom, zeroTo;  // image bytes cleared after the read
        bool allowed;
    };
    const Case cases[] = {{72, 80, false}, {64, 72, false}, {64, 80, false}, {64, 70, true}, {80, 80, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zeroFrom);
        AnalogRig t;
        ASSERT_TRUE(t.Open());
        ASSERT_TRUE(t.Started());
        std::fill(t.Image().begin() + static_cast<std::ptrdiff_t>(c.zeroFrom),
                  t.Image().begin() + static_cast<std::ptrdiff_t>(c.zeroTo), 0);
        t.input.log.clear();
        EXPECT_EQ(t.protocol.WriteToDevice(), c.allowed);
        t.protocol.AState = apsWriteLow;
        t.Ticks(1000);
        EXPECT_EQ(t.Count("write 9"), c.allowed ? 1 : 0);
        if (!c.allowed) {
            for (size_t i = 0; i < 8; ++i) EXPECT_EQ(t.input.Word(64 + 2 * i), kFactory[i]) << "device C" << i;
        }
    }
}

TEST(TAnalogServiceProtocol, SilentDeviceLeavesTheImageZeroAndTheWriteRefused) {
    AnalogRig t;
    ASSERT_TRUE(t.Open());
    t.device.session.refusal = SimDeviceSession::Refusal::Silent;
    t.protocol.Begin();
    t.Ticks(5000);
    EXPECT_TRUE(std::all_of(t.Image().begin(), t.Image().end(), [](uint8_t b) { return b == 0; }));
    t.Ticks(100);
    EXPECT_EQ(t.cal.CalibData.DeviceSet, TTAnalogCoefficients{});
    EXPECT_FALSE(t.protocol.WriteToDevice());
}

TEST(TAnalogServiceProtocol, CloseReleasesTheMeasurementLock) {
    AnalogRig t;
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Started());
    t.protocol.ChooseReference(apkCurrent);
    ASSERT_TRUE(t.TicksUntil([&] { return t.protocol.Panel.ValuesShown; }, 3000));
    ASSERT_EQ(t.input.memory[128], 0x40);
    EXPECT_TRUE(t.protocol.Close(*TestCtx().pump));
    EXPECT_EQ(t.input.memory[128], 0x00) << "START and LOCK off";
    EXPECT_EQ(t.input.memory[129], 0x82) << "the rest of the setup as it was";
    EXPECT_EQ(t.input.Word(132), 0xFFFF);
    const std::vector<std::string> sent = t.ObjectCommands();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "000AFEA000820200FFFF0000"), sent.end());
    EXPECT_TRUE(t.cal.CalObject->CMD.empty());
}

// A device that stopped answering with a read under way: closing gives up after 4 s in all.
TEST(TAnalogServiceProtocol, CloseFromASilentDeviceEndsWithinFourSeconds) {
    AnalogRig t;
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Started());
    t.device.session.refusal = SimDeviceSession::Refusal::Silent;
    t.protocol.ReadFromDevice();
    t.Ticks(200);
    ASSERT_FALSE(t.protocol.Idle());
    const uint32_t before = TestCtx().clock->TickMs();
    EXPECT_FALSE(t.protocol.Close(*TestCtx().pump));
    EXPECT_LE(TestCtx().clock->TickMs() - before, TTAnalogServiceProtocol::kReleaseWaitMs);
    EXPECT_TRUE(t.cal.CalObject->CMD.empty());
}

// Closing while a read is still under way: the reply's follow-up would take the release's place.
TEST(TAnalogServiceProtocol, CloseDuringAReadStillReleases) {
    AnalogRig t;
    ASSERT_TRUE(t.Open());
    t.input.memory[128] = 0x40;
    t.protocol.Begin();
    t.Ticks(100);
    ASSERT_FALSE(t.protocol.Idle()) << "the first read is under way";
    EXPECT_TRUE(t.protocol.Close(*TestCtx().pump));
    EXPECT_EQ(t.input.memory[128], 0x00);
    EXPECT_NE(std::find(t.input.log.begin(), t.input.log.end(), "write 16"), t.input.log.end());
}

TEST(TAnalogServiceProtocol, StartedMeasurementIsReadOnceTheDataAreReady) {
    AnalogRig t;
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Started());
    t.protocol.Meas.Start = true;
    t.protocol.Meas.Lock = false;
    t.protocol.Meas.TriggerDelay = 15;  // 1.5 s
    t.protocol.WriteMeasSetup();
    t.input.log.clear();
    t.Ticks(200);
    EXPECT_TRUE(t.protocol.MEASWaitToDataReady);
    ASSERT_TRUE(t.TicksUntil([&] { return !t.protocol.MEASWaitToDataReady; }, 4000));
    ASSERT_TRUE(t.TicksUntil([&] { return t.protocol.Idle() && !t.protocol.MEASWaitToReadData; }, 2000));
    EXPECT_EQ(t.input.memory[128] & 0x90, 0x10) << "DATAREADY, START over";
    EXPECT_EQ(t.Image()[128] & 0x90, 0x10);
    // After the data are ready blocks 0 and 16-20 are read.
    const auto last20 = std::find(t.input.log.rbegin(), t.input.log.rend(), "read 20");
    ASSERT_NE(last20, t.input.log.rend());
    EXPECT_EQ(t.input.log.front(), "write 16");
}

// Replies cut at every length: the kernel stores no block it did not get whole, and the
// protocol takes nothing the memory lacks as a value.
TEST(TAnalogServiceProtocol, CutRepliesAreNeverReadPastTheirEnd) {
    for (int length = 0; length <= 11; ++length) {
        SCOPED_TRACE(length);
        AnalogRig t;
        t.input.cutReplies = length;
        t.input.memory[128] = 0x40;
        ASSERT_TRUE(t.Open());
        t.protocol.Begin();
        t.Ticks(3000);
        const bool whole = length >= 10;
        EXPECT_EQ(t.Image()[64], whole ? kFactory[0] & 0xFF : 0);
        EXPECT_EQ(t.protocol.CoefficientsKnown(), whole);
        if (!whole) {
            EXPECT_TRUE(std::all_of(t.Image().begin(), t.Image().end(), [](uint8_t b) { return b == 0; }));
        }
        t.protocol.ChooseReference(apkVoltage);
        t.Ticks(1500);
        EXPECT_EQ(t.protocol.Panel.ValuesShown, whole) << "a lock only from a whole control block";
        EXPECT_EQ(t.protocol.WriteToDevice(), whole);
    }
}

TEST(TAnalogServiceProtocol, SlaveCommandTexts) {
    TTOLKElement e;
    AddTestObjects(e, 1);
    TTAnalogCalibration cal{&e, e.ObjectOfIndex(0)};
    TTAnalogServiceProtocol p{cal};
    TTOLKObject& o = *cal.CalObject;
    o.MemSlaveIndex = 7;
    p.Tag = 900;
    p.SendSlaveCmd("", -1, false);
    EXPECT_EQ(o.CMD, (std::vector<uint8_t>{0x02, 0xFE, 0x00}));
    EXPECT_EQ(o.MemSlaveIndex, kTAnalogBlocksRawControl);
    EXPECT_EQ(o.MemStateState, 32);
    EXPECT_EQ(p.Tag, 900);
    p.SendSlaveCmd("0AFEzz1", -5, true);
    EXPECT_EQ(o.CMD, (std::vector<uint8_t>{0x0A, 0xFE, 0x00})) << "an unreadable pair is 0, a lone digit dropped";
    EXPECT_EQ(o.MemSlaveIndex, kTAnalogBlocksRawControl) << "a negative set leaves it";
    EXPECT_EQ(p.Tag, 0);
    // The block sets name the blocks they say.
    EXPECT_EQ(kTAnalogBlocksAll, (1 << 0) | (1 << 8) | (1 << 9) | (0x1F << 16) | (1 << 24));
    EXPECT_EQ(kTAnalogBlocksMeasured, 1 | (0x1F << 16));
    // Without a service memory of 8 bytes nothing is taken.
    o.MemSlaveData.assign(7, 0xFF);
    EXPECT_FALSE(p.ReadRawBlock());
    EXPECT_EQ(p.LastRAWData, (TTAnalogRaw{}));
    o.MemSlaveData = {1, 0, 2, 0, 3, 0, 4, 0};
    EXPECT_TRUE(p.ReadRawBlock());
    EXPECT_EQ(p.LastRAWData, (TTAnalogRaw{1, 2, 3, 4}));
    // The measurement group's command: the delays fall back when none is chosen.
    TTAnalogMeasSetup m;
    m.Start = true;
    m.ChooseType(2);
    m.TriggerDelay = -1;
    m.LockDelay = -1;
    EXPECT_EQ(m.CommandText(), "0AFEA080820A0058020000");
    m.ChooseType(1);
    EXPECT_TRUE(m.SwDown) << "U asks for the pull-down";
    EXPECT_EQ(m.CommandText().substr(8, 2), "21");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
