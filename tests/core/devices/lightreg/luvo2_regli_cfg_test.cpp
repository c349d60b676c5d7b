// The regulator configuration of both layouts: what each control of the regulator page writes,
// how the shadow reads back, the remembered set-points and the item lists.
#include "core/devices/lightreg/luvo2_regli_cfg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/cfg_record.h"
#include "core/model/device_floats.h"
#include "core/model/language.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

// Slave version 90 and two regulators are the baseline of the second layout. Two regulators give
// curve indexes 0 to 3, which the curve tests rely on. `ext` sets Regli29Used alone, so a test can
// compare the same regulator with and without it.
TLuvo2RegliCaps Second(bool ext = false) {
    TLuvo2RegliCaps caps;
    caps.Regli2Used = true;
    caps.Regli29Used = ext;
    caps.NewLayout = true;
    caps.PocetRegli = 2;
    caps.VerzeSlave = 90;
    return caps;
}

// The second-layout flags stay at their defaults. The slave version is a parameter because several
// rules change with it: power-on and automatic mode 4 need 67, and the hysteresis texts differ
// between 70 and 81.
TLuvo2RegliCaps First(int32_t slave = 70) {
    TLuvo2RegliCaps caps;
    caps.VerzeSlave = slave;
    caps.PocetRegli = 2;
    return caps;
}

// A shadow whose configuration byte n holds `fill` (byte 0, the length, 22).
TRegliShadow Filled(uint8_t fill) {
    // The whole array is filled, also past the length of 22, so a check of any later byte compares
    // with a known pattern. Configuration byte n lies at s[n + 1], because s[0] is the length.
    TRegliShadow s;
    s.fill(fill);
    s[0] = 22;
    return s;
}

// Keeps the order of the items, so a comparison with a literal list also checks how the combo is
// sorted.
std::vector<int> Data(const std::vector<ComboListItem>& items) {
    std::vector<int> data;
    for (const auto& item : items) data.push_back(item.data);
    return data;
}

bool HasData(const std::vector<ComboListItem>& items, int data) {
    return std::any_of(items.begin(), items.end(), [data](const ComboListItem& i) { return i.data == data; });
}

class Luvo2RegliCfg : public ::testing::Test {
protected:
    // The item texts below are compared in English, so the language has to be loaded before each
    // test.
    void SetUp() override { LoadEnglishWith(""); }
};

