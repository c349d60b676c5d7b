// The device profiles of the second-generation regulator: the PIR profile with its selection
// fallbacks and writes, the PIR-control lists per PIR mode and their writes into the regulator,
// the regulator profile code, its texts, its item lists per regulator and layout, applying a
// profile, and the DALI transmission button.
#include "core/devices/lightreg/luvo2_profiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

std::vector<uint32_t> Codes(const std::vector<TProfileItem>& items) {
    std::vector<uint32_t> codes;
    for (const TProfileItem& i : items) codes.push_back(i.Code);
    return codes;
}

class Luvo2ProfilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        m.Prvek = &device;
        m.PocetRegli = 4;
        m.Regli2Used = true;
        m.NastaveniPIR[0] = 8;
        for (auto& s : m.NastaveniRegLi) s[0] = 22;
    }
    void TearDown() override { Ctx().appModeFlags.DbgMode = false; }
    uint8_t& Pir(int n) { return m.NastaveniPIR[static_cast<size_t>(n + 1)]; }
    uint8_t& Reg(int r, int n) { return m.NastaveniRegLi[static_cast<size_t>(r)][static_cast<size_t>(n + 1)]; }
    TRegliShadow& Shadow(int r) { return m.NastaveniRegLi[static_cast<size_t>(r)]; }

    TTOLKElement device;
    TLuvo2SetupModel m;
};

TEST_F(Luvo2ProfilesTest, PirProfileCodeComesFromThePirAndTheFirstRegulator) {
    struct Case {
        const char* what;
        int pirLength;
        uint8_t b1, b2;
        int regLength;
        uint32_t code;
    };
    // Regulator 1 reacts: byte 19 $0E, activation $94, deactivation $0A.
    const Case cases[] = {
        {"PIR off", 8, 0x10, 0x20, 22, 0},
        {"PIR shadow of 5 bytes", 5, 0x90, 0x20, 22, 0},
        {"switch on and off, transmitting, trimmers, TMode", 8, 0x90, 0x38, 22, 0x02943B0E},
        {"switch on only: the deactivation and bits 0-1 dropped", 8, 0x80, 0xC0, 22, 0x94C10C},
        {"first regulator too short for reactions", 8, 0x80, 0x20, 14, 0x2100},
    };
    for (const Case& c : cases) {
        m.NastaveniPIR[0] = static_cast<uint8_t>(c.pirLength);
        Pir(1) = c.b1;
        Pir(2) = c.b2;
        m.NastaveniRegLi[0][0] = static_cast<uint8_t>(c.regLength);
        Reg(0, 19) = 0x0E;
        Reg(0, 20) = 0x9C;  // bit 3 is not part of the code
        Reg(0, 21) = 0x0A;
        EXPECT_EQ(PirProfileCode(m), c.code) << c.what;
    }
}

TEST_F(Luvo2ProfilesTest, PirProfileSelectionFallsBackToTheOtherItemThenToTheBareMode) {
    const std::vector<TProfileItem> items = PirProfileItems(lf2TRIM);
    EXPECT_EQ(Codes(items), (std::vector<uint32_t>{0, 0x7100, 0x6100, 0x2500, 0x7300, 0x6300, 0x2700, 0x4100, 0x4500,
                                                   0x4300, 0x4700}));
    EXPECT_EQ(items[1].Text, "switch on and off, state not sent, time and light on the trimmers");
    EXPECT_EQ(items[10].Text, "switch on only, state sent, other");
    EXPECT_EQ(Codes(PirProfileItems(0)).size(), 9u) << "no trimmer items without TRIM";

    struct Case {
        uint32_t code;
        int32_t shown;  // the item's code, -1 none
    };
    const Case cases[] = {
        {0, 0},                            // off
        {0x6100 | 0x800 | 0x0E, 0x6100},   // exact once TMode and the reactions are masked
        {0x4300, 0x4300},
        {0x3100, 0x2500},                  // trimmers without power-up: "other" of mode A, not sent
        {0xE300, 0x2700},                  // sensitivity on the device: "other" of mode A, sent
        {0x8100, -1},                      // mode B without power-up: neither $500 nor $100 is an item
    };
    for (const Case& c : cases) {
        const int32_t index = PirProfileIndex(items, c.code);
        EXPECT_EQ(index < 0 ? -1 : static_cast<int32_t>(items[static_cast<size_t>(index)].Code), c.shown)
            << std::hex << c.code;
    }
    // The last try, the bare mode, is reached where a list has no "other" item.
    const std::vector<TProfileItem> bare{{"off", 0}, {"mode A", 0x2100}};
    EXPECT_EQ(PirProfileIndex(bare, 0x3300), 1) << "($3300 AND $2500) = $2100";
}

