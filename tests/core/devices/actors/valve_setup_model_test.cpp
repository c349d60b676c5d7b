// The valve setup dialog's settings without its controls: the tabs of the channels in use, the
// limits and the boxes beside them, the PWM period list, the output watchdog, the developer gates
// and what OK writes.
#include "core/devices/actors/valve_setup_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/devices/actors/element_valve.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;
using M = TValveSetupModel;

// A valve output in use: PWM of 5 min, levels 20..180, the watchdog off.
const Bytes kValve = {0x07, 0x80, 0x20, 133, 20, 180, 100};

// The tests edit the model's own copy of the channel configurations. The device changes only when
// a test calls Write(), so Cfg() shows edits at once while the device still holds the old bytes.
class ValveSetupModelTest : public ::testing::Test {
protected:
    // Loads the English texts that the captions and list items are compared with, such as "(16
    // kHz)" and "99.5 %".
    void SetUp() override { LoadEnglishWith(""); }

    // Builds a new device from the raw configurations and shows it in a new model, so nothing
    // carries over between the cases of a loop. A configuration may be shorter than seven bytes,
    // which is how the tests describe a channel without some settings.
    void Open(std::vector<Bytes> channels) {
        ActorDeviceSpec spec;
        spec.id = 0x3D0021;
        spec.classType = ectValve;
        spec.channels = std::move(channels);
        valve = MakeActorDevice<TTOLKElementValve>(spec);
        model = M();
        model.FormShow(*valve, false);
    }
    // Shows the tab of a channel.
    void ShowChannel(int32_t channel) {
        // Tabs lists channel numbers, while the tab control works with positions. With channels 0
        // and 3 in use, channel 3 sits at position 1, so the number has to be looked up first. A
        // failed assertion here ends only this helper and the calling test runs on.
        const auto it = std::find(model.Tabs.begin(), model.Tabs.end(), channel);
        ASSERT_NE(it, model.Tabs.end()) << "no tab of channel " << channel;
        model.KanalTabControlChange(static_cast<int32_t>(it - model.Tabs.begin()));
        ASSERT_EQ(model.View.Channel, channel);
    }
    // Sets the program-wide gates. Tests call it before Open(), so that the model is shown with
    // the gates already in place.
    static void DebugModes(uint32_t functions, bool mode) {
        Ctx().appModeFlags.DbgFcnEn = functions;
        Ctx().appModeFlags.DbgMode = mode;
    }
    // Reads a byte of the model's copy. Bytes past the end of a short configuration can be read
    // too, as with byte 5 of a five-byte one, and give 0.
    uint8_t Cfg(int channel, int byte) const { return model.Channels[static_cast<size_t>(channel)].Config[static_cast<size_t>(byte)]; }

    std::unique_ptr<TTOLKElementValve> valve;
    M model;
};

// A channel gets a tab when bit 7 of byte 1 is set and its type in byte 0 is not 0. The extra tab
// comes last from two channels on and is the one selected at first, which is why both such cases
// expect position 2.
TEST_F(ValveSetupModelTest, TabsOfTheChannelsInUseAndTheAllStatesTabFromTwoOn) {
    struct Case {
        std::vector<Bytes> channels;
        std::vector<int32_t> tabs;
        int32_t selected;
    };
    const Bytes unused = {0x07, 0x00, 0x20, 133, 0, 200, 0};
    const Bytes noOutput = {0x00, 0x80, 0, 0, 0, 200, 0};
    const Case cases[] = {
        {{kValve}, {0}, 0},
        {{kValve, kValve}, {0, 1, M::kAllStatesTab}, 2},
        {{kValve, unused, noOutput, kValve}, {0, 3, M::kAllStatesTab}, 2},
        {{unused, kValve}, {1}, 0},
        {{unused, noOutput}, {}, -1},
    };
    for (const Case& c : cases) {
        Open(c.channels);
        EXPECT_EQ(model.Tabs, c.tabs) << c.channels.size() << " channels";
        EXPECT_EQ(model.TabIndex, c.selected);
        // With no tab at all the position is -1, and the model answers with the all-states value,
        // so callers get a defined channel number either way.
        const int32_t shown = c.selected < 0 ? M::kAllStatesTab : c.tabs[static_cast<size_t>(c.selected)];
        EXPECT_EQ(model.TabChannel(), shown);
        EXPECT_EQ(model.View.Channel, shown) << "the all-states tab shows no channel";
    }
}