// Every write touches its field and nothing else: the neighbours of the field keep the
// pattern the shadow was filled with.
TEST_F(Luvo2RegliCfg, EachControlWritesItsBitsAndKeepsTheRest) {
    // `cfgByte` counts from 0 behind the length byte, one less than the index into the shadow.
    // `expected` is the whole byte after the write, with the kept bits of `fill` included.
    struct Case {
        const char* name;
        bool second;
        uint8_t fill;
        TRegliCtl ctl;
        int32_t value;
        int32_t cfgByte;
        uint8_t expected;
    };
    // A bar position p from 101 up writes p - 101, so 150 gives 49. In the second layout a
    // position up to 100 writes 128 + (100 - p), so 0 gives 0xE4. For shared bytes the fill shows
    // the field: hysteresis 1 turns 0x3F into 0x7F (bits 6-7), step 1 turns 0xCF into 0xDF (bits
    // 4-5), and light source 1 turns the low half of 0xFF into 0101, with bit 2 set. A check box
    // takes -1 as "off" and clears its bit.
    const Case cases[] = {
        {"offset bar 100", true, 0x00, TRegliCtl::OffsetBar, 100, 10, 0x80},
        {"offset bar 101", true, 0x00, TRegliCtl::OffsetBar, 101, 10, 0x00},
        {"offset bar 0", true, 0x00, TRegliCtl::OffsetBar, 0, 10, 0xE4},
        {"offset bar 201", true, 0x00, TRegliCtl::OffsetBar, 201, 10, 100},
        {"offset bar, first layout", false, 0x00, TRegliCtl::OffsetBar, 150, 13, 49},
        {"offset combo", true, 0x00, TRegliCtl::Offset, 254, 10, 254},
        {"light source 1", true, 0xFF, TRegliCtl::LightSource, 1, 4, 0xF5},
        {"light source 0", true, 0x00, TRegliCtl::LightSource, 0, 4, 0x04},
        {"hysteresis 2", true, 0x00, TRegliCtl::Hysteresis, 2, 2, 0x80},
        {"hysteresis keeps step and power-on", true, 0x3F, TRegliCtl::Hysteresis, 1, 2, 0x7F},
        {"step code 1", true, 0xCF, TRegliCtl::Step, 1, 2, 0xDF},
        {"period index 3, first layout", false, 0x00, TRegliCtl::Period, 3, 2, 0x0C},
        {"rise 5 keeps decay", true, 0xA0, TRegliCtl::Rise, 5, 11, 0xA5},
        {"decay 3 keeps rise", true, 0x0A, TRegliCtl::Decay, 3, 11, 0x3A},
        {"rise, first layout byte 12", false, 0x70, TRegliCtl::Rise, 2, 12, 0x72},
        {"dimmer minimum 32, extended", true, 0xCF, TRegliCtl::DMinLevel, 32, 4, 0xEF},
        {"dimmer minimum without extension", true, 0xFF, TRegliCtl::DMinLevel, 32, 4, 0xCF},
        {"start adaptation on", true, 0x00, TRegliCtl::InitAdapt, 1, 4, 0x40},
        {"start adaptation off", true, 0xFF, TRegliCtl::InitAdapt, -1, 4, 0xBF},
        {"maximum keeps bit 7", true, 0x80, TRegliCtl::MaxLevel, 0x7F, 9, 0xFF},
        {"insensitivity keeps bit 7", true, 0x80, TRegliCtl::OffTime, 0x15, 17, 0x95},
        {"insensitivity, first layout byte 7", false, 0x80, TRegliCtl::OffTime, 0x15, 7, 0x95},
        {"switch-off light, first layout byte 6", false, 0x00, TRegliCtl::OffLight, 200, 6, 200},
        {"low time, first layout keeps flag C", false, 0x80, TRegliCtl::LowTime, 5, 9, 0x85},
        {"normal time, first layout byte 10", false, 0x00, TRegliCtl::NormalTime, 127, 10, 127},
        {"preload, first layout keeps flag B", false, 0x80, TRegliCtl::Preload, 3, 11, 0x83},
        {"normal time, second layout byte 15", true, 0x00, TRegliCtl::NormalTime, 255, 15, 255},
        {"dimmer time byte 13", true, 0x00, TRegliCtl::DimmTime, 200, 13, 200},
        {"dimmer level, first layout byte 5", false, 0x00, TRegliCtl::DimmLevel, 150, 5, 150},
        {"start level byte 12", true, 0x00, TRegliCtl::InitLevel, 210, 12, 210},
        {"automatic mode 6", true, 0xF8, TRegliCtl::AutoMode, 6, 3, 0xFE},
        {"transmit on", true, 0x00, TRegliCtl::Tx, 1, 1, 0x10},
        {"repeat off", true, 0xFF, TRegliCtl::Repeat, -1, 1, 0xFB},
        {"acknowledge on", true, 0x00, TRegliCtl::Ack, 1, 1, 0x08},
        {"only DALI", true, 0xFF, TRegliCtl::TxOnlyDALI, 1, 1, 0xEF},
        {"DALI and radio", true, 0x80, TRegliCtl::TxDALIRF, 1, 1, 0x90},
        {"minimum level", true, 0x00, TRegliCtl::MinLevel, 40, 8, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extended capability is taken from the word "extended" in the case name, so renaming
        // that row changes what it tests. "without extension" does not contain the word and runs
        // without the capability.
        TLuvo2RegliCaps caps = c.second ? Second(std::string(c.name).find("extended") != std::string::npos) : First();
        TRegliShadow s = Filled(c.fill);
        // Fresh for each case, so no set-point remembered by an earlier write can reach this one.
        TRegliPomocne h{};
        // A refused write ends the whole test here, since the byte checks below would mean nothing
        // after it. The checks themselves let the remaining cases run.
        ASSERT_TRUE(RegliBoxWrite(s, h, caps, c.ctl, c.value));
        EXPECT_EQ(RegliCfgByte(s, c.cfgByte), c.expected);
        // Covers s[1] to s[31], so a write that lands beyond the length of 22 is noticed as well.
        // The length byte is outside this numbering and is checked separately below.
        for (int32_t n = 0; n < 31; ++n) {
            if (n == c.cfgByte) continue;
            EXPECT_EQ(RegliCfgByte(s, n), c.fill) << "configuration byte " << n;
        }
        EXPECT_EQ(s[0], 22);
    }
}

TEST_F(Luvo2RegliCfg, NothingIsWrittenWithoutAValueOrForAControlTheLayoutLacks) {
    struct Case {
        const char* name;
        bool second;
        TRegliCtl ctl;
        int32_t value;
    };
    // Here -1 means that no combo item or radio button is chosen, so there is nothing to store;
    // for check boxes such as Repeat the same value is a valid "off". The other rows are refused
    // for an out-of-range type or because the layout has no such control or power-on state.
    const Case cases[] = {
        {"combo without selection", true, TRegliCtl::Offset, -1},
        {"power-on radio unchecked", true, TRegliCtl::PwrOn, -1},
        {"type, first layout", false, TRegliCtl::NormalType, 1},
        {"type outside 0..2", true, TRegliCtl::LowType, 3},
        {"maximum, first layout", false, TRegliCtl::MaxLevel, 10},
        {"dimmer time, first layout", false, TRegliCtl::DimmTime, 10},
        {"start level, first layout", false, TRegliCtl::InitLevel, 10},
        {"light source, first layout", false, TRegliCtl::LightSource, 1},
        {"period, second layout", true, TRegliCtl::Period, 1},
        {"dimmer power-on, first layout", false, TRegliCtl::PwrOn, rpDimm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0x5A mixes set and clear bits in both halves of the byte, so wrongly setting or clearing
        // a whole field changes it.
        TRegliShadow s = Filled(0x5A);
        const TRegliShadow before = s;
        TRegliPomocne h{};
        EXPECT_FALSE(RegliBoxWrite(s, h, c.second ? Second() : First(), c.ctl, c.value));
        // Compares the complete shadow, length included: a refused write must not leave a partial
        // change behind.
        EXPECT_EQ(s, before);
    }
}

TEST_F(Luvo2RegliCfg, PowerOnCodesOfBothLayouts) {
    const TLuvo2RegliCaps caps = Second();
    // One shadow runs through all second-layout steps, and each expected code builds on the writes
    // before it, so the order of the steps matters.
    TRegliShadow s = Filled(0);
    TRegliPomocne h{};
    // Automatic with the dimmer and low times.
    ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::PwrOn, rpAuto));
    EXPECT_EQ(RegliCfgByte(s, 2) & 15, 8);
    ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::PwrOnDimmTime, rpDimmTimeTag));
    ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::PwrOnLowTime, rpLowTimeTag));
    // 8 for automatic, 4 for the dimmer time and 1 for the low time make 13. Unchecking the dimmer
    // time below leaves 9.
    EXPECT_EQ(RegliCfgByte(s, 2) & 15, 13);
    EXPECT_EQ(RegliPwrOnCode(s, caps), 13);
    ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::PwrOnDimmTime, -1));
    EXPECT_EQ(RegliCfgByte(s, 2) & 15, 9);
    // Choosing automatic again keeps the times.
    ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::PwrOn, rpAuto));
    EXPECT_EQ(RegliCfgByte(s, 2) & 15, 9);
    // Restore sets byte 1 bit 5 and reads as 16 or more; another state clears it.
    ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::PwrOn, rpRestore));
    EXPECT_EQ(RegliCfgByte(s, 1), 0x20);
    // Only the lower bound is fixed, so the test does not depend on what the low bits add to the
    // restore code.
    EXPECT_GE(RegliPwrOnCode(s, caps), rpRestore);
    ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::PwrOn, rpDimm));
    EXPECT_EQ(RegliCfgByte(s, 1), 0);
    EXPECT_EQ(RegliPwrOnCode(s, caps), rpDimm);

    // First layout: the first form of the code in bits 0-1, the rest of byte 2 kept.
    const TLuvo2RegliCaps first = First(67);
    struct Case {
        int32_t tag;
        int32_t bits;
    };
    for (const Case c : {Case{rpLow, 2}, Case{rpNormal, 3}, Case{rpAuto, 1}, Case{rpOff, 0}}) {
        // 0xF0 sets the restore bit in byte 1, so each choice has to clear it (0xF0 becomes 0xD0).
        // In byte 2 it leaves bits 0-1 empty, so the expected value is simply 0xF0 with the new
        // code added.
        TRegliShadow f = Filled(0xF0);
        ASSERT_TRUE(RegliBoxWrite(f, h, first, TRegliCtl::PwrOn, c.tag));
        EXPECT_EQ(RegliCfgByte(f, 2), 0xF0 | c.bits) << c.tag;
        EXPECT_EQ(RegliCfgByte(f, 1), 0xD0) << "restore cleared, the rest kept";
        EXPECT_EQ(RegliPwrOnCode(f, first), c.tag);
    }
    // Below slave version 67 the group is disabled, shows off and writes nothing.
    TRegliShadow old = Filled(0x03);
    EXPECT_FALSE(RegliPwrOnEnabled(First(66)));
    EXPECT_EQ(RegliPwrOnCode(old, First(66)), rpOff);
    EXPECT_FALSE(RegliBoxWrite(old, h, First(66), TRegliCtl::PwrOn, rpLow));
}

