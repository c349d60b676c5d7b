// The first-generation presence and light sensor's settings laid over a device's own when a change
// was made before its first read: the PIR, light and regulator configurations and base byte 27.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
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

// An image the setup could have written: its OK writes the element settings of byte 27 in its own
// form (each switch 01 or 10).
void Normalized(TTOLKElement& e) {
    M m;
    m.Load(e, false);
    m.CfgBoxClick();
    m.Write();
}

// Random device images each edit is laid over besides the modes: enough to meet every setting
// at values of its own while the suite stays quick under the sanitizers.
constexpr int kRandoms = 200;

// The device the tables lay over: its own value in every setting of the three configurations.
TDeviceImages OwnImages(const SettingMapRig& rig) {
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    EXPECT_NE(row, nullptr);
    if (!row) return {};
    TDeviceImages own = ImagesOf(*row);
    EXPECT_EQ(own.channels.size(), 3u);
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
    return own;
}

// Every edit of the three pages and the device box.
std::vector<TSetupEdit> PageEdits() {
    return {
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
        Edit("low level", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbLowLevel, "5").Read()); }),
        Edit("preload", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbPreload, "10").Read()); }),
        Edit("switch-off level", [](M& m) { LuvoRegliLevelBar(m, lrbOffLevel, 100); }),
        Edit("start level", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbInitLevel, "40").Read()); }),
        Edit("switch-off time", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbOffTime, "30").Read()); }),
        Edit("normal time", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbNormalTime, "600").Read()); }),
        Edit("low time", [](M& m) { EXPECT_TRUE(LuvoRegliTake(m, lrbLowTime, "120").Read()); }),
    };
}

// A template saved from a sensor whose every setting is its own (its trimmer options off, as the
// program's), applied: every configuration byte of the three objects the template's. Where the
// device's trimmers set a value the template holds, the change waits.
std::vector<TSetupEdit> TemplateEdits() {
    const std::string text = "(office);OC0=439D679550305959;OC1=539D112233;OC2=139D56305040288C100AA0852105;";
    return {Edit("template", [text](M& m) { m.ApplyTemplate(text); })};
}

}  // namespace

TEST_F(LuvoSettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kLuvo, kProgram);
    const TDeviceImages own = OwnImages(rig);
    ASSERT_EQ(own.channels.size(), 3u);
    EXPECT_TRUE(rig.Holds(own).Check(PageEdits())) << "a table that bit-by-bit laying would pass";
}

// The same edits and the templates laid over the device in every mode its pages know: the PIR's
// trimmer, TC and TMode options and its two switching modes, each automatic mode and power-on
// state of the regulator, a minimum level that hides the switch-off controls, a sensor firmware
// without the power-on choice; and over images of random bytes.
TEST_F(LuvoSettingMap, EachEditIsLaidOverTheDeviceInEveryMode) {
    SettingMapRig rig = SettingMapRig::OfType(kLuvo, kProgram);
    const TDeviceImages own = OwnImages(rig);
    ASSERT_EQ(own.channels.size(), 3u);
    rig.Holds(own);
    const auto variant = [&own](std::function<void(TDeviceImages&)> change) {
        TDeviceImages images = own;
        change(images);
        return images;
    };
    const auto pir = [](TDeviceImages& d) -> std::vector<uint8_t>& { return d.channels[0]; };
    const auto reg = [](TDeviceImages& d) -> std::vector<uint8_t>& { return d.channels[2]; };
    std::vector<TDeviceImages> variants = {
        variant([&](TDeviceImages& d) { pir(d)[2] |= 0x08; }),  // TMode
        variant([&](TDeviceImages& d) { pir(d)[2] |= 0x10; }),  // trimmers
        variant([&](TDeviceImages& d) { pir(d)[2] |= 0x80; }),  // TC
        variant([&](TDeviceImages& d) { pir(d)[2] |= 0x20; }),  // switches on and off
        variant([&](TDeviceImages& d) { pir(d)[2] |= 0x78; }),  // on and off with TMode, trimmers, PON
        variant([&](TDeviceImages& d) { reg(d)[9] &= 0x7F; }),  // automatic item 0 (flag A only)
        variant([&](TDeviceImages& d) { reg(d)[9] &= 0x7F; reg(d)[11] &= 0x7F; }),  // item 1
        variant([&](TDeviceImages& d) { reg(d)[11] &= 0x7F; }),  // flag B only: no item
        variant([&](TDeviceImages& d) { reg(d)[1] |= 0x20; }),   // power-on restore
        variant([&](TDeviceImages& d) { reg(d)[8] = 0; }),       // no minimum: no switch-off controls
        variant([&](TDeviceImages& d) { reg(d)[3] = 0x60; }),    // low level above the normal one
    };
    // Sensor firmware 66 (no power-on choice, no third automatic item) and 70.
    for (const uint8_t slave : {uint8_t{66}, uint8_t{70}})
        if (own.config.size() > 30) variants.push_back(variant([slave](TDeviceImages& d) { d.config[30] = slave; }));
    std::vector<TSetupEdit> edits = PageEdits();
    const std::vector<TSetupEdit> templates = TemplateEdits();
    edits.insert(edits.end(), templates.begin(), templates.end());
    const std::vector<TOverImages> tallies = SettingMapProperty{rig, variants, kRandoms, Normalized}.Check(edits);
    ASSERT_EQ(tallies.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i)
        EXPECT_GT(tallies[i].laid, 0) << edits[i].what << ": laid over no image";
    // None waits over the device's own image.
    rig.Check(templates);
}

