// The second-generation regulator's settings laid over a device's own when a change was made
// before its first read: its PIR, light and regulator configurations (the PIR page's reactions in
// the regulators), base bytes 27 and 29-31, and the DALI controller of the devices that have one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/dali_ac.h"
#include "core/devices/dali_ac_config_fields.h"
#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo2_profiles.h"
#include "core/devices/lightreg/luvo2_regli_cfg.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

// PIR, light sensor and four regulators of the second layout.
constexpr int32_t kRegulator = 0x990005;
// The same with a DALI application controller (object 6).
constexpr int32_t kDaliRegulator = 0x930002;
using M = TLuvo2SetupModel;

TSetupEdit Edit(std::string what, std::function<void(M&)> op) {
    return {std::move(what), [op](TTOLKElement& e) {
                M m;
                m.Load(e, false, 0);
                op(m);
                EXPECT_TRUE(m.Write());
                m.Close();
            }};
}

// A control of regulator r's page.
void Regli(M& m, int32_t r, TRegliCtl ctl, int32_t value) {
    ASSERT_TRUE(RegliBoxWrite(m.NastaveniRegLi[static_cast<size_t>(r)], m.RegLiPomocneH[static_cast<size_t>(r)],
                              RegliCapsOf(m), ctl, value));
    m.ChangeObjRegLiX[static_cast<size_t>(r)] = true;
}

// A control of the PIR page; reactions go to the first regulator's tab.
void Pir(M& m, TPirCtl ctl, int32_t value) { ASSERT_TRUE(PirBoxWrite(m, ctl, value, 1)); }

// A control of the light page, with its transmission boxes as they stand.
void Light(M& m, TLightControl ctl, int32_t value, bool transmit = false) {
    const uint8_t flags = m.NastaveniLight[2];
    TLightBoxes boxes{transmit || (flags & 0x10) != 0, (flags & 0x04) != 0, (flags & 0x08) != 0};
    LightBoxClick(m, ctl, value, boxes);
}

// The program's images the tests build on: PIR, light sensor, four regulators (and the DALI
// controller).
const std::vector<uint8_t> kRegulatorProgram = {0x14, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const TImagesVariant kProgram = ProgramImages({{0x43, 0x80, 0, 0, 0, 0, 0, 0},
                                               {0x53, 0x80, 0, 0, 0, 0, 0, 0, 0},
                                               kRegulatorProgram,
                                               kRegulatorProgram,
                                               kRegulatorProgram,
                                               kRegulatorProgram,
                                               {0x08, 0x80, 0, 0, 0, 0, 0, 0, 0, 0}});

class Luvo2SettingMap : public SettingMapRegistryTest {
protected:
    TDeviceImages Own(const SettingMapRig& rig) {
        std::unique_ptr<TTOLKElement> row = rig.NeverRead();
        EXPECT_NE(row, nullptr);
        TDeviceImages own = ImagesOf(*row);
        own.base[27] = 0x8A;
        own.base[29] = 0x82;
        own.base[30] = 0x10;
        own.base[31] = 0x4A;
        // PIR: sensors 0 and 2, switch on only, time code 20, light code 64, insensitivity 32.
        own.channels[0] = {0x43, 0x80, 0x05, 0x14, 0x40, 0x20, 0x00, 0x00};
        // Light: acknowledged, correction mode 1, factors of its own.
        own.channels[1] = {0x53, 0x88, 0x01, 0x3F, 0x90, 0x3D, 0x90, 0x3F, 0x70};
        // Regulators: enabled, hysteresis 1 and power-on normal, automatic mode 1, light source 1,
        // set-points, levels, times, reactions of their own.
        for (size_t r = 2; r < 6 && r < own.channels.size(); ++r)
            own.channels[r] = {0x14, 0x80, 0x42, 0x01, 0x05, 0x30, 0x50, 0x64, 0x10, 0x40, 0x05,
                               0x21, 0x50, 0x20, 0x30, 0x40, 0x05, 0x10, 0x30, 0x00, 0x01, 0x02};
        return own;
    }
};

}  // namespace