TEST_F(Luvo2ProfilesTest, ChoosingAPirProfileWritesItsBitsAndAnOtherItemKeepsTheDevicesChoices) {
    Pir(1) = 0x0C;  // repeat and acknowledge stay
    Pir(2) = 0x0F;  // sensors and TMode stay
    ASSERT_TRUE(ChoosePirProfile(m, 0x7300));  // mode A, sent, trimmers
    EXPECT_EQ(Pir(1), 0x9C);
    EXPECT_EQ(Pir(2), 0x7F);
    EXPECT_TRUE(m.ChangeObjPIR);

    Pir(2) = 0xFF;
    ASSERT_TRUE(ChoosePirProfile(m, 0x4500));  // mode B "other": only the mode and transmission change
    EXPECT_EQ(Pir(1), 0x8C);
    EXPECT_EQ(Pir(2), 0xDF);

    ASSERT_TRUE(ChoosePirProfile(m, 0));
    EXPECT_EQ(Pir(1), 0x0C) << "off clears bits 7 and 4 only";

    m.NastaveniPIR[0] = 5;
    m.ChangeObjPIR = false;
    EXPECT_FALSE(ChoosePirProfile(m, 0x6100));
    EXPECT_EQ(Pir(1), 0x0C);
    EXPECT_FALSE(m.ChangeObjPIR);
}

TEST_F(Luvo2ProfilesTest, PirControlListsFollowThePirMode) {
    struct Case {
        const char* what;
        int r;
        uint8_t b2;
        uint32_t features;
        std::vector<uint32_t> codes;
    };
    const std::vector<uint32_t> modeB{0x100, 0x800100, 0x200100, 0xA00100, 0x40100, 0x30100, 0xA10100, 0x500};
    const Case cases[] = {
        {"mode A", 1, 0x20, 0, {0x2100, 0x2042100, 0x3042100, 0x2002100, 0x2500}},
        {"mode A with TC", 0, 0x20, lf2TC, {0x2100, 0x2900, 0x2042100, 0x3042100, 0x2002100, 0x2500}},
        {"mode A, first regulator with TMode", 0, 0x28, 0, {0x2100, 0x2900, 0x2042100, 0x3042100, 0x2002100, 0x2500}},
        {"mode A, second regulator with TMode", 1, 0x28, 0, {0x2900}},
        {"mode B", 2, 0x00, lf2TC, modeB},
        {"mode B, fourth regulator with TMode", 3, 0x08, 0, {0x2900}},
    };
    Pir(1) = 0x80;
    for (const Case& c : cases) {
        Pir(2) = c.b2;
        const uint32_t code = PirControlCode(m, c.r);
        EXPECT_EQ(Codes(PirControlItems(c.r, code, c.features)), c.codes) << c.what;
    }
    Pir(1) = 0x00;
    EXPECT_TRUE(PirControlItems(0, PirControlCode(m, 0), lf2TC).empty()) << "PIR off";
}

