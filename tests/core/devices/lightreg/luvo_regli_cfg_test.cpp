// The first-generation sensor's regulator configuration as its page edits it: level spins and bars,
// typed start level, levels and times, the offset bar, power-on, the minimum level hiding the
// switch-off controls, the automatic flags and what the sensor firmware version shows.
#include "core/devices/lightreg/luvo_regli_cfg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/model/program_context.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/devices/lightreg/luvo_page_boxes.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The tests work on the shadow of the regulator object. The sensor version is set after Load: 70
// is new enough for the power-on choice, which 66 disables, and for the third automatic item,
// which 67 brings.
class LuvoRegliCfgTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        model.Load(*luvo, false);
        model.VerzeSlave = 70;
    }
    // The separator belongs to the context and not to the fixture, so it is put back even when a
    // test leaves early; a leftover comma could change how "50.5" is read.
    void TearDown() override { Ctx().decimalSeparator = '.'; }
    // n counts from the object type at 0, behind one length byte in the shadow. The lrb constants
    // serve as such byte numbers.
    uint8_t& Reg(int n) { return model.NastaveniRegLi[static_cast<size_t>(n + 1)]; }
    // The controls as the page hands them over for the current shadow.
    TLuvoRegliBoxes Boxes() const { return LuvoRegliBoxesShown(model); }
    // The texts an untouched page would return, so that a test alters just the field it is about.
    // Take them anew after a write, or old texts would count as edits.
    TLuvoRegliTyped Typed() {
        const TLuvoRegliView v = LuvoRegliView(model);
        return {v.InitLevel, v.NormalText, v.LowText, v.OffLevelText, v.Preload, v.OffTime, v.NormalTime, v.LowTime};
    }

    std::unique_ptr<TTOLKElementLuvo> luvo = MakeLuvoDevice();
    TLuvoSetupModel model;
};

TEST_F(LuvoRegliCfgTest, LevelSpinsKeepNormalNotBelowLow) {
    struct Case {
        TLuvoRegliByte field;
        bool up;
        int low, normal, low_after, normal_after;
    };
    // Levels stay within 16 to 248, and a spin does not push normal under low. In the 10/16 row
    // low lies beneath the range, so only the floor of 16 can stop normal.
    const std::vector<Case> cases = {
        {lrbLowLevel, true, 100, 100, 101, 101},   // low up raises normal with it
        {lrbLowLevel, true, 100, 120, 101, 120},
        {lrbLowLevel, true, 248, 248, 248, 248},
        {lrbNormalLevel, false, 100, 100, 100, 100},  // normal down stops at low
        {lrbNormalLevel, false, 100, 120, 100, 119},
        {lrbNormalLevel, false, 10, 16, 10, 16},      // and at 16
        {lrbNormalLevel, true, 100, 248, 100, 248},
        {lrbLowLevel, false, 16, 100, 16, 100},
        {lrbLowLevel, false, 50, 100, 49, 100},
    };
    for (const Case& c : cases) {
        Reg(lrbLowLevel) = static_cast<uint8_t>(c.low);
        Reg(lrbNormalLevel) = static_cast<uint8_t>(c.normal);
        LuvoRegliLevelSpin(model, c.field, c.up);
        EXPECT_EQ(Reg(lrbLowLevel), c.low_after) << c.field << c.up << c.low << "/" << c.normal;
        EXPECT_EQ(Reg(lrbNormalLevel), c.normal_after) << c.field << c.up << c.low << "/" << c.normal;
    }
    Reg(lrbOffLevel) = 248;
    LuvoRegliLevelSpin(model, lrbOffLevel, true);
    EXPECT_EQ(Reg(lrbOffLevel), 248);
    LuvoRegliLevelSpin(model, lrbOffLevel, false);
    EXPECT_EQ(Reg(lrbOffLevel), 247);
    EXPECT_TRUE(model.ChangeObjRegLi);
}

TEST_F(LuvoRegliCfgTest, ABarMayGoBelowTheLowLevelButNotOutOfItsRange) {
    Reg(lrbLowLevel) = 150;
    Reg(lrbNormalLevel) = 180;
    // Unlike the spin, the bar neither stops at low nor pulls low along, so 100 stands under a low
    // of 150.
    LuvoRegliLevelBar(model, lrbNormalLevel, 100);
    EXPECT_EQ(Reg(lrbNormalLevel), 100);
    EXPECT_EQ(Reg(lrbLowLevel), 150);
    LuvoRegliLevelBar(model, lrbOffLevel, 5);
    EXPECT_EQ(Reg(lrbOffLevel), 16);
}

