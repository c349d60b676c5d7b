// The four-channel regulator's PIR parameters without a window: what each edit writes into the
// PIR and regulator shadows and marks, what the group shows of the shadow and of the device's
// trimmers (by the PIR state's length), the sensitivity scale, presets and band, and which boxes
// the device's capabilities offer.
#include "core/devices/lightreg/quvex_pir_cfg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/element_quvex.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/devices/lightreg/regli_texts.h"
#include "core/model/app_mode_flags.h"
#include "core/model/device_floats.h"
#include "core/model/element_class_type.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Open builds the device and loads the model; the tests then set shadow bytes through Pir, act
// through QuvexPirBoxClick or QuvexPirSensTyped, and read the result in the shadow, the change
// marks or the view. Nothing here calls Write, so the edits stay in the model. The model is
// declared after the device and is destroyed before it.
class QuvexPirCfgTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Open({20, 20});
    }
    // The debug flag lives in the shared context; left on, it would show the transmission box in
    // later tests.
    void TearDown() override { Ctx().appModeFlags.DbgFcnEn = 0; }

    // A device with a PIR (8 bytes), a light sensor and regulators of these types, each regulator
    // reacting to PIR OFF (byte 21 = 0x42, byte 19 = 0x0F); the model opened on it.
    void Open(const std::vector<uint8_t>& types) {
        ActorDeviceSpec spec;
        spec.id = 0x1C0010;
        spec.classType = ectQuvex;
        spec.fwVer = 520;
        spec.config = Bytes(40, 0);
        // The PIR starts in ON-and-OFF mode (byte 2 = 0x20) with time 40, light 100 and
        // sensitivity 60 in bytes 3 to 5. Byte 7 = 0x33 is there to show whether a mode change
        // clears it.
        spec.channels = {{67, 0x80, 0x20, 40, 100, 60, 0, 0x33}, {83, 0x80, 0, 0, 0, 0, 0, 0, 0}};
        for (uint8_t type : types) {
            // A first-generation regulator has 14 bytes, so the reaction bytes 19 to 21 exist only
            // for type 20.
            Bytes reg(type == 20 ? 22 : 14, 0);
            reg[0] = type;
            reg[1] = 0x80;
            if (type == 20) {
                reg[19] = 0x0F;
                reg[20] = 0x04;
                reg[21] = 0x42;
            }
            spec.channels.push_back(reg);
        }
        device = MakeActorDevice<TTOLKElementQuvex>(spec);
        device->FWVer = spec.fwVer;
        model = std::make_unique<TQuvexSetupModel>();
        model->Load(*device, false, 0);
    }
    // Index 0 is the length, hence n + 1. Writing through the reference sets no change mark, so a
    // test can prepare a starting value and still see whether the click marks it.
    uint8_t& Pir(int32_t n) { return model->NastaveniPIR[static_cast<size_t>(n + 1)]; }
    uint8_t Reg(size_t r, int32_t n) const { return model->NastaveniRegLi[r][static_cast<size_t>(n + 1)]; }
    // An empty state stands for a PIR whose state has not been read.
    TQuvexPirView View(const Bytes& state = {}) const { return QuvexPirView(*model, state, DbgFcnOn()); }

    std::unique_ptr<TTOLKElementQuvex> device;
    std::unique_ptr<TQuvexSetupModel> model;
};

