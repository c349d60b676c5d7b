// The second-generation regulator's settings laid over a device's own when a change was made
// before its first read: its PIR, light and regulator configurations (the PIR page's reactions in
// the regulators), base bytes 27 and 29-31, and the DALI controller of the devices that have one.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/devices/lightreg/quvex_device.h"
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

// A control of the PIR page; reactions go to the first regulator's tab. On a device whose mode
// disables the control (the reactions under TMode) the page writes nothing.
void Pir(M& m, TPirCtl ctl, int32_t value) { PirBoxWrite(m, ctl, value, 1); }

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

// Every edit of the pages of the second layout and the device box.
std::vector<TSetupEdit> PageEdits() {
    return {
        Edit("visibility", [](M& m) { m.SearchMode = 2; m.CfgBoxClick(); }),
        Edit("manual programming allowed", [](M& m) { m.ManProg = true; m.CfgBoxClick(); }),
        Edit("repeater switched on", [](M& m) { m.RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox, true, -1); }),
        Edit("repeater group and choice", [](M& m) {
            m.RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox, true, -1);
            // The entry named by its value: the list holds a value of the device's own besides.
            const std::vector<TRetrChoice::Entry>& entries = m.Retr.Entries();
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].value == 0x20C8A)
                    m.RetrActiveBoxClick(TRetrChoice::Sender::List, true, static_cast<int32_t>(i));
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
}


// A template saved from a sensor whose every setting is its own (TMode off, as the program's, the
// set-points other than the ones their types bring), applied: the PIR, light and first regulator
// bytes the template's. `regulator` is the first regulator's part, by its layout.
TSetupEdit TemplateEdit(const std::string& pir, const std::string& light, const std::string& regulator) {
    const std::string text = "(office);OC0=" + pir + ";OC1=" + light + ";OC2=" + regulator + ";";
    return Edit("template", [text](M& m) { m.ApplyTemplate(text, nullptr); });
}
const char kSecondLayoutTemplate[] = "141D526DD5300164108505215020304005903015" "5959";
const char kFirstLayoutTemplate[] = "131D5630506428" "8C100AA0852105112233445515" "5959";

// The setup's OK without an edit, with the device box written as it stands: what it writes of a
// device it opens (base byte 39, byte 27 in its own form), an image a setup could have written.
void Normalized(TTOLKElement& e) {
    M m;
    m.Load(e, false, 0);
    m.CfgBoxClick();
    EXPECT_TRUE(m.Write());
    m.Close();
}

// Random device images each edit is laid over besides the modes: enough to meet every setting
// at values of its own while each test stays quick under the sanitizers (the edits are many, and
// the regulators' bytes give many images of one byte besides).
constexpr int kSecondLayoutRandoms = 100;
constexpr int kFirstLayoutRandoms = 100;

// Four regulators of the first layout (22 bytes, the reactions in bytes 19-21) on a device of the
// second light layout, as the program holds it: the two-channel light sensor family of this
// generation, its PIR switching on and off; or the four-channel regulator opened in this dialog,
// its PIR switching on only.
SettingMapRig FirstLayoutRig(bool quvex) {
    return {[quvex]() -> std::unique_ptr<TTOLKElement> {
                const std::vector<std::vector<uint8_t>> objects = {
                    {0x43, 0x80, static_cast<uint8_t>(quvex ? 0x07 : 0x27), 0x15, 0xA9, 0x2D, 0x00, 0x00},
                    {0x53, 0x80, 0x00, 0x3F, 0x80, 0x3D, 0x85, 0x3F, 0x80},
                    QuvexObjectCfg(0x13, {0x80}, 22), QuvexObjectCfg(0x13, {0x80}, 22),
                    QuvexObjectCfg(0x13, {0x80}, 22), QuvexObjectCfg(0x13, {0x80}, 22)};
                if (quvex) return MakeQuvexDevice(objects);
                std::unique_ptr<TTOLKElement> e = MakeLuvo2Device(0xDB0010, {19, 19, 19, 19});
                size_t i = 0;
                for (TTOLKObject* o = e->Objects.get(); o && i < objects.size(); o = o->Next(), ++i) {
                    o->MemConfig = objects[i];
                    o->ObjType = objects[i][0];
                }
                return e;
            },
            nullptr};
}

