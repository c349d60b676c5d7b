// The valve drive's settings laid over a device's own when a change was made before its first read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/actors/valve_setup_model.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kValve = 0x3D0002;
using M = TValveSetupModel;

TSetupEdit Edit(std::string what, std::function<void(M&)> op) {
    return {std::move(what), [op](TTOLKElement& e) {
                M m;
                m.FormShow(e, false);
                op(m);
                m.Write(e);
            }};
}

// The output mode, power-on box and watchdog as the channel shows them, with one of them changed.
void Modes(M& m, int32_t outputMode, bool pwrOn, bool wdt, int32_t radio) { m.RateOrModeChange(outputMode, pwrOn, wdt, radio); }

// The setup's OK after its device page was touched: the device options in the page's own form.
void AsTheSetupWrites(TTOLKElement& e) {
    M m;
    m.FormShow(e, false);
    m.Page.ConfigClick();
    m.Write(e);
}

// The program's images with the channel given and the device options in the page's own form.
TImagesVariant ProgramWith(std::vector<uint8_t> channel) {
    return ProgramImages({std::move(channel)}, false, [](TTOLKElement& e) { PageFormDeviceOptions(e.MemBase.Mem); });
}

class ValveSettingMap : public SettingMapRegistryTest {};

}  // namespace

// A thermo-electric valve output (type 7; the row's channel is of that kind too): each setting of
// its channel, and the limits, which never bound each other while they were not read.
TEST_F(ValveSettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    const TImagesVariant valveOutput = ProgramImages({{M::kValveOutput, 0x80, 0, 0, 0, 0, 0}});
    SettingMapRig rig = SettingMapRig::OfType(kValve, valveOutput);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    OwnDeviceOptions(own.base);
    // Watchdog to the user level, slow PWM of code 37, below the minimum "used zero" 1, minimum
    // 8 %, maximum 90 %, active level 40 %.
    own.channels[0] = {0x07, 0x81, 0x24, 0x25, 0x10, 0xB4, 0x50};
    std::vector<TSetupEdit> edits = DevicePageEdits<M>(Edit);
    // The valve's manual-control box stays hidden: its bits are written back as loaded.
    std::erase_if(edits, [](const TSetupEdit& e) { return e.what == "manual control allowed"; });
    const std::vector<TSetupEdit> channel = {
        Edit("minimum level", [](M& m) { m.MinLevelBarChange(40); }),
        Edit("maximum level", [](M& m) { m.MaxLevelBarChange(150); }),
        Edit("below the minimum", [](M& m) { m.MinLevelUsedZeroCheckBoxClick(false, true); }),
        Edit("above the maximum", [](M& m) { m.MaxLevelUsedFullCheckBoxClick(true, false); }),
        Edit("power-on", [](M& m) { Modes(m, m.View.OutputMode, true, m.View.WdtChecked, m.View.WdtValue); }),
        Edit("output mode low", [](M& m) { Modes(m, 1, m.View.PwrOn, m.View.WdtChecked, m.View.WdtValue); }),
        Edit("watchdog to 100 %", [](M& m) { Modes(m, m.View.OutputMode, m.View.PwrOn, true, 3); }),
        Edit("PWM period", [](M& m) { m.PWMPeriodComboChange(133); }),
        Edit("active level", [](M& m) { m.ActiveLevelBarChange(120); }),
    };
    edits.insert(edits.end(), channel.begin(), channel.end());
    EXPECT_TRUE(rig.Holds(own).Check(edits)) << "a table that bit-by-bit laying would pass";
}