TEST_F(QuvexPirCfgTest, OnlyOnModeClearsTheOffReactionsOnceAndForAll) {
    struct Case {
        const char* name;
        std::vector<uint8_t> types;
    };
    const Case cases[] = {{"second-generation regulators", {20, 20, 20}}, {"first-generation regulators", {19, 19}}};
    for (const Case& c : cases) {
        Open(c.types);
        const bool second = model->Regli2Used;
        // Value 1 chooses ON only, which clears the mode bit 0x20. The OFF reactions are cleared
        // with it: for second-generation regulators in each regulator's own bytes, for
        // first-generation ones in PIR byte 7.
        ASSERT_TRUE(QuvexPirBoxClick(*model, TPirCtl::Mode, 1)) << c.name;
        EXPECT_EQ(Pir(2) & 0x20, 0) << c.name;
        EXPECT_TRUE(model->ChangeObjPIR) << c.name;
        EXPECT_EQ(model->ChangeObjRegLi, second) << c.name;
        if (second) {
            for (size_t r = 0; r < c.types.size(); ++r) {
                EXPECT_EQ(Reg(r, 21), 0) << c.name << " regulator " << r;
                // 0x0F loses bits 2-3 and becomes 0x03; bits 0-1 have to survive.
                EXPECT_EQ(Reg(r, 19), 0x03) << c.name << " bits 2-3 only, regulator " << r;
                EXPECT_EQ(Reg(r, 20), 0x04) << c.name << " the ON reaction stays";
            }
            EXPECT_EQ(Pir(7), 0x33) << c.name;
        } else {
            // The whole byte goes from 0x33 to 0, and no regulator shadow is marked.
            EXPECT_EQ(Pir(7), 0) << c.name;
        }
        // Back to ON-and-OFF: the mode bit returns, the reactions do not.
        const auto regs = model->NastaveniRegLi;
        // The cleared reactions are not remembered anywhere that this click could restore them
        // from, so the regulators and byte 7 must stay exactly as the first click left them.
        ASSERT_TRUE(QuvexPirBoxClick(*model, TPirCtl::Mode, 0)) << c.name;
        EXPECT_EQ(Pir(2) & 0x20, 0x20) << c.name;
        EXPECT_EQ(model->NastaveniRegLi, regs) << c.name;
        EXPECT_EQ(Pir(7), second ? 0x33 : 0) << c.name;
    }
}

TEST_F(QuvexPirCfgTest, OnlyOnAgainTouchesNoRegulator) {
    Pir(2) = 0x00;  // already ON only
    ASSERT_TRUE(QuvexPirBoxClick(*model, TPirCtl::Mode, 1));
    // The reactions are cleared on the change from ON-and-OFF to ON only. Choosing the mode
    // already in force still succeeds, but byte 21 keeps its 0x42.
    EXPECT_FALSE(model->ChangeObjRegLi);
    EXPECT_EQ(Reg(0, 21), 0x42);
}

TEST_F(QuvexPirCfgTest, EditsWriteTheirBytes) {
    struct Case {
        TPirCtl ctl;
        int32_t value;
        int32_t byte;
        uint8_t before;
        uint8_t after;
    };
    // The sensitivity track runs backwards: the byte is 145 minus the position, so 137 gives 8, 17
    // gives 128 and 100 gives 45. Preset 200 is held to 128. The boxes change single bits: Ack off
    // takes 0x08 from 0x9C, leaving 0x94, and sensitivity on the device sets 0x80 while clearing
    // 0x08, so 0x28 becomes 0xA0.
    const Case cases[] = {
        {TPirCtl::Time, 0x85, 3, 40, 0x05},       // bit 7 never written
        {TPirCtl::Light, 200, 4, 100, 200},
        {TPirCtl::Preset, 32, 5, 60, 32},
        {TPirCtl::Preset, 200, 5, 60, 128},
        {TPirCtl::SensTrack, 137, 5, 60, 8},
        {TPirCtl::SensTrack, 17, 5, 60, 128},
        {TPirCtl::SensTrack, 100, 5, 60, 45},
        {TPirCtl::Tx, 1, 1, 0x80, 0x90},
        {TPirCtl::Repeat, 1, 1, 0x90, 0x94},
        {TPirCtl::Ack, 0, 1, 0x9C, 0x94},
        {TPirCtl::Trim, 1, 2, 0x20, 0x30},
        {TPirCtl::PowerUp, 1, 2, 0x20, 0x60},
        {TPirCtl::SensOnDevice, 1, 2, 0x28, 0xA0},  // TC mode clears T mode
        {TPirCtl::SensOnDevice, 0, 2, 0xA8, 0x28},  // switching it off leaves T mode alone
        {TPirCtl::Sensor1, 1, 2, 0x20, 0x22},
    };
    for (const Case& c : cases) {
        Open({20, 20});
        // The starting byte goes in directly and leaves no mark, so the mark checked below can
        // come only from the click.
        Pir(c.byte) = c.before;
        ASSERT_TRUE(QuvexPirBoxClick(*model, c.ctl, c.value)) << static_cast<int>(c.ctl) << " " << c.value;
        EXPECT_EQ(Pir(c.byte), c.after) << static_cast<int>(c.ctl) << " " << c.value;
        EXPECT_TRUE(model->ChangeObjPIR);
        EXPECT_FALSE(model->ChangeObjRegLi);
    }
    // The regulators' reactions and T mode are not edited here.
    for (TPirCtl ctl : {TPirCtl::TMode, TPirCtl::DeactLevel}) {
        // Both controls exist in TPirCtl but are refused here, and a refused click must leave no
        // mark.
        Open({20, 20});
        EXPECT_FALSE(QuvexPirBoxClick(*model, ctl, 1));
        EXPECT_FALSE(model->ChangeObjPIR);
    }
    EXPECT_FALSE(QuvexPirBoxClick(*model, TPirCtl::Time, -1)) << "no item chosen";
}

