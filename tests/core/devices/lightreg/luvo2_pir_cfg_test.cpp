// The PIR configuration of the second-generation regulator: the reaction words in both layouts,
// the writes of the PIR page with their side effects on the regulators, the typed values and what
// the page shows.
#include "core/devices/lightreg/luvo2_pir_cfg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/devices/lightreg/regli_texts.h"
#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/time_codes.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Shared base of the PIR page tests: one PIR and four regulators, none of them enabled yet, in the
// older layout until NewLayout is called.
class Luvo2PirCfgTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        // The message list belongs to the shared context, so entries of earlier tests are removed.
        TestCtx().messages->shown.clear();
        m.Prvek = &device;
        m.PocetPir = 1;
        m.PocetRegli = 4;
        // Element 0 of the shadow is the length; 8 bytes cover configuration bytes 0 to 7, the
        // last two of which hold the reactions in the older layout.
        m.NastaveniPIR[0] = 8;
        Pir(1) = 0x80;
    }
    // Configuration byte n of the PIR shadow and of regulator r.
    uint8_t& Pir(int n) { return m.NastaveniPIR[static_cast<size_t>(n + 1)]; }
    // Tests that index the arrays directly must add the same one: element 21 of a regulator is its
    // configuration byte 20.
    uint8_t& Reg(int r, int n) { return m.NastaveniRegLi[static_cast<size_t>(r)][static_cast<size_t>(n + 1)]; }
    // Sets both the layout flag and the R2 capability, so that the model and its device features
    // agree.
    void NewLayout() {
        m.Regli2Used = true;
        m.DeviceFeatures |= lf2R2;
    }
    void Enable(std::initializer_list<int> regs) {
        for (int r : regs) Reg(r, 1) |= 0x80;
    }

    // Declared before the model, so it is destroyed after the model that points to it.
    TTOLKElement device;
    TLuvo2SetupModel m;
};

TEST_F(Luvo2PirCfgTest, ActiveCountIsTheLastEnabledRegulatorWithinThoseFound) {
    struct Case {
        std::vector<int> enabled;
        int found;
        int count;
    };
    // The count is the position of the last enabled regulator plus one, so gaps are included: only
    // regulator 2 enabled gives 3. Regulators beyond those found are ignored: with 3 found, an
    // enabled regulator 3 gives 0.
    const Case cases[] = {{{}, 4, 0}, {{0}, 4, 1}, {{2}, 4, 3}, {{0, 1, 2, 3}, 2, 2}, {{3}, 3, 0}};
    for (const Case& c : cases) {
        TLuvo2SetupModel fresh;
        for (int r : c.enabled) fresh.NastaveniRegLi[static_cast<size_t>(r)][2] = 0x80;
        fresh.PocetRegli = c.found;
        EXPECT_EQ(ActiveRegliCount(fresh), c.count) << c.enabled.size() << " enabled, " << c.found << " found";
    }
}

TEST_F(Luvo2PirCfgTest, ReactionWordsComeFromTheRegulatorsOrFromPirBytesSixAndSeven) {
    NewLayout();
    // Byte 19 holds both dimmer times, two bits each: 0x0E is binary 1110, so activation has 2 in
    // bits 0 and 1 and deactivation has 3 in bits 2 and 3.
    Reg(1, 19) = 0x0E;  // activation dimmer time 2, deactivation dimmer time 3
    Reg(1, 20) = 0x94;  // normal, low time 1, normal time 2
    Reg(1, 21) = 0x02;
    // The dimmer time goes to bits 8 and 9 above the reaction byte: 2 << 8 | 0x94 is 0x294.
    // Deactivation gives 3 << 8 | 0x02 = 0x302.
    EXPECT_EQ(PirReactionWord(m, 1, true), 0x294);
    EXPECT_EQ(PirReactionWord(m, 1, false), 0x302);
    // In 0x294 the low four bits are the level, 4; bits 4 and 5 the low time, 1; bits 6 and 7 the
    // normal time, 2; bits 8 and 9 the dimmer time, 2.
    EXPECT_EQ(PirReactField(0x294, TPirReactField::Level), 4);
    EXPECT_EQ(PirReactField(0x294, TPirReactField::LowTime), 1);
    EXPECT_EQ(PirReactField(0x294, TPirReactField::NormalTime), 2);
    EXPECT_EQ(PirReactField(0x294, TPirReactField::DimmTime), 2);

    TLuvo2SetupModel old;
    old.NastaveniPIR[7] = 0x13;
    old.NastaveniPIR[8] = 0x02;
    // A value the older layout must not pick up: its words come from the PIR alone and have no
    // dimmer time.
    old.NastaveniRegLi[0][21] = 0xFF;
    EXPECT_EQ(PirReactionWord(old, 0, true), 0x13);
    EXPECT_EQ(PirReactionWord(old, 0, false), 0x02);
}

