// The design-frame shutter's settings laid over a device's own when a change was made before its
// first read: its six timing values and its two button functions, each function one setting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/actors/roll_design_setup_model.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kRollDesign = 0x340006;
using M = TRollDesignSetupModel;

TSetupEdit Edit(std::string what, std::function<void(M&)> op) {
    return {std::move(what), [op](TTOLKElement& e) {
                M m;
                m.FormShow(e, false);
                op(m);
                EXPECT_TRUE(m.Write(e));
            }};
}

// A whole function as the button page composes it: both presses, Roll with initial stepping, by
// time (45 s, a reverse time of 0.5 s) or by position (its four positions). By time it leaves
// byte 15 (a position's tilt) as it finds it: the device's function there holds 0 too.
void ComposeFunction(M& m, bool byTime) {
    TRollDesignButtons& b = m.Buttons;
    b.Active = true;
    b.OnBox = true;
    b.OffBox = true;
    b.BSBoxClick();
    b.Selected = 1;
    b.ActionGroupClick();
    b.ControlTabChange(byTime);
    b.StartStep = true;
    b.StartStepBoxClick();
    if (byTime) {
        EXPECT_TRUE(m.TakeEdit(M::eTime, "45").Read());
        EXPECT_TRUE(m.TakeEdit(M::eReversTime, "0.5").Read());
        return;
    }
    EXPECT_TRUE(m.TakeEdit(M::eOpenPos, "20").Read());
    EXPECT_TRUE(m.TakeEdit(M::eOpenIncl, "30").Read());
    EXPECT_TRUE(m.TakeEdit(M::eClosePos, "80").Read());
    EXPECT_TRUE(m.TakeEdit(M::eCloseIncl, "90").Read());
}

// The program's images the test builds on.
const TImagesVariant kProgram = ProgramImages({{0x02, 0x80, 0, 0, 0, 0, 0, 0, 0, 0}}, true);

// The setup's OK after its device page was touched: the device options in the page's own form and
// the button functions as the button page writes them. A first function that does not compose
// keeps the setup from its OK: the user switches it off.
void AsTheSetupWrites(TTOLKElement& e) {
    M m;
    m.FormShow(e, false);
    m.Page.ConfigClick();
    if (m.Write(e)) return;
    m.Buttons.Active = false;
    m.Buttons.BSBoxClick();
    EXPECT_TRUE(m.Write(e));
}

class RollDesignSettingMap : public SettingMapRegistryTest {};

}  // namespace

TEST_F(RollDesignSettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kRollDesign, kProgram);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    OwnDeviceOptions(own.base);
    own.channels[0] = {0x02, 0x80, 0x00, 0x04, 0x20, 0x3C, 0x05, 0x06, 0x0B, 0x00};
    ASSERT_GE(own.config.size(), TRollDesignButtons::kConfigBytes);
    // Close on the OFF press by position, and Open + Close by time, with bytes no function writes.
    const std::vector<uint8_t> first = {0x11, 0x12, 0x13, 0xC0, 0x04, 0, 0, 0x01, 0x39, 0x09, 0, 0, 0, 0, 0x50, 0x00};
    const std::vector<uint8_t> second = {0x21, 0x22, 0x23, 0xC0, 0x0C, 0, 0, 0x01, 0x3A, 0x05, 0, 0, 0x01, 0x2C, 0x04, 0};
    std::copy(first.begin(), first.end(), own.config.begin());
    std::copy(second.begin(), second.end(), own.config.begin() + TRollDesignButtons::kRecordBytes);
    std::vector<TSetupEdit> edits = DevicePageEdits<M>(Edit);
    const std::vector<TSetupEdit> more = {
        Edit("travel time", [](M& m) { EXPECT_TRUE(m.TakeEdit(M::ePosScale, "90").Read()); }),
        Edit("tilt time", [](M& m) { EXPECT_TRUE(m.TakeEdit(M::eInclScale, "2").Read()); }),
        Edit("tilt dead time", [](M& m) { EXPECT_TRUE(m.TakeEdit(M::eInclHyst, "0.5").Read()); }),
        Edit("step time", [](M& m) { EXPECT_TRUE(m.TakeEdit(M::eStepOnTime, "0.4").Read()); }),
        Edit("step gap", [](M& m) { EXPECT_TRUE(m.TakeEdit(M::eStepOffTime, "0.5").Read()); }),
        Edit("steps", [](M& m) { EXPECT_TRUE(m.TakeEdit(M::eStepMax, "3").Read()); }),
        Edit("first button's function", [](M& m) { ComposeFunction(m, true); }),
        Edit("second button's function",
             [](M& m) {
                 ASSERT_TRUE(m.TxButtonTabControlChange(1));
                 ComposeFunction(m, false);
             }),
    };
    edits.insert(edits.end(), more.begin(), more.end());
    EXPECT_TRUE(rig.Holds(own).Check(edits)) << "a table that bit-by-bit laying would pass";
}

