#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/dali/dali_search.h"
#include "tests/core/devices/dali/dali_engine_rig.h"

namespace VORNA_UNITY_ID {

// Writing changed addresses and groups back into the gear and reading and writing lamp values
// frame by frame, against the simulated gateway driver and DALI bus.

namespace {

constexpr uint8_t kMacros = 0x03;

// The gear at A5 (in group 0) is to move to slot 7 and into group 2 only.
void PendingMove(TDALISEARCH& e) {
    TDaliLamp& a7 = *e.Lamp(7);
    a7.ShortAddr = 0x0F;
    a7.OldShortAddr = 0x0B;
    a7.ConfigState = 4;
    a7.GroupsRead = 0x0100;
    a7.Groups = 0x0400;
    e.Lamp(5)->ShortAddr = 255;
}

void ExpectMovedAndSaved(DaliEngineRig& rig) {
    const SimDaliGear& g = rig.gateway.bus.gear[0];
    EXPECT_EQ(g.live.shortAddr, 7);
    EXPECT_EQ(g.live.groups, 0x0004);
    EXPECT_EQ(g.saved, g.live) << "persistent variables saved";
    const TDaliLamp& a7 = *rig.engine->Lamp(7);
    EXPECT_EQ(a7.OldShortAddr, 0);
    EXPECT_EQ(a7.GroupsRead, 0x0400u);
    EXPECT_EQ(a7.ConfigState, 3);
    EXPECT_EQ(rig.engine->Lamp(5)->ShortAddr, 0) << "the old slot is free again";
    EXPECT_FALSE(rig.engine->IsPerVarChanged());
}

TEST(DaliWriteBack, AddressAndGroupsFrameByFrame) {
    DaliEngineRig rig;
    rig.gateway.bus.gear = {DaliGear(5, 0x0001)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    PendingMove(e);
    ASSERT_EQ(e.GetLampSAState(7), 2);
    rig.gateway.bus.frames.clear();
    e.ControlAction(11);
    ASSERT_TRUE(rig.RunToLocked(400));
    // The driver sends each configuration frame twice.
    EXPECT_EQ(rig.gateway.bus.FrameTexts(),
              (DaliTexts{"A3FF", "0F80", "0F80", "A30F", "0B80", "0B80", "0F90", "0F70", "0F70", "0F62", "0F62", "0FC0",
                         "0FC1", "0F22", "0F22"}));
    ExpectMovedAndSaved(rig);
}

TEST(DaliWriteBack, AddressAndGroupsThroughMacroFive) {
    DaliEngineRig rig({}, kMacros, 0x05);
    rig.gateway.bus.gear = {DaliGear(5, 0x0001)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    PendingMove(e);
    rig.gateway.bus.frames.clear();
    e.ControlAction(11);
    ASSERT_TRUE(rig.RunToLocked(400));
    ASSERT_EQ(rig.gateway.queues.size(), 1u) << "one macro";
    EXPECT_EQ(rig.Commands("2").size(), 1u) << "only the saving goes as a single frame";
    const DaliTexts frames = rig.gateway.bus.FrameTexts();
    EXPECT_EQ(frames, (DaliTexts{"A30F", "0B80", "0B80", "0F90", "0F70", "0F70", "0F62", "0F62", "0FC0", "0FC1", "0F22",
                                 "0F22"}));
    ExpectMovedAndSaved(rig);
}

TEST(DaliWriteBack, LampWithFailedAnswersIsSkipped) {
    for (const uint8_t features : {uint8_t{0}, kMacros}) {
        SCOPED_TRACE(int(features));
        DaliEngineRig rig({}, features, 0x05);
        rig.gateway.bus.gear = {DaliGear(3), DaliGear(4)};
        TDALISEARCH& e = rig.Start();
        rig.Lock();
        for (int32_t n : {3, 4}) {
            TDaliLamp& lamp = *e.Lamp(n);
            lamp.ShortAddr = static_cast<uint8_t>(n * 2 + 1);
            lamp.ConfigState = 4;
            lamp.Groups = 0x0200;
        }
        e.Lamp(3)->BWDCollCount = 1;
        rig.gateway.bus.frames.clear();
        e.ControlAction(11);
        ASSERT_TRUE(rig.RunToLocked(400));
        const DaliTexts frames = rig.gateway.bus.FrameTexts();
        EXPECT_TRUE(std::none_of(frames.begin(), frames.end(), [](const std::string& f) { return f.starts_with("07"); }));
        EXPECT_EQ(rig.gateway.bus.gear[1].live.groups, 0x0002);
        EXPECT_EQ(rig.gateway.bus.gear[0].live.groups, 0x0000);
        EXPECT_EQ(e.Lamp(3)->Groups, 0x0200u) << "its wanted groups wait";
    }
}

// Group queries that nobody answers leave the groups differing: the lamp is taken again and
// again until the user stops the engine.
TEST(DaliWriteBack, LampWhoseGroupsStillDifferIsTakenAgainUntilStopped) {
    DaliEngineRig rig;
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    TDaliLamp& lamp = *e.Lamp(6);
    lamp.ShortAddr = 13;
    lamp.ConfigState = 4;
    lamp.Groups = 0x0100;
    e.ControlAction(11);
    rig.Tick(120);
    EXPECT_GE(e.AState, 0x10000);
    EXPECT_LE(e.AState, 0x1FFFF);
    const DaliTexts frames = rig.gateway.bus.FrameTexts();
    EXPECT_GE(std::count(frames.begin(), frames.end(), "0D60"), 2 * 2);
    e.ControlAction(1);
    EXPECT_TRUE(rig.RunToLocked(50));
}

// A write with its read: DTR0, the command (twice, by the driver), the query; then the save.
TEST(DaliLampValues, MaxLevelWrittenReadBackAndSaved) {
    DaliEngineRig rig;
    rig.gateway.bus.gear = {DaliGear(3)};
    rig.gateway.bus.gear[0].live.maxLevel = rig.gateway.bus.gear[0].saved.maxLevel = 200;
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    TDaliLamp& lamp = *e.Lamp(3);
    lamp.ShortAddr = 7;
    lamp.ConfigState = 3;
    lamp.Values[42] = 254 | kDaliValWriteRq;
    lamp.Values[161] |= kDaliValReadRq;
    EXPECT_EQ(e.SetSearchState(0x20300), 0x20300) << "no macros on this driver";
    rig.gateway.bus.frames.clear();
    ASSERT_TRUE(rig.RunToLocked(300));
    EXPECT_EQ(rig.gateway.bus.FrameTexts(), (DaliTexts{"A3FE", "072A", "072A", "07A1", "0722", "0722"}));
    EXPECT_EQ(lamp.Values[161], 254 | kDaliValValid);
    EXPECT_EQ(lamp.Values[42] & (kDaliValWriteRq | kDaliValReadRq), 0);
    EXPECT_EQ(rig.gateway.bus.gear[0].saved.maxLevel, 254);
    EXPECT_FALSE(e.IsPerVarChanged());
}

TEST(DaliLampValues, DeviceTypeCommandsEnableTheDeviceTypeFirst) {
    DaliEngineRig rig;
    rig.gateway.bus.gear = {DaliGear(3)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    TDaliLamp& lamp = *e.Lamp(3);
    lamp.ShortAddr = 7;
    lamp.ConfigState = 3;
    lamp.Values[227] = 1 | kDaliValWriteRq;  // SELECT DIMMING CURVE linear, device type not read
    lamp.Values[238] = kDaliValReadRq;       // QUERY DIMMING CURVE
    e.SetSearchState(0x20300);
    rig.gateway.bus.frames.clear();
    ASSERT_TRUE(rig.RunToLocked(300));
    EXPECT_EQ(rig.gateway.bus.FrameTexts(),
              (DaliTexts{"A301", "C106", "07E3", "07E3", "C106", "07EE", "0722", "0722"}));
    EXPECT_EQ(rig.gateway.bus.gear[0].saved.dimmingCurve, 1);
    EXPECT_EQ(lamp.Values[238], 1 | kDaliValValid);
}

TEST(DaliLampValues, GroupSlotsAndSlotsWithoutGear) {
    DaliEngineRig rig;
    rig.gateway.bus.gear = {DaliGear(3, 0x0002)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    // Group 1: RECALL MAX LEVEL written as a plain command, its level read; no saving after.
    TDaliLamp& g1 = *e.Lamp(65);
    g1.Values[5] = kDaliValWriteRq;
    g1.Values[160] = kDaliValReadRq;
    e.SetSearchState(0x24100);
    rig.gateway.bus.frames.clear();
    ASSERT_TRUE(rig.RunToLocked(300));
    EXPECT_EQ(rig.gateway.bus.FrameTexts(), (DaliTexts{"8305", "83A0"}));
    EXPECT_EQ(g1.Values[160], 254 | kDaliValValid);
    EXPECT_FALSE(e.IsPerVarChanged());

    // A short-address slot without gear has no address: nothing is sent.
    e.Lamp(9)->Values[160] = kDaliValReadRq;
    e.SetSearchState(0x20900);
    rig.gateway.bus.frames.clear();
    ASSERT_TRUE(rig.RunToLocked(50));
    EXPECT_TRUE(rig.gateway.bus.frames.empty());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