// A minimum raised before the first read, over a device whose own maximum lies lower: laid, the
// minimum would stand above the maximum, a pair nobody set. The change waits instead; below the
// device's maximum it is laid.
TEST_F(ValveSettingMap, AMinimumAboveTheDevicesOwnMaximumWaits) {
    const TImagesVariant valveOutput = ProgramImages({{M::kValveOutput, 0x80, 0, 0, 0, 0, 0}});
    const SettingMapRig rig = SettingMapRig::OfType(kValve, valveOutput);
    for (const bool above : {true, false}) {
        SCOPED_TRACE(above ? "above the device's maximum" : "below it");
        std::unique_ptr<TTOLKElement> unread = rig.NeverRead();
        ASSERT_NE(unread, nullptr);
        Edit("minimum level", [](M& m) { m.MinLevelBarChange(150); }).make(*unread);
        TTOLKObject& channel = *unread->Objects;
        const std::vector<uint8_t> made = channel.MemConfig;
        const uint8_t min = made[M::kMinByte];
        ASSERT_GT(min, 2);
        std::vector<uint8_t> own = {0x07, 0x81, 0x24, 0x25, 0x01, 0x00, 0x50};
        own[M::kMaxByte] = static_cast<uint8_t>(above ? min - 1 : min + 1);
        ASSERT_TRUE(HoldAsideForRead(channel.ConfigUnread, channel.MemConfig, channel.MemConfigState));
        std::vector<uint8_t> bytes = own;
        const TUnreadMeeting met = MeetUnreadChange(channel.ConfigUnread, bytes, SettingsOfConfig(channel));
        if (above) {
            EXPECT_EQ(met, TUnreadMeeting::GivenUp);
            EXPECT_EQ(HexOf(bytes), HexOf(made)) << "the change waits as it was made";
        } else {
            std::vector<uint8_t> laid = own;
            laid[M::kMinByte] = min;
            EXPECT_EQ(met, TUnreadMeeting::Differs);
            EXPECT_EQ(HexOf(bytes), HexOf(laid));
        }
    }
}

// The period list's 16 kHz takes slow PWM (and the low output mode) off and leaves the period
// byte as it is: over a device with a slow PWM of its own the device's period code stays. As one
// value with the slow PWM bit the program's period code came along.
TEST_F(ValveSettingMap, SixteenKilohertzKeepsTheDevicesPeriodCode) {
    const SettingMapRig rig = SettingMapRig::OfType(kValve, ProgramImages({{M::kValveOutput, 0x80, 0x60, 0x25, 0, 0, 0}}));
    std::unique_ptr<TTOLKElement> unread = rig.NeverRead();
    ASSERT_NE(unread, nullptr);
    Edit("16 kHz", [](M& m) { m.PWMPeriodComboChange(0); }).make(*unread);
    ASSERT_EQ(unread->Objects->MemConfig, (std::vector<uint8_t>{0x07, 0x80, 0x00, 0x25, 0, 0, 0}));
    TDeviceImages own = ImagesOf(*rig.NeverRead());
    own.channels[0] = {0x07, 0x81, 0x64, 0x85, 0x10, 0xB4, 0x50};
    EXPECT_EQ(HexOf(LaidOverDevice(*unread, own).channels[0]), HexOf({0x07, 0x81, 0x04, 0x85, 0x10, 0xB4, 0x50}));
}

