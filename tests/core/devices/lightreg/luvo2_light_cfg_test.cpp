// The light page's rules without a window: factor words and tracks, what each control writes,
// the mode and period lists by capability, the visibility of the factor controls and the LCORR3
// tool's reference and proposal.
#include "core/devices/lightreg/luvo2_light_cfg.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Shared base of the light page tests. They work on a plain model and check the bytes of its light
// configuration, without any device behind it.
class Luvo2LightCfgTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    // The separator lives in the shared context, so it is put back for later tests; a text such as
    // "1.000 x" depends on it.
    void TearDown() override { Ctx().decimalSeparator = '.'; }

    // A model of a device with these capabilities and a light configuration of `length` bytes,
    // enabled and transmitting.
    static void Setup(TLuvo2SetupModel& m, uint32_t features, int32_t length = 12, bool second = false) {
        m.DeviceFeatures = features;
        // The second layout is in use when the capabilities include R2, or when a test asks for it
        // with `second`.
        m.Regli2Used = second || (features & lf2R2) != 0;
        m.PocetLight = 1;
        m.PocetRegli = 2;
        // Clearing first lets a test call Setup again on the same model without keeping bytes of
        // the previous configuration.
        m.NastaveniLight.fill(0);
        // Element 0 is the length and the configuration follows it, so element 1 is configuration
        // byte 0. The length decides later which factors and whether the table exist.
        m.NastaveniLight[0] = static_cast<uint8_t>(length);
        m.NastaveniLight[1] = 0x53;
        SetLightCfgByte(m.NastaveniLight, kLightByteFlags, 0x90);
        LightCorrInit(m.LightCorr);
    }
};

// A factor is stored as the upper 16 bits of a 32-bit float: 1.0 is 0x3F800000 and is kept as
// 0x3F80. The LCORR and LCORR3 tracks are logarithmic, with 128 positions per doubling from 0.125:
// position 384 is three doublings, 1.0, and 1024 is eight, 32.0. The LCORR2 track is linear in
// thousandths, so 65 is 0.065.
TEST_F(Luvo2LightCfgTest, FactorTracksWriteTheUpperHalfOfTheSingle) {
    struct Case {
        TLightControl control;
        int32_t position;
        int32_t byte;
        uint16_t word;
    };
    const Case cases[] = {
        {TLightControl::NewTrack, 384, kLightByteLcorr, 0x3F80},      // 1.0
        {TLightControl::OldTrack, 0, kLightByteLcorr, 0x3E00},        // 0.125
        {TLightControl::NewTrack, 1024, kLightByteLcorr, 0x4200},     // 32.0
        {TLightControl::Lcorr3Track, 384, kLightByteLcorr3, 0x3F80},
        {TLightControl::Lcorr2Track, 65, kLightByteLcorr2, 0x3D85},   // 0.065
        {TLightControl::Lcorr2Track, 0, kLightByteLcorr2, 0x0000},
        {TLightControl::OldDef, 0, kLightByteLcorr, 0x3F80},
        {TLightControl::NewDef, 0, kLightByteLcorr, 0x3F80},
        {TLightControl::Lcorr2Def, 0, kLightByteLcorr2, 0x3D85},
        {TLightControl::Lcorr3Def, 0, kLightByteLcorr3, 0x3F80},
    };
    for (const Case& c : cases) {
        TLuvo2SetupModel m;
        // All capabilities that the factor controls ask for are set, since a control without its
        // capability writes nothing.
        Setup(m, lf2R2 | lf2LIGHT2 | lf2CORRSUN | lf2LCORRNEW | lf2LCS);
        // A start value that no case expects makes even the write of 0x0000 visible.
        SetLightFactorWord(m.NastaveniLight, c.byte, 0x1234);
        LightBoxClick(m, c.control, c.position, {});
        EXPECT_EQ(LightFactorWord(m.NastaveniLight, c.byte), c.word) << static_cast<int>(c.control) << " " << c.position;
        EXPECT_TRUE(m.ChangeObjLight);
        EXPECT_EQ(LightTrackPosition(LightFactorWord(m.NastaveniLight, c.byte)),
                  c.byte == kLightByteLcorr2 ? 0 : LightTrackPosition(c.word));
    }
    EXPECT_FLOAT_EQ(FactorWordToSingle(0x3E00), 0.125f);
    EXPECT_EQ(LightFactorText(1.0), "1.000 x");
    // The stored half is slightly less than 0.065: 0x3D85 reads back as about 0.06494. The
    // position must therefore be rounded; cutting 64.94 off would move the track to 64.
    EXPECT_EQ(Lcorr2TrackPosition(FactorWordToSingle(0x3D85)), 65);
}

