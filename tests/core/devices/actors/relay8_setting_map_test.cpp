// The switching relay's settings laid over a device's own when a change was made before its
// first read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/actors/relay_setup_model.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

// A two-channel relay whose manual control is offered.
constexpr int32_t kRelay = 0x260003;

TSetupEdit Edit(std::string what, std::function<void(TRelaySetupModel&)> op) {
    return {std::move(what), [op](TTOLKElement& e) {
                TRelaySetupModel m;
                m.Load(e, false, 0);
                op(m);
                m.Write(e);
            }};
}

// The program's images the test builds on.
const TImagesVariant kProgram = ProgramImages({{0x01, 0x80}, {0x01, 0x80}});

class RelaySettingMap : public SettingMapRegistryTest {};

}  // namespace

// The device's first channel runs its offline watchdog (which a setup shows only where a channel
// has it on): the power-on option of either channel leaves it as it is.
TEST_F(RelaySettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kRelay, kProgram);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    OwnDeviceOptions(own.base);
    ASSERT_EQ(own.channels.size(), 2u);
    own.channels[0] = {0x01, 0x83};
    own.channels[1] = {0x01, 0x80};
    std::vector<TSetupEdit> edits = DevicePageEdits<TRelaySetupModel>(Edit);
    edits.push_back(Edit("first channel kept on after a power failure", [](TRelaySetupModel& m) {
        m.Channels[0].PwrOn = true;
        m.ObjCfgBoxClick();
    }));
    edits.push_back(Edit("second channel kept on after a power failure", [](TRelaySetupModel& m) {
        m.Channels[1].PwrOn = true;
        m.ObjCfgBoxClick();
    }));
    EXPECT_TRUE(rig.Holds(own).Check(edits)) << "a table that bit-by-bit laying would pass";
}

}  // namespace VORNA_UNITY_ID