TEST_F(LuvoRegliCfgTest, TypedStartLevelLevelsAndTimes) {
    struct Case {
        std::string text;
        int init;
    };
    // The byte counts half percents up to 200: 50.5 * 2 = 101, and 120 is held at 200. Exact
    // halves go to the even number: 0.25 gives 0.5 and then 0, 0.75 gives 1.5 and then 2. Row
    // order matters, since "abc" keeps the 2 written just before.
    for (const Case& c : std::vector<Case>{{"50.5", 101}, {"120", 200}, {"-3", 0}, {"0.25", 0}, {"0.75", 2}, {"abc", 2}}) {
        TLuvoRegliTyped t = Typed();
        t.InitLevel = c.text;
        LuvoRegliTypedWrite(model, t);
        EXPECT_EQ(Reg(lrbInitLevel), c.init) << c.text;
    }
    Ctx().decimalSeparator = ',';
    TLuvoRegliTyped t = Typed();
    t.InitLevel = "50,5";
    LuvoRegliTypedWrite(model, t);
    EXPECT_EQ(Reg(lrbInitLevel), 101);
    Ctx().decimalSeparator = '.';

    Reg(lrbNormalTime) = 0x80;
    t = Typed();
    // Typed levels are limited one by one and not tied together as with the spins: low ends at
    // 248, above a normal of 169.
    t.Normal = "400";
    t.Low = "99999";
    t.OffLevel = "x";
    t.NormalTime = "1:00";
    t.LowTime = "2:00:00";
    const uint8_t offLevel = Reg(lrbOffLevel);
    EXPECT_EQ(LuvoRegliTypedWrite(model, t), lrbOffLevel) << "the one that could not be read; the rest is written";
    EXPECT_EQ(Reg(lrbNormalLevel), 169);
    EXPECT_EQ(Reg(lrbLowLevel), 248);
    EXPECT_EQ(Reg(lrbOffLevel), offLevel) << "no number: the byte stays";
    EXPECT_EQ(Reg(lrbNormalTime), 0x80 | 21) << "bit 7 kept";
    EXPECT_EQ(Reg(lrbLowTime) & 0x7F, 127);

    t = Typed();
    t.OffTime = "later";
    t.LowTime = "1:1:1:1";
    const uint8_t offTime = Reg(lrbOffTime);
    EXPECT_EQ(LuvoRegliTypedWrite(model, t), lrbOffTime) << "the first field that could not be read";
    EXPECT_EQ(Reg(lrbOffTime), offTime);
}

TEST_F(LuvoRegliCfgTest, AnUntouchedPageWritesTheSameBytes) {
    // Length 14, then the object from its type 19 on. Several bytes have bit 7 set and the offset
    // is negative, so a flag or sign lost on the way through the page would show.
    const std::array<uint8_t, 16> bytes = {14, 19, 0x80, 0x00, 1, 2, 101, 17, 0x85, 7, 0x80 | 21, 0x80 | 65, 0x80, 0x31, 0x85};
    model.NastaveniRegLi = TLuvoSetupModel::Shadow{};
    std::copy(bytes.begin(), bytes.end(), model.NastaveniRegLi.begin());
    const TLuvoSetupModel::Shadow before = model.NastaveniRegLi;
    EXPECT_EQ(LuvoRegliTypedWrite(model, Typed()), lrbNone);
    LuvoRegliBoxClick(model, Boxes());
    EXPECT_EQ(model.NastaveniRegLi, before);
}