TEST_F(Luvo2PirCfgTest, SwitchOnOnlyClearsEveryDeactivationAndSwitchingBackRestoresNothing) {
    NewLayout();
    // Bit 0x20 of PIR byte 2 means that deactivation is in use; switch-on-only mode is the bit
    // cleared.
    Pir(2) = 0x20;
    for (int r = 0; r < 4; ++r) {
        Reg(r, 19) = 0x0F;
        Reg(r, 21) = 0x52;
        Reg(r, 20) = 0x04;
    }
    // The write goes to all four regulators, although none is enabled. Of byte 19 only the
    // deactivation bits are cleared, so 0x0F becomes 0x03.
    ASSERT_TRUE(PirBoxWrite(m, TPirCtl::Mode, 1, 0));
    EXPECT_EQ(Pir(2) & 0x20, 0);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(Reg(r, 21), 0) << r;
        EXPECT_EQ(Reg(r, 19), 0x03) << r;  // activation's dimmer time kept
        EXPECT_EQ(Reg(r, 20), 0x04) << r;
        EXPECT_TRUE(m.ChangeObjRegLiX[static_cast<size_t>(r)]) << r;
    }
    EXPECT_TRUE(m.ChangeObjPIR);
    ASSERT_TRUE(PirBoxWrite(m, TPirCtl::Mode, 0, 0));
    EXPECT_EQ(Pir(2) & 0x20, 0x20);
    // The old reaction is lost for good: going back sets the mode bit, but the deactivation stays
    // 0 until it is chosen again.
    EXPECT_EQ(Reg(0, 21), 0);

    // Without the new layout the deactivation is PIR byte 7; the regulators stay as they were.
    TLuvo2SetupModel old;
    old.PocetRegli = 2;
    old.NastaveniPIR[3] = 0x20;
    old.NastaveniPIR[8] = 0x52;
    old.NastaveniRegLi[0][22] = 0x52;
    ASSERT_TRUE(PirBoxWrite(old, TPirCtl::Mode, 1, 0));
    EXPECT_EQ(old.NastaveniPIR[8], 0);
    EXPECT_EQ(old.NastaveniRegLi[0][22], 0x52);
    EXPECT_FALSE(old.ChangeObjRegLiX[0]);

    // Already switch-on-only: nothing is cleared.
    Reg(0, 21) = 0x52;
    m.ChangeObjRegLiX = {};
    PirBoxWrite(m, TPirCtl::Mode, 1, 0);
    PirBoxWrite(m, TPirCtl::Mode, 1, 0);
    EXPECT_EQ(Reg(0, 21), 0);
}

TEST_F(Luvo2PirCfgTest, TModeFixesEveryRegulatorsReactionOnTheNewLayoutOnly) {
    NewLayout();
    // Starts with sensitivity-on-device (0x80) set, to show that TMode (0x08) and this bit replace
    // each other.
    Pir(2) = 0x80;
    for (int r = 0; r < 4; ++r) {
        Reg(r, 19) = 0xFF;
        Reg(r, 20) = 0x13;
        Reg(r, 21) = 0x55;
    }
    ASSERT_TRUE(PirBoxWrite(m, TPirCtl::TMode, 1, 0));
    EXPECT_EQ(Pir(2), 0x08);
    for (int r = 0; r < 4; ++r) {
        // Both dimmer times become 0, while the upper four bits, which belong to other settings,
        // are kept.
        EXPECT_EQ(Reg(r, 19), 0xF0) << r;
        // The whole byte is replaced, so the old times go too: activation is level 4 with no
        // times, and deactivation below is level 2 in the same way.
        EXPECT_EQ(Reg(r, 20), 4) << r;
        EXPECT_EQ(Reg(r, 21), 2) << r;
        EXPECT_TRUE(m.ChangeObjRegLiX[static_cast<size_t>(r)]) << r;
    }
    // While TMode rules, the reaction combos write nothing.
    EXPECT_FALSE(PirBoxWrite(m, TPirCtl::ActLevel, 3, 0));
    EXPECT_EQ(Reg(0, 20), 4);
    // The sensitivity-on-device box clears TMode.
    ASSERT_TRUE(PirBoxWrite(m, TPirCtl::SensOnDevice, 1, 0));
    EXPECT_EQ(Pir(2), 0x80);

    TLuvo2SetupModel old;
    old.PocetRegli = 2;
    old.NastaveniRegLi[0][21] = 0x13;
    ASSERT_TRUE(PirBoxWrite(old, TPirCtl::TMode, 1, 0));
    // In the older layout the mode bit is stored in the PIR and no regulator is touched or marked
    // as changed.
    EXPECT_TRUE(old.ChangeObjPIR);
    EXPECT_FALSE(old.ChangeObjRegLiX[0]);
    EXPECT_EQ(old.NastaveniRegLi[0][21], 0x13);
}