TEST_F(QuvexPirCfgTest, TrimmerValuesByTheStateLength) {
    Pir(2) = 0x30;  // trim on, ON-and-OFF
    struct Case {
        Bytes state;
        std::string time, light;
        int32_t listTime, listLight;
    };
    // The texts need at least four state bytes and the lists need five. Three bytes already
    // contain the time, yet nothing is shown. Bit 7 of the time byte is not part of the value:
    // 0x80 | 40 reads as 40.
    const Case cases[] = {
        {{}, "?", "? lx", -1, -1},
        {{0x08, 0x08, 40}, "?", "? lx", -1, -1},
        {{0x08, 0x08, 0x80 | 40, 169}, RegliTimeText(40, 0, false), ByteFloatToStr(169) + " lx", -1, -1},
        {{0x08, 0x08, 0x80 | 40, 169, 0}, RegliTimeText(40, 0, false), ByteFloatToStr(169) + " lx", 40, 169},
    };
    for (const Case& c : cases) {
        const TQuvexPirView v = View(c.state);
        EXPECT_EQ(v.Trim.Time, c.time) << c.state.size();
        EXPECT_EQ(v.Trim.Light, c.light) << c.state.size();
        EXPECT_EQ(v.Param.Time, c.listTime) << c.state.size();
        EXPECT_EQ(v.Param.Light, c.listLight) << c.state.size();
        EXPECT_TRUE(v.Param.Trim);
        // While the trimmers decide, the time and light lists only display, so they are disabled.
        EXPECT_FALSE(v.Param.TimeLightEnabled);
    }
    Pir(2) = 0x20;  // trim off: the shadow's own values
    // The state reports 10 and 169, but with trim off the lists come from the shadow, 40 and 100.
    const TQuvexPirView off = View({0x08, 0x08, 10, 169, 0});
    EXPECT_EQ(off.Param.Time, 40);
    EXPECT_EQ(off.Param.Light, 100);
    EXPECT_TRUE(off.Param.TimeLightEnabled);
}

TEST_F(QuvexPirCfgTest, SensitivityScale) {
    Pir(5) = 0;
    TQuvexPirView v = View();
    EXPECT_EQ(v.Param.Track, 137) << "145 held to 137";
    EXPECT_TRUE(v.Param.SensEnabled);
    // Position 137 lies above the band of second-generation regulators, which ends at 107;
    // position 100 lies inside it.
    EXPECT_TRUE(v.Param.TrackOutOfBand);
    Pir(5) = 45;
    EXPECT_EQ(View().Param.Track, 100);
    EXPECT_FALSE(View().Param.TrackOutOfBand);

    // TC mode: the device's value (state byte 4 div 2), at least 8; the controls are disabled.
    Pir(2) = 0xA0;
    struct Case {
        Bytes state;
        int32_t sens;
    };
    // 15 div 2 is 7, raised to 8; a state without byte 4 also gives 8; 180 div 2 is 90. The
    // shadow's 45 is not used in this mode.
    const Case cases[] = {{{0, 0, 0, 0, 15}, 8}, {{0, 0, 0, 0}, 8}, {{0, 0, 0, 0, 180}, 90}};
    for (const Case& c : cases) {
        v = View(c.state);
        EXPECT_EQ(v.Param.Sens, c.sens) << c.state.size();
        // The track mirrors the value as it does for the shadow: 8 is shown at 137, 90 at 55.
        EXPECT_EQ(v.Param.Track, 145 - c.sens);
        EXPECT_FALSE(v.Param.SensEnabled);
        EXPECT_TRUE(v.Param.SensOnDeviceVisible) << "shown when set, even without TC";
    }
}