TEST_F(LuvoRegliCfgTest, OffsetBar) {
    struct Case {
        int pos, byte;
        std::string text;
    };
    // Byte 13 holds the sign in bit 7 and the amount in half percents; the bar has its zero at
    // 100. Position 40 is -60, so 0x80 | 60 = 0xBC and -30.0 %.
    for (const Case& c : std::vector<Case>{{150, 50, "+25.0 %"}, {40, 0xBC, "-30.0 %"}, {100, 0, "+0.0 %"}, {99, 0x81, "-0.5 %"}}) {
        TLuvoRegliBoxes b = Boxes();
        b.OffsetPos = c.pos;
        LuvoRegliBoxClick(model, b);
        EXPECT_EQ(Reg(13), c.byte) << c.pos;
        const TLuvoRegliView v = LuvoRegliView(model);
        EXPECT_EQ(v.OffsetPos, c.pos);
        EXPECT_EQ(v.OffsetText, c.text);
    }
    // The stored amount of 120 is shown as 99, which puts the bar at 100 - 99 = 1.
    Reg(13) = 0x80 | 120;
    EXPECT_EQ(LuvoRegliView(model).OffsetPos, 1) << "shown at most 99";
}

TEST_F(LuvoRegliCfgTest, PowerOnRestoreAndItsFirmware) {
    Reg(1) = 0x80;
    // Restore is not a value of the two power-on bits but 0x20 in byte 1, with those bits zeroed,
    // so 0xF3 becomes 0xF0. Choosing item 2 has to clear 0x20 again, or restore would still be
    // shown.
    Reg(2) = 0xF3;  // hysteresis 3, step 3, period 0, power-on normal
    EXPECT_EQ(LuvoRegliView(model).PwrItem, 3);
    TLuvoRegliBoxes b = Boxes();
    b.PwrItem = kLuvoPwrRestore;
    LuvoRegliBoxClick(model, b);
    EXPECT_EQ(Reg(1), 0x80 | 0x20);
    EXPECT_EQ(Reg(2), 0xF0);
    EXPECT_EQ(LuvoRegliView(model).PwrItem, kLuvoPwrRestore);
    b.PwrItem = 2;
    LuvoRegliBoxClick(model, b);
    EXPECT_EQ(Reg(1), 0x80);
    EXPECT_EQ(Reg(2), 0xF2);

    model.VerzeSlave = 66;
    const TLuvoRegliView v = LuvoRegliView(model);
    EXPECT_FALSE(v.PwrEnabled);
    EXPECT_EQ(v.PwrItem, 0);
}

TEST_F(LuvoRegliCfgTest, MinimumZeroHidesTheSwitchOffControlsAndKeepsTheirBytes) {
    Reg(lrbOffLevel) = 77;
    Reg(lrbOffTime) = 0x80 | 40;
    Reg(lrbMinLevel) = 30;
    EXPECT_TRUE(LuvoRegliView(model).OffVisible);
    TLuvoRegliBoxes b = Boxes();
    b.MinPos = 0;
    LuvoRegliBoxClick(model, b);
    const TLuvoRegliView v = LuvoRegliView(model);
    EXPECT_FALSE(v.OffVisible);
    EXPECT_EQ(v.MinText, "0.0 %");
    // Typed() still carries the texts of the hidden controls, and writing them back must leave 77
    // and 0x80 | 40 for when the minimum is raised again.
    LuvoRegliTypedWrite(model, Typed());
    EXPECT_EQ(Reg(lrbOffLevel), 77);
    EXPECT_EQ(Reg(lrbOffTime), 0x80 | 40);
}

TEST_F(LuvoRegliCfgTest, AutomaticFlagsBothWays) {
    struct Case {
        bool a, b;
        int32_t slave, item;
    };
    // The choice is spread over bit 7 of two bytes: a in preload, b in low time. Only a is item 0,
    // neither is item 1, both is item 2 from version 67; a pair without an item gives -1. The
    // times 5 and 9 sit in the low bits.
    const std::vector<Case> read = {
        {true, false, 70, 0}, {false, false, 70, 1}, {true, true, 67, 2}, {true, true, 66, -1}, {false, true, 70, -1}};
    for (const Case& c : read) {
        model.VerzeSlave = c.slave;
        Reg(lrbPreload) = static_cast<uint8_t>((c.a ? 0x80 : 0) | 5);
        Reg(lrbLowTime) = static_cast<uint8_t>((c.b ? 0x80 : 0) | 9);
        const TLuvoRegliView v = LuvoRegliView(model);
        EXPECT_EQ(v.Auto, c.item) << c.a << c.b << c.slave;
        EXPECT_EQ(v.PreloadEnabled, c.a);
    }
    const std::vector<Case> write = {{true, false, 70, 0}, {false, false, 70, 1}, {true, true, 70, 2}};
    for (const Case& c : write) {
        // The start is b without a, the pair no item stands for, so each choice has to change at
        // least one flag.
        Reg(lrbPreload) = 5;
        Reg(lrbLowTime) = 0x80 | 9;
        TLuvoRegliBoxes b = Boxes();
        b.Auto = c.item;
        LuvoRegliBoxClick(model, b);
        EXPECT_EQ(Reg(lrbPreload), (c.a ? 0x80 : 0) | 5) << c.item;
        EXPECT_EQ(Reg(lrbLowTime), (c.b ? 0x80 : 0) | 9) << c.item;
    }
    EXPECT_EQ(LuvoAutoItemKeys(66).size(), 2u);
    EXPECT_EQ(LuvoAutoItemKeys(67).back(), "Regli/Config/AutoOff");
}

