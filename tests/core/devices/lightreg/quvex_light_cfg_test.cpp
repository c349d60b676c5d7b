// The four-channel regulator's light corrections without a window: the LCORR3 and LCORR2 words
// and their tracks, the "Def." buttons, what a short light shadow or a missing capability leaves
// alone, which rows and captions the device gets, the chip choice and the transmission bits.
#include "core/devices/lightreg/quvex_light_cfg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/element_quvex.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// In these tests LCORR2 depends on CORRSUN and LCORR3 on LIGHT2, so a case removes one of them to
// close one control.
constexpr uint32_t kAll = lf2LIGHT2 | lf2CORRSUN | lf2LCORRNEW;

// Open builds the device and a model loaded from it, and a test calls it again to start from a
// clean shadow and cleared marks. The model is declared after the device and so is destroyed
// first, never outliving the device it works on.
class QuvexLightCfgTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Open(12);
    }
    // The context is shared by the tests, so a comma or a debug flag left behind would change the
    // texts and controls of later ones.
    void TearDown() override {
        Ctx().decimalSeparator = '.';
        Ctx().appModeFlags.DbgFcnEn = 0;
    }

    // A device whose light sensor has a configuration of `length` bytes, transmitting (byte 1 =
    // 0x9C), with LCORR2 0x3D85 and LCORR3 0x3F80 where they fit, and two regulators of `type`;
    // the model opened on it with the capabilities given.
    void Open(size_t length, uint8_t type = 20, uint32_t features = kAll) {
        ActorDeviceSpec spec;
        spec.id = 0x1C0010;
        spec.classType = ectQuvex;
        spec.fwVer = 520;
        spec.config = Bytes(40, 0);
        Bytes light(length, 0);
        light[0] = 83;
        light[1] = 0x9C;
        const Bytes factors = {0x3F, 0x80, 0x3D, 0x85, 0x3F, 0x80};
        // Bytes 5-6 get LCORR2 and bytes 7-8 LCORR3, cut at the length: with 6 bytes only the
        // upper byte of LCORR2 exists, with 8 bytes LCORR2 is whole and LCORR3 has just its upper
        // byte.
        for (size_t i = 0; i < factors.size() && 3 + i < length; ++i) light[3 + i] = factors[i];
        Bytes reg(type == 20 ? 22 : 14, 0);
        reg[0] = type;
        reg[1] = 0x80;
        spec.channels = {{67, 0x80, 0, 40, 100, 60, 0, 0}, light, reg, reg};
        device = MakeActorDevice<TTOLKElementQuvex>(spec);
        device->FWVer = spec.fwVer;
        model = std::make_unique<TQuvexSetupModel>();
        model->Load(*device, false, 0);
        // Set after Load, which would otherwise overwrite them with the device's own capabilities.
        model->DeviceFeatures = features;
    }
    // A factor is stored as the upper 16 bits of a single-precision float: 0x3F80 is 1.0 and
    // 0x3D85 is about 0.065.
    uint16_t Word(int32_t b) const { return LightFactorWord(model->NastaveniLight, b); }
    uint8_t Flags() const { return LightCfgByte(model->NastaveniLight, kLightByteFlags); }

    std::unique_ptr<TTOLKElementQuvex> device;
    std::unique_ptr<TQuvexSetupModel> model;
};

TEST_F(QuvexLightCfgTest, FactorsShowWithTheLocaleSeparatorAndTheirTracks) {
    Ctx().decimalSeparator = ',';
    TQuvexLightView v = QuvexLightView(*model);
    EXPECT_EQ(v.Lcorr3Text, "1,000 x");
    // The LCORR3 track counts steps of the word from 0x3E00: 0x3F80 - 0x3E00 = 0x180 = 384. The
    // LCORR2 track counts thousandths, so 0.065 is 65.
    EXPECT_EQ(v.Lcorr3Track, 384);
    EXPECT_EQ(v.Lcorr2Text, "0,065 x");
    EXPECT_EQ(v.Lcorr2Track, 65);
    EXPECT_TRUE(v.Lcorr3Enabled);
    EXPECT_TRUE(v.Lcorr2Enabled);

    // A negative factor shows as 0, and so does one the device lacks the capability for.
    SetLightFactorWord(model->NastaveniLight, kLightByteLcorr3, 0xBF80);
    v = QuvexLightView(*model);
    // 0xBF80 is -1.0; both the text and the track stop at 0.
    EXPECT_EQ(v.Lcorr3Text, "0,000 x");
    EXPECT_EQ(v.Lcorr3Track, 0);
    model->DeviceFeatures = lf2LIGHT2;
    v = QuvexLightView(*model);
    // The shadow still holds 0x3D85; without CORRSUN the view gives 0 instead of the stored
    // factor.
    EXPECT_EQ(v.Lcorr2, 0);
    EXPECT_FALSE(v.Lcorr2Enabled);
}