// Every edit of the first layout's pages and a template over the device in every mode its pages
// know (TMode, the switching modes, the automatic modes, a regulator off) and over images of
// random bytes. The PIR's mode edit switches away from the program's.
void FirstLayoutLaidOverEveryMode(bool quvex) {
    SettingMapRig rig = FirstLayoutRig(quvex);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    ASSERT_EQ(own.channels.size(), 6u);
    own.base[27] = 0x8A;
    own.base[29] = 0x82;
    own.base[30] = 0x10;
    own.base[31] = 0x4A;
    own.channels[0] = {0x43, 0x80, static_cast<uint8_t>(quvex ? 0x05 : 0x25), 0x14, 0x40, 0x20, 0x00, 0x00};
    own.channels[1] = {0x53, 0x88, 0x01, 0x3F, 0x90, 0x3D, 0x90, 0x3F, 0x70};
    // Regulators: enabled, hysteresis 1, period 3; low, normal, dimmer levels; switch-off light
    // and time; minimum; low time with flag C, normal time, preload with flag B; ramps; offset;
    // reactions of their own.
    for (size_t r = 2; r < 6; ++r)
        own.channels[r] = {0x13, 0x80, 0x4C, 0x30, 0x50, 0xA0, 0x28, 0x40, 0x10, 0x8A, 0x20, 0x85,
                           0x21, 0x05, 0, 0, 0, 0, 0, 0x00, 0x01, 0x02};
    rig.Holds(own);
    const auto variant = [&own](std::function<void(TDeviceImages&)> change) {
        TDeviceImages images = own;
        change(images);
        return images;
    };
    const std::vector<TDeviceImages> variants = {
        variant([](TDeviceImages& d) { d.channels[0][2] |= 0x08; }),  // TMode
        variant([](TDeviceImages& d) { d.channels[0][2] ^= 0x20; }),  // the other switching mode
        variant([](TDeviceImages& d) { d.channels[2][9] &= 0x7F; }),  // automatic mode 0
        variant([](TDeviceImages& d) { d.channels[2][9] &= 0x7F; d.channels[2][11] &= 0x7F; }),  // mode 1
        variant([](TDeviceImages& d) { d.channels[2][11] &= 0x7F; }),  // flag C alone: no mode
        variant([](TDeviceImages& d) { d.channels[3][1] = 0x00; }),    // second regulator off
    };
    const auto regli = [](std::string what, TRegliCtl ctl, int32_t value) {
        return Edit(std::move(what), [ctl, value](M& m) { Regli(m, 0, ctl, value); });
    };
    const TSetupEdit mode = quvex ? Edit("PIR switches on and off", [](M& m) { Pir(m, TPirCtl::Mode, 0); })
                                  : Edit("PIR switches on only", [](M& m) { Pir(m, TPirCtl::Mode, 1); });
    const std::vector<TSetupEdit> edits = {
        Edit("PIR time", [](M& m) { Pir(m, TPirCtl::Time, 30); }),
        Edit("PIR TMode", [](M& m) { Pir(m, TPirCtl::TMode, 1); }),
        Edit("activation level", [](M& m) { Pir(m, TPirCtl::ActLevel, 4); }),
        Edit("activation low-time action", [](M& m) { Pir(m, TPirCtl::ActLowTime, 2); }),
        Edit("activation dimmer time", [](M& m) { Pir(m, TPirCtl::ActDimmTime, 1); }),
        Edit("deactivation level", [](M& m) { Pir(m, TPirCtl::DeactLevel, 3); }),
        Edit("deactivation normal time", [](M& m) { Pir(m, TPirCtl::DeactNormalTime, 2); }),
        Edit("deactivation dimmer time", [](M& m) { Pir(m, TPirCtl::DeactDimmTime, 2); }),
        regli("normal set-point", TRegliCtl::NormalLevel, 0xB9),
        regli("low set-point", TRegliCtl::LowLevel, 0x60),
        regli("dimmer level", TRegliCtl::DimmLevel, 150),
        regli("normal time", TRegliCtl::NormalTime, 50),
        regli("low time", TRegliCtl::LowTime, 45),
        regli("preload", TRegliCtl::Preload, 10),
        regli("automatic mode", TRegliCtl::AutoMode, 0),
        regli("hysteresis", TRegliCtl::Hysteresis, 2),
        regli("step", TRegliCtl::Step, 3),
        regli("period", TRegliCtl::Period, 1),
        regli("rise", TRegliCtl::Rise, 7),
        regli("decay", TRegliCtl::Decay, 3),
        regli("minimum level", TRegliCtl::MinLevel, 30),
        regli("insensitivity time", TRegliCtl::OffTime, 20),
        regli("switch-off light", TRegliCtl::OffLight, 0x60),
        regli("offset", TRegliCtl::Offset, 0x85),
        regli("regulator transmits", TRegliCtl::Tx, 1),
        Edit("second regulator's repeat", [](M& m) { Regli(m, 1, TRegliCtl::Repeat, 1); }),
        TemplateEdit(quvex ? "431DF09550305959" : "431DD09550305959", "535D5140A03E003F60", kFirstLayoutTemplate),
    };
    std::vector<TSetupEdit> all{mode};
    all.insert(all.end(), edits.begin(), edits.end());
    const std::vector<TOverImages> tallies = SettingMapProperty{rig, variants, kFirstLayoutRandoms, Normalized}.Check(all);
    ASSERT_EQ(tallies.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_GT(tallies[i].laid, 0) << all[i].what << ": laid over no image";
    // None waits over the device's own image. Switched to ON only, the PIR's OFF reactions go from
    // every regulator of the device; the program's were clear, so the change holds none to lay (in
    // ON-only mode they mean nothing): the regulators keep the device's.
    rig.Check(quvex ? all : edits);
}

}  // namespace