TEST_F(Luvo2RegliCfg, FirstLayoutAutomaticModeIsTwoFlags) {
    // `b` is bit 7 of byte 11 and `c` is bit 7 of byte 9. They share their bytes with the preload
    // and the low time, so a mode write may change nothing but bit 7.
    const TLuvo2RegliCaps caps = First();
    struct Case {
        int32_t mode;
        bool b, c;
        int32_t readBack;
    };
    // Two flags cannot hold all eight modes, so the reading can differ from what was written: 3
    // clears both flags like 1 and reads as 1, and 7 sets both like 4 and reads as 4.
    const Case cases[] = {{0, true, false, 0}, {1, false, false, 1}, {3, false, false, 1}, {4, true, true, 4},
                          {7, true, true, 4}};
    for (const Case& c : cases) {
        TRegliShadow s = Filled(0x15);
        TRegliPomocne h{};
        ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::AutoMode, c.mode));
        EXPECT_EQ((RegliCfgByte(s, 11) & 0x80) != 0, c.b) << c.mode;
        EXPECT_EQ((RegliCfgByte(s, 9) & 0x80) != 0, c.c) << c.mode;
        EXPECT_EQ(RegliCfgByte(s, 11) & 0x7F, 0x15) << "the preload stays";
        EXPECT_EQ(RegliAutoMode(s, caps), c.readBack);
    }
    TRegliShadow none = Filled(0);
    // Index 10 is configuration byte 9. No mode writes this combination, so it reads as -1, no
    // selection.
    none[10] = 0x80;  // C set, B clear
    EXPECT_EQ(RegliAutoMode(none, caps), -1);
}

