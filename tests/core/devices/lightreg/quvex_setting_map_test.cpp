// The four-channel regulator's own setup laid over a device's own when a change was made before
// its first read (its second dialog is the second-generation regulator's).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/dali_ac_config_fields.h"
#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/quvex_dali_ac.h"
#include "core/devices/lightreg/quvex_light_cfg.h"
#include "core/devices/lightreg/quvex_pir_cfg.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/devices/lightreg/quvex_templates.h"
#include "tests/core/devices/lightreg/quvex_device.h"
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

// Random device images each edit is laid over besides the modes: enough to meet every setting
// at values of its own while the suite stays quick under the sanitizers.
constexpr int kRandoms = 100;

// The device of the registry's row: its own value in every setting the dialog edits.
TDeviceImages OwnImages(const SettingMapRig& rig) {
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    EXPECT_NE(row, nullptr);
    if (!row) return {};
    TDeviceImages own = ImagesOf(*row);
    EXPECT_EQ(own.channels.size(), 2u);
    own.base[27] = 0x8A;
    own.base[29] = 0x82;
    own.base[30] = 0x10;
    own.base[31] = 0x4A;
    own.base[39] = 0x45;
    // PIR: sensor 1 only, switch on and off, on after power-up; time, light and insensitivity.
    own.channels[0] = {0x43, 0x80, 0x62, 0x14, 0x40, 0x20, 0x00, 0x00};
    own.channels[1] = {0x53, 0x81, 0x00, 0x3F, 0x80, 0x3D, 0x90, 0x3F, 0x70};
    return own;
}

std::vector<TSetupEdit> DialogEdits() {
    return {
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
}

// A template saved from a regulator whose every setting is its own (TMode off, as the program's,
// the set-points other than the ones their types bring), applied: the PIR, light and first
// regulator bytes the template's. `regulator` is the first regulator's part, by its layout.
TSetupEdit TemplateEdit(const std::string& regulator) {
    const std::string text = "(office);OC0=431DD09550305959;OC1=535D5140A03E003F60;OC2=" + regulator + ";";
    return Edit("template", [text](M& m) { QuvexApplyTemplate(m, text, nullptr); });
}
const char kFirstLayoutTemplate[] = "131D5630506428" "8C100AA0852105112233445515" "5959";
const char kSecondLayoutTemplate[] = "141D526DD5300164108505215020304005903015" "5959";

// The setup's OK without an edit, with the device box written as it stands: byte 27 in its own
// form, an image a setup could have written.
void Normalized(TTOLKElement& e) {
    M m;
    m.Load(e, false, 0);
    m.CfgBoxClick(m.Box.ManProg, m.Box.SearchMode);
    m.Write();
}

}  // namespace

TEST_F(QuvexSettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kQuvex, kProgram);
    const TDeviceImages own = OwnImages(rig);
    ASSERT_EQ(own.channels.size(), 2u);
    EXPECT_TRUE(rig.Holds(own).Check(DialogEdits())) << "a table that bit-by-bit laying would pass";
}

// The same edits and a template laid over the device in every mode of its
// PIR (TMode, trimmers, TC, the two switching modes) and over images of random bytes.
TEST_F(QuvexSettingMap, EachEditIsLaidOverTheDeviceInEveryMode) {
    SettingMapRig rig = SettingMapRig::OfType(kQuvex, kProgram);
    const TDeviceImages own = OwnImages(rig);
    ASSERT_EQ(own.channels.size(), 2u);
    rig.Holds(own);
    const auto pir = [&own](uint8_t options) {
        TDeviceImages images = own;
        images.channels[0][2] = options;
        return images;
    };
    const std::vector<TDeviceImages> variants = {pir(0x6A), pir(0x72), pir(0xE2), pir(0x42), pir(0x07)};
    std::vector<TSetupEdit> edits = DialogEdits();
    edits.push_back(TemplateEdit(kFirstLayoutTemplate));
    const std::vector<TOverImages> tallies = SettingMapProperty{rig, variants, kRandoms, Normalized}.Check(edits);
    ASSERT_EQ(tallies.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i) EXPECT_GT(tallies[i].laid, 0) << edits[i].what << ": laid over no image";
    // None waits over the device's own image.
    rig.Check(edits);
}