TEST_F(Luvo2PirCfgTest, SensitivityStaysWithinEightTo128HoweverItIsSet) {
    struct Case {
        TPirCtl ctl;
        int value;
        int written;
    };
    // The track runs against the value: value = 145 - position, so 100 gives 45 and 17 gives 128.
    // Position 200 would give -55 and is raised to 8. A preset passes its value directly, with the
    // same limits.
    const Case cases[] = {{TPirCtl::SensTrack, 137, 8},  {TPirCtl::SensTrack, 17, 128}, {TPirCtl::SensTrack, 100, 45},
                          {TPirCtl::SensTrack, 200, 8},  {TPirCtl::Preset, 90, 90},     {TPirCtl::Preset, 300, 128},
                          {TPirCtl::Preset, 2, 8}};
    for (const Case& c : cases) {
        // 0 lies outside the allowed range, so the check cannot pass on a value left by the
        // previous case.
        Pir(5) = 0;
        ASSERT_TRUE(PirBoxWrite(m, c.ctl, c.value, 0));
        EXPECT_EQ(Pir(5), c.written) << c.value;
    }
    const std::pair<std::string, int> typed[] = {{"300", 128}, {"3", 8}, {"60", 60}};
    for (const auto& [text, written] : typed) {
        // Read() is true for a limited value as well: "300" is accepted and stored as 128.
        EXPECT_TRUE(PirTakeSens(m, text).Read()) << text;
        EXPECT_EQ(Pir(5), written) << text;
    }
    EXPECT_EQ(PirTrackOfSens(8), 137);
    // The way back limits the value first: 0 counts as 8 and lands at 145 - 8 = 137, and 200
    // counts as 128 and lands at 17.
    EXPECT_EQ(PirTrackOfSens(0), 137);
    EXPECT_EQ(PirTrackOfSens(200), 17);
}

TEST_F(Luvo2PirCfgTest, PresetsAndBandFollowTheLayout) {
    const auto older = PirPresets(false);
    const auto newer = PirPresets(true);
    const int olderTags[] = {90, 65, 50, 32};
    const int newerTags[] = {90, 65, 45, 40};
    const int olderShown[] = {55, 80, 95, 113};
    const int newerShown[] = {55, 80, 100, 105};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(older[i].Tag, olderTags[i]);
        EXPECT_EQ(newer[i].Tag, newerTags[i]);
        EXPECT_EQ(older[i].Shown, olderShown[i]);
        EXPECT_EQ(newer[i].Shown, newerShown[i]);
        EXPECT_EQ(older[i].Shown, 145 - older[i].Tag);
    }
    const TPirBand narrow = PirSensBand(true, false);
    EXPECT_EQ(narrow.SelStart, 57);
    EXPECT_EQ(narrow.SelEnd, 107);
    EXPECT_EQ(narrow.Min, 57);
    const TPirBand wide = PirSensBand(false, true);
    // The wide band spans the positions of the older presets, from 145 - 90 = 55 to 145 - 32 =
    // 113, on a track that covers the whole range from 8 to 128.
    EXPECT_EQ(wide.SelStart, 55);
    EXPECT_EQ(wide.SelEnd, 113);
    EXPECT_EQ(wide.Min, 17);
    EXPECT_EQ(wide.Max, 137);
}