TEST_F(Luvo2LightCfgTest, FactorsAreWrittenOnlyWhereTheDeviceAndTheConfigurationHaveThem) {
    // LCORR2 needs CORRSUN and more than 6 bytes, LCORR3 needs LIGHT2 and more than 8 bytes, and
    // nothing is written outside the new layout.
    struct Case {
        const char* name;
        uint32_t features;
        int32_t length;
        TLightControl control;
        int32_t byte;
    };
    const Case cases[] = {
        {"no CORRSUN", lf2R2 | lf2LIGHT2, 12, TLightControl::Lcorr2Def, kLightByteLcorr2},
        {"LCORR2 beyond a 6-byte configuration", lf2R2 | lf2CORRSUN, 6, TLightControl::Lcorr2Def, kLightByteLcorr2},
        {"no LIGHT2", lf2R2, 12, TLightControl::Lcorr3Def, kLightByteLcorr3},
        {"LCORR3 beyond an 8-byte configuration", lf2R2 | lf2LIGHT2, 8, TLightControl::Lcorr3Track, kLightByteLcorr3},
        {"old layout", lf2CORRSUN | lf2LCORROLD, 12, TLightControl::OldDef, kLightByteLcorr},
    };
    // Setup leaves the factor words at 0, so a word that is still 0 shows that the click was
    // refused. A write that went through would leave a value such as 0x3F80 or 0x3D85.
    for (const Case& c : cases) {
        TLuvo2SetupModel m;
        Setup(m, c.features, c.length);
        LightBoxClick(m, c.control, 384, {});
        EXPECT_EQ(LightFactorWord(m.NastaveniLight, c.byte), 0) << c.name;
    }
}

TEST_F(Luvo2LightCfgTest, TransmitBoxChecksRepeatAndEveryControlWritesTheBoxes) {
    TLuvo2SetupModel m;
    Setup(m, lf2R2 | lf2LIGHT2);
    SetLightCfgByte(m.NastaveniLight, kLightByteFlags, 0x83);  // enabled, sensor 2
    // Checking Transmit also checks Repeat: 0x83 plus 0x10 for transmit and 0x04 for repeat is
    // 0x97. The returned boxes tell the page what to show afterwards.
    const TLightBoxes shown = LightBoxClick(m, TLightControl::TransmitBox, 0, {true, false, false});
    EXPECT_TRUE(shown.Repeat);
    EXPECT_EQ(LightCfgByte(m.NastaveniLight, kLightByteFlags), 0x97);
    // Another control writes the boxes as they stand, and leaves enable and sensor choice.
    LightBoxClick(m, TLightControl::AckBox, 0, {true, false, true});
    // Repeat (0x04) is gone and acknowledge (0x08) is set: 0x80 + 0x10 + 0x08 + 0x03.
    EXPECT_EQ(LightCfgByte(m.NastaveniLight, kLightByteFlags), 0x9B);
    // The boxes passed along are all clear, so transmit and acknowledge go out together with the
    // new choice in the low bits; only the enable bit stays.
    LightBoxClick(m, TLightControl::SensorChoice, 1, {false, false, false});
    EXPECT_EQ(LightCfgByte(m.NastaveniLight, kLightByteFlags), 0x81);
    // Mode and period share byte 2 without touching each other.
    SetLightCfgByte(m.NastaveniLight, kLightByteMode, 0xC5);
    // Period 32 replaces bits 4 and 5, turning 0xC5 into 0xE5; mode 3 then replaces the low bits
    // and gives 0xE3. The top two bits survive both writes.
    LightBoxClick(m, TLightControl::PeriodCombo, 32, {});
    LightBoxClick(m, TLightControl::ModeCombo, 3, {});
    EXPECT_EQ(LightCfgByte(m.NastaveniLight, kLightByteMode), 0xE3);
}

