// The design-frame relay's settings laid over a device's own when a change was made before its
// first read: its channel options and its two button functions, each function one setting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/actors/relay_design_setup_model.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kRelayDesign = 0x300004;

TSetupEdit Edit(std::string what, std::function<void(TRelayDesignSetupModel&)> op) {
    return {std::move(what), [op](TTOLKElement& e) {
                TRelayDesignSetupModel m;
                m.Load(e, false);
                op(m);
                EXPECT_TRUE(m.Write(e));
            }};
}

// A whole function as the button page composes it: active on the ON press, action item 3, the
// second output, a timer and a delay as far as the action takes them.
void ComposeFunction(TRelayDesignButtons& b) {
    b.Active = true;
    b.OnBox = true;
    b.OffBox = false;
    b.BSBoxClick();
    b.Selected = 3;
    b.ActionGroupClick();
    b.Out1 = false;
    b.Out2 = true;
    b.OutReleBox1Click();
    EXPECT_TRUE(b.TakeTimer("1:30").Read());
    EXPECT_TRUE(b.TakeDelay("2").Read());
}

// The program's images the test builds on.
const TImagesVariant kProgram = ProgramImages({{0x01, 0x80}}, true);

// The setup's OK after its device page was touched: the device options in the page's own form and
// the button functions as the button page writes them. A first function that does not compose
// (active without a press or an action) keeps the setup from its OK: the user switches it off.
void AsTheSetupWrites(TTOLKElement& e) {
    TRelayDesignSetupModel m;
    m.Load(e, false);
    m.Page.ConfigClick();
    if (m.Write(e)) return;
    m.Buttons.Active = false;
    m.Buttons.BSBoxClick();
    EXPECT_TRUE(m.Write(e));
}

class RelayDesignSettingMap : public SettingMapRegistryTest {};

}  // namespace

TEST_F(RelayDesignSettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kRelayDesign, kProgram);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    OwnDeviceOptions(own.base);
    // The channel transmits (Tx, kept as loaded).
    own.channels[0] = {0x01, 0x90};
    ASSERT_GE(own.config.size(), TRelayDesignButtons::kConfigBytes);
    // Two functions of the device's own, with bytes the functions never write (0-2, 14-15).
    const std::vector<uint8_t> first = {0x11, 0x12, 0x13, 0xC0, 0x05, 0, 0, 0x01, 0x25, 0x00, 0x00, 0x64, 0x00, 0x14, 0x1E, 0x1F};
    const std::vector<uint8_t> second = {0x21, 0x22, 0x23, 0x00, 0x0A, 0, 0, 0x03, 0x21, 0x00, 0x01, 0x00, 0x00, 0x00, 0x2E, 0x2F};
    std::copy(first.begin(), first.end(), own.config.begin());
    std::copy(second.begin(), second.end(), own.config.begin() + TRelayDesignButtons::kRecordBytes);
    std::vector<TSetupEdit> edits = DevicePageEdits<TRelayDesignSetupModel>(Edit);
    // The design frame always allows manual control: its box is not offered.
    std::erase_if(edits, [](const TSetupEdit& e) { return e.what == "manual control allowed"; });
    edits.push_back(Edit("kept on after a power failure", [](TRelayDesignSetupModel& m) {
        m.Channels[0].PwrOn = true;
        m.ObjCfgBoxClick();
    }));
    edits.push_back(Edit("first button's function", [](TRelayDesignSetupModel& m) { ComposeFunction(m.Buttons); }));
    edits.push_back(Edit("second button's function", [](TRelayDesignSetupModel& m) {
        ASSERT_TRUE(m.Buttons.TxButtonTabControlChange(1));
        ComposeFunction(m.Buttons);
    }));
    EXPECT_TRUE(rig.Holds(own).Check(edits)) << "a table that bit-by-bit laying would pass";
}

// Over the channel's options of each kind (kept on, transmitting), functions of each action and
// none, another device's options, and random images the setup writes.
TEST_F(RelayDesignSettingMap, EachEditIsLaidOverEveryKindOfFunction) {
    SettingMapRig rig = SettingMapRig::OfType(
        kRelayDesign, ProgramImages({{0x01, 0x80}}, true, [](TTOLKElement& e) { PageFormDeviceOptions(e.MemBase.Mem); }));
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    OwnDeviceOptions(own.base);
    own.channels[0] = {0x01, 0x90};
    ASSERT_GE(own.config.size(), TRelayDesignButtons::kConfigBytes);
    const std::vector<uint8_t> first = {0x11, 0x12, 0x13, 0xC0, 0x05, 0, 0, 0x01, 0x25, 0x00, 0x00, 0x64, 0x00, 0x14, 0x1E, 0x1F};
    const std::vector<uint8_t> second = {0x21, 0x22, 0x23, 0x00, 0x0A, 0, 0, 0x03, 0x21, 0x00, 0x01, 0x00, 0x00, 0x00, 0x2E, 0x2F};
    std::copy(first.begin(), first.end(), own.config.begin());
    std::copy(second.begin(), second.end(), own.config.begin() + TRelayDesignButtons::kRecordBytes);
    std::vector<TSetupEdit> edits = DevicePageEdits<TRelayDesignSetupModel>(Edit);
    std::erase_if(edits, [](const TSetupEdit& e) { return e.what == "manual control allowed"; });
    edits.push_back(Edit("kept on after a power failure", [](TRelayDesignSetupModel& m) {
        m.Channels[0].PwrOn = true;
        m.ObjCfgBoxClick();
    }));
    edits.push_back(Edit("first button's function", [](TRelayDesignSetupModel& m) { ComposeFunction(m.Buttons); }));
    edits.push_back(Edit("second button's function", [](TRelayDesignSetupModel& m) {
        ASSERT_TRUE(m.Buttons.TxButtonTabControlChange(1));
        ComposeFunction(m.Buttons);
    }));
    std::vector<TDeviceImages> variants;
    const std::vector<std::vector<uint8_t>> channels = {{0x01, 0xB0}, {0x01, 0x00}, {0x01, 0xEF}};
    for (const std::vector<uint8_t>& channel : channels) {
        TDeviceImages images = own;
        images.channels[0] = channel;
        variants.push_back(images);
    }
    // No functions; another device's options.
    TDeviceImages none = own;
    std::fill(none.config.begin(), none.config.begin() + TRelayDesignButtons::kConfigBytes, uint8_t{0});
    none.base[27] = 0xC5;
    none.base[29] = 0x42;
    none.base[30] = none.base[31] = 0x00;
    variants.push_back(none);
    const std::vector<TOverImages> tallies =
        SettingMapProperty{rig.Holds(own), variants, 200, AsTheSetupWrites}.Check(edits);
    ExpectEachLaid(edits, tallies);
}

}  // namespace VORNA_UNITY_ID