TEST_F(Luvo2PirCfgTest, TabsMergeTheActiveRegulatorsAndWriteOnlyWhatTheTabStandsFor) {
    NewLayout();
    Enable({0, 1});
    Pir(2) = 0x20;
    Reg(0, 20) = 0x04;
    Reg(1, 20) = 0x03;
    Reg(0, 21) = 0x12;
    Reg(1, 21) = 0x12;
    TPirPageView v = PirPageView(m, {{}, 0, false, false});
    EXPECT_EQ(v.RegCount, 2);
    // One tab for all regulators together plus one for each of the two active ones.
    EXPECT_EQ(v.Tabs, 3);
    EXPECT_EQ(v.Act[0], -1);  // the regulators differ
    EXPECT_EQ(v.Deact[0], 2);
    EXPECT_EQ(v.Deact[1], 1);

    // Tab 0 stands for the active regulators only, so regulators 0 and 1 both get level 5 and lose
    // their difference, while regulator 2 is neither written nor marked.
    ASSERT_TRUE(PirBoxWrite(m, TPirCtl::ActLevel, 5, 0));
    EXPECT_EQ(Reg(0, 20), 0x05);
    EXPECT_EQ(Reg(1, 20), 0x05);
    EXPECT_TRUE(m.ChangeObjRegLiX[0] && m.ChangeObjRegLiX[1]);
    EXPECT_FALSE(m.ChangeObjRegLiX[2]);

    // The flags are cleared so that the next checks see only what the single-regulator tab marks.
    m.ChangeObjRegLiX = {};
    // Tab 2 is the regulator with index 1. The deactivation dimmer time sits in bits 2 and 3 of
    // byte 19, so 2 is stored as 0x08.
    ASSERT_TRUE(PirBoxWrite(m, TPirCtl::DeactDimmTime, 2, 2));
    EXPECT_EQ(Reg(1, 19), 0x08);
    EXPECT_EQ(Reg(0, 19), 0x00);
    EXPECT_FALSE(m.ChangeObjRegLiX[0]);
    EXPECT_TRUE(m.ChangeObjRegLiX[1]);
    ASSERT_TRUE(PirBoxWrite(m, TPirCtl::ActNormalTime, 1, 2));
    // Normal time 1 goes to bits 6 and 7: 0x05 | 0x40. The level written through tab 0 stays.
    EXPECT_EQ(Reg(1, 20), 0x45);
    v = PirPageView(m, {{}, 2, false, false});
    EXPECT_EQ(v.Tab, 2);
    // Act and Deact are indexed by field: 0 level, 1 low time, 2 normal time, 3 dimmer time.
    EXPECT_EQ(v.Act[2], 1);
    EXPECT_EQ(v.Deact[3], 2);

    // TMode leaves one tab and selects it.
    Pir(2) |= 0x08;
    v = PirPageView(m, {{}, 2, false, false});
    EXPECT_EQ(v.Tabs, 1);
    EXPECT_EQ(v.Tab, 0);
}

TEST_F(Luvo2PirCfgTest, OlderLayoutReactionsLiveInThePirWithoutDimmerTime) {
    Enable({0});
    Pir(6) = 0x04;
    ASSERT_TRUE(PirBoxWrite(m, TPirCtl::ActLowTime, 2, 0));
    // Low time 2 goes to bits 4 and 5 of PIR byte 6: 0x04 | 0x20.
    EXPECT_EQ(Pir(6), 0x24);
    // The older layout has no place for a dimmer time, so the write is refused.
    EXPECT_FALSE(PirBoxWrite(m, TPirCtl::ActDimmTime, 1, 0));
    EXPECT_FALSE(m.ChangeObjRegLiX[0]);
    const TPirPageView v = PirPageView(m, {{}, 0, false, false});
    EXPECT_EQ(v.Act[0], 4);
    EXPECT_EQ(v.Act[1], 2);
    EXPECT_FALSE(v.DimmTimeVisible);
}