// The page keeps the normal level at or above the low one: a low level typed before the read is
// laid over the device's levels only where it stays at or below the device's normal level (or
// where the device had them out of order itself, or the normal level was typed with it); else the
// change waits, held back, and the device's levels stand.
TEST_F(LuvoSettingMap, ALowLevelIsNotLaidAboveTheDevicesNormalLevel) {
    SettingMapRig rig = SettingMapRig::OfType(kLuvo, kProgram);
    const TDeviceImages own = OwnImages(rig);
    ASSERT_EQ(own.channels.size(), 3u);
    ASSERT_EQ(own.channels[2][lrbLowLevel], 0x30);     // 2 lx
    ASSERT_EQ(own.channels[2][lrbNormalLevel], 0x50);  // 8 lx
    const auto typed = [](std::vector<std::pair<TLuvoRegliByte, std::string>> fields) {
        return Edit("typed levels", [fields](M& m) {
            for (const auto& [field, text] : fields) EXPECT_TRUE(LuvoRegliTake(m, field, text).Read());
        });
    };
    struct Case {
        const char* what;
        TSetupEdit edit;
        uint8_t deviceLow;
        bool waits;
        uint8_t low, normal;  // laid
    };
    const Case cases[] = {
        {"5 lx below the device's 8 lx", typed({{lrbLowLevel, "5"}}), 0x30, false, 0x44, 0x50},
        {"8 lx, the device's normal level", typed({{lrbLowLevel, "8"}}), 0x30, false, 0x50, 0x50},
        {"50 lx above the device's 8 lx", typed({{lrbLowLevel, "50"}}), 0x30, true, 0x30, 0x50},
        {"50 lx with a normal level of 100 lx", typed({{lrbLowLevel, "50"}, {lrbNormalLevel, "100"}}), 0x30, false,
         0x79, 0x89},
        {"50 lx where the device's own low level stands above its normal one", typed({{lrbLowLevel, "50"}}), 0x60,
         false, 0x79, 0x50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDeviceImages device = own;
        device.channels[2][lrbLowLevel] = c.deviceLow;
        std::unique_ptr<TTOLKElement> unread = rig.NeverRead();
        ASSERT_NE(unread, nullptr);
        c.edit.make(*unread);
        const std::vector<uint8_t> change = unread->ObjectOfIndex(2)->MemConfig;
        bool waited = false;
        const TDeviceImages laid = LaidOverDevice(*unread, device, &waited);
        EXPECT_EQ(waited, c.waits);
        if (c.waits) {
            EXPECT_EQ(laid.channels[2], change) << "held back as it was made";
            EXPECT_TRUE(ConfigChangeHeldBack(*unread->ObjectOfIndex(2)));
            continue;
        }
        EXPECT_EQ(laid.channels[2][lrbLowLevel], c.low);
        EXPECT_EQ(laid.channels[2][lrbNormalLevel], c.normal);
    }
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
