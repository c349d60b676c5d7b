// The dimmers' settings laid over a device's own when a change was made before its first read:
// through both setups, each change keeps the device's other settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/devices/actors/dimm1_setup_model.h"
#include "core/devices/actors/dimm_setup_model.h"
#include "core/devices/actors/dimm_time_combos.h"
#include "core/devices/actors/element_dimm1.h"
#include "core/devices/dali_ac.h"
#include "core/devices/dali_ac_config_fields.h"
#include "core/devices/dali_ac_power_on.h"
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

constexpr int32_t kDevice = -1;

// Shows the tab of `channel` as the user reaches it: with "Advance" where the tab row lacks it and
// the setup offers it. False where the channel has no page.
template <class Model, class TabOf>
bool Reach(Model& m, int32_t channel, TabOf tabOf) {
    const auto select = [&m, channel, tabOf] {
        for (size_t i = 0; i < m.Tabs.size(); ++i)
            if (tabOf(m.Tabs[i]) == channel) m.SelectTab(static_cast<int32_t>(i));
        return m.ShownChannel() == channel;
    };
    if (m.ShownChannel() == channel || select()) return true;
    if (!m.AdvanceVisible) return false;
    m.AdvanceBitBtnClick();
    return select();
}

// An edit of the first-generation setup on the channel `channel` (kDevice: of the device's page or
// base byte 39); none where the device's channel has no page.
TSetupEdit Dimm1(std::string what, int32_t channel, std::function<void(TDimm1SetupModel&)> op) {
    return {std::move(what), [channel, op](TTOLKElement& e) {
                TDimm1SetupModel m;
                m.Load(e, false, std::max(channel, 0));
                if (channel == kDevice || Reach(m, channel, [](const TDimm1SetupTab& tab) { return tab.Channel; })) op(m);
                m.Write(e);
            }};
}