// The list depends on the capabilities, the number of regulators and the two debug settings. Setup
// gives two regulators, so the LCS lists offer modes 2 and 3. An empty list hides the combo.
TEST_F(Luvo2LightCfgTest, ModeItemsByCapability) {
    struct Case {
        const char* name;
        uint32_t features;
        bool dbgFcn;
        bool dbgMode;
        std::vector<int32_t> data;
        bool shown;
    };
    const Case cases[] = {
        {"LCS, two regulators", lf2R2 | lf2LIGHT2 | lf2LCS, false, false, {0, 2, 3}, true},
        {"LCS, debug functions", lf2R2 | lf2LIGHT2 | lf2LCS, true, false, {0, 2, 3, 1}, true},
        {"new layout without LCS", lf2LIGHT2, false, false, {2, 1}, true},
        {"debug mode setting", lf2LIGHT2, false, true, {2, 1, 3, 8}, true},
        {"old layout", lf2CORRSUN, true, true, {}, false},
    };
    for (const Case& c : cases) {
        TLuvo2SetupModel m;
        Setup(m, c.features);
        const TLightItemList list = LightModeItems(m, {c.dbgFcn, c.dbgMode, false, 0x70}, nullptr);
        std::vector<int32_t> data;
        for (const TLightItem& item : list.Items) data.push_back(item.Data);
        // The order is compared too, as the debug entries are appended behind the regular ones and
        // an item's index is its place in the list.
        EXPECT_EQ(data, c.data) << c.name;
        EXPECT_EQ(list.Shown, c.shown) << c.name;
    }
    TLuvo2SetupModel m;
    Setup(m, lf2R2 | lf2LIGHT2 | lf2LCS);
    const TLightItemList list = LightModeItems(m, {}, nullptr);
    // Index and stored value differ: the item at index 2 carries mode 3.
    EXPECT_EQ(list.Items[2].Text, "By the output of regulator 2");
    EXPECT_EQ(LightItemText(list, 7), "Value 7, not one of these") << "a value no item names is said in words";
    EXPECT_EQ(LightItemUnlistedHint(0),
              "The device holds the value 0, which this list has no item for. It is kept until you choose an item.");
    // An index of -1 means no item is selected, so a stored value outside the list is not mistaken
    // for one of its items.
    EXPECT_EQ(LightItemIndex(list, 7), -1);
    // One regulator-less LCS device has only "off": no combo.
    m.PocetRegli = 0;
    EXPECT_FALSE(LightModeItems(m, {}, nullptr).Shown);
}

// An item's Data is the period already in its place in the mode byte, bits 4 and 5, so 48 is 0x30.
// The first layout offers four lengths in minutes; with LIGHT2 there are three, and the fourth
// appears with the debug functions or when the configuration already holds it.
TEST_F(Luvo2LightCfgTest, PeriodItemsByLayout) {
    TLuvo2SetupModel m;
    Setup(m, lf2CORRSUN);  // no LIGHT2, first layout: the minute items
    TLightItemList list = LightPeriodItems(m, {}, nullptr);
    // The size is asserted first because the lines below index the list.
    ASSERT_EQ(list.Items.size(), 4u);
    EXPECT_EQ(list.Items[0].Text, "10 minutes");
    EXPECT_EQ(list.Items[3].Text, "1 minute");
    EXPECT_EQ(list.Items[3].Data, 48);

    Setup(m, lf2LIGHT2);
    EXPECT_EQ(LightPeriodItems(m, {}, nullptr).Items.size(), 3u);
    EXPECT_EQ(LightPeriodItems(m, {true, false, false, 0}, nullptr).Items.size(), 4u);
    SetLightCfgByte(m.NastaveniLight, kLightByteMode, 0x30);  // the fast period stays shown when stored
    EXPECT_EQ(LightItemText(LightPeriodItems(m, {}, nullptr), 48), "Fast");
}