TEST_F(Luvo2ProfilesTest, PirControlSelectionAndChoiceReachOnlyThatRegulator) {
    Pir(1) = 0x90;
    Pir(2) = 0x20;
    Reg(1, 20) = 0x04;  // activation normal
    Reg(1, 21) = 0x03;  // deactivation low
    uint32_t code = PirControlCode(m, 1);
    EXPECT_EQ(code, 0x3042300u);
    std::vector<TProfileItem> items = PirControlItems(1, code, 0);
    EXPECT_EQ(items[static_cast<size_t>(PirControlIndex(items, code))].Code, 0x3042100u) << "normal, then low";
    Reg(1, 21) = 0x05;  // deactivation dimmer: no item
    EXPECT_EQ(items[static_cast<size_t>(PirControlIndex(items, PirControlCode(m, 1)))].Code, 0x2500u);

    Reg(1, 19) = 0xF0;
    ASSERT_TRUE(ChoosePirControl(m, 1, 0x2042100));  // normal, then off
    EXPECT_EQ(Reg(1, 19), 0xF0);
    EXPECT_EQ(Reg(1, 20), 0x04);
    EXPECT_EQ(Reg(1, 21), 0x02);
    EXPECT_TRUE(m.ChangeObjRegLiX[1]);
    EXPECT_FALSE(m.ChangeObjRegLiX[0]);
    EXPECT_FALSE(m.ChangeObjRegLiX[2]);
    EXPECT_TRUE(m.ChangeObjPIR);
    EXPECT_EQ(Pir(2), 0x20) << "TMode belongs to the first regulator's choice";

    ASSERT_TRUE(ChoosePirControl(m, 0, 0x2900));  // the first regulator by the mode trimmer
    EXPECT_EQ(Pir(2), 0x28);
    EXPECT_EQ(Reg(0, 20), 0x00);
    EXPECT_TRUE(m.ChangeObjRegLiX[0]);
    code = PirControlCode(m, 0);
    items = PirControlItems(0, code, 0);
    EXPECT_EQ(items[static_cast<size_t>(PirControlIndex(items, code))].Code, 0x2900u);

    m.ChangeObjRegLiX = {};
    ASSERT_TRUE(ChoosePirControl(m, 2, 0x2500));  // "other": nothing written, the PIR still counts as changed
    EXPECT_FALSE(m.ChangeObjRegLiX[2]);
    EXPECT_EQ(Pir(2), 0x28);
}

TEST_F(Luvo2ProfilesTest, RegulatorProfileCodeOfTheShadow) {
    TLuvo2RegliCaps caps;
    caps.Regli2Used = true;
    struct Case {
        const char* what;
        uint8_t length, b1, b3, b4, b5, b6;
        bool dali, second;
        uint32_t code;
    };
    const Case cases[] = {
        {"disabled", 22, 0x10, 0, 0, 0, 0, false, true, 0},
        {"too short", 21, 0x90, 0, 0, 0, 0, false, true, 0},
        {"regulation, transmitting", 22, 0x90, 0x00, 0x84, 0xA0, 0xB0, false, true, 0x30B0A0F4},
        {"repeat alone", 22, 0x84, 0x00, 0x00, 0, 0, false, true, 0x30000050},
        {"curves keep only the curve index", 22, 0x80, 0x50, 0x05, 0xE3, 0xE2, true, true, 0x35020375},
        {"fixed levels", 22, 0x80, 0xA0, 0x00, 60, 200, false, true, 0x3AC83C40},
        {"first layout", 22, 0x90, 0x50, 0x85, 1, 2, false, false, 0x70},
    };
    for (const Case& c : cases) {
        TRegliShadow s{};
        s[0] = c.length;
        s[2] = c.b1;
        s[4] = c.b3;
        s[5] = c.b4;
        s[6] = c.b5;
        s[7] = c.b6;
        caps.RegliWithDALI = c.dali;
        caps.Regli2Used = c.second;
        EXPECT_EQ(RegliProfileCode(s, caps), c.code) << c.what;
    }
}

TEST_F(Luvo2ProfilesTest, RegulatorProfileTexts) {
    struct Case {
        uint32_t code;
        const char* text;
        uint32_t kept;
    };
    const Case cases[] = {
        {0, "Regulator off", 0},
        {0xF4, "Constant light", 0xF4},
        {0x30B0A0F4, "Constant light (512 lx; 256 lx)", 0x30B0A0F4},
        {0x30A094F4, "Constant light (256 lx; 160 lx)", 0x30A094F4},
        {0x32B03CF4, "Constant light, fixed low level (512 lx; 30.0 %)", 0x32B03CF4},
        {0x3AC83CF4, "Fixed output levels (100 %; 30.0 %)", 0x3AC83CF4},
        {0x350001F5, "Curves 1N/1L; light value over the radio", 0x350001F5},
        {0x350001F4, "Curves 1N/1L; own light sensor", 0x350001F4},
        {0x350001F4 + 3 * 0x20200, "Curves 4N/4L; own light sensor", 0x350001F4 + 3 * 0x20200},
        {0x050001F6, "Curves", 0x050001F6},       // no set-points, light source 2
        {0x350100F4, "Curves 1L/1N; own light sensor", 0x350100F4},
        {0x30B0A0F5, "Other setting", 0x30B0A0F5},  // regulation by a light value over the radio
        {0x80B0A0F4, "Lock the profile", 0xB0A0F4},
        {0x80B0A074, "Unlock the profile", 0xB0A074},
    };
    for (const Case& c : cases) {
        const TProfileItem item = SetRegliProfileItem(c.code);
        EXPECT_EQ(item.Text, c.text) << std::hex << c.code;
        EXPECT_EQ(item.Code, c.kept) << std::hex << c.code;
    }
}

