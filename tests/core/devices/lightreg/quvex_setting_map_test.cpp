// The four-channel regulator's own setup laid over a device's own when a change was made before
// its first read (its second dialog is the second-generation regulator's).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/quvex_light_cfg.h"
#include "core/devices/lightreg/quvex_pir_cfg.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kQuvex = 0x1C0004;
using M = TQuvexSetupModel;

TSetupEdit Edit(std::string what, std::function<void(M&)> op) {
    return {std::move(what), [op](TTOLKElement& e) {
                M m;
                m.Load(e, false, 0);
                op(m);
                m.Write();
            }};
}

// The program's images the test builds on.
const TImagesVariant kProgram = ProgramImages(
    {{0x43, 0x80, 0x27, 0x15, 0xA9, 0x2D, 0x00, 0x00}, {0x53, 0x80, 0x00, 0x3F, 0x80, 0x3D, 0x85, 0x3F, 0x80}});

class QuvexSettingMap : public SettingMapRegistryTest {};

}  // namespace

TEST_F(QuvexSettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kQuvex, kProgram);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    ASSERT_EQ(own.channels.size(), 2u);
    own.base[27] = 0x8A;
    own.base[29] = 0x82;
    own.base[30] = 0x10;
    own.base[31] = 0x4A;
    own.base[39] = 0x45;
    // PIR: sensor 1 only, switch on and off, on after power-up; time, light and insensitivity.
    own.channels[0] = {0x43, 0x80, 0x62, 0x14, 0x40, 0x20, 0x00, 0x00};
    own.channels[1] = {0x53, 0x81, 0x00, 0x3F, 0x80, 0x3D, 0x90, 0x3F, 0x70};
    const std::vector<TSetupEdit> edits = {
        Edit("visibility", [](M& m) { m.CfgBoxClick(m.Box.ManProg, 2); }),
        Edit("manual programming allowed", [](M& m) { m.CfgBoxClick(true, m.Box.SearchMode); }),
        Edit("repeater switched on", [](M& m) { m.RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox, true, -1); }),
        Edit("PIR off time", [](M& m) { m.DebugPirOffTimeComboChange(9, m.Bm39LedStartOff); }),
        Edit("PIR LED after start", [](M& m) { m.DebugPirOffTimeComboChange(m.Bm39OffTimeIndex, true); }),
        Edit("PIR switches on only", [](M& m) { EXPECT_TRUE(QuvexPirBoxClick(m, TPirCtl::Mode, 1)); }),
        Edit("PIR sensor 1 off", [](M& m) { EXPECT_TRUE(QuvexPirBoxClick(m, TPirCtl::Sensor1, 0)); }),
        Edit("PIR time", [](M& m) { EXPECT_TRUE(QuvexPirBoxClick(m, TPirCtl::Time, 30)); }),
        Edit("PIR light", [](M& m) { EXPECT_TRUE(QuvexPirBoxClick(m, TPirCtl::Light, 100)); }),
        Edit("PIR sensitivity", [](M& m) { EXPECT_TRUE(QuvexPirBoxClick(m, TPirCtl::Preset, 65)); }),
        Edit("PIR transmits", [](M& m) { EXPECT_TRUE(QuvexPirBoxClick(m, TPirCtl::Tx, 1)); }),
        Edit("environment factor", [](M& m) { EXPECT_TRUE(QuvexLightBoxClick(m, TQuvexLightCtl::Lcorr3Track, 300)); }),
    };
    EXPECT_TRUE(rig.Holds(own).Check(edits)) << "a table that bit-by-bit laying would pass";
}

}  // namespace VORNA_UNITY_ID