TEST_F(Luvo2PirCfgTest, TModeShowsWhatTheDeviceModeChooses) {
    NewLayout();
    Enable({0, 1});
    Pir(2) = 0x28;
    struct Case {
        bool state;
        int q, act, deact;
    };
    // The MODE value read from the device selects the levels: up to 64 both are 0, from 65
    // deactivation is 2, and from 192 activation is 4 as well. Without a read state the levels are
    // unknown and shown as -1.
    const Case cases[] = {{false, 0, -1, -1}, {true, 64, 0, 0}, {true, 65, 0, 2}, {true, 191, 0, 2}, {true, 192, 4, 2}};
    for (const Case& c : cases) {
        TPirViewInput in;
        // MODE is byte 4 of the state; the other bytes do not matter here.
        if (c.state) in.State = PirStateOf({0, 0, 0, 0, static_cast<uint8_t>(c.q)});
        const TPirPageView v = PirPageView(m, in);
        EXPECT_EQ(v.Act[0], c.act) << c.q;
        EXPECT_EQ(v.Deact[0], c.deact) << c.q;
        EXPECT_EQ(v.Act[2], c.state ? 0 : -1) << c.q;
        EXPECT_FALSE(v.ActEnabled);
        EXPECT_FALSE(v.DeactEnabled);
    }
    EXPECT_EQ(PirPageView(m, {PirStateOf({0, 0, 0, 0, 128}), 0, false, false}).TModeHint, "MODE = 128 (50 %)");
    EXPECT_EQ(PirPageView(m, {}).TModeHint, "MODE = -1 (0 %)");
}

TEST_F(Luvo2PirCfgTest, TrimmerOptionShowsTheDeviceValuesOrAQuestion) {
    // Bit 0x10 of PIR byte 2 means that the trimmers on the device set time and light. The stored
    // bytes 3 and 4 are then not shown, and without a state there is nothing to show in their
    // place.
    Pir(2) = 0x10;
    Pir(3) = 30;
    Pir(4) = 100;
    TPirPageView v = PirPageView(m, {});
    EXPECT_EQ(v.Time, -1);
    EXPECT_EQ(v.Light, -1);
    EXPECT_FALSE(v.TimeLightEnabled);
    // State byte 2 carries the time index in its low seven bits, so 0x85 is 5; byte 3 is the light
    // code.
    v = PirPageView(m, {PirStateOf({0, 0, 0x85, 77, 40}), 0, false, false});
    EXPECT_EQ(v.Time, 5);
    EXPECT_EQ(v.Light, 77);
    Pir(2) = 0x00;
    // The stored time byte is masked in the same way: 0x9E & 0x7F is 30.
    Pir(3) = 0x9E;
    v = PirPageView(m, {});
    EXPECT_EQ(v.Time, 30);
    EXPECT_EQ(v.Light, 100);
    EXPECT_TRUE(v.TimeLightEnabled);
    // Sensitivity set on the device: its value, halved, at least 8.
    Pir(2) = 0x80;
    // The stored 60 must not show up below: with sensitivity set on the device the displayed value
    // comes from state byte 4.
    Pir(5) = 60;
    v = PirPageView(m, {PirStateOf({0, 0, 0, 0, 10}), 0, false, false});
    EXPECT_EQ(v.Sens, 8);
    EXPECT_FALSE(v.SensEnabled);
    EXPECT_TRUE(v.SensOnDeviceVisible);
    v = PirPageView(m, {PirStateOf({0, 0, 0, 0, 200}), 0, false, false});
    EXPECT_EQ(v.Sens, 100);
    // 200 / 2 is 100, and 145 - 100 is position 45, left of the recommended band.
    EXPECT_EQ(v.Track, 45);
    EXPECT_TRUE(v.TrackOutOfBand);
}