TEST_F(Luvo2SettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kRegulator, kProgram);
    const TDeviceImages own = Own(rig);
    ASSERT_EQ(own.channels.size(), 6u);
    const std::vector<TSetupEdit> edits = {
        Edit("visibility", [](M& m) { m.SearchMode = 2; m.CfgBoxClick(); }),
        Edit("manual programming allowed", [](M& m) { m.ManProg = true; m.CfgBoxClick(); }),
        Edit("repeater switched on", [](M& m) { m.RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox, true, -1); }),
        Edit("repeater group and choice", [](M& m) {
            m.RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox, true, -1);
            m.RetrActiveBoxClick(TRetrChoice::Sender::List, true, 1 + 100 * TRetrChoice::kSlots + 1);
        }),
        Edit("PIR switches on and off", [](M& m) { Pir(m, TPirCtl::Mode, 0); }),
        Edit("PIR transmits", [](M& m) { Pir(m, TPirCtl::Tx, 1); }),
        Edit("PIR sensor 1", [](M& m) { Pir(m, TPirCtl::Sensor1, 1); }),
        Edit("PIR time", [](M& m) { Pir(m, TPirCtl::Time, 30); }),
        Edit("PIR light", [](M& m) { Pir(m, TPirCtl::Light, 100); }),
        Edit("PIR sensitivity", [](M& m) { Pir(m, TPirCtl::SensTrack, 80); }),
        Edit("PIR power-up", [](M& m) { Pir(m, TPirCtl::PowerUp, 1); }),
        Edit("PIR trimmers", [](M& m) { Pir(m, TPirCtl::Trim, 1); }),
        Edit("PIR sensitivity on the device", [](M& m) { Pir(m, TPirCtl::SensOnDevice, 1); }),
        Edit("PIR TMode", [](M& m) { Pir(m, TPirCtl::TMode, 1); }),
        Edit("activation level", [](M& m) { Pir(m, TPirCtl::ActLevel, 4); }),
        Edit("activation dimmer time", [](M& m) { Pir(m, TPirCtl::ActDimmTime, 1); }),
        Edit("deactivation normal time", [](M& m) { Pir(m, TPirCtl::DeactNormalTime, 2); }),
        Edit("normal control type", [](M& m) { Regli(m, 0, TRegliCtl::NormalType, rtFixed); }),
        Edit("low control type", [](M& m) { Regli(m, 0, TRegliCtl::LowType, rtCurve); }),
        Edit("normal set-point", [](M& m) { Regli(m, 0, TRegliCtl::NormalLevel, 0xB9); }),
        Edit("low set-point", [](M& m) { Regli(m, 0, TRegliCtl::LowLevel, 0x60); }),
        Edit("dimmer level", [](M& m) { Regli(m, 0, TRegliCtl::DimmLevel, 150); }),
        Edit("dimmer time", [](M& m) { Regli(m, 0, TRegliCtl::DimmTime, 30); }),
        Edit("normal time", [](M& m) { Regli(m, 0, TRegliCtl::NormalTime, 50); }),
        Edit("low time", [](M& m) { Regli(m, 0, TRegliCtl::LowTime, 45); }),
        Edit("preload", [](M& m) { Regli(m, 0, TRegliCtl::Preload, 10); }),
        Edit("automatic mode", [](M& m) { Regli(m, 0, TRegliCtl::AutoMode, 4); }),
        Edit("hysteresis", [](M& m) { Regli(m, 0, TRegliCtl::Hysteresis, 2); }),
        Edit("step", [](M& m) { Regli(m, 0, TRegliCtl::Step, 3); }),
        Edit("light source", [](M& m) { Regli(m, 0, TRegliCtl::LightSource, 0); }),
        Edit("rise", [](M& m) { Regli(m, 0, TRegliCtl::Rise, 7); }),
        Edit("decay", [](M& m) { Regli(m, 0, TRegliCtl::Decay, 3); }),
        Edit("minimum level", [](M& m) { Regli(m, 0, TRegliCtl::MinLevel, 30); }),
        Edit("start level adaptation", [](M& m) { Regli(m, 0, TRegliCtl::InitAdapt, 1); }),
        Edit("insensitivity time", [](M& m) { Regli(m, 0, TRegliCtl::OffTime, 20); }),
        Edit("switch-off light", [](M& m) { Regli(m, 0, TRegliCtl::OffLight, 0x60); }),
        Edit("maximum level", [](M& m) { Regli(m, 0, TRegliCtl::MaxLevel, 100); }),
        Edit("offset", [](M& m) { Regli(m, 0, TRegliCtl::Offset, 0x85); }),
        Edit("start level", [](M& m) { Regli(m, 0, TRegliCtl::InitLevel, 120); }),
        Edit("power-on low", [](M& m) { Regli(m, 0, TRegliCtl::PwrOn, rpLow); }),
        Edit("power-on restore", [](M& m) { Regli(m, 0, TRegliCtl::PwrOn, rpRestore); }),
        Edit("regulator transmits", [](M& m) { Regli(m, 0, TRegliCtl::Tx, 1); }),
        Edit("second regulator's repeat", [](M& m) { Regli(m, 1, TRegliCtl::Repeat, 1); }),
        Edit("light transmits", [](M& m) { Light(m, TLightControl::TransmitBox, 0, true); }),
        Edit("light correction mode", [](M& m) { Light(m, TLightControl::ModeCombo, 3); }),
        Edit("light period", [](M& m) { Light(m, TLightControl::PeriodCombo, 32); }),
        Edit("light factor", [](M& m) { Light(m, TLightControl::NewTrack, 500); }),
        Edit("side-light factor", [](M& m) { Light(m, TLightControl::Lcorr2Track, 300); }),
        Edit("environment factor", [](M& m) { Light(m, TLightControl::Lcorr3Track, 200); }),
        Edit("sensor choice", [](M& m) { Light(m, TLightControl::SensorChoice, 2); }),
    };
    EXPECT_TRUE(rig.Holds(own).Check(edits)) << "a table that bit-by-bit laying would pass";
}

// The DALI controller's configuration, edited through its model on the service page.
TEST_F(Luvo2SettingMap, TheDaliControllersConfigurationIsLaidFieldByField) {
    SettingMapRig rig = SettingMapRig::OfType(kDaliRegulator, kProgram);
    TDeviceImages own = Own(rig);
    ASSERT_EQ(own.channels.size(), 7u);
    ASSERT_GE(own.channels[6].size(), 10u);
    own.channels[6][3] = 0x81;
    own.channels[6][6] = 0x01;
    own.channels[6][8] = 0x11;
    const auto ac = [](std::string what, TDaliAcCfgField field, uint32_t value) {
        return Edit(std::move(what), [field, value](M& m) {
            ASSERT_TRUE(DaliAcCfgWrite(m.DaliAC.get(), field, value));
            m.ChangeObjDaliAC = true;
        });
    };
    EXPECT_TRUE(rig.Holds(own).Check({
        ac("operating mode", {kDaliAcCfgDevOpMode, 0xFF}, 0x90),
        ac("DALI channel 2 active", {kDaliAcCfgDDActive, 0x02}, 1),
        ac("channel map", kDaliAcDDMap, 3),
        ac("power-on timer", {8, 0xFF}, 0x2A),
    })) << "a table that bit-by-bit laying would pass";
}

}  // namespace VORNA_UNITY_ID