// The button depends on two things: bit 1 of the function mask, so 2 offers it and 1 does not, and
// a first channel of type 7. Type 0x87 still counts because bit 7 is masked off.
TEST_F(ValveSetupModelTest, AdvanceOnlyForAValveFirstChannelWithAdvancedFunctionsShowsEveryObject) {
    struct Case {
        Bytes first;
        uint32_t functions;
        bool mode;
        bool visible;
    };
    const Case cases[] = {
        {kValve, 2, false, true},
        {kValve, 0, true, false},  // the debug mode alone does not offer it
        {kValve, 1, false, false},
        {{0x04, 0x80, 0, 0, 0, 200, 0}, 2, false, false},
        {{0x87, 0x80, 0, 0, 0, 200, 0}, 2, false, true},  // the type is bits 0-6
    };
    for (const Case& c : cases) {
        DebugModes(c.functions, c.mode);
        // The second channel is not in use and the third has no output and only two bytes. Neither
        // has a tab until the button is pressed.
        Open({c.first, {0x07, 0x00, 0, 0, 0, 200, 0}, {0x00, 0x00}});
        EXPECT_EQ(model.AdvanceVisible, c.visible) << int(c.first[0]) << " " << c.functions;
    }
    // The model is still the one of the last case, where the button is visible. Pressing it hides
    // the button and gives the two unused objects tabs as well.
    model.AdvanceBitBtnClick();
    EXPECT_FALSE(model.AdvanceVisible);
    EXPECT_EQ(model.Tabs, (std::vector<int32_t>{0, 1, 2, M::kAllStatesTab}));
    EXPECT_EQ(model.TabChannel(), M::kAllStatesTab);
    ShowChannel(2);
    EXPECT_FALSE(model.View.MinEnabled) << "a two-byte configuration holds no limits";
    EXPECT_FALSE(model.View.MaxEnabled);
    // The power-on bit is bit 5 of byte 1, which a two-byte configuration does hold, unlike the
    // limits in bytes 4 and 5.
    EXPECT_TRUE(model.View.PwrOnEnabled);
}

// The bar being moved gives way and the other limit stays. With a maximum of 180, a minimum moved
// to 200 is stored as 179; with a minimum of 20, a maximum moved to 0 is stored as 21. They can
// therefore not meet or cross through the bars.
TEST_F(ValveSetupModelTest, EachLimitStaysOnItsSideOfTheOther) {
    struct Case {
        bool minimum;
        int32_t position;
        uint8_t min;
        uint8_t max;
    };
    const Case cases[] = {
        {true, 100, 100, 180}, {true, 180, 179, 180}, {true, 200, 179, 180}, {true, 0, 0, 180},
        {false, 150, 20, 150}, {false, 20, 20, 21},   {false, 0, 20, 21},    {false, 200, 20, 200},
    };
    for (const Case& c : cases) {
        Open({kValve});
        if (c.minimum) model.MinLevelBarChange(c.position);
        else model.MaxLevelBarChange(c.position);
        EXPECT_EQ(Cfg(0, 4), c.min) << (c.minimum ? "minimum " : "maximum ") << c.position;
        EXPECT_EQ(Cfg(0, 5), c.max) << (c.minimum ? "minimum " : "maximum ") << c.position;
        // The ends shown on the bars follow the stored pair, so a change to one limit also moves
        // the range of the other.
        EXPECT_EQ(model.View.MinRangeEnd, c.max - 1);
        EXPECT_EQ(model.View.MaxRangeStart, c.min + 1);
        EXPECT_TRUE(model.View.Changed);
        EXPECT_TRUE(model.Channels[0].ChangeObjConfig);
    }
    // The limits cross on the device already: each bar still stores a value inside 0..200.
    Open({{0x07, 0x80, 0x20, 133, 200, 0, 0}});
    // The rule of one below the maximum would give -1 with a maximum of 0, so the result is held
    // at 0. The maximum then goes one above that minimum, to 1.
    model.MinLevelBarChange(50);
    EXPECT_EQ(Cfg(0, 4), 0);
    model.MaxLevelBarChange(0);
    EXPECT_EQ(Cfg(0, 5), 1);
    Open({{0x07, 0x80, 0x20, 133, 200, 200, 0}});
    // One above a minimum of 200 would be 201, so the maximum stays at 200 and the range start is
    // held there too.
    model.MaxLevelBarChange(100);
    EXPECT_EQ(Cfg(0, 5), 200);
    EXPECT_EQ(model.View.MaxRangeStart, 200);
    // A channel without a maximum limits the minimum by nothing.
    Open({{0x07, 0x80, 0x20, 133, 20}});
    // Five bytes end with the minimum. The missing maximum counts as 200 here, which makes 199 the
    // highest minimum, and not as the 0 that byte 5 reads as.
    model.MinLevelBarChange(200);
    EXPECT_EQ(Cfg(0, 4), 199);
    model.MaxLevelBarChange(50);
    EXPECT_EQ(Cfg(0, 5), 0) << "not held: not changed";
    EXPECT_FALSE(model.View.MaxEnabled);
    EXPECT_FALSE(model.View.MaxBoxesVisible);
    EXPECT_EQ(model.View.MinText, "99.5 %");
}