TEST_F(Luvo2PirCfgTest, PowerUpModeAndTransmissionVisibility) {
    m.DeviceFeatures = lf2PON;
    EXPECT_TRUE(PirPageView(m, {}).PowerUpVisible);
    m.DeviceFeatures = lf2PON | lf2PIR1;
    struct Case {
        size_t baseLen, cfgLen;
        int fw, cfg30;
        bool visible;
    };
    // With PIR1 present, the power-up choice needs firmware 260 or later and at least 59 in
    // configuration byte 30. Each of the other rows breaks one condition: a version or value one
    // too low, or a memory too short to hold the byte.
    const Case cases[] = {{16, 31, 260, 59, true},  {16, 31, 259, 59, false}, {16, 31, 260, 58, false},
                          {15, 31, 260, 59, false}, {16, 30, 260, 59, false}};
    for (const Case& c : cases) {
        device.MemBase.Mem.assign(c.baseLen, 0);
        device.MemConfig.Mem.assign(c.cfgLen, 0);
        // The firmware is in base bytes 14 and 15, high byte first, and exists only if the memory
        // reaches that far; 260 is stored as 1, 4.
        if (c.baseLen > 15) {
            device.MemBase.Mem[14] = static_cast<uint8_t>(c.fw >> 8);
            device.MemBase.Mem[15] = static_cast<uint8_t>(c.fw);
        }
        if (c.cfgLen > 30) device.MemConfig.Mem[30] = static_cast<uint8_t>(c.cfg30);
        EXPECT_EQ(PirPageView(m, {}).PowerUpVisible, c.visible) << c.baseLen << " " << c.cfgLen << " " << c.fw;
    }
    m.DeviceFeatures = 0;
    EXPECT_FALSE(PirPageView(m, {}).PowerUpVisible);

    // The mode combo: with T1T3, in switch-on-only mode or with the debug functions.
    Pir(2) = 0x20;
    EXPECT_FALSE(PirPageView(m, {}).ModeEnabled);
    EXPECT_TRUE(PirPageView(m, {{}, 0, true, false}).ModeEnabled);
    m.DeviceFeatures = lf2T1T3;
    EXPECT_TRUE(PirPageView(m, {}).ModeEnabled);
    m.DeviceFeatures = 0;
    // Clearing the byte selects switch-on-only mode, in which the mode combo works without T1T3 or
    // debug functions and the deactivation part disappears.
    Pir(2) = 0;
    TPirPageView v = PirPageView(m, {});
    EXPECT_TRUE(v.ModeEnabled);
    EXPECT_FALSE(v.DeactVisible);
    EXPECT_FALSE(v.RepeatVisible);

    // Transmission group: enabled and transmitting, or more than one ID.
    EXPECT_FALSE(v.TxVisible);
    Pir(1) = 0x90;
    EXPECT_TRUE(PirPageView(m, {}).TxVisible);
    Pir(1) = 0x80;
    // A second ID is enough to show the group although the transmit bit is off.
    device.IDNum = 2;
    EXPECT_TRUE(PirPageView(m, {}).TxVisible);

    // The sensitivity-on-device box: feature TC except on one device family.
    m.DeviceFeatures = lf2TC;
    device.ID = 0x971234;
    EXPECT_FALSE(PirPageView(m, {}).SensOnDeviceVisible);
    device.ID = 0x961234;
    EXPECT_TRUE(PirPageView(m, {}).SensOnDeviceVisible);
}

