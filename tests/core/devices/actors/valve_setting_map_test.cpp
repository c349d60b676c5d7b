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

}  // namespace VORNA_UNITY_ID