// The four-channel device with its regulators (of either layout) and its DALI application
// controller: the PIR's switch to ON only clears every regulator's reactions to its OFF, a
// template writes the first regulator, the debug panel edits the controller, the light page's
// chip choice needs regulators of the second layout.
TEST_F(QuvexSettingMap, TheRegulatorsLightAndDaliControllerAreLaidOverTheDeviceInEveryMode) {
    for (const uint8_t type : {uint8_t{0x13}, uint8_t{0x14}}) {
        SCOPED_TRACE(type == 0x13 ? "first layout" : "second layout");
        const std::vector<uint8_t> regulator = QuvexObjectCfg(type, {0x80}, 22);
        std::vector<uint8_t> controller(31, 0);
        controller[0] = 0x08;
        controller[1] = 0x80;
        SettingMapRig rig{[regulator, controller] {
                              std::unique_ptr<TTOLKElement> e = MakeQuvexDevice(
                                  {{0x43, 0x80, 0x27, 0x15, 0xA9, 0x2D, 0x00, 0x00},
                                   {0x53, 0x80, 0x00, 0x3F, 0x80, 0x3D, 0x85, 0x3F, 0x80}, regulator, regulator,
                                   regulator, regulator, controller});
                              return e;
                          },
                          nullptr};
        std::unique_ptr<TTOLKElement> row = rig.NeverRead();
        ASSERT_NE(row, nullptr);
        TDeviceImages own = ImagesOf(*row);
        ASSERT_EQ(own.channels.size(), 7u);
        own.channels[0] = {0x43, 0x80, 0x62, 0x14, 0x40, 0x20, 0x00, 0x00};
        own.channels[1] = {0x53, 0x81, 0x00, 0x3F, 0x80, 0x3D, 0x90, 0x3F, 0x70};
        for (size_t r = 2; r < 6; ++r) {
            own.channels[r] = {type, 0x80, 0x4C, 0x30, 0x50, 0xA0, 0x28, 0x40, 0x10, 0x8A, 0x20, 0x85,
                               0x21, 0x05, 0, 0, 0, 0, 0, 0x05, 0x21, 0x52};
        }
        own.channels[6] = {0x08, 0x80, 0x05, 0x00, 0x10, 0xC3, 0x0D, 0x64, 0x11, 0x02};
        own.channels[6].resize(31, 0);
        rig.Holds(own);
        const auto variant = [&own](std::function<void(TDeviceImages&)> change) {
            TDeviceImages images = own;
            change(images);
            return images;
        };
        const std::vector<TDeviceImages> variants = {
            variant([](TDeviceImages& d) { d.channels[0][2] = 0x42; }),  // switching on only already
            variant([](TDeviceImages& d) { d.channels[0][2] = 0x6A; }),  // TMode
            variant([](TDeviceImages& d) { d.channels[3][1] = 0x00; }),  // second regulator off
        };
        const auto ac = [](std::string what, TDaliAcCfgField field, uint32_t value) {
            return Edit(std::move(what), [field, value](M& m) { QuvexDaliAcWrite(m, {field, value}); });
        };
        std::vector<TSetupEdit> edits = {
            Edit("PIR switches on only", [](M& m) { QuvexPirBoxClick(m, TPirCtl::Mode, 1); }),
            Edit("environment factor", [](M& m) { QuvexLightBoxClick(m, TQuvexLightCtl::Lcorr3Track, 300); }),
            TemplateEdit(type == 0x13 ? kFirstLayoutTemplate : kSecondLayoutTemplate),
            ac("controller's group 2", {kDaliAcCfgDevGroups, 0x02}, 1),
            ac("operating mode", {kDaliAcCfgDevOpMode, 0xFF}, 0x90),
            ac("short address", {kDaliAcCfgDevShortAddr, 0xFF}, 0x20),
            ac("power-cycle notification", {kDaliAcCfgFlags, 0x20}, 1),
            ac("DALI channel 2 active", {kDaliAcCfgDDActive, 0x02}, 1),
            ac("repeat mode", kDaliAcRepArc, 1),
            ac("channel map", kDaliAcDDMap, 3),
        };
        if (type == 0x14)
            edits.push_back(Edit("sensor chip", [](M& m) { QuvexLightBoxClick(m, TQuvexLightCtl::Chip, 2); }));
        const std::vector<TOverImages> tallies =
            SettingMapProperty{rig, variants, kRandoms, Normalized}.Check(edits);
        ASSERT_EQ(tallies.size(), edits.size());
        for (size_t i = 0; i < edits.size(); ++i)
            EXPECT_GT(tallies[i].laid, 0) << edits[i].what << ": laid over no image";
        // None waits over the device's own image. Switched to ON only, the PIR's OFF reactions go
        // from every regulator of the second layout; the program's were clear, so the change holds
        // none to lay (in ON-only mode they mean nothing): the regulators keep the device's.
        rig.Check(std::vector<TSetupEdit>(edits.begin() + (type == 0x14 ? 1 : 0), edits.end()));
    }
}

}  // namespace VORNA_UNITY_ID