// Every edit over each kind of channel (a valve output with fast or slow PWM, its output modes and
// watchdogs; another kind of output, which has none of them), the limits' modes, another device's
// options, and random images the setup writes.
TEST_F(ValveSettingMap, EachEditIsLaidOverEveryKindOfChannel) {
    // The output mode's radios or the watchdog's (-1: as the channel shows it).
    const auto modes = [](const char* what, int32_t outputMode, int32_t wdt) {
        return Edit(what, [outputMode, wdt](M& m) {
            const int32_t radio = wdt < 0 ? m.View.WdtValue : wdt;
            Modes(m, outputMode < 0 ? m.View.OutputMode : outputMode, m.View.PwrOn, wdt < 0 ? m.View.WdtChecked : wdt != 0, radio);
        });
    };
    std::vector<TSetupEdit> limits = DevicePageEdits<M>(Edit);
    std::erase_if(limits, [](const TSetupEdit& e) { return e.what == "manual control allowed"; });
    const std::vector<TSetupEdit> channel = {
        Edit("minimum level", [](M& m) { m.MinLevelBarChange(40); }),
        Edit("maximum level", [](M& m) { m.MaxLevelBarChange(150); }),
        Edit("below the minimum", [](M& m) { m.MinLevelUsedZeroCheckBoxClick(false, true); }),
        Edit("above the maximum", [](M& m) { m.MaxLevelUsedFullCheckBoxClick(true, false); }),
        Edit("power-on", [](M& m) { Modes(m, m.View.OutputMode, true, m.View.WdtChecked, m.View.WdtValue); }),
        Edit("active level", [](M& m) { m.ActiveLevelBarChange(120); }),
    };
    limits.insert(limits.end(), channel.begin(), channel.end());
    std::vector<TSetupEdit> fast = limits;
    fast.push_back(modes("output mode low", 1, -1));
    fast.push_back(modes("watchdog to 100 %", -1, 3));
    fast.push_back(modes("watchdog to the user level", -1, 1));
    fast.push_back(Edit("PWM period", [](M& m) { m.PWMPeriodComboChange(133); }));
    const std::vector<TSetupEdit> slow = {
        Edit("16 kHz", [](M& m) { m.PWMPeriodComboChange(0); }),
        Edit("another PWM period", [](M& m) { m.PWMPeriodComboChange(10); }),
        modes("output mode full", 0, -1),
        modes("watchdog off", -1, 0),
    };
    struct Table {
        const char* what;
        std::vector<uint8_t> program;
        std::vector<TSetupEdit> edits;
    };
    const Table tables[] = {
        {"a valve output of 16 kHz", {M::kValveOutput, 0x80, 0, 0, 0, 0, 0}, fast},
        {"a valve output of slow PWM, low, its watchdog at 0 %", {M::kValveOutput, 0x82, 0x60, 0x25, 0, 0, 0}, slow},
        {"another kind of output", {0x04, 0x80, 0, 0, 0, 0, 0}, limits},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.what);
        SettingMapRig rig = SettingMapRig::OfType(kValve, ProgramWith(table.program));
        std::unique_ptr<TTOLKElement> row = rig.NeverRead();
        ASSERT_NE(row, nullptr);
        TDeviceImages own = ImagesOf(*row);
        OwnDeviceOptions(own.base);
        own.channels[0] = {0x07, 0x81, 0x24, 0x25, 0x10, 0xB4, 0x50};
        const auto with = [&own](std::vector<uint8_t> channel, std::vector<uint8_t> page = {}) {
            TDeviceImages images = own;
            images.channels[0] = std::move(channel);
            for (size_t i = 0; i < page.size(); ++i) images.base[i == 0 ? 27 : 28 + i] = page[i];
            return images;
        };
        const std::vector<TDeviceImages> variants = {
            // A valve output of 16 kHz and full output, the watchdog off, below and above the
            // limits each of their modes.
            with({0x07, 0x80, 0x00, 0x85, 0x00, 0xC8, 0x00}),
            with({0x07, 0xA2, 0x0B, 0x0A, 0x08, 0x64, 0x64}),
            // Slow PWM in the low output mode, the watchdog to 100 % and to the user level.
            with({0x07, 0xA3, 0x66, 0xF8, 0x08, 0x90, 0x64}),
            with({0x07, 0x81, 0x69, 0x81, 0x30, 0xC0, 0x10}),
            // Another kind of output, with bits a valve output would read.
            with({0x04, 0xA3, 0x6C, 0x85, 0x20, 0xC8, 0x30}),
            with({0x04, 0x80, 0x00, 0x00, 0x00, 0x10, 0x00}),
            // An output not in use: no tab, no edit.
            with({0x07, 0x21, 0x24, 0x25, 0x10, 0xB4, 0x50}),
            // Another device's options.
            with({0x07, 0x81, 0x24, 0x25, 0x10, 0xB4, 0x50}, {0xC5, 0x42, 0x00, 0x00}),
        };
        const std::vector<TOverImages> tallies =
            SettingMapProperty{rig.Holds(own), variants, 200, AsTheSetupWrites}.Check(table.edits);
        ExpectEachLaid(table.edits, tallies);
    }
}

}  // namespace VORNA_UNITY_ID