TEST_F(Luvo2ProfilesTest, RegulatorProfileItemsPerRegulatorAndLayout) {
    m.PocetRegli = 2;
    TLuvo2RegliCaps caps = RegliCapsOf(m);
    Reg(0, 1) = 0x90;
    Reg(1, 1) = 0x90;
    Reg(1, 3) = 0x50;  // curves 2 and 3
    Reg(1, 5) = 3;
    Reg(1, 6) = 2;
    const uint32_t first = RegliProfileCode(Shadow(0), caps);
    EXPECT_EQ(Codes(RegliProfileItems(Shadow(0), 0, caps, false)),
              (std::vector<uint32_t>{first, first | 0x80, 0, 0xF4, 0x30B0A0F4, 0x30A094F4, 0x32B03CF4, 0x3AC83CF4,
                                     0x350001F5, 0x350001F4, 0x350203F5, 0x350203F4}));
    const uint32_t second = RegliProfileCode(Shadow(1), caps);
    EXPECT_EQ(second, 0x35020370u);
    const std::vector<TProfileItem> items = RegliProfileItems(Shadow(1), 1, caps, true);
    EXPECT_EQ(Codes(items), (std::vector<uint32_t>{0x05020370, second | 0x80, 0, 0x3AC83CF4, 0x350001F5, 0x350001F4,
                                                   0x350203F5, 0x350203F4}));
    EXPECT_EQ(items[0].Text, "Curves; own light sensor") << "the template combo shows no set-points";
    EXPECT_EQ(items[1].Text, "Lock the profile");

    // A locked regulator offers unlocking only with the debug-mode setting.
    Reg(1, 4) = 0x80;
    caps = RegliCapsOf(m);
    const uint32_t locked = RegliProfileCode(Shadow(1), caps);
    EXPECT_EQ(Codes(RegliProfileItems(Shadow(1), 1, caps, false))[1], 0u) << "disable follows at once";
    Ctx().appModeFlags.DbgMode = true;
    caps = RegliCapsOf(m);
    const std::vector<TProfileItem> debug = RegliProfileItems(Shadow(1), 1, caps, false);
    EXPECT_EQ(debug[1].Code, locked & ~0x80u);
    EXPECT_EQ(debug[1].Text, "Unlock the profile");

    // First layout: no set-point profiles, only the first regulator's feedback profiles.
    caps.Regli2Used = false;
    EXPECT_EQ(Codes(RegliProfileItems(Shadow(0), 0, caps, false)),
              (std::vector<uint32_t>{0x70, 0xF0, 0, 0xF4, 0x30B0A0F4, 0x30A094F4}));
    EXPECT_EQ(Codes(RegliProfileItems(Shadow(1), 1, caps, false)), (std::vector<uint32_t>{0x70, 0xF0, 0}));
    Reg(1, 1) = 0;
    EXPECT_EQ(Codes(RegliProfileItems(Shadow(1), 1, caps, false)), (std::vector<uint32_t>{0}))
        << "a disabled regulator offers no lock and no second disable";
}