TEST_F(Luvo2SettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kRegulator, kProgram);
    const TDeviceImages own = Own(rig);
    ASSERT_EQ(own.channels.size(), 6u);
    EXPECT_TRUE(rig.Holds(own).Check(PageEdits())) << "a table that bit-by-bit laying would pass";
}

namespace {

// The same edits and a template laid over the device in every mode its pages know: the PIR's
// TMode, trimmer, on-device sensitivity, switching and power-up options; each control type of the
// set-points, the automatic modes, the power-on states and the profile lock of the regulators, a
// regulator switched off; the light's correction modes; and over images of random bytes. The
// device's other regulators differ from the program's in a few bytes only, so that the images of
// one byte each stay few. The edits in two groups, each a test of its own.
std::vector<TOverImages> LaidOverEveryMode(const std::vector<TSetupEdit>& edits) {
    SettingMapRig rig = SettingMapRig::OfType(kRegulator, kProgram);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    if (!row) return {};
    TDeviceImages own = ImagesOf(*row);
    own.base[27] = 0x8A;
    own.base[29] = 0x82;
    own.base[30] = 0x10;
    own.base[31] = 0x4A;
    own.channels[0] = {0x43, 0x80, 0x05, 0x14, 0x40, 0x20, 0x00, 0x00};
    own.channels[1] = {0x53, 0x88, 0x01, 0x3F, 0x90, 0x3D, 0x90, 0x3F, 0x70};
    own.channels[2] = {0x14, 0x80, 0x42, 0x01, 0x05, 0x30, 0x50, 0x64, 0x10, 0x40, 0x05,
                       0x21, 0x50, 0x20, 0x30, 0x40, 0x05, 0x10, 0x30, 0x00, 0x01, 0x02};
    for (size_t r = 3; r < 6; ++r) {
        own.channels[r][2] = 0x42;
        own.channels[r][20] = 0x01;
        own.channels[r][21] = 0x02;
    }
    rig.Holds(own);
    const auto variant = [&own](std::function<void(TDeviceImages&)> change) {
        TDeviceImages images = own;
        change(images);
        return images;
    };
    const auto reg = [](TDeviceImages& d, size_t r) -> std::vector<uint8_t>& { return d.channels[2 + r]; };
    const std::vector<TDeviceImages> variants = {
        variant([](TDeviceImages& d) { d.channels[0][2] |= 0x08; }),  // TMode
        variant([](TDeviceImages& d) { d.channels[0][2] |= 0x10; }),  // trimmers
        variant([](TDeviceImages& d) { d.channels[0][2] |= 0x80; }),  // sensitivity on the device
        variant([](TDeviceImages& d) { d.channels[0][2] |= 0x60; }),  // on and off, power-up
        variant([&](TDeviceImages& d) { reg(d, 0)[3] = 0x5A; }),      // curve types, automatic mode 2
        variant([&](TDeviceImages& d) { reg(d, 0)[3] = 0xA7; }),      // fixed types, automatic mode 7
        variant([&](TDeviceImages& d) { reg(d, 0)[2] = 0x4B; }),      // automatic power-on with two times
        variant([&](TDeviceImages& d) { reg(d, 0)[1] |= 0x20; }),     // power-on restore
        variant([&](TDeviceImages& d) { reg(d, 0)[4] |= 0xC0; }),     // profile locked, start adaptation
        variant([&](TDeviceImages& d) { reg(d, 1)[1] = 0x00; }),      // second regulator off
        variant([&](TDeviceImages& d) { for (size_t r = 1; r < 4; ++r) reg(d, r)[1] = 0x00; }),  // only the first on
        variant([](TDeviceImages& d) { d.channels[1][2] = 0x23; }),   // light: correction by regulator 2
    };
    std::vector<TOverImages> tallies = SettingMapProperty{rig, variants, kSecondLayoutRandoms, Normalized}.Check(edits);
    EXPECT_EQ(tallies.size(), edits.size());
    for (size_t i = 0; i < edits.size() && i < tallies.size(); ++i)
        EXPECT_GT(tallies[i].laid, 0) << edits[i].what << ": laid over no image";
    // None waits over the device's own image.
    rig.Check(edits);
    return tallies;
}

// The page edits cut where a group of them starts: the device box, the PIR page, then the
// regulators' and the light's pages.
std::vector<TSetupEdit> PageEditsFrom(const std::string& first, const std::string& last) {
    const std::vector<TSetupEdit> all = PageEdits();
    const auto named = [&all](const std::string& what) {
        return std::find_if(all.begin(), all.end(), [&what](const TSetupEdit& e) { return e.what == what; });
    };
    const auto from = named(first);
    const auto to = last.empty() ? all.end() : named(last);
    EXPECT_TRUE(from != all.end() && from < to);
    return from < to ? std::vector<TSetupEdit>(from, to) : std::vector<TSetupEdit>{};
}

}  // namespace