TEST_F(QuvexLightCfgTest, TracksAndButtonsWriteTheUpperHalves) {
    struct Case {
        TQuvexLightCtl ctl;
        int32_t position;
        int32_t byte;
        uint16_t word;
        int32_t readBack;
    };
    // LCORR2 position 50 is 0.05, a float starting with 0x3D4C; the dropped lower half makes it
    // 0.0498, which rounds back to 50. LCORR3 position 390 is 0x3E00 + 0x186 = 0x3F86, and the
    // ends 0 and 1024 give 0x3E00 and 0x4200.
    const Case cases[] = {
        {TQuvexLightCtl::Lcorr2Track, 50, kLightByteLcorr2, 0x3D4C, 50},
        {TQuvexLightCtl::Lcorr2Track, 1000, kLightByteLcorr2, 0x3F80, 1000},
        {TQuvexLightCtl::Lcorr2Def, 0, kLightByteLcorr2, 0x3D85, 65},
        {TQuvexLightCtl::Lcorr3Track, 0, kLightByteLcorr3, 0x3E00, 0},
        {TQuvexLightCtl::Lcorr3Track, 1024, kLightByteLcorr3, 0x4200, 1024},
        {TQuvexLightCtl::Lcorr3Track, 390, kLightByteLcorr3, 0x3F86, 390},
    };
    for (const Case& c : cases) {
        Open(12);
        // A value no case expects, because the fixture already holds the LCORR2 default and a
        // button that wrote nothing would pass unseen.
        SetLightFactorWord(model->NastaveniLight, c.byte, 0x1234);
        ASSERT_TRUE(QuvexLightBoxClick(*model, c.ctl, c.position)) << static_cast<int>(c.ctl) << " " << c.position;
        EXPECT_EQ(Word(c.byte), c.word) << static_cast<int>(c.ctl) << " " << c.position;
        EXPECT_TRUE(model->ChangeObjLight);
        const TQuvexLightView v = QuvexLightView(*model);
        EXPECT_EQ(c.byte == kLightByteLcorr2 ? v.Lcorr2Track : v.Lcorr3Track, c.readBack) << c.position;
        EXPECT_EQ(Flags(), 0x9C) << "the transmission bits stay";
    }
}

TEST_F(QuvexLightCfgTest, Lcorr3DefaultOnTheDefaultMarksNothing) {
    // The fixture holds 0x3F80, the default itself, so the click reports no change and nothing
    // would be written on OK.
    EXPECT_FALSE(QuvexLightBoxClick(*model, TQuvexLightCtl::Lcorr3Def, 0));
    EXPECT_FALSE(model->ChangeObjLight);
    SetLightFactorWord(model->NastaveniLight, kLightByteLcorr3, 0x3F90);
    ASSERT_TRUE(QuvexLightBoxClick(*model, TQuvexLightCtl::Lcorr3Def, 0));
    EXPECT_EQ(Word(kLightByteLcorr3), 0x3F80);
    EXPECT_TRUE(model->ChangeObjLight);
}