TEST_F(Luvo2RegliCfg, TypeChangesFollowTheRememberedSetPoints) {
    const TLuvo2RegliCaps caps = Second();
    TRegliPomocne h{};
    // The same `h` has to accompany the shadow through all writes below, because it holds the
    // set-points of the types not in use. Among the initial values, 200 returns as the normal
    // fixed level and 3 as the low curve.
    RegliPomocneInit(h, 1);
    EXPECT_EQ(h, (TRegliPomocne{0, 3, 40, 0, 248, 2, 200, 0, 0, 0}));

    TRegliShadow s = Filled(0);  // both types regulation
    s[7] = 100;                  // normal light code 100
    // The write stores the light code 100 in `h`, loads the remembered fixed level 200 into byte 6
    // and puts type 2 into bits 6-7, which gives 0x80.
    ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::NormalType, rtFixed));
    EXPECT_EQ(RegliCfgByte(s, 3), 0x80);
    EXPECT_EQ(RegliCfgByte(s, 6), 200);
    // Editing the level must also update the remembered fixed level; otherwise the last switch
    // back to fixed would bring 200 instead of 150.
    ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::NormalLevel, 150));
    ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::NormalType, rtRegulation));
    EXPECT_EQ(RegliCfgByte(s, 6), 100) << "the light set-point shown before comes back";
    ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::NormalType, rtFixed));
    EXPECT_EQ(RegliCfgByte(s, 6), 150);

    ASSERT_TRUE(RegliBoxWrite(s, h, caps, TRegliCtl::LowType, rtCurve));
    // Low type 1 goes into bits 4-5 as 0x10, next to the normal type's 0x80, which stays.
    EXPECT_EQ(RegliCfgByte(s, 3), 0x90);
    EXPECT_EQ(RegliCfgByte(s, 5), 3) << "regulator 1's low curve";
}