TEST_F(QuvexPirCfgTest, PresetsAndBandFollowTheRegulatorsNotTheLightLayout) {
    struct Case {
        const char* name;
        std::vector<uint8_t> types;
        uint32_t features;
        bool service;
        int32_t tag3, tag4, selStart, selEnd, min, max;
    };
    // Service mode widens the track's limits to 17..137 while the marked band stays 55..113. RL
    // changes the two presets of a first-generation regulator but not its band, and the generation
    // alone sets the band.
    const Case cases[] = {
        {"second generation", {20}, 0, false, 45, 40, 57, 107, 57, 107},
        {"first generation with LIGHT2", {19}, lf2LIGHT2, false, 50, 32, 55, 113, 55, 113},
        {"first generation with RL", {19}, lf2RL, false, 45, 40, 55, 113, 55, 113},
        {"service mode", {19}, 0, true, 50, 32, 55, 113, 17, 137},
    };
    for (const Case& c : cases) {
        Open(c.types);
        // Set after Open, because Load fills the capabilities from the device.
        model->DeviceFeatures = c.features;
        model->isRegliServiceMode = c.service;
        const TQuvexPirView v = View();
        // The tags are numbered from 1 and the array from 0, so tag3 is Presets[2].
        EXPECT_EQ(v.Presets[2].Tag, c.tag3) << c.name;
        EXPECT_EQ(v.Presets[3].Tag, c.tag4) << c.name;
        EXPECT_EQ(v.Band.SelStart, c.selStart) << c.name;
        EXPECT_EQ(v.Band.SelEnd, c.selEnd) << c.name;
        EXPECT_EQ(v.Band.Min, c.min) << c.name;
        EXPECT_EQ(v.Band.Max, c.max) << c.name;
    }
}

TEST_F(QuvexPirCfgTest, PowerUpBoxNeedsPonPir1AndTheFirmware) {
    struct Case {
        const char* name;
        uint32_t features;
        size_t baseLen, cfgLen;
        int fw, cfg30;
        bool visible;
    };
    // Each case after the first breaks one condition and keeps the others, so the box must need
    // all of them. The two short memories end just before the byte that is needed: 15 bytes end at
    // byte 14, 30 bytes at byte 29.
    const Case cases[] = {
        {"all there", lf2PON | lf2PIR1, 40, 40, 260, 59, true},
        {"PON alone", lf2PON, 40, 40, 260, 59, false},
        {"PIR1 alone", lf2PIR1, 40, 40, 260, 59, false},
        {"firmware 259", lf2PON | lf2PIR1, 40, 40, 259, 59, false},
        {"configuration byte 58", lf2PON | lf2PIR1, 40, 40, 260, 58, false},
        {"base memory of 15 bytes", lf2PON | lf2PIR1, 15, 40, 260, 59, false},
        {"configuration memory of 30 bytes", lf2PON | lf2PIR1, 40, 30, 260, 59, false},
    };
    for (const Case& c : cases) {
        model->DeviceFeatures = c.features;
        // The model is not loaded again, so the view has to check the lengths and bytes of the
        // device's memories at each call.
        device->MemBase.Mem.assign(c.baseLen, 0);
        device->MemConfig.Mem.assign(c.cfgLen, 0);
        if (c.baseLen > 15) {
            // The firmware version stands high byte first in bytes 14 and 15: 260 is 0x01 0x04,
            // 259 is 0x01 0x03.
            device->MemBase.Mem[14] = static_cast<uint8_t>(c.fw >> 8);
            device->MemBase.Mem[15] = static_cast<uint8_t>(c.fw);
        }
        if (c.cfgLen > 30) device->MemConfig.Mem[30] = static_cast<uint8_t>(c.cfg30);
        EXPECT_EQ(View().Param.PowerUpVisible, c.visible) << c.name;
    }
}