TEST_F(QuvexLightCfgTest, ControlsWithoutRoomOrCapabilityWriteNothing) {
    struct Case {
        const char* name;
        size_t length;  // the configuration's length, message type included
        uint32_t features;
        TQuvexLightCtl ctl;
    };
    // Both bytes of a word have to fit: a length of 6 ends at byte 5, halfway through LCORR2, and
    // a length of 8 ends at byte 7, halfway through LCORR3.
    const Case cases[] = {
        {"6-byte shadow, LCORR2", 6, kAll, TQuvexLightCtl::Lcorr2Track},
        {"6-byte shadow, LCORR2 Def.", 6, kAll, TQuvexLightCtl::Lcorr2Def},
        {"6-byte shadow, LCORR3", 6, kAll, TQuvexLightCtl::Lcorr3Track},
        {"8-byte shadow, LCORR3", 8, kAll, TQuvexLightCtl::Lcorr3Track},
        {"no CORRSUN", 12, lf2LIGHT2 | lf2LCORRNEW, TQuvexLightCtl::Lcorr2Def},
        {"no LIGHT2", 12, lf2CORRSUN | lf2LCORRNEW, TQuvexLightCtl::Lcorr3Track},
    };
    for (const Case& c : cases) {
        Open(c.length, 20, c.features);
        ASSERT_EQ(model->NastaveniLight[0], c.length) << c.name;
        const auto before = model->NastaveniLight;
        // Position 200 lies within both tracks, so the refusal comes from the missing room or
        // capability and not from the value.
        EXPECT_FALSE(QuvexLightBoxClick(*model, c.ctl, 200)) << c.name;
        EXPECT_EQ(model->NastaveniLight, before) << c.name;
        EXPECT_FALSE(model->ChangeObjLight) << c.name;
    }
    Open(8);  // bytes 5-6 fit, 7-8 do not
    ASSERT_TRUE(QuvexLightBoxClick(*model, TQuvexLightCtl::Lcorr2Track, 50));
    EXPECT_EQ(Word(kLightByteLcorr2), 0x3D4C);
}

TEST_F(QuvexLightCfgTest, RowsByCapability) {
    struct Case {
        const char* name;
        uint8_t type;
        uint32_t features;
        bool lcorr3, lcorr2, hints;
    };
    // The generation counts as well as the capabilities: LIGHT2 with CORRSUN shows both rows for
    // second-generation regulators and neither for first-generation ones without LCORRNEW.
    const Case cases[] = {
        {"neither CORRSUN nor LIGHT2", 20, lf2LCORRNEW | lf2LCS, false, false, true},
        {"four-channel word, first generation", 19, 0x21E57, true, false, false},
        {"LIGHT2 and CORRSUN, first generation, no LCORRNEW", 19, lf2LIGHT2 | lf2CORRSUN, false, false, false},
        {"second generation", 20, lf2LIGHT2 | lf2CORRSUN, true, true, false},
        {"second generation with LCS", 20, kAll | lf2LCS, true, true, true},
    };
    for (const Case& c : cases) {
        Open(12, c.type, c.features);
        const TQuvexLightRows rows = QuvexLightRows(*model);
        EXPECT_EQ(rows.Lcorr3, c.lcorr3) << c.name;
        EXPECT_EQ(rows.Lcorr2, c.lcorr2) << c.name;
        EXPECT_EQ(rows.LabelHints, c.hints) << c.name;
        EXPECT_EQ(rows.GroupShown(), c.lcorr3 || c.lcorr2) << c.name;
    }
    EXPECT_EQ(QuvexLcorr2Caption(false), LngText(nullptr, "Light/Config/LightMultiplier") + " 2");
    EXPECT_EQ(QuvexLcorr2Caption(true), "Korekce bočního přísvitu (LCORR2)");
}

TEST_F(QuvexLightCfgTest, ChipChoiceKeepsTheTransmissionBits) {
    TQuvexLightView v = QuvexLightView(*model);
    EXPECT_TRUE(v.ChipShown);
    EXPECT_EQ(v.Chip, 0);
    // The choice goes into the low bits, which are 0 in 0x9C: 0x9C | 2 = 0x9E, with the
    // transmission bits above them unchanged.
    ASSERT_TRUE(QuvexLightBoxClick(*model, TQuvexLightCtl::Chip, 2));
    EXPECT_EQ(Flags(), 0x9E);
    EXPECT_EQ(QuvexLightView(*model).Chip, 2);
    EXPECT_EQ(QuvexLightChipItems().size(), 4u);

    // The view reads the firmware version from the device at each call, so no reload is needed.
    device->FWVer = 262;
    EXPECT_FALSE(QuvexLightView(*model).ChipShown);
    // Open makes a new device with version 520 again, so from here on only the regulator type
    // hides the chip choice.
    Open(12, 19);
    EXPECT_FALSE(QuvexLightView(*model).ChipShown);
    EXPECT_FALSE(QuvexLightBoxClick(*model, TQuvexLightCtl::Chip, 1)) << "first-generation regulators";
    EXPECT_EQ(Flags(), 0x9C);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