TEST_F(Luvo2RegliCfg, RegulationBarsSnapToTheLightCodes) {
    const TLuvo2RegliCaps caps = Second();
    TRegliPomocne h{};
    struct Case {
        uint8_t types;
        TRegliCtl ctl;
        int32_t pos;
        int32_t cfgByte;
        int32_t expected;
    };
    // Only a bar whose own level regulates is snapped: below 16 to 0 and above 248 to 248. With a
    // fixed type (0x80 for normal, 0x20 for low) the position is stored as it is, and the combo
    // stores even 250 unchanged.
    const Case cases[] = {
        {0x00, TRegliCtl::NormalLevelBar, 15, 6, 0},    {0x00, TRegliCtl::NormalLevelBar, 16, 6, 16},
        {0x00, TRegliCtl::NormalLevelBar, 249, 6, 248}, {0x80, TRegliCtl::NormalLevelBar, 5, 6, 5},
        {0x00, TRegliCtl::LowLevelBar, 10, 5, 0},       {0x20, TRegliCtl::LowLevelBar, 10, 5, 10},
        {0x00, TRegliCtl::NormalLevel, 250, 6, 250},
    };
    for (const Case& c : cases) {
        TRegliShadow s = Filled(0);
        // Index 4 is configuration byte 3, which holds both types.
        s[4] = c.types;
        ASSERT_TRUE(RegliBoxWrite(s, h, caps, c.ctl, c.pos));
        EXPECT_EQ(RegliCfgByte(s, c.cfgByte), c.expected) << c.pos;
    }
    // The first layout always regulates: its normal bar snaps too.
    TRegliShadow f = Filled(0);
    // Position 7 is below the first light code 16. This layout's normal set-point is looked up in
    // byte 4, not in byte 6 as above.
    ASSERT_TRUE(RegliBoxWrite(f, h, First(), TRegliCtl::NormalLevelBar, 7));
    EXPECT_EQ(RegliCfgByte(f, 4), 0);
}

TEST_F(Luvo2RegliCfg, CurveParameter) {
    TLuvo2RegliCaps caps = Second();
    TRegliShadow s = Filled(0);
    s[7] = 0x12;  // normal set-point: curve index 2
    s[6] = 0x05;  // low set-point: curve index 5, beyond two regulators' curves 0..3
    s[9] = 20;    // minimum
    s[10] = 0x80 | 100;
    // The parameter packs the curve index, the minimum times 256 and the maximum level times
    // 65536. Of 0x12 only the index 2 counts, and bit 7 of the maximum byte is dropped. Adding 73
    // turns the maximum code into a level, as code 127 stands for 200. The sum is 2 + 5120 +
    // 11337728 = 11342850.
    EXPECT_EQ(RegliCurveParam(s, caps, true), 2 + 256 * 20 + 65536 * (100 + 73));
    EXPECT_EQ(RegliCurveParam(s, caps, false), -1);
    // Each regulator brings two curves, so with three regulators index 5 is the last valid one.
    caps.PocetRegli = 3;
    EXPECT_EQ(RegliCurveParam(s, caps, false), 5 + 256 * 20 + 65536 * 173);
    // Without the new layout the maximum is left out of the parameter.
    caps.NewLayout = false;
    EXPECT_EQ(RegliCurveParam(s, caps, false), 5 + 256 * 20);

    TTOLKCfgRecord::Head list;
    TTOLKCfgRecord* rec = TTOLKCfgRecord::AddRecIndex(list, 1, 2, 8);
    ASSERT_NE(rec, nullptr);
    // One record serves two curves: curve n belongs to record n / 2 + 1, so curves 2 and 3 share
    // record 2. It needs at least 4 bytes of data; cut to 3 below, it counts as missing although
    // it is still in the list.
    ASSERT_TRUE(rec->SetDataLen(4));
    EXPECT_TRUE(RegliCurveRecordExists(list, 2));   // curves 2 and 3: record 2
    EXPECT_TRUE(RegliCurveRecordExists(list, 3));
    EXPECT_FALSE(RegliCurveRecordExists(list, 0));  // record 1 missing
    ASSERT_TRUE(rec->SetDataLen(3));
    EXPECT_FALSE(RegliCurveRecordExists(list, 2));
}