TEST_F(Luvo2ProfilesTest, ApplyingARegulatorProfile) {
    // The feedback profile on the first regulator: types and set-points of the code.
    Reg(0, 1) = 0x00;
    Reg(0, 3) = 0xA5;  // both fixed, automatic mode 5
    Reg(0, 4) = 0x41;
    ApplyRegliProfile(m, 0, 0x30B0A0F4);
    EXPECT_EQ(Reg(0, 1), 0x94) << "enabled, transmit and repeat";
    EXPECT_EQ(Reg(0, 3), 0x05);
    EXPECT_EQ(Reg(0, 4), 0xC4);
    EXPECT_EQ(Reg(0, 5), 0xA0);
    EXPECT_EQ(Reg(0, 6), 0xB0);
    EXPECT_TRUE(m.ChangeObjRegLiX[0]);

    // Code 0 is taken as $84: disabled and locked, the types stay.
    ApplyRegliProfile(m, 0, 0);
    EXPECT_EQ(Reg(0, 1), 0x00);
    EXPECT_EQ(Reg(0, 3), 0x05);
    EXPECT_EQ(Reg(0, 4), 0xC4);

    // A code without bit 7 only unlocks.
    ApplyRegliProfile(m, 0, 0x30B0A074);
    EXPECT_EQ(Reg(0, 4), 0x44);
    EXPECT_EQ(Reg(0, 1), 0x00);

    // Locking regulator 2 while its normal level regulates: curve control with curve 0, and
    // its regulated low level loses its set-point.
    Reg(1, 1) = 0x90;
    Reg(1, 3) = 0x00;
    Reg(1, 5) = 0x60;
    Reg(1, 6) = 0x90;
    TLuvo2RegliCaps caps = RegliCapsOf(m);
    ApplyRegliProfile(m, 1, RegliProfileCode(Shadow(1), caps) | 0x80);
    EXPECT_EQ(Reg(1, 3), 0x40);
    EXPECT_EQ(Reg(1, 6), 0);
    EXPECT_EQ(Reg(1, 5), 0);
    EXPECT_EQ(Reg(1, 4) & 0x80, 0x80);

    // A type change without set-points in the code takes the type's default set-point.
    Reg(2, 3) = 0x00;
    Reg(2, 5) = 0x77;
    Reg(2, 6) = 0x77;
    ApplyRegliProfile(m, 2, 0x0A0000F4);  // fixed outputs, no set-points
    EXPECT_EQ(Reg(2, 3), 0xA0);
    EXPECT_EQ(Reg(2, 6), 200);
    EXPECT_EQ(Reg(2, 5), 60);

    // With the DALI controller the transmission bits stay.
    m.RegliWithDALI = true;
    Reg(3, 1) = 0x80;
    ApplyRegliProfile(m, 3, 0x3AC83CF4);
    EXPECT_EQ(Reg(3, 1), 0x80);

    // A first-layout regulator changes no byte but is marked changed.
    m.Regli2Used = false;
    m.ChangeObjRegLiX = {};
    const TRegliShadow before = Shadow(0);
    ApplyRegliProfile(m, 0, 0x30B0A0F4);
    EXPECT_EQ(Shadow(0), before);
    EXPECT_TRUE(m.ChangeObjRegLiX[0]);
}

TEST_F(Luvo2ProfilesTest, DaliTransmissionButtonTogglesByteOneBitFour) {
    struct Case {
        uint8_t b1;
        const char* caption;
        int32_t tag;
        bool enabled;
        uint8_t after;
    };
    const Case cases[] = {
        {0x80, "DALI", 144, true, 0x90},
        {0x9C, "D+RF", 128, true, 0x8C},
        {0x10, "---", 144, false, 0x10},
    };
    for (const Case& c : cases) {
        Reg(0, 1) = c.b1;
        const TTxModeButton b = UpdateTxModeButton(Shadow(0));
        EXPECT_EQ(b.Caption, c.caption);
        EXPECT_EQ(b.Tag, c.tag);
        EXPECT_EQ(b.Enabled, c.enabled);
        if (b.Enabled) TxModeButtonClick(Shadow(0), b.Tag);
        EXPECT_EQ(Reg(0, 1), c.after) << c.caption;
    }
    EXPECT_EQ(UpdateTxModeButton(Shadow(0)).Hint, "");
    Reg(0, 1) = 0x80;
    EXPECT_EQ(UpdateTxModeButton(Shadow(0)).Hint, "The regulator state goes to DALI only");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
