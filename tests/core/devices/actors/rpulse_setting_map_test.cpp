// The pulse relay's settings laid over a device's own when a change was made before its first read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/actors/rpulse_setup_model.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kPulseRelay = 0x2C0009;

TSetupEdit Edit(std::string what, std::function<void(TRPulseSetupModel&)> op) {
    return {std::move(what), [op](TTOLKElement& e) {
                TRPulseSetupModel m;
                m.Load(e, false, 0);
                op(m);
                m.Write(e);
            }};
}

// The program's images the test builds on.
const TImagesVariant kProgram = ProgramImages({{0x01, 0x80, 0, 0}, {0x01, 0x80, 0, 0}});

// The setup's OK after its device page was touched: the device options in the page's own form.
void AsTheSetupWrites(TTOLKElement& e) {
    TRPulseSetupModel m;
    m.Load(e, false, 0);
    m.Page.ConfigClick();
    m.Write(e);
}

class RPulseSettingMap : public SettingMapRegistryTest {};

}  // namespace

TEST_F(RPulseSettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kPulseRelay, kProgram);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    OwnDeviceOptions(own.base);
    ASSERT_EQ(own.channels.size(), 2u);
    // Pulses of 1.5 s after 0.5 s and of 2 s after 1 s.
    own.channels[0] = {0x01, 0x80, 0x0F, 0x05};
    own.channels[1] = {0x01, 0x80, 0x14, 0x0A};
    std::vector<TSetupEdit> edits = DevicePageEdits<TRPulseSetupModel>(Edit);
    edits.push_back(Edit("first pulse width", [](TRPulseSetupModel& m) { EXPECT_TRUE(m.TakePulseTime(0, true, "2.5").Read()); }));
    edits.push_back(Edit("first delay", [](TRPulseSetupModel& m) { EXPECT_TRUE(m.TakePulseTime(0, false, "3").Read()); }));
    edits.push_back(Edit("second pulse width", [](TRPulseSetupModel& m) { EXPECT_TRUE(m.TakePulseTime(1, true, "4").Read()); }));
    edits.push_back(Edit("second delay", [](TRPulseSetupModel& m) { EXPECT_TRUE(m.TakePulseTime(1, false, "0.2").Read()); }));
    EXPECT_TRUE(rig.Holds(own).Check(edits)) << "a table that bit-by-bit laying would pass";
}

// Over pulses and delays at their ends, another device's options and random images the setup
// writes.
TEST_F(RPulseSettingMap, EachEditIsLaidOverEveryPulse) {
    SettingMapRig rig = SettingMapRig::OfType(kPulseRelay, ProgramImages({{0x01, 0x80, 0, 0}, {0x01, 0x80, 0, 0}}, false,
                                                                         [](TTOLKElement& e) { PageFormDeviceOptions(e.MemBase.Mem); }));
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    OwnDeviceOptions(own.base);
    own.channels[0] = {0x01, 0x80, 0x0F, 0x05};
    own.channels[1] = {0x01, 0x80, 0x14, 0x0A};
    std::vector<TSetupEdit> edits = DevicePageEdits<TRPulseSetupModel>(Edit);
    edits.push_back(Edit("first pulse width", [](TRPulseSetupModel& m) { EXPECT_TRUE(m.TakePulseTime(0, true, "2.5").Read()); }));
    edits.push_back(Edit("first delay", [](TRPulseSetupModel& m) { EXPECT_TRUE(m.TakePulseTime(0, false, "3").Read()); }));
    edits.push_back(Edit("second pulse width", [](TRPulseSetupModel& m) { EXPECT_TRUE(m.TakePulseTime(1, true, "4").Read()); }));
    edits.push_back(Edit("second delay", [](TRPulseSetupModel& m) { EXPECT_TRUE(m.TakePulseTime(1, false, "0.2").Read()); }));
    TDeviceImages ends = own;
    ends.channels[0] = {0x01, 0x80, 0xFF, 0x00};
    ends.channels[1] = {0x01, 0x00, 0x01, 0xFF};
    TDeviceImages other = own;
    other.base[27] = 0xC5;
    other.base[29] = 0x42;
    other.base[30] = other.base[31] = 0x00;
    const std::vector<TOverImages> tallies =
        SettingMapProperty{rig.Holds(own), {ends, other}, 200, AsTheSetupWrites}.Check(edits);
    ExpectEachLaid(edits, tallies);
}

}  // namespace VORNA_UNITY_ID