// The stages share one model: each later stage changes a few settings and keeps the rest, so their
// order matters.
TEST_F(Luvo2LightCfgTest, PageVisibilityAndValues) {
    TLuvo2SetupModel m;
    // A device without LIGHT2: no mode combo, no LCORR3.
    Setup(m, lf2CORRSUN | lf2LCORROLD);
    TLightPageView v = UpdateLightPage(m, {});
    EXPECT_FALSE(v.Lcorr3Shown);
    EXPECT_FALSE(v.ModeEnabled);
    EXPECT_FALSE(v.LcorrOldShown);
    EXPECT_FALSE(v.Lcorr2Shown);
    EXPECT_FALSE(v.PeriodShown);

    // Second layout with everything: new LCORR only while a correction mode is chosen.
    const uint32_t all = lf2R2 | lf2LIGHT2 | lf2LCORRNEW | lf2LCS | lf2CORRSUN | lf2LCORROLD;
    Setup(m, all);
    m.Online = true;
    m.VerzeMaster = 300;
    SetLightFactorWord(m.NastaveniLight, kLightByteLcorr, 0x4000);   // 2.0
    SetLightFactorWord(m.NastaveniLight, kLightByteLcorr2, 0x3D85);
    SetLightFactorWord(m.NastaveniLight, kLightByteLcorr3, 0xBF80);  // -1 is shown as 0
    // The last input is a mask of valid sensors in bits 4 to 6. 0x30 lacks one of the three, which
    // turns LCORR2 red; 0x70 has them all.
    v = UpdateLightPage(m, {false, false, true, 0x30});
    EXPECT_TRUE(v.TxGroupShown);
    EXPECT_TRUE(v.Lcorr3Shown);
    EXPECT_DOUBLE_EQ(v.Lcorr3, 0);
    // Setup left the mode at 0, so no correction is chosen: the new LCORR field stays hidden
    // although it is enabled.
    EXPECT_FALSE(v.LcorrNewShown);
    EXPECT_TRUE(v.LcorrNewEnabled);
    EXPECT_FALSE(v.TableShown);
    EXPECT_TRUE(v.Lcorr3ToolShown);  // online, no table
    EXPECT_TRUE(v.Lcorr2Shown);
    EXPECT_TRUE(v.Lcorr2Red);  // not every sensor valid
    EXPECT_DOUBLE_EQ(v.LcorrOld, 2.0);
    // The update also copies the factors into the correction values 4 to 6, which the LCORR3
    // calculation works with. The negative LCORR3 arrives there as 0, as on the page.
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[4], 2.0f);
    // The tolerance covers the part lost by storing only the upper half of the float.
    EXPECT_NEAR(m.LightCorr.LightSingle[5], 0.065f, 0.0005f);
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[6], 0.0f);
    // The service text prints the configuration in hex from byte 0: 0x53, the flags 0x90 and the
    // mode 0x00.
    EXPECT_EQ(v.ServiceText.substr(0, 13), "LigCfg:539000");

    // Mode 2 is a correction mode. It brings up the new LCORR field and the table, and the table
    // takes the LCORR3 tool off the page even though the device is still online.
    SetLightCfgByte(m.NastaveniLight, kLightByteMode, 2);
    v = UpdateLightPage(m, {false, false, false, 0x70});
    EXPECT_TRUE(v.LcorrNewShown);
    EXPECT_TRUE(v.TableShown);
    EXPECT_FALSE(v.Lcorr3ToolShown);
    EXPECT_FALSE(v.Lcorr2Red);
    EXPECT_FALSE(v.TxGroupShown);

    // A configuration of 8 bytes has no table; newer firmware with only S0 valid hides LCORR2.
    m.NastaveniLight[0] = 8;
    m.VerzeMaster = 306;
    v = UpdateLightPage(m, {false, false, false, 0x10});
    EXPECT_FALSE(v.TableShown);
    EXPECT_FALSE(v.Lcorr2Shown);
}

// Each flag opens the next step: enable (0x80) frees the Transmit box, transmit (0x10) frees
// Repeat and Ack, and repeat (0x04) shows the period. 0x94 has all three.
TEST_F(Luvo2LightCfgTest, TransmissionBoxesEnabledByEnableAndTransmit) {
    TLuvo2SetupModel m;
    Setup(m, lf2R2 | lf2LIGHT2);
    struct Case {
        uint8_t flags;
        bool txEnabled;
        bool repeatEnabled;
        bool period;
    };
    const Case cases[] = {{0x00, false, false, false}, {0x80, true, false, false}, {0x90, true, true, false},
                          {0x94, true, true, true}};
    for (const Case& c : cases) {
        SetLightCfgByte(m.NastaveniLight, kLightByteFlags, c.flags);
        const TLightPageView v = UpdateLightPage(m, {});
        EXPECT_EQ(v.TransmitEnabled, c.txEnabled) << int(c.flags);
        EXPECT_EQ(v.RepeatAckEnabled, c.repeatEnabled) << int(c.flags);
        EXPECT_EQ(v.PeriodShown, c.period) << int(c.flags);
    }
}