TEST_F(Luvo2RegliCfg, OffsetItemsAndBarPositions) {
    TLuvo2RegliCaps caps = Second();
    EXPECT_FALSE(HasData(RegliOffsetItems(caps), 254));
    EXPECT_FALSE(HasData(RegliOffsetItems(caps), 255));
    caps.Regli29Used = true;
    EXPECT_TRUE(HasData(RegliOffsetItems(caps), 254));
    EXPECT_TRUE(HasData(RegliOffsetItems(caps), 255));
    EXPECT_FALSE(HasData(RegliOffsetItems(caps), 253));
    caps.RegliWithDALI215 = true;
    const auto items = RegliOffsetItems(caps);
    EXPECT_TRUE(HasData(items, 253));
    // The three special codes 253 to 255, the raising offsets 0 to 100 and the lowering offsets
    // 128 to 228.
    EXPECT_EQ(items.size(), 3u + 101u + 101u);
    EXPECT_TRUE(HasData(items, 0) && HasData(items, 100) && HasData(items, 128) && HasData(items, 228));

    EXPECT_EQ(RegliOffsetBarPos(0x80), 100);
    // Codes 0x80 and 0 both mean no shift but keep separate positions, 100 and 101. A raising code
    // shows at code + 101, so 50 gives 151.
    EXPECT_EQ(RegliOffsetBarPos(0), 101);
    EXPECT_EQ(RegliOffsetBarPos(0xE4), 1);  // lowered by 100 shows as 99
    EXPECT_EQ(RegliOffsetBarPos(50), 151);
}