// Each typed field is taken on its own: as typed, kept at the nearest value its byte holds and
// said with the field's range, or not read at all, its byte and the change flag as they were.
TEST_F(Luvo2PirCfgTest, EachTypedFieldIsTakenKeptAtTheNearestOrNotRead) {
    using TTake = TTypedOutcome (*)(TLuvo2SetupModel&, const std::string&);
    struct Case {
        const char* name;
        TTake take;
        int byte;
        std::string text;
        TTypedTake outcome;
        int stored;         // the byte afterwards
        std::string shown;  // a kept value as the field shows it
    };
    // The largest light code is 255, a full byte. The time index has only seven bits and ends at
    // 127, because the top bit of its byte is not part of it. The expected texts come from the
    // formatting functions, so they follow the device's own steps.
    const std::string maxLight = ByteFloatToStr(255);
    const std::string maxTime = RegliTimeText(127, 0, false);
    const Case cases[] = {
        {"light", PirTakeLight, 4, "abc", TTypedTake::Unreadable, 50, ""},
        {"light", PirTakeLight, 4, "10", TTypedTake::Taken, PirLightCodeOf(10), ""},
        {"light", PirTakeLight, 4, "1e9", TTypedTake::Kept, 255, maxLight},
        {"light", PirTakeLight, 4, "-5", TTypedTake::Kept, 0, ByteFloatToStr(0)},
        {"time", PirTakeTime, 3, "x:y", TTypedTake::Unreadable, 0x80 | 40, ""},
        {"time", PirTakeTime, 3, "1:00", TTypedTake::Taken, 0x80 | PirTimeIndexOf(60), ""},
        {"time", PirTakeTime, 3, "9999:00:00", TTypedTake::Kept, 0x80 | 127, maxTime},
        {"insensitivity", PirTakeSens, 5, "seventy", TTypedTake::Unreadable, 60, ""},
        {"insensitivity", PirTakeSens, 5, "45.5", TTypedTake::Unreadable, 60, ""},
        {"insensitivity", PirTakeSens, 5, " 70 ", TTypedTake::Taken, 70, ""},
        {"insensitivity", PirTakeSens, 5, "300", TTypedTake::Kept, 128, "128"},
        {"insensitivity", PirTakeSens, 5, "-5", TTypedTake::Kept, 8, "8"},
        {"insensitivity", PirTakeSens, 5, "99999999999999999999", TTypedTake::Kept, 128, "128"},
    };
    // Every case starts from the same bytes. The time byte starts with its top bit set, and the
    // expected values keep that bit, so a time write must not clear it.
    for (const Case& c : cases) {
        Pir(3) = 0x80 | 40;
        Pir(4) = 50;
        Pir(5) = 60;
        m.ChangeObjPIR = false;
        const TTypedOutcome outcome = c.take(m, c.text);
        const std::string what = std::string(c.name) + " \"" + c.text + "\"";
        EXPECT_EQ(outcome.Take, c.outcome) << what;
        EXPECT_EQ(Pir(c.byte), c.stored) << what;
        // A kept value counts as a change just like a taken one; only an unreadable text leaves
        // the flag alone.
        EXPECT_EQ(m.ChangeObjPIR, c.outcome != TTypedTake::Unreadable) << what;
        EXPECT_EQ(outcome.Shown, c.shown) << what;
        if (c.outcome == TTypedTake::Unreadable) {
            EXPECT_EQ(outcome.Text, "Neplatná hodnota") << what;
        }
        if (c.outcome == TTypedTake::Kept) {
            EXPECT_NE(outcome.Text.find("it keeps " + c.shown + "."), std::string::npos) << what << ": " << outcome.Text;
        }
    }
    EXPECT_EQ(PirTakeSens(m, "300").Text, "\"300\" is outside what this field holds (8 to 128): it keeps 128.");

    // The value the byte holds already changes nothing; with the trimmers setting time and light
    // their fields are not read.
    m.ChangeObjPIR = false;
    // The call above left 128 in the byte, so typing 128 writes nothing.
    EXPECT_EQ(PirTakeSens(m, "128").Take, TTypedTake::Taken);
    EXPECT_FALSE(m.ChangeObjPIR);
    Pir(2) = 0x10;
    // "abc" would be unreadable otherwise. Taken here shows that the text is not examined at all
    // while the trimmers are in charge.
    for (const TTake take : {PirTakeLight, PirTakeTime}) EXPECT_EQ(take(m, "abc").Take, TTypedTake::Taken);
    EXPECT_EQ(PirTakeLight(m, "10").Take, TTypedTake::Taken);
    EXPECT_EQ(Pir(4), 50);
    EXPECT_FALSE(m.ChangeObjPIR);

    // The conversions limit their result themselves, so a huge number gives the largest code
    // instead of wrapping around in the byte.
    EXPECT_EQ(PirLightCodeOf(1e9), 255);
    EXPECT_EQ(PirTimeIndexOf(1e9), 127);
    EXPECT_EQ(PirTimeIndexOf(0), 0);
}

TEST_F(Luvo2PirCfgTest, TimeAndLightLists) {
    // The list runs downwards from index 127 to 12, which is 116 items. The debug list goes on to
    // 5, which makes 123, and its additional last entry is set in brackets.
    const std::vector<ComboListItem> plain = PirTimeItems(false);
    ASSERT_EQ(plain.size(), 116u);
    EXPECT_EQ(plain.front().data, 127);
    EXPECT_EQ(plain.back().data, 12);
    const std::vector<ComboListItem> debug = PirTimeItems(true);
    ASSERT_EQ(debug.size(), 123u);
    EXPECT_EQ(debug.back().data, 5);
    EXPECT_EQ(debug.back().text.front(), '(');
    const std::vector<ComboListItem> light = PirLightItems();
    // One item for each code of the byte, from 255 down.
    ASSERT_EQ(light.size(), 256u);
    EXPECT_EQ(light.front().data, 255);
    EXPECT_EQ(PirLevelItems().size(), 6u);
    EXPECT_EQ(PirLevelItems()[4].text, "Normal");
    EXPECT_EQ(PirTimeActionItems().size(), 3u);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