TEST_F(Luvo2SettingMap, EachDeviceBoxEditIsLaidOverTheDeviceInEveryMode) {
    LaidOverEveryMode(PageEditsFrom("visibility", "PIR switches on and off"));
}

TEST_F(Luvo2SettingMap, EachPirEditAndATemplateAreLaidOverTheDeviceInEveryMode) {
    std::vector<TSetupEdit> edits = PageEditsFrom("PIR switches on and off", "normal control type");
    edits.push_back(TemplateEdit("431DF79550305959", "535D513F903D903F70", kSecondLayoutTemplate));
    LaidOverEveryMode(edits);
}

TEST_F(Luvo2SettingMap, EachRegulatorAndLightEditIsLaidOverTheDeviceInEveryMode) {
    LaidOverEveryMode(PageEditsFrom("normal control type", ""));
}

// The regulators of the first layout on a device of the second light layout: the PIR's reactions
// in their bytes 19-21.
TEST_F(Luvo2SettingMap, TheFirstLayoutsEditsAreLaidOverTheDeviceInEveryMode) { FirstLayoutLaidOverEveryMode(false); }

// The same on the four-channel regulator opened in this dialog.
TEST_F(Luvo2SettingMap, TheFourChannelRegulatorsEditsInThisDialogAreLaidOverTheDeviceInEveryMode) {
    FirstLayoutLaidOverEveryMode(true);
}

