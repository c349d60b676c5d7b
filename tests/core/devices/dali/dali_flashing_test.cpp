#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/dali/dali_flash_cfg.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/program_context.h"
#include "tests/core/devices/dali/dali_engine_rig.h"

namespace VORNA_UNITY_ID {

// Flashing a lamp, by the engine phase by phase and by the driver, against the simulated
// gateway driver and DALI bus.

namespace {

constexpr uint8_t kRCFlash = 0x11;        // record cache and driver flashing
constexpr uint8_t kRCFlashMacros = 0x13;  // and macro commands: the 12-byte flash command
// Twice OFF and level 0x80 with 600 ms waits, then MAX.
constexpr TDaliFlashPattern kPattern{0x02C10003, 0x02588001};
constexpr uint32_t kWaitMs = 600;

// The frames on the bus with the tick in which each went out.
struct TimedFrames {
    DaliTexts frames;
    std::vector<int> ticks;
};

TimedFrames RunFlash(DaliEngineRig& rig, int limit) {
    TimedFrames out;
    size_t seen = 0;
    for (int t = 0; t < limit; ++t) {
        rig.Tick();
        const DaliTexts all = rig.gateway.bus.FrameTexts();
        for (; seen < all.size(); ++seen) {
            out.frames.push_back(all[seen]);
            out.ticks.push_back(t);
        }
        if (rig.engine->AState == 1 && rig.engine->Volny()) break;
    }
    return out;
}

TEST(DaliFlashing, EngineFlashesLevelsWithThePatternsWaitsThenTheFinalLevel) {
    DaliEngineRig rig;
    rig.gateway.bus.gear = {DaliGear(5)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    Ctx().daliFlashCfg.History = {kPattern};
    TDaliLamp& lamp = *e.Lamp(5);
    lamp.ShortAddr = 0x0B;
    lamp.ConfigState = 3;
    rig.gateway.bus.frames.clear();
    e.LampConfigCmd(5, 0x41000000);
    const TimedFrames run = RunFlash(rig, 200);
    ASSERT_EQ(run.frames, (DaliTexts{"0B00", "0A80", "0B00", "0A80", "0B05"}));
    for (size_t i = 1; i < run.ticks.size(); ++i) {
        const int gapMs = (run.ticks[i] - run.ticks[i - 1]) * static_cast<int>(kDaliTick);
        EXPECT_GT(gapMs, static_cast<int>(kWaitMs)) << i;
        EXPECT_LE(gapMs, static_cast<int>(kWaitMs + 1000)) << i;
    }
    EXPECT_EQ(e.RCFlash_FlashingState, 0u);
    EXPECT_EQ(rig.gateway.bus.gear[0].level, 254);
    EXPECT_EQ(e.AState, 1);
}

// A new lamp to flash while another flashes: the one flashing first gets its final level.
TEST(DaliFlashing, EngineEndsTheFlashingLampBeforeTheNextOne) {
    DaliEngineRig rig;
    rig.gateway.bus.gear = {DaliGear(5), DaliGear(6)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    Ctx().daliFlashCfg.History = {kPattern};
    for (int32_t n : {5, 6}) {
        e.Lamp(n)->ShortAddr = static_cast<uint8_t>(n * 2 + 1);
        e.Lamp(n)->ConfigState = 3;
    }
    rig.gateway.bus.frames.clear();
    e.LampConfigCmd(5, 0x41000000);
    rig.Tick(4);
    ASSERT_EQ(rig.gateway.bus.FrameTexts(), (DaliTexts{"0B00"}));
    e.LampConfigCmd(6, 0x40000080);  // level only: A6 to 0x80
    RunFlash(rig, 200);
    EXPECT_EQ(rig.gateway.bus.FrameTexts(), (DaliTexts{"0B00", "0B05", "0C80"}));
    EXPECT_EQ(rig.gateway.bus.gear[0].level, 254);
    EXPECT_EQ(rig.gateway.bus.gear[1].level, 0x80);
}

TEST(DaliFlashing, DriverFlashesUntilItReportsStateZero) {
    DaliEngineRig rig({}, kRCFlashMacros, 0x05);
    rig.gateway.bus.gear = {DaliGear(5)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    Ctx().daliFlashCfg.History = {kPattern};
    e.Lamp(5)->ShortAddr = 0x0B;
    e.Lamp(5)->ConfigState = 3;
    rig.gateway.bus.frames.clear();
    e.LampConfigCmd(5, 0x41000000);
    rig.Tick(3);
    EXPECT_EQ(e.AState, 1025);
    EXPECT_EQ(rig.Commands("F1 84 C0 00"), (DaliTexts{"F1 84 C0 00 03 0A C1 02 01 80 58 02"}))
        << "command word, target with the lamp's address, pattern";
    EXPECT_NE(e.RCFlashData[0] & 0xFFE0, 0x84E0u) << "acknowledged";
    EXPECT_EQ(e.RCType, 4);
    EXPECT_NE(e.RCFlash_FlashingState, 0u);
    ASSERT_TRUE(rig.RunToLocked(200));
    EXPECT_EQ(rig.gateway.bus.FrameTexts(), (DaliTexts{"0B00", "0A80", "0B00", "0A80", "0B05"}));
    EXPECT_EQ(e.RCFlash_FlashingState, 0u);
    const DaliTexts polls = rig.Commands("DE");
    ASSERT_GE(polls.size(), 1u);
    EXPECT_EQ(polls.front(), "DE 00 00 00");
    EXPECT_EQ(rig.Commands("2").size(), 0u) << "no single frames from the engine";
}

TEST(DaliFlashing, DriverWithoutMacroCommandsGetsTheFourByteCommand) {
    DaliEngineRig rig({}, kRCFlash, 0x05);
    rig.gateway.bus.gear = {DaliGear(5)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    e.Lamp(5)->ShortAddr = 0x0B;
    e.Lamp(5)->ConfigState = 3;
    e.LampConfigCmd(5, 0x41000000);
    ASSERT_TRUE(rig.RunToLocked(400));
    EXPECT_EQ(rig.Commands("F1"), (DaliTexts{"F1 84 C0 00"}));
    EXPECT_EQ(rig.gateway.bus.FrameTexts().back(), "FF05") << "this driver flashes all gear with its own pattern";
    // Polls every 4 s after the first one asked at once.
    EXPECT_GE(rig.Commands("DE").size(), 5u);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