// An edit of the second-generation setup on the channel `channel` (kDevice: of the device's page,
// base byte 39 or the DALI controller); none where the device's channel has no page.
TSetupEdit Dimm2(std::string what, int32_t channel, std::function<void(TDimmSetup2Model&)> op) {
    return {std::move(what), [channel, op](TTOLKElement& e) {
                auto& dimmer = static_cast<TTOLKElementDimm1&>(e);
                TDimmSetup2Model m;
                m.Load(e, false, std::max(channel, 0), true, dimmer.isDimmDefineV3());
                if (channel == kDevice || Reach(m, channel, [](const TDimmSetupTab& tab) { return tab.Object; })) op(m);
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

// The program's images of a type with the device options in the page's own form, the channels as
// given (where given), without the DALI controller (its object of no type) where asked.
TImagesVariant PropertyProgram(std::vector<std::vector<uint8_t>> channels, bool clearConfig = false,
                               bool withoutController = false) {
    return ProgramImages(std::move(channels), clearConfig, [withoutController](TTOLKElement& e) {
        PageFormDeviceOptions(e.MemBase.Mem);
        if (!withoutController) return;
        for (TTOLKObject* o = e.Objects.get(); o; o = o->Next())
            if (o->ObjType == TTOLKElementDimm1::kDaliControllerType) o->ObjType = o->MemConfig[0] = 0;
    });
}

// The setups' OK after the device page was touched: the device options in the page's own form,
// base byte 39 as the page writes it.
void AsSetupWrites(TTOLKElement& e) {
    TDimm1SetupModel m;
    m.Load(e, false, 0);
    m.Page.ConfigClick();
    m.Write(e);
}
void AsSetup2Writes(TTOLKElement& e) {
    auto& dimmer = static_cast<TTOLKElementDimm1&>(e);
    TDimmSetup2Model m;
    m.Load(e, false, 0, true, dimmer.isDimmDefineV3());
    m.Page.ConfigClick();
    m.Write(e);
    m.Close();
}

// The device's images with its channels' configurations as given (where given) and, where
// given, its device options (bytes 27, 29, 30, 31) and the controller's configuration.
TDeviceImages With(TDeviceImages images, std::vector<std::vector<uint8_t>> channels, std::vector<uint8_t> page = {}) {
    for (size_t i = 0; i < channels.size() && i < images.channels.size(); ++i)
        if (!channels[i].empty()) images.channels[i] = channels[i];
    for (size_t i = 0; i < page.size(); ++i) images.base[i == 0 ? 27 : 28 + i] = page[i];
    return images;
}

// An edit of the DALI controller's configuration as its group of controls makes it.
TSetupEdit Controller(std::string what, TDaliAcCfgField field, uint32_t value) {
    return Dimm2(std::move(what), kDevice, [field, value](TDimmSetup2Model& m) {
        ASSERT_TRUE(DaliAcCfgWrite(m.DaliAC.get(), field, value));
        m.ChangeObjDaliAC = true;
    });
}
TSetupEdit ControllerPowerOn(std::string what, int32_t tag, int32_t value) {
    return Dimm2(std::move(what), kDevice, [tag, value](TDimmSetup2Model& m) {
        const std::optional<uint32_t> word = DaliPOnChanged(m.DaliAC->GetPOnConfig(), tag, value);
        ASSERT_TRUE(word.has_value());
        m.DaliAC->SetPOnConfig(*word);
        m.ChangeObjDaliAC = true;
    });
}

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

// The property tests' tables of each generation: one kind of channel (or layout) each.
class DimmFirstGenerationTable : public DimmSettingMap, public ::testing::WithParamInterface<size_t> {};
class DimmSecondGenerationTable : public DimmSettingMap, public ::testing::WithParamInterface<size_t> {};

// Random images of each table (each table a test of its own).
constexpr int kRandoms = 200;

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
        [](std::string what, std::function<void(TDimm1SetupModel&)> op) { return Dimm1(std::move(what), kDevice, op); });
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
        [](std::string what, std::function<void(TDimmSetup2Model&)> op) { return Dimm2(std::move(what), kDevice, op); });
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
        Dimm2("controller's repeat mode", kDevice,
              [](TDimmSetup2Model& m) {
                  ASSERT_TRUE(DaliAcCfgWrite(m.DaliAC.get(), kDaliAcRepArc, 2));
                  m.ChangeObjDaliAC = true;
              }),
        Dimm2("controller's power-on timer", kDevice,
              [](TDimmSetup2Model& m) {
                  m.DaliAC->SetPOnConfig((m.DaliAC->GetPOnConfig() & 0xFF00) | 0x2A);
                  m.ChangeObjDaliAC = true;
              }),
        Dimm2("controller's channel map", kDevice,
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
        Dimm2("power-on action", kDevice, [](TDimmSetup2Model& m) { m.PwrOnActionChange(8); }),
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


// A DALI output of a gateway without its DALI controller offers rise and decay as two lists:
// the rise chosen keeps the device's decay (rise 2 and decay 7 with rise 5 become 0x57). As one
// byte the device's decay was lost to the program's.
TEST_F(DimmSettingMap, ARiseWithoutTheControllerKeepsTheDevicesDecay) {
    const SettingMapRig rig = SettingMapRig::OfType(
        kGateway2, PropertyProgram({{0x04, 0x80, 0, 0, 0, 0, 0, 0}, {0x04, 0x80, 0, 0, 0, 0, 0, 0}}, false, true));
    std::unique_ptr<TTOLKElement> unread = rig.NeverRead();
    ASSERT_NE(unread, nullptr);
    Dimm2("rise 5", 0, [](TDimmSetup2Model& m) {
        ASSERT_FALSE(m.HasDaliAC());
        m.SetRamp(0xF00 + 5 * 16);
    }).make(*unread);
    ASSERT_EQ(unread->Objects->MemConfig[3], 0x50);
    TDeviceImages own = With(ImagesOf(*rig.NeverRead()), {{0x04, 0x80, 0x03, 0x27, 0x10, 0xC8, 0x00, 0x00}});
    EXPECT_EQ(LaidOverDevice(*unread, own).channels[0][3], 0x57);
}

// Bit 4 of byte 2 of a kind-3 channel is its slowing-changes box: ticked, it leaves the device's
// power-on level byte as it is. As one value with the level the program's byte came along.
TEST_F(DimmSettingMap, SlowingChangesKeepTheDevicesLevelByte) {
    const SettingMapRig rig = SettingMapRig::OfType(
        kGateway2, PropertyProgram({{0x03, 0x80, 0, 0, 0, 0, 0, 0}, {0x04, 0x80, 0, 0, 0, 0, 0, 0}}));
    std::unique_ptr<TTOLKElement> unread = rig.NeverRead();
    ASSERT_NE(unread, nullptr);
    Dimm2("slowing changes", 0, [](TDimmSetup2Model& m) { m.SetSlowingChanges(true); }).make(*unread);
    ASSERT_EQ(unread->Objects->MemConfig[2], 0x10);
    TDeviceImages own = With(ImagesOf(*rig.NeverRead()), {{0x03, 0xA0, 0x03, 0x55, 0x10, 0xC8, 0x00, 0x64}});
    EXPECT_EQ(HexOf(LaidOverDevice(*unread, own).channels[0]), HexOf({0x03, 0xA0, 0x13, 0x55, 0x10, 0xC8, 0x00, 0x64}));
}

// The first generation over each kind of channel it edits (a power stage, an output of the
// PWM family, the older gateway's DALI channels) and random images its OK writes.
TEST_P(DimmFirstGenerationTable, EachEditIsLaidOverItsKindOfChannel) {
    std::vector<TSetupEdit> common = DevicePageEdits<TDimm1SetupModel>(
        [](std::string what, std::function<void(TDimm1SetupModel&)> op) { return Dimm1(std::move(what), kDevice, op); });
    const std::vector<TSetupEdit> channel = {
        Dimm1("decay 1 s", 0, [](TDimm1SetupModel& m) { m.SetRamp(0xF000 + 2); }),
        Dimm1("rise 30 s", 0, [](TDimm1SetupModel& m) { m.SetRamp(0xF00 + 7 * 16); }),
        Dimm1("manual ramp", 0, [](TDimm1SetupModel& m) { m.SetManualTime(6); }),
        Dimm1("curve", 0, [](TDimm1SetupModel& m) { m.SetModeBit(7, 1); }),
        Dimm1("output mode", 0, [](TDimm1SetupModel& m) { m.SetModeBit(6, 1); }),
        Dimm1("load type", 0, [](TDimm1SetupModel& m) { m.SetModeBit(5, 1); }),
        Dimm1("state kept after a power failure", 0, [](TDimm1SetupModel& m) { m.SetPwrOnBox(true); }),
        Dimm1("disabled", 0, [](TDimm1SetupModel& m) { m.SetDisabled(true); }),
        Dimm1("minimum level", 0, [](TDimm1SetupModel& m) { m.SetMinLevel(40); }),
        Dimm1("time at min typed", 0, [](TDimm1SetupModel& m) { EXPECT_TRUE(m.ParseLowLevelTime("1:05").Read()); }),
    };
    common.insert(common.end(), channel.begin(), channel.end());
    std::vector<TSetupEdit> pwm = common;
    pwm.push_back(Dimm1("PWM period", kDevice, [](TDimm1SetupModel& m) { m.Mode25ComboChange(133); }));
    std::vector<TSetupEdit> gateway = common;
    const std::vector<TSetupEdit> dali = {
        Dimm1("DALI group of channel 1", 0, [](TDimm1SetupModel& m) { m.DaliAdresaChange(0x80 + 2 * 9); }),
        Dimm1("DALI channel 3 switched off", 2, [](TDimm1SetupModel& m) { m.SetDisabled(true); }),
        Dimm1("DALI channel 4 switched on", 3, [](TDimm1SetupModel& m) { m.SetDisabled(false); }),
    };
    gateway.insert(gateway.end(), dali.begin(), dali.end());
    // The PWM family has no row: a single-channel dimmer of its family.
    const auto pwmProgram = [] {
        std::unique_ptr<TTOLKElement> e = RegistryDevice(kOneChannel, PropertyProgram({{0x03, 0x80, 0, 0, 0, 0, 0}}));
        if (!e) return e;
        e->ID = 0x2D0201;
        e->GetFWParams(true);
        return e;
    };
    struct Table {
        const char* what;
        SettingMapRig rig;
        std::vector<std::vector<uint8_t>> own;
        std::vector<std::vector<std::vector<uint8_t>>> variants;
        std::vector<TSetupEdit> edits;
    };
    std::vector<Table> tables;
    tables.push_back({"a power stage", SettingMapRig::OfType(kOneChannel, PropertyProgram({{0x05, 0x80, 0, 0, 0, 0, 0}})),
                      {{0x05, 0x80, 0x43, 0x54, 0x10, 0x01, 0x2C}},
                      {{{0x05, 0xE0, 0xF0, 0xFF, 0xC8, 0xFF, 0xFF}}, {{0x05, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x00}}},
                      common});
    tables.push_back({"an output of the PWM family", SettingMapRig{pwmProgram, nullptr},
                      {{0x03, 0x80, 0x63, 0x54, 0x10, 0x01, 0x2C}},
                      {{{0x03, 0xA0, 0x20, 0x11, 0x02, 0x00, 0x0A}}, {{0x03, 0x00, 0xCF, 0xF0, 0x20, 0x80, 0x00}}},
                      pwm});
    tables.push_back({"the older gateway's DALI channels", SettingMapRig::OfType(kOldGateway, PropertyProgram(
                          {{0x04, 0x80, 0, 0, 0, 0, 0}, {0x04, 0x80, 0, 0, 0, 0, 0}, {0x04, 0x80, 0, 0, 0, 0, 0},
                           {0x04, 0x00, 0, 0, 0, 0, 0}}, true)),
                      {{0x04, 0x80, 0x03, 0x33, 0x10, 0x00, 0x32}, {0x04, 0xC0, 0x40, 0x21, 0x00, 0x00, 0x00},
                       {0x04, 0x80, 0x03, 0x33, 0x10, 0x00, 0x32}, {0x04, 0x00, 0x00, 0x44, 0x10, 0x00, 0x32}},
                      {{{0x04, 0x00, 0x4F, 0x12, 0x40, 0xFF, 0xFF}, {}, {0x04, 0x00, 0, 0, 0, 0, 0}, {0x04, 0xC0, 0, 0, 0, 0, 0}}},
                      gateway});
    ASSERT_LT(GetParam(), tables.size());
    const Table& table = tables[GetParam()];
    SCOPED_TRACE(table.what);
    SettingMapRig rig = table.rig;
    TDeviceImages own = With(Own(rig), table.own);
    if (own.config.size() >= 16) {
        for (size_t n = 0; n < 4; ++n) {
            own.config[8 + 2 * n] = n == 3 ? 0x00 : 0xC0;
            own.config[9 + 2 * n] = static_cast<uint8_t>(0x80 + 2 * (n + 4));
        }
    }
    std::vector<TDeviceImages> variants;
    for (const auto& channels : table.variants) variants.push_back(With(own, channels, {0xC5, 0x42, 0x00, 0x00}));
    const std::vector<TOverImages> tallies =
        SettingMapProperty{rig.Holds(own), variants, kRandoms, AsSetupWrites}.Check(table.edits);
    ExpectEachLaid(table.edits, tallies);
}

// The second generation over each kind of channel and layout: a gateway's DALI outputs with and
// without its DALI controller (fade times, or rise and decay lists), a kind-3 output of the
// second-generation layout, the older layout of a single output; level and colour channels,
// fade codes and rise and decay pairs, power-on levels; the controller's configuration.
TEST_P(DimmSecondGenerationTable, EachEditIsLaidOverItsKindOfChannel) {
    const auto page = DevicePageEdits<TDimmSetup2Model>(
        [](std::string what, std::function<void(TDimmSetup2Model&)> op) { return Dimm2(std::move(what), kDevice, op); });
    const std::vector<TSetupEdit> levels = {
        Dimm2("manual ramp", 0, [](TDimmSetup2Model& m) { m.SetManualTime(6); }),
        Dimm2("output mode", 0, [](TDimmSetup2Model& m) { m.SetModeBit(6, 1); }),
        Dimm2("minimum level mode", 0, [](TDimmSetup2Model& m) { m.SetMinLevelMode(1); }),
        Dimm2("minimum level", 0, [](TDimmSetup2Model& m) { m.SetMinLevel(30); }),
        Dimm2("maximum level", 0, [](TDimmSetup2Model& m) { m.SetMaxLevel(150); }),
        Dimm2("time at the minimum", 0, [](TDimmSetup2Model& m) { m.SetLowLevelTime(1200); }),
        Dimm2("power-on level", 0, [](TDimmSetup2Model& m) { m.SetPwrOnLevel(0x100 + 120); }),
        Dimm2("state kept after a power failure", 0, [](TDimmSetup2Model& m) { m.SetPwrOnBox(true); }),
        Dimm2("state kept from the power-on list", 0, [](TDimmSetup2Model& m) { m.SetPwrOnLevel(0x200); }),
        Dimm2("second channel disabled", 1, [](TDimmSetup2Model& m) { m.SetDisabled(true); }),
        Dimm2("slowing step", kDevice, [](TDimmSetup2Model& m) { m.SetSlowStep(3); }),
    };
    std::vector<TSetupEdit> withController(page.begin(), page.end());
    withController.insert(withController.end(), levels.begin(), levels.end());
    withController.push_back(Dimm2("fade time", 0, [](TDimmSetup2Model& m) { m.SetRamp(7); }));
    // Over a fade time the dialog shows the fade list alone: its rise and decay item first.
    withController.push_back(Dimm2("rise and decay item, then a decay", 0, [](TDimmSetup2Model& m) {
        m.SetRamp(kDimmRampPresetItem);
        m.SetRamp(0xF000 + 2);
    }));
    const std::vector<TSetupEdit> controller = {
        Controller("controller's repeat mode", kDaliAcRepArc, 2),
        ControllerPowerOn("controller's power-on timer", kDaliPOnTagTimer, 0x2A),
        ControllerPowerOn("controller's power-on mode", kDaliPOnTagMode, 0x200),
        ControllerPowerOn("controller's power-on option", kDaliPOnTagOption, 1),
        Dimm2("controller's channel map", kDevice,
              [](TDimmSetup2Model& m) {
                  m.DaliAC->SetDDMap(2);
                  m.ChangeObjDaliAC = true;
              }),
        Controller("controller's group 4", {kDaliAcCfgDevGroups, 0x08}, 1),
        Controller("controller's operating mode", {kDaliAcCfgDevOpMode, 0xFF}, 0x85),
        Controller("controller's short address", {kDaliAcCfgDevShortAddr, 0xFF}, 2 * 5),
        Controller("controller active", {kDaliAcCfgFlags, 0x40}, 1),
        Controller("controller's power-cycle notice", {kDaliAcCfgFlags, 0x20}, 1),
    };
    std::vector<TSetupEdit> withoutController(page.begin(), page.end());
    withoutController.insert(withoutController.end(), levels.begin(), levels.end());
    const std::vector<TSetupEdit> lists = {
        Dimm2("rise 5", 0, [](TDimmSetup2Model& m) { m.SetRamp(0xF00 + 5 * 16); }),
        Dimm2("decay 1 s", 0, [](TDimmSetup2Model& m) { m.SetRamp(0xF000 + 2); }),
    };
    withoutController.insert(withoutController.end(), lists.begin(), lists.end());
    const std::vector<TSetupEdit> kind3 = {
        Dimm2("slowing changes", 0, [](TDimmSetup2Model& m) { m.SetSlowingChanges(true); }),
        Dimm2("power-on level", 0, [](TDimmSetup2Model& m) { m.SetPwrOnLevel(0x100 + 120); }),
        Dimm2("state kept after a power failure", 0, [](TDimmSetup2Model& m) { m.SetPwrOnBox(true); }),
        Dimm2("curve", 0, [](TDimmSetup2Model& m) { m.SetModeBit(7, 1); }),
        Dimm2("output mode", 0, [](TDimmSetup2Model& m) { m.SetModeBit(6, 1); }),
        Dimm2("minimum level", 0, [](TDimmSetup2Model& m) { m.SetMinLevel(30); }),
        Dimm2("fade time", 0, [](TDimmSetup2Model& m) { m.SetRamp(7); }),
    };
    std::vector<TSetupEdit> older(page.begin(), page.end());
    const std::vector<TSetupEdit> single = {
        Dimm2("decay 1 s", 0, [](TDimmSetup2Model& m) { m.SetRamp(0xF000 + 2); }),
        Dimm2("rise 5", 0, [](TDimmSetup2Model& m) { m.SetRamp(0xF00 + 5 * 16); }),
        Dimm2("time at the minimum", 0, [](TDimmSetup2Model& m) { m.SetLowLevelTime(150); }),
        Dimm2("slowing changes", 0, [](TDimmSetup2Model& m) { m.SetSlowingChanges(true); }),
        Dimm2("power-on action", kDevice, [](TDimmSetup2Model& m) { m.PwrOnActionChange(8); }),
        Dimm2("minimum level", 0, [](TDimmSetup2Model& m) { m.SetMinLevel(30); }),
    };
    older.insert(older.end(), single.begin(), single.end());

    using Channels = std::vector<std::vector<uint8_t>>;
    const Channels levelPair = {{0x04, 0x80, 0, 0, 0, 0, 0, 0}, {0x04, 0x80, 0, 0, 0, 0, 0, 0}};
    // The device: a power-on level of 50 %, manual ramp 3, fade code 5, minimum 8 %, maximum 90 %,
    // one minute at the minimum; rise and decay 2 s on the second channel.
    const Channels ownPair = {{0x04, 0x80, 0x13, 0x05, 0x10, 0xB4, 0x15, 0x64}, {0x04, 0x80, 0x02, 0x22, 0x04, 0xC8, 0x00, 0x00}};
    // Fade codes and pairs of both kinds, a colour channel, the state kept, levels set and not,
    // a channel disabled, limits at their ends.
    const std::vector<Channels> levelVariants = {
        {{0x04, 0xC0, 0x02, 0x27, 0x04, 0xC8, 0x00, 0x00}, {0x04, 0x00, 0x1F, 0x0F, 0xC8, 0x01, 0xFE, 0xFF}},
        {{0x04, 0xA0, 0x3F, 0xF1, 0x00, 0xC8, 0x10, 0x00}, {0x04, 0xC0, 0xC5, 0x00, 0x02, 0x10, 0x00, 0x20}},
        {{0x04, 0x80, 0x80, 0x02, 0x10, 0x20, 0x20, 0x00}, {0x04, 0x80, 0x90, 0x72, 0x04, 0xC8, 0x00, 0xC8}},
    };
    struct Table {
        const char* what;
        int32_t type;
        TImagesVariant program;
        Channels own;
        std::vector<Channels> variants;
        std::vector<TSetupEdit> edits;
        // Edits that change the configuration memory of records, which waits whole.
        std::vector<std::string> waiting = {};
    };
    const Table tables[] = {
        {"a gateway with its DALI controller", kGateway2, PropertyProgram(levelPair), ownPair, levelVariants, withController},
        {"the DALI controller's configuration", kGateway2, PropertyProgram(levelPair), ownPair, levelVariants, controller},
        {"a gateway without its DALI controller", kGateway2, PropertyProgram(levelPair, false, true), ownPair,
         levelVariants, withoutController, {"second channel disabled"}},
        {"a kind-3 output of the second-generation layout", kGateway2,
         PropertyProgram({{0x03, 0x80, 0, 0, 0, 0, 0, 0}, {0x04, 0x80, 0, 0, 0, 0, 0, 0}}),
         {{0x03, 0x80, 0x03, 0x05, 0x10, 0xB4, 0x15, 0x64}},
         {{{0x03, 0xA0, 0x93, 0x27, 0x00, 0xC8, 0x00, 0x00}}, {{0x03, 0x80, 0x5F, 0xF0, 0xC8, 0x10, 0xFF, 0xFF}}},
         kind3},
        {"the older layout of a single output", kSingle2, PropertyProgram({{0x03, 0x80, 0, 0, 0, 0, 0}}),
         {{0x03, 0x80, 0x80, 0x54, 0x10, 0x00, 0x64}},
         {{{0x03, 0xA0, 0x1F, 0x00, 0x00, 0xFF, 0xFF}}, {{0x03, 0x00, 0xE0, 0xFF, 0xC8, 0x00, 0x00}}},
         older},
    };
    ASSERT_LT(GetParam(), std::size(tables));
    const Table& table = tables[GetParam()];
    SCOPED_TRACE(table.what);
    SettingMapRig rig = SettingMapRig::OfType(table.type, table.program);
    TDeviceImages own = With(Own(rig), table.own);
    own.base[39] = 0x50;
    if (own.channels.size() >= 3 && own.channels[2].size() >= 10 && own.channels[2][0] != 0) {
        // The controller: its groups, short address 5, the first DALI channel active, the
        // power-on word.
        own.channels[2][2] = 0x81;
        own.channels[2][4] = 0x0A;
        own.channels[2][6] = 0x01;
        own.channels[2][8] = 0x11;
        own.channels[2][9] = 0x01;
    }
    std::vector<TDeviceImages> variants;
    for (const Channels& channels : table.variants) variants.push_back(With(own, channels, {0xC5, 0x42, 0x00, 0x00}));
    if (own.channels.size() >= 3 && own.channels[2].size() >= 10 && own.channels[2][0] != 0) {
        // Another controller: every group, no address, present and active, every DALI channel
        // active over the last channel map, another power-on word.
        TDeviceImages other = own;
        std::vector<uint8_t>& c = other.channels[2];
        const std::vector<uint8_t> bytes = {0xFF, 0x80, 0xFF, 0xE2, 0x0F, 0xF4, 0xE8, 0x83};
        std::copy(bytes.begin(), bytes.end(), c.begin() + 2);
        variants.push_back(other);
    }
    variants.push_back(With(own, {}, {0x8A, 0x82, 0x10, 0x4A}));
    const std::vector<TOverImages> tallies =
        SettingMapProperty{rig.Holds(own), variants, kRandoms, AsSetup2Writes}.Check(table.edits);
    ExpectEachLaid(table.edits, tallies, table.waiting);
}

// The first generation's three tables and the second generation's five, a test each.
INSTANTIATE_TEST_SUITE_P(EachTable, DimmFirstGenerationTable, ::testing::Range<size_t>(0, 3));
INSTANTIATE_TEST_SUITE_P(EachTable, DimmSecondGenerationTable, ::testing::Range<size_t>(0, 5));

}  // namespace VORNA_UNITY_ID
