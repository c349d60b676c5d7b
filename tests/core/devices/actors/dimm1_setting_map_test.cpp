// The dimmers' settings laid over a device's own when a change was made before its first read:
// through both setups, each change keeps the device's other settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/actors/dimm1_setup_model.h"
#include "core/devices/actors/dimm_setup_model.h"
#include "core/devices/actors/element_dimm1.h"
#include "core/devices/dali_ac.h"
#include "core/devices/dali_ac_config_fields.h"
#include "core/model/setting_map.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// The single-channel dimmer with a power stage, first generation.
constexpr int32_t kOneChannel = 0x2A0201;
// A DALI gateway of the first generation: four DALI channels, their groups in the configuration memory.
constexpr int32_t kOldGateway = 0x280005;
// A second-generation DALI gateway with a DALI application controller (object 2).
constexpr int32_t kGateway2 = 0x390007;
// A 1-10 V single-output dimmer with the second-generation setup of the older layout.
constexpr int32_t kSingle2 = 0x3F0003;

// An edit of the first-generation setup on the channel `channel`.
TSetupEdit Dimm1(std::string what, int32_t channel, std::function<void(TDimm1SetupModel&)> op) {
    return {std::move(what), [channel, op](TTOLKElement& e) {
                TDimm1SetupModel m;
                m.Load(e, false, channel);
                op(m);
                m.Write(e);
            }};
}

// An edit of the second-generation setup on the channel `channel`.
TSetupEdit Dimm2(std::string what, int32_t channel, std::function<void(TDimmSetup2Model&)> op) {
    return {std::move(what), [channel, op](TTOLKElement& e) {
                auto& dimmer = static_cast<TTOLKElementDimm1&>(e);
                TDimmSetup2Model m;
                m.Load(e, false, channel, true, dimmer.isDimmDefineV3());
                op(m);
                m.Write(e);
                m.Close();
            }};
}

// The program's images of each type the tests build on.
const TImagesVariant kOneChannelProgram = ProgramImages({{0x05, 0x80, 0, 0, 0, 0, 0}});
const TImagesVariant kOldGatewayProgram =
    ProgramImages(std::vector<std::vector<uint8_t>>(4, {0x04, 0x80, 0, 0, 0, 0, 0}), true);