// Over timing values at their ends, functions by time and by position and none, another device's
// options, and random images the setup writes.
TEST_F(RollDesignSettingMap, EachEditIsLaidOverEveryKindOfFunction) {
    SettingMapRig rig = SettingMapRig::OfType(kRollDesign, ProgramImages({{0x02, 0x80, 0, 0, 0, 0, 0, 0, 0, 0}}, true,
                                                                         [](TTOLKElement& e) { PageFormDeviceOptions(e.MemBase.Mem); }));
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    OwnDeviceOptions(own.base);
    own.channels[0] = {0x02, 0x80, 0x00, 0x04, 0x20, 0x3C, 0x05, 0x06, 0x0B, 0x00};
    ASSERT_GE(own.config.size(), TRollDesignButtons::kConfigBytes);
    const std::vector<uint8_t> first = {0x11, 0x12, 0x13, 0xC0, 0x04, 0, 0, 0x01, 0x39, 0x09, 0, 0, 0, 0, 0x50, 0x00};
    const std::vector<uint8_t> second = {0x21, 0x22, 0x23, 0xC0, 0x0C, 0, 0, 0x01, 0x3A, 0x05, 0, 0, 0x01, 0x2C, 0x04, 0};
    std::copy(first.begin(), first.end(), own.config.begin());
    std::copy(second.begin(), second.end(), own.config.begin() + TRollDesignButtons::kRecordBytes);
    std::vector<TSetupEdit> edits = DevicePageEdits<M>(Edit);
    const std::vector<TSetupEdit> more = {
        Edit("travel time", [](M& m) { EXPECT_TRUE(m.TakeEdit(M::ePosScale, "90").Read()); }),
        Edit("tilt time", [](M& m) { EXPECT_TRUE(m.TakeEdit(M::eInclScale, "2").Read()); }),
        Edit("tilt dead time", [](M& m) { EXPECT_TRUE(m.TakeEdit(M::eInclHyst, "0.5").Read()); }),
        Edit("step time", [](M& m) { EXPECT_TRUE(m.TakeEdit(M::eStepOnTime, "0.4").Read()); }),
        Edit("step gap", [](M& m) { EXPECT_TRUE(m.TakeEdit(M::eStepOffTime, "0.5").Read()); }),
        Edit("steps", [](M& m) { EXPECT_TRUE(m.TakeEdit(M::eStepMax, "3").Read()); }),
        Edit("first button's function", [](M& m) { ComposeFunction(m, true); }),
        Edit("second button's function",
             [](M& m) {
                 ASSERT_TRUE(m.TxButtonTabControlChange(1));
                 ComposeFunction(m, false);
             }),
    };
    edits.insert(edits.end(), more.begin(), more.end());
    TDeviceImages ends = own;
    ends.channels[0] = {0x02, 0x80, 0xFF, 0xFF, 0x01, 0x01, 0xFF, 0x01, 0xFF, 0xFF};
    TDeviceImages none = own;
    std::fill(none.config.begin(), none.config.begin() + TRollDesignButtons::kConfigBytes, uint8_t{0});
    none.base[27] = 0xC5;
    none.base[29] = 0x42;
    none.base[30] = none.base[31] = 0x00;
    const std::vector<TOverImages> tallies =
        SettingMapProperty{rig.Holds(own), {ends, none}, 200, AsTheSetupWrites}.Check(edits);
    ExpectEachLaid(edits, tallies);
}

}  // namespace VORNA_UNITY_ID
