// The first-generation presence and light sensor's settings laid over a device's own when a change
// was made before its first read: the PIR, light and regulator configurations and base byte 27.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo_pir_cfg.h"
#include "core/devices/lightreg/luvo_regli_cfg.h"
#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/devices/lightreg/luvo_tx_boxes.h"
#include "tests/core/devices/lightreg/luvo_page_boxes.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kLuvo = 0x940003;
using M = TLuvoSetupModel;

TSetupEdit Edit(std::string what, std::function<void(M&)> op) {
    return {std::move(what), [op](TTOLKElement& e) {
                M m;
                m.Load(e, false);
                op(m);
                m.Write();
            }};
}

// The PIR page's boxes as they stand, one of them changed.
void PirClick(M& m, const std::function<void(TLuvoPirBoxes&)>& change) {
    TLuvoPirBoxes b = LuvoPirBoxesShown(m);
    change(b);
    LuvoPirBoxClick(m, b);
}

// The regulator page's combos, bars and boxes as they stand, for one of them to be changed.
void RegliClick(M& m, const std::function<void(TLuvoRegliBoxes&)>& change) {
    TLuvoRegliBoxes b = LuvoRegliBoxesShown(m);
    change(b);
    LuvoRegliBoxClick(m, b);
}

// The program's images the test builds on.
const TImagesVariant kProgram = ProgramImages(
    {{0x43, 0x80, 0, 0, 0, 0, 0, 0}, {0x53, 0x80, 0, 0, 0}, {0x13, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, true);

class LuvoSettingMap : public SettingMapRegistryTest {};

}  // namespace

TEST_F(LuvoSettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kLuvo, kProgram);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    ASSERT_EQ(own.channels.size(), 3u);
    own.base[27] = 0x8A;
    // PIR: sensors 0 and 2, switch on only, time code 20, light code 64, insensitivity 32, ON
    // action 2 with normal-time action 1, OFF action 2 with normal-time action 2.
    own.channels[0] = {0x43, 0x80, 0x05, 0x14, 0x40, 0x20, 0x42, 0x82};
    // Light: acknowledged.
    own.channels[1] = {0x53, 0x88, 0x00, 0x00, 0x00};
    // Regulator: hysteresis 1, period 3; low, normal, start, switch-off levels; switch-off time
    // 64; minimum 8 %; low time 10 with flag B, normal time 32, preload 5 with flag A; ramps 1
    // and 2; offset +2.5 %.
    own.channels[2] = {0x13, 0x80, 0x4C, 0x30, 0x50, 0xA0, 0x28, 0x40, 0x10, 0x8A, 0x20, 0x85, 0x21, 0x05};
    const std::vector<TSetupEdit> edits = {
        Edit("visibility", [](M& m) { m.SearchMode = 2; m.CfgBoxClick(); }),
        Edit("manual programming allowed", [](M& m) { m.ManProg = true; m.CfgBoxClick(); }),
        Edit("manual control allowed", [](M& m) { m.ManControl = true; m.CfgBoxClick(); }),
        Edit("PIR transmits", [](M& m) { PirClick(m, [](TLuvoPirBoxes& b) { b.Tx.Tx = true; }); }),
        Edit("PIR sensor 1", [](M& m) { PirClick(m, [](TLuvoPirBoxes& b) { b.Sensors[1] = true; }); }),
        Edit("PIR switches on and off", [](M& m) { PirClick(m, [](TLuvoPirBoxes& b) { b.ModeIndex = 0; }); }),
        Edit("PIR TMode", [](M& m) { PirClick(m, [](TLuvoPirBoxes& b) { b.TMode = true; }); }),
        Edit("PIR ON action", [](M& m) { PirClick(m, [](TLuvoPirBoxes& b) { b.On[0] = 4; }); }),
        Edit("PIR OFF normal-time action", [](M& m) { PirClick(m, [](TLuvoPirBoxes& b) { b.Off[1] = 1; }); }),
        Edit("PIR power-on", [](M& m) {
            const TLuvoPirView v = LuvoPirView(m);
            LuvoPirTrimClick(m, v.Trim, v.Tc, true);
        }),
        Edit("PIR time", [](M& m) { EXPECT_TRUE(LuvoPirTakeTime(m, "60").Read()); }),
        Edit("PIR light", [](M& m) { EXPECT_TRUE(LuvoPirTakeLight(m, "100").Read()); }),
        Edit("PIR insensitivity", [](M& m) { EXPECT_TRUE(LuvoPirTakeSens(m, "50").Read()); }),
        Edit("light sensor transmits", [](M& m) {
            TLuvoTxBoxes boxes = LuvoLightView(m).Boxes;
            boxes.Tx = true;
            LuvoLightTxClick(m, boxes, true);
        }),
        Edit("regulator hysteresis", [](M& m) { RegliClick(m, [](TLuvoRegliBoxes& b) { b.Hysteresis = 2; }); }),
        Edit("regulator step", [](M& m) { RegliClick(m, [](TLuvoRegliBoxes& b) { b.Step = 3; }); }),
        Edit("regulator period", [](M& m) { RegliClick(m, [](TLuvoRegliBoxes& b) { b.Period = 1; }); }),
        Edit("regulator minimum", [](M& m) { RegliClick(m, [](TLuvoRegliBoxes& b) { b.MinPos = 30; }); }),
        Edit("regulator offset", [](M& m) { RegliClick(m, [](TLuvoRegliBoxes& b) { b.OffsetPos = 120; }); }),
        Edit("regulator ramps", [](M& m) { RegliClick(m, [](TLuvoRegliBoxes& b) { b.Ramp1 = 5; }); }),
        Edit("regulator automatic mode", [](M& m) { RegliClick(m, [](TLuvoRegliBoxes& b) { b.Auto = 0; }); }),
        Edit("regulator transmits", [](M& m) { RegliClick(m, [](TLuvoRegliBoxes& b) { b.Tx.Tx = true; }); }),
        Edit("normal level", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbNormalLevel, "200").Read()); }),
        Edit("low level", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbLowLevel, "50").Read()); }),
        Edit("preload", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbPreload, "10").Read()); }),
        Edit("switch-off level", [](M& m) { LuvoRegliLevelBar(m, lrbOffLevel, 100); }),
        Edit("start level", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbInitLevel, "40").Read()); }),
        Edit("switch-off time", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbOffTime, "30").Read()); }),
        Edit("normal time", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbNormalTime, "600").Read()); }),
        Edit("low time", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbLowTime, "120").Read()); }),
    };
    EXPECT_TRUE(rig.Holds(own).Check(edits)) << "a table that bit-by-bit laying would pass";
}

// The low level stepped above the normal level raises it on a regulator read from the device;
// never read, the normal level is the program's, and raising it would lay it over the device's.
TEST_F(LuvoSettingMap, ALowLevelSteppedRaisesTheNormalLevelOnlyWhereItWasRead) {
    for (const bool read : {false, true}) {
        SCOPED_TRACE(read ? "read" : "never read");
        SettingMapRig rig = SettingMapRig::OfType(kLuvo, kProgram);
        std::unique_ptr<TTOLKElement> unread = rig.NeverRead();
        ASSERT_NE(unread, nullptr);
        std::unique_ptr<TTOLKElement> e = read ? rig.Holds(ImagesOf(*unread)).Holding() : std::move(unread);
        M m;
        m.Load(*e, false);
        ASSERT_EQ(LuvoRegliByte(m, lrbNormalLevel), 0);
        LuvoRegliLevelSpin(m, lrbLowLevel, true);
        EXPECT_EQ(LuvoRegliByte(m, lrbLowLevel), 1);
        EXPECT_EQ(LuvoRegliByte(m, lrbNormalLevel), read ? 1 : 0);
    }
}

}  // namespace VORNA_UNITY_ID