const TImagesVariant kGateway2Program = ProgramImages(
    {{0x04, 0x80, 0, 0, 0, 0, 0, 0}, {0x04, 0x80, 0, 0, 0, 0, 0, 0}, {0x08, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
const TImagesVariant kSingle2Program = ProgramImages({{0x03, 0x80, 0, 0, 0, 0, 0}});

class DimmSettingMap : public SettingMapRegistryTest {
protected:
    TDeviceImages Own(const SettingMapRig& rig) {
        std::unique_ptr<TTOLKElement> row = rig.NeverRead();
        EXPECT_NE(row, nullptr);
        TDeviceImages own = ImagesOf(*row);
        OwnDeviceOptions(own.base);
        return own;
    }
};

}  // namespace

// The road of the single-channel dimmer: its channel holds Rise 10 s and Decay 5 s and a time at
// the minimum of 10 s; a decay or a time changed before the read keeps the device's rise, and the
// time is taken whole. Bit by bit the decay 1 s (code 2) over the device's 5 s (code 4) became
// 15 s (code 6).
TEST_F(DimmSettingMap, TheOneChannelDimmersDecayAndTimeAtMinimumAreTheUsersAndTheRestTheDevices) {
    SettingMapRig rig = SettingMapRig::OfType(kOneChannel, kOneChannelProgram);
    TDeviceImages own = Own(rig);
    own.channels[0] = {0x05, 0xA0, 0xC0, 0x54, 0x00, 0x00, 0x64};
    struct Case {
        TSetupEdit edit;
        Bytes laid;
    };
    const Case cases[] = {
        {Dimm1("Decay 1 s", 0, [](TDimm1SetupModel& m) { m.SetRamp(0xF000 + 2); }), {0x05, 0xA0, 0xC0, 0x52, 0x00, 0x00, 0x64}},
        {Dimm1("Time at min 5 s", 0, [](TDimm1SetupModel& m) { EXPECT_TRUE(m.ParseLowLevelTime("5").Read()); }),
         {0x05, 0xA0, 0xC0, 0x54, 0x00, 0x00, 0x32}},
        {Dimm1("Time at min 30 s", 0, [](TDimm1SetupModel& m) { EXPECT_TRUE(m.ParseLowLevelTime("30").Read()); }),
         {0x05, 0xA0, 0xC0, 0x54, 0x00, 0x01, 0x2C}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.what);
        std::unique_ptr<TTOLKElement> unread = rig.NeverRead();
        ASSERT_NE(unread, nullptr);
        c.edit.make(*unread);
        EXPECT_EQ(LaidOverDevice(*unread, own).channels[0], c.laid);
    }
    EXPECT_TRUE(rig.Holds(own).Check({cases[0].edit, cases[1].edit, cases[2].edit}))
        << "a table that bit-by-bit laying would pass";
}

// Every edit of the first-generation setup on a device holding its own value in each setting.
TEST_F(DimmSettingMap, EachFirstGenerationEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kOneChannel, kOneChannelProgram);
    TDeviceImages own = Own(rig);
    // Enabled, manual ramp code 3, output mode 1, Rise 10 s, Decay 5 s, minimum 8 %, 30 s at it.
    own.channels[0] = {0x05, 0x80, 0x43, 0x54, 0x10, 0x01, 0x2C};
    std::vector<TSetupEdit> edits = DevicePageEdits<TDimm1SetupModel>(
        [](std::string what, std::function<void(TDimm1SetupModel&)> op) { return Dimm1(std::move(what), 0, op); });
    const std::vector<TSetupEdit> channel = {
        Dimm1("decay 1 s", 0, [](TDimm1SetupModel& m) { m.SetRamp(0xF000 + 2); }),
        Dimm1("rise 30 s", 0, [](TDimm1SetupModel& m) { m.SetRamp(0xF00 + 7 * 16); }),
        Dimm1("manual ramp", 0, [](TDimm1SetupModel& m) { m.SetManualTime(6); }),
        Dimm1("curve", 0, [](TDimm1SetupModel& m) { m.SetModeBit(7, 1); }),
        Dimm1("load type", 0, [](TDimm1SetupModel& m) { m.SetModeBit(5, 1); }),
        Dimm1("state kept after a power failure", 0, [](TDimm1SetupModel& m) { m.SetPwrOnBox(true); }),
        Dimm1("disabled", 0, [](TDimm1SetupModel& m) { m.SetDisabled(true); }),
        Dimm1("minimum level", 0, [](TDimm1SetupModel& m) { m.SetMinLevel(40); }),
        Dimm1("time at min typed", 0, [](TDimm1SetupModel& m) { EXPECT_TRUE(m.ParseLowLevelTime("1:05").Read()); }),
    };
    edits.insert(edits.end(), channel.begin(), channel.end());
    EXPECT_TRUE(rig.Holds(own).Check(edits)) << "a table that bit-by-bit laying would pass";
}

// The older DALI gateway: a channel's DALI group lies in the configuration memory beside the
// channel's own configuration.
TEST_F(DimmSettingMap, TheOlderGatewaysDaliGroupsAreLaidChannelByChannel) {
    SettingMapRig rig = SettingMapRig::OfType(kOldGateway, kOldGatewayProgram);
    TDeviceImages own = Own(rig);
    ASSERT_GE(own.config.size(), 16u);
    for (size_t n = 0; n < 4; ++n) {
        own.config[8 + 2 * n] = 0xC0;
        own.config[9 + 2 * n] = static_cast<uint8_t>(0x80 + 2 * (n + 4));
        own.channels[n] = {0x04, 0x80, 0x00, 0x33, 0x10, 0x00, 0x32};
    }
    // Channel 2 is off on the device.
    own.config[12] = 0x00;
    own.channels[2][1] = 0x00;
    EXPECT_TRUE(rig.Holds(own).Check({
        Dimm1("DALI group of channel 1", 0, [](TDimm1SetupModel& m) { m.DaliAdresaChange(0x80 + 2 * 9); }),
        Dimm1("decay of channel 4", 3, [](TDimm1SetupModel& m) { m.SetRamp(0xF000 + 5); }),
    })) << "a table that bit-by-bit laying would pass";
}

// The second-generation gateway: the channel layout with maximum, time code and power-on level,
// a ramp byte that is a fade time or a pair, and the DALI controller's configuration.
TEST_F(DimmSettingMap, EachSecondGenerationEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kGateway2, kGateway2Program);
    TDeviceImages own = Own(rig);
    ASSERT_EQ(own.channels.size(), 3u);
    // Enabled, a power-on level of 50 % defined, manual ramp 3, fade code 5, minimum 8 %,
    // maximum 90 %, one minute at the minimum.
    own.channels[0] = {0x04, 0x80, 0x13, 0x05, 0x10, 0xB4, 0x15, 0x64};
    own.channels[1] = {0x04, 0x80, 0x02, 0x22, 0x04, 0xC8, 0x00, 0x00};
    ASSERT_GE(own.channels[2].size(), 10u);
    // The controller: its groups, short address 5, two DALI channels active, power-on word.
    own.channels[2][2] = 0x81;
    own.channels[2][4] = 0x0A;
    // Only the first DALI channel active: switching the second channel off leaves it so.
    own.channels[2][6] = 0x01;
    own.channels[2][8] = 0x11;
    own.channels[2][9] = 0x01;
    own.base[39] = 0x00;
    std::vector<TSetupEdit> edits = DevicePageEdits<TDimmSetup2Model>(
        [](std::string what, std::function<void(TDimmSetup2Model&)> op) { return Dimm2(std::move(what), 0, op); });
    const std::vector<TSetupEdit> more = {
        Dimm2("fade time", 0, [](TDimmSetup2Model& m) { m.SetRamp(7); }),
        Dimm2("decay item over a fade time", 0, [](TDimmSetup2Model& m) { m.SetRamp(0xF000 + 2); }),
        Dimm2("manual ramp", 0, [](TDimmSetup2Model& m) { m.SetManualTime(6); }),
        Dimm2("output mode", 0, [](TDimmSetup2Model& m) { m.SetModeBit(6, 1); }),
        Dimm2("minimum level mode", 0, [](TDimmSetup2Model& m) { m.SetMinLevelMode(1); }),
        Dimm2("minimum level", 0, [](TDimmSetup2Model& m) { m.SetMinLevel(30); }),
        Dimm2("maximum level", 0, [](TDimmSetup2Model& m) { m.SetMaxLevel(150); }),
        Dimm2("time at the minimum", 0, [](TDimmSetup2Model& m) { m.SetLowLevelTime(1200); }),
        Dimm2("power-on level", 0, [](TDimmSetup2Model& m) { m.SetPwrOnLevel(0x100 + 120); }),
        Dimm2("state kept after a power failure", 0, [](TDimmSetup2Model& m) { m.SetPwrOnBox(true); }),
        Dimm2("second channel disabled", 1, [](TDimmSetup2Model& m) { m.SetDisabled(true); }),
        Dimm2("controller's repeat mode", 0,
              [](TDimmSetup2Model& m) {
                  ASSERT_TRUE(DaliAcCfgWrite(m.DaliAC.get(), kDaliAcRepArc, 2));
                  m.ChangeObjDaliAC = true;
              }),
        Dimm2("controller's power-on timer", 0,
              [](TDimmSetup2Model& m) {
                  m.DaliAC->SetPOnConfig((m.DaliAC->GetPOnConfig() & 0xFF00) | 0x2A);
                  m.ChangeObjDaliAC = true;
              }),
        Dimm2("controller's channel map", 0,
              [](TDimmSetup2Model& m) {
                  m.DaliAC->SetDDMap(2);
                  m.ChangeObjDaliAC = true;
              }),
    };
    edits.insert(edits.end(), more.begin(), more.end());
    EXPECT_TRUE(rig.Holds(own).Check(edits)) << "a table that bit-by-bit laying would pass";
}