TEST_F(Luvo2RegliCfg, ItemTextsOfTheLayouts) {
    const auto rampSecond = RegliRampItems(Second());
    // The items run from code 15 down to 0, so item i has code 15 - i. The second layout counts 5
    // s per code: 15 gives 75 s, 1 gives 5 s, and 0 has its own text.
    ASSERT_EQ(rampSecond.size(), 16u);
    EXPECT_EQ(rampSecond.front().text, " 75 s");
    EXPECT_EQ(rampSecond[14].text, " 5 s");
    EXPECT_EQ(rampSecond.back().text, " <5 s");
    EXPECT_EQ(rampSecond.back().data, 0);
    const auto rampFirst = RegliRampItems(First());
    EXPECT_EQ(rampFirst.front().text, " 77 s");  // (15 * 51 + 5) div 10
    EXPECT_EQ(rampFirst[13].text, " 10 s");      // code 2: (102 + 5) div 10

    EXPECT_EQ(RegliHysteresisItems(Second()).back().text, "2.5 %");
    // The unit depends on the slave version: light in lx at version 70, percent at 81.
    EXPECT_EQ(RegliHysteresisItems(First(70)).front().text, "64 lx");
    EXPECT_EQ(RegliHysteresisItems(First(81)).front().text, " 20 %");
    EXPECT_EQ(Data(RegliStepItems()), (std::vector<int>{3, 2, 1, 0}));

    // Mode 3 is left out unless Regli29Used is set. Debug mode lists it too, but as a reserve.
    EXPECT_EQ(Data(RegliAutoModeItems(Second())), (std::vector<int>{0, 1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(Data(RegliAutoModeItems(Second(true))), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    TLuvo2RegliCaps dbg = Second();
    dbg.DbgMode = true;
    EXPECT_EQ(RegliAutoModeItems(dbg)[3].text, "AOFF = 011 = reserve");
    EXPECT_EQ(Data(RegliAutoModeItems(First(66))), (std::vector<int>{0, 1}));
    EXPECT_EQ(Data(RegliAutoModeItems(First(67))), (std::vector<int>{0, 1, 4}));

    EXPECT_EQ(Data(RegliLightSourceItems(Second())), (std::vector<int>{0, 1}));
    EXPECT_EQ(Data(RegliLightSourceItems(dbg)), (std::vector<int>{0, 1, 2, 3}));
    // The data are the codes already shifted to bits 4-5 of byte 4, for example 32 = 0x20.
    EXPECT_EQ(Data(RegliDMinItems()), (std::vector<int>{48, 32, 16, 0}));

    const auto light = RegliSetPointItems(rtRegulation, Second());
    EXPECT_EQ(light.front().data, 248);
    EXPECT_EQ(light.back().text, "0 lx");
    // Codes 248 down to 16 are 233 items, and the final 0 makes 234.
    EXPECT_EQ(light.size(), 248u - 16u + 2u);
    EXPECT_EQ(RegliMissingLightText(250), "(" + ByteFloatToStr(250) + " lx)");
    // A stored code without an item gets an extra text. 250 lies above the top item 248 and so
    // belongs at the head of the falling list, while 5 does not.
    EXPECT_TRUE(RegliMissingLightFirst(250));
    EXPECT_FALSE(RegliMissingLightFirst(5));
    const auto curves = RegliSetPointItems(rtCurve, Second());
    EXPECT_EQ(Data(curves), (std::vector<int>{0, 1, 2, 3}));
    // Even indexes are normal curves and odd ones low, two per regulator, so index 3 is the low
    // curve of regulator 2.
    EXPECT_EQ(curves[3].text, "Curve 2 - low");

    const auto maxItems = RegliMaxLevelItems();
    EXPECT_EQ(maxItems.front().data, 127);
    EXPECT_EQ(maxItems.front().text, "100 %");  // code 127 = level 200

    // Only the heading is compared, not the byte dump that follows it.
    EXPECT_EQ(RegliServiceText(2, Filled(0)).substr(0, 12), "RegCfg[2]: \r");
}

TEST_F(Luvo2RegliCfg, PageRules) {
    // A first-layout regulator: no type choice, maximum, start level or dimmer time.
    TRegliShadow s = Filled(0);
    // Index 2 is configuration byte 1, whose bit 7 enables the regulator. The steps below keep
    // changing this one shadow, so a new step affects those after it.
    s[2] = 0x80;
    TRegliPageRules r = RegliPageRules(s, First(66));
    EXPECT_TRUE(r.Groups);
    EXPECT_FALSE(r.TypeVisible || r.MaxVisible || r.InitLevelVisible || r.DimmTimeVisible || r.LightSourceVisible);
    EXPECT_FALSE(r.PwrOnEnabled);
    EXPECT_TRUE(RegliPageRules(s, First(67)).PwrOnEnabled);

    // Minimum 0 hides the insensitivity time and the switch-off light.
    TLuvo2RegliCaps ext = Second(true);
    EXPECT_FALSE(RegliPageRules(s, ext).OffTimeVisible);
    EXPECT_FALSE(RegliPageRules(s, ext).DMinVisible);
    // Index 9 is the minimum level, configuration byte 8; any value but 0 would do here.
    s[9] = 1;
    EXPECT_TRUE(RegliPageRules(s, ext).OffTimeVisible);
    EXPECT_TRUE(RegliPageRules(s, ext).DMinVisible);
    EXPECT_FALSE(RegliPageRules(s, Second()).DMinVisible);
    s[5] = 0x20;  // a dimmer-minimum code shows the combo without the extension too
    EXPECT_TRUE(RegliPageRules(s, Second()).DMinVisible);

    // Lock disables the type choice, light source and transmit box.
    s[5] = 0x80;
    r = RegliPageRules(s, Second());
    EXPECT_TRUE(r.Locked);
    EXPECT_FALSE(r.TypeEnabled || r.LightSourceEnabled || r.TxEnabled);
    // A disabled regulator shows none of its groups.
    s[2] = 0;
    EXPECT_FALSE(RegliPageRules(s, Second()).Groups);
    // Repeat and acknowledge need enabled and transmit.
    s[2] = 0x90;
    EXPECT_TRUE(RegliPageRules(s, Second()).RepeatAckEnabled);
    // Automatic power-on shows the time boxes (second layout only).
    s[3] = 0x0A;
    EXPECT_TRUE(RegliPageRules(s, Second()).PwrOnTimesVisible);
    s[3] = 0x02;
    EXPECT_FALSE(RegliPageRules(s, Second()).PwrOnTimesVisible);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