TEST_F(LuvoRegliCfgTest, WhatTheSensorFirmwareShows) {
    struct Case {
        int32_t slave;
        uint8_t tx;
        bool period, percent, manual;
    };
    // Limits are tried from both sides: 67 and 68 for the period, which also needs 0x04 in byte 1,
    // 80 and 81 for percent hysteresis, 65 and 66 for the manual caption. Version 0 stands apart,
    // showing percent where 1 does not.
    const std::vector<Case> cases = {
        {68, 0x94, true, false, true},  {67, 0x94, false, false, true}, {68, 0x90, false, false, true},
        {0, 0x94, false, true, false},  {1, 0x94, false, false, false}, {80, 0x94, true, false, true},
        {81, 0x94, true, true, true},   {65, 0x94, false, false, false}, {66, 0x94, false, false, true},
    };
    for (const Case& c : cases) {
        model.VerzeSlave = c.slave;
        Reg(1) = c.tx;
        const TLuvoRegliView v = LuvoRegliView(model);
        EXPECT_EQ(v.PeriodVisible, c.period) << c.slave;
        EXPECT_EQ(v.HysteresisPercent, c.percent) << c.slave;
        EXPECT_EQ(v.RampManualCaption, c.manual) << c.slave;
    }
    EXPECT_EQ(LuvoHysteresisItems(true)[0], "2.5");
    EXPECT_EQ(LuvoHysteresisItems(false)[3], "64");
}

TEST_F(LuvoRegliCfgTest, CombosRampsAndTimeSpins) {
    TLuvoRegliBoxes b = Boxes();
    // Byte 2 packs four two-bit fields from the top down, here 0x9D. In byte 12 ramp 2 is the high
    // nibble and ramp 1 the low one.
    b.Hysteresis = 2;
    b.Step = 1;
    b.Period = 3;
    b.PwrItem = 1;
    b.Ramp1 = 15;
    b.Ramp2 = 4;
    LuvoRegliBoxClick(model, b);
    EXPECT_EQ(Reg(2), (2 << 6) | (1 << 4) | (3 << 2) | 1);
    EXPECT_EQ(Reg(12), 0x4F);
    const TLuvoRegliView v = LuvoRegliView(model);
    EXPECT_EQ(v.Ramp1, 15);
    EXPECT_EQ(v.Ramp2, 4);

    Reg(lrbPreload) = 0x80 | 127;
    LuvoRegliTimeSpin(model, lrbPreload, true);
    EXPECT_EQ(Reg(lrbPreload), 0x80 | 127);
    // The time code is already 0 under a set bit 7, so a plain decrement would give 0x7F and lose
    // the flag.
    Reg(lrbOffTime) = 0x80;
    LuvoRegliTimeSpin(model, lrbOffTime, false);
    EXPECT_EQ(Reg(lrbOffTime), 0x80);
    LuvoRegliTimeSpin(model, lrbOffTime, true);
    EXPECT_EQ(Reg(lrbOffTime), 0x81);
    Reg(lrbInitLevel) = 200;
    LuvoRegliInitLevelSpin(model, true);
    EXPECT_EQ(Reg(lrbInitLevel), 200);
    Reg(lrbInitLevel) = 0;
    LuvoRegliInitLevelSpin(model, false);
    EXPECT_EQ(Reg(lrbInitLevel), 0);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