// In both pairs the first box wins: with it ticked, the second makes no difference. Below the
// minimum the first box gives 0, the second alone 2 and neither 3; above the maximum the same
// choices give 3, 2 and 0.
TEST_F(ValveSetupModelTest, BelowMinimumAndAboveMaximumBoxesMapToTheirBits) {
    struct Case {
        bool first;
        bool second;
        uint8_t below;  // bits 3-2
        uint8_t above;  // bits 1-0
    };
    const Case cases[] = {
        {true, true, 0, 3}, {true, false, 0, 3}, {false, true, 2, 2}, {false, false, 3, 0},
    };
    for (const Case& c : cases) {
        // Both bit pairs start at 1, a value that no combination of boxes writes, so an expected
        // result can come only from the click. The high bits start set to show that they survive.
        Open({{0x07, 0x80, 0xF0 | 0x05, 133, 20, 180, 0}});
        model.MinLevelUsedZeroCheckBoxClick(c.first, c.second);
        model.MaxLevelUsedFullCheckBoxClick(c.first, c.second);
        EXPECT_EQ((Cfg(0, 2) >> 2) & 3, c.below) << c.first << c.second;
        EXPECT_EQ(Cfg(0, 2) & 3, c.above) << c.first << c.second;
        EXPECT_EQ(Cfg(0, 2) & 0xF0, 0xF0) << "the other bits stay";
    }
}