TEST_F(QuvexPirCfgTest, ModeAndTransmissionControls) {
    // The repeat box only in ON-and-OFF mode; repeat and ack need bits 7 and 4.
    Pir(1) = 0x90;
    // Byte 1 = 0x90 has bits 7 and 4, and byte 2 = 0x20 is ON-and-OFF mode, the combination in
    // which the repeat box is both shown and enabled.
    Pir(2) = 0x20;
    TQuvexPirView v = View();
    EXPECT_TRUE(v.Param.TxVisible);
    EXPECT_TRUE(v.Param.RepeatVisible);
    EXPECT_TRUE(v.Param.RepeatAckEnabled);
    EXPECT_FALSE(v.Param.ModeEnabled) << "ON-and-OFF without T1T3";
    Pir(2) = 0x00;
    v = View();
    EXPECT_FALSE(v.Param.RepeatVisible);
    EXPECT_TRUE(v.Param.ModeEnabled);
    EXPECT_EQ(v.Param.ModeIndex, 1);

    // Without bit 4 nothing is transmitted, so repeat and ack are disabled, and the transmission
    // box itself is hidden until the debug flag is set.
    Pir(1) = 0x80;
    Pir(2) = 0x20;
    v = View();
    EXPECT_FALSE(v.Param.TxVisible);
    EXPECT_FALSE(v.Param.RepeatAckEnabled);
    // The flag is read when the view is built, so the same shadow now shows the box and allows the
    // mode to be changed.
    Ctx().appModeFlags.DbgFcnEn = 1;
    v = View();
    EXPECT_TRUE(v.Param.TxVisible);
    EXPECT_TRUE(v.Param.ModeEnabled);
}

TEST_F(QuvexPirCfgTest, TypedInsensitivity) {
    Pir(5) = 60;
    // Text that is not a number is rejected before the shadow is touched, so both the byte and the
    // mark stay.
    EXPECT_EQ(QuvexPirSensTyped(*model, "sixty"), TPirTypedResult::BadSens);
    EXPECT_EQ(Pir(5), 60);
    EXPECT_FALSE(model->ChangeObjPIR);
    ASSERT_EQ(QuvexPirSensTyped(*model, "60"), TPirTypedResult::Ok);
    EXPECT_FALSE(model->ChangeObjPIR) << "the value it holds changes nothing";
    ASSERT_EQ(QuvexPirSensTyped(*model, "70"), TPirTypedResult::Ok);
    EXPECT_EQ(Pir(5), 70);
    EXPECT_TRUE(model->ChangeObjPIR);

    // A number beyond what the track shows keeps the nearest the track shows, and says so.
    struct Case {
        const char* name;
        std::vector<uint8_t> types;
        bool service;
        const char* typed;
        int kept;
        const char* said;
    };
    // The limits are the track's ends turned back into sensitivity: 145 - 107 = 38 and 145 - 57 =
    // 88 for the second generation, 145 - 113 = 32 and 145 - 55 = 90 for the first, 145 - 137 = 8
    // and 145 - 17 = 128 in service mode.
    const Case cases[] = {
        {"second generation", {20}, false, "3", 38, "\"3\" is outside what this field holds (38 to 88): it keeps 38."},
        {"first generation", {19}, false, "128", 90,
         "\"128\" is outside what this field holds (32 to 90): it keeps 90."},
        {"service mode", {19}, true, "-5", 8, "\"-5\" is outside what this field holds (8 to 128): it keeps 8."},
        {"within", {20}, false, "88", 88, ""},
    };
    for (const Case& c : cases) {
        Open(c.types);
        model->isRegliServiceMode = c.service;
        TTypedOutcome kept;
        // A number outside the range is still Ok, since a value was stored; only the optional
        // outcome tells that it was not the one typed.
        ASSERT_EQ(QuvexPirSensTyped(*model, c.typed, &kept), TPirTypedResult::Ok) << c.name;
        EXPECT_EQ(Pir(5), c.kept) << c.name;
        EXPECT_EQ(kept.Text, c.said) << c.name;
        EXPECT_EQ(kept.Take, *c.said ? TTypedTake::Kept : TTypedTake::Taken) << c.name;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