TEST_F(Luvo2LightCfgTest, ReferenceTrackAndProposedLcorr3) {
    struct Case {
        int32_t position;
        double lx;
    };
    // The track has four linear parts that meet at 200, 600 and 700: steps of 0.5 lx up to 100, 1
    // lx up to 500, 5 lx up to 1000 and 10 lx up to 5000. Position 699 is 500 + 99 * 5 = 995. The
    // pairs around each joint show that there is no jump.
    const Case cases[] = {{100, 50}, {199, 99.5}, {200, 100}, {599, 499}, {600, 500},
                          {699, 995}, {700, 1000}, {1099, 4990}, {1100, 5000}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(LightRefTrackValue(c.position), c.lx) << c.position;

    TLuvo2SetupModel m;
    Setup(m, lf2R2 | lf2LIGHT2);
    m.LightCorr.LightSingle[0] = 250;  // LS0
    m.LightCorr.LightSingle[1] = 999;  // LS1, used only with capability bit 17
    m.LightCorr.LightSingle[3] = 250;
    double reference = 0;
    EXPECT_EQ(TakeLightReference("400", reference).Take, TTypedTake::Taken);
    SetLightReference(m, reference);
    // The proposal is 400 / 250 = 1.6, rounded to a multiple of 1/128: 1.6 * 128 = 204.8 becomes
    // 205. That leaves just the mantissa bits that the stored half can hold, so the value shown is
    // the value written.
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[12], 205.0f / 128);
    EXPECT_EQ(TakeLightReference("much", reference).Take, TTypedTake::Unreadable);
    EXPECT_EQ(reference, 400) << "a text that is no number keeps the reference";
    EXPECT_EQ(TakeLightReference("inf", reference).Take, TTypedTake::Unreadable);
    EXPECT_EQ(reference, 400);
    // Unlike an unreadable text, a number that is too large does change the reference: it is set
    // to the largest float.
    EXPECT_EQ(TakeLightReference("1e50", reference).Take, TTypedTake::Kept) << "beyond a single float";
    EXPECT_EQ(reference, static_cast<double>(std::numeric_limits<float>::max()));
    reference = 400;
    // The takes above changed only the local variable. The model still has 400, because
    // SetLightReference was not called again.
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[11], 400.0f);
    LightBoxClick(m, TLightControl::Lcorr3Result, 0, {});
    EXPECT_EQ(LightFactorWord(m.NastaveniLight, kLightByteLcorr3), SingleUpperHalf(205.0f / 128));
    // 205/128 is 1 + 77/128, and 77 is 0x4D, so the half word is 0x3F80 + 0x4D = 0x3FCD.
    EXPECT_EQ(LightFactorWord(m.NastaveniLight, kLightByteLcorr3), 0x3FCD);

    m.DeviceFeatures |= lf2Bit17;
    // A changed capability or measured value has no effect on the results until they are computed
    // again.
    LightCorrCompute(m);
    // With bit 17 set the calculation takes LS1 instead of LS0.
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[10], 999.0f);
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[9], 0.0f) << "no side-light part without CORRSUN";

    // CORRSUN adds the side-light part but does not choose the sensor: that is bit 17's alone.
    m.DeviceFeatures = (m.DeviceFeatures & ~lf2Bit17) | lf2CORRSUN;
    m.LightCorr.LightSingle[2] = 989;  // LS2
    m.LightCorr.LightSingle[5] = 0.5f;  // LCORR2
    LightCorrCompute(m);
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[10], 250.0f) << "LS0";
    // The side-light part is the difference between LS2 and LS1 times LCORR2: (989 - 999) * 0.5 =
    // -5. LS1 counts here even though LS0 is the main sensor.
    EXPECT_FLOAT_EQ(m.LightCorr.LightSingle[9], -5.0f);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