// The reverse of the click mapping. While the first box of a pair is ticked, the second is shown
// ticked and disabled. With value 2 in bits 3-2 the zero box is ticked alone, and it can then be
// changed only with function bit 1 or the debug mode. With value 3 it is unticked and enabled
// without either gate.
TEST_F(ValveSetupModelTest, TheBoxesShowTheirBitsAndTheZeroBoxIsFreedOnlyByItsGates) {
    struct Case {
        uint8_t bits;  // bits 3-2 and 1-0 of byte 2
        uint32_t functions;
        bool mode;
        bool usedZero, zeroChecked, zeroEnabled;
        bool usedFull, hundredChecked, hundredEnabled;
    };
    const Case cases[] = {
        {0x0, 0, false, true, true, false, false, false, true},
        {0x4, 0, false, true, true, false, false, false, true},  // bits 3-2 = 1 read as 0
        {0x8, 0, false, false, true, false, false, false, true},
        {0x8, 2, false, false, true, true, false, false, true},
        {0x8, 0, true, false, true, true, false, false, true},
        {0x8, 1, false, false, true, false, false, false, true},
        {0xC, 0, false, false, false, true, false, false, true},
        {0x2, 0, false, true, true, false, false, true, true},
        {0x3, 0, false, true, true, false, true, true, false},
        {0x1, 0, false, true, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        // The gates must be set before the device is opened, because the enabled states are
        // checked straight after it.
        DebugModes(c.functions, c.mode);
        Open({{0x07, 0x80, static_cast<uint8_t>(0x20 | c.bits), 133, 20, 180, 0}});
        const TValveChannelView& v = model.View;
        const std::string what = "bits " + std::to_string(c.bits) + " debug " + std::to_string(c.functions);
        EXPECT_EQ(v.UsedZeroChecked, c.usedZero) << what;
        EXPECT_EQ(v.ZeroEnabledChecked, c.zeroChecked) << what;
        EXPECT_EQ(v.ZeroEnabledEnabled, c.zeroEnabled) << what;
        EXPECT_EQ(v.UsedFullChecked, c.usedFull) << what;
        EXPECT_EQ(v.HundredChecked, c.hundredChecked) << what;
        EXPECT_EQ(v.HundredEnabled, c.hundredEnabled) << what;
    }
    // The boxes show only beside a limit that limits something.
    for (const auto& [min, max, minBoxes, maxBoxes] :
         {std::tuple{0, 200, false, false}, std::tuple{1, 199, true, true}, std::tuple{0, 180, false, true}}) {
        // A minimum of 0 and a maximum of 200 are the ends of the scale, so there is nothing below
        // or above them for the boxes to decide.
        Open({{0x07, 0x80, 0x20, 133, static_cast<uint8_t>(min), static_cast<uint8_t>(max), 0}});
        EXPECT_EQ(model.View.MinBoxesVisible, minBoxes) << min;
        EXPECT_EQ(model.View.MaxBoxesVisible, maxBoxes) << max;
    }
}

// Codes up to 128 are seconds and higher ones are minutes counted from 128, so 131 is 3 min, 188
// is 60 min shown as "1 h", and 200 is 72 min. Code 0 stands for the fast PWM.
TEST_F(ValveSetupModelTest, PwmListOffersTheStandardPeriodsAndAnotherCodeOnlyWhenCurrentOrInDebugModes) {
    const auto codes = [](const std::vector<std::pair<int32_t, std::string>>& items) {
        std::vector<int32_t> out;
        for (const auto& item : items) out.push_back(item.first);
        return out;
    };
    const std::vector<int32_t> standard = {10, 15, 30, 45, 129, 130, 133, 138, 143, 158, 173, 188, 248};
    EXPECT_EQ(codes(M::PwmPeriodItems({133}, false)), standard);

    // A current code of 20 appears as "20 s", in code order.
    Open({{0x07, 0x80, 0x20, 20, 0, 200, 0}});
    std::vector<int32_t> with20 = standard;
    // Position 2 lies between 15 and 30, where code order puts 20.
    with20.insert(with20.begin() + 2, 20);
    EXPECT_EQ(codes(model.PwmItems), with20);
    EXPECT_EQ(model.PwmItems[2].second, "20 s");
    EXPECT_EQ(model.View.PwmCode, 20);

    // The fast PWM is current when bit 5 is clear, whatever byte 3 holds; a second channel's own
    // period is offered too.
    Open({{0x07, 0x80, 0x00, 133, 0, 200, 0}, {0x07, 0x80, 0x20, 200, 0, 200, 0}});
    EXPECT_EQ(model.PwmItems.front(), (std::pair<int32_t, std::string>{0, "(16 kHz)"}));
    EXPECT_EQ(model.PwmItems.back(), (std::pair<int32_t, std::string>{248, "2 h"}));
    // Code 200 belongs to the second channel and falls between the standard codes 188 and 248, so
    // it is the last item but one.
    EXPECT_EQ(model.PwmItems[model.PwmItems.size() - 2], (std::pair<int32_t, std::string>{200, "72 min"}));
    // Two channels open on the all-states tab, so the first channel has to be chosen before its
    // period can be checked.
    ShowChannel(0);
    EXPECT_EQ(model.View.PwmCode, 0);

    // Either gate alone is enough to offer the complete list of 256 codes, whatever the channels
    // currently use.
    for (const auto& [functions, mode] : {std::pair{2u, false}, std::pair{0u, true}}) {
        DebugModes(functions, mode);
        const auto all = M::PwmPeriodItems({}, true);
        Open({kValve});
        EXPECT_EQ(model.PwmItems, all);
        ASSERT_EQ(all.size(), 256u);
        EXPECT_EQ(all[0].second, "(16 kHz)");
        EXPECT_EQ(all[1].second, "1 s");
        EXPECT_EQ(all[128].second, "128 s");
        EXPECT_EQ(all[131].second, "3 min");
        EXPECT_EQ(all[188].second, "1 h");
    }
}

TEST_F(ValveSetupModelTest, ChoosingAPeriodSetsByteThreeAndTheFastPwmClearsTheModeBits) {
    // Byte 2 starts as 0xC5: bit 6, the low output mode, is set and bit 5, slow PWM, is clear.
    // Choosing a period sets bit 5 and gives 0xE5; the fast PWM then clears bits 5 and 6 together
    // and gives 0x85.
    Open({{0x07, 0x80, 0x00 | 0x40 | 0x85, 10, 0, 200, 0}});
    model.PWMPeriodComboChange(133);
    EXPECT_EQ(Cfg(0, 3), 133);
    EXPECT_EQ(Cfg(0, 2), 0x20 | 0x40 | 0x85);
    model.PWMPeriodComboChange(0);
    EXPECT_EQ(Cfg(0, 2), 0x85);
    EXPECT_EQ(Cfg(0, 3), 133) << "the period stays for later";
    EXPECT_EQ(model.View.PwmCode, 0);

    // Without byte 3 only the fast PWM can be chosen.
    Open({{0x07, 0x80, 0x00}});
    // Three bytes hold the PWM bit but no period. Setting the bit alone would turn on slow PWM
    // with no period stored, so the choice is dropped and the channel is not marked as changed.
    EXPECT_FALSE(model.View.PwmEnabled);
    model.PWMPeriodComboChange(133);
    EXPECT_EQ(Cfg(0, 2), 0x00);
    EXPECT_EQ(Cfg(0, 3), 0);
    EXPECT_FALSE(model.Channels[0].ChangeObjConfig);
}

// The watchdog value is bits 1-0 of byte 1. A value other than 0 is shown even without the gates,
// so that a device's active watchdog stays visible, while a value of 0 needs function bit 1 or the
// debug mode. The level is shown only for value 1, the user level.
TEST_F(ValveSetupModelTest, WatchdogBoxAndRadiosAndTheLevelItGoesTo) {
    struct Case {
        uint8_t wdt;
        uint32_t functions;
        bool mode;
        bool visible;
        bool radios;
        bool level;
    };
    const Case cases[] = {
        {0, 0, false, false, false, false}, {0, 2, false, true, false, false}, {0, 0, true, true, false, false},
        {1, 0, false, true, true, true},    {2, 0, false, true, true, false},  {3, 0, false, true, true, false},
    };
    for (const Case& c : cases) {
        DebugModes(c.functions, c.mode);
        Open({{0x07, static_cast<uint8_t>(0x80 | c.wdt), 0x20, 133, 0, 200, 60}});
        const TValveChannelView& v = model.View;
        EXPECT_EQ(v.WdtVisible, c.visible) << int(c.wdt) << " " << c.functions << c.mode;
        EXPECT_EQ(v.WdtChecked, c.wdt != 0);
        EXPECT_EQ(v.WdtRadiosVisible, c.radios);
        EXPECT_EQ(v.WdtValue, c.wdt);
        EXPECT_EQ(v.LevelVisible, c.level);
        EXPECT_EQ(v.LevelIsWdtLevel, c.wdt == 1);
    }
    // Radio 1 user level, 2 "0,0 %", 3 "100%"; ticked without a radio: 0 %; unticked: off.
    for (const auto& [ticked, radio, value] : {std::tuple{true, 1, 1}, std::tuple{true, 2, 2}, std::tuple{true, 3, 3},
                                               std::tuple{true, 0, 2}, std::tuple{false, 3, 0}}) {
        Open({{0x07, 0xA0, 0x20, 133, 0, 200, 60}});
        // The call passes every box at once, so the power-on state goes in as ticked to keep bit 5
        // of 0xA0. With the watchdog ticked and radio 0, the value becomes 2.
        model.RateOrModeChange(0, true, ticked, radio);
        EXPECT_EQ(Cfg(0, 1), 0xA0 | value) << ticked << radio;
    }
    // The low output mode shows the level as the active level; the level bar stores byte 6.
    Open({{0x07, 0x80, 0x20, 133, 0, 200, 60}});
    EXPECT_FALSE(model.View.OutputModeVisible);
    // Output mode 1 sets bit 6 of byte 2, turning 0x20 into 0x60. The mode radios were hidden
    // before and appear once the low mode is in force, together with the level it uses.
    model.RateOrModeChange(1, false, false, 0);
    EXPECT_EQ(Cfg(0, 2), 0x60);
    EXPECT_TRUE(model.View.OutputModeVisible);
    EXPECT_TRUE(model.View.LevelVisible);
    EXPECT_FALSE(model.View.LevelIsWdtLevel);
    // Byte 6 holds one level for both uses, the watchdog's and the low output mode's. 130 half
    // percents are shown as 65.0 %.
    model.ActiveLevelBarChange(130);
    EXPECT_EQ(Cfg(0, 6), 130);
    EXPECT_EQ(model.View.LevelText, "65.0 %");
}

// The dialog calls the same handler for other output types, but their hidden boxes say nothing
// about the device. Only the power-on bit may change: 0x83 becomes 0xA3 although the watchdog is
// passed as unticked, and byte 2 keeps bit 6 although mode 0 is passed.
TEST_F(ValveSetupModelTest, AnotherOutputTypeKeepsTheWatchdogAndModeBitsItDoesNotShow) {
    Open({{0x04, 0x83, 0xF5, 133, 0, 200, 60}});
    EXPECT_FALSE(model.View.ValveOutput);
    EXPECT_FALSE(model.View.WdtVisible);
    model.RateOrModeChange(0, true, false, 0);
    EXPECT_EQ(Cfg(0, 1), 0xA3);
    EXPECT_EQ(Cfg(0, 2), 0xF5);
    // A valve output's mode change keeps bits 7, 5 and 4-0.
    Open({{0x07, 0x80, 0xF5, 133, 0, 200, 60}});
    // For a valve output the mode does apply: mode 0 clears bit 6 alone, so 0xF5 becomes 0xB5.
    model.RateOrModeChange(0, false, false, 0);
    EXPECT_EQ(Cfg(0, 2), 0xB5);
}

// Write() goes by the change marks: a channel that was not edited keeps both its bytes and its
// read state, so it is not marked for sending to the device.
TEST_F(ValveSetupModelTest, OkWritesTheChangedChannelsAsFarAsTheyReachAndTheNames) {
    Open({kValve, {0x07, 0x80, 0x20, 133, 20}, kValve});
    // The edits below act on the channel shown, and three channels open on the all-states tab, so
    // channel 1 must be selected first.
    ShowChannel(1);
    model.MinLevelBarChange(40);
    model.ChannelLabelEditChange("Bath");
    model.Write(*valve);
    // The model can hold more bytes than the device's channel has. The written configuration must
    // keep its length of five, with only byte 4 changed from 20 to 40.
    EXPECT_EQ(valve->ObjectOfIndex(1)->MemConfig, (Bytes{0x07, 0x80, 0x20, 133, 40})) << "five bytes stay five";
    EXPECT_EQ(valve->ObjectOfIndex(1)->MemConfigState, msChange);
    for (int untouched : {0, 2}) {
        EXPECT_EQ(valve->ObjectOfIndex(untouched)->MemConfig, kValve);
        EXPECT_EQ(valve->ObjectOfIndex(untouched)->MemConfigState, msRead);
    }
    EXPECT_EQ(valve->Nazev(1, false, false, false), "Bath");
    EXPECT_EQ(valve->MemBase.State, msRead) << "the device page was not changed";

    // Nothing changed: nothing written.
    Open({kValve, kValve});
    // The name memory is copied before the write, so that a write without edits can be compared
    // byte for byte.
    const Bytes names = valve->MemOBJName.Mem;
    model.Write(*valve);
    EXPECT_EQ(valve->MemOBJName.Mem, names);
    EXPECT_EQ(valve->ObjectOfIndex(0)->MemConfigState, msRead);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