// The single-output dimmer in the second-generation setup keeps the older layout: rise and decay
// apart, a 16-bit time at the minimum, the power-on action in base byte 39.
TEST_F(DimmSettingMap, TheSecondSetupsOlderLayoutKeepsRiseDecayAndTimeApart) {
    SettingMapRig rig = SettingMapRig::OfType(kSingle2, kSingle2Program);
    TDeviceImages own = Own(rig);
    // Enabled, linear, Rise 10 s, Decay 5 s, minimum 8 %, 10 s at it.
    own.channels[0] = {0x03, 0x80, 0x80, 0x54, 0x10, 0x00, 0x64};
    own.base[39] = 0x50;
    EXPECT_TRUE(rig.Holds(own).Check({
        Dimm2("decay 1 s", 0, [](TDimmSetup2Model& m) { m.SetRamp(0xF000 + 2); }),
        Dimm2("time at the minimum", 0, [](TDimmSetup2Model& m) { m.SetLowLevelTime(150); }),
        Dimm2("slowing changes", 0, [](TDimmSetup2Model& m) { m.SetSlowingChanges(true); }),
        Dimm2("power-on action", 0, [](TDimmSetup2Model& m) { m.PwrOnActionChange(8); }),
    })) << "a table that bit-by-bit laying would pass";
}

// A memory whose layout the class cannot say: the second generation keeps curves in
// configuration records of their own lengths.
TEST_F(DimmSettingMap, ConfigurationRecordsAreNoSettingsToLay) {
    std::unique_ptr<TTOLKElement> gateway = SettingMapRig::OfType(kGateway2).NeverRead();
    ASSERT_NE(gateway, nullptr);
    gateway->MemConfig.DataAllocType = 256;
    EXPECT_TRUE(gateway->MemSettings(kMemConfig).Empty());
    EXPECT_FALSE(gateway->MemSettings(kMemBase).Empty());
    std::unique_ptr<TTOLKElement> old = SettingMapRig::OfType(kOldGateway).NeverRead();
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(old->MemSettings(kMemConfig).Empty());
}

}  // namespace VORNA_UNITY_ID