// The second light layout keeps the PIR's reactions in the regulators whatever their layout: the
// regulators of the first layout take a reaction set before the read in
// their bytes 19-21 as the page writes it, the device's other reactions kept; and where the
// device's PIR is in TMode (the mode trimmer rules the reactions) the change waits.
TEST_F(Luvo2SettingMap, ThePirsReactionsAreLaidIntoRegulatorsOfTheFirstLayout) {
    SettingMapRig rig = FirstLayoutRig(false);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    ASSERT_EQ(own.channels.size(), 6u);
    // Every regulator switches on to low on activation (level 3, its low-time action 2), off on
    // deactivation, with a dimmer-time action 1 both ways.
    for (size_t r = 2; r < 6; ++r) {
        own.channels[r][19] = 0x05;
        own.channels[r][20] = 0x23;
        own.channels[r][21] = 0x02;
    }
    struct Case {
        const char* what;
        TPirCtl ctl;
        int32_t value;
        std::vector<uint8_t> laid;  // the first regulator's bytes 19-21
    };
    const Case cases[] = {
        {"activation level normal", TPirCtl::ActLevel, 4, {0x05, 0x24, 0x02}},
        {"deactivation normal-time action", TPirCtl::DeactNormalTime, 2, {0x05, 0x23, 0x82}},
        {"activation dimmer-time action 2", TPirCtl::ActDimmTime, 2, {0x06, 0x23, 0x02}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool tmode : {false, true}) {
            SCOPED_TRACE(tmode ? "device in TMode" : "device's own reactions");
            TDeviceImages device = own;
            if (tmode) device.channels[0][2] |= 0x08;
            std::unique_ptr<TTOLKElement> unread = rig.NeverRead();
            ASSERT_NE(unread, nullptr);
            Edit(c.what, [&c](M& m) { Pir(m, c.ctl, c.value); }).make(*unread);
            bool waited = false;
            const TDeviceImages laid = LaidOverDevice(*unread, device, &waited);
            EXPECT_EQ(waited, tmode);
            if (tmode) continue;
            const std::vector<uint8_t>& first = laid.channels[2];
            EXPECT_EQ(std::vector<uint8_t>(first.begin() + 19, first.end()), c.laid);
            for (size_t r = 3; r < 6; ++r) EXPECT_EQ(laid.channels[r], device.channels[r]) << "regulator " << r - 2;
        }
    }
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

// The same over the device in its DALI controller's modes (switched off, not active, another
// channel map) and over images of random bytes; a regulator's transmission radio of a device with
// the controller beside.
TEST_F(Luvo2SettingMap, TheDaliControllersEditsAreLaidOverTheDeviceInEveryMode) {
    SettingMapRig rig = SettingMapRig::OfType(kDaliRegulator, kProgram);
    TDeviceImages own = Own(rig);
    ASSERT_EQ(own.channels.size(), 7u);
    ASSERT_GE(own.channels[6].size(), 10u);
    own.channels[6][3] = 0x81;
    own.channels[6][6] = 0x01;
    own.channels[6][8] = 0x11;
    rig.Holds(own);
    const auto ac = [&own](size_t byte, uint8_t value) {
        TDeviceImages images = own;
        images.channels[6][byte] = value;
        return images;
    };
    const auto edit = [](std::string what, TDaliAcCfgField field, uint32_t value) {
        return Edit(std::move(what), [field, value](M& m) {
            if (DaliAcCfgWrite(m.DaliAC.get(), field, value)) m.ChangeObjDaliAC = true;
        });
    };
    const std::vector<TSetupEdit> edits = {
        edit("operating mode", {kDaliAcCfgDevOpMode, 0xFF}, 0x90),
        edit("controller's group 3", {kDaliAcCfgDevGroups, 0x04}, 1),
        edit("short address", {kDaliAcCfgDevShortAddr, 0xFF}, 0x20),
        edit("power-cycle notification", {kDaliAcCfgFlags, 0x20}, 1),
        edit("DALI channel 2 active", {kDaliAcCfgDDActive, 0x02}, 1),
        edit("repeat mode", kDaliAcRepArc, 2),
        edit("channel map", kDaliAcDDMap, 3),
        edit("power-on timer", {8, 0xFF}, 0x2A),
        Edit("regulator transmits to DALI and radio", [](M& m) { Regli(m, 1, TRegliCtl::TxDALIRF, 1); }),
    };
    const std::vector<TOverImages> tallies =
        SettingMapProperty{rig, {ac(5, 0x00), ac(5, 0x80), ac(7, 0x44)}, kSecondLayoutRandoms, Normalized}.Check(edits);
    ASSERT_EQ(tallies.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i) EXPECT_GT(tallies[i].laid, 0) << edits[i].what << ": laid over no image";
    // None waits over the device's own image.
    rig.Check(edits);
}

}  // namespace VORNA_UNITY_ID
